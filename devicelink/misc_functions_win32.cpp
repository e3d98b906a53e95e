// The helpers that reach the system, for Windows: tick count, the per-user folder.
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "Win32.h"
#include "misc_functions.h"

namespace varnex {

uint32_t GetTickCount() {
  // Truncating the 64-bit count wraps like the 32-bit tick count, about every 49.7 days.
  return static_cast<uint32_t>(::GetTickCount64());
}

bool IsWinNT() {
  return true;
}

std::string GetTempDir(std::string* errorText) {
  auto fail = [errorText](const std::string& why) {
    if (errorText) *errorText = why;
    return std::string();
  };
  // LOCALAPPDATA comes back with forward slashes; unset or empty gives the error text.
  const std::string local = EnvPath("LOCALAPPDATA");
  if (local.empty())
    return fail(
        "Es gibt keinen lokalen Anwendungsdatenordner (LOCALAPPDATA) für den Ordner "
        "varnex.");
  const std::string base = local + "/varnex";
  std::error_code ec;
  // An existing folder is no error for create_directories; is_directory then rejects a non-folder
  // of that name or a failed creation.
  std::filesystem::create_directories(Widen(base), ec);
  if (ec || !std::filesystem::is_directory(Widen(base), ec))
    return fail("Der Ordner '" + base + "' kann nicht angelegt werden: " + ec.message());
  return base + "/";
}

}  // namespace varnex
