/*
 * Gives each caller a new INI-file settings store on this platform.
 */
#include "IniSettings.h"
#include "UserSettings.h"

namespace varnex {

std::unique_ptr<ISettingsStore> UserSettingsStore() {
  return std::make_unique<IniSettingsStore>();
}

}  // namespace varnex
