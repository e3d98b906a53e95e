// The programs' settings without Qt: the INI files that the windows' QSettings keep under the
// user's configuration folder, read and written the way QSettings reads and writes them, so that
// varnexctl and the windows share one store and never disagree about a hand-edited file.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "Host.h"

namespace varnex {

// $XDG_CONFIG_HOME, else ~/.config (empty when neither is known).
std::string UserConfigDir();

// "Brelmo/Varnex.conf" (application) and "Brelmo.conf" (organisation) in `configDir`, values in
// the [General] group. Reads take the file as it is on disk now, as QSettings does: keys before
// any section and in every [General] count alike, the last of duplicate keys wins, ';' starts a
// comment. A write holds QSettings' own lock (QLockFile's "<file>.lock"), reads the file again,
// and replaces it whole in QSettings' layout (sections and keys sorted, comments dropped), through
// a symbolic link onto its target, keeping the target's mode (a new file is 0600). Linux only
// (IniSettings_unix.cpp): Windows keeps the settings in the registry.
class IniSettingsStore final : public ISettingsStore {
 public:
  explicit IniSettingsStore(std::string configDir = UserConfigDir());

  std::optional<int> ReadInt(SettingsScope scope, const std::string& name) override;
  std::optional<std::string> ReadString(SettingsScope scope, const std::string& name) override;
  void WriteInt(SettingsScope scope, const std::string& name, int value) override;
  void WriteString(SettingsScope scope, const std::string& name, const std::string& value) override;

  std::string FilePath(SettingsScope scope) const;
  // Why the last write failed, naming the file or folder ("" after a good one); the interface
  // itself reports nothing.
  std::string LastError() const override { return lastError_; }

 private:
  std::string configDir_;
  std::string lastError_;
};

// The keys of an INI text as QSettings reads them ("Group/key"; keys of [General] and before any
// section without a group), each with its value text as written after "=" (escapes and quotes
// still in it). Of duplicates the one QSettings takes.
std::map<std::string, std::string> ParseIni(std::string_view text);

// The text QSettings writes for those keys.
std::string FormatIni(const std::map<std::string, std::string>& keys);

// What QSettings makes of a value text, as the windows' store hands it on: a string; "" for a
// list or a geometry value; nothing for "@Invalid()" and for binary variants.
std::optional<std::string> IniUnescapeValue(std::string_view raw);
// A string value as QSettings writes it.
std::string IniEscapeValue(const std::string& value);
// QVariant's whole-number reading of a value (blanks around it, a sign; wraps into 32 bits).
std::optional<int> IniIntValue(const std::string& text);

}  // namespace varnex
