/*
 * Runs the demo's device simulator as a child process in a private temporary folder and learns
 * which COM number it serves. Start first removes folders left by killed demos, then creates a
 * folder named with this program's PID, then launches the simulator with file paths inside that
 * folder. It then reads the simulator's first two output lines to get the COM number. Every
 * failure path goes through Stop, which ends the process and deletes the folder; the destructor
 * calls Stop as well. Folder and PortMapFile return empty whenever no valid folder exists.
 */
#include "DemoDevice.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>

#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <system_error>

#include "Process.h"
#include "QtHost.h"
#include "misc_functions.h"

namespace varnex {

namespace {

constexpr int StartTimeoutMs = 5000;
constexpr int StopTimeoutMs = 3000;
constexpr const char* FolderPrefix = "varnex-demo-";

}  // namespace

DemoDevice::~DemoDevice() {
  Stop();
}

namespace {
// Why the simulator did not start, in the windows' language.
QString Said(const char* text) {
  return QCoreApplication::translate("Host", text);
}
}  // namespace

bool DemoDevice::Start(const std::string& simulator, std::string* errorText) {
  // Sets the error text when asked, then tears everything down so a failed start leaves no process
  // or folder behind.
  auto fail = [&](const std::string& why) {
    if (errorText) *errorText = why;
    Stop();
    return false;
  };
  // Runs before creating this run's folder; this program's own PID is alive, so its folders are
  // never taken.
  RemoveLeftFolders(S(QDir::tempPath()));
  // QTemporaryDir makes it 0700 under a random name in the user's temporary folder.
  folder_ = std::make_unique<QTemporaryDir>(QDir::tempPath() + "/" + FolderPrefix +
                                            QString::number(OwnProcessId()) + "-XXXXXX");
  if (!folder_->isValid())
    return fail(
        S(Said(QT_TRANSLATE_NOOP("Host", "no private folder: %1")).arg(folder_->errorString())));
  const std::string portMapFile = PortMapFile();
  const std::string configFile = Folder() + "demo-device.zpt";
  // Standard error is kept apart so it can be quoted when no port is reported.
  process_.setProcessChannelMode(QProcess::SeparateChannels);
  // The simulator ends with the program however the program ends (even killed).
  process_.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
  process_.start(Q(simulator),
                 {"--register", "--portmap", Q(portMapFile), "--config", Q(configFile),
                  "--sample-config", "--firmware-length-file", Q(Folder() + "firmware-length"),
                  "--firmware-out", Q(Folder() + "firmware.bin")});
  if (!process_.waitForStarted(StartTimeoutMs))
    return fail(simulator + ": " + S(process_.errorString()));

  // It prints its terminal, then "COM<n>".
  QElapsedTimer clock;
  clock.start();
  QStringList lines;
  // Polls for at most 5 seconds in 100 ms waits, so the clock is checked even when the simulator
  // stays silent.
  while (lines.size() < 2 && clock.elapsed() < StartTimeoutMs) {
    while (process_.canReadLine()) lines << QString::fromUtf8(process_.readLine()).trimmed();
    if (lines.size() >= 2) break;
    // A simulator that has exited will print nothing more.
    if (process_.state() != QProcess::Running) break;
    process_.waitForReadyRead(100);
  }
  if (lines.size() < 2 || !lines[1].startsWith("COM")) {
    const QString err = QString::fromUtf8(process_.readAllStandardError()).trimmed();
    return fail(
        S(err.isEmpty()
              ? Said(QT_TRANSLATE_NOOP("Host", "%1 hat keinen Anschluss genannt")).arg(Q(simulator))
              : Said(QT_TRANSLATE_NOOP("Host", "%1 hat keinen Anschluss genannt: %2"))
                    .arg(Q(simulator), err)));
  }
  bool ok = false;
  // "COM7" yields 7; "COM0", "COM300" and "COMx" are refused, which keeps the value within
  // uint8_t.
  const int com = lines[1].mid(3).toInt(&ok);
  if (!ok || com < 1 || com > 255)
    return fail(S(Said(QT_TRANSLATE_NOOP("Host", "%1: unerwarteter Anschluss %2"))
                      .arg(Q(simulator), lines[1])));
  com_ = static_cast<uint8_t>(com);
  return true;
}

std::string DemoDevice::Folder() const {
  return folder_ && folder_->isValid() ? S(folder_->path()) + "/" : std::string();
}

std::string DemoDevice::PortMapFile() const {
  const std::string folder = Folder();
  return folder.empty() ? folder : folder + "demo-ports.conf";
}

void DemoDevice::Stop() {
  // Cleared first, so ComNumber reports 0 after any stop, including a failed start.
  com_ = 0;
  if (process_.state() != QProcess::NotRunning) {
    process_.terminate();
    // Polite termination gets 3 seconds before a kill, which gets another 3.
    if (!process_.waitForFinished(StopTimeoutMs)) {
      process_.kill();
      process_.waitForFinished(StopTimeoutMs);
    }
  }
  folder_.reset();  // the simulator is gone: nothing writes into the folder any more
}

bool DemoDevice::AnnounceFirmware(const std::string& firmwareFile) {
  if (Folder().empty()) return false;
  std::error_code error;
  const auto bytes = std::filesystem::file_size(firmwareFile, error);
  // The simulator was given this path with --firmware-length-file; a 65536-byte file writes
  // "65536\n".
  return !error && WriteFileAtomic(Folder() + "firmware-length", std::to_string(bytes) + "\n");
}

// Only names of the form prefix, digits, dash and more qualify. For "varnex-demo-1234-abcdef" the
// dash is at 16 and the PID is "1234".
int DemoDevice::RemoveLeftFolders(const std::string& tempFolder) {
  namespace fs = std::filesystem;
  const std::string prefix = FolderPrefix;
  int removed = 0;
  std::error_code error;
  for (fs::directory_iterator it(tempFolder, error), end; !error && it != end;
       it.increment(error)) {
    // "varnex-demo-<PID>-XXXXXX"
    const std::string name = it->path().filename().string();
    if (name.compare(0, prefix.size(), prefix) != 0) continue;
    const size_t dash = name.find('-', prefix.size());
    // Rejects an empty PID and more than 9 digits, which keeps std::stoi within int range.
    if (dash == std::string::npos || dash == prefix.size() || dash - prefix.size() > 9) continue;
    const std::string pid = name.substr(prefix.size(), dash - prefix.size());
    if (!std::all_of(pid.begin(), pid.end(), IsDigit) || ProcessAlive(std::stoi(pid))) continue;
    // Only a real folder of this user: the temporary folder is shared, a link is not followed.
    struct stat info {};
    if (lstat(it->path().c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid())
      continue;
    std::error_code gone;
    fs::remove_all(it->path(), gone);
    // Failed removals are not counted and do not stop the scan.
    if (!gone) ++removed;
  }
  return removed;
}

}  // namespace varnex
