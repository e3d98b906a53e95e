// varnexctl and varnex_sim as a user runs them.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "TestPaths.h"
#include "misc_functions.h"

using namespace varnex;
using namespace varnex::test;

TEST(Varnexctl, VersionFromTheSimulator) {
  // SimProcess starts the simulator reporting version 4.2; its Path is a pseudo-terminal, and
  // version prints exactly that line.
  SimProcess sim("--version 4.2");
  ASSERT_EQ(sim.Path().rfind("/dev/pts/", 0), 0u) << sim.Path();
  const auto r = RunCommand(ProgramPath("varnexctl") + " --device " + sim.Path() + " version");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "Firmware Version : 4.2\n");
}

TEST(Varnexctl, BusyDeviceFailsWithTheBusyMessage) {
  // A busy simulator makes version fail with status 1 and the busy message; --accept-busy lets the
  // same command exit 0.
  SimProcess sim("--busy");
  const auto r = RunCommand(ProgramPath("varnexctl") + " --device " + sim.Path() + " version");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("ISDN-Telefonat"), std::string::npos) << r.err;
  const auto accepted = RunCommand(ProgramPath("varnexctl") + " --accept-busy --device " +
                                   sim.Path() + " version");
  EXPECT_EQ(accepted.status, 0) << accepted.err;
}

TEST(Varnexctl, RegisteredSimulatorIsReachedByComNumber) {
  TempDir dir;
  const std::string map = dir.File("ports.conf");
  // The simulator registers itself as COM7 in the given map, and varnexctl finds it through --port
  // 7 and the same map.
  SimProcess sim("--com 7 --portmap " + map);
  EXPECT_EQ(sim.Line(), "COM7");
  const auto r = RunCommand(ProgramPath("varnexctl") + " --portmap " + map + " --port 7 version");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(sim.Terminate(), 0);
  // A clean exit (status 0) must also remove the simulator's entry from the map.
  EXPECT_FALSE(PortMap(map).Find(7).has_value()) << "the simulator takes its entry away";
}

TEST(Varnexctl, UsageErrors) {
  struct Case {
    const char* args;
    int status;
    const char* says;
  };
  // Usage faults exit 2; "version" with no port exits 1, and --port 0 is refused as a usage fault.
  for (const Case c : {Case{"", 2, "Usage"}, Case{"frobnicate", 2, "unknown command"},
                       Case{"--port 0 version", 2, "--port"}, Case{"version", 1, "no port"},
                       Case{"version extra", 2, "takes no arguments"}}) {
    const auto r = RunCommand(ProgramPath("varnexctl") + " " + c.args);
    EXPECT_EQ(r.status, c.status) << c.args;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << ": " << r.err;
  }
}

// Two simulators without a name are two devices: neither takes the other's COM number.
TEST(Varnexctl, UnnamedSimulatorsKeepTheirOwnNumbers) {
  TempDir dir;
  const std::string map = dir.File("ports.conf");
  // Both simulators register without a given COM number, so each must be given its own.
  SimProcess first("--register --portmap " + map + " --version 1.1");
  SimProcess second("--register --portmap " + map + " --version 2.2");
  const std::string a = first.Line(), b = second.Line();
  ASSERT_EQ(a.rfind("COM", 0), 0u) << a;
  ASSERT_EQ(b.rfind("COM", 0), 0u) << b;
  EXPECT_NE(a, b);
  for (const auto& [com, version] : {std::pair{a, "1.1"}, std::pair{b, "2.2"}}) {
    // substr(3) drops "COM"; each number must reach the simulator with the matching version.
    const auto r = RunCommand(ProgramPath("varnexctl") + " --portmap " + map + " --port " +
                              com.substr(3) + " version");
    EXPECT_EQ(r.out, std::string("Firmware Version : ") + version + "\n") << com << r.err;
  }
}

TEST(Varnexctl, VersionAndEveryCommandsHelp) {
  const auto version = RunCommand(ProgramPath("varnexctl") + " --version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.rfind("varnexctl ", 0), 0u) << version.out;
  const auto help = RunCommand(ProgramPath("varnexctl") + " --help");
  // Each command must appear in --help on a line starting with two spaces, and its own --help must
  // exit 0 and print only a usage line that begins with its name.
  for (const char* command : {"read", "write", "firmware", "flash", "version", "show", "report",
                              "ports", "search", "catalogue", "build-flash"}) {
    SCOPED_TRACE(command);
    EXPECT_NE(help.out.find(std::string("\n  ") + command + " "), std::string::npos);
    const auto r = RunCommand(ProgramPath("varnexctl") + " " + command + " --help");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.rfind(std::string("Usage: varnexctl [options] ") + command + " ", 0), 0u)
        << r.out;
    EXPECT_TRUE(r.err.empty()) << r.err;
  }
}

// A firmware file of whole blocks has no short block to end on: the simulator is told its length.
TEST(Varnexctl, SimulatorTakesFirmwareOfWholeBlocksAtTheGivenLength) {
  TempDir dir;
  // 512 bytes are two whole blocks of 256, so no short block marks the end; the simulator learns
  // the length from --firmware-length and writes what arrives to out.bin.
  std::string firmware(512, 'x');
  firmware[0] = 'G';
  ASSERT_TRUE(WriteFileAtomic(dir.File("fw.bin"), firmware));
  SimProcess sim("--firmware-length 512 --firmware-out " + dir.File("out.bin"));
  const auto r = RunCommand(ProgramPath("varnexctl") + " --device " + sim.Path() + " firmware " +
                            dir.File("fw.bin") + " --log-dir " + dir.Path());
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  std::string arrived;
  ASSERT_TRUE(ReadFileBytes(dir.File("out.bin"), arrived));
  EXPECT_TRUE(arrived == firmware);
  // A length that is not a multiple of 256 is refused with status 2.
  const auto refused = RunCommand(ProgramPath("varnex_sim") + " --firmware-length 500");
  EXPECT_EQ(refused.status, 2);
  EXPECT_NE(refused.err.find("multiple of 256"), std::string::npos) << refused.err;
}
