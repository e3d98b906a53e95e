// SafeFile on Linux: O_TMPFILE + linkat where the filesystem has it, else a named temporary file
// that holds an flock while its writer lives, so that the next write of that file can tell a
// killed writer's leftover from a live one and removes it.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <random>

#include "SafeFile.h"
#include "misc_functions.h"

namespace varnex {

namespace {

// As many links as the kernel follows in one path.
constexpr int MaxLinkHops = 40;
// Room for the temporary name's dot, marker and suffix within NAME_MAX.
constexpr size_t MaxTempBaseLength = 200;
constexpr size_t RandomChars = 6;

class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() { Reset(); }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int Get() const { return fd_; }
  void Reset(int fd = -1) {
    if (fd_ >= 0) close(fd_);
    fd_ = fd;
  }
  int Release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_;
};

// Where a name finally leads: the folder and name of the last link's target.
struct Target {
  std::string folder;
  std::string name;
  bool exists = false;
  struct stat st {};
};

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Follows the links of the last component; the errno, or 0.
int Resolve(const std::string& path, Target& target) {
  if (path.empty()) return ENOENT;
  std::string current = path;
  for (int hop = 0; hop <= MaxLinkHops; ++hop) {
    struct stat st {};
    if (lstat(current.c_str(), &st) != 0) {
      if (errno != ENOENT) return errno;
      target = {FolderOf(current), NameOf(current), false, {}};
      return 0;
    }
    if (!S_ISLNK(st.st_mode)) {
      target = {FolderOf(current), NameOf(current), true, st};
      return 0;
    }
    char link[PATH_MAX];
    const ssize_t n = readlink(current.c_str(), link, sizeof link - 1);
    if (n < 0) return errno;
    const std::string to(link, static_cast<size_t>(n));
    current = to.front() == '/' ? to : FolderOf(current) + "/" + to;
  }
  return ELOOP;
}

std::string RandomName(const std::string& prefix) {
  static const char chars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  thread_local std::mt19937 random{std::random_device{}()};
  std::string name = prefix;
  for (size_t i = 0; i < RandomChars; ++i) name += chars[random() % (sizeof chars - 1)];
  return name;
}

// ".<name>.~" + six characters: the temporary names of one file.
std::string TempPrefix(const std::string& name) {
  std::string prefix = ".";
  prefix.append(name, 0, MaxTempBaseLength);
  return prefix + ".~";
}

int OpenFolder(const std::string& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0 || errno != EACCES) return fd;
  // A folder we may write but not list still takes files.
  return open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
}

// Removes the temporary files of earlier writers of this file that were killed: a live writer
// holds the flock of its temporary file.
void RemoveLeftovers(int folder, const std::string& prefix) {
  const int listFd = fcntl(folder, F_DUPFD_CLOEXEC, 0);
  if (listFd < 0) return;
  DIR* dir = fdopendir(listFd);
  if (!dir) {
    close(listFd);
    return;
  }
  while (dirent* e = readdir(dir)) {
    const std::string name = e->d_name;
    if (name.size() != prefix.size() + RandomChars || name.compare(0, prefix.size(), prefix) != 0)
      continue;
    Fd fd(openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat st {};
    if (fd.Get() < 0 || fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (flock(fd.Get(), LOCK_EX | LOCK_NB) == 0) unlinkat(folder, name.c_str(), 0);
  }
  closedir(dir);
}

// A new file in the folder, locked by us: anonymous (O_TMPFILE) when the filesystem can, else
// under a temporary name. The errno, or 0.
int CreateTemp(int folder, const std::string& prefix, mode_t mode, Fd& fd, std::string& name) {
  name.clear();
  fd.Reset(openat(folder, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, mode));
  if (fd.Get() >= 0) {
    flock(fd.Get(), LOCK_EX);
    return 0;
  }
  if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return errno;
  for (;;) {
    const std::string candidate = RandomName(prefix);
    fd.Reset(openat(folder, candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                    mode));
    if (fd.Get() < 0) {
      if (errno == EEXIST) continue;
      return errno;
    }
    flock(fd.Get(), LOCK_EX);
    // Another writer's clean-up may have taken it for a leftover before our lock.
    struct stat st {};
    if (fstat(fd.Get(), &st) == 0 && st.st_nlink > 0) {
      name = candidate;
      return 0;
    }
  }
}

int WriteAll(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    done += static_cast<size_t>(n);
  }
  return 0;
}

// Gives an anonymous file a name in the folder; the errno, or 0.
int LinkAnonymous(int fd, int folder, const std::string& name) {
  if (linkat(fd, "", folder, name.c_str(), AT_EMPTY_PATH) == 0) return 0;
  if (errno == EEXIST) return errno;
  // Without CAP_DAC_READ_SEARCH the kernel links an open file only through /proc.
  char proc[64];
  std::snprintf(proc, sizeof proc, "/proc/self/fd/%d", fd);
  return linkat(AT_FDCWD, proc, folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0 ? 0 : errno;
}

// Puts the written file in place of the target; the errno, or 0.
int Publish(int fd, int folder, const Target& target, std::string& tempName) {
  if (tempName.empty()) {
    if (!target.exists) {
      const int error = LinkAnonymous(fd, folder, target.name);
      if (error != EEXIST) return error;  // in place, or no link at all
    }
    for (;;) {
      const std::string candidate = RandomName(TempPrefix(target.name));
      const int error = LinkAnonymous(fd, folder, candidate);
      if (error == EEXIST) continue;
      if (error != 0) return error;
      tempName = candidate;
      break;
    }
  }
  if (renameat(folder, tempName.c_str(), folder, target.name.c_str()) != 0) return errno;
  tempName.clear();
  return 0;
}

// The mode and owner the new file takes from the target it replaces.
void TakeOver(int fd, const Target& target, FilePrivacy privacy) {
  if (!target.exists) return;
  if (target.st.st_uid != geteuid() || target.st.st_gid != getegid()) {
    const int kept = fchown(fd, target.st.st_uid, target.st.st_gid);
    (void)kept;  // only root may give a file away; the user's own file stays the user's
  }
  mode_t mode = target.st.st_mode & 07777;
  if (privacy == FilePrivacy::Private) mode &= ~static_cast<mode_t>(077);
  fchmod(fd, mode);
}

// Creates a file in the folder and removes it again; the errno, or 0.
int ProbeCreate(const std::string& folder, const std::string& name) {
  Fd dir(OpenFolder(folder));
  if (dir.Get() < 0) return errno;
  Fd fd;
  std::string tempName;
  const int error = CreateTemp(dir.Get(), TempPrefix(name), 0600, fd, tempName);
  if (error == 0 && !tempName.empty()) unlinkat(dir.Get(), tempName.c_str(), 0);
  return error;
}

bool Failed(const std::string& path, int error, std::string* errorText) {
  if (errorText) *errorText = path + ": " + ErrnoText(error);
  return false;
}

// Where a write of `path` goes, when it may go there: a regular file or a new name.
bool WritableTarget(const std::string& path, Target& target, std::string* errorText) {
  if (const int error = Resolve(path, target)) return Failed(path, error, errorText);
  if ((target.exists && !S_ISREG(target.st.st_mode)) || target.name.empty()) {
    if (errorText) *errorText = NotRegularFileText(path);
    return false;
  }
  return true;
}

}  // namespace

bool WriteFileAtomic(const std::string& path, std::string_view bytes, std::string* errorText,
                     FilePrivacy privacy, FileFlush flush) {
  const bool toDisk = flush == FileFlush::ToDisk;
  auto fail = [&](int error) { return Failed(path, error, errorText); };
  Target target;
  if (!WritableTarget(path, target, errorText)) return false;
  Fd folder(OpenFolder(target.folder));
  if (folder.Get() < 0) return fail(errno);
  const std::string prefix = TempPrefix(target.name);
  RemoveLeftovers(folder.Get(), prefix);

  const mode_t mode = privacy == FilePrivacy::Private ? 0600 : 0666;  // the umask applies
  Fd fd;
  std::string tempName;
  auto failRemoving = [&](int error) {
    if (!tempName.empty()) unlinkat(folder.Get(), tempName.c_str(), 0);
    return fail(error);
  };
  if (const int error = CreateTemp(folder.Get(), prefix, mode, fd, tempName)) return fail(error);
  TakeOver(fd.Get(), target, privacy);
  if (const int error = WriteAll(fd.Get(), bytes)) return failRemoving(error);
  if (toDisk && fsync(fd.Get()) != 0) return failRemoving(errno);
  int error = Publish(fd.Get(), folder.Get(), target, tempName);
  if (error != 0 && tempName.empty() && error != EEXIST) {
    // The anonymous file could not be linked (no /proc): once more under a temporary name.
    fd.Reset();
    if ((error = CreateTemp(folder.Get(), prefix, mode, fd, tempName)) != 0) return fail(error);
    if (tempName.empty()) return fail(EOPNOTSUPP);
    TakeOver(fd.Get(), target, privacy);
    if ((error = WriteAll(fd.Get(), bytes)) != 0 || (toDisk && fsync(fd.Get()) != 0))
      return failRemoving(error ? error : errno);
    error = Publish(fd.Get(), folder.Get(), target, tempName);
  }
  if (error != 0) return failRemoving(error);
  if (toDisk) fsync(folder.Get());  // the new name survives a power cut too
  return true;
}

bool CanWriteFile(const std::string& path, std::string* errorText) {
  Target target;
  if (!WritableTarget(path, target, errorText)) return false;
  const int error = ProbeCreate(target.folder, target.name);
  return error == 0 || Failed(path, error, errorText);
}

bool CanWriteInFolder(const std::string& folder, std::string* errorText) {
  const int error = ProbeCreate(folder.empty() ? "." : folder, ".write-test");
  if (error != 0 && errorText) *errorText = ErrnoText(error);
  return error == 0;
}

FileContents ReadWholeFile(const std::string& path, size_t maxBytes) {
  FileContents file;
  auto fail = [&](int error, std::string text) {
    file.error = error;
    file.errorText = std::move(text);
    file.bytes.clear();
    return std::move(file);
  };
  // Looked at before it is opened: opening a FIFO waits and opening a device node can move its
  // lines.
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return fail(errno, path + ": " + ErrnoText(errno));
  if (S_ISDIR(st.st_mode)) {
    file.opened = true;  // as the system has it: a folder opens, its reading fails
    return fail(EISDIR, path + ": " + ErrnoText(EISDIR));
  }
  if (!S_ISREG(st.st_mode)) return fail(EINVAL, NotRegularReadText(path));
  if (static_cast<uintmax_t>(st.st_size) > maxBytes)
    return fail(EFBIG, TooLargeText(path, maxBytes));
  Fd fd(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (fd.Get() < 0) return fail(errno, path + ": " + ErrnoText(errno));
  // The name may have been swapped since it was looked at.
  if (fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode))
    return fail(EINVAL, NotRegularReadText(path));
  file.opened = true;
  // /proc and /sys files tell no size; the bound holds while reading.
  char buffer[65536];
  for (;;) {
    const ssize_t n = read(fd.Get(), buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(errno, path + ": " + ErrnoText(errno));
    }
    if (n == 0) break;
    if (file.bytes.size() + static_cast<size_t>(n) > maxBytes)
      return fail(EFBIG, TooLargeText(path, maxBytes));
    file.bytes.append(buffer, static_cast<size_t>(n));
  }
  file.ok = true;
  return file;
}

FileLock::FileLock(const std::string& file) {
  Fd fd(open((file + ".lock").c_str(),
             O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600));
  struct stat st {};
  if (fd.Get() < 0 || fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode)) return;
  flock(fd.Get(), LOCK_EX);
  handle_ = fd.Release();
}

FileLock::~FileLock() {
  if (handle_ >= 0) close(static_cast<int>(handle_));
}

}  // namespace varnex
