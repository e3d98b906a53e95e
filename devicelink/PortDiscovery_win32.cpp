// Port discovery on Windows: the registry's serial device map, the device's USB adapter keys,
// and an open test of each port.
#include <algorithm>
#include <cctype>

#include "ComPort.h"
#include "Host.h"
#include "PortMap.h"
#include "Win32.h"
#include "misc_functions.h"

namespace varnex {

namespace {

// The probing without a device list goes one past the last COM number, like the original.
constexpr int FallbackLastNumber = 256;
constexpr const char* SerialCommKey = "hardware\\devicemap\\serialcomm\\";
constexpr const char* SettingsKey = "Software\\Brelmo";
// The fixed serial-number part of the adapter's device instance name.
constexpr const char* AdapterInstance = "+12345678A";

std::string Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

// The path a registry port name is opened under: "\\.\" before names numbered 10 and above;
// empty for a name without a prefix or without digits.
std::string RegistryDevicePath(const std::string& name) {
  const size_t first = name.find_first_of("0123456789");
  if (first == 0 || first == std::string::npos) return {};
  size_t end = first;
  while (end < name.size() && IsDigit(name[end])) ++end;
  const std::string digits = name.substr(first, std::min<size_t>(end - first, 9));
  return std::stol(digits) >= 10 ? "\\\\.\\" + name : name;
}

// The open test: read-only, without sharing, on an existing device; the system's error code, or
// 0 when it opened (and was closed again).
DWORD Probe(const std::string& path) {
  if (path.empty()) return ERROR_FILE_NOT_FOUND;
  HANDLE h = CreateFileW(Widen(path).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                         FILE_FLAG_WRITE_THROUGH, nullptr);
  if (h == INVALID_HANDLE_VALUE) return GetLastError();
  CloseHandle(h);
  return 0;
}

// What the driver's device name says about the port, for the lists.
std::string KindOf(const std::string& valueName) {
  const std::string upper = Upper(valueName);
  if (upper.find("VCP") != std::string::npos) return "USB serial (" + valueName + ")";
  if (upper.find("BTPORT") != std::string::npos) return "Bluetooth serial link (" + valueName + ")";
  if (upper.find("\\DEVICE\\IR") != std::string::npos) return "infrared port (" + valueName + ")";
  return "serial port (" + valueName + ")";
}

}  // namespace

std::vector<std::string> TComPort::EnumeratePorts() {
  std::vector<std::string> log;
  auto Log = [&log](const std::string& text) { log.push_back(TickLine(text)); };
  PortList.clear();
  ScannedPorts.clear();

  const std::string root = ProbeKeyInLocalMachine ? "HKEY_LOCAL_MACHINE" : "HKEY_CURRENT_USER";
  Log("opening (ro) " + root + "\\Software\\Brelmo ...");
  int probeAll = 0;
  if (RegKey key(ProbeKeyInLocalMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER, SettingsKey);
      key) {
    if (auto value = key.Dword("probeAllComports")) {
      probeAll = static_cast<int>(*value);
      Log("Registry-Read 'probeAllComports' = '" + std::to_string(probeAll) + "'");
    } else {
      Log("failed Registry-Read 'probeAllComports'");
    }
  } else {
    Log("Could not open RegistryKey " + root + "\\Software\\Brelmo !");
  }
  Log(probeAll == 1 ? "probing for all Comports" : "probing for certified Comports");
  if (IsWinNT()) Log("OS is NT compatible...");

  FirstVirtualPort.clear();
  bool found = false;
  Log(std::string("opening (ro) HKEY_LOCAL_MACHINE\\") + SerialCommKey + " ...");
  RegKey map(HKEY_LOCAL_MACHINE, SerialCommKey);
  if (!map) {
    Log(std::string("Could not open RegistryKey \\\\HKEY_LOCAL_MACHINE\\") + SerialCommKey + " !");
  } else {
    const auto values = map.StringValues();
    Log("found " + std::to_string(values.size()) + " registered Com Devices...");
    for (const auto& [valueName, fullData] : values) {
      const std::string data = fullData.substr(0, 255);
      const std::string path = RegistryDevicePath(data);
      const std::string kind = KindOf(valueName);
      ScannedPort scanned{TComPort::PortNumberFromName(data) ? data : std::string(),
                          path,
                          kind + ", " + data,
                          {},
                          path,
                          kind};
      if (!IsCandidatePort(valueName, probeAll == 1)) {
        Log("skip '" + valueName + " - " + data + "', no standard serial iterface !");
        scanned.problem = Upper(valueName).find("\\DEVICE\\IR") != std::string::npos
                              ? "infrared port, never used"
                              : "no certified port type (probeAllComports = 1 tries it)";
        ScannedPorts.push_back(scanned);
        continue;
      }
      Log("Found Registry-Entry '" + data + "'");
      if (const DWORD error = Probe(path); error != 0) {
        Log("creating Handle to '" + data + "'  failed! (" + std::to_string(error) + ")");
        scanned.problem = DescribeOpenError(path.empty() ? data : path, static_cast<int>(error));
      } else {
        Log("creating Handle to '" + path + "' succeeded --> '" + data +
            "' added to found devices!");
        if (Upper(valueName).find("VCP") != std::string::npos && FirstVirtualPort.empty())
          FirstVirtualPort = data;
        PortList.push_back(data);
        found = true;
      }
      ScannedPorts.push_back(scanned);
    }
  }

  if (!found) {
    Log("trying to detect ComDevices (up to Com" + std::to_string(FallbackLastNumber) +
        ") without registry...");
    for (int n = 1; n <= FallbackLastNumber; ++n) {
      const std::string name = "COM" + std::to_string(n);
      Log("creating handle to " + name + "...");
      const std::string path = NativePortPath(n, DiscoveryRoots.dev);
      const DWORD error = Probe(path);
      if (error != 0) {
        Log("creating handle to " + path + " failed!");
        // A port that is there but taken is worth a line in the list of unusable ports.
        if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) {
          ScannedPort scanned{name, path, "serial port, " + path, {}, path, "serial port"};
          scanned.problem = DescribeOpenError(path, static_cast<int>(error));
          ScannedPorts.push_back(scanned);
        }
        continue;
      }
      Log("creating handle to " + path + " succeded!");
      PortList.push_back(name);
      ScannedPorts.push_back(
          ScannedPort{name, path, "serial port, " + path, {}, path, "serial port"});
    }
  }
  return log;
}

uint8_t TComPort::FtdiPortNumber(const std::string& vid, const std::string& pid) {
  const std::string device = "VID_" + Upper(vid) + "+PID_" + Upper(pid);
  const std::string bus =
      IsWinNT() ? "SYSTEM\\CurrentControlSet\\Enum\\FTDIBUS\\" : "Enum\\FTDIBUS\\";
  const std::string tail = IsWinNT() ? "\\0000\\Device Parameters" : "\\0000";
  // The adapter's own instance first; then any other adapter with these ids (another serial
  // number), in the registry's order.
  std::vector<std::string> instances{device + AdapterInstance};
  for (const auto& name : RegKey(HKEY_LOCAL_MACHINE, bus).SubkeyNames())
    if (Upper(name).rfind(device + "+", 0) == 0 && name != instances.front())
      instances.push_back(name);
  for (const auto& instance : instances) {
    const auto portName = RegKey(HKEY_LOCAL_MACHINE, bus + instance + tail).String("PortName");
    if (!portName) continue;
    const std::string upper = Upper(*portName);
    if (upper.size() <= 3 || upper.compare(0, 3, "COM") != 0) return 0;
    std::string digits;
    for (size_t i = 3; i < upper.size() && IsDigit(upper[i]); ++i) digits += upper[i];
    if (digits.empty()) return 0;
    return static_cast<uint8_t>(std::stoul(digits.substr(0, 9)) & 0xFF);
  }
  return 0;
}

}  // namespace varnex
