// The helpers that reach the system, for Linux: tick count, the per-user cache folder, files.
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>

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
    return fail("Es gibt keinen persönlichen Ordner (HOME) für den Ordner varnex.");
  const std::string base = cache + "/varnex";
  if (!MakePrivateFolders(base)) {
    const int error = errno;
    return fail("Der Ordner '" + base + "' kann nicht angelegt werden: " + ErrnoText(error));
  }
  struct stat st {};
  // A folder of that name that is not ours, or a link elsewhere, is not ours to write into.
  if (lstat(base.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid())
    return fail("'" + base + "' ist kein eigener Ordner.");
  if ((st.st_mode & 0077) != 0 && chmod(base.c_str(), 0700) != 0)
    return fail("Der Ordner '" + base + "' kann nicht privat gemacht werden: " + ErrnoText(errno));
  return base + "/";
}

namespace {

// Creates and removes a file named after `pattern` (ending in XXXXXX); the errno, or 0.
int ProbeCreate(std::string pattern) {
  const int fd = mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) return errno;
  close(fd);
  unlink(pattern.c_str());
  return 0;
}

}  // namespace

bool CanWriteInFolder(const std::string& folder, std::string* errorText) {
  const int error = ProbeCreate(folder + (folder.empty() || folder.back() == '/' ? "" : "/") +
                                ".write-test-XXXXXX");
  if (error != 0 && errorText) *errorText = ErrnoText(error);
  return error == 0;
}

bool IsWinNT() {
  return false;
}

bool WriteFileAtomic(const std::string& path, std::string_view bytes, std::string* errorText) {
  auto fail = [&](const std::string& what, int error) {
    if (errorText) *errorText = what + ": " + ErrnoText(error);
    return false;
  };
  std::string tmp = path + ".XXXXXX";
  int fd = mkostemp(tmp.data(), O_CLOEXEC);
  if (fd < 0) return fail(path, errno);
  // mkostemp makes 0600; a saved file should carry the user's usual permissions.
  const mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      int e = errno;
      close(fd);
      unlink(tmp.c_str());
      return fail(path, e);
    }
    done += static_cast<size_t>(n);
  }
  if (fsync(fd) != 0) {
    int e = errno;
    close(fd);
    unlink(tmp.c_str());
    return fail(path, e);
  }
  if (close(fd) != 0) {
    int e = errno;
    unlink(tmp.c_str());
    return fail(path, e);
  }
  if (rename(tmp.c_str(), path.c_str()) != 0) {
    int e = errno;
    unlink(tmp.c_str());
    return fail(path, e);
  }
  return true;
}

FileLock::FileLock(const std::string& file)
    : fd_(open((file + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
  if (fd_ >= 0) flock(fd_, LOCK_EX);
}

FileLock::~FileLock() {
  if (fd_ >= 0) close(fd_);
}

bool CanWriteFile(const std::string& path, std::string* errorText) {
  auto fail = [&](int error) {
    if (errorText) *errorText = path + ": " + ErrnoText(error);
    return false;
  };
  struct stat st {};
  if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return fail(EISDIR);
  const int error = ProbeCreate(path + ".XXXXXX");
  return error == 0 || fail(error);
}

bool ReadFileBytes(const std::string& path, std::string& bytes, std::string* errorText) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errorText) *errorText = path + ": " + ErrnoText(errno);
    return false;
  }
  bytes.clear();
  char buffer[65536];
  for (;;) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errorText) *errorText = path + ": " + ErrnoText(errno);
      close(fd);
      return false;
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<size_t>(n));
  }
  close(fd);
  return true;
}

}  // namespace varnex
