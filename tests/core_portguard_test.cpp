// Who else may be on a port: other programs, lock files, another user after us.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <thread>

#include "LogLines.h"
#include "TestPaths.h"
#include "misc_functions.h"

using namespace varnex;
using namespace varnex::test;

namespace {

// A port on the raw line whose UUCP locks go to a folder of the test.
struct LockedLine {
  LockedLine() {
    port.SetPortMap(&line.Map());
    port.PortNumber = static_cast<uint8_t>(line.Com());
    port.DiscoveryRoots.lock = locks.Path();
  }
  // "LCK..pts_<n>" for the line's /dev/pts/<n>.
  std::string LockFile() const {
    std::string node = line.Path().substr(5);
    std::replace(node.begin(), node.end(), '/', '_');
    return locks.File("LCK.." + node);
  }
  void WriteLock(int pid) const {
    char text[16];
    std::snprintf(text, sizeof text, "%10d\n", pid);
    ASSERT_TRUE(WriteFileAtomic(LockFile(), text));
  }

  RawLine line;
  TempDir locks;
  TComPort port;
};

// The PID of a process that has ended.
int DeadPid() {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  waitpid(child, nullptr, 0);
  return child;
}

}  // namespace

// The simulator keeps its terminal open, so whatever mode we leave on it outlives our close.
TEST(PortGuard, AnOrdinaryUserTalksToTheDeviceAgainAndAgain) {
  // The simulator in a process of its own: the child below is forked from a test without threads.
  SimProcess sim("");
  const std::string terminal = sim.Path();
  ASSERT_EQ(terminal.rfind("/dev/pts/", 0), 0u) << terminal;
  // An ordinary user owns the terminals that user's programs make.
  ASSERT_EQ(chown(terminal.c_str(), geteuid() == 0 ? 65534 : geteuid(), static_cast<gid_t>(-1)), 0);
  constexpr int Com = 7;
  PortMap memory("");
  ASSERT_TRUE(memory.Put(Com, "sim", terminal, "Varnex-Simulator (test)"));
  const std::string report = AsUnprivileged([&] {
    std::string text;
    TRuvolt link;
    link.Port.SetPortMap(&memory);
    link.Port.PortNumber = static_cast<uint8_t>(Com);
    LogLines lines;
    for (int action = 1; action <= 3; ++action) {
      TVersionInfo version;
      const int connected = link.Connect(false, false);
      const bool answered = connected == 1 && link.ReadVersionInfo(version, lines);
      text += "action " + std::to_string(action) + ": " +
              (answered ? "version " + std::to_string(version.Major) + "." +
                              std::to_string(version.Minor)
                        : "failed " + link.Port.ErrorDetail) +
              "\n";
      link.Disconnect();
    }
    return text;
  });
  const std::string version = "version " + std::to_string(sim::SimOptions{}.major) + "." +
                              std::to_string(sim::SimOptions{}.minor);
  EXPECT_EQ(report, "action 1: " + version + "\naction 2: " + version + "\naction 3: " + version +
                        "\n");
}

TEST(PortGuard, AProgramThatOpensThePortPlainlyIsNamed) {
  RawLine line;
  TComPort port;
  port.SetPortMap(&line.Map());
  port.PortNumber = static_cast<uint8_t>(line.Com());
  {
    Holder cat(line.Path(), false);
    EXPECT_FALSE(port.Open());
    EXPECT_FALSE(port.IsOpen());
    EXPECT_EQ(port.StatusText, "Error while opening handle to COM" + std::to_string(line.Com()) + ".");
    EXPECT_NE(port.ErrorDetail.find("von einem anderen Programm benutzt: sleep (PID " +
                                    std::to_string(cat.Pid()) + ")"),
              std::string::npos)
        << port.ErrorDetail;
    EXPECT_TRUE(NodesWithoutHolders({line.Path()}).empty());
    // A caller's word that it has just looked is taken for one Open only.
    port.HoldersChecked = port.PortPath();
    EXPECT_TRUE(port.Open()) << port.ErrorDetail;
    port.Close();
    EXPECT_FALSE(port.Open());
  }
  EXPECT_EQ(NodesWithoutHolders({line.Path()}), std::vector<std::string>{line.Path()});
  // The line's own master side (this process) never counts, nor does our own earlier close.
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(port.Open()) << port.ErrorDetail;
    port.Close();
  }
}

TEST(PortGuard, UucpLockFiles) {
  {
    LockedLine l;
    ASSERT_TRUE(l.port.Open()) << l.port.ErrorDetail;
    std::string text;
    ASSERT_TRUE(ReadFileBytes(l.LockFile(), text)) << "an open port holds its lock";
    char expected[16];
    std::snprintf(expected, sizeof expected, "%10d\n", static_cast<int>(getpid()));
    EXPECT_EQ(text, expected);
    l.port.Close();
    EXPECT_FALSE(std::filesystem::exists(l.LockFile())) << "Close gives the lock back";
  }
  {
    LockedLine l;
    l.WriteLock(DeadPid());
    EXPECT_TRUE(l.port.Open()) << "a stale lock is removed: " << l.port.ErrorDetail;
    l.port.Close();
    EXPECT_FALSE(std::filesystem::exists(l.LockFile()));
  }
  {
    LockedLine l;
    Holder other("/dev/null", false);  // a live program that took the lock
    l.WriteLock(other.Pid());
    EXPECT_FALSE(l.port.Open());
    EXPECT_NE(l.port.ErrorDetail.find("sleep (PID " + std::to_string(other.Pid()) + ")"),
              std::string::npos)
        << l.port.ErrorDetail;
    EXPECT_TRUE(std::filesystem::exists(l.LockFile())) << "a live lock stays";
  }
  {
    LockedLine l;
    l.port.DiscoveryRoots.lock = l.locks.File("missing");
    EXPECT_TRUE(l.port.Open()) << "no lock folder to write: the port goes without a lock";
    l.port.Close();
  }
}

namespace {

// Opens the port as a fresh program would, through a map of its own (an ordinary user cannot
// read the test's map file); "" when it opened, else the reason and how long the refusal took.
std::string OpenReport(const std::string& node, const std::string& lockFolder, int maxMs) {
  PortMap memory("");
  memory.Put(5, "line", node, "test line");
  TComPort port;
  port.SetPortMap(&memory);
  port.PortNumber = 5;
  port.DiscoveryRoots.lock = lockFolder;
  const auto start = std::chrono::steady_clock::now();
  const bool opened = port.Open();
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::steady_clock::now() - start)
                      .count();
  port.Close();
  if (opened) return "";
  return port.ErrorDetail + (ms > maxMs ? " (took " + std::to_string(ms) + " ms)" : "");
}

}  // namespace

// /run/lock is writable by everyone: whatever a user puts there under a port's name must neither
// hang nor crash a program. What cannot be judged is refused at once and named for an
// administrator; the file stays.
TEST(PortGuard, LockFilesThatCannotBeJudgedAreRefusedAtOnce) {
  struct Case {
    const char* name;
    std::function<void(const std::string&)> make;
    const char* why;
  };
  const Case cases[] = {
      {"FIFO", [](const std::string& f) { ASSERT_EQ(mkfifo(f.c_str(), 0666), 0); },
       "keine gewöhnliche Datei"},
      {"link to /dev/zero",
       [](const std::string& f) { std::filesystem::create_symlink("/dev/zero", f); },
       "ein symbolischer Link"},
      {"1 GB file",
       [](const std::string& f) {
         const int fd = open(f.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
         ASSERT_GE(fd, 0);
         ASSERT_EQ(ftruncate(fd, off_t{1} << 30), 0);
         close(fd);
       },
       "größer als 64 Bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LockedLine l;
    ASSERT_EQ(chmod(l.locks.Path().c_str(), 0777), 0);
    // An ordinary user's own terminal: the refusal must come from the lock, not the rights.
    ASSERT_EQ(
        chown(l.line.Path().c_str(), geteuid() == 0 ? 65534 : geteuid(), static_cast<gid_t>(-1)),
        0);
    c.make(l.LockFile());
    const std::string expected = l.line.Path() + ": die Sperrdatei " + l.LockFile() + " ist " +
                                 c.why + " und kann nicht beurteilt werden";
    for (const bool ordinary : {false, true}) {
      const std::string report =
          ordinary ? AsUnprivileged([&] { return OpenReport(l.line.Path(), l.locks.Path(), 100); })
                   : OpenReport(l.line.Path(), l.locks.Path(), 100);
      EXPECT_EQ(report.rfind(expected, 0), 0u) << (ordinary ? "as nobody: " : "") << report;
      EXPECT_EQ(report.find("took"), std::string::npos) << report;
    }
    struct stat st {};
    EXPECT_EQ(lstat(l.LockFile().c_str(), &st), 0)
        << "a lock we cannot judge is not ours to remove";
  }
}

// Other programs lock a port under the name they were given, such as its by-id link; ours is
// taken under the node's own name.
TEST(PortGuard, ALockUnderTheLinkNameIsSeen) {
  RawLine line;
  TempDir dev, locks;
  const std::string byId = dev.File("serial/by-id/usb-FTDI_Varnex-if00-port0");
  std::filesystem::create_directories(dev.File("serial/by-id"));
  std::filesystem::create_symlink(line.Path(), byId);
  PortMap memory("");
  ASSERT_TRUE(memory.Put(5, "usb-FTDI_Varnex-if00-port0", byId, "adapter"));
  TComPort port;
  port.SetPortMap(&memory);
  port.PortNumber = 5;
  port.DiscoveryRoots.dev = dev.Path().substr(0, dev.Path().size() - 1);
  port.DiscoveryRoots.lock = locks.Path();
  const std::string theirs = locks.File("LCK..serial_by-id_usb-FTDI_Varnex-if00-port0");
  {
    Holder other("/dev/null", false);
    char text[16];
    std::snprintf(text, sizeof text, "%10d\n", other.Pid());
    ASSERT_TRUE(WriteFileAtomic(theirs, text));
    EXPECT_FALSE(port.Open());
    EXPECT_NE(port.ErrorDetail.find("sleep (PID " + std::to_string(other.Pid()) + "), Sperrdatei " +
                                    theirs),
              std::string::npos)
        << port.ErrorDetail;
  }
  ASSERT_TRUE(port.Open()) << "its program is gone: " << port.ErrorDetail;
  EXPECT_FALSE(std::filesystem::exists(theirs)) << "a stale lock is removed";
  std::string node = line.Path().substr(5);
  std::replace(node.begin(), node.end(), '/', '_');
  EXPECT_TRUE(std::filesystem::exists(locks.File("LCK.." + node)));
  port.Close();
}

// A program killed in the middle of a transfer cannot give the terminal free; the simulator,
// which keeps it open, does, so that the next program of any user gets in.
TEST(PortGuard, AClientKilledMidTransferLeavesTheSimulatorFree) {
  SimProcess sim("--paced");
  const std::string terminal = sim.Path();
  ASSERT_EQ(terminal.rfind("/dev/pts/", 0), 0u) << terminal;
  ASSERT_EQ(chown(terminal.c_str(), geteuid() == 0 ? 65534 : geteuid(), static_cast<gid_t>(-1)), 0);
  TempDir locks;
  ASSERT_EQ(chmod(locks.Path().c_str(), 0777), 0);
  PortMap memory("");
  ASSERT_TRUE(memory.Put(7, "sim", terminal, "Varnex-Simulator (test)"));
  auto attach = [&](TRuvolt& link) {
    link.Port.SetPortMap(&memory);
    link.Port.PortNumber = 7;
    link.Port.DiscoveryRoots.lock = locks.Path();
  };

  int connected[2];
  ASSERT_EQ(pipe(connected), 0);
  const pid_t client = fork();
  ASSERT_GE(client, 0);
  if (client == 0) {
    TRuvolt link;
    attach(link);
    if (link.Connect(false, false) != 1) _exit(1);
    const char ready = 'c';
    if (write(connected[1], &ready, 1) != 1) _exit(1);
    NullProgress progress;
    LogLines lines;
    link.ReadConfiguration(progress, lines, locks.Path());  // 3 s at 9600 baud: killed in it
    _exit(2);
  }
  close(connected[1]);
  char ready = 0;
  ASSERT_EQ(read(connected[0], &ready, 1), 1) << "the client never connected";
  close(connected[0]);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ASSERT_EQ(kill(client, SIGKILL), 0);
  int status = 0;
  ASSERT_EQ(waitpid(client, &status, 0), client);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the client ended by itself: " << status;

  // The simulator needs a moment to see the client go.
  bool exclusive = true;
  for (int i = 0; i < 200 && exclusive; ++i) {
    const int fd = open(terminal.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    int flag = 1;
    exclusive = fd < 0 || ioctl(fd, TIOCGEXCL, &flag) != 0 || flag != 0;
    if (fd >= 0) close(fd);
    if (exclusive) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_FALSE(exclusive) << "the terminal stayed exclusive";
  // The device ends the block it was sending (256 bytes, under 300 ms at 9600 baud).
  std::this_thread::sleep_for(std::chrono::milliseconds(600));

  const std::string report = AsUnprivileged([&] {
    TRuvolt link;
    attach(link);
    LogLines lines;
    TVersionInfo version;
    const bool answered = link.Connect(false, false) == 1 && link.ReadVersionInfo(version, lines);
    const std::string text =
        answered ? "version " + std::to_string(version.Major) + "." + std::to_string(version.Minor)
                 : "failed " + link.Port.ErrorDetail;
    link.Disconnect();
    return text;
  });
  EXPECT_EQ(report, "version " + std::to_string(sim::SimOptions{}.major) + "." +
                        std::to_string(sim::SimOptions{}.minor));
}

// Another user's program that holds the port exclusively cannot be seen in /proc; the reason
// says so instead of leaving the user to guess.
TEST(PortGuard, AnotherUsersExclusivePortSaysWhyNoProgramIsNamed) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to be the other user";
  const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master) | unlockpt(master), 0);
  char name[128];
  ASSERT_EQ(ptsname_r(master, name, sizeof name), 0);
  const int slave = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(slave, 0);
  ASSERT_EQ(ioctl(slave, TIOCEXCL), 0);
  ASSERT_EQ(chown(name, 65534, static_cast<gid_t>(-1)), 0);
  TempDir locks;
  ASSERT_EQ(chmod(locks.Path().c_str(), 0777), 0);
  const std::string report = AsUnprivileged([&] { return OpenReport(name, locks.Path(), 1000); });
  EXPECT_NE(report.find("Gerät oder Ressource belegt"), std::string::npos) << report;
  EXPECT_NE(report.find("Programme anderer Benutzer kann dieser Benutzer nicht sehen."),
            std::string::npos)
      << report;
  close(slave);
  close(master);
}
