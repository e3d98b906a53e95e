// The device history: every configuration read from or written into a device, and the two
// backups of a firmware update, kept as configuration files in a folder with one index line each.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "DeviceConfig.h"

namespace varnex {

enum class HistoryAction { Read, Write, BackupProgram, BackupDevice };

struct HistoryEvent {
  std::string time;  // local time "YYYY-MM-DD HH:MM:SS"
  HistoryAction action = HistoryAction::Read;
  std::string firmware;          // "2.5"; empty when not known
  std::string port;              // "COM3"
  std::string fileName;          // the configuration file in the history folder
  std::string msn;               // the record's device number
  std::optional<bool> verified;  // writes: whether the read-back matched; unset: not checked
};

// The firmware version of an event, "2.5"; empty when it is not known (0.0).
std::string FirmwareText(uint8_t major, uint8_t minor);

// The German name of an action as the history dialog lists it.
std::string HistoryActionText(HistoryAction action);

// Settings values (application scope) and their defaults.
constexpr const char* HistoryLimitSetting = "HistoryLimit";
constexpr const char* VerifyAfterWriteSetting = "VerifyAfterWrite";
constexpr size_t HistoryMinimum = 200;  // the history never keeps fewer events

// "HistoryLimit" from the installed settings store, never below HistoryMinimum.
size_t HistoryLimitFromSettings();
// "VerifyAfterWrite" from the installed settings store; on unless set to 0.
bool VerifyAfterWriteFromSettings();

class DeviceHistory {
 public:
  static constexpr const char* IndexName = "index.txt";

  // folder ends in "/"; it is created when the first event is recorded.
  DeviceHistory(std::string folder, size_t limit);

  // Adds an event: the record as a new 3001-byte file (never replacing one), then its index
  // line. Drops the oldest events beyond the limit. False with errorText when nothing was added.
  bool Record(HistoryAction action, const TDeviceConfig& config, const std::string& firmware,
              const std::string& port, std::optional<bool> verified,
              std::string* errorText = nullptr);
  // The events, oldest first; lines that cannot be read are skipped.
  std::vector<HistoryEvent> Events() const;
  // An event's record. False with errorText when its file is missing or not 3001 bytes.
  bool Load(const HistoryEvent& event, TDeviceConfig& config,
            std::string* errorText = nullptr) const;

  const std::string& Folder() const { return folder_; }

 private:
  bool Prune(std::vector<HistoryEvent> events, std::string* errorText);

  std::string folder_;
  size_t limit_;
};

// The configurator's history folder below its work folder (TmpDir, ending in "/").
std::string HistoryFolder(const std::string& tmpDir);

}  // namespace varnex
