/*
 * Keeps a history of configuration records in a folder. Each Record stores the 3001 bytes in a
 * file through StoreRecord, appends a tab-separated line to the index, and prunes the oldest lines
 * and their files beyond the limit. Events and Load read the index and one record back.
 * TakeOverHistory moves an older history folder into the current one, once, and notes each taken
 * folder in a separate file; UserHistory builds the user's history and runs that takeover. Record
 * and TakeOverHistory lock the folder before changing it; readers open it without creating it.
 */
#include "DeviceHistory.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <ctime>
#include <set>
#include <sstream>

#include "DeviceHistoryFolder.h"
#include "Host.h"
#include "LogLines.h"
#include "TextMark.h"
#include "misc_functions.h"

namespace varnex {

using namespace history_io;

namespace {

// Each taken-over folder is one line of this file, so no folder is taken in twice.
constexpr const char* TakenName = "taken-over.txt";  // old folders already taken in

struct ActionName {
  HistoryAction action;
  const char* key;   // in the index and the file names
  const char* text;  // in the dialog (translated there) and in varnexctl's list
};
constexpr ActionName ActionNames[] = {
    {HistoryAction::Read, "read", VX_TRANSLATE_NOOP("Host", "Ausgelesen")},
    {HistoryAction::Write, "write", VX_TRANSLATE_NOOP("Host", "Geschrieben")},
    {HistoryAction::BackupProgram, "backup-pc",
     VX_TRANSLATE_NOOP("Host", "Sicherung vor Update (PC)")},
    {HistoryAction::BackupDevice, "backup-device",
     VX_TRANSLATE_NOOP("Host", "Sicherung vor Update (Varnex)")},
    {HistoryAction::VerifyFailed, "verify-failed",
     VX_TRANSLATE_NOOP("Host", "Prüfung fehlgeschlagen")},
};

const ActionName& NameOf(HistoryAction action) {
  for (const auto& a : ActionNames)
    if (a.action == action) return a;
  // An action not in the table falls back to the first entry, so index lines and file names always
  // get a key.
  return ActionNames[0];
}

// Index fields are separated by tabs; a field never holds one, nor a line end.
std::string Field(std::string text) {
  // Otherwise a tab in a port name or MSN would add a field, and ParseLine would drop the whole
  // line.
  for (char& c : text)
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  return text;
}

std::string VerifiedKey(std::optional<bool> verified) {
  // An unknown verification is written as "-", which ParseLine reads back as no value.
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
  // Lines without exactly seven fields are skipped. The file-name checks keep Load and the pruning
  // from reaching outside the history folder through names such as ".." or "a/b".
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
  // A line with an action key this program does not know is dropped rather than guessed.
  if (!known) return {};
  e.time = f[0];
  e.firmware = f[2];
  e.port = f[3];
  e.fileName = f[4];
  e.msn = f[5];
  // Any value other than yes or no leaves verified empty.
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
    // Accepts index files with CRLF line ends.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (auto e = ParseLine(line)) events.push_back(std::move(*e));
    // A last line without a line end is parsed as well. Malformed lines vanish silently, and a
    // later rewrite of the index drops them for good.
    start = end + 1;
  }
  return events;
}

bool AllDigits(const std::string& text, size_t from, size_t count) {
  // Also false when the range runs past the end, so callers need no length check first.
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
  // Example "YYYYMMDD-HHMMSS-write-2.vnx" with digits for the letters: rest is "write-2", which
  // matches key "write" with a numeric suffix; "write-" or "write-x" do not.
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

std::string IndexText(const std::vector<HistoryEvent>& events) {
  std::string text;
  for (const auto& e : events) text += IndexLine(e);
  return text;
}

}  // namespace

std::string FirmwareText(uint8_t major, uint8_t minor) {
  // 0.0 stands for no known version and gives an empty text.
  if (major == 0 && minor == 0) return {};
  return std::to_string(major) + "." + std::to_string(minor);
}

std::string ReportedFirmware(TRuvolt& link) {
  LogLines unlogged;
  TVersionInfo version;
  // The read's log lines are discarded; on failure link.Version is left as it was.
  if (!link.ReadVersionInfo(version, unlogged)) return {};
  link.Version = version;
  return FirmwareText(version.Major, version.Minor);
}

std::string HistoryActionText(HistoryAction action) {
  return NameOf(action).text;
}

size_t HistoryLimitFromSettings() {
  const auto value = Settings().ReadInt(SettingsScope::Application, HistoryLimitSetting);
  // A missing setting, or one below HistoryMinimum, gives HistoryMinimum.
  if (!value || *value < static_cast<int>(HistoryMinimum)) return HistoryMinimum;
  return static_cast<size_t>(*value);
}

bool VerifyAfterWriteFromSettings() {
  const auto value = Settings().ReadInt(SettingsScope::Application, VerifyAfterWriteSetting);
  // Verification is on unless the setting exists and is 0.
  return !value || *value != 0;
}

DeviceHistory::DeviceHistory(std::string folder, size_t limit)
    : folder_(std::move(folder)), limit_(std::max(limit, HistoryMinimum)) {}

bool DeviceHistory::Record(HistoryAction action, const TDeviceConfig& config,
                           const std::string& firmware, const std::string& port,
                           std::optional<bool> verified, std::string* errorText) {
  auto fail = [&](const std::string& what, int error) {
    if (errorText) *errorText = HistoryErrorText(what, ErrnoText(error));
    return false;
  };
  HistoryDir dir = OpenFolder(folder_, true, errorText);
  // Fails before any file is written when the folder cannot be created or locked; errorText is
  // passed on to those calls.
  if (!dir.Ok() || !LockFolder(dir, folder_, errorText)) return false;

  HistoryEvent event;
  const std::time_t clock = std::time(nullptr);
  std::tm now{};
  localtime_r(&clock, &now);
  char text[32];
  // The same moment gives the index time and, below, the file name stem, so both agree.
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
      dir, base, std::string_view(reinterpret_cast<const char*>(config.Data()), ConfigSize),
      &error);
  // StoreRecord returns an empty name on failure and reports the error number through error.
  if (event.fileName.empty()) return fail(folder_ + base + ".vnx", error);
  if (!AppendIndex(dir, IndexLine(event))) {
    // errno is saved before RemoveIn, which may overwrite it. The record file is removed so that
    // no file exists without an index line.
    error = errno;
    RemoveIn(dir, event.fileName);
    return fail(folder_ + IndexName, error);
  }

  // Pruning: the index first, then the files that only dropped lines name.
  std::string bytes;
  // A failure while pruning never fails Record, because the event is already stored and indexed.
  if (!ReadIn(dir, IndexName, bytes, SIZE_MAX)) return true;  // recorded all the same
  const auto events = ParseIndex(bytes);
  if (events.size() <= limit_) return true;
  // Example: a limit of 50 and 53 lines give drop 3, so the three oldest lines go and the newest
  // 50 stay.
  const size_t drop = events.size() - limit_;
  const std::vector<HistoryEvent> kept(events.begin() + static_cast<long>(drop), events.end());
  // The index is rewritten before any file is removed, so if this fails no remaining line names a
  // deleted file.
  if (!ReplaceIn(dir, IndexName, IndexText(kept)))
    return true;  // the event is recorded; the old ones stay until a later prune
  std::set<std::string> keptNames;
  for (const auto& e : kept) keptNames.insert(e.fileName);
  for (size_t i = 0; i < drop; ++i) {
    const std::string& name = events[i].fileName;
    // A file is removed only when it matches Record's name pattern and no kept line still names
    // it, as a duplicate line could.
    if (IsEventFileName(name) && keptNames.count(name) == 0) RemoveIn(dir, name);
  }
  return true;
}

std::vector<HistoryEvent> DeviceHistory::Events() const {
  // Opens without creating, so an absent history yields an empty list and leaves no folder behind.
  const HistoryDir dir = OpenFolder(folder_, false, nullptr);
  std::string bytes;
  if (!dir.Ok() || !ReadIn(dir, IndexName, bytes, SIZE_MAX)) return {};
  return ParseIndex(bytes);
}

bool DeviceHistory::Load(const HistoryEvent& event, TDeviceConfig& config,
                         std::string* errorText) const {
  const std::string path = folder_ + event.fileName;
  const HistoryDir dir = OpenFolder(folder_, false, errorText);
  if (!dir.Ok()) {
    // Fills errorText only if OpenFolder left it empty.
    if (errorText && errorText->empty()) *errorText = path + ": " + ErrnoText(ENOENT);
    return false;
  }
  std::string bytes;
  // Reads at most ConfigSize bytes; the errno of a failed read picks one of the messages below.
  if (!ReadIn(dir, event.fileName, bytes, ConfigSize)) {
    if (errorText)
      *errorText = errno == EFBIG ? path + " is longer than a configuration file (" +
                                        std::to_string(ConfigSize) + " bytes)."
                   : errno == EINVAL ? path + " is no regular file."
                                     : path + ": " + ErrnoText(errno);
    return false;
  }
  // Shorter files are refused too, so config changes only on a record of exactly ConfigSize bytes.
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
  // Returns an empty text when there is nothing to report; otherwise the text is a message for the
  // user.
  if (oldFolder.empty() || folder.empty() || oldFolder == folder) return {};
  // Strips trailing slashes for opening and removing the old folder itself: "a/history/" gives
  // "a/history".
  const std::string oldPath = oldFolder.substr(0, oldFolder.find_last_not_of('/') + 1);
  const HistoryDir old = OpenOldFolder(oldPath);
  // A missing old folder is the usual case and stays silent; other failures to open it are
  // reported below.
  if (!old.Ok() && errno == ENOENT) return {};
  const auto cannot = [&oldFolder](const std::string& why) {
    return Compose(
        VX_TRANSLATE_NOOP("Host", "Der alte Verlauf in %1 kann nicht übernommen werden: %2"),
        {oldFolder, why});
  };
  const auto cannotIn = [&cannot](const std::string& file, int error) {
    return cannot(Compose("%1: %2", {file, ErrnoText(error)}));
  };
  std::string oldIndex;
  if (!old.Ok() || !ReadIn(old, DeviceHistory::IndexName, oldIndex, SIZE_MAX)) {
    if (errno == ENOENT) return {};
    return cannot(ErrnoText(errno));
  }
  std::string error;
  HistoryDir dir = OpenFolder(folder, true, &error);
  if (!dir.Ok()) return cannot(error);
  if (!LockFolder(dir, folder, &error)) return cannot(error);
  std::string taken;
  if (!ReadIn(dir, TakenName, taken, SIZE_MAX) && errno != ENOENT)
    return cannotIn(folder + TakenName, errno);
  // A leading line end lets the first line match too. With taken "a/\nb/\n" and oldFolder "b/",
  // the text "\na/\nb/\n" holds "\nb/\n".
  if (("\n" + taken).find("\n" + oldFolder + "\n") != std::string::npos) return {};

  // The old events come first: they are older than anything recorded here.
  std::vector<HistoryEvent> events;
  std::vector<std::string> copied;
  size_t unreadable = 0;
  for (HistoryEvent e : ParseIndex(oldIndex)) {
    std::string bytes;
    int storeError = 0;
    // Records that are missing or not exactly ConfigSize bytes are counted and left in the old
    // folder.
    if (!ReadIn(old, e.fileName, bytes, ConfigSize) || bytes.size() != ConfigSize) {
      ++unreadable;
      continue;
    }
    // The stem drops ".vnx", the form in which Record also passes its base to StoreRecord.
    const std::string stem = e.fileName.substr(0, e.fileName.rfind(".vnx"));
    const std::string name = StoreRecord(dir, stem, bytes, &storeError);
    if (name.empty()) {
      for (const auto& n : copied) RemoveIn(dir, n);
      return cannotIn(folder, storeError);
    }
    copied.push_back(e.fileName);
    e.fileName = name;
    events.push_back(std::move(e));
  }
  std::string current;
  if (!ReadIn(dir, DeviceHistory::IndexName, current, SIZE_MAX) && errno != ENOENT)
    return cannotIn(folder + DeviceHistory::IndexName, errno);
  // The merged index lists the old events first, then the lines already here.
  for (auto& e : ParseIndex(current)) events.push_back(std::move(e));
  const auto undo = [&] {
    // The first copied.size() events are exactly the new copies, so undo removes only files this
    // call stored.
    for (size_t i = 0; i < events.size() && i < copied.size(); ++i)
      RemoveIn(dir, events[i].fileName);
  };
  if (!ReplaceIn(dir, DeviceHistory::IndexName, IndexText(events)) ||
      !ReplaceIn(dir, TakenName, taken + oldFolder + "\n")) {
    const int e = errno;
    undo();
    return cannotIn(folder, e);
  }

  std::string notice;
  if (unreadable > 0)
    notice = Compose(
        VX_TRANSLATE_NOOP(
            "Host", "%1 Einträge des alten Verlaufs in %2 waren nicht lesbar und bleiben dort."),
        {std::to_string(unreadable), oldFolder});
  // Old copies are removed only after both files here are written.
  for (const auto& name : copied) RemoveIn(old, name);
  // The old index, lock and folder are removed only when every entry moved; otherwise the
  // unreadable entries stay listed there. A missing lock file is not an error.
  if (unreadable == 0 &&
      (!RemoveIn(old, DeviceHistory::IndexName) ||
       (!RemoveIn(old, DeviceHistory::LockName) && errno != ENOENT) || !RemoveFolder(oldPath)))
    notice = Compose(
        VX_TRANSLATE_NOOP(
            "Host",
            "Der alte Verlauf in %1 ist nach %2 übernommen; der alte Ordner bleibt stehen: %3"),
        {oldFolder, folder, ErrnoText(errno)});
  return notice;
}

DeviceHistory UserHistory(const std::string& tmpDir, std::string* notice) {
  DeviceHistory history(HistoryFolder(), HistoryLimitFromSettings());
  // The old history sits in "history/" under tmpDir; an empty tmpDir skips the takeover.
  const std::string told = tmpDir.empty() ? "" : TakeOverHistory(tmpDir + "history/", history);
  if (notice) *notice = told;
  return history;
}

}  // namespace varnex
