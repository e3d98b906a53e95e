/*
 * Gathers what the diagnostics window reports about the host and its serial ports. The
 * distribution and kernel come from os-release files and uname. Each scanned port gets one line
 * from the sysfs tty class: driver, UART type, FIFO sizes, USB identity and node permissions. The
 * modem lines are read in two control-line states, and a port's termios settings are shown as
 * aligned labelled fields. The helpers read sysfs attributes as trimmed text and turn an
 * unreadable file or failing filesystem call into an empty or unchanged value, so missing facts
 * leave gaps in the report rather than stopping it.
 */
#include "SystemFacts.h"
#include <grp.h>
#include <linux/serial.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <utility>

#include "TermiosNames.h"
#include "misc_functions.h"

namespace varnex::diag {

namespace fs = std::filesystem;

// Indexed by a bool: entry 0 when the transmit FIFO size is 0 or 1, entry 1 when it is larger.
const std::array<const char*, 2> FifoText = {" Fifo disabled", " Fifo enabled"};

namespace {

// Pseudo-terminal slaves (UNIX98_PTY_SLAVE_MAJOR and the seven majors after it).
constexpr unsigned PtySlaveMajorFirst = 136;
constexpr unsigned PtySlaveMajorLast = 143;

// An unreadable attribute file gives the empty string, which every caller here treats as
// "attribute absent"; trailing newlines, CRs and spaces are stripped so values compare as plain
// words.
std::string Attribute(const std::string& path) {
  std::string text;
  if (!ReadFileBytes(path, text)) return {};
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
    text.pop_back();
  return text;
}

bool IsDir(const std::string& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

bool Exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

// Resolving symlinks makes ports reached under different names compare equal; when resolution
// fails the path comes back unchanged rather than empty.
std::string Canonical(const std::string& path) {
  std::error_code ec;
  const fs::path real = fs::canonical(path, ec);
  return ec ? path : real.string();
}

// Strips one pair of matching quotes from an os-release value. Inside double quotes a backslash is
// dropped and the character after it kept, so "a\"b" gives a"b. A backslash right before the
// closing quote stays, and single-quoted text keeps every character.
std::string Unquoted(std::string value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    const char quote = value.front();
    std::string plain;
    for (size_t i = 1; i + 1 < value.size(); ++i) {
      if (quote == '"' && value[i] == '\\' && i + 2 < value.size()) ++i;
      plain += value[i];
    }
    return plain;
  }
  return value;
}

// The driver of a tty's device: the first bound driver up from it, passing over the
// "serial-base" port devices that new kernels put between a UART and its driver.
std::string DriverOf(const std::string& deviceDir, const std::string& sysfsRoot) {
  // Climbs from the resolved device directory towards the root, stopping once the path is no
  // longer than sysfsRoot. The first directory with a driver link whose subsystem is not
  // serial-base gives the driver name.
  for (fs::path dir = Canonical(deviceDir); dir.string().size() > sysfsRoot.size();
       dir = dir.parent_path()) {
    const std::string d = dir.string();
    if (Exists(d + "/driver") && fs::path(Canonical(d + "/subsystem")).filename() != "serial-base")
      return fs::path(Canonical(d + "/driver")).filename().string();
  }
  return {};
}

// "USB 0403:6001 FTDI FT232R USB UART" for a tty on a USB device; empty for the others.
std::string UsbOf(const std::string& deviceDir, const std::string& sysfsRoot) {
  // The nearest ancestor with an idVendor attribute counts as the USB device. Manufacturer and
  // product are appended only when readable, so a bare "USB 0403:6001" is possible.
  for (fs::path dir = Canonical(deviceDir); dir.string().size() > sysfsRoot.size();
       dir = dir.parent_path()) {
    const std::string d = dir.string();
    const std::string vid = Attribute(d + "/idVendor");
    if (vid.empty()) continue;
    std::string text = "USB " + vid + ":" + Attribute(d + "/idProduct");
    for (const char* name : {"/manufacturer", "/product"})
      if (const std::string value = Attribute(d + name); !value.empty()) text += " " + value;
    return text;
  }
  return {};
}

std::string ModeText(mode_t mode) {
  std::string text = S_ISCHR(mode) ? "c" : S_ISBLK(mode) ? "b" : S_ISDIR(mode) ? "d" : "-";
  const char* letters = "rwxrwxrwx";
  // Tests the nine permission bits from 0400 down by shifting, so a character node with mode 0660
  // gives "crw-rw----".
  for (int bit = 0; bit < 9; ++bit) text += (mode & (0400u >> bit)) ? letters[bit] : '-';
  return text;
}

// "crw-rw---- root dialout, this user: read/write".
std::string AccessText(const std::string& node, const struct stat& st) {
  // Failed owner or group lookups fall back to the numeric ids. access() checks read and write
  // together, so read-only access counts as "no access".
  const passwd* owner = getpwuid(st.st_uid);
  const group* grp = getgrgid(st.st_gid);
  return ModeText(st.st_mode) + " " + (owner ? owner->pw_name : std::to_string(st.st_uid)) + " " +
         (grp ? grp->gr_name : std::to_string(st.st_gid)) +
         ", this user: " + (access(node.c_str(), R_OK | W_OK) == 0 ? "read/write" : "no access");
}

}  // namespace

// Lines without '=' and comment lines are skipped, and a repeated key overrides an earlier one.
// PRETTY_NAME wins; otherwise NAME plus VERSION; otherwise NAME alone, which may be empty.
std::string DistributionName(const std::string& osReleaseText) {
  std::string pretty, name, version;
  size_t start = 0;
  while (start < osReleaseText.size()) {
    size_t end = osReleaseText.find('\n', start);
    if (end == std::string::npos) end = osReleaseText.size();
    const std::string line = osReleaseText.substr(start, end - start);
    start = end + 1;
    const size_t eq = line.find('=');
    if (eq == std::string::npos || line[0] == '#') continue;
    const std::string key = line.substr(0, eq);
    const std::string value = Unquoted(line.substr(eq + 1));
    if (key == "PRETTY_NAME") pretty = value;
    if (key == "NAME") name = value;
    if (key == "VERSION") version = value;
  }
  if (!pretty.empty()) return pretty;
  if (!name.empty() && !version.empty()) return name + " " + version;
  return name;
}

LinuxSystem ReadLinuxSystem(const std::vector<std::string>& osReleaseFiles) {
  LinuxSystem system;
  for (const auto& file : osReleaseFiles) {
    std::string text;
    // Files are tried in order, and the assignment inside the condition keeps the first non-empty
    // name and ends the search.
    if (ReadFileBytes(file, text) && !(system.distribution = DistributionName(text)).empty()) break;
  }
  if (system.distribution.empty()) system.distribution = "Linux";
  utsname u{};
  // When uname fails, release, version and machine stay empty and SystemLine prints them empty.
  if (uname(&u) == 0) {
    system.release = u.release;
    system.version = u.version;
    system.machine = u.machine;
  }
  return system;
}

std::string SystemLine(const LinuxSystem& s) {
  return s.distribution + " (Kernel " + s.release + ", Build " + s.version + ") (" + s.machine +
         ")";
}

std::string UartTypeName(int type) {
  static const std::pair<int, const char*> names[] = {
      {PORT_8250, "8250"},       {PORT_16450, "16450"},   {PORT_16550, "16550"},
      {PORT_16550A, "16550A"},   {PORT_CIRRUS, "Cirrus"}, {PORT_16650, "16650"},
      {PORT_16650V2, "16650V2"}, {PORT_16750, "16750"},   {PORT_STARTECH, "Startech"},
      {PORT_16C950, "16C950"},   {PORT_16654, "16654"},   {PORT_16850, "16850"},
      {PORT_RSA, "RSA"}};
  for (const auto& [number, name] : names)
    if (number == type) return name;
  // An unknown number stays visible, e.g. "type 99", instead of being dropped.
  return "type " + std::to_string(type);
}

std::vector<std::string> SerialDeviceReport(const std::vector<ScannedPort>& ports,
                                            const std::string& sysfsRoot) {
  // The report begins with an empty line ahead of the header.
  std::vector<std::string> lines{""};
  const std::string classDir = sysfsRoot + "/class/tty";
  if (!IsDir(classDir)) {
    // The number shown is always ENOENT's, because IsDir gives no error code. No port lines
    // follow.
    lines.push_back("Failed to open " + classDir + " ! (" + std::to_string(ENOENT) + ")");
    return lines;
  }
  lines.push_back("Opened '" + classDir + "' ...");
  // DriverOf and UsbOf compare path lengths against this resolved root, so it must be canonical
  // like the paths they climb.
  const std::string root = Canonical(sysfsRoot);
  std::set<std::string> reported;
  std::vector<std::string> withoutUart;
  for (const auto& port : ports) {
    if (port.path.empty()) continue;
    const std::string node = Canonical(port.path);
    // Keying by the resolved node also merges two names that point to one node.
    if (!reported.insert(node).second) continue;  // the fallback probing may list it again
    const std::string ttyDir = classDir + "/" + fs::path(node).filename().string();
    struct stat st {};
    const bool present = stat(node.c_str(), &st) == 0;
    // errno is saved at once because the sysfs reads below may overwrite it before the
    // missing-node text is built.
    const int statError = errno;

    std::string facts;
    if (IsDir(ttyDir)) {
      const std::string type = Attribute(ttyDir + "/type");
      // A sysfs type of 0 marks a port node with no UART behind it. Such nodes are gathered for
      // one summary line instead of a line each.
      if (type == "0") {
        withoutUart.push_back(node);
        continue;
      }
      const std::string driver = DriverOf(ttyDir + "/device", root);
      facts = "driver " + (driver.empty() ? std::string("?") : driver);
      if (!type.empty()) facts += ", UART " + UartTypeName(std::atoi(type.c_str()));
      if (const std::string tx = Attribute(ttyDir + "/xmit_fifo_size"); !tx.empty()) {
        const std::string rx = Attribute(ttyDir + "/rx_trig_bytes");
        // For example, xmit_fifo_size 16 and rx_trig_bytes 8 give ", Fifo enabled (RX:8, TX:16)";
        // without rx_trig_bytes the RX part is left out.
        facts += std::string(",") + FifoText[std::atoi(tx.c_str()) > 1] + " (" +
                 (rx.empty() ? "" : "RX:" + rx + ", ") + "TX:" + tx + ")";
      }
      if (const std::string usb = UsbOf(ttyDir + "/device", root); !usb.empty())
        facts += ", " + usb;
    } else {
      // st is zero-initialised, so a missing node is not a character device and gets the plain
      // wording. A present character node whose major is within 136 to 143 is named a
      // pseudo-terminal.
      const unsigned major = present ? ::major(st.st_rdev) : 0;
      facts = S_ISCHR(st.st_mode) && major >= PtySlaveMajorFirst && major <= PtySlaveMajorLast
                  ? "pseudo-terminal, no sysfs entry"
                  : "no sysfs entry";
    }
    // A present node gets its permissions and this process's access; a missing one gets the saved
    // stat error.
    facts += present ? ", " + AccessText(node, st) : ", node missing: " + ErrnoText(statError);
    lines.push_back((port.name.empty() ? "" : port.name + " = ") + node + ": " + facts);
  }
  // The summary gives the count, the first node, and for more than one node the last, joined by "
  // ... ".
  if (!withoutUart.empty())
    lines.push_back(
        std::to_string(withoutUart.size()) +
        " legacy port node(s) without UART (sysfs type 0) left out: " + withoutUart.front() +
        (withoutUart.size() > 1 ? " ... " + withoutUart.back() : ""));
  return lines;
}

std::string ModemStatusNames(uint32_t status) {
  // Each name ends with a space so set bits concatenate; a status with none of these bits gives
  // the empty string.
  static const std::pair<uint32_t, const char*> names[] = {{ModemCtsOn, "MS_CTS_ON "},
                                                           {ModemDsrOn, "MS_DSR_ON "},
                                                           {ModemRingOn, "MS_RING_ON "},
                                                           {ModemRlsdOn, "MS_RLSD_ON "}};
  std::string text;
  for (const auto& [bit, name] : names)
    if (status & bit) text += name;
  return text;
}

std::string LineStatusLine(TComPort& port) {
  auto lines = [&port] {
    uint32_t status = 0;
    return port.GetModemStatus(status) ? ModemStatusNames(status)
                                       : std::string("(no modem lines) ");
  };
  std::string text = "LineStatus: ";
  // The modem lines are read in the first control-line state and again after switching to the
  // second, which the text labels as raising RTS. Any reading that fails shows "(no modem lines)".
  // The port is left in the second state.
  port.SetControlLines(false, true);
  text += lines();
  port.SetControlLines(true, false);
  text += ", raise RTS -> ";
  return text + lines();
}

namespace {

uint32_t BitsPerSecond(speed_t speed) {
  // Maps termios speed codes to bit/s, e.g. B9600 to 9600; B0 maps to 0.
  static const std::pair<speed_t, uint32_t> speeds[] = {{B0, 0},
                                                        {B50, 50},
                                                        {B75, 75},
                                                        {B110, 110},
                                                        {B134, 134},
                                                        {B150, 150},
                                                        {B200, 200},
                                                        {B300, 300},
                                                        {B600, 600},
                                                        {B1200, 1200},
                                                        {B1800, 1800},
                                                        {B2400, 2400},
                                                        {B4800, 4800},
                                                        {B9600, 9600},
                                                        {B19200, 19200},
                                                        {B38400, 38400},
                                                        {B57600, 57600},
                                                        {B115200, 115200},
                                                        {B230400, 230400},
                                                        {B460800, 460800},
                                                        {B500000, 500000},
                                                        {B576000, 576000},
                                                        {B921600, 921600},
                                                        {B1000000, 1000000},
                                                        {B1152000, 1152000},
                                                        {B1500000, 1500000},
                                                        {B2000000, 2000000},
                                                        {B2500000, 2500000},
                                                        {B3000000, 3000000},
                                                        {B3500000, 3500000},
                                                        {B4000000, 4000000}};
  for (const auto& [code, bits] : speeds)
    if (code == speed) return bits;
  return speed;  // a speed given in bit/s already
}

std::string Field(const char* label, unsigned long value) {
  std::string text = std::string(label) + ":";
  // Pads "label:" to LabelWidth so the values line up; a longer label is kept whole with no
  // padding.
  if (text.size() < LabelWidth) text.resize(LabelWidth, ' ');
  return text + std::to_string(value);
}

// A flag word in decimal, then its names: "c_cflag:    2237 = B9600 CS8 CREAD CLOCAL".
std::string FlagField(const char* label, TermiosWord word, tcflag_t value) {
  const std::string names = TermiosFlagNames(word, value);
  return Field(label, value) + (names.empty() ? "" : " = " + names);
}

}  // namespace

std::vector<std::string> LineSettingsLines(const termios& t) {
  // Order of the block: output and input speed, the four flag words with their names, the line
  // discipline, then one field per control character.
  std::vector<std::string> lines = {Field("OSpeed", BitsPerSecond(cfgetospeed(&t))),
                                    Field("ISpeed", BitsPerSecond(cfgetispeed(&t))),
                                    FlagField("c_iflag", TermiosWord::Input, t.c_iflag),
                                    FlagField("c_oflag", TermiosWord::Output, t.c_oflag),
                                    FlagField("c_cflag", TermiosWord::Control, t.c_cflag),
                                    FlagField("c_lflag", TermiosWord::Local, t.c_lflag),
                                    Field("c_line", t.c_line)};
  static const std::pair<const char*, int> characters[] = {
      {"VMIN", VMIN},     {"VTIME", VTIME}, {"VINTR", VINTR}, {"VQUIT", VQUIT},
      {"VERASE", VERASE}, {"VKILL", VKILL}, {"VEOF", VEOF},   {"VEOL", VEOL},
      {"VSTART", VSTART}, {"VSTOP", VSTOP}, {"VSUSP", VSUSP}};
  // Control characters are printed as numbers, so a VMIN of 1 shows as 1.
  for (const auto& [label, index] : characters) lines.push_back(Field(label, t.c_cc[index]));
  return lines;
}

std::vector<std::string> LineSettingsBlock(const TComPort& port) {
  termios settings{};
  if (!port.GetLineSettings(settings)) {
    // errno is read before any other call can change it; a failed read yields this single line
    // instead of the settings.
    const int error = errno;
    return {"Could not GetCommState (" + std::to_string(error) + ") !"};
  }
  return LineSettingsLines(settings);
}

}  // namespace varnex::diag
