// The COM number map: stable numbers, persistence, transient entries.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "PortMap.h"
#include "TestPaths.h"
#include "misc_functions.h"

using namespace varnex;
using namespace varnex::test;

TEST(PortMap, DevicesKeepTheirNumbersAcrossRunsAndPaths) {
  TempDir dir;
  const std::string file = dir.File("cfg/Brelmo/ports.conf");
  {
    PortMap map(file);
    // The first device gets the lowest free number, 1.
    EXPECT_EQ(map.Assign("usb-A", "/dev/ttyUSB0", "Adapter A"), 1);
    // With a start of 3 the search begins at 3, which is free.
    EXPECT_EQ(map.Assign("usb-B", "/dev/ttyUSB1", "Adapter B", 0, 3), 3) << "lowest free from 3";
    // Number 3 is preferred but already taken, so the lowest free number is used instead: 1 is
    // taken, so the device gets 2.
    EXPECT_EQ(map.Assign("usb-C", "/dev/ttyUSB2", "Adapter C", 3), 2) << "preferred is taken";
  }
  // A new map read from the same file must give back the numbers stored above.
  PortMap again(file);
  // Replugged under another node: same number, new path.
  EXPECT_EQ(again.Assign("usb-A", "/dev/ttyUSB5", "Adapter A"), 1);
  EXPECT_EQ(again.DevicePathFor(1), "/dev/ttyUSB5");
  EXPECT_EQ(again.Find(3)->description, "Adapter B");
  EXPECT_EQ(again.FindByPath("/dev/ttyUSB2")->number, 2);
  EXPECT_TRUE(again.Remove(2));
  EXPECT_FALSE(again.Remove(2));
  // With no entry left for COM2, the map falls back to /dev/ttyS1.
  EXPECT_EQ(again.DevicePathFor(2), "/dev/ttyS1");
  // Number 0 and number 256 have no path at all.
  EXPECT_EQ(again.DevicePathFor(0), "");
  EXPECT_EQ(again.DevicePathFor(256), "");
}

TEST(PortMap, PutReplacesAndTransientEntriesStayInTheProcess) {
  TempDir dir;
  const std::string file = dir.File("ports.conf");
  PortMap map(file);
  ASSERT_TRUE(map.Put(5, "sim", "/dev/pts/9", "Simulator"));
  // A second Put on number 5 replaces the first entry instead of adding a second one.
  ASSERT_TRUE(map.Put(5, "sim2", "/dev/pts/10", "Simulator 2"));
  ASSERT_EQ(map.Entries().size(), 1u);
  EXPECT_EQ(map.Find(5)->id, "sim2");

  // A transient entry takes the lowest free number, 1, and lives only in this map's memory.
  const int n = map.AddTransient("/dev/pts/11", "--device");
  EXPECT_EQ(n, 1);
  EXPECT_EQ(map.AddTransient("/dev/pts/11", "--device"), 1) << "the same path keeps its number";
  EXPECT_EQ(map.DevicePathFor(1), "/dev/pts/11");
  EXPECT_FALSE(PortMap(file).Find(1).has_value()) << "not written to the file";
}

TEST(PortMap, SkipsBrokenLines) {
  TempDir dir;
  const std::string file = dir.File("ports.conf");
  // Only two lines are accepted: the first COM2 and COM6. The comment and garbage lines are
  // skipped, as are COM0 and COM999 (out of range), COMx (not a number), the duplicate COM2 and
  // COM4 (empty path).
  ASSERT_TRUE(WriteFileAtomic(file,
                              "# comment\n"
                              "COM2\t/dev/ttyUSB0\tusb\tAdapter\n"
                              "garbage line\n"
                              "COM0\t/dev/x\n"
                              "COM999\t/dev/y\n"
                              "COMx\t/dev/z\n"
                              "COM2\t/dev/dup\n"
                              "COM4\t\n"
                              "COM6\t/dev/ttyACM0\n"));
  PortMap map(file);
  const auto entries = map.Entries();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].path, "/dev/ttyUSB0");
  EXPECT_EQ(entries[1].id, "/dev/ttyACM0") << "the path stands in for a missing id";
}

// Where the user's map lives; without any home it stays in memory, never in the shared /tmp.
TEST(PortMap, DefaultFileFollowsTheUsersFolders) {
  // The order of lookup is VARNEX_PORTMAP first, then $XDG_CONFIG_HOME/Brelmo, then
  // $HOME/.config/Brelmo. With none of these set the name is empty and the map stays in memory.
  struct Case {
    const char *portmap, *config, *home, *expected;
  } cases[] = {
      {"/x/ports.conf", "/cfg", "/home/u", "/x/ports.conf"},
      {nullptr, "/cfg", "/home/u", "/cfg/Brelmo/varnex-ports.conf"},
      {nullptr, nullptr, "/home/u", "/home/u/.config/Brelmo/varnex-ports.conf"},
      {nullptr, nullptr, nullptr, ""},
  };
  for (const Case& c : cases) {
    ScopedEnv portmap("VARNEX_PORTMAP", c.portmap), config("XDG_CONFIG_HOME", c.config),
        home("HOME", c.home);
    EXPECT_EQ(PortMap::DefaultFile(), c.expected) << (c.home ? c.home : "(no home)");
  }
}

namespace {

// The PID of a process that has ended (and been reaped).
int GonePid() {
  // The child exits at once and waitpid reaps it, so the PID returned no longer names a running
  // child.
  const pid_t pid = fork();
  if (pid == 0) _exit(0);
  waitpid(pid, nullptr, 0);
  return static_cast<int>(pid);
}

}  // namespace

// An entry names the process it lives with; once that is gone, readers no longer see it and the
// next change leaves it out of the file. A process of another user still counts as running.
TEST(PortMap, EntriesOfGoneOwnersAreDropped) {
  TempDir dir;
  // The folder and the file are made readable by others, so that the unprivileged reader at the
  // end can load the map.
  ASSERT_EQ(chmod(dir.Path().c_str(), 0755), 0);
  const std::string file = dir.File("ports.conf");
  const std::string gone = std::to_string(GonePid());
  const std::string mine = std::to_string(getpid());
  // The owner column covers five cases: an ended process, this process, PID 1, no owner column,
  // and a text that is not a number.
  const std::string text = "COM1\t/dev/pts/1\tsim-gone\tSimulator\t" + gone + "\n" +
                           "COM2\t/dev/pts/2\tsim-mine\tSimulator\t" + mine + "\n" +
                           "COM3\t/dev/pts/3\tsim-init\tSimulator\t1\n"
                           "COM4\t/dev/ttyUSB0\tusb\tAdapter\n"
                           "COM5\t/dev/ttyUSB1\tusb2\tAdapter\tnot-a-pid\n";
  ASSERT_TRUE(WriteFileAtomic(file, text));
  ASSERT_EQ(chmod(file.c_str(), 0644), 0);
  const auto numbers = [](const PortMap& map) {
    std::string list;
    for (const auto& e : map.Entries()) list += std::to_string(e.number);
    return list;
  };
  PortMap map(file);
  // Only COM1 is hidden, because its owner is gone. PID 1 counts as running, and an entry with no
  // PID or a text that is not a number stays.
  EXPECT_EQ(numbers(map), "2345");
  EXPECT_EQ(map.Find(2)->owner, getpid());
  EXPECT_EQ(map.Find(5)->owner, 0) << "no PID: an entry without owner";
  // The freed COM1 goes to the new entry, and saving the map writes the file without the gone
  // owner's line.
  EXPECT_EQ(map.Assign("new", "/dev/pts/9", "Simulator", 0, 1, getpid()), 1) << "COM1 is free";
  std::string stored;
  ASSERT_TRUE(ReadFileBytes(file, stored));
  EXPECT_EQ(stored.find("sim-gone"), std::string::npos) << stored;
  // A stored line ends with its owner's PID.
  EXPECT_NE(stored.find("/dev/pts/9\tnew\tSimulator\t" + mine + "\n"), std::string::npos) << stored;

  const std::string report = AsUnprivileged([&] { return numbers(PortMap(file)); });
  // Another user sees all five entries, including the new COM1, because its owner, this test
  // process, is still running.
  EXPECT_EQ(report, "12345") << "as another user: the owners still run";
}

// varnex_sim takes its entry out on each way a terminal or a user ends it; after kill -9 the
// entry stays in the file but names a process that is gone.
TEST(PortMap, TheSimulatorsEntryGoesWithIt) {
  TempDir dir;
  const std::string file = dir.File("ports.conf");
  // Each signal gets a fresh simulator that registers in the same file.
  for (int signal : {SIGTERM, SIGINT, SIGHUP, SIGKILL}) {
    SimProcess sim("--register --portmap " + file);
    const std::string com = sim.Line();
    ASSERT_EQ(com.rfind("COM", 0), 0u) << com;
    const int number = std::stoi(com.substr(3));
    const auto entry = PortMap(file).Find(number);
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->owner, sim.Pid());
    EXPECT_EQ(entry->path, sim.Path());
    const int status = sim.Terminate(signal);
    // After every signal, including SIGKILL, a new reader no longer finds the entry.
    EXPECT_FALSE(PortMap(file).Find(number).has_value()) << "signal " << signal;
    std::string text;
    ReadFileBytes(file, text);
    // After SIGKILL the simulator cannot remove its own line, so the path stays in the file. Only
    // readers leave it out, because its owner is gone.
    if (signal == SIGKILL) {
      EXPECT_NE(text.find(sim.Path()), std::string::npos) << "only a reader drops it";
    } else {
      EXPECT_EQ(status, 0) << "signal " << signal;
      EXPECT_EQ(text.find(sim.Path()), std::string::npos) << "signal " << signal << ": " << text;
    }
  }
}
