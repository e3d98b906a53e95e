// TComPort over POSIX termios.
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <linux/serial.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <thread>

#include "ComPort.h"
#include "Host.h"
#include "LinuxPaths.h"
#include "TextMark.h"
#include "misc_functions.h"

namespace varnex {

namespace {

// How long a write may wait for room in the driver's queue before it counts as failed.
constexpr int WriteRoomTimeoutMs = 2000;

// A sibling program's scan holds a port for a moment; a holder counts when it is still there
// this much later.
constexpr auto HolderSettle = std::chrono::milliseconds(20);
// How long Open waits for such a probe's shared descriptor lock to go.
constexpr int LockTries = 5;
constexpr auto LockRetry = std::chrono::milliseconds(10);

speed_t SpeedFor(uint32_t baud) {
  static const std::array<std::pair<uint32_t, speed_t>, 14> speeds{{{300, B300},
                                                                      {600, B600},
                                                                      {1200, B1200},
                                                                      {2400, B2400},
                                                                      {4800, B4800},
                                                                      {9600, B9600},
                                                                      {19200, B19200},
                                                                      {38400, B38400},
                                                                      {57600, B57600},
                                                                      {115200, B115200},
                                                                      {230400, B230400},
                                                                      {460800, B460800},
                                                                      {500000, B500000},
                                                                      {921600, B921600}}};
  for (const auto& [b, s] : speeds)
    if (b == baud) return s;
  return B0;
}

std::string GroupOf(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return {};
  if (const group* g = getgrgid(st.st_gid)) return g->gr_name;
  return std::to_string(st.st_gid);
}

// Only the low-latency request may fail quietly: USB adapters without it still work, just with
// their receive timer's delay.
void RequestLowLatency(int fd) {
  serial_struct ss{};
  if (ioctl(fd, TIOCGSERIAL, &ss) == 0) {
    ss.flags |= ASYNC_LOW_LATENCY;
    ioctl(fd, TIOCSSERIAL, &ss);
  }
}

}  // namespace

namespace {

// A small file of /proc below `dir`, whole (they are a few hundred bytes); empty when gone.
std::string ReadProcFile(int dir, const char* name) {
  std::string text;
  const int fd = openat(dir, name, O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return text;
  char buffer[1024];
  const ssize_t n = ::read(fd, buffer, sizeof buffer);
  if (n > 0) text.assign(buffer, static_cast<size_t>(n));
  ::close(fd);
  return text;
}

}  // namespace

// Every open below the pid's folder goes relative to it: a path from /proc each time would walk
// and check /proc/<pid> again, and this runs over every process of the machine on each Open.
PortUsers PortUsers::Gather(const std::string& procRoot) {
  PortUsers users;
  users.procRoot_ = procRoot;
  DIR* proc = opendir(procRoot.c_str());
  if (!proc) return users;
  const int self = getpid();
  char target[4096];
  while (dirent* p = readdir(proc)) {
    const std::string pid = p->d_name;
    if (pid.empty() || !std::all_of(pid.begin(), pid.end(), IsDigit)) continue;
    Process process;
    process.pid = std::stoi(pid);
    if (process.pid == self) continue;
    const int base = openat(dirfd(proc), p->d_name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (base < 0) continue;
    // The seventh and ninth fields, counted after the program name in parentheses (which may
    // hold blanks).
    bool kernelThread = false;
    if (const std::string stat = ReadProcFile(base, "stat"); !stat.empty()) {
      std::istringstream fields(stat.substr(stat.rfind(')') + 1));
      std::string state;
      long long ppid = 0, pgrp = 0, session = 0, ttyNr = 0, tpgid = 0;
      unsigned long long flags = 0;
      if (fields >> state >> ppid >> pgrp >> session >> ttyNr)
        process.terminal = static_cast<unsigned long long>(ttyNr);
      // A kernel thread has no descriptors: its empty folder is not worth opening.
      constexpr unsigned long long KernelThreadFlag = 0x00200000;
      kernelThread = (fields >> tpgid >> flags) && (flags & KernelThreadFlag) != 0;
    }
    const int fdFolder =
        kernelThread ? -1 : openat(base, "fd", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (DIR* fds = fdFolder >= 0 ? fdopendir(fdFolder) : nullptr) {
      while (dirent* f = readdir(fds)) {
        if (f->d_name[0] == '.') continue;
        const ssize_t n = readlinkat(fdFolder, f->d_name, target, sizeof target - 1);
        if (n <= 5 || std::strncmp(target, "/dev/", 5) != 0) continue;
        OpenDevice device{std::string(target, static_cast<size_t>(n))};
        // Every daemon holds /dev/null; it is never anyone's serial line.
        if (device.path == "/dev/null") continue;
        struct stat st {};
        if (fstatat(fdFolder, f->d_name, &st, 0) == 0 && S_ISCHR(st.st_mode))
          device.rdev = st.st_rdev;
        if (device.path == "/dev/ptmx" || device.path == "/dev/pts/ptmx") {
          const std::string info = ReadProcFile(base, ("fdinfo/" + std::string(f->d_name)).c_str());
          if (const size_t at = info.find("tty-index:"); at != std::string::npos)
            device.ptyMaster = std::atoi(info.c_str() + at + 10);
        }
        process.devices.push_back(std::move(device));
      }
      closedir(fds);
    } else if (fdFolder >= 0) {
      ::close(fdFolder);
    }
    ::close(base);
    users.processes_.push_back(std::move(process));
  }
  closedir(proc);
  std::sort(users.processes_.begin(), users.processes_.end(),
            [](const Process& a, const Process& b) { return a.pid < b.pid; });
  return users;
}

// Read when a process is named only: most of them never are.
std::string PortUsers::ProgramOf(int pid) const {
  const std::string folder = procRoot_ + "/" + std::to_string(pid);
  const int base = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (base < 0) return {};
  std::string program = ReadProcFile(base, "comm");
  ::close(base);
  while (!program.empty() && (program.back() == '\n' || program.back() == '\r')) program.pop_back();
  return program;
}

namespace {

std::string Named(const std::string& program, int pid) {
  return (program.empty() ? "?" : program) + " (PID " + std::to_string(pid) + ")";
}

void Join(std::string& list, const std::string& item) {
  if (!list.empty()) list += ", ";
  list += item;
}

}  // namespace

std::string PortUsers::HoldersOf(const std::string& path) const {
  struct stat st {};
  const bool device = stat(path.c_str(), &st) == 0 && S_ISCHR(st.st_mode);
  const std::string real = RealPath(path);
  const int ptyIndex = device ? PtySlaveIndex(st.st_rdev) : -1;
  std::string result;
  for (const auto& p : processes_) {
    auto holds = [&](const OpenDevice& d) {
      return device ? d.rdev == st.st_rdev : d.path == real;
    };
    auto owns = [&](const OpenDevice& d) { return ptyIndex >= 0 && d.ptyMaster == ptyIndex; };
    if (std::any_of(p.devices.begin(), p.devices.end(), holds) &&
        std::none_of(p.devices.begin(), p.devices.end(), owns))
      Join(result, Named(ProgramOf(p.pid), p.pid));
  }
  return result;
}

std::string PortUsers::TerminalOf(const std::string& path) const {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0 || !S_ISCHR(st.st_mode)) return {};
  // /proc encodes tty_nr as minor bits 0-7 and 20-31, major bits 8-19.
  const unsigned long long major = ::major(st.st_rdev), minor = ::minor(st.st_rdev);
  const unsigned long long ttyNr = (minor & 0xFF) | (major << 8) | ((minor & ~0xFFull) << 12);
  std::string result;
  for (const auto& p : processes_)
    if (p.terminal != 0 && p.terminal == ttyNr) Join(result, Named(ProgramOf(p.pid), p.pid));
  return result;
}

std::string PortUsers::KnownGrabbers() const {
  static const char* const grabbers[] = {"ModemManager", "brltty"};
  std::string result;
  for (const char* name : grabbers) {
    const bool running = std::any_of(processes_.begin(), processes_.end(),
                                     [&](const Process& p) { return ProgramOf(p.pid) == name; });
    if (running) Join(result, name);
  }
  return result;
}

std::string FindPortHolders(const std::string& path) { return PortUsers::Gather().HoldersOf(path); }

std::string NativePortPath(int n, const std::string& devRoot) {
  return devRoot + "/ttyS" + std::to_string(n - 1);
}

std::string SystemErrorText(int error) {
  // A missing name here is a device node, not any file or folder.
  std::string german = error == ENOENT
                           ? std::string(VX_TRANSLATE_NOOP("Host", "Gerätedatei nicht vorhanden"))
                           : GermanErrnoReason(error);
  if (german.empty()) german = ErrnoText(error);
  return Compose(VX_TRANSLATE_NOOP("Host", "%1 (Fehler %2)"), {german, std::to_string(error)});
}

namespace {

// "/dev/ttyUSB0: Zugriff verweigert (Fehler 13)."
std::string ReasonOf(const std::string& path, int error) {
  return Compose("%1: %2.", {path, SystemErrorText(error)});
}

std::string BusyText(const std::string& path, const std::string& holders,
                     const PortUsers& users) {
  std::vector<std::string> text{ReasonOf(path, EBUSY)};
  text.push_back(
      holders.empty()
          ? VX_TRANSLATE_NOOP("Host", "Die Schnittstelle wird von einem anderen Programm benutzt.")
          : Compose(VX_TRANSLATE_NOOP(
                        "Host", "Die Schnittstelle wird von einem anderen Programm benutzt: %1."),
                    {holders}));
  // Without the right to look into other users' processes the holder stays unknown; these
  // two are the usual suspects for USB adapters.
  if (const std::string grabbers = users.KnownGrabbers(); holders.empty() && !grabbers.empty())
    text.push_back(Compose(
        VX_TRANSLATE_NOOP(
            "Host", "Auf diesem Rechner läuft %1, das USB-Seriell-Adapter gern für sich belegt."),
        {grabbers}));
  if (holders.empty() && geteuid() != 0)
    text.push_back(
        VX_TRANSLATE_NOOP("Host", "Programme anderer Benutzer kann dieser Benutzer nicht sehen."));
  return Sentences(text);
}

}  // namespace

std::string DescribeOpenError(const std::string& path, int error) {
  if (error == EBUSY || error == EWOULDBLOCK) {
    const PortUsers users = PortUsers::Gather();
    return BusyText(path, users.HoldersOf(path), users);
  }
  std::vector<std::string> text{ReasonOf(path, error)};
  switch (error) {
    case EACCES:
    case EPERM: {
      const std::string group = GroupOf(path);
      text.push_back(VX_TRANSLATE_NOOP("Host", "Keine Berechtigung für diese Schnittstelle."));
      struct stat st {};
      const bool groupMayUse = stat(path.c_str(), &st) == 0 && (st.st_mode & S_IRWXG) != 0;
      if (!group.empty() && group != "root" && groupMayUse) {
        text.push_back(
            Compose(VX_TRANSLATE_NOOP("Host",
                                      "Der Benutzer muss Mitglied der Gruppe \"%1\" sein (sudo "
                                      "usermod -aG %1 $USER, danach neu anmelden)."),
                    {group}));
      } else if (!group.empty()) {
        // No group to join: say who may open it, so that an administrator knows what to change.
        const passwd* owner = getpwuid(st.st_uid);
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
        text.push_back(Compose(
            VX_TRANSLATE_NOOP("Host",
                              "Die Gerätedatei gehört \"%1\", Gruppe \"%2\", Rechte %3; ein "
                              "Administrator muss sie freigeben (udev-Regel)."),
            {owner ? std::string(owner->pw_name) : std::to_string(st.st_uid), group, mode}));
      }
      break;
    }
    case ENOENT:
    case ENODEV:
    case ENXIO:
      text.push_back(
          VX_TRANSLATE_NOOP("Host", "Das Gerät ist nicht vorhanden (Adapter nicht eingesteckt?)."));
      break;
    case EIO:
      text.push_back(
          VX_TRANSLATE_NOOP("Host", "Hinter diesem Anschluss antwortet keine Schnittstelle."));
      break;
    default:
      break;
  }
  return Sentences(text);
}

namespace {

// A pseudo-terminal that is someone's controlling terminal is typed into even when the process
// keeps no descriptor of it.
std::string OtherUsers(const PortUsers& seen, const std::string& path) {
  std::string holders = seen.HoldersOf(path);
  return holders.empty() ? seen.TerminalOf(path) : holders;
}

}  // namespace

std::optional<PortRefusal> UseRefusal(const std::string& path, const PortDiscoveryRoots& roots,
                                      std::optional<PortUsers>& users, const std::string& ttyName,
                                      bool searchHolders) {
  // Only a terminal has holders worth naming: /dev/null is open in every program.
  if (auto refusal = TerminalRefusal(path, roots)) return refusal;
  if (auto refusal = ConsoleRefusal(path, roots, ttyName)) return refusal;
  // The lock folder first: it answers at once, the /proc search takes a while.
  if (auto refusal = UucpLockRefusal(path, roots)) return refusal;
  if (!searchHolders) return std::nullopt;
  if (!users) users = PortUsers::Gather(roots.proc);
  if (!OtherUsers(*users, path).empty()) {
    std::this_thread::sleep_for(HolderSettle);
    const PortUsers now = PortUsers::Gather(roots.proc);
    if (const std::string holders = OtherUsers(now, path); !holders.empty())
      return PortRefusal{EBUSY, BusyText(path, holders, now)};
  }
  return std::nullopt;
}

std::vector<std::string> NodesWithoutHolders(const std::vector<std::string>& nodes,
                                             const std::string& procRoot) {
  const PortUsers users = PortUsers::Gather(procRoot);
  std::vector<std::string> unheld;
  for (const std::string& node : nodes)
    if (!node.empty() && OtherUsers(users, node).empty()) unheld.push_back(node);
  return unheld;
}

namespace {
// The descriptor kept in the port's handle.
int Fd(std::intptr_t handle) {
  return static_cast<int>(handle);
}
}  // namespace

bool TComPort::Open() {
  PortName = "COM" + std::to_string(PortNumber);
  if (PortNumber == 0 || IsOpen()) return false;

  handle_ = InvalidHandle;
  ErrorDetail.clear();
  hungUp_ = false;
  const std::string path = PortPath();
  auto refuse = [&](const std::string& detail) {
    StatusText = "Error while opening handle to COM" + std::to_string(PortNumber) + ".";
    ErrorDetail = detail;
    return false;
  };
  // TIOCEXCL keeps out other users only, and programs that never set it share the line without
  // a word: look for every other holder first, root included.
  const bool searched = !HoldersChecked.empty() && HoldersChecked == path;
  HoldersChecked.clear();
  std::optional<PortUsers> users;
  if (auto refusal = UseRefusal(path, DiscoveryRoots, users, "", !searched))
    return refuse(refusal->text);
  std::optional<PortRefusal> lockRefusal;
  if (!TakeUucpLock(path, DiscoveryRoots, lockFile_, lockRefusal)) return refuse(lockRefusal->text);
  int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  int error = errno;
  // The descriptor lock keeps out our own programs, also as root. A sibling's scan holds it
  // shared for a moment only.
  for (int tries = 1; fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) != 0; ++tries) {
    error = errno == EWOULDBLOCK ? EBUSY : errno;
    if (error != EBUSY || tries == LockTries) {
      ::close(fd);
      fd = -1;
      break;
    }
    std::this_thread::sleep_for(LockRetry);
  }
  if (fd < 0) {
    ReleaseLock();
    return refuse(DescribeOpenError(path, error));
  }
  termios tio{};
  if (tcgetattr(fd, &tio) != 0) {
    const int getError = errno;
    if (getError == ENOTTY || getError == EINVAL) {
      // Not a terminal after all (the name was swapped since it was looked at): nothing is
      // written to it.
      ::close(fd);
      ReleaseLock();
      return refuse(NotSerialPortText(path));
    }
    MessageBox("Could not GetCommState (" + std::to_string(getError) + ") !", "Error",
               MsgIcon::Error);
  }
  handle_ = fd;
  ++openSerial_;
  ioctl(fd, TIOCEXCL);

  cfmakeraw(&tio);
  tio.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY | INPCK | PARMRK | IGNPAR);
  tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS |
                                         HUPCL);
  tio.c_cflag |= CLOCAL | CREAD;
  switch (Bytesize) {
    case 5: tio.c_cflag |= CS5; break;
    case 6: tio.c_cflag |= CS6; break;
    case 7: tio.c_cflag |= CS7; break;
    default: tio.c_cflag |= CS8; break;
  }
  if (Parity == 1) tio.c_cflag |= PARENB | PARODD;
  if (Parity == 2) tio.c_cflag |= PARENB;
  if (Parity == 3) tio.c_cflag |= PARENB | PARODD | CMSPAR;
  if (Parity == 4) tio.c_cflag |= PARENB | CMSPAR;
  if (Stopbits != 0) tio.c_cflag |= CSTOPB;
  tio.c_cc[VMIN] = 0;
  tio.c_cc[VTIME] = 0;
  const speed_t speed = SpeedFor(Baudrate);
  bool ok = speed != B0 && cfsetispeed(&tio, speed) == 0 && cfsetospeed(&tio, speed) == 0 &&
            tcsetattr(fd, TCSANOW, &tio) == 0;
  const int setError = speed == B0 ? EINVAL : errno;
  StatusText = "Succesfully opened handle to COM" + std::to_string(PortNumber) + ".";
  if (!ok) {
    MessageBox("Could not SetCommState (" + std::to_string(setError) + ") !", "Error",
               MsgIcon::Error);
    return false;
  }
  // Linux raises both lines on open; the device must see them low until the wake-up.
  int lines = TIOCM_DTR | TIOCM_RTS;
  ioctl(fd, TIOCMBIC, &lines);
  RequestLowLatency(fd);
  // A closed port receives nothing; whatever the driver kept from before is stale.
  tcflush(fd, TCIFLUSH);
  return true;
}

void TComPort::ReleaseLock() {
  if (!lockFile_.empty()) unlink(lockFile_.c_str());
  lockFile_.clear();
}

bool TComPort::Close() {
  if (IsOpen()) {
    // The exclusive mode belongs to the terminal, not to our descriptor: a program that keeps
    // the terminal open (the simulator) would otherwise keep everyone but root out after us.
    ioctl(Fd(handle_), TIOCNXCL);
    // The descriptor is released even when close reports an error; keeping it would only
    // lead to closing a number that may already belong to another file.
    ::close(Fd(handle_));
  }
  ReleaseLock();
  handle_ = InvalidHandle;
  PortName.clear();
  hungUp_ = false;
  return true;
}

int32_t TComPort::Read(uint8_t* buffer, uint32_t capacity) {
  if (!IsOpen()) return -2;
  std::memset(buffer, 0, capacity);
  int queued = 0;
  if (ioctl(Fd(handle_), FIONREAD, &queued) != 0) {
    hungUp_ = true;
    return -3;
  }
  if (queued < 0) return -3;
  if (static_cast<uint32_t>(queued) > capacity) return -1;
  if (queued == 0) return 0;
  ssize_t n = ::read(Fd(handle_), buffer, static_cast<size_t>(queued));
  if (n < 0) {
    if (errno == EAGAIN || errno == EINTR) return 0;
    hungUp_ = true;
    return -3;
  }
  return static_cast<int32_t>(n);
}

bool TComPort::Write(const uint8_t* buffer, uint32_t capacity, uint32_t count) {
  if (!IsOpen() || count > capacity) return false;
  uint32_t done = 0;
  while (done < count) {
    ssize_t n = ::write(Fd(handle_), buffer + done, count - done);
    if (n > 0) {
      done += static_cast<uint32_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      pollfd p{Fd(handle_), POLLOUT, 0};
      if (poll(&p, 1, WriteRoomTimeoutMs) == 1 && (p.revents & POLLOUT)) continue;
      return false;
    }
    if (n < 0 && (errno == EIO || errno == ENXIO || errno == ENODEV)) hungUp_ = true;
    return false;
  }
  return true;
}

bool TComPort::WriteByte(uint8_t value) { return Write(&value, 1, 1); }

bool TComPort::SetControlLines(bool rts, bool dtr) {
  if (!IsOpen() || (rts && dtr)) return false;
  int lines = 0;
  if (ioctl(Fd(handle_), TIOCMGET, &lines) != 0) return false;
  lines &= ~(TIOCM_RTS | TIOCM_DTR);
  lines |= rts ? TIOCM_RTS : TIOCM_DTR;
  return ioctl(Fd(handle_), TIOCMSET, &lines) == 0;
}

bool TComPort::GetModemStatus(uint32_t& status) {
  status = 0;
  if (!IsOpen()) return false;
  int lines = 0;
  if (ioctl(Fd(handle_), TIOCMGET, &lines) != 0) return false;
  if (lines & TIOCM_CTS) status |= ModemCtsOn;
  if (lines & TIOCM_DSR) status |= ModemDsrOn;
  if (lines & TIOCM_RNG) status |= ModemRingOn;
  if (lines & TIOCM_CAR) status |= ModemRlsdOn;
  return true;
}

bool TComPort::GetLineSettings(::termios& settings) const {
  if (!IsOpen()) {
    errno = EBADF;
    return false;
  }
  return tcgetattr(Fd(handle_), &settings) == 0;
}

WaitResult TComPort::WaitReadable(int timeoutMs) {
  if (!IsOpen() || hungUp_) return WaitResult::HungUp;
  pollfd p{Fd(handle_), POLLIN, 0};
  int r = poll(&p, 1, timeoutMs < 0 ? 0 : timeoutMs);
  if (r == 0) return WaitResult::TimedOut;
  if (r < 0) return errno == EINTR ? WaitResult::TimedOut : WaitResult::HungUp;
  if (p.revents & POLLIN) return WaitResult::Readable;
  if (p.revents & (POLLHUP | POLLERR | POLLNVAL)) {
    hungUp_ = true;
    return WaitResult::HungUp;
  }
  return WaitResult::TimedOut;
}

}  // namespace varnex
