// Who else may be on a port: other programs, lock files, another user after us.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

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
  }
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
