/*
 * Finds the program's data folder. When there is no data beside the executable, it makes a
 * per-user folder and seeds it from the installed share/varnex tree, copying each file only when
 * the user's folder lacks it.
 */
#include "ProgramHome.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "SafeFile.h"

namespace varnex {

namespace fs = std::filesystem;

namespace {

// Appends "/" when it is missing, so "/opt/x" becomes "/opt/x/".
std::string WithSlash(std::string path) {
  if (path.empty() || path.back() != '/') path += '/';
  return path;
}

}  // namespace

std::string InstalledDataDir() {
  // For "/usr/bin/", the first parent_path gives "/usr/bin" and the second gives "/usr", so the
  // result is "/usr/share/varnex/".
  return WithSlash((fs::path(ExecutableDir()).parent_path().parent_path() / "share" / "varnex")
                       .lexically_normal()
                       .string());
}

bool FillFolder(const std::string& from, const std::string& to, std::string* errorText) {
  std::error_code ec;
  fs::create_directories(to, ec);
  if (ec) {
    if (errorText) *errorText = to + ": " + ec.message();
    return false;
  }
  // An error while iterating ends the loop with ec set; this includes a `from` folder that does
  // not exist. The check below the loop reports it.
  for (auto it = fs::recursive_directory_iterator(from, ec); !ec && it != fs::end(it);
       it.increment(ec)) {
    // Mirrors the file's place under `from` into `to`: "from/a/b.ini" goes to "to/a/b.ini".
    const fs::path target = fs::path(to) / fs::relative(it->path(), from);
    if (it->is_directory()) {
      fs::create_directories(target, ec);
    } else if (std::error_code missing; !fs::exists(fs::symlink_status(target, missing))) {
      // Whole or not at all: a copy cut short would pass for the data file at the next start.
      std::string bytes, why;
      if (!ReadFileBytes(it->path().string(), bytes, &why) ||
          !WriteFileAtomic(target.string(), bytes, &why)) {
        if (errorText) *errorText = why;
        return false;
      }
    }
    // Only create_directories can set ec in the loop body, so this reports a folder that could not
    // be made.
    if (ec) {
      if (errorText) *errorText = target.string() + ": " + ec.message();
      return false;
    }
  }
  if (ec && errorText) *errorText = from + ": " + ec.message();
  return !ec;
}

std::string ProgramDir() {
  if (const char* home = std::getenv("VARNEX_HOME"); home && *home) return WithSlash(home);
  const std::string exeDir = ExecutableDir();
  std::error_code ec;
  // ExecutableDir ends in "/", so appending the file name forms that file's path beside the
  // executable.
  if (fs::exists(exeDir + DefaultLanguageIni, ec)) return exeDir;

  const std::string dataHome = UserDataHome();
  // No folder of this user's to work in; a shared one is no place for it.
  if (dataHome.empty()) return {};
  const std::string userDir = WithSlash(dataHome + "/varnex");
  const std::string installed = InstalledDataDir();
  // The result of FillFolder is not checked, and files already in userDir are kept. The folder is
  // created below even when nothing is installed.
  if (fs::exists(installed + DefaultLanguageIni, ec)) FillFolder(installed, userDir);
  fs::create_directories(userDir, ec);
  return userDir;
}

}  // namespace varnex
