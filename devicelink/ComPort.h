// The serial line under the device link: one COM port by number, raw bytes, never blocking.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The Linux terminal settings, which GetLineSettings copies out.
struct termios;

namespace varnex {

class PortMap;

// Modem status bits as GetModemStatus reports them (the values of the Win32 MS_*_ON bits, whose
// macro names <windows.h> takes).
constexpr uint32_t ModemCtsOn = 0x10;
constexpr uint32_t ModemDsrOn = 0x20;
constexpr uint32_t ModemRingOn = 0x40;
constexpr uint32_t ModemRlsdOn = 0x80;

// Result of WaitReadable.
enum class WaitResult { Readable, TimedOut, HungUp };

// The device's own USB serial adapter, as sysfs spells its ids (idVendor, idProduct).
constexpr const char* FtdiVendorId = "0403";
constexpr const char* VarnexUsbProductId = "D8E1";

// Where port discovery looks; tests point it at a tree they build.
struct PortDiscoveryRoots {
  std::string sysfs = "/sys";
  std::string dev = "/dev";
  std::string proc = "/proc";                  // other processes' open files
  std::string lock = "/run/lock";              // UUCP lock files "LCK..<node>"
  std::string cmdline = "/proc/cmdline";       // the kernel's "console=" names
};

// One port the last scan looked at, usable or not.
struct ScannedPort {
  std::string name;         // "COM3"; empty when the port has no number
  std::string path;         // device node
  std::string description;  // "FTDI USB serial, /dev/ttyUSB0"
  std::string problem;      // why it is not in PortList; empty when it is
  std::string node = {};    // the device file itself, "/dev/ttyUSB0"
  std::string kind = {};    // what it is, "FTDI USB serial"
};

class TComPort {
 public:
  TComPort();
  ~TComPort();
  TComPort(const TComPort&) = delete;
  TComPort& operator=(const TComPort&) = delete;

  // Line format; the device link sets 9600 8N1.
  uint32_t Baudrate = 9600;
  uint8_t Bytesize = 8;
  uint8_t Parity = 0;    // 0 none, 1 odd, 2 even, 3 mark, 4 space
  uint8_t Stopbits = 0;  // 0 one, 1 one and a half (two on Linux), 2 two

  std::vector<std::string> PortList;  // names found by the last scan, "COM3"
  uint8_t PortNumber = 0;             // 1 to 255, 0 = none chosen
  std::string StatusText;             // outcome of the last open attempt
  std::string PortName;               // "COM" + PortNumber, set by Open, emptied by Close
  std::string FirstVirtualPort;       // first USB adapter of the last scan
  bool ProbeKeyInLocalMachine = false;

  // Why the last Open failed, in words a user can act on (permission, held by a program, gone).
  std::string ErrorDetail;

  // A node whose other holders the caller has just looked for: the next Open of that node leaves
  // out its own pass over every process of the machine (it still takes the locks). Set by the
  // device link when it re-opens the port it has just closed, and by a parent that searched once
  // for many ports (NodesWithoutHolders). Used once.
  std::string HoldersChecked;

  PortDiscoveryRoots DiscoveryRoots;
  std::vector<ScannedPort> ScannedPorts;  // what the last scan found out, in scan order

  // Rescans the machine's serial ports: refills PortList (usable ports, scan order) and
  // ScannedPorts, sets FirstVirtualPort and numbers new devices in the port map. Returns the
  // scan log, every line prefixed with the tick count. Never disturbs a port in use.
  std::vector<std::string> EnumeratePorts();
  // The same lists without opening any port (opening moves DTR and RTS on a real adapter): every
  // serial port sysfs and the port map know that is no console, held or not. For refreshes on a
  // change under /dev; only an explicit scan, search or open touches a port.
  void ListPorts();
  // The COM number of the first USB adapter with these sysfs ids ("0403", "D8E1"), numbering
  // it in the port map when it is new; 0 when no such adapter is plugged in.
  uint8_t FtdiPortNumber(const std::string& vid, const std::string& pid);
  // What the last scan knows about a port name, "FTDI USB serial, /dev/ttyUSB0"; empty if none.
  std::string DescriptionOf(const std::string& name) const;
  // The device file and what it is, as port lists show them beside a name: "/dev/ttyUSB0, FTDI
  // USB serial"; for a name the last scan did not see, the port map's node when it exists.
  std::string NodeOf(const std::string& name) const;
  // Why each port of the last scan cannot be used, one line each: "COM3 – /dev/ttyUSB0: ...".
  std::vector<std::string> UnusablePorts() const;
  // The same as one text for a box: a heading, then the lines (at most ten, then "..."); empty
  // when the last scan found no unusable port.
  std::string UnusablePortsText(const std::string& lineBreak) const;

  // The map that turns PortNumber into a device node; PortMap::Default() unless set.
  void SetPortMap(PortMap* map) { map_ = map; }
  PortMap& Map() const;

  bool IsOpen() const { return handle_ != InvalidHandle; }
  // Which opening of the port this is: changes with every successful Open, 0 while closed.
  uint32_t OpenSerial() const { return IsOpen() ? openSerial_ : 0; }
  // The terminal settings of the open port (Linux); false with errno set when closed or
  // unreadable.
  bool GetLineSettings(::termios& settings) const;
  // The device node behind PortNumber (empty for 0).
  std::string PortPath() const;

  // Opens and configures the port (raw, exclusive, DTR and RTS low). False when no port is
  // chosen, it is already open, the node is no terminal (a file, /dev/null; nothing is written
  // to it), a console or a UART without hardware, another program holds it or a lock file of it,
  // the node cannot be opened, or the line settings are refused (then the port stays open).
  // ErrorDetail says why.
  bool Open();
  // Gives the port free again (exclusive mode, lock file) and closes it.
  bool Close();
  // Takes every queued byte without waiting: the count, 0 when none, -1 when more are queued
  // than capacity (they stay queued), -2 when closed, -3 when the read fails (device gone).
  int32_t Read(uint8_t* buffer, uint32_t capacity);
  bool Write(const uint8_t* buffer, uint32_t capacity, uint32_t count);
  bool WriteByte(uint8_t value);
  // Raises RTS (rts true) or DTR (otherwise) and drops the other; false with both true or
  // when the port has no modem lines (a pseudo-terminal).
  bool SetControlLines(bool rts, bool dtr);
  bool GetModemStatus(uint32_t& status);

  // Blocks until a byte is queued, the time-out passes, or the line is gone.
  WaitResult WaitReadable(int timeoutMs);
  // True once the device behind the open port has gone (unplugged adapter, closed terminal).
  bool HungUp() const { return hungUp_; }

  // The number n of "COM<n>" (1 to 255, exact case), else 0.
  static uint8_t PortNumberFromName(const std::string& name);

 private:
  // The open device: a file descriptor on Linux, a HANDLE on Windows (whose invalid value is -1
  // too).
  static constexpr std::intptr_t InvalidHandle = -1;
  std::intptr_t handle_ = InvalidHandle;
  uint32_t openSerial_ = 0;
  // Bytes a timed wait has already taken from the driver (Windows has no wait that leaves them
  // queued); Read hands them out first.
  std::vector<uint8_t> pending_;
  PortMap* map_ = nullptr;
  bool hungUp_ = false;
  std::string lockFile_;  // the UUCP lock this port took; empty when none
  void ReleaseLock();
  std::vector<std::string> Scan(bool touch);  // touch: open each port for a moment
};

// The device node behind a port name "COM<n>": the port map's entry, else the system's own
// (NativePortPath); empty for names that are not "COM1" to "COM255".
std::string DevicePath(const std::string& portName, const PortMap& map,
                       const std::string& devRoot = "/dev");
// The system's device for COM number n without a port map entry: the legacy UART
// <devRoot>/ttyS<n-1> on Linux; "COM<n>" on Windows, "\\.\COM<n>" from 10 on.
std::string NativePortPath(int n, const std::string& devRoot);

// Whether a serial device map value name (or the Linux stand-in for one) names a port type
// known to work with the device: one holding "SERIAL", "COM", "VCP", ... in any case; with
// probeAll every one. Infrared ports ("\DEVICE\IR") never are.
bool IsCandidatePort(const std::string& valueName, bool probeAll);

// "<tick count>: <text>", the form of every scan and search log line.
std::string TickLine(const std::string& text);

// The system's reason for an error code in German, with its number: "Zugriff verweigert
// (Fehler 13)". Codes a serial port user rarely meets keep the system's own text.
std::string SystemErrorText(int error);
// Words for why a device node could not be opened: the reason plus what to do about it.
std::string DescribeOpenError(const std::string& path, int error);
// The programs that have the device node open, "ModemManager (PID 712)", empty when unknown.
std::string FindPortHolders(const std::string& path);

// Who else uses the machine's device nodes, gathered in one pass over /proc (only the processes
// this user may look into; this process is left out).
class PortUsers {
 public:
  static PortUsers Gather(const std::string& procRoot = "/proc");
  // The programs that hold the node (or the node a link points to) open, "brltty (PID 80)",
  // matched by device number. For a pseudo-terminal, whoever holds its master side (the
  // program that made it) does not count.
  std::string HoldersOf(const std::string& path) const;
  // The programs whose controlling terminal the node is: a terminal someone types into.
  std::string TerminalOf(const std::string& path) const;
  // Running programs known to take USB serial adapters for themselves, "ModemManager".
  std::string KnownGrabbers() const;

 private:
  struct OpenDevice {
    std::string path;               // what the descriptor's link names
    unsigned long long rdev = 0;    // device number of a character device, else 0
    int ptyMaster = -1;             // index of the pseudo-terminal whose master this is
  };
  struct Process {
    int pid = 0;
    unsigned long long terminal = 0;  // tty_nr of /proc/<pid>/stat; 0 = none
    std::vector<OpenDevice> devices;  // open files below /dev
  };
  std::vector<Process> processes_;
  std::string procRoot_;
  // The program name of /proc/<pid>/comm; empty once the process is gone.
  std::string ProgramOf(int pid) const;
};

// Why a device node must not be opened at all, whoever asks: a console, a virtual console or a
// legacy UART node without a UART. `ttyName` is the kernel's name when the caller knows it.
struct PortRefusal {
  int error = 0;     // EBUSY for consoles, EIO for a missing UART, ENOTTY for no terminal
  std::string text;  // "/dev/ttyS0 ist die Systemkonsole und wird nicht geöffnet."
};
std::optional<PortRefusal> ConsoleRefusal(const std::string& path, const PortDiscoveryRoots& roots,
                                          const std::string& ttyName = "");
// "<node> ist keine serielle Schnittstelle"
std::string NotSerialPortText(const std::string& path);
// Why a node is no port, told without opening it: not a character device (a file, a FIFO), the
// pseudo-terminal multiplexer, or a device sysfs does not list as a terminal (/dev/null).
std::optional<PortRefusal> TerminalRefusal(const std::string& path,
                                           const PortDiscoveryRoots& roots);
// Why the node must not be opened now: TerminalRefusal, ConsoleRefusal, another program holding
// it (a terminal someone types into included; seen twice a moment apart, so that a sibling
// program's scan does not count), or UucpLockRefusal. `users` is the /proc snapshot to look in
// first; gathered when empty. Without `searchHolders` /proc is left out (the caller has just
// looked).
std::optional<PortRefusal> UseRefusal(const std::string& path, const PortDiscoveryRoots& roots,
                                      std::optional<PortUsers>& users,
                                      const std::string& ttyName = "", bool searchHolders = true);
// The nodes among `nodes` that no other program holds or types into, from one pass over /proc:
// one search for many ports instead of one in each Open (see TComPort::HoldersChecked).
std::vector<std::string> NodesWithoutHolders(const std::vector<std::string>& nodes,
                                             const std::string& procRoot = "/proc");
// A UUCP lock in the lock folder under any name of the node (the node itself, and the link name
// `path` as the user gave it): a live lock of another process names the program and the lock
// file; a lock file that is no regular file, a link, too long or unreadable cannot be judged and
// is named so that an administrator can remove it. A stale lock (its process is gone) is removed.
std::optional<PortRefusal> UucpLockRefusal(const std::string& path,
                                           const PortDiscoveryRoots& roots);
// Takes the UUCP lock of the node under the node's own name; false with `refusal` when
// UucpLockRefusal has one. `lockFile` is the lock made, empty when the lock folder cannot be
// written: then the port goes without one.
bool TakeUucpLock(const std::string& path, const PortDiscoveryRoots& roots, std::string& lockFile,
                  std::optional<PortRefusal>& refusal);

}  // namespace varnex
