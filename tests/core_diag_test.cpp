// What the diagnostics program reports: the system line, the serial devices of a sysfs tree the
// test lays out, the modem lines and the line settings of a port.
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <filesystem>

#include "ReceivedLines.h"
#include "SystemFacts.h"
#include "TermiosNames.h"
#include "TestPaths.h"
#include "misc_functions.h"

using namespace varnex;
using namespace varnex::diag;
using namespace varnex::test;
namespace fs = std::filesystem;

namespace {

TEST(DiagSystem, DistributionFromOsRelease) {
  struct Case {
    const char* text;
    const char* name;
  } cases[] = {
      {"NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 "
       "(bookworm)\"\nVERSION=\"12\"\n",
       "Debian GNU/Linux 12 (bookworm)"},
      {"NAME=Fedora\nVERSION='39 (Workstation)'\n", "Fedora 39 (Workstation)"},
      {"# PRETTY_NAME=commented\nNAME=\"Say \\\"hi\\\"\"\n", "Say \"hi\""},
      {"ID=alpine", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(DistributionName(c.text), c.name) << c.text;
}

TEST(DiagSystem, FirstOsReleaseThatNamesOneAndTheKernel) {
  TempDir dir;
  ASSERT_TRUE(WriteFileAtomic(dir.File("empty"), "ID=x\n"));
  ASSERT_TRUE(WriteFileAtomic(dir.File("lib"), "PRETTY_NAME=\"Testix 1\"\n"));
  const LinuxSystem system =
      ReadLinuxSystem({dir.File("missing"), dir.File("empty"), dir.File("lib")});
  EXPECT_EQ(system.distribution, "Testix 1");
  utsname u{};
  ASSERT_EQ(uname(&u), 0);
  EXPECT_EQ(system.release, u.release);
  EXPECT_EQ(system.version, u.version);
  EXPECT_EQ(system.machine, u.machine);
  EXPECT_EQ(ReadLinuxSystem({dir.File("missing")}).distribution, "Linux");
  EXPECT_EQ(SystemLine({"Testix 1", "6.1.0-18-amd64", "#1 SMP", "x86_64"}),
            "Testix 1 (Kernel 6.1.0-18-amd64, Build #1 SMP) (x86_64)");
}

// A sysfs tree and /dev folder with the links the kernel makes for a UART behind a serial-base
// port device and for a USB serial adapter.
class FakeSysfs {
 public:
  // The class folder exists from the start because the report opens it before it looks at any
  // port.
  FakeSysfs() { fs::create_directories(Sys() + "/class/tty"); }
  std::string Sys() const { return dir_.Path() + "sys"; }

  // Lays out one platform device bound to serial8250, a port device under it bound to serial-base,
  // and the tty entry below that. An empty fifo or rxTrigger leaves that attribute out, which is
  // how the report test gets ports without FIFO figures.
  void Uart(const std::string& tty, const std::string& type, const std::string& fifo,
            const std::string& rxTrigger) {
    // Every call reuses the same platform device, and Bound adds its links only once, so several
    // UARTs can share it.
    const std::string platform =
        Bound(Sys() + "/devices/platform/serial8250", "platform", "serial8250");
    const std::string port = Bound(platform + "/serial8250:0." + tty, "serial-base", "port");
    const std::string entry = Entry(port, tty);
    Attr(entry + "/type", type);
    if (!fifo.empty()) Attr(entry + "/xmit_fifo_size", fifo);
    if (!rxTrigger.empty()) Attr(entry + "/rx_trig_bytes", rxTrigger);
  }
  // The USB device path is fixed, so one FakeSysfs holds one USB port. The tty sits under an
  // interface device bound to the usb-serial bus, while the id, manufacturer and product strings
  // live on the USB device above it.
  void Usb(const std::string& tty, const std::string& vid, const std::string& pid,
           const std::string& product) {
    const std::string usb = Sys() + "/devices/pci0000:00/usb1/1-1";
    fs::create_directories(usb);
    Attr(usb + "/idVendor", vid);
    Attr(usb + "/idProduct", pid);
    Attr(usb + "/manufacturer", "FTDI");
    Attr(usb + "/product", product);
    Entry(Bound(usb + "/1-1:1.0/" + tty, "usb-serial", "ftdi_sio"), tty);
  }
  // A device node with the given mode.
  std::string Node(const std::string& name, mode_t mode) {
    fs::create_directories(dir_.Path() + "dev");
    const std::string path = dir_.Path() + "dev/" + name;
    EXPECT_TRUE(WriteFileAtomic(path, ""));
    chmod(path.c_str(), mode);
    return path;
  }

 private:
  // Values end in a newline as sysfs attributes do; the expected report lines show them without
  // it.
  static void Attr(const std::string& file, const std::string& value) {
    ASSERT_TRUE(WriteFileAtomic(file, value + "\n"));
  }
  // Gives the device the driver and subsystem links through which the report finds its driver
  // name. The existence check lets several ports share one device, since a second create_symlink
  // on the same path would throw.
  std::string Bound(const std::string& device, const std::string& bus, const std::string& driver) {
    const std::string drivers = Sys() + "/bus/" + bus + "/drivers/" + driver;
    fs::create_directories(drivers);
    fs::create_directories(device);
    if (!fs::exists(device + "/driver")) {
      fs::create_symlink(drivers, device + "/driver");
      fs::create_symlink(Sys() + "/bus/" + bus, device + "/subsystem");
    }
    return device;
  }
  // Links the tty folder back to its device and publishes it under class/tty, where the report
  // starts. Calling it twice for one tty name throws on the existing link.
  std::string Entry(const std::string& device, const std::string& tty) {
    const std::string entry = device + "/tty/" + tty;
    fs::create_directories(entry);
    fs::create_symlink(device, entry + "/device");
    fs::create_symlink(entry, Sys() + "/class/tty/" + tty);
    return entry;
  }

  TempDir dir_;
};

// "-rw-rw---- <owner> <group>, this user: read/write" for a node this test made.
std::string Access(const std::string& mode) {
  // Owner and group are those of the test process because it created the nodes. The owner bits are
  // rw in every mode the test uses, hence the fixed "read/write".
  return mode + " " + getpwuid(getuid())->pw_name + " " + getgrgid(getgid())->gr_name +
         ", this user: read/write";
}

// Output follows the order of the scanned ports, not the order in sysfs, and the repeated COM1
// appears once. Type 4 is reported as 16550A with both FIFO figures, and type 1 as 8250 with the
// FIFO disabled and only TX shown. ttyS3 has a name yet is type 0, so it is summed up with the
// nameless ttyS2 in the closing line. COM5 has neither entry nor node, so its line ends in the
// ENOENT text.
TEST(DiagSerialDevices, EveryPortWithWhatSysfsTellsOfIt) {
  FakeSysfs sys;
  sys.Uart("ttyS0", "4", "16", "8");
  sys.Uart("ttyS1", "1", "1", "");
  sys.Uart("ttyS2", "0", "", "");
  sys.Uart("ttyS3", "0", "", "");
  sys.Usb("ttyUSB0", "0403", "6001", "FT232R USB UART");
  const std::string s0 = sys.Node("ttyS0", 0660), s1 = sys.Node("ttyS1", 0600),
                    s2 = sys.Node("ttyS2", 0660), s3 = sys.Node("ttyS3", 0660),
                    usb = sys.Node("ttyUSB0", 0666);
  // A path in the fake /dev that has no node and no sysfs entry.
  const std::string gone = fs::path(s0).parent_path().string() + "/ttyACM0";
  const std::vector<ScannedPort> ports = {
      {"COM1", s0, "", ""},  {"COM2", s1, "", ""},   {"", s2, "", ""},     {"COM4", s3, "", ""},
      {"COM3", usb, "", ""}, {"COM5", gone, "", ""}, {"COM1", s0, "", ""},  // probed again by the
                                                                            // fallback
  };
  // The report opens with an empty line and a line naming the class folder it read.
  const auto lines = SerialDeviceReport(ports, sys.Sys());
  const std::vector<std::string> expected = {
      "",
      "Opened '" + sys.Sys() + "/class/tty' ...",
      "COM1 = " + s0 + ": driver serial8250, UART 16550A, Fifo enabled (RX:8, TX:16), " +
          Access("-rw-rw----"),
      "COM2 = " + s1 + ": driver serial8250, UART 8250, Fifo disabled (TX:1), " +
          Access("-rw-------"),
      "COM3 = " + usb + ": driver ftdi_sio, USB 0403:6001 FTDI FT232R USB UART, " +
          Access("-rw-rw-rw-"),
      "COM5 = " + gone + ": no sysfs entry, node missing: " + ErrnoText(ENOENT),
      "2 legacy port node(s) without UART (sysfs type 0) left out: " + s2 + " ... " + s3,
  };
  EXPECT_EQ(lines, expected);
}

// A pseudo-terminal has no sysfs entry under the real /sys. Only the start of its line is
// compared, because the mode, owner and group after "crw" depend on the machine. A root without
// class/tty yields only the empty line and the failure with its errno number.
TEST(DiagSerialDevices, PseudoTerminalAndNoTtyClass) {
  RawLine line;
  const auto lines = SerialDeviceReport({{"COM7", line.Path(), "", ""}}, "/sys");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[2].rfind("COM7 = " + line.Path() + ": pseudo-terminal, no sysfs entry, crw", 0),
            0u)
      << lines[2];

  TempDir empty;
  EXPECT_EQ(SerialDeviceReport({}, empty.Path() + "sys"),
            (std::vector<std::string>{"", "Failed to open " + empty.Path() + "sys/class/tty ! (" +
                                              std::to_string(ENOENT) + ")"}));
}

// Names come in a fixed order, each followed by a space. 0x0F names nothing while 0xFF names all
// four, so the four status bits lie above the low four bits.
TEST(DiagPort, ModemStatusNames) {
  const std::pair<uint32_t, const char*> cases[] = {
      {0, ""},
      {ModemCtsOn, "MS_CTS_ON "},
      {ModemRlsdOn | ModemDsrOn, "MS_DSR_ON MS_RLSD_ON "},
      {0xFF, "MS_CTS_ON MS_DSR_ON MS_RING_ON MS_RLSD_ON "},
      {0x0F, ""},
  };
  for (const auto& [status, names] : cases) EXPECT_EQ(ModemStatusNames(status), names) << status;
}

// Every label is padded to twelve columns, and each flag word is shown in decimal followed by its
// names.
TEST(DiagPort, LineSettingsLinesArePaddedDecimalFields) {
  termios t{};
  t.c_iflag = 1;
  t.c_oflag = 2;
  t.c_cflag = CS8 | CREAD | CLOCAL;
  cfsetospeed(&t, B19200);  // the speed lives in c_cflag too
  cfsetispeed(&t, B19200);
  t.c_lflag = 3;
  t.c_line = 0;
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 5;
  t.c_cc[VINTR] = 3;
  t.c_cc[VQUIT] = 28;
  t.c_cc[VERASE] = 127;
  t.c_cc[VKILL] = 21;
  t.c_cc[VEOF] = 4;
  t.c_cc[VEOL] = 0;
  t.c_cc[VSTART] = 17;
  t.c_cc[VSTOP] = 19;
  t.c_cc[VSUSP] = 26;
  // The expected c_cflag number is taken from the struct, since cfsetospeed and cfsetispeed add
  // speed bits to it.
  const std::string cflag = std::to_string(t.c_cflag);
  const std::vector<std::string> expected = {
      "OSpeed:     19200",
      "ISpeed:     19200",
      "c_iflag:    1 = IGNBRK",
      "c_oflag:    2 = OLCUC",
      "c_cflag:    " + cflag + " = B19200 CS8 CREAD CLOCAL",
      "c_lflag:    3 = ISIG ICANON",
      "c_line:     0",
      "VMIN:       1",
      "VTIME:      5",        "VINTR:      3",     "VQUIT:      28", "VERASE:     127",
      "VKILL:      21",       "VEOF:       4",     "VEOL:       0",  "VSTART:     17",
      "VSTOP:      19",       "VSUSP:      26"};
  EXPECT_EQ(LineSettingsLines(t), expected);
}

// With the Linux values, 2237 is B9600 (13) + CS8 (48) + CREAD (128) + CLOCAL (2048). Speed and
// character size are always named, so 0 gives "B0 CS5". A bare CBAUDEX shows as BOTHER, and bits
// without a name show in hex. Multi-bit output fields come out in the order NL, CR, TAB, whatever
// order they were or-ed in.
TEST(DiagPort, TermiosFlagNames) {
  const struct {
    TermiosWord word;
    tcflag_t value;
    const char* names;
  } cases[] = {
      {TermiosWord::Control, 2237, "B9600 CS8 CREAD CLOCAL"},
      {TermiosWord::Control, 0, "B0 CS5"},
      {TermiosWord::Control, B115200 | CS7 | CSTOPB | PARENB | PARODD | HUPCL | CRTSCTS,
       "B115200 CS7 CSTOPB PARENB PARODD HUPCL CRTSCTS"},
      {TermiosWord::Control, CBAUDEX | CS8, "BOTHER CS8"},
      // The input speed field, 16 bits up, when it differs from the output speed.
      {TermiosWord::Control, B9600 | CS8 | (B4800 << 16) | CMSPAR, "B9600 CS8 CIBAUD=B4800 CMSPAR"},
      {TermiosWord::Input, 0, ""},
      {TermiosWord::Input, ICRNL | IXON | IUTF8, "ICRNL IXON IUTF8"},
      {TermiosWord::Input, IGNPAR | 0x40000000, "IGNPAR 0x40000000"},
      {TermiosWord::Output, OPOST | ONLCR, "OPOST ONLCR"},
      {TermiosWord::Output, CR2 | TAB3 | NL1, "NL1 CR2 TAB3"},
      {TermiosWord::Local, ISIG | ICANON | ECHO | ECHOE | ECHOK | ECHOCTL | ECHOKE | IEXTEN,
       "ISIG ICANON ECHO ECHOE ECHOK ECHOCTL ECHOKE IEXTEN"},
      {TermiosWord::Local, 0, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TermiosFlagNames(c.word, c.value), c.names)
        << static_cast<int>(c.word) << " " << c.value;
}

// ACK and NAK become lines of their own at once, so "Received ACK" comes before the line it
// arrived inside. CR before LF is dropped, and other control bytes turn into names in angle
// brackets. Text without a line end stays pending across reads, and the NUL case uses an explicit
// length so its first byte is kept. Bytes 0x81 and 0x9D are shown as hex, while 0xE4 and 0xFA come
// out as two bytes each.
TEST(DiagReceive, ControlBytesAreEscapedAndLinesCollected) {
  const struct {
    std::vector<std::string> chunks;  // bytes of successive reads
    std::vector<std::string> lines;   // the lines they complete, in order
    std::string pending;
  } cases[] = {
      {{"AB\r\n"}, {"AB"}, ""},
      {{"A\x06", "B\r\n"}, {"Received ACK", "AB"}, ""},
      {{"\x15"}, {"Received NAK"}, ""},
      {{"x\x01y\x1B[0m\x7F\n"}, {"x<SOH>y<ESC>[0m<DEL>"}, ""},
      {{std::string("\0\x04\x05\x1F", 4)}, {}, "<NUL><EOT><ENQ><US>"},
      {{"\x81\x9D\xE4\xFA\n"}, {"<81><9D>\xC3\xA4\xC3\xBA"}, ""},
      {{"\t", "lang"}, {}, "<HT>lang"},
  };
  for (const auto& c : cases) {
    ReceivedLines received;
    std::vector<std::string> lines;
    for (const std::string& chunk : c.chunks) {
      // Take works on raw bytes and returns only the lines this chunk completed.
      const auto more = received.Take(reinterpret_cast<const uint8_t*>(chunk.data()), chunk.size());
      lines.insert(lines.end(), more.begin(), more.end());
    }
    EXPECT_EQ(lines, c.lines) << c.chunks.front();
    EXPECT_EQ(received.Pending(), c.pending) << c.chunks.front();
  }
  // Printable ASCII and bytes from 0xA0 up get no escape.
  EXPECT_EQ(ControlByteEscape('A'), "");
  EXPECT_EQ(ControlByteEscape(0xA0), "");
}

// Before Open the port has no handle, so the block is a single line carrying EBADF. After opening
// the pseudo-terminal, the block has the 18 lines of LineSettingsLines, and the checks pin the
// default speed of 9600 and zero VMIN and VTIME.
TEST(DiagPort, BlockAndLineStatusOfARealPort) {
  RawLine line;
  TRuvolt link;
  line.Attach(link);
  EXPECT_EQ(LineSettingsBlock(link.Port),
            (std::vector<std::string>{"Could not GetCommState (" + std::to_string(EBADF) + ") !"}));
  ASSERT_TRUE(link.Port.Open());
  const auto block = LineSettingsBlock(link.Port);
  ASSERT_EQ(block.size(), 18u);
  EXPECT_EQ(block[0], "OSpeed:     9600");
  EXPECT_EQ(block[1], "ISpeed:     9600");
  EXPECT_EQ(block[7], "VMIN:       0");
  EXPECT_EQ(block[8], "VTIME:      0");
  // A pseudo-terminal has no modem lines to raise or read.
  EXPECT_EQ(LineStatusLine(link.Port),
            "LineStatus: (no modem lines) , raise RTS -> (no modem lines) ");
}

}  // namespace
