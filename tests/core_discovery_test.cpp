// Port discovery against a sysfs tree the tests build, with pseudo-terminals as device nodes.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>

#include "ComPort.h"
#include "Host.h"
#include "PortMap.h"
#include "TestPaths.h"
#include "misc_functions.h"

using namespace varnex;
using namespace varnex::test;
namespace fs = std::filesystem;

namespace {

// A pseudo-terminal whose slave stands in for a serial device node.
class Pty {
 public:
  // grantpt and unlockpt must succeed before the slave can be opened, and ptsname_r gives the
  // slave path that the fake /dev links to. Failure throws, so a test stops before building any
  // tree.
  Pty() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0)
      throw std::runtime_error("no pseudo-terminal");
    char name[128];
    ptsname_r(master_, name, sizeof name);
    path_ = name;
  }
  // The master stays open for the object's life, since closing it ends the pseudo-terminal.
  // Copying is deleted so that no two objects close the same descriptor.
  ~Pty() { close(master_); }
  Pty(const Pty&) = delete;
  Pty& operator=(const Pty&) = delete;
  const std::string& Path() const { return path_; }

 private:
  int master_ = -1;
  std::string path_;
};

// A machine as sysfs and /dev show it: each Add... lays out the folders and links the kernel
// makes for that kind of port; Node() gives a tty a device node.
class FakeSystem {
 public:
  // dir_ is declared before map_, so the temp folder exists when the map is given its file there.
  FakeSystem() : map_(dir_.File("ports.conf")) {
    fs::create_directories(Sys() + "/class/tty");
    fs::create_directories(Dev());
  }

  std::string Sys() const { return dir_.Path() + "sys"; }
  std::string Dev() const { return dir_.Path() + "dev"; }
  PortMap& Map() { return map_; }

  // A legacy or platform UART (serial_core attributes; type 0 = no UART answered).
  void AddUart(const std::string& tty, const std::string& type = "4") {
    const std::string device = Sys() + "/devices/platform/serial8250";
    Driver(device, "platform", "serial8250");
    const std::string ttyDir = ClassEntry(device + "/tty/" + tty, tty, device);
    Write(ttyDir + "/uartclk", "1843200\n");
    Write(ttyDir + "/type", type + "\n");
  }

  // A port of a USB serial adapter (usb-serial bus) or a CDC ACM device (usb bus).
  void AddUsb(const std::string& tty, const std::string& driver, const std::string& vid,
              const std::string& pid, const std::string& serial,
              const std::string& manufacturer = "") {
    // The counter gives each adapter its own USB device (1-1, 1-2, and so on), so a replugged
    // adapter comes back under a new path.
    const std::string usb = Sys() + "/devices/pci0000:00/usb1/1-" + std::to_string(++usbCount_);
    const std::string iface = usb + "/" + Basename(usb) + ":1.0";
    fs::create_directories(iface);
    Write(usb + "/idVendor", vid + "\n");
    Write(usb + "/idProduct", pid + "\n");
    if (!serial.empty()) Write(usb + "/serial", serial + "\n");
    if (!manufacturer.empty()) Write(usb + "/manufacturer", manufacturer + "\n");
    Write(iface + "/bInterfaceNumber", "00\n");
    // cdc_acm binds its tty straight to the interface on the usb bus. Other drivers put a port
    // device, bound on the usb-serial bus, between the interface and the tty.
    if (driver == "cdc_acm") {
      Driver(iface, "usb", driver);
      ClassEntry(iface + "/tty/" + tty, tty, iface);
    } else {
      const std::string port = iface + "/" + tty;
      Driver(port, "usb-serial", driver);
      ClassEntry(port + "/tty/" + tty, tty, port);
    }
  }

  // A tty on some other hardware (a modem's driver, say).
  void AddOther(const std::string& tty, const std::string& driver) {
    const std::string device = Sys() + "/devices/platform/" + driver;
    Driver(device, "platform", driver);
    ClassEntry(device + "/tty/" + tty, tty, device);
  }

  // Marks the tty as the kernel's console, as sysfs shows it.
  void Console(const std::string& tty) { Write(Sys() + "/class/tty/" + tty + "/console", "Y\n"); }

  // A tty without hardware: virtual consoles, rfcomm and ircomm links.
  void AddVirtual(const std::string& tty) {
    // No device link and no driver, as for virtual consoles.
    ClassEntry(Sys() + "/devices/virtual/tty/" + tty, tty, "");
  }

  // Gives the tty a device node that opens (a pseudo-terminal); returns its path.
  std::string Node(const std::string& tty) {
    // The Pty is kept in ptys_ so its slave stays openable, and the node is a symlink to that
    // slave.
    ptys_.push_back(std::make_unique<Pty>());
    return NodeTo(tty, ptys_.back()->Path());
  }
  // The target need not be a terminal; one test links /dev/zero to get a node that opens but is no
  // port.
  std::string NodeTo(const std::string& tty, const std::string& target) {
    fs::create_symlink(target, Dev() + "/" + tty);
    return Dev() + "/" + tty;
  }
  void ById(const std::string& name, const std::string& tty) {
    fs::create_directories(Dev() + "/serial/by-id");
    // A relative link two levels up to dev/<tty>, in the form udev uses for its by-id links.
    fs::create_symlink("../../" + tty, Dev() + "/serial/by-id/" + name);
  }
  // A pseudo-terminal that only the port map knows (a simulated device).
  std::string MapOnly(int number, const std::string& description) {
    // Registers the pseudo-terminal in the port map under the name "sim<number>". There is no
    // sysfs entry, so only the map leads to it.
    ptys_.push_back(std::make_unique<Pty>());
    EXPECT_TRUE(
        map_.Put(number, "sim" + std::to_string(number), ptys_.back()->Path(), description));
    return ptys_.back()->Path();
  }

  // Must run before the port scans or opens, so that it looks at this fake machine and not the
  // real one.
  void Attach(TComPort& port) {
    port.SetPortMap(&map_);
    port.DiscoveryRoots = Roots();
  }
  // The machine's own kernel command line may name a console; this one names none unless asked.
  PortDiscoveryRoots Roots() const {
    PortDiscoveryRoots roots{Sys(), Dev()};
    // The cmdline file exists only once KernelCommandLine writes it.
    roots.cmdline = dir_.Path() + "cmdline";
    return roots;
  }
  void KernelCommandLine(const std::string& text) { Write(dir_.Path() + "cmdline", text); }

 private:
  static std::string Basename(const std::string& p) { return fs::path(p).filename().string(); }
  static void Write(const std::string& file, const std::string& text) {
    ASSERT_TRUE(WriteFileAtomic(file, text));
  }
  // The existence check lets several ports share a device without create_symlink throwing on an
  // existing link.
  void Driver(const std::string& device, const std::string& bus, const std::string& driver) {
    fs::create_directories(device);
    fs::create_directories(Sys() + "/bus/" + bus + "/drivers/" + driver);
    if (!fs::exists(device + "/driver")) {
      fs::create_symlink(Sys() + "/bus/" + bus + "/drivers/" + driver, device + "/driver");
      fs::create_symlink(Sys() + "/bus/" + bus, device + "/subsystem");
    }
  }
  // An empty device leaves out the device link, which marks a tty as having no hardware. Returns
  // the tty folder for the attribute writes that follow.
  std::string ClassEntry(const std::string& ttyDir, const std::string& tty,
                         const std::string& device) {
    fs::create_directories(ttyDir);
    if (!device.empty()) fs::create_symlink(device, ttyDir + "/device");
    fs::create_symlink(ttyDir, Sys() + "/class/tty/" + tty);
    return ttyDir;
  }

  TempDir dir_;
  PortMap map_;
  std::vector<std::unique_ptr<Pty>> ptys_;
  // Counts the USB devices made so far and names the next one.
  int usbCount_ = 0;
};

// Settings with probeAllComports set (or not) for the life of the object.
struct ProbeAll {
  // With nullopt the setting stays absent and the scan logs a failed read. settings is declared
  // before host, so it exists when host takes its address, and host keeps it installed for the
  // object's life.
  explicit ProbeAll(std::optional<int> value) {
    if (value) settings.WriteInt(SettingsScope::Organisation, "probeAllComports", *value);
  }
  MemorySettings settings;
  ScopedHost host{nullptr, nullptr, &settings};
};

// The log line's text after "<ticks>: "; fails the test when the prefix is missing.
std::string Text(const std::string& line) {
  // The prefix counts only when a digits-only tick count comes before the first ": ". Without it
  // the whole line is returned, so later comparisons still show it.
  const size_t colon = line.find(": ");
  EXPECT_TRUE(colon != std::string::npos && colon > 0 &&
              std::all_of(line.begin(), line.begin() + static_cast<long>(colon), IsDigit))
      << line;
  return colon == std::string::npos ? line : line.substr(colon + 2);
}

std::vector<std::string> Texts(const std::vector<std::string>& log) {
  std::vector<std::string> texts;
  for (const auto& line : log) texts.push_back(Text(line));
  return texts;
}

bool Has(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// Builds failure messages with one text per line.
std::string Joined(const std::vector<std::string>& texts) {
  std::string all;
  for (const auto& t : texts) all += t + "\n";
  return all;
}

// Virtual consoles are not among the three registered devices. The adapter keeps the COM5 its
// by-id name had in the map, the pl2303 takes the lowest free number (COM2), and the list keeps
// sysfs order. Each probed device adds two log lines after the five opening ones, so the count
// also shows that no fallback probing ran.
TEST(Discovery, DeviceOrderIsKeptAndTheFirstUsbAdapterIsTheVirtualPort) {
  FakeSystem sys;
  sys.AddUart("ttyS0");
  sys.Node("ttyS0");
  sys.AddUsb("ttyUSB0", "ftdi_sio", "0403", "6001", "A1B2C3", "FTDI");
  sys.Node("ttyUSB0");
  sys.ById("usb-FTDI_FT232R_USB_UART_A1B2C3-if00-port0", "ttyUSB0");
  sys.AddUsb("ttyUSB1", "pl2303", "067b", "2303", "");
  sys.Node("ttyUSB1");
  sys.AddVirtual("tty0");
  sys.AddVirtual("console");
  // The FTDI adapter was numbered COM5 at an earlier plug-in.
  ASSERT_TRUE(sys.Map().Put(5, "usb-FTDI_FT232R_USB_UART_A1B2C3-if00-port0", "/old", "FTDI"));
  ProbeAll settings(std::nullopt);
  TComPort port;
  sys.Attach(port);
  const auto texts = Texts(port.EnumeratePorts());

  EXPECT_EQ(port.PortList, (std::vector<std::string>{"COM1", "COM5", "COM2"}));
  EXPECT_EQ(port.FirstVirtualPort, "COM5");
  EXPECT_EQ(port.DescriptionOf("COM5"), "FTDI USB serial, " + sys.Dev() + "/ttyUSB0");
  EXPECT_EQ(port.DescriptionOf("COM2"), "pl2303 USB serial, " + sys.Dev() + "/ttyUSB1");
  EXPECT_EQ(port.DescriptionOf("COM1"), "built-in serial port, " + sys.Dev() + "/ttyS0");
  const std::vector<std::string> head{
      "opening (ro) settings Brelmo ...", "failed Settings-Read 'probeAllComports'",
      "probing for certified Comports", "opening (ro) " + sys.Sys() + "/class/tty/ ...",
      "found 3 registered Com Devices..."};
  ASSERT_GE(texts.size(), head.size());
  EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.begin() + 5), head);
  const std::string byId = sys.Dev() + "/serial/by-id/usb-FTDI_FT232R_USB_UART_A1B2C3-if00-port0";
  EXPECT_TRUE(
      Has(texts, "creating Handle to '" + byId + "' succeeded --> 'COM5' added to found devices!"))
      << Joined(texts);
  // The stored path moves from "/old" to the by-id link found now.
  EXPECT_EQ(sys.Map().Find(5)->path, byId) << "the map follows the adapter by its stable link";
  EXPECT_EQ(texts.size(), head.size() + 3 * 2) << "no fallback probing: " << Joined(texts);
}

enum class Kind { Infrared, UnknownDriver, Bluetooth, CdcAcm, Simulator };

struct RuleCase {
  const char* name;
  Kind kind;
  // The value written to probeAllComports.
  int probeAll;
  // Whether COM2 ends up in PortList.
  bool listed;
  const char* virtualPort;  // FirstVirtualPort afterwards
};
// Gives gtest the case name to print for the parameter.
void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }

class DiscoveryRules : public ::testing::TestWithParam<RuleCase> {};

// ttyS0 always takes COM1, so whichever port the case adds becomes COM2. skipped holds the text of
// the skip line for the two kinds that get refused. A refused port stays in ScannedPorts as the
// second entry, with its reason.
TEST_P(DiscoveryRules, CandidateRulesDecide) {
  const RuleCase& c = GetParam();
  FakeSystem sys;
  // A usable UART keeps the fallback probing from running.
  sys.AddUart("ttyS0");
  sys.Node("ttyS0");
  std::string skipped;
  switch (c.kind) {
    case Kind::Infrared:
      sys.AddVirtual("ircomm0");
      sys.Node("ircomm0");
      skipped = "\\Device\\IrComm0 (ircomm)";
      break;
    case Kind::UnknownDriver:
      sys.AddOther("ttyHS0", "hso");
      sys.Node("ttyHS0");
      skipped = "\\Device\\ttyHS0 (hso)";
      break;
    case Kind::Bluetooth:
      sys.AddVirtual("rfcomm0");
      sys.Node("rfcomm0");
      break;
    case Kind::CdcAcm:
      sys.AddUsb("ttyACM0", "cdc_acm", "2341", "0043", "95530");
      sys.Node("ttyACM0");
      break;
    case Kind::Simulator:
      sys.MapOnly(2, "Varnex-Simulator (test)");
      break;
  }
  ProbeAll settings(c.probeAll);
  TComPort port;
  sys.Attach(port);
  const auto texts = Texts(port.EnumeratePorts());
  // The settings line comes second in the log, right after the line that opens the settings.
  EXPECT_EQ(texts[1], "Settings-Read 'probeAllComports' = '" + std::to_string(c.probeAll) + "'");
  const std::vector<std::string> listed{"COM1", "COM2"}, unlisted{"COM1"};
  EXPECT_EQ(port.PortList, c.listed ? listed : unlisted);
  EXPECT_EQ(port.FirstVirtualPort, c.virtualPort);
  if (!c.listed) {
    EXPECT_TRUE(Has(texts, "skip '" + skipped + " - COM2', no standard serial iterface !"))
        << Joined(texts);
    ASSERT_EQ(port.ScannedPorts.size(), 2u);
    EXPECT_FALSE(port.ScannedPorts[1].problem.empty());
  }
}

// Only a probeAll of exactly 1 lets the hso port through, and even 1 does not let the infrared
// link through. A CDC ACM device counts as a USB adapter and so becomes the virtual port. The
// Bluetooth link and the map entry are listed without probeAll but are not virtual ports.
INSTANTIATE_TEST_SUITE_P(
    Kinds, DiscoveryRules,
    ::testing::Values(RuleCase{"InfraredSkipped", Kind::Infrared, 0, false, ""},
                      RuleCase{"InfraredSkippedEvenWithProbeAll", Kind::Infrared, 1, false, ""},
                      RuleCase{"UnknownDriverSkipped", Kind::UnknownDriver, 0, false, ""},
                      RuleCase{"UnknownDriverWithProbeAll", Kind::UnknownDriver, 1, true, ""},
                      RuleCase{"ProbeAllOtherThanOneIsOff", Kind::UnknownDriver, 2, false, ""},
                      RuleCase{"BluetoothLink", Kind::Bluetooth, 0, true, ""},
                      RuleCase{"CdcAcmIsAUsbAdapter", Kind::CdcAcm, 0, true, "COM2"},
                      RuleCase{"PortMapEntry", Kind::Simulator, 0, true, ""}),
    [](const ::testing::TestParamInfo<RuleCase>& p) { return std::string(p.param.name); });

TEST(Discovery, PortsThatCannotBeOpenedAreLeftOutWithTheReason) {
  FakeSystem sys;
  sys.AddUart("ttyS0");
  sys.Node("ttyS0");
  sys.AddUart("ttyS1", "0");  // a legacy node with no UART; its node would open
  sys.Node("ttyS1");
  sys.AddUart("ttyS2");  // no device node
  sys.AddUsb("ttyUSB0", "ftdi_sio", "0403", "6001", "LOCKED");
  sys.Node("ttyUSB0");
  sys.AddUsb("ttyUSB1", "ch341", "1a86", "7523", "HELD");
  sys.NodeTo("ttyUSB1", "/dev/zero");
  const std::string terminal = sys.MapOnly(9, "stale entry on a login terminal");
  ProbeAll settings(std::nullopt);

  TComPort port;
  sys.Attach(port);
  port.EnumeratePorts();  // numbers the devices
  TComPort other;         // another of our programs talking on the FTDI adapter
  sys.Attach(other);
  other.PortNumber = 2;
  ASSERT_EQ(sys.Map().Find(2)->path, sys.Dev() + "/ttyUSB0");
  ASSERT_TRUE(other.Open());
  Holder sleeper("/dev/zero", false);
  Holder shell(terminal, true);

  const auto texts = Texts(port.EnumeratePorts());
  EXPECT_EQ(port.PortList, std::vector<std::string>{"COM1"}) << Joined(texts);
  // Six entries: ttyS0, which opened, then ttyS1, ttyS2, the two adapters and the map-only
  // terminal; so the checks start at index 1.
  ASSERT_EQ(port.ScannedPorts.size(), 6u);
  // ttyS1 keeps no number: its fallback COM2 went to the first new adapter.
  struct Expected {
    std::string name;
    int error;
    std::string reason;
  };
  // The COM9 reason names the process holding the terminal and its PID, as Holder shell reports
  // it.
  const Expected expected[] = {
      {"", EIO, "kein UART"},
      {"COM3", ENOENT, "nicht eingesteckt"},
      {"COM2", EBUSY, "anderen Programm"},
      // A node that is no terminal is no port, whoever holds it open.
      {"COM4", ENOTTY, sys.Dev() + "/ttyUSB1 ist keine serielle Schnittstelle"},
      {"COM9", EBUSY, "sleep (PID " + std::to_string(shell.Pid()) + ")"},
  };
  for (size_t i = 0; i < std::size(expected); ++i) {
    const ScannedPort& p = port.ScannedPorts[i + 1];
    EXPECT_EQ(p.name, expected[i].name);
    EXPECT_NE(p.problem.find(expected[i].reason), std::string::npos) << p.problem;
    // The failure line names the port by number when it has one and by path otherwise, with two
    // spaces before "failed".
    const std::string failed = "creating Handle to '" + (p.name.empty() ? p.path : p.name) +
                               "'  failed! (" + std::to_string(expected[i].error) + ") " +
                               p.problem;
    EXPECT_TRUE(Has(texts, failed)) << failed << "\n" << Joined(texts);
  }
}

// With class/tty gone, COM1 to COM256 are probed by number. COM7 reaches the pseudo-terminal
// through the map, and COM3 reaches the legacy node ttyS2, one below the COM number; so those two
// are listed. COM256 has no device path, as the DevicePath test shows, so its probe fails under
// its name.
TEST(Discovery, WithoutADeviceListComOneToComTwoFiftySixAreProbedThroughTheMap) {
  FakeSystem sys;
  fs::remove(sys.Sys() + "/class/tty");
  sys.Node("ttyS2");
  sys.MapOnly(7, "Varnex-Simulator (test)");
  ProbeAll settings(std::nullopt);
  TComPort port;
  sys.Attach(port);
  const auto texts = Texts(port.EnumeratePorts());

  EXPECT_EQ(port.PortList, (std::vector<std::string>{"COM3", "COM7"}));
  EXPECT_TRUE(Has(texts, "Could not open " + sys.Sys() + "/class/tty/ !"));
  EXPECT_TRUE(Has(texts, "trying to detect ComDevices (up to Com256) without device list..."));
  EXPECT_TRUE(Has(texts, "creating handle to " + sys.Dev() + "/ttyS2 succeded!"));
  EXPECT_TRUE(Has(texts, "creating handle to " + sys.Dev() + "/ttyS3 failed!"));
  ASSERT_GE(texts.size(), 2u);
  EXPECT_EQ(texts[texts.size() - 2], "creating handle to COM256...");
  EXPECT_EQ(texts.back(), "creating handle to COM256 failed!") << "COM256 has no number";
}

// other holds ttyS0, so no listed port opens and the scan falls back to probing by number. The
// infrared link is still skipped as a listed device, but probed by number its node answers as
// COM2, the number the skip line gave it. It ends up the only port listed.
TEST(Discovery, WhenEveryListedPortIsBusyTheFallbackListsWhatOpens) {
  FakeSystem sys;
  sys.AddUart("ttyS0");
  sys.Node("ttyS0");
  sys.AddVirtual("ircomm0");
  sys.Node("ircomm0");
  ProbeAll settings(1);
  TComPort port;
  sys.Attach(port);
  port.EnumeratePorts();
  TComPort other;
  sys.Attach(other);
  other.PortNumber = 1;
  ASSERT_TRUE(other.Open());

  const auto texts = Texts(port.EnumeratePorts());
  EXPECT_TRUE(
      Has(texts, "skip '\\Device\\IrComm0 (ircomm) - COM2', no standard serial iterface !"));
  EXPECT_EQ(port.PortList, std::vector<std::string>{"COM2"}) << Joined(texts);
}

// Open itself refuses them, so the scan, its probing without a device list and a manual open all
// leave them alone.
TEST(Discovery, ConsolesAndUartNodesWithoutHardwareAreNeverOpened) {
  FakeSystem sys;
  sys.AddUart("ttyS0");
  const std::string console = sys.Node("ttyS0");
  sys.Console("ttyS0");
  sys.AddUart("ttyS1", "0");
  const std::string noUart = sys.Node("ttyS1");
  sys.AddUart("ttyS2");
  const std::string named = sys.Node("ttyS2");
  sys.KernelCommandLine("quiet console=ttyS2,115200n8 console=tty0\n");
  sys.AddVirtual("tty1");
  const std::string virtualConsole = sys.Node("tty1");
  sys.AddUsb("ttyUSB0", "ftdi_sio", "0403", "6001", "A1");
  sys.Node("ttyUSB0");
  ProbeAll settings(1);

  // Each refused node comes with the text its ErrorDetail must begin with: a console marked in
  // sysfs, a UART of type 0, the console the kernel command line names, and a virtual console.
  const std::pair<std::string, std::string> refused[] = {
      {console, console + " ist die Systemkonsole und wird nicht geöffnet."},
      {noUart, noUart + ": kein UART hinter diesem Anschluss (sysfs type 0)"},
      {named, named + " ist die Systemkonsole und wird nicht geöffnet."},
      {virtualConsole, virtualConsole + " ist eine virtuelle Konsole und wird nicht geöffnet."},
  };
  // An in-memory map lets each refused node be opened directly as COM11 to COM14, without a scan.
  PortMap manual("");
  for (size_t i = 0; i < std::size(refused); ++i) {
    const int number = static_cast<int>(i) + 11;
    ASSERT_TRUE(manual.Put(number, "manual" + std::to_string(number), refused[i].first, ""));
    TComPort port;
    port.SetPortMap(&manual);
    port.DiscoveryRoots = sys.Roots();
    port.PortNumber = static_cast<uint8_t>(number);
    EXPECT_FALSE(port.Open()) << refused[i].first;
    EXPECT_FALSE(port.IsOpen());
    // StatusText stays generic; the reason is only in ErrorDetail.
    EXPECT_EQ(port.StatusText, "Error while opening handle to COM" + std::to_string(number) + ".");
    EXPECT_EQ(port.ErrorDetail.rfind(refused[i].second, 0), 0u) << port.ErrorDetail;
  }

  TComPort scan;
  sys.Attach(scan);
  scan.EnumeratePorts();
  ASSERT_EQ(scan.PortList.size(), 1u) << "only the USB adapter";
  EXPECT_NE(scan.DescriptionOf(scan.PortList[0]).find("USB serial"), std::string::npos);
  // With the adapter taken the scan probes COM1 to COM256 by number: still none of them.
  TComPort other;
  sys.Attach(other);
  other.PortNumber = TComPort::PortNumberFromName(scan.PortList[0]);
  ASSERT_TRUE(other.Open());
  const auto texts = Texts(scan.EnumeratePorts());
  ASSERT_TRUE(Has(texts, "trying to detect ComDevices (up to Com256) without device list..."));
  EXPECT_TRUE(scan.PortList.empty()) << Joined(texts);
  for (const char* line : {"creating handle to COM1...", "creating handle to COM2...",
                           "creating handle to COM3..."})
    EXPECT_TRUE(Has(texts, line)) << line;
  // The console probed by number fails with the same reason as a manual open.
  EXPECT_TRUE(Has(texts, "creating handle to " + console + " failed! (16) " + refused[0].second))
      << Joined(texts);

  // Without sysfs only the kernel command line tells: its console is still left alone.
  fs::remove_all(sys.Sys() + "/class/tty");
  sys.KernelCommandLine("console=ttyS0");
  scan.EnumeratePorts();
  // COM1 is ttyS0, which the new command line names as console. COM3 is ttyS2: that line no longer
  // names it and sysfs can no longer show its type, so it is listed.
  EXPECT_TRUE(std::find(scan.PortList.begin(), scan.PortList.end(), "COM1") == scan.PortList.end());
  EXPECT_TRUE(std::find(scan.PortList.begin(), scan.PortList.end(), "COM3") != scan.PortList.end());
}

TEST(Discovery, ComNumbersPutBuiltInUartsFirstAndStayWithTheAdapter) {
  FakeSystem sys;
  sys.MapOnly(1, "Varnex-Simulator (test)");
  sys.AddUart("ttyS1");
  sys.Node("ttyS1");
  sys.AddUart("ttyS0");
  sys.Node("ttyS0");
  sys.AddUsb("ttyUSB0", "ftdi_sio", "0403", "6001", "KEEP");
  sys.Node("ttyUSB0");
  ProbeAll settings(std::nullopt);
  TComPort port;
  sys.Attach(port);
  port.EnumeratePorts();
  // ttyS1 gets its own COM2; COM1 is the simulator's, so ttyS0 and then the adapter take the
  // lowest free numbers.
  EXPECT_EQ(port.PortList, (std::vector<std::string>{"COM3", "COM2", "COM4", "COM1"}));

  // Replugged, the adapter comes back as ttyUSB3: it keeps COM4.
  fs::remove_all(sys.Sys() + "/class/tty/ttyUSB0");
  fs::remove(sys.Dev() + "/ttyUSB0");
  // The same ids and serial come back on a new USB device and under a new tty name.
  sys.AddUsb("ttyUSB3", "ftdi_sio", "0403", "6001", "KEEP");
  sys.Node("ttyUSB3");
  port.EnumeratePorts();
  EXPECT_EQ(port.PortList, (std::vector<std::string>{"COM3", "COM2", "COM4", "COM1"}));
  EXPECT_EQ(port.DescriptionOf("COM4"), "ftdi_sio USB serial, " + sys.Dev() + "/ttyUSB3");
  // The map entry moves to the new node.
  EXPECT_EQ(sys.Map().Find(4)->path, sys.Dev() + "/ttyUSB3");
}

// FtdiPortNumber numbers the ports itself, with no scan and no device nodes: the UART takes COM1
// and the matching adapter COM2. Only an adapter whose vendor and product both match counts, and
// the literal pair finds the same adapter as the named constants. An empty machine gives 0.
TEST(Discovery, FtdiPortNumberFindsTheDevicesAdapterByItsIds) {
  struct Case {
    const char* vid;
    const char* pid;
    uint8_t expected;
  };
  const Case cases[] = {{FtdiVendorId, VarnexUsbProductId, 2},
                        {"0403", "d8e1", 2},
                        {FtdiVendorId, "6001", 0},
                        {"067b", VarnexUsbProductId, 0}};
  FakeSystem sys;
  sys.AddUart("ttyS0");
  sys.AddUsb("ttyUSB0", "ftdi_sio", "0403", "d8e1", "12345678A");
  TComPort port;
  sys.Attach(port);
  for (const auto& c : cases)
    EXPECT_EQ(port.FtdiPortNumber(c.vid, c.pid), c.expected) << c.vid << ":" << c.pid;
  EXPECT_EQ(sys.Map().Find(1)->path, sys.Dev() + "/ttyS0") << "the UART was numbered first";
  EXPECT_EQ(sys.Map().Find(2)->description, "Varnex USB adapter, " + sys.Dev() + "/ttyUSB0");

  FakeSystem empty;
  TComPort none;
  empty.Attach(none);
  EXPECT_EQ(none.FtdiPortNumber(FtdiVendorId, VarnexUsbProductId), 0);
}

// The adapter without a serial number has no by-id link, so its map entry records the udev link.
// With both links present, the by-id link is stored while the description still shows the udev
// link.
TEST(Discovery, UdevLinkOfTheAdapterNamesItsPort) {
  FakeSystem sys;
  sys.AddUsb("ttyUSB0", "ftdi_sio", "0403", "d8e1", "");
  sys.Node("ttyUSB0");
  fs::create_symlink("ttyUSB0", sys.Dev() + "/varnex0");
  sys.AddUsb("ttyUSB1", "ftdi_sio", "0403", "d8e1", "B7");
  sys.Node("ttyUSB1");
  sys.ById("usb-Varnex-B7-if00-port0", "ttyUSB1");
  fs::create_symlink("ttyUSB1", sys.Dev() + "/varnex1");
  ProbeAll settings(std::nullopt);
  TComPort port;
  sys.Attach(port);
  port.EnumeratePorts();

  ASSERT_EQ(port.PortList, (std::vector<std::string>{"COM1", "COM2"}));
  EXPECT_EQ(port.DescriptionOf("COM1"), "Varnex USB adapter, " + sys.Dev() + "/varnex0");
  EXPECT_EQ(sys.Map().Find(1)->path, sys.Dev() + "/varnex0") << "no by-id link: the udev link";
  EXPECT_EQ(port.DescriptionOf("COM2"), "Varnex USB adapter, " + sys.Dev() + "/varnex1");
  EXPECT_EQ(sys.Map().Find(2)->path, sys.Dev() + "/serial/by-id/usb-Varnex-B7-if00-port0");
  TComPort again;
  sys.Attach(again);
  again.EnumeratePorts();
  EXPECT_EQ(again.PortList, port.PortList) << "the numbers stay on the next scan";
}

// The map decides first. Otherwise COMn maps to the legacy node ttyS(n-1) under the given root, so
// COM3 becomes ttyS2. COM256, a lower-case name, a name without a number and an empty name give no
// path.
TEST(Discovery, DevicePathFollowsTheMapElseTheLegacyUart) {
  TempDir dir;
  PortMap map(dir.File("ports.conf"));
  ASSERT_TRUE(map.Put(12, "usb-x", "/dev/serial/by-id/usb-x", "USB"));
  const std::pair<const char*, std::string> cases[] = {{"COM12", "/dev/serial/by-id/usb-x"},
                                                       {"COM3", "/fake/dev/ttyS2"},
                                                       {"COM256", ""},
                                                       {"com3", ""},
                                                       {"COM", ""},
                                                       {"", ""}};
  for (const auto& [name, path] : cases)
    EXPECT_EQ(DevicePath(name, map, "/fake/dev"), path) << name;
}

// Root may open anything, so the check runs as "nobody" in a child process.
TEST(Discovery, APortTheUserMayNotOpenNamesTheGroup) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to hand a pseudo-terminal to another user";
  FakeSystem sys;
  // Opens the temp folder to others so the unprivileged child can reach the fake sysfs and /dev
  // under it.
  ASSERT_EQ(chmod(fs::path(sys.Sys()).parent_path().c_str(), 0755), 0);
  const std::string pts = sys.MapOnly(4, "Varnex-Simulator (test)");
  const group* dialout = getgrnam("dialout");
  ASSERT_NE(dialout, nullptr);
  // The pseudo-terminal goes to group dialout with mode 0660, so "nobody" lacks access and the
  // report must name that group.
  ASSERT_EQ(chown(pts.c_str(), 0, dialout->gr_gid), 0);
  ASSERT_EQ(chmod(pts.c_str(), 0660), 0);
  PortMap memory("");  // the child cannot read the test's private folder
  ASSERT_TRUE(memory.Put(4, "sim4", pts, "Varnex-Simulator (test)"));
  // AsUnprivileged runs the lambda in the child and returns the text it builds: the first scanned
  // port's problem, the scan log and the outcome of a direct open.
  const std::string report = AsUnprivileged([&] {
    TComPort port;
    port.SetPortMap(&memory);
    port.DiscoveryRoots = sys.Roots();
    const auto log = port.EnumeratePorts();
    std::string text = port.ScannedPorts.empty() ? "" : port.ScannedPorts[0].problem;
    for (const auto& line : log) text += "\n" + line;
    port.PortNumber = 4;
    text += "\nOpen: " + (port.Open() ? std::string("opened") : port.ErrorDetail);
    return text;
  });
  EXPECT_NE(report.find("Open: " + pts + ": Zugriff verweigert (Fehler 13). Keine Berechtigung"),
            std::string::npos)
      << report;
  EXPECT_NE(report.find("sudo usermod -aG dialout $USER"), std::string::npos) << report;
  EXPECT_NE(report.find("Keine Berechtigung"), std::string::npos) << report;
  EXPECT_NE(report.find("Gruppe \"dialout\""), std::string::npos) << report;
  EXPECT_NE(report.find("creating Handle to 'COM4'  failed! (13)"), std::string::npos) << report;
}

}  // namespace

// A change under /dev refreshes the lists from sysfs alone: no port is opened (that would move
// DTR and RTS on a real adapter), and a port in use is listed all the same.
TEST(Discovery, ListingPortsOpensNone) {
  FakeSystem sys;
  sys.AddUart("ttyS0");
  const std::string uart = sys.Node("ttyS0");
  sys.AddUart("ttyS1", "0");  // no UART behind it: never listed
  sys.Node("ttyS1");
  sys.AddUsb("ttyUSB0", "ftdi_sio", "0403", "6001", "A1");
  const std::string usb = sys.Node("ttyUSB0");
  const std::string sim = sys.MapOnly(7, "simulated device");
  ProbeAll settings(std::nullopt);
  Holder shell(sim, true);
  TComPort port;
  sys.Attach(port);

  const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  // IN_OPEN on each node counts every open of it, whether by the scan or by anyone else.
  for (const std::string& node : {uart, usb, sim})
    ASSERT_GE(inotify_add_watch(watch, fs::canonical(node).c_str(), IN_OPEN), 0);
  // Walks the variable-length records: each is an inotify_event followed by len name bytes. The
  // non-blocking read fails once the queue is empty, which ends the loop.
  auto opens = [watch] {
    alignas(inotify_event) char buffer[4096];
    int count = 0;
    for (ssize_t n; (n = read(watch, buffer, sizeof buffer)) > 0;)
      for (ssize_t at = 0; at < n; ++count)
        at += static_cast<ssize_t>(sizeof(inotify_event) +
                                   reinterpret_cast<inotify_event*>(buffer + at)->len);
    return count;
  };

  // ListPorts reads only sysfs and the map, so the held terminal COM7 is listed as well, and the
  // adapter is the virtual port COM2.
  port.ListPorts();
  EXPECT_EQ(opens(), 0);
  EXPECT_EQ(port.PortList, (std::vector<std::string>{"COM1", "COM2", "COM7"}));
  EXPECT_EQ(port.FirstVirtualPort, "COM2");
  EXPECT_EQ(port.NodeOf("COM2"), sys.Dev() + "/ttyUSB0, ftdi_sio USB serial");
  // The explicit scan probes, and finds the terminal someone types into.
  port.EnumeratePorts();
  EXPECT_GT(opens(), 0);
  // COM7 drops out because the terminal is in use.
  EXPECT_EQ(port.PortList, (std::vector<std::string>{"COM1", "COM2"}));
  close(watch);
}

// Two of our programs scanning at once: each one's probe holds the port for a moment, and
// neither may take the other's probe for a user of the port.
TEST(Discovery, ASiblingsProbeIsNoUserOfThePort) {
  FakeSystem sys;
  const std::string node = sys.MapOnly(4, "simulated device");
  ProbeAll settings(std::nullopt);
  TComPort port;
  sys.Attach(port);
  // The read-only descriptor with a shared flock stands for a sibling's probe holding the port;
  // the scan must still list COM4.
  const int probe = open(node.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(probe, 0);
  ASSERT_EQ(flock(probe, LOCK_SH | LOCK_NB), 0);
  port.EnumeratePorts();
  close(probe);
  EXPECT_EQ(port.PortList, std::vector<std::string>{"COM4"});

  // The /proc snapshot of a scan saw a program on the port that has gone since.
  std::optional<PortUsers> seen;
  {
    // The /proc snapshot taken while Holder runs names it as a user of the node. Once it is gone,
    // UseRefusal given that stale snapshot refuses nothing.
    Holder brief(node, false);
    seen = PortUsers::Gather();
    ASSERT_NE(seen->HoldersOf(node), "");
  }
  EXPECT_FALSE(UseRefusal(node, sys.Roots(), seen).has_value());
}
