/*
 * Resolves COM names to device nodes and reports on the last scan. PortPath, NodeOf and DevicePath
 * go through the port map (the object's own when set, PortMap::Default() otherwise) and then the
 * system's native path. DescriptionOf and UnusablePorts read only ScannedPorts, while NodeOf falls
 * back to the map for names the scan missed. PortNumberFromName accepts only the exact forms COM1
 * to COM255, and IsCandidatePort filters serial device names by keyword.
 */
#include "ComPort.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iterator>
#include <system_error>

#include "PortMap.h"
#include "TextMark.h"
#include "misc_functions.h"

namespace varnex {

TComPort::TComPort() = default;

TComPort::~TComPort() { Close(); }

// Without a map of its own the port uses the shared default.
PortMap& TComPort::Map() const { return map_ ? *map_ : PortMap::Default(); }

std::string TComPort::PortPath() const {
  return PortNumber == 0 ? std::string() : DevicePath("COM" + std::to_string(PortNumber), Map(),
                                                      DiscoveryRoots.dev);
}

std::string TComPort::DescriptionOf(const std::string& name) const {
  for (const auto& p : ScannedPorts)
    if (p.name == name) return p.description;
  return {};
}

std::string TComPort::NodeOf(const std::string& name) const {
  // The first scanned port with this name and a non-empty node wins, as "/dev/ttyUSB0, FTDI USB
  // serial", or the node alone when it has no kind.
  for (const auto& p : ScannedPorts)
    if (p.name == name && !p.node.empty()) return p.kind.empty() ? p.node : p.node + ", " + p.kind;
  const std::string path = DevicePath(name, Map(), DiscoveryRoots.dev);
  std::error_code ec;
  // A failed existence check counts as missing, so the name gets no node.
  if (path.empty() || !std::filesystem::exists(path, ec)) return {};
  const auto entry = Map().Find(PortNumberFromName(name));
  if (!entry || entry->description.empty()) return path;
  // A description from a scan names the node already ("built-in serial port, /dev/ttyS0").
  std::string what = entry->description;
  const std::string named = ", " + path;
  // "built-in serial port, /dev/ttyS0" for /dev/ttyS0 loses its tail and gives "/dev/ttyS0,
  // built-in serial port"; a description that is just the path gives the path once.
  if (what.ends_with(named)) what.erase(what.size() - named.size());
  return what == path ? path : path + ", " + what;
}

std::vector<std::string> TComPort::UnusablePorts() const {
  std::vector<std::string> lines;
  for (const auto& p : ScannedPorts) {
    if (p.problem.empty()) continue;
    // Most reasons begin with the node already.
    const bool named = p.problem.rfind(p.node, 0) == 0 || p.problem.rfind(p.path, 0) == 0;
    const std::string problem = named ? p.problem : Compose("%1: %2", {p.node, p.problem});
    lines.push_back(p.name.empty() ? problem : Compose("%1 – %2", {p.name, problem}));
  }
  return lines;
}

std::string TComPort::UnusablePortsText(const std::string& lineBreak) const {
  constexpr size_t MaxLines = 10;
  const auto lines = UnusablePorts();
  if (lines.empty()) return {};
  std::string text = VX_TRANSLATE_NOOP("Host", "Nicht verwendbare Schnittstellen:");
  // Twelve lines give the heading, ten lines and "...".
  for (size_t i = 0; i < lines.size() && i < MaxLines; ++i) text += lineBreak + lines[i];
  if (lines.size() > MaxLines) text += lineBreak + "...";
  return text;
}

std::string DevicePath(const std::string& portName, const PortMap& map,
                       const std::string& devRoot) {
  const int n = TComPort::PortNumberFromName(portName);
  if (n == 0) return {};
  // A port map entry overrides the system's node for that number.
  if (auto entry = map.Find(n)) return entry->path;
  return NativePortPath(n, devRoot);
}

std::string TickLine(const std::string& text) {
  // Joined, so that a window translates the text and keeps the count.
  return Joined({std::to_string(GetTickCount()), ": ", text});
}

bool IsCandidatePort(const std::string& valueName, bool probeAll) {
  static const char* const accepted[] = {
      "\\DEVICE\\SERIAL",   "COM",     "SERIAL", "VCP", "BTPORT", "OXSER",
      "\\DEVICE\\NPTDRV21", "NPTDRV21"};
  std::string upper = valueName;
  std::transform(upper.begin(), upper.end(), upper.begin(),
                 [](unsigned char ch) { return static_cast<char>(std::toupper(ch)); });
  // Tested before probeAll, so infrared ports stay out even then.
  if (upper.find("\\DEVICE\\IR") != std::string::npos) return false;
  if (probeAll) return true;
  // Matching is by substring, so "COM" alone admits any name containing it.
  return std::any_of(std::begin(accepted), std::end(accepted),
                     [&](const char* word) { return upper.find(word) != std::string::npos; });
}

uint8_t TComPort::PortNumberFromName(const std::string& name) {
  // Four to six characters leave one to three digits, so n stays below 1000 and cannot overflow.
  if (name.size() < 4 || name.size() > 6 || name.compare(0, 3, "COM") != 0) return 0;
  int n = 0;
  for (size_t i = 3; i < name.size(); ++i) {
    if (name[i] < '0' || name[i] > '9') return 0;
    n = n * 10 + (name[i] - '0');
  }
  // "COM07" is not one of "COM1" ... "COM255".
  if (n < 1 || n > 255 || name != "COM" + std::to_string(n)) return 0;
  return static_cast<uint8_t>(n);
}

}  // namespace varnex
