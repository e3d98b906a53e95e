// The helpers that reach the system, for Linux: tick count, the per-user cache folder.
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>

#include "TextMark.h"
#include "misc_functions.h"

namespace varnex {

uint32_t GetTickCount() {
  timespec ts{};
  clock_gettime(CLOCK_BOOTTIME, &ts);
  const uint64_t ms =
      static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
  return static_cast<uint32_t>(ms);
}

namespace {

// The user's cache home: $XDG_CACHE_HOME when it is an absolute path (the XDG rules ignore a
// relative one), else ~/.cache.
std::string CacheHome() {
  if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && cache[0] == '/') return cache;
  const char* home = std::getenv("HOME");
  if (!home || home[0] != '/') {
    const passwd* user = getpwuid(getuid());
    home = user ? user->pw_dir : nullptr;
  }
  if (!home || home[0] != '/') return {};
  return std::string(home) + "/.cache";
}

// Makes every missing folder of the path, each private to the user as the XDG rules ask.
bool MakePrivateFolders(const std::string& path) {
  for (size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
    const std::string part = path.substr(0, end);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (end == std::string::npos) return true;
  }
}

}  // namespace

std::string GetTempDir(std::string* errorText) {
  auto fail = [errorText](const std::string& why) {
    if (errorText) *errorText = why;
    return std::string();
  };
  const std::string cache = CacheHome();
  if (cache.empty())
    return fail(VX_TRANSLATE_NOOP(
        "Host", "Es gibt keinen persönlichen Ordner (HOME) für den Ordner varnex."));
  const std::string base = cache + "/varnex";
  if (!MakePrivateFolders(base)) {
    const int error = errno;
    return fail(Compose(VX_TRANSLATE_NOOP("Host", "Der Ordner '%1' kann nicht angelegt werden: %2"),
                        {base, ErrnoText(error)}));
  }
  struct stat st {};
  // A folder of that name that is not ours, or a link elsewhere, is not ours to write into.
  if (lstat(base.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid())
    return fail(Compose(VX_TRANSLATE_NOOP("Host", "'%1' ist kein eigener Ordner."), {base}));
  if ((st.st_mode & 0077) != 0 && chmod(base.c_str(), 0700) != 0)
    return fail(
        Compose(VX_TRANSLATE_NOOP("Host", "Der Ordner '%1' kann nicht privat gemacht werden: %2"),
                {base, ErrnoText(errno)}));
  return base + "/";
}

bool IsWinNT() {
  return false;
}

}  // namespace varnex
