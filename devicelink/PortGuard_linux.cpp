// What keeps a port from being opened on Linux: consoles and UART nodes without hardware, and the
// UUCP lock files other serial programs leave in the lock folder.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sstream>

#include "ComPort.h"
#include "LinuxPaths.h"
#include "Process.h"
#include "misc_functions.h"

namespace varnex {

namespace {

// Virtual consoles tty0 to tty63 (TTY_MAJOR), and /dev/tty and /dev/console (TTYAUX_MAJOR).
constexpr unsigned VirtualConsoleMajor = 4;
constexpr unsigned VirtualConsoleMinorEnd = 64;
constexpr unsigned TtyAuxMajor = 5;
constexpr unsigned TtyAuxTtyMinor = 0;
constexpr unsigned TtyAuxConsoleMinor = 1;

bool IsVirtualConsoleName(const std::string& name) {
  if (name == "tty") return true;
  return name.size() > 3 && name.compare(0, 3, "tty") == 0 &&
         std::all_of(name.begin() + 3, name.end(), IsDigit);
}

// The terminals named by "console=" on the kernel command line, "ttyS0" of "console=ttyS0,115200".
std::vector<std::string> KernelConsoles(const std::string& cmdline) {
  std::vector<std::string> names;
  std::istringstream words(ReadAttr(cmdline));
  for (std::string word; words >> word;) {
    if (word.compare(0, 8, "console=") != 0) continue;
    std::string name = word.substr(8, word.find(',') == std::string::npos
                                          ? std::string::npos
                                          : word.find(',') - 8);
    if (name.compare(0, 5, "/dev/") == 0) name = name.substr(5);
    if (!name.empty()) names.push_back(name);
  }
  return names;
}

// "LCK..ttyUSB0"; a node below /dev/pts gives "LCK..pts_3", as the lock library spells it.
std::string LockFileFor(const std::string& path, const PortDiscoveryRoots& roots) {
  std::string node = RealPath(path);
  node = node.compare(0, 5, "/dev/") == 0 ? node.substr(5) : Basename(node);
  std::replace(node.begin(), node.end(), '/', '_');
  return roots.lock + "/LCK.." + node;
}

// The PID in a lock file (ASCII, as every current program writes it); 0 when unreadable.
int LockPid(const std::string& file) {
  std::string text;
  if (!ReadFileBytes(file, text)) return 0;
  const long pid = std::strtol(text.c_str(), nullptr, 10);
  return pid > 0 && pid <= INT_MAX ? static_cast<int>(pid) : 0;
}

std::string ProgramOf(int pid, const std::string& procRoot) {
  std::string program = ReadAttr(procRoot + "/" + std::to_string(pid) + "/comm");
  return (program.empty() ? "?" : program) + " (PID " + std::to_string(pid) + ")";
}

}  // namespace

std::string ReadAttr(const std::string& path) {
  std::string text;
  if (!ReadFileBytes(path, text)) return {};
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ' || text.back() == '\r'))
    text.pop_back();
  return text;
}

std::string RealPath(const std::string& path) {
  char resolved[PATH_MAX];
  return realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

std::string Basename(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::optional<PortRefusal> ConsoleRefusal(const std::string& path, const PortDiscoveryRoots& roots,
                                          const std::string& ttyName) {
  std::vector<std::string> names;
  names.reserve(3);
  if (!ttyName.empty()) names.push_back(ttyName);
  names.push_back(Basename(path));
  names.push_back(Basename(RealPath(path)));
  struct stat st {};
  const bool device = stat(path.c_str(), &st) == 0 && S_ISCHR(st.st_mode);
  const unsigned major = device ? ::major(st.st_rdev) : 0, minor = device ? ::minor(st.st_rdev) : 0;
  // /dev/console is the kernel's console itself; /dev/tty and tty<n> are virtual consoles.
  const bool systemConsole = (major == TtyAuxMajor && minor == TtyAuxConsoleMinor) ||
                             std::find(names.begin(), names.end(), "console") != names.end();
  if (systemConsole)
    return PortRefusal{EBUSY, path + " ist die Systemkonsole und wird nicht geöffnet."};
  const bool virtualConsole = (major == VirtualConsoleMajor && minor < VirtualConsoleMinorEnd) ||
                              (major == TtyAuxMajor && minor == TtyAuxTtyMinor) ||
                              std::any_of(names.begin(), names.end(), IsVirtualConsoleName);
  if (virtualConsole)
    return PortRefusal{EBUSY, path + " ist eine virtuelle Konsole und wird nicht geöffnet."};
  const auto consoles = KernelConsoles(roots.cmdline);
  for (const auto& name : names) {
    const std::string classDir = roots.sysfs + "/class/tty/" + name;
    if (ReadAttr(classDir + "/console") == "Y" ||
        std::find(consoles.begin(), consoles.end(), name) != consoles.end())
      return PortRefusal{EBUSY, path + " ist die Systemkonsole und wird nicht geöffnet."};
    if (ReadAttr(classDir + "/type") == "0")
      return PortRefusal{EIO, path +
                                  ": kein UART hinter diesem Anschluss (sysfs type 0), er wird "
                                  "nicht geöffnet."};
  }
  return std::nullopt;
}

std::string UucpLockHolder(const std::string& path, const PortDiscoveryRoots& roots) {
  const std::string file = LockFileFor(path, roots);
  if (access(file.c_str(), F_OK) != 0) return {};
  const int pid = LockPid(file);
  if (pid == getpid()) return {};  // our own; the descriptor lock decides between our ports
  if (pid > 0 && ProcessAlive(pid)) return ProgramOf(pid, roots.proc);
  unlink(file.c_str());  // stale: its process is gone (or it names none)
  return {};
}

bool TakeUucpLock(const std::string& path, const PortDiscoveryRoots& roots, std::string& lockFile,
                  std::string& holder) {
  lockFile.clear();
  holder = UucpLockHolder(path, roots);
  if (!holder.empty()) return false;
  const std::string file = LockFileFor(path, roots);
  const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    if (errno != EEXIST) return true;  // no lock folder we may write: go without
    // Another program came in between.
    holder = UucpLockHolder(path, roots);
    return holder.empty();
  }
  char text[16];
  const int n = std::snprintf(text, sizeof text, "%10d\n", static_cast<int>(getpid()));
  const bool written = write(fd, text, static_cast<size_t>(n)) == n;
  close(fd);
  if (!written) {
    unlink(file.c_str());
    return true;
  }
  lockFile = file;
  return true;
}

}  // namespace varnex
