#include "DeviceHistory.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <filesystem>
#include <sstream>

#include "Host.h"
#include "misc_functions.h"

namespace varnex {

namespace {

constexpr int MaxNameTries = 1000;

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
  if (f.size() != 7 || f[4].empty() || f[4].find('/') != std::string::npos) return {};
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

}  // namespace

std::string FirmwareText(uint8_t major, uint8_t minor) {
  if (major == 0 && minor == 0) return {};
  return std::to_string(major) + "." + std::to_string(minor);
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

std::string HistoryFolder(const std::string& tmpDir) {
  return tmpDir + "history/";
}

DeviceHistory::DeviceHistory(std::string folder, size_t limit)
    : folder_(std::move(folder)), limit_(std::max(limit, HistoryMinimum)) {}

bool DeviceHistory::Record(HistoryAction action, const TDeviceConfig& config,
                           const std::string& firmware, const std::string& port,
                           std::optional<bool> verified, std::string* errorText) {
  auto fail = [&](const std::string& why) {
    if (errorText) *errorText = "Verlauf: " + why;
    return false;
  };
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  if (ec) return fail(folder_ + ": " + ec.message());
  FileLock lock(folder_ + IndexName);  // the configurator and varnexctl may record at once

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

  // A new name is claimed with O_EXCL, so an earlier event's file is never replaced.
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &now);
  const std::string base = std::string(text) + "-" + NameOf(action).key;
  for (int n = 1; n <= MaxNameTries && event.fileName.empty(); ++n) {
    const std::string name = base + (n == 1 ? "" : "-" + std::to_string(n)) + ".vnx";
    const int fd = open((folder_ + name).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
      close(fd);
      event.fileName = name;
    } else if (errno != EEXIST) {
      return fail(folder_ + name + ": " + ErrnoText(errno));
    }
  }
  if (event.fileName.empty()) return fail(folder_ + base + ": no free file name");
  const std::string path = folder_ + event.fileName;
  std::string error;
  const std::string_view bytes(reinterpret_cast<const char*>(config.Data()), ConfigSize);
  if (!WriteFileAtomic(path, bytes, &error)) {
    unlink(path.c_str());
    return fail(error);
  }

  const std::string line = IndexLine(event);
  const std::string index = folder_ + IndexName;
  const int fd = open(index.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
  if (fd < 0) {
    const int e = errno;
    unlink(path.c_str());
    return fail(index + ": " + ErrnoText(e));
  }
  // One write of a whole line: a reader never sees half of it.
  const ssize_t written = write(fd, line.data(), line.size());
  const int e = errno;
  fsync(fd);
  close(fd);
  if (written != static_cast<ssize_t>(line.size())) {
    unlink(path.c_str());
    return fail(index + ": " + (written < 0 ? ErrnoText(e) : std::string("short write")));
  }
  return Prune(Events(), errorText);
}

bool DeviceHistory::Prune(std::vector<HistoryEvent> events, std::string* errorText) {
  if (events.size() <= limit_) return true;
  const size_t drop = events.size() - limit_;
  std::string kept;
  for (size_t i = drop; i < events.size(); ++i) kept += IndexLine(events[i]);
  std::string error;
  if (!WriteFileAtomic(folder_ + IndexName, kept, &error)) {
    if (errorText) *errorText = "Verlauf: " + error;
    return false;
  }
  for (size_t i = 0; i < drop; ++i) unlink((folder_ + events[i].fileName).c_str());
  return true;
}

std::vector<HistoryEvent> DeviceHistory::Events() const {
  std::vector<HistoryEvent> events;
  std::string bytes;
  if (!ReadFileBytes(folder_ + IndexName, bytes)) return events;
  std::istringstream in(bytes);
  for (std::string line; std::getline(in, line);)
    if (auto e = ParseLine(line)) events.push_back(std::move(*e));
  return events;
}

bool DeviceHistory::Load(const HistoryEvent& event, TDeviceConfig& config,
                         std::string* errorText) const {
  std::string bytes;
  const std::string path = folder_ + event.fileName;
  if (!ReadFileBytes(path, bytes, errorText)) return false;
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

}  // namespace varnex
