// The running program's folder and the user's data home on Windows.
#include "ProgramHome.h"
#include "Win32.h"

namespace varnex {

// GetModuleFileNameW returns the buffer size when the name is cut short, so the buffer doubles
// (260, 520, …) until the name fits. A result of 0 means failure, and "./" is returned.
std::string ExecutableDir() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) return "./";
    if (n < path.size()) {
      path.resize(n);
      break;
    }
    path.resize(path.size() * 2);
  }
  const std::string generic = GenericPath(path);
  // Keeps everything up to and including the last "/".
  return generic.substr(0, generic.rfind('/') + 1);
}

std::string UserDataHome() {
  return EnvPath("APPDATA");
}

std::string WorkDir() {
  const std::string local = EnvPath("LOCALAPPDATA");
  // With VARNEX_HOME set, or with no LOCALAPPDATA, working files go with the program folder.
  if (!EnvPath("VARNEX_HOME").empty() || local.empty()) return ProgramDir() + "tmp/";
  return local + "/varnex/";
}

}  // namespace varnex
