// The device search over simulated devices that only the port map lists.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "PtyServer.h"
#include "Ruvolt_Support.h"
#include "TestPaths.h"
#include "misc_functions.h"

using namespace varnex;
using namespace varnex::test;

namespace {

// The search window as a list of what it was told.
class RecordingWindow : public ISearchWindow {
 public:
  // Events are kept in call order, and the tests compare the whole list, so an extra or reordered
  // ShowPort or CloseWindow call fails them.
  void ShowPort(const std::string& portName) override { events.push_back("show " + portName); }
  void CloseWindow() override { events.push_back("close"); }
  std::vector<std::string> events;
};

// Simulators on COM1, COM2, ... of one private map, on a machine without serial hardware.
class SearchBench {
 public:
  // Each options entry gets its own simulator, listed in the private map as port n under the name
  // "simn". With two entries the search sees COM1 and COM2 and nothing else.
  explicit SearchBench(const std::vector<sim::SimOptions>& devices)
      : map_(dir_.File("ports.conf")) {
    // The discovery roots point into the temp dir, which holds only this empty tty tree, so the
    // scan finds no real device besides the mapped simulators.
    std::filesystem::create_directories(dir_.File("sys/class/tty"));
    for (const auto& options : devices) {
      servers_.push_back(std::make_unique<sim::PtyServer>(options, false));
      std::string error;
      // A gtest ASSERT cannot be used in a constructor, because it needs a void function, so a
      // failed start throws instead and the test stops there.
      if (!servers_.back()->Start(&error)) throw std::runtime_error("simulator: " + error);
      // The size is taken after push_back, so the first simulator is port 1, not 0.
      const int n = static_cast<int>(servers_.size());
      map_.Put(n, "sim" + std::to_string(n), servers_.back()->TerminalPath(), "Varnex-Simulator");
      servers_.back()->RunInBackground();
    }
    // The map is handed over by address, so map_ must stay alive while link searches.
    link.Port.SetPortMap(&map_);
    link.Port.DiscoveryRoots = {dir_.File("sys"), dir_.File("dev")};
  }
  // The simulators are stopped here, before the members are destroyed.
  ~SearchBench() {
    for (auto& s : servers_) s->Stop();
  }
  // The tests append "search_vnx.txt" to this path with no separator in between.
  std::string LogFolder() const { return dir_.Path(); }
  sim::PtyServer& Server(size_t i) { return *servers_[i]; }

  TRuvolt link;

 private:
  // dir_ is declared before map_ so that it is built first, because map_'s initializer takes its
  // file path from dir_.
  TempDir dir_;
  PortMap map_;
  std::vector<std::unique_ptr<sim::PtyServer>> servers_;
};

// The saved log's lines after their "<ticks>: " prefix, from the first search line on.
std::vector<std::string> SearchLines(const std::string& file, size_t* scanLines = nullptr) {
  // A missing log fails the test here, and the empty text then yields no lines.
  std::string text;
  EXPECT_TRUE(ReadFileBytes(file, text)) << file;
  std::vector<std::string> lines;
  // scan counts the lines skipped before the first search line; these are the scan's own lines.
  size_t start = 0, scan = 0;
  // Only lines ended by '\n' are taken, so a last line without one is ignored.
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    const std::string line = text.substr(start, end - start);
    // The first ": " ends the ticks prefix.
    const size_t colon = line.find(": ");
    EXPECT_NE(colon, std::string::npos) << line;
    const std::string body = line.substr(colon + 2);
    // rfind with position 0 is a prefix test. Once the first search line is found, every later
    // line is kept, whatever it says.
    if (lines.empty() && body.rfind("trying to Connect", 0) != 0) {
      ++scan;
      continue;
    }
    // For example, the body "  not connected" comes back as "   not connected": one blank from the
    // separator plus the log's own indent of two.
    lines.push_back(line.substr(colon + 1));  // keeps the blanks after the colon
  }
  if (scanLines) *scanLines = scan;
  return lines;
}

sim::SimOptions Silent() {
  sim::SimOptions o;
  o.silent = true;
  return o;
}

sim::SimOptions Busy() {
  sim::SimOptions o;
  o.busy = true;
  return o;
}

// COM1 stays silent and COM2 answers. PortNumber starts at 9, so reading 2 afterwards shows the
// search overwrote it with the answering port.
TEST(Search, TriesThePortsInListOrderUntilOneAnswers) {
  SearchBench bench({Silent(), sim::SimOptions{}});
  bench.link.Port.PortNumber = 9;
  RecordingWindow window;
  ASSERT_TRUE(bench.link.SearchDevice(bench.LogFolder(), &window));

  EXPECT_EQ(bench.link.Port.PortNumber, 2);
  EXPECT_FALSE(bench.link.Port.IsOpen());
  EXPECT_EQ(window.events, (std::vector<std::string>{"show COM1", "show COM2", "close"}));
  size_t scanLines = 0;
  const auto lines = SearchLines(bench.LogFolder() + "search_vnx.txt", &scanLines);
  // The search lines are checked after the scan lines, and there must be at least seven of those.
  EXPECT_GE(scanLines, 7u) << "the scan's own lines come first";
  EXPECT_EQ(lines, (std::vector<std::string>{
                       " trying to Connect Varnex at COM1", "   not connected",
                       " disconnecting Varnex ...", " trying to Connect Varnex at COM2",
                       " Varnex found at COM2", " disconnecting Varnex ..."}));
  // Server index 1 is COM2, the device that answered. One EOT shows it was disconnected after
  // being found.
  EXPECT_EQ(bench.Server(1).WithDevice([](sim::SimDevice& d) { return d.EotCount(); }), 1)
      << "the device was released";
}

// When no device answers, the earlier PortNumber of 9 is restored, and the log still shows the
// attempt on COM1.
TEST(Search, NothingAnsweringGivesTheOldPortNumberBack) {
  SearchBench bench({Silent()});
  bench.link.Port.PortNumber = 9;
  ASSERT_FALSE(bench.link.SearchDevice(bench.LogFolder()));
  EXPECT_EQ(bench.link.Port.PortNumber, 9);
  EXPECT_EQ(SearchLines(bench.LogFolder() + "search_vnx.txt"),
            (std::vector<std::string>{" trying to Connect Varnex at COM1", "   not connected",
                                      " disconnecting Varnex ..."}));
}

// A busy device still answers, so it is taken as found at COM1, and the port is closed again
// afterwards.
TEST(Search, ABusyDeviceCountsAsFound) {
  SearchBench bench({Busy()});
  ASSERT_TRUE(bench.link.SearchDevice(bench.LogFolder()));
  EXPECT_EQ(bench.link.Port.PortNumber, 1);
  EXPECT_FALSE(bench.link.Port.IsOpen());
}

// With an empty map the window is still closed, and the log file can be read, which SearchLines
// checks, but it holds no search line.
TEST(Search, WithoutAnyPortNothingIsTriedAndTheLogIsStillWritten) {
  SearchBench bench({});
  bench.link.Port.PortNumber = 4;
  RecordingWindow window;
  EXPECT_FALSE(bench.link.SearchDevice(bench.LogFolder(), &window));
  EXPECT_EQ(bench.link.Port.PortNumber, 4);
  EXPECT_EQ(window.events, std::vector<std::string>{"close"});
  EXPECT_TRUE(SearchLines(bench.LogFolder() + "search_vnx.txt").empty());
}

TEST(Search, VarnexctlFindsAndListsASimulatorOfThePortMap) {
  TempDir dir;
  PortMap map(dir.File("ports.conf"));
  sim::PtyServer server;
  ASSERT_TRUE(server.Start());
  // Port 7 is used so that the "COM7" output proves varnexctl numbers ports from the map entry and
  // not from a list position.
  ASSERT_TRUE(map.Put(7, "varnex_sim:cli", server.TerminalPath(), "Varnex-Simulator (cli)"));
  server.RunInBackground();
  const std::string ctl = ProgramPath("varnexctl") + " --portmap " + map.File();

  const CommandResult search = RunCommand(ctl + " search");
  EXPECT_EQ(search.status, 0) << search.err;
  EXPECT_EQ(search.out, "COM7\n");
  const CommandResult ports = RunCommand(ctl + " ports");
  EXPECT_EQ(ports.status, 0) << ports.err;
  EXPECT_NE(ports.out.find("COM7    " + server.TerminalPath() + ", Varnex-Simulator (cli)\n"),
            std::string::npos)
      << ports.out;
  const CommandResult verbose = RunCommand(ctl + " ports --verbose");
  // Only verbose output carries the handle message with the terminal path and the COM name.
  EXPECT_NE(verbose.out.find(": creating Handle to '" + server.TerminalPath() +
                             "' succeeded --> 'COM7' added to found devices!"),
            std::string::npos)
      << verbose.out;
  server.Stop();
}

}  // namespace
