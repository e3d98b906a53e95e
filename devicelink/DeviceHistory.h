// The device history: every configuration read from or written into a device, the read-back of a
// failed verify, and the two backups of a firmware update, kept as configuration files in a
// private folder of the user with one index line each.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "DeviceConfig.h"
#include "Ruvolt_Support.h"

namespace varnex {

enum class HistoryAction { Read, Write, BackupProgram, BackupDevice, VerifyFailed };

struct HistoryEvent {
  std::string time;  // local time "YYYY-MM-DD HH:MM:SS"
  HistoryAction action = HistoryAction::Read;
  std::string firmware;          // "2.5"; empty when not known
  std::string port;              // "COM3", or the device node's path
  std::string fileName;          // the configuration file in the history folder
  std::string msn;               // the record's device number
  std::optional<bool> verified;  // writes: whether the read-back matched; unset: not checked
};

// The firmware version of an event, "2.5"; empty when it is not known (0.0).
std::string FirmwareText(uint8_t major, uint8_t minor);

// The firmware version the device reports now, asked in the open connection (link.Version is
// updated), for the event of a read; "" when it does not answer. The exchange is not logged.
std::string ReportedFirmware(TRuvolt& link);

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

  static constexpr const char* LockName = "index.txt.lock";

  // folder ends in "/"; it is created (0700) when the first event is recorded. Nothing in it is
  // followed through a symbolic link, and a folder of another user is refused.
  DeviceHistory(std::string folder, size_t limit);

  // Adds an event: the record as a new 3001-byte file (0600, never replacing one), then its index
  // line, after ending a torn last line. Drops the oldest events beyond the limit and the files
  // only they name. False with errorText when nothing was added.
  bool Record(HistoryAction action, const TDeviceConfig& config, const std::string& firmware,
              const std::string& port, std::optional<bool> verified,
              std::string* errorText = nullptr);
  // The events, oldest first; lines that cannot be read are skipped, CR LF reads as LF.
  std::vector<HistoryEvent> Events() const;
  // An event's record. False with errorText when its file is missing or not 3001 bytes.
  bool Load(const HistoryEvent& event, TDeviceConfig& config,
            std::string* errorText = nullptr) const;

  const std::string& Folder() const { return folder_; }

 private:
  friend std::string TakeOverHistory(const std::string& oldFolder, const DeviceHistory& history);

  std::string folder_;
  size_t limit_;
};

// The user's history folder: $XDG_STATE_HOME/varnex/history/, by default
// ~/.local/state/varnex/history/, whatever the program's layout. Empty when the user has no home.
std::string HistoryFolder();

// Takes the history that older versions kept in the program's work folder (oldFolder, its
// "tmp/history/") into `history` once: the events are copied in, the old folder is removed where
// it can be, and the new folder notes that it was taken. Empty when there was nothing to do or
// all went well; otherwise a line for the user (the new history works anyway).
std::string TakeOverHistory(const std::string& oldFolder, const DeviceHistory& history);

// The user's history, limited by the settings; an old history below tmpDir (the program's work
// folder) is taken over first, and what the user should know about that is put into notice.
DeviceHistory UserHistory(const std::string& tmpDir, std::string* notice = nullptr);

}  // namespace varnex
