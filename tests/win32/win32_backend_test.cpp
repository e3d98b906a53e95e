// The Windows backends: registry settings, registry discovery, the serial port, files and folders.
// Runs under Wine in the test command; parts Wine cannot show are skipped with the reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "ComPort.h"
#include "DeviceHistory.h"
#include "Host.h"
#include "PortMap.h"
#include "Process.h"
#include "ProgramHome.h"
#include "RegistrySettings.h"
#include "SafeFile.h"
#include "TestFolder.h"
#include "UserSettings.h"
#include "Win32.h"
#include "misc_functions.h"

using namespace varnex;
using namespace varnex::test;

namespace {

// Wine is detected by the export wine_get_version in ntdll, which the Windows ntdll lacks; a
// missing module handle also gives false.
bool UnderWine() {
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

// A value of the machine's registry for one test, removed again.
class MachineValue {
 public:
  // The key is created volatile, so it is gone after a reboot even if the destructor never runs.
  // The data is stored as REG_SZ with the terminating wide null counted: "COM7" is 5 wchar_t, 10
  // bytes. If either step fails, ok_ stays false and the tests skip.
  MachineValue(const std::string& key, const std::string& name, const std::string& data)
      : key_(key), name_(name) {
    HKEY k = nullptr;
    ok_ = RegCreateKeyExW(HKEY_LOCAL_MACHINE, Widen(key).c_str(), 0, nullptr, REG_OPTION_VOLATILE,
                          KEY_SET_VALUE, nullptr, &k, nullptr) == ERROR_SUCCESS;
    if (!ok_) return;
    const std::wstring w = Widen(data);
    ok_ =
        RegSetValueExW(k, Widen(name).c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(w.c_str()),
                       static_cast<DWORD>((w.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
    RegCloseKey(k);
  }
  // Deletes only the value, not the key, and runs whether or not the constructor succeeded;
  // nothing happens when the key cannot be opened.
  ~MachineValue() {
    if (const RegKey k(HKEY_LOCAL_MACHINE, key_, KEY_SET_VALUE); k)
      RegDeleteValueW(k.Get(), Widen(name_).c_str());
  }
  bool Ok() const { return ok_; }

 private:
  // Kept narrow and widened again when the value is deleted.
  std::string key_, name_;
  bool ok_ = false;
};

// The COM number the test script mapped onto a simulated device, 0 when none.
int SimulatorPort() {
  // atoi also gives 0 for a value without digits, so a malformed variable counts as no device.
  const char* com = std::getenv("VARNEX_TEST_COM");
  return com ? std::atoi(com) : 0;
}

}  // namespace

// Every check is an EXPECT, so the tree under HKEY_CURRENT_USER is deleted at the end even after a
// failure. A value left from an earlier run would fail the first check.
TEST(Win32Settings, RegistryValuesRoundTrip) {
  RegistrySettingsStore store("Software\\Brelmo-Test", "Software\\Brelmo-Test\\Varnex");
  EXPECT_FALSE(store.ReadInt(SettingsScope::Application, "ComPort"));
  store.WriteInt(SettingsScope::Application, "ComPort", 12);
  EXPECT_EQ(store.LastError(), "");
  EXPECT_EQ(store.ReadInt(SettingsScope::Application, "ComPort"), 12);
  // A DWORD also reads back as text, and digit-only text also reads as a number. Text without a
  // number and a value from the other scope both read as absent.
  EXPECT_EQ(store.ReadString(SettingsScope::Application, "ComPort"), "12") << "a DWORD as text";
  // The umlaut checks that non-ASCII text comes back unchanged through the wide registry calls.
  store.WriteString(SettingsScope::Application, "ConfigFile", "C:/Anlagen/Prüfstand.vnx");
  EXPECT_EQ(store.ReadString(SettingsScope::Application, "ConfigFile"), "C:/Anlagen/Prüfstand.vnx");
  store.WriteString(SettingsScope::Organisation, "probeAllComports", "1");
  EXPECT_EQ(store.ReadInt(SettingsScope::Organisation, "probeAllComports"), 1) << "text as number";
  EXPECT_FALSE(store.ReadInt(SettingsScope::Application, "ConfigFile")) << "no number";
  EXPECT_FALSE(store.ReadInt(SettingsScope::Organisation, "ComPort")) << "scopes are apart";
  RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Brelmo-Test");
}

// Writes go through the store and are read back with a raw RegKey, which pins the exact paths: the
// application scope is a subkey of the organisation key. Registry names ignore case, so SOFTWARE
// and Software are the same key.
TEST(Win32Settings, UserStoreIsTheApplicationKey) {
  const auto store = UserSettingsStore();
  store->WriteInt(SettingsScope::Application, "firmware_minor", 6);
  ASSERT_EQ(store->LastError(), "");
  EXPECT_EQ(RegKey(HKEY_CURRENT_USER, "SOFTWARE\\Brelmo\\Varnex").Dword("firmware_minor"), 6u);
  store->WriteInt(SettingsScope::Organisation, "probeAllComports", 0);
  EXPECT_EQ(RegKey(HKEY_CURRENT_USER, "Software\\Brelmo").Dword("probeAllComports"), 0u);
}

TEST(Win32Discovery, AdapterKeyGivesItsPortNumber) {
  const std::string key =
      "SYSTEM\\CurrentControlSet\\Enum\\FTDIBUS\\VID_0403+PID_D8E1+12345678A\\0000\\Device "
      "Parameters";
  TComPort port;
  // Before any value is written the lookup finds nothing and returns 0.
  EXPECT_EQ(port.FtdiPortNumber(FtdiVendorId, VarnexUsbProductId), 0) << "no adapter key";
  struct Case {
    const char* portName;
    int number;
  } cases[] = {{"COM7", 7}, {"com23", 23}, {"LPT1", 0}, {"COM", 0}, {"COMx", 0}};
  for (const auto& c : cases) {
    // The value is removed at the end of each pass, so each case sees only its own PortName.
    const MachineValue value(key, "PortName", c.portName);
    if (!value.Ok()) GTEST_SKIP() << "the machine's registry cannot be written here";
    // The ids are given in lower case while the key holds D8E1, so the match must ignore case.
    EXPECT_EQ(port.FtdiPortNumber("0403", "d8e1"), c.number) << c.portName;
  }
}

// Two entries are expected to be skipped by their device names, infrared and modem. The plain
// serial entry names a port that does not exist, so it is found but fails to open.
TEST(Win32Discovery, SerialDeviceMapAndItsCandidates) {
  const std::string map = "HARDWARE\\DEVICEMAP\\SERIALCOMM";
  const MachineValue infrared(map, "\\Device\\IrDA7", "COM97");
  const MachineValue modem(map, "\\Device\\Modem7", "COM98");
  const MachineValue serial(map, "\\Device\\Serial97", "COM99");
  if (!infrared.Ok() || !modem.Ok() || !serial.Ok())
    GTEST_SKIP() << "the machine's registry cannot be written here";
  TComPort port;
  PortMap none("");
  port.SetPortMap(&none);
  // Substring search, because each log line has a prefix before the ": " text checked here.
  auto contains = [](const std::vector<std::string>& lines, const std::string& text) {
    for (const auto& l : lines)
      if (l.find(text) != std::string::npos) return true;
    return false;
  };
  // EnumeratePorts returns its log. The lines checked are opening the map key, the two skips, the
  // entry found, and the failed handle.
  const auto log = port.EnumeratePorts();
  EXPECT_TRUE(
      contains(log, ": opening (ro) HKEY_LOCAL_MACHINE\\hardware\\devicemap\\serialcomm\\ ..."));
  EXPECT_TRUE(contains(log, ": skip '\\Device\\IrDA7 - COM97', no standard serial iterface !"));
  EXPECT_TRUE(contains(log, ": skip '\\Device\\Modem7 - COM98', no standard serial iterface !"));
  EXPECT_TRUE(contains(log, ": Found Registry-Entry 'COM99'"));
  EXPECT_TRUE(contains(log, ": creating Handle to 'COM99'  failed! (")) << "no such device";
  // None of the three may reach PortList: two are skipped and COM99 cannot be opened.
  for (const char* gone : {"COM97", "COM98", "COM99"})
    EXPECT_EQ(std::count(port.PortList.begin(), port.PortList.end(), gone), 0) << gone;
  // The en dash is part of the expected text, so only exact UTF-8 bytes match. A skipped port is
  // listed as unusable, with text after the dash.
  EXPECT_NE(port.UnusablePortsText("\n").find("COM97 – "), std::string::npos);
}

TEST(Win32Port, PathsAndAMissingPort) {
  TComPort port;
  PortMap none("");
  port.SetPortMap(&none);
  port.PortNumber = 9;
  EXPECT_EQ(port.PortPath(), "COM9");
  port.PortNumber = 10;
  EXPECT_EQ(port.PortPath(), "\\\\.\\COM10");
  port.PortNumber = 200;
  // The failed open still sets PortName, a status line, and a detail holding the prefixed path
  // followed by the error text.
  EXPECT_FALSE(port.Open());
  EXPECT_FALSE(port.IsOpen());
  EXPECT_EQ(port.PortName, "COM200");
  EXPECT_EQ(port.StatusText, "Error while opening handle to COM200.");
  EXPECT_NE(port.ErrorDetail.find("\\\\.\\COM200: "), std::string::npos) << port.ErrorDetail;
  EXPECT_NE(port.ErrorDetail.find("nicht vorhanden"), std::string::npos) << port.ErrorDetail;
  uint8_t buffer[4];
  // A port that never opened reads -2 and waits as HungUp rather than TimedOut, so a dead port can
  // be told from a silent one.
  EXPECT_EQ(port.Read(buffer, sizeof buffer), -2);
  EXPECT_EQ(port.WaitReadable(10), WaitResult::HungUp);
}

// Against the simulated device the test script maps as a COM port.
TEST(Win32Port, TalksToTheDeviceAndWaitsWithoutSpinning) {
  const int com = SimulatorPort();
  if (com == 0) GTEST_SKIP() << "no simulated device mapped (VARNEX_TEST_COM)";
  SilentPrompter prompter;
  // With the silent prompter installed through ScopedHost, a good open must leave its history
  // empty.
  ScopedHost host(&prompter, nullptr);
  TComPort port;
  PortMap none("");
  port.SetPortMap(&none);
  port.PortNumber = static_cast<uint8_t>(com);
  ASSERT_TRUE(port.Open()) << port.ErrorDetail;
  EXPECT_TRUE(prompter.History().empty()) << prompter.History().front().text;
  EXPECT_EQ(port.StatusText, "Succesfully opened handle to COM" + std::to_string(com) + ".");

  // Process times are taken before and after the wait; created and exited are required outputs and
  // go unused.
  FILETIME created, exited, kernel0, user0, kernel1, user1;
  GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel0, &user0);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(port.WaitReadable(300), WaitResult::TimedOut) << "the device says nothing unasked";
  const auto waited = std::chrono::steady_clock::now() - start;
  GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel1, &user1);
  // FILETIME splits a count of 100 ns ticks into two 32-bit halves; this joins them into one
  // count.
  auto ticks = [](const FILETIME& f) {
    return (static_cast<uint64_t>(f.dwHighDateTime) << 32) | f.dwLowDateTime;
  };
  // Kernel plus user time of the whole process during the wait.
  const uint64_t cpu100ns = ticks(kernel1) - ticks(kernel0) + ticks(user1) - ticks(user0);
  EXPECT_GE(waited, std::chrono::milliseconds(250));
  // 1,000,000 ticks of 100 ns is 100 ms, a third of the 300 ms wait, which a polling loop would
  // use up. The 250 ms lower bound on wall time allows for timer granularity but shows the wait
  // did not return early.
  EXPECT_LT(cpu100ns, 1000000u) << "a wait of 300 ms took more than 100 ms of processor time";

  // The wake-up: ENQ is answered with ACK.
  ASSERT_TRUE(port.WriteByte(0x05));
  // Waits up to 2 s for the answer.
  ASSERT_EQ(port.WaitReadable(2000), WaitResult::Readable);
  uint8_t small[1];
  uint8_t buffer[16];
  // The pause lets every byte of the answer arrive, so one read takes it all and the read after it
  // finds nothing.
  Delay(50);
  const int32_t n = port.Read(buffer, sizeof buffer);
  ASSERT_GE(n, 1);
  EXPECT_EQ(buffer[0], 0x06);
  // 0 means an empty queue, unlike -2 for a port that is not open.
  EXPECT_EQ(port.Read(small, sizeof small), 0) << "nothing more queued";
  // End command mode again so that the device is idle for whoever comes next.
  EXPECT_TRUE(port.WriteByte(0x04));
  // Gives the byte time to leave before the port is closed.
  Delay(50);

  // With the simulated device, setting the modem lines reports failure. The exclusive-open test,
  // which runs only outside Wine, expects success.
  EXPECT_FALSE(port.SetControlLines(true, true));
  EXPECT_TRUE(port.Close());
  // Close also clears PortName.
  EXPECT_EQ(port.PortName, "");
  EXPECT_FALSE(port.IsOpen());
}

TEST(Win32Port, ExclusiveOpenAndModemLines) {
  if (UnderWine())
    GTEST_SKIP() << "Wine does not refuse a second open of a port, and a pseudo-terminal has no "
                    "modem lines there (error 50)";
  const int com = SimulatorPort();
  if (com == 0) GTEST_SKIP() << "no port with a device on it (VARNEX_TEST_COM)";
  TComPort port, other;
  PortMap none("");
  port.SetPortMap(&none);
  other.SetPortMap(&none);
  port.PortNumber = other.PortNumber = static_cast<uint8_t>(com);
  ASSERT_TRUE(port.Open()) << port.ErrorDetail;
  // Windows gives a COM port to one handle at a time, so the second object fails and its detail
  // contains "anderen Programm".
  EXPECT_FALSE(other.Open());
  EXPECT_NE(other.ErrorDetail.find("anderen Programm"), std::string::npos) << other.ErrorDetail;
  // It starts at 99 (0x63) so that a call that reports success without writing fails the check:
  // 0x63 & ~0xF0 is 3. Only bits 0x10 to 0x80 may be set, the Win32 modem status bits for CTS,
  // DSR, RING and RLSD.
  uint32_t status = 99;
  // If reading the status fails, the check is skipped.
  if (port.GetModemStatus(status)) {
    EXPECT_EQ(status & ~0xF0u, 0u);
  }
  EXPECT_TRUE(port.SetControlLines(false, true));
}

TEST(Win32Files, AtomicWriteReadAndProbes) {
  TempDir dir;
  // Spaces and umlauts in the name exercise the wide-character path.
  const std::string file = dir.File("Prüfung äöü.vnx");
  std::string error;
  // The embedded NUL makes the explicit length of 9 necessary. The second write must replace the
  // whole content, and its CRLF must survive, which shows binary mode.
  ASSERT_TRUE(WriteFileAtomic(file, std::string("eins\0zwei", 9), &error)) << error;
  ASSERT_TRUE(WriteFileAtomic(file, std::string("drei\r\n", 6), &error)) << error;
  std::string bytes;
  ASSERT_TRUE(ReadFileBytes(file, bytes, &error)) << error;
  EXPECT_EQ(bytes, "drei\r\n") << "replaced whole, in binary";
  // After two writes the folder must hold exactly one entry.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Widen(dir.Path())),
                          std::filesystem::directory_iterator()),
            1)
      << "no temporary file left behind";
  // A limit of 3 bytes, below the file's 6, makes the read fail with the too-large text.
  const FileContents bounded = ReadWholeFile(file, 3);
  EXPECT_FALSE(bounded.ok);
  EXPECT_EQ(bounded.errorText, TooLargeText(file, 3));
  const FileContents folder = ReadWholeFile(dir.Path());
  EXPECT_FALSE(folder.ok);
  EXPECT_EQ(folder.errorText, NotRegularReadText(dir.Path()));
  EXPECT_FALSE(WriteFileAtomic(dir.Path(), "x", &error)) << "a folder is no file";
  EXPECT_EQ(error, NotRegularFileText(dir.Path()));
  EXPECT_FALSE(ReadFileBytes(dir.File("fehlt.vnx"), bytes, &error));
  EXPECT_NE(error.find("fehlt.vnx: "), std::string::npos) << error;
  EXPECT_TRUE(CanWriteFile(file, &error)) << error;
  // Appending "." names the folder itself, not a file in it.
  EXPECT_FALSE(CanWriteFile(dir.Path() + ".", &error)) << "a folder";
  EXPECT_TRUE(CanWriteInFolder(dir.Path(), &error)) << error;
  // A missing subfolder cannot be written in, and a write into it fails with an error naming the
  // file.
  EXPECT_FALSE(CanWriteInFolder(dir.File("fehlt/"), &error));
  EXPECT_FALSE(WriteFileAtomic(dir.File("fehlt/x.vnx"), "x", &error));
  EXPECT_NE(error.find("x.vnx: "), std::string::npos) << error;
  { FileLock lock(file); }
  EXPECT_TRUE(std::filesystem::exists(Widen(file + ".lock")));
}

TEST(Win32Folders, UserFoldersAreTheApplicationDataFolders) {
  const std::string local = EnvPath("LOCALAPPDATA");
  ASSERT_FALSE(local.empty());
  std::string error;
  // The temporary folder lies under LOCALAPPDATA, ends in a slash, and must exist afterwards.
  EXPECT_EQ(GetTempDir(&error), local + "/varnex/") << error;
  EXPECT_TRUE(std::filesystem::is_directory(Widen(local + "/varnex")));
  EXPECT_EQ(UserDataHome(), EnvPath("APPDATA"));
  // Paths come back with forward slashes only.
  EXPECT_NE(UserDataHome().find('/'), std::string::npos);
  EXPECT_EQ(UserDataHome().find('\\'), std::string::npos);
  // VARNEX_HOME is saved and restored at the end. On Windows, _putenv_s with an empty value
  // removes the variable, so an originally unset home is unset again.
  const std::string home = EnvPath("VARNEX_HOME");
  _putenv_s("VARNEX_HOME", "");
  // Without a home, WorkDir falls back to the local folder; with one, it is the tmp subfolder of
  // the home.
  EXPECT_EQ(WorkDir(), local + "/varnex/") << "the history stays on the machine";
  _putenv_s("VARNEX_HOME", "C:/varnex-home");
  EXPECT_EQ(WorkDir(), "C:/varnex-home/tmp/");
  _putenv_s("VARNEX_HOME", home.c_str());
  const std::string exe = ExecutableDir();
  // ExecutableDir must end in a separator, since the file name is appended directly.
  EXPECT_TRUE(std::filesystem::exists(Widen(exe + "core_tests_win32.exe"))) << exe;
}

TEST(Win32History, LivesBelowTheLocalApplicationDataFolderAndKeepsEveryEvent) {
  const std::string local = EnvPath("LOCALAPPDATA");
  ASSERT_FALSE(local.empty());
  const std::string home = EnvPath("VARNEX_HOME");
  // Set or unset, VARNEX_HOME leaves the history folder under LOCALAPPDATA.
  for (const char* programHome : {"", "C:/varnex-home"}) {
    _putenv_s("VARNEX_HOME", programHome);
    EXPECT_EQ(HistoryFolder(), local + "/varnex/history/") << "VARNEX_HOME=" << programHome;
  }
  _putenv_s("VARNEX_HOME", home.c_str());

  TempDir dir;
  // Neither level exists yet, so the first Record must create both.
  const std::string folder = dir.File("neu/verlauf/");
  TDeviceConfig config;
  config.ApplyDefaults();
  config.SetMsn("5550123");
  DeviceHistory history(folder, 0);
  std::string error;
  // The fifth argument is the verification result: empty for this read, true for the later write.
  ASSERT_TRUE(history.Record(HistoryAction::Read, config, "2.5", "COM12", {}, &error)) << error;
  // A torn last line is ended before the next one; a file of the next name is never replaced.
  std::string index;
  ASSERT_TRUE(ReadFileBytes(folder + DeviceHistory::IndexName, index, &error)) << error;
  // Appending "torn" without a newline imitates an index whose last line was cut off.
  ASSERT_TRUE(WriteFileAtomic(folder + DeviceHistory::IndexName, index + "torn", &error)) << error;
  std::vector<std::string> taken;  // the names of this second and the next few
  // Foreign files take this second's write name and the next four, so the recording second is
  // covered even if the clock ticks during the loop.
  for (std::time_t t = std::time(nullptr); taken.size() < 5; ++t) {
    std::tm when{};
    localtime_s(&when, &t);
    char name[32];
    std::strftime(name, sizeof name, "%Y%m%d-%H%M%S-write.vnx", &when);
    taken.push_back(name);
    ASSERT_TRUE(WriteFileAtomic(folder + name, "not mine", &error)) << error;
  }
  config.SetMsn("5550124");
  ASSERT_TRUE(history.Record(HistoryAction::Write, config, "2.5", "COM12", true, &error)) << error;

  const auto events = history.Events();
  // Two events, in the order they were recorded.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].msn, "5550123");
  EXPECT_EQ(events[1].msn, "5550124");
  EXPECT_EQ(events[1].verified, std::optional<bool>(true));
  TDeviceConfig loaded;
  ASSERT_TRUE(history.Load(events[1], loaded, &error)) << error;
  EXPECT_EQ(loaded.Bytes, config.Bytes);
  // substr(15) skips the date and time (8 digits, a dash, 6 digits), leaving "-write-2.vnx": the
  // taken name got a -2 suffix instead of being overwritten.
  EXPECT_EQ(events[1].fileName.substr(15), "-write-2.vnx") << events[1].fileName;
  for (const auto& name : taken) {
    std::string kept;
    ASSERT_TRUE(ReadFileBytes(folder + name, kept, &error)) << error;
    EXPECT_EQ(kept, "not mine") << name;
  }
  ASSERT_TRUE(ReadFileBytes(folder + DeviceHistory::IndexName, index, &error)) << error;
  // The torn line must have been ended with a newline before the next entry was added.
  EXPECT_NE(index.find("torn\n"), std::string::npos) << index;
  EXPECT_EQ(index.find('\r'), std::string::npos) << "lines end in LF, as on Linux";

  // A file where the folder should be is told, and nothing is recorded.
  ASSERT_TRUE(WriteFileAtomic(dir.File("datei"), "x", &error)) << error;
  // A path through an existing file cannot become a folder, so Record fails with an error starting
  // "Verlauf: ".
  DeviceHistory notAFolder(dir.File("datei/"), 0);
  EXPECT_FALSE(notAFolder.Record(HistoryAction::Read, config, "", "COM12", {}, &error));
  EXPECT_NE(error.find("Verlauf: "), std::string::npos) << error;
  HistoryEvent short_ = events[0];
  // The read event's file is overwritten with four bytes, so Load fails with an error containing
  // 3001.
  ASSERT_TRUE(WriteFileAtomic(folder + short_.fileName, "kurz", &error)) << error;
  EXPECT_FALSE(history.Load(short_, loaded, &error));
  EXPECT_NE(error.find("3001"), std::string::npos) << error;
}

TEST(Win32Process, AProcessRunsUntilItHasEnded) {
  EXPECT_TRUE(ProcessAlive(OwnProcessId()));
  // Ids 0 and -1 count as not alive.
  EXPECT_FALSE(ProcessAlive(0));
  EXPECT_FALSE(ProcessAlive(-1));
  // This test program once more, listing no test; its handle keeps the id from being reused.
  std::wstring path(MAX_PATH, L'\0');
  // The buffer is trimmed to the length GetModuleFileNameW reports; it holds at most MAX_PATH
  // characters.
  path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
  // The filter matches no test and only lists, so the child exits without running anything.
  std::wstring line = L"\"" + path + L"\" --gtest_filter=None --gtest_list_tests";
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  // CreateProcessW needs a writable command line, hence line.data() on a non-const string.
  ASSERT_TRUE(CreateProcessW(path.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                             nullptr, &si, &pi))
      << Win32ErrorText(GetLastError());
  // Waits up to 30 s for the child to end.
  ASSERT_EQ(WaitForSingleObject(pi.hProcess, 30000), WAIT_OBJECT_0);
  // The id still names an ended process here, and ProcessAlive must report it as not alive.
  EXPECT_FALSE(ProcessAlive(static_cast<int>(pi.dwProcessId)));
  // The handles are closed only after the check, so the id stays reserved for it.
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
}
