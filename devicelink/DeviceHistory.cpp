#include "DeviceHistory.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <set>
#include <sstream>

#include "Host.h"
#include "LogLines.h"
#include "misc_functions.h"

namespace varnex {

namespace {

constexpr int MaxNameTries = 1000;
constexpr const char* TakenName = "taken-over.txt";  // old folders already taken in
constexpr const char* NewIndexName = "index.txt.new";

struct ActionName {
  HistoryAction action;
  const char* key;   // in the index and the file names
  const char* text;  // in the dialog
};
constexpr ActionName ActionNames[] = {
    {HistoryAction::Read, "read", "Ausgelesen"},
    {HistoryAction::Write, "write", "Geschrieben"},
    {HistoryAction::BackupProgram, "backup-pc", "Sicherung vor Update (PC)"},
    {HistoryAction::BackupDevice, "backup-device", "Sicherung vor Update (Varnex)"},
    {HistoryAction::VerifyFailed, "verify-failed", "Prüfung fehlgeschlagen"},
};

const ActionName& NameOf(HistoryAction action) {
  for (const auto& a : ActionNames)
    if (a.action == action) return a;
  return ActionNames[0];
}

// Index fields are separated by tabs; a field never holds one, nor a line end.
std::string Field(std::string text) {
  for (char& c : text)
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  return text;
}

std::string VerifiedKey(std::optional<bool> verified) {
  return !verified ? "-" : *verified ? "yes" : "no";
}

std::string IndexLine(const HistoryEvent& e) {
  return Field(e.time) + "\t" + NameOf(e.action).key + "\t" + Field(e.firmware) + "\t" +
         Field(e.port) + "\t" + Field(e.fileName) + "\t" + Field(e.msn) + "\t" +
         VerifiedKey(e.verified) + "\n";
}

std::optional<HistoryEvent> ParseLine(const std::string& line) {
  std::vector<std::string> f;
  std::istringstream in(line);
  for (std::string part; std::getline(in, part, '\t');) f.push_back(part);
  if (f.size() != 7 || f[4].empty() || f[4] == "." || f[4] == ".." ||
      f[4].find('/') != std::string::npos)
    return {};
  HistoryEvent e;
  bool known = false;
  for (const auto& a : ActionNames) {
    if (f[1] == a.key) {
      e.action = a.action;
      known = true;
    }
  }
  if (!known) return {};
  e.time = f[0];
  e.firmware = f[2];
  e.port = f[3];
  e.fileName = f[4];
  e.msn = f[5];
  if (f[6] == "yes") e.verified = true;
  if (f[6] == "no") e.verified = false;
  return e;
}

std::vector<HistoryEvent> ParseIndex(const std::string& bytes) {
  std::vector<HistoryEvent> events;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (auto e = ParseLine(line)) events.push_back(std::move(*e));
    start = end + 1;
  }
  return events;
}

bool AllDigits(const std::string& text, size_t from, size_t count) {
  if (from + count > text.size()) return false;
  for (size_t i = from; i < from + count; ++i)
    if (!IsDigit(text[i])) return false;
  return true;
}

// A name Record makes: "YYYYMMDD-HHMMSS-<action>[-N].vnx". Only such files are ever removed.
bool IsEventFileName(const std::string& name) {
  if (!AllDigits(name, 0, 8) || name.size() < 16 || name[8] != '-' || !AllDigits(name, 9, 6) ||
      name[15] != '-')
    return false;
  const std::string ext = ".vnx";
  if (name.size() < 16 + ext.size() || name.compare(name.size() - ext.size(), ext.size(), ext))
    return false;
  const std::string rest = name.substr(16, name.size() - 16 - ext.size());
  for (const auto& a : ActionNames) {
    const std::string key = a.key;
    if (rest == key) return true;
    if (rest.size() > key.size() + 1 && rest.compare(0, key.size(), key) == 0 &&
        rest[key.size()] == '-' && AllDigits(rest, key.size() + 1, rest.size() - key.size() - 1))
      return true;
  }
  return false;
}

class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) close(fd_);
  }
  Fd(Fd&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  Fd& operator=(Fd&&) = delete;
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
  Fd fd(openat(dir, name.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600));
  if (!fd.Ok() || fstat(fd.Get(), &st) != 0) return Fd();
  if (!S_ISREG(st.st_mode)) {
    errno = EINVAL;
    return Fd();
  }
  return fd;
}

// A regular file inside the folder, at most `limit` bytes. errno tells why not (EFBIG: longer
// than the limit).
bool ReadIn(int dir, const std::string& name, std::string& bytes, size_t limit) {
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

// Replaces a file of the folder whole: a new private file, flushed, renamed over it.
bool ReplaceIn(int dir, const std::string& name, std::string_view bytes) {
  unlinkat(dir, NewIndexName, 0);  // left by a crash
  Fd fd(openat(dir, NewIndexName, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (!fd.Ok()) return false;
  if (!WriteAll(fd.Get(), bytes) || fsync(fd.Get()) != 0 ||
      renameat(dir, NewIndexName, dir, name.c_str()) != 0) {
    const int e = errno;
    unlinkat(dir, NewIndexName, 0);
    errno = e;
    return false;
  }
  fsync(dir);
  return true;
}

// Makes every missing folder of the path, each private to the user.
bool MakePrivateFolders(const std::string& path) {
  for (size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
    const std::string part = path.substr(0, end);
    if (!part.empty() && mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (end == std::string::npos || end + 1 == path.size()) return true;
  }
}

// The history folder itself (not a link), owned by this user and private. Without `create` a
// missing folder gives no descriptor and no errorText.
Fd OpenFolder(const std::string& folder, bool create, std::string* errorText) {
  auto fail = [&](const std::string& why) {
    if (errorText) *errorText = "Verlauf: " + folder + ": " + why;
    return Fd();
  };
  if (folder.empty()) return fail("kein persönlicher Ordner (HOME) für den Verlauf");
  if (create && !MakePrivateFolders(folder)) return fail(ErrnoText(errno));
  // Without its trailing slash, so that O_NOFOLLOW sees a link as one.
  const std::string path =
      folder.size() > 1 && folder.back() == '/' ? folder.substr(0, folder.size() - 1) : folder;
  Fd dir(open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!dir.Ok()) {
    if (!create && errno == ENOENT) return Fd();
    return fail(errno == ELOOP || errno == ENOTDIR ? "ist kein Ordner (Verknüpfung?)"
                                                   : ErrnoText(errno));
  }
  struct stat st {};
  if (fstat(dir.Get(), &st) != 0) return fail(ErrnoText(errno));
  if (st.st_uid != geteuid())
    return fail("gehört einem anderen Benutzer (uid " + std::to_string(st.st_uid) + ")");
  if ((st.st_mode & 0077) != 0 && create && fchmod(dir.Get(), 0700) != 0)
    return fail(ErrnoText(errno));
  return dir;
}

// Serialises the writers of one history folder (the windows and varnexctl).
Fd LockFolder(int dir, const std::string& folder, std::string* errorText) {
  Fd lock(openat(dir, DeviceHistory::LockName, O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (!lock.Ok() || flock(lock.Get(), LOCK_EX) != 0) {
    if (errorText)
      *errorText = "Verlauf: " + folder + DeviceHistory::LockName + ": " + ErrnoText(errno);
    return Fd();
  }
  return lock;
}

// Claims a new file name in the folder for `base` and writes the record into it.
std::string StoreRecord(int dir, const std::string& base, std::string_view bytes, int* error) {
  for (int n = 1; n <= MaxNameTries; ++n) {
    const std::string name = base + (n == 1 ? "" : "-" + std::to_string(n)) + ".vnx";
    Fd fd(openat(dir, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!fd.Ok()) {
      if (errno == EEXIST) continue;
      *error = errno;
      return {};
    }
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

// Appends lines to the index, ending a torn last line first; all or nothing.
bool AppendIndex(int dir, const std::string& lines) {
  struct stat st {};
  const Fd fd = OpenIn(dir, DeviceHistory::IndexName, O_RDWR | O_CREAT | O_APPEND, st);
  if (!fd.Ok()) return false;
  if ((st.st_mode & 0077) != 0) fchmod(fd.Get(), 0600);
  std::string text = lines;
  char last = '\n';
  if (st.st_size > 0 && pread(fd.Get(), &last, 1, st.st_size - 1) != 1) return false;
  if (last != '\n') text.insert(0, "\n");
  if (!WriteAll(fd.Get(), text) || fsync(fd.Get()) != 0) {
    const int e = errno;
    if (ftruncate(fd.Get(), st.st_size) == 0) fsync(fd.Get());
    errno = e;
    return false;
  }
  return true;
}

std::string IndexText(const std::vector<HistoryEvent>& events) {
  std::string text;
  for (const auto& e : events) text += IndexLine(e);
  return text;
}

// $XDG_STATE_HOME when absolute; else the state folder in HOME when that is this user's, else in
// the home the user database names (sudo may keep another user's HOME).
std::string StateHome() {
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

std::string FirmwareText(uint8_t major, uint8_t minor) {
  if (major == 0 && minor == 0) return {};
  return std::to_string(major) + "." + std::to_string(minor);
}

std::string ReportedFirmware(TRuvolt& link) {
  LogLines unlogged;
  TVersionInfo version;
  if (!link.ReadVersionInfo(version, unlogged)) return {};
  link.Version = version;
  return FirmwareText(version.Major, version.Minor);
}

std::string HistoryActionText(HistoryAction action) {
  return NameOf(action).text;
}

size_t HistoryLimitFromSettings() {
  const auto value = Settings().ReadInt(SettingsScope::Application, HistoryLimitSetting);
  if (!value || *value < static_cast<int>(HistoryMinimum)) return HistoryMinimum;
  return static_cast<size_t>(*value);
}

bool VerifyAfterWriteFromSettings() {
  const auto value = Settings().ReadInt(SettingsScope::Application, VerifyAfterWriteSetting);
  return !value || *value != 0;
}

std::string HistoryFolder() {
  const std::string state = StateHome();
  if (state.empty()) return {};
  return state + "/varnex/history/";
}

DeviceHistory::DeviceHistory(std::string folder, size_t limit)
    : folder_(std::move(folder)), limit_(std::max(limit, HistoryMinimum)) {}

bool DeviceHistory::Record(HistoryAction action, const TDeviceConfig& config,
                           const std::string& firmware, const std::string& port,
                           std::optional<bool> verified, std::string* errorText) {
  auto fail = [&](const std::string& what, int error) {
    if (errorText) *errorText = "Verlauf: " + what + ": " + ErrnoText(error);
    return false;
  };
  const Fd dir = OpenFolder(folder_, true, errorText);
  if (!dir.Ok()) return false;
  const Fd lock = LockFolder(dir.Get(), folder_, errorText);
  if (!lock.Ok()) return false;

  HistoryEvent event;
  const std::time_t clock = std::time(nullptr);
  std::tm now{};
  localtime_r(&clock, &now);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &now);
  event.time = text;
  event.action = action;
  event.firmware = firmware;
  event.port = port;
  event.msn = config.Msn();
  event.verified = verified;

  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &now);
  const std::string base = std::string(text) + "-" + NameOf(action).key;
  int error = 0;
  event.fileName = StoreRecord(
      dir.Get(), base, std::string_view(reinterpret_cast<const char*>(config.Data()), ConfigSize),
      &error);
  if (event.fileName.empty()) return fail(folder_ + base + ".vnx", error);
  if (!AppendIndex(dir.Get(), IndexLine(event))) {
    error = errno;
    unlinkat(dir.Get(), event.fileName.c_str(), 0);
    return fail(folder_ + IndexName, error);
  }

  // Pruning: the index first, then the files that only dropped lines name.
  std::string bytes;
  if (!ReadIn(dir.Get(), IndexName, bytes, SIZE_MAX)) return true;  // recorded all the same
  const auto events = ParseIndex(bytes);
  if (events.size() <= limit_) return true;
  const size_t drop = events.size() - limit_;
  const std::vector<HistoryEvent> kept(events.begin() + static_cast<long>(drop), events.end());
  if (!ReplaceIn(dir.Get(), IndexName, IndexText(kept)))
    return true;  // the event is recorded; the old ones stay until a later prune
  std::set<std::string> keptNames;
  for (const auto& e : kept) keptNames.insert(e.fileName);
  for (size_t i = 0; i < drop; ++i) {
    const std::string& name = events[i].fileName;
    if (IsEventFileName(name) && keptNames.count(name) == 0) unlinkat(dir.Get(), name.c_str(), 0);
  }
  return true;
}

std::vector<HistoryEvent> DeviceHistory::Events() const {
  const Fd dir = OpenFolder(folder_, false, nullptr);
  std::string bytes;
  if (!dir.Ok() || !ReadIn(dir.Get(), IndexName, bytes, SIZE_MAX)) return {};
  return ParseIndex(bytes);
}

bool DeviceHistory::Load(const HistoryEvent& event, TDeviceConfig& config,
                         std::string* errorText) const {
  const std::string path = folder_ + event.fileName;
  const Fd dir = OpenFolder(folder_, false, errorText);
  if (!dir.Ok()) {
    if (errorText && errorText->empty()) *errorText = path + ": " + ErrnoText(ENOENT);
    return false;
  }
  std::string bytes;
  if (!ReadIn(dir.Get(), event.fileName, bytes, ConfigSize)) {
    if (errorText)
      *errorText = errno == EFBIG ? path + " is longer than a configuration file (" +
                                        std::to_string(ConfigSize) + " bytes)."
                   : errno == EINVAL ? path + " is no regular file."
                                     : path + ": " + ErrnoText(errno);
    return false;
  }
  if (bytes.size() != ConfigSize) {
    if (errorText)
      *errorText = path + " is " + std::to_string(bytes.size()) +
                   " bytes long; a configuration file has exactly " + std::to_string(ConfigSize) +
                   " bytes.";
    return false;
  }
  std::copy(bytes.begin(), bytes.end(), config.Bytes.begin());
  return true;
}

std::string TakeOverHistory(const std::string& oldFolder, const DeviceHistory& history) {
  const std::string& folder = history.folder_;
  if (oldFolder.empty() || folder.empty() || oldFolder == folder) return {};
  const std::string oldPath = oldFolder.substr(0, oldFolder.find_last_not_of('/') + 1);
  const Fd old(open(oldPath.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!old.Ok() && errno == ENOENT) return {};
  const std::string cannot = "Der alte Verlauf in " + oldFolder + " kann nicht übernommen werden: ";
  std::string oldIndex;
  if (!old.Ok() || !ReadIn(old.Get(), DeviceHistory::IndexName, oldIndex, SIZE_MAX)) {
    if (errno == ENOENT) return {};
    return cannot + ErrnoText(errno);
  }
  std::string error;
  const Fd dir = OpenFolder(folder, true, &error);
  if (!dir.Ok()) return cannot + error;
  const Fd lock = LockFolder(dir.Get(), folder, &error);
  if (!lock.Ok()) return cannot + error;
  std::string taken;
  if (!ReadIn(dir.Get(), TakenName, taken, SIZE_MAX) && errno != ENOENT)
    return cannot + folder + TakenName + ": " + ErrnoText(errno);
  if (("\n" + taken).find("\n" + oldFolder + "\n") != std::string::npos) return {};

  // The old events come first: they are older than anything recorded here.
  std::vector<HistoryEvent> events;
  std::vector<std::string> copied;
  size_t unreadable = 0;
  for (HistoryEvent e : ParseIndex(oldIndex)) {
    std::string bytes;
    int storeError = 0;
    if (!ReadIn(old.Get(), e.fileName, bytes, ConfigSize) || bytes.size() != ConfigSize) {
      ++unreadable;
      continue;
    }
    const std::string stem = e.fileName.substr(0, e.fileName.rfind(".vnx"));
    const std::string name = StoreRecord(dir.Get(), stem, bytes, &storeError);
    if (name.empty()) {
      for (const auto& n : copied) unlinkat(dir.Get(), n.c_str(), 0);
      return cannot + folder + ": " + ErrnoText(storeError);
    }
    copied.push_back(e.fileName);
    e.fileName = name;
    events.push_back(std::move(e));
  }
  std::string current;
  if (!ReadIn(dir.Get(), DeviceHistory::IndexName, current, SIZE_MAX) && errno != ENOENT)
    return cannot + folder + DeviceHistory::IndexName + ": " + ErrnoText(errno);
  for (auto& e : ParseIndex(current)) events.push_back(std::move(e));
  const auto undo = [&] {
    for (size_t i = 0; i < events.size() && i < copied.size(); ++i)
      unlinkat(dir.Get(), events[i].fileName.c_str(), 0);
  };
  if (!ReplaceIn(dir.Get(), DeviceHistory::IndexName, IndexText(events)) ||
      !ReplaceIn(dir.Get(), TakenName, taken + oldFolder + "\n")) {
    const int e = errno;
    undo();
    return cannot + folder + ": " + ErrnoText(e);
  }

  std::string notice;
  if (unreadable > 0)
    notice = std::to_string(unreadable) + " Einträge des alten Verlaufs in " + oldFolder +
             " waren nicht lesbar und bleiben dort.";
  for (const auto& name : copied) unlinkat(old.Get(), name.c_str(), 0);
  if (unreadable == 0 &&
      (unlinkat(old.Get(), DeviceHistory::IndexName, 0) != 0 ||
       (unlinkat(old.Get(), DeviceHistory::LockName, 0) != 0 && errno != ENOENT) ||
       rmdir(oldPath.c_str()) != 0))
    notice = "Der alte Verlauf in " + oldFolder + " ist nach " + folder +
             " übernommen; der alte Ordner bleibt stehen: " + ErrnoText(errno);
  return notice;
}

DeviceHistory UserHistory(const std::string& tmpDir, std::string* notice) {
  DeviceHistory history(HistoryFolder(), HistoryLimitFromSettings());
  const std::string told = tmpDir.empty() ? "" : TakeOverHistory(tmpDir + "history/", history);
  if (notice) *notice = told;
  return history;
}

}  // namespace varnex
