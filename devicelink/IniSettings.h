// The programs' settings without Qt: the INI files that the windows' QSettings keep under the
// user's configuration folder, read and written in the same form, so that varnexctl and the
// windows share one store.
#pragma once

#include <optional>
#include <string>

#include "Host.h"

namespace varnex {

// $XDG_CONFIG_HOME, else ~/.config (empty when neither is known).
std::string UserConfigDir();

// "Brelmo/Varnex.conf" (application) and "Brelmo.conf" (organisation) in `configDir`, values in
// the [General] group as QSettings writes them: strings quoted when they hold a comma or
// semicolon or start or end with a blank, backslash escapes, UTF-8. Every read takes the file as
// it is on disk now; every write replaces the file atomically and keeps its other lines.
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

// One value as QSettings' INI format writes it, and back (nothing for a form it reads as
// something other than one string, such as a list).
std::string IniEscapeValue(const std::string& value);
std::optional<std::string> IniUnescapeValue(const std::string& raw);

}  // namespace varnex
