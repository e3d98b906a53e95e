// The programs' settings in the Windows registry, under HKEY_CURRENT_USER: the organisation's key
// "Software\Brelmo" (probeAllComports) and the application's "Software\Brelmo\Varnex" (ComPort,
// ConfigFile, ...). Numbers are kept as DWORD values, texts as strings, as QSettings' native
// format keeps them; either kind reads as the other where it can.
#pragma once

#include <optional>
#include <string>

#include "Host.h"

namespace varnex {

class RegistrySettingsStore final : public ISettingsStore {
 public:
  // Tests pass keys of their own.
  explicit RegistrySettingsStore(std::string organisationKey = "Software\\Brelmo",
                                 std::string applicationKey = "Software\\Brelmo\\Varnex");

  std::optional<int> ReadInt(SettingsScope scope, const std::string& name) override;
  std::optional<std::string> ReadString(SettingsScope scope, const std::string& name) override;
  void WriteInt(SettingsScope scope, const std::string& name, int value) override;
  void WriteString(SettingsScope scope, const std::string& name, const std::string& value) override;
  std::string LastError() const override { return lastError_; }

  // "HKEY_CURRENT_USER\Software\Brelmo\Varnex", for messages.
  std::string KeyName(SettingsScope scope) const;

 private:
  const std::string& Key(SettingsScope scope) const;
  std::string organisationKey_, applicationKey_;
  std::string lastError_;
};

}  // namespace varnex
