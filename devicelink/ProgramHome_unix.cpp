// The running program's folder and the user's data home on Linux.
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "ProgramHome.h"

namespace varnex {

namespace fs = std::filesystem;

// /proc/self/exe links to the running executable. When the link cannot be read, the current
// directory is used instead; "/usr/bin/varnex" gives "/usr/bin/".
std::string ExecutableDir() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  const std::string dir = ec ? fs::current_path(ec).string() : exe.parent_path().string();
  return dir.empty() || dir.back() == '/' ? dir : dir + "/";
}

// XDG_DATA_HOME wins over HOME; an empty variable counts as unset.
std::string UserDataHome() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return xdg;
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::string(home) + "/.local/share";
  return {};
}

// The same folder as ProgramDir, with "tmp/" added.
std::string WorkDir() {
  return ProgramDir() + "tmp/";
}

}  // namespace varnex
