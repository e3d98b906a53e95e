// The history folder on Linux: every file opened relative to the folder's descriptor, never
// through a symbolic link; the folder is this user's and private.
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <utility>

#include "DeviceHistory.h"
#include "DeviceHistoryFolder.h"
#include "TextMark.h"
#include "misc_functions.h"

namespace varnex {

namespace {

class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) close(fd_);
  }
  Fd(Fd&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  Fd& operator=(Fd&& other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
  }
  int Get() const { return fd_; }
  bool Ok() const { return fd_ >= 0; }

 private:
  int fd_;
};

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// A regular file inside the folder, never through a link (st: its status); errno tells why not
// (EINVAL: something other than a regular file).
Fd OpenIn(int dir, const std::string& name, int flags, struct stat& st) {
  // O_NONBLOCK keeps the open from waiting when a FIFO sits under the name. The type is then
  // checked with fstat on the opened descriptor, so the check concerns the very file that was
  // opened. The mode 0600 only matters when the flags include O_CREAT.
  Fd fd(openat(dir, name.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600));
  if (!fd.Ok() || fstat(fd.Get(), &st) != 0) return Fd();
  if (!S_ISREG(st.st_mode)) {
    errno = EINVAL;
    return Fd();
  }
  return fd;
}

// Makes every missing folder of the path, each private to the user.
bool MakePrivateFolders(const std::string& path) {
  // The search starts at 1 to skip the leading slash. For "/home/u/.local/state/varnex/history/"
  // the parts are "/home", "/home/u", … up to ".../history". The loop ends when the slash found is
  // the last character, or when no slash is left. EEXIST counts as success, so folders that
  // already exist keep their mode here.
  for (size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
    const std::string part = path.substr(0, end);
    if (!part.empty() && mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (end == std::string::npos || end + 1 == path.size()) return true;
  }
}

// $XDG_STATE_HOME when absolute; else the state folder in HOME when that is this user's, else in
// the home the user database names (sudo may keep another user's HOME).
std::string StateHome() {
  // A relative XDG_STATE_HOME is ignored, as is an empty one.
  if (const char* state = std::getenv("XDG_STATE_HOME"); state && state[0] == '/') return state;
  std::string home;
  struct stat st {};
  if (const char* env = std::getenv("HOME");
      env && env[0] == '/' && stat(env, &st) == 0 && st.st_uid == geteuid())
    home = env;
  if (home.empty()) {
    const passwd* user = getpwuid(geteuid());
    if (user && user->pw_dir && user->pw_dir[0] == '/') home = user->pw_dir;
  }
  while (home.size() > 1 && home.back() == '/') home.pop_back();
  if (home.empty()) return {};
  return home + "/.local/state";
}

}  // namespace

namespace history_io {

// On Linux the folder is held as an open descriptor. Every file below is opened relative to it
// with openat, not by a joined path.
struct HistoryDir::Impl {
  explicit Impl(Fd folder) : dir(std::move(folder)) {}
  Fd dir;
  Fd lock;  // declared last: released before the folder is closed
};

HistoryDir::HistoryDir() = default;
HistoryDir::HistoryDir(std::unique_ptr<Impl> opened) : impl(std::move(opened)) {}
HistoryDir::HistoryDir(HistoryDir&&) noexcept = default;
HistoryDir::~HistoryDir() = default;

// A default-made or failed HistoryDir has no impl. The other functions here dereference impl
// without a check, so callers must test Ok first.
bool HistoryDir::Ok() const {
  return impl && impl->dir.Ok();
}

// The size is checked after each append, so a file of exactly `limit` bytes is accepted. Reading
// stops at the first buffer that passes the limit. An interrupted read is retried.
bool ReadIn(const HistoryDir& folder, const std::string& name, std::string& bytes, size_t limit) {
  const int dir = folder.impl->dir.Get();
  struct stat st {};
  const Fd fd = OpenIn(dir, name, O_RDONLY, st);
  if (!fd.Ok()) return false;
  bytes.clear();
  char buffer[8192];
  for (;;) {
    const ssize_t n = read(fd.Get(), buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    bytes.append(buffer, static_cast<size_t>(n));
    if (bytes.size() > limit) {
      errno = EFBIG;
      return false;
    }
  }
}

bool ReplaceIn(const HistoryDir& folder, const std::string& name, std::string_view bytes) {
  const int dir = folder.impl->dir.Get();
  // The fixed temporary name is removed first so that the O_EXCL open below does not fail on an
  // earlier leftover.
  unlinkat(dir, NewIndexName, 0);  // left by a crash
  Fd fd(openat(dir, NewIndexName, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (!fd.Ok()) return false;
  // renameat puts the flushed file in place of `name` in one step. On any failure the temporary
  // file is removed, and the errno of the failing call is restored for the caller.
  if (!WriteAll(fd.Get(), bytes) || fsync(fd.Get()) != 0 ||
      renameat(dir, NewIndexName, dir, name.c_str()) != 0) {
    const int e = errno;
    unlinkat(dir, NewIndexName, 0);
    errno = e;
    return false;
  }
  // The folder's fsync makes the rename itself durable. Its result is ignored because the new file
  // is already in place.
  fsync(dir);
  return true;
}

HistoryDir OpenFolder(const std::string& folder, bool create, std::string* errorText) {
  auto fail = [&](const std::string& why) {
    if (errorText) *errorText = HistoryErrorText(folder, why);
    return HistoryDir();
  };
  if (folder.empty())
    return fail(VX_TRANSLATE_NOOP("Host", "kein persönlicher Ordner (HOME) für den Verlauf"));
  // The folders are created before the open. MakePrivateFolders accepts the path with its trailing
  // slash.
  if (create && !MakePrivateFolders(folder)) return fail(ErrnoText(errno));
  // Without its trailing slash, so that O_NOFOLLOW sees a link as one.
  const std::string path =
      folder.size() > 1 && folder.back() == '/' ? folder.substr(0, folder.size() - 1) : folder;
  Fd dir(open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!dir.Ok()) {
    // A missing folder without `create` gives an empty HistoryDir and leaves errorText untouched.
    if (!create && errno == ENOENT) return HistoryDir();
    // ELOOP comes from O_NOFOLLOW meeting a link, and ENOTDIR from O_DIRECTORY meeting something
    // else.
    return fail(errno == ELOOP || errno == ENOTDIR
                    ? VX_TRANSLATE_NOOP("Host", "ist kein Ordner (Verknüpfung?)")
                    : ErrnoText(errno));
  }
  struct stat st {};
  if (fstat(dir.Get(), &st) != 0) return fail(ErrnoText(errno));
  if (st.st_uid != geteuid())
    return fail(Compose(VX_TRANSLATE_NOOP("Host", "gehört einem anderen Benutzer (uid %1)"),
                        {std::to_string(st.st_uid)}));
  // Group and other bits are only removed when `create` is set. A folder opened only for reading
  // is accepted even with a wider mode.
  if ((st.st_mode & 0077) != 0 && create && fchmod(dir.Get(), 0700) != 0)
    return fail(ErrnoText(errno));
  return HistoryDir(std::make_unique<HistoryDir::Impl>(std::move(dir)));
}

// flock with LOCK_EX waits until another holder releases it. The lock stays held as long as
// impl->lock lives. The lock file is created when missing and never removed here.
bool LockFolder(HistoryDir& folder, const std::string& name, std::string* errorText) {
  const int dir = folder.impl->dir.Get();
  Fd lock(openat(dir, DeviceHistory::LockName, O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (!lock.Ok() || flock(lock.Get(), LOCK_EX) != 0) {
    if (errorText) *errorText = HistoryErrorText(name + DeviceHistory::LockName, ErrnoText(errno));
    return false;
  }
  folder.impl->lock = std::move(lock);
  return true;
}

// For base "x" the names tried are x.vnx, x-2.vnx, … x-1000.vnx. O_EXCL means an existing file is
// never overwritten, and only EEXIST moves on to the next name. Any other open error ends the
// search at once.
std::string StoreRecord(const HistoryDir& folder, const std::string& base, std::string_view bytes,
                        int* error) {
  const int dir = folder.impl->dir.Get();
  for (int n = 1; n <= MaxNameTries; ++n) {
    const std::string name = base + (n == 1 ? "" : "-" + std::to_string(n)) + ".vnx";
    Fd fd(openat(dir, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!fd.Ok()) {
      if (errno == EEXIST) continue;
      *error = errno;
      return {};
    }
    // A record that could not be fully written and flushed is unlinked, so no truncated file stays
    // under the claimed name.
    if (!WriteAll(fd.Get(), bytes) || fsync(fd.Get()) != 0) {
      *error = errno;
      unlinkat(dir, name.c_str(), 0);
      return {};
    }
    return name;
  }
  *error = EEXIST;
  return {};
}

bool AppendIndex(const HistoryDir& folder, const std::string& lines) {
  const int dir = folder.impl->dir.Get();
  struct stat st {};
  const Fd fd = OpenIn(dir, DeviceHistory::IndexName, O_RDWR | O_CREAT | O_APPEND, st);
  if (!fd.Ok()) return false;
  // A wider mode on the index is tightened to 0600; the result of fchmod is ignored.
  if ((st.st_mode & 0077) != 0) fchmod(fd.Get(), 0600);
  std::string text = lines;
  char last = '\n';
  // The last byte is read at the size seen at open. When it is not LF (a line torn by an earlier
  // failed write), a newline is prepended. For example, an index ending in "…abc" gets "\n" +
  // lines.
  if (st.st_size > 0 && pread(fd.Get(), &last, 1, st.st_size - 1) != 1) return false;
  if (last != '\n') text.insert(0, "\n");
  if (!WriteAll(fd.Get(), text) || fsync(fd.Get()) != 0) {
    const int e = errno;
    // On failure the file is cut back to the size seen at open, so half-written lines vanish. The
    // errno of the write is kept.
    if (ftruncate(fd.Get(), st.st_size) == 0) fsync(fd.Get());
    errno = e;
    return false;
  }
  return true;
}

// Unlike OpenFolder, there is no owner or mode check, and nothing is created. A missing folder
// leaves ENOENT from open.
HistoryDir OpenOldFolder(const std::string& path) {
  Fd dir(open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!dir.Ok()) return HistoryDir();
  return HistoryDir(std::make_unique<HistoryDir::Impl>(std::move(dir)));
}

bool RemoveIn(const HistoryDir& folder, const std::string& name) {
  return unlinkat(folder.impl->dir.Get(), name.c_str(), 0) == 0;
}

// rmdir only succeeds on an empty folder.
bool RemoveFolder(const std::string& path) {
  return rmdir(path.c_str()) == 0;
}

}  // namespace history_io

std::string HistoryFolder() {
  const std::string state = StateHome();
  // Empty when neither XDG_STATE_HOME nor a home of this user could be found.
  if (state.empty()) return {};
  return state + "/varnex/history/";
}

}  // namespace varnex
