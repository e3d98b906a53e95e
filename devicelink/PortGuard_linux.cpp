// What keeps a port from being opened on Linux: consoles and UART nodes without hardware, and the
// UUCP lock files other serial programs leave in the lock folder.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <vector>

#include "ComPort.h"
#include "LinuxPaths.h"
#include "Process.h"
#include "TextMark.h"
#include "misc_functions.h"

namespace varnex {

namespace {

// A lock file holds a PID in ASCII: eleven bytes. Anything longer is no lock we can judge.
constexpr size_t MaxLockFileBytes = 64;

// Virtual consoles tty0 to tty63 (TTY_MAJOR), and /dev/tty and /dev/console (TTYAUX_MAJOR).
constexpr unsigned VirtualConsoleMajor = 4;
constexpr unsigned VirtualConsoleMinorEnd = 64;
constexpr unsigned TtyAuxMajor = 5;
constexpr unsigned TtyAuxTtyMinor = 0;
constexpr unsigned TtyAuxConsoleMinor = 1;
// /dev/ptmx: a terminal, but each open makes a new pseudo-terminal pair; no port.
constexpr unsigned TtyAuxPtmxMinor = 2;
// Pseudo-terminal slaves (UNIX98_PTY_SLAVE_MAJOR and the seven majors after it).
constexpr unsigned PtySlaveMajorFirst = 136;
constexpr unsigned PtySlaveMajorLast = 143;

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

// The name a lock file gives a node: "ttyUSB0" for /dev/ttyUSB0, "pts_3" for /dev/pts/3 and
// "serial_by-id_usb-..." for a link below /dev/serial/by-id, as the lock library spells them.
std::string LockName(const std::string& node, const PortDiscoveryRoots& roots) {
  std::string name = Basename(node);
  for (const std::string& dev : {roots.dev + "/", std::string("/dev/")})
    if (node.size() > dev.size() && node.compare(0, dev.size(), dev) == 0) {
      name = node.substr(dev.size());
      break;
    }
  std::replace(name.begin(), name.end(), '/', '_');
  return name;
}

std::string LockFolder(const PortDiscoveryRoots& roots) {
  return roots.lock.empty() || roots.lock.back() != '/' ? roots.lock + "/" : roots.lock;
}

// Ours is taken under the node itself; other programs may have taken theirs under the link name
// the user gave them too.
std::string OwnLockFile(const std::string& path, const PortDiscoveryRoots& roots) {
  return LockFolder(roots) + "LCK.." + LockName(RealPath(path), roots);
}

std::vector<std::string> LockFilesFor(const std::string& path, const PortDiscoveryRoots& roots) {
  std::vector<std::string> files{OwnLockFile(path, roots)};
  const std::string chosen = LockFolder(roots) + "LCK.." + LockName(path, roots);
  if (chosen != files.front()) files.push_back(chosen);
  return files;
}

// What a lock file says: no lock, the PID in it (0 when it names none), or why it cannot be judged.
struct LockRead {
  bool exists = false;
  int pid = 0;
  std::string problem;
};

// The folder is writable by everyone: whatever lies there is read without following a link,
// without waiting on a FIFO and never beyond a PID's few bytes.
LockRead ReadLock(const std::string& file) {
  LockRead lock;
  const int fd = open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    const int error = errno;
    if (error == ENOENT) return lock;
    lock.exists = true;
    lock.problem = error == ELOOP
                       ? VX_TRANSLATE_NOOP("Host", "ein symbolischer Link")
                       : Compose(VX_TRANSLATE_NOOP("Host", "nicht lesbar: %1"), {ErrnoText(error)});
    return lock;
  }
  lock.exists = true;
  struct stat st {};
  char text[MaxLockFileBytes + 1];
  ssize_t n = -1;
  if (fstat(fd, &st) != 0)
    lock.problem = Compose(VX_TRANSLATE_NOOP("Host", "nicht lesbar: %1"), {ErrnoText(errno)});
  else if (!S_ISREG(st.st_mode))
    lock.problem = VX_TRANSLATE_NOOP("Host", "keine gewöhnliche Datei");
  else if (st.st_size > static_cast<off_t>(MaxLockFileBytes) ||
           (n = read(fd, text, sizeof text)) > static_cast<ssize_t>(MaxLockFileBytes))
    lock.problem = Compose(VX_TRANSLATE_NOOP("Host", "größer als %1 Bytes"),
                           {std::to_string(MaxLockFileBytes)});
  else if (n < 0)
    lock.problem = Compose(VX_TRANSLATE_NOOP("Host", "nicht lesbar: %1"), {ErrnoText(errno)});
  close(fd);
  if (!lock.problem.empty() || n <= 0) return lock;
  // ASCII, as every current program writes it.
  const long pid = std::strtol(std::string(text, static_cast<size_t>(n)).c_str(), nullptr, 10);
  lock.pid = pid > 0 && pid <= INT_MAX ? static_cast<int>(pid) : 0;
  return lock;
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

std::string NotSerialPortText(const std::string& path) {
  return Compose(VX_TRANSLATE_NOOP("Host", "%1 ist keine serielle Schnittstelle"), {path});
}

bool IsPtySlave(unsigned long long rdev) {
  const unsigned major = ::major(rdev);
  return major >= PtySlaveMajorFirst && major <= PtySlaveMajorLast;
}

int PtySlaveIndex(unsigned long long rdev) {
  return IsPtySlave(rdev)
             ? static_cast<int>((::major(rdev) - PtySlaveMajorFirst) * 256 + ::minor(rdev))
             : -1;
}

std::optional<PortRefusal> TerminalRefusal(const std::string& path,
                                           const PortDiscoveryRoots& roots) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return std::nullopt;  // opening it tells why
  auto refuse = [&] { return PortRefusal{ENOTTY, NotSerialPortText(path)}; };
  if (!S_ISCHR(st.st_mode)) return refuse();
  if (IsPtySlave(st.st_rdev)) return std::nullopt;  // devpts terminals have no sysfs entry
  if (::major(st.st_rdev) == TtyAuxMajor && ::minor(st.st_rdev) == TtyAuxPtmxMinor) return refuse();
  // Any other device is asked in sysfs before it is opened: opening some (a watchdog) acts.
  // The device number is the machine's own: a tree that stands in for sysfs (tests) may not know
  // it, the machine's sysfs does.
  struct stat dir {};
  std::string devices = roots.sysfs + "/dev/char";
  if (stat(devices.c_str(), &dir) != 0) devices = "/sys/dev/char";
  if (stat(devices.c_str(), &dir) != 0) return std::nullopt;  // no sysfs: the open checks
  const std::string entry = devices + "/" + std::to_string(::major(st.st_rdev)) + ":" +
                            std::to_string(::minor(st.st_rdev));
  if (Basename(RealPath(entry + "/subsystem")) != "tty") return refuse();
  return std::nullopt;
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
  const auto systemConsoleText = [&path] {
    return Compose(VX_TRANSLATE_NOOP("Host", "%1 ist die Systemkonsole und wird nicht geöffnet."),
                   {path});
  };
  if (systemConsole) return PortRefusal{EBUSY, systemConsoleText()};
  const bool virtualConsole = (major == VirtualConsoleMajor && minor < VirtualConsoleMinorEnd) ||
                              (major == TtyAuxMajor && minor == TtyAuxTtyMinor) ||
                              std::any_of(names.begin(), names.end(), IsVirtualConsoleName);
  if (virtualConsole)
    return PortRefusal{
        EBUSY,
        Compose(VX_TRANSLATE_NOOP("Host", "%1 ist eine virtuelle Konsole und wird nicht geöffnet."),
                {path})};
  const auto consoles = KernelConsoles(roots.cmdline);
  for (const auto& name : names) {
    const std::string classDir = roots.sysfs + "/class/tty/" + name;
    if (ReadAttr(classDir + "/console") == "Y" ||
        std::find(consoles.begin(), consoles.end(), name) != consoles.end())
      return PortRefusal{EBUSY, systemConsoleText()};
    if (ReadAttr(classDir + "/type") == "0")
      return PortRefusal{
          EIO,
          Compose(
              VX_TRANSLATE_NOOP(
                  "Host",
                  "%1: kein UART hinter diesem Anschluss (sysfs type 0), er wird nicht geöffnet."),
              {path})};
  }
  return std::nullopt;
}

std::optional<PortRefusal> UucpLockRefusal(const std::string& path,
                                           const PortDiscoveryRoots& roots) {
  for (const std::string& file : LockFilesFor(path, roots)) {
    const LockRead lock = ReadLock(file);
    if (!lock.exists || lock.pid == getpid()) continue;  // ours: the flock decides between ports
    if (!lock.problem.empty())
      return PortRefusal{
          EBUSY, Compose(VX_TRANSLATE_NOOP(
                             "Host",
                             "%1: die Sperrdatei %2 ist %3 und kann nicht beurteilt werden; die "
                             "Schnittstelle wird nicht geöffnet. Ein Administrator kann die "
                             "Sperrdatei entfernen, wenn kein Programm die Schnittstelle benutzt."),
                         {path, file, lock.problem})};
    if (lock.pid > 0 && ProcessAlive(lock.pid))
      return PortRefusal{
          EBUSY, Compose(VX_TRANSLATE_NOOP("Host",
                                           "%1: %2. Die Schnittstelle wird von einem anderen "
                                           "Programm benutzt: %3, Sperrdatei %4."),
                         {path, SystemErrorText(EBUSY), ProgramOf(lock.pid, roots.proc), file})};
    unlink(file.c_str());  // stale: its process is gone (or it names none)
  }
  return std::nullopt;
}

bool TakeUucpLock(const std::string& path, const PortDiscoveryRoots& roots, std::string& lockFile,
                  std::optional<PortRefusal>& refusal) {
  lockFile.clear();
  refusal = UucpLockRefusal(path, roots);
  if (refusal) return false;
  const std::string file = OwnLockFile(path, roots);
  const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) {
    if (errno != EEXIST) return true;  // no lock folder we may write: go without
    // Another program came in between.
    refusal = UucpLockRefusal(path, roots);
    return !refusal;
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
