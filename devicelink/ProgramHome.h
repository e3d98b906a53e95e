// Where a program finds its data and writes its logs, backups and generated files.
#pragma once

#include <string>

#include "TextMark.h"

namespace varnex {

constexpr const char* DefaultLanguageIni = "varnex_sprache_standard.ini";

// The folder of the running executable, with trailing "/".
std::string ExecutableDir();

// The program's home folder, with trailing "/": $VARNEX_HOME when set; else the executable's
// folder when the language INI file is there (build tree, unpacked bundle); else a per-user
// folder under UserDataHome, created and filled from the installed data (see
// InstalledDataDir) on first start, so that nothing is ever written into the installation.
// Empty when there is none of these: no VARNEX_HOME, no data beside the program, and neither
// XDG_DATA_HOME nor HOME to find the user's folder by; the program then refuses with
// NoProgramDirText (or its German form in a window).
std::string ProgramDir();
constexpr const char* NoProgramDirText =
    "no program folder: set VARNEX_HOME, or XDG_DATA_HOME or HOME for the per-user folder";
constexpr const char* NoProgramDirTextGerman = VX_TRANSLATE_NOOP(
    "Host", "Kein Programmordner: Weder VARNEX_HOME noch XDG_DATA_HOME noch HOME ist gesetzt.");

// Where the per-user program folder "varnex" is made: $XDG_DATA_HOME, else ~/.local/share on
// Linux; %APPDATA% on Windows. Empty when it is not known.
std::string UserDataHome();

// The folder of the program's working files (logs, the device history), with trailing "/":
// ProgramDir() + "tmp/" on Linux; on Windows the same with VARNEX_HOME set, else
// %LOCALAPPDATA%/varnex/, which stays on the machine and out of the program folder.
std::string WorkDir();

// <prefix>/share/varnex/ for an executable in <prefix>/bin/.
std::string InstalledDataDir();

// Copies every file of `from` that `to` does not have yet (user edits are kept). False with
// errorText when a file cannot be copied.
bool FillFolder(const std::string& from, const std::string& to, std::string* errorText = nullptr);

}  // namespace varnex
