#include "IniSettings.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <thread>
#include <vector>

#include "misc_functions.h"

// The store in the files QSettings keeps on Linux; Windows keeps the settings in the registry
// (RegistrySettings_win32.cpp).
namespace varnex {

namespace {

// What QSettings keeps its values in: text read without a lock (it replaces files whole), at most
// this much of a regular file.
constexpr size_t MaxSettingsBytes = 1 << 20;

bool ReadSettingsFile(const std::string& path, std::string& text, std::string* errorText) {
  text.clear();
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return true;  // no settings yet
    if (errorText) *errorText = path + ": " + ErrnoText(errno);
    return false;
  }
  struct stat st {};
  bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  if (!ok && errorText) *errorText = path + " is no regular file";
  char buffer[8192];
  while (ok) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n < 0 && errorText) *errorText = path + ": " + ErrnoText(errno);
      ok = n == 0;
      break;
    }
    text.append(buffer, static_cast<size_t>(n));
    if (text.size() > MaxSettingsBytes) {
      if (errorText) *errorText = path + " is larger than 1 MiB";
      ok = false;
    }
  }
  close(fd);
  return ok;
}

// QLockFile's protocol on "<file>.lock", so that QSettings in the windows and varnexctl never
// write over each other: the lock file is made exclusively and held with flock while it exists;
// its lines name the holder (pid, program, host, machine and boot id). A lock whose holder is gone
// (same host, process ended or another program) or that is older than 30 s is stale, and is
// removed only when no one holds its flock.
class SettingsLock {
 public:
  static constexpr int WaitMs = 10000;
  static constexpr int StaleSeconds = 30;

  explicit SettingsLock(std::string path) : path_(std::move(path)) {}
  ~SettingsLock() {
    if (fd_ >= 0) {
      unlink(path_.c_str());
      close(fd_);
    }
  }
  SettingsLock(const SettingsLock&) = delete;
  SettingsLock& operator=(const SettingsLock&) = delete;

  bool Acquire(std::string* errorText) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(WaitMs);
    int pauseMs = 1;
    for (;;) {
      fd_ = open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
      if (fd_ >= 0) {
        const std::string info = Info();
        if (flock(fd_, LOCK_EX | LOCK_NB) == 0 &&
            write(fd_, info.data(), info.size()) == static_cast<ssize_t>(info.size()))
          return true;
        const int e = errno;
        unlink(path_.c_str());
        close(fd_);
        fd_ = -1;
        if (errorText) *errorText = path_ + ": " + ErrnoText(e);
        return false;
      }
      if (errno != EEXIST) {
        if (errorText) *errorText = path_ + ": " + ErrnoText(errno);
        return false;
      }
      if (IsStale() && RemoveStale()) continue;
      if (std::chrono::steady_clock::now() >= end) {
        if (errorText)
          *errorText = "the settings are locked by another program (lock file " + path_ + ")";
        return false;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
      pauseMs = std::min(pauseMs * 2, 50);
    }
  }

 private:
  static std::string FirstLine(const char* file) {
    std::string text;
    ReadFileBytes(file, text);
    return text.substr(0, text.find('\n'));
  }
  static std::string HostName() {
    char host[256] = {};
    gethostname(host, sizeof host - 1);
    return host;
  }
  static std::string ProcessName(pid_t pid) {
    char exe[PATH_MAX];
    const std::string link = "/proc/" + std::to_string(pid) + "/exe";
    const ssize_t n = readlink(link.c_str(), exe, sizeof exe - 1);
    if (n <= 0) return {};
    std::string name(exe, static_cast<size_t>(n));
    return name.substr(name.rfind('/') + 1);
  }
  static std::string Info() {
    std::string machine = FirstLine("/etc/machine-id");
    return std::to_string(getpid()) + "\n" + ProcessName(getpid()) + "\n" + HostName() + "\n" +
           machine + "\n" + FirstLine("/proc/sys/kernel/random/boot_id") + "\n";
  }

  bool IsStale() const {
    const int fd = open(path_.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT;
    struct stat st {};
    char buffer[512] = {};
    ssize_t n = -1;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) n = read(fd, buffer, sizeof buffer - 1);
    close(fd);
    if (n < 0) return false;
    std::vector<std::string> lines;
    std::string text(buffer, static_cast<size_t>(n));
    for (size_t start = 0; start < text.size();) {
      const size_t end = std::min(text.find('\n', start), text.size());
      lines.push_back(text.substr(start, end - start));
      start = end + 1;
    }
    if (lines.size() >= 3) {
      char* end = nullptr;
      const long pid = std::strtol(lines[0].c_str(), &end, 10);
      if (*end == '\0' && pid > 0 && (lines[2].empty() || lines[2] == HostName())) {
        if (kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) return true;
        const std::string name = ProcessName(static_cast<pid_t>(pid));
        if (!lines[1].empty() && !name.empty() && name != lines[1]) return true;
      }
    }
    return std::time(nullptr) - st.st_mtime > StaleSeconds;
  }

  bool RemoveStale() const {
    const int fd = open(path_.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT;
    const bool removed = flock(fd, LOCK_EX | LOCK_NB) == 0 && unlink(path_.c_str()) == 0;
    close(fd);
    return removed;
  }

  std::string path_;
  int fd_ = -1;
};

// The file a write lands in: a symbolic link's target, as QSaveFile writes through it.
std::string WriteTarget(const std::string& path) {
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  char* real = realpath(path.c_str(), nullptr);
  if (!real) return path;
  std::string target = real;
  std::free(real);
  return target;
}

// Every missing folder of the path, private to the user.
bool MakeFolders(const std::string& folder) {
  for (size_t end = folder.find('/', 1);; end = folder.find('/', end + 1)) {
    const std::string part = folder.substr(0, end);
    if (!part.empty() && mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (end == std::string::npos) return true;
  }
}

// A key as QSettings looks it up: no empty parts between slashes, none at either end.
std::string NormalizedKey(const std::string& key) {
  std::string out;
  for (const char c : key)
    if (c != '/' || (!out.empty() && out.back() != '/')) out += c;
  if (!out.empty() && out.back() == '/') out.pop_back();
  return out;
}

}  // namespace

std::string UserConfigDir() {
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) return xdg;
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.config";
  return {};
}

IniSettingsStore::IniSettingsStore(std::string configDir) : configDir_(std::move(configDir)) {
  while (configDir_.size() > 1 && configDir_.back() == '/') configDir_.pop_back();
}

std::string IniSettingsStore::FilePath(SettingsScope scope) const {
  return configDir_ +
         (scope == SettingsScope::Organisation ? "/Brelmo.conf" : "/Brelmo/Varnex.conf");
}

std::optional<std::string> IniSettingsStore::ReadString(SettingsScope scope,
                                                        const std::string& name) {
  if (configDir_.empty()) return std::nullopt;
  std::string text;
  if (!ReadSettingsFile(FilePath(scope), text, nullptr)) return std::nullopt;
  const auto keys = ParseIni(text);
  const auto found = keys.find(NormalizedKey(name));
  if (found == keys.end()) return std::nullopt;
  return IniUnescapeValue(found->second);
}

std::optional<int> IniSettingsStore::ReadInt(SettingsScope scope, const std::string& name) {
  const auto text = ReadString(scope, name);
  return text ? IniIntValue(*text) : std::nullopt;
}

void IniSettingsStore::WriteString(SettingsScope scope, const std::string& name,
                                   const std::string& value) {
  lastError_.clear();
  if (configDir_.empty()) {
    lastError_ = "no configuration folder (neither XDG_CONFIG_HOME nor HOME is set)";
    return;
  }
  const std::string path = FilePath(scope);
  const std::string folder = path.substr(0, path.rfind('/'));
  if (!MakeFolders(folder)) {
    lastError_ = "cannot create the folder " + folder + ": " + ErrnoText(errno);
    return;
  }
  SettingsLock lock(path + ".lock");
  if (!lock.Acquire(&lastError_)) {
    lastError_ = "cannot lock " + lastError_;
    return;
  }
  const std::string target = WriteTarget(path);
  std::string text;
  if (!ReadSettingsFile(target, text, &lastError_)) {
    lastError_ = "cannot read " + lastError_;
    return;
  }
  auto keys = ParseIni(text);
  keys[NormalizedKey(name)] = IniEscapeValue(value);
  struct stat st {};
  const mode_t mode = stat(target.c_str(), &st) == 0 ? st.st_mode & 07777 : 0600;
  // The new file is private from its first byte; an existing one gets its mode back.
  const mode_t mask = umask(077);
  const bool written = WriteFileAtomic(target, FormatIni(keys), &lastError_);
  umask(mask);
  if (!written) {
    lastError_ = "cannot write " + lastError_;
    return;
  }
  if (mode != 0600 && chmod(target.c_str(), mode) != 0)
    lastError_ = "cannot keep the mode of " + target + ": " + ErrnoText(errno);
}

void IniSettingsStore::WriteInt(SettingsScope scope, const std::string& name, int value) {
  WriteString(scope, name, std::to_string(value));
}

}  // namespace varnex
