// The settings store every front end of this system shares: on Linux the INI files the windows'
// QSettings keep (IniSettingsStore), on Windows the registry key HKEY_CURRENT_USER
// \Software\Brelmo\Varnex, which is also QSettings' native place there (RegistrySettingsStore).
#pragma once

#include <memory>

#include "Host.h"

namespace varnex {

std::unique_ptr<ISettingsStore> UserSettingsStore();

}  // namespace varnex
