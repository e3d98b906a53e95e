// varnex_sim: a simulated device on a pseudo-terminal.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "PortMap.h"
#include "PtyServer.h"

using namespace varnex;

namespace {

// Points at the server only between the handler setup and the end of Run(), so a signal before or
// after that window does nothing; the handler needs a plain global because sigaction handlers take
// no context.
sim::PtyServer* runningServer = nullptr;

// Only asks the server to stop, so that Run() returns to main, which then takes the port map entry
// out; the signal number is ignored because all three signals end the run the same way.
void OnSignal(int) {
  if (runningServer) runningServer->Stop();
}

// Writes to stdout for --help, which then exits with 0, and to stderr after an unknown option,
// which exits with 2.
void Usage(std::FILE* to) {
  std::fputs(
      "Usage: varnex_sim [options]\n"
      "A simulated Varnex device on a pseudo-terminal. Prints the terminal's path on the first\n"
      "line (and \"COM<n>\" on the second when registered), then answers until SIGTERM, SIGINT\n"
      "or SIGHUP, and takes its port map entry out again.\n"
      "\n"
      "  --paced             send and take bytes at exactly 9600 baud (default: unpaced)\n"
      "  --register          list the terminal in the port map under a COM number\n"
      "  --com N             list it as COM<N> (implies --register)\n"
      "  --name NAME         identity in the port map, which keeps its number across runs\n"
      "                      (default: one of this run only, so that simulators never share)\n"
      "  --portmap FILE      port map file (default $VARNEX_PORTMAP or ~/.config/Brelmo/...)\n"
      "  --version MAJ.MIN   firmware version to report (default 2.5)\n"
      "  --busy              answer the wake-up with NAK (device in an ISDN call)\n"
      "  --silent            answer nothing\n"
      "\n"
      "Stored data:\n"
      "  --config FILE       start with this configuration file (3001 bytes) when it exists;\n"
      "                      every complete write replaces it\n"
      "  --sample-config     start with a sample configuration (device number, two administrators,\n"
      "                      input 1 with call list and message) unless the --config FILE exists\n"
      "  --no-config         answer reads as a device with no configuration stored\n"
      "  --incompatible      report the stored configuration as unusable by the firmware\n"
      "  --image-length N    serve the stored configuration as an image of N bytes (3010)\n"
      "  --store-flip OFFSET store record byte OFFSET (0 to 3000) inverted on every write\n"
      "  --version-after-update MAJ.MIN  firmware version reported after an update\n"
      "  --firmware-out FILE write each completed firmware upload to FILE\n"
      "  --flash-out FILE    write each completed voice flash upload to FILE\n"
      "  --firmware-length N a firmware upload ends after N bytes (for a file whose size is a\n"
      "                      multiple of 256); without it, at its first block shorter than 256\n"
      "  --firmware-length-file FILE  the length in decimal in FILE, read as each firmware upload\n"
      "                      starts; when FILE names none, --firmware-length holds\n"
      "A flash upload ends with its first short block, or where the sample directory of its\n"
      "65536-byte header says the sample data ends.\n"
      "\n"
      "Faults (in the transfer --fault-on names: read, write, firmware or flash):\n"
      "  --prepare-refused   answer the prepare with status 1\n"
      "  --prepare-silent    answer the prepare with nothing\n"
      "  --prepare-delay MS  answer the prepare MS milliseconds late\n"
      "  --fault-block K     the block (from 0) that the following options concern\n"
      "  --fault-status S    answer it with status S\n"
      "  --fault-reply-block N  flash: answer it with block number N\n"
      "  --fault-reply-code C   flash: answer it with reply code C (0x.. or decimal)\n"
      "  --fault-silent      answer it with nothing\n"
      "  --fault-cut N       cut N bytes off the end of its answer\n"
      "  --fault-noise HEX   send these bytes (\"00fb7a\") before its answer\n"
      "  --hangup-at K       hang the line up when block K arrives\n"
      "  -h, --help          this text\n",
      to);
}

// Takes "MAJOR.MINOR" with each part from 0 to 255 so that it fits a byte, for example "2.5" gives
// 2 and 5. "2,5" fails the dot test, and "2" fails because sscanf converts only one item. The
// options are written only on success.
bool ParseVersion(const std::string& text, sim::SimOptions& options) {
  unsigned major = 0, minor = 0;
  char dot = 0;
  if (std::sscanf(text.c_str(), "%u%c%u", &major, &dot, &minor) != 3 || dot != '.' || major > 255 ||
      minor > 255)
    return false;
  options.major = static_cast<uint8_t>(major);
  options.minor = static_cast<uint8_t>(minor);
  return true;
}

// A whole number in decimal or, after "0x", in hexadecimal, within [low, high].
bool ParseNumber(const std::string& text, long low, long high, long& value) {
  // An empty text is refused before strtol, which would otherwise leave end at the start and let
  // nothing pass as zero.
  if (text.empty()) return false;
  char* end = nullptr;
  // The prefix counts only when digits follow it, so "0x" alone is parsed as decimal and fails at
  // the 'x'.
  const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  value = std::strtol(text.c_str() + (hex ? 2 : 0), &end, hex ? 16 : 10);
  // The whole text must be consumed and the value must lie in range, for example "0x1F" gives 31,
  // while "12ab" stops at 'a' and fails.
  return end && *end == '\0' && value >= low && value <= high;
}

// Reads two hex digits at a time through ParseNumber with a "0x" prefix, so "00fb7a" appends 0x00,
// 0xFB and 0x7A. An odd length is refused, and an empty text succeeds with nothing added. Bytes
// are appended, so repeated --fault-noise options add up.
bool ParseHexBytes(const std::string& text, std::vector<uint8_t>& bytes) {
  if (text.size() % 2 != 0) return false;
  for (size_t i = 0; i < text.size(); i += 2) {
    long v = 0;
    if (!ParseNumber("0x" + text.substr(i, 2), 0, 255, v)) return false;
    bytes.push_back(static_cast<uint8_t>(v));
  }
  return true;
}

// Maps the four names that --fault-on accepts; any other text returns false and leaves transfer as
// it was.
bool ParseTransfer(const std::string& text, sim::SimTransfer& transfer) {
  const std::pair<const char*, sim::SimTransfer> names[] = {
      {"read", sim::SimTransfer::ConfigRead},
      {"write", sim::SimTransfer::ConfigWrite},
      {"firmware", sim::SimTransfer::Firmware},
      {"flash", sim::SimTransfer::Flash}};
  for (const auto& [name, value] : names) {
    if (text == name) {
      transfer = value;
      return true;
    }
  }
  return false;
}

}  // namespace

// Parses every option before anything is opened, then checks the --config file, opens the
// pseudo-terminal, installs the signal handlers, registers the port, prints the path and serves
// until stopped. A usage error exits with 2 and a failure of the terminal or the port map exits
// with 1.
int main(int argc, char** argv) {
  sim::SimOptions options;
  bool paced = false;
  bool registerPort = false;
  int comNumber = 0;
  std::string name;
  std::string portmapFile;

  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Takes the argument that follows and advances i, so the loop does not read the value again as
    // an option; a missing value ends the program with status 2 at once.
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "varnex_sim: %s needs a value\n", arg.c_str());
        std::exit(2);
      }
      return argv[++i];
    };
    if (arg == "--paced") {
      paced = true;
    } else if (arg == "--register") {
      registerPort = true;
    } else if (arg == "--com") {
      const std::string v = value();
      // atoi gives 0 for text that is not a number, and the range check below refuses that.
      comNumber = std::atoi(v.c_str());
      if (comNumber < 1 || comNumber > PortMap::MaxNumber) {
        std::fprintf(stderr, "varnex_sim: --com takes 1 to 255, not '%s'\n", v.c_str());
        return 2;
      }
      // A fixed COM number implies registration, so --register is not needed as well.
      registerPort = true;
    } else if (arg == "--name") {
      name = value();
    } else if (arg == "--portmap") {
      portmapFile = value();
    } else if (arg == "--version") {
      const std::string v = value();
      if (!ParseVersion(v, options)) {
        std::fprintf(stderr, "varnex_sim: --version takes MAJOR.MINOR, not '%s'\n", v.c_str());
        return 2;
      }
    } else if (arg == "--config") {
      options.configFile = value();
    } else if (arg == "--sample-config") {
      options.sampleConfig = true;
    } else if (arg == "--firmware-length") {
      const std::string v = value();
      long n = 0;
      // The low bound of 256 refuses zero, and the modulo check refuses partial blocks, for
      // example 65536 passes while 300 fails.
      if (!ParseNumber(v, 256, 0x7FFFFFFFL, n) || n % 256 != 0) {
        std::fprintf(stderr, "varnex_sim: --firmware-length takes a multiple of 256, not '%s'\n",
                     v.c_str());
        return 2;
      }
      options.firmwareLength = static_cast<size_t>(n);
    } else if (arg == "--firmware-length-file") {
      options.firmwareLengthFile = value();
    } else if (arg == "--no-config") {
      options.noConfig = true;
    } else if (arg == "--incompatible") {
      options.compat = 1;
    } else if (arg == "--version-after-update") {
      const std::string v = value();
      // A scratch SimOptions lets ParseVersion fill a major and minor without touching the version
      // that the device reports at first.
      sim::SimOptions after;
      if (!ParseVersion(v, after)) {
        std::fprintf(stderr, "varnex_sim: %s takes MAJOR.MINOR, not '%s'\n", arg.c_str(),
                     v.c_str());
        return 2;
      }
      options.versionAfterUpdate = std::make_pair(after.major, after.minor);
    } else if (arg == "--firmware-out") {
      options.firmwareOut = value();
    } else if (arg == "--flash-out") {
      options.flashOut = value();
    } else if (arg == "--fault-on") {
      const std::string v = value();
      // Writes straight into options.fault.on, and a later --fault-on overrides an earlier one.
      if (!ParseTransfer(v, options.fault.on)) {
        std::fprintf(stderr, "varnex_sim: --fault-on takes read, write, firmware or flash\n");
        return 2;
      }
    } else if (arg == "--prepare-refused") {
      options.fault.prepareRefused = true;
    } else if (arg == "--prepare-silent") {
      options.fault.prepareSilent = true;
    } else if (arg == "--fault-silent") {
      options.fault.silent = true;
    } else if (arg == "--fault-noise") {
      const std::string v = value();
      if (!ParseHexBytes(v, options.fault.noise)) {
        std::fprintf(stderr, "varnex_sim: --fault-noise takes hex bytes like 00fb7a\n");
        return 2;
      }
    } else if (arg == "--image-length" || arg == "--store-flip" || arg == "--prepare-delay" ||
               arg == "--fault-block" || arg == "--fault-status" || arg == "--fault-reply-block" ||
               arg == "--fault-reply-code" || arg == "--fault-cut" || arg == "--hangup-at") {
      // One branch covers the numeric options, and each has its own upper bound: 65535 for the
      // image length (uint16_t), the last record offset for --store-flip, 255 for a status or
      // reply code, and 65,535,000 for the rest. All of them accept decimal or "0x" hex.
      const std::string v = value();
      const bool isByte = arg == "--fault-status" || arg == "--fault-reply-code";
      const long high = arg == "--image-length" ? 65535
                        : arg == "--store-flip" ? static_cast<long>(ConfigSize) - 1
                        : isByte                ? 255
                                                : 65535L * 1000;
      long n = 0;
      if (!ParseNumber(v, 0, high, n)) {
        std::fprintf(stderr, "varnex_sim: %s takes a number 0 to %ld, not '%s'\n", arg.c_str(),
                     high, v.c_str());
        return 2;
      }
      // Every bound is at most 65,535,000, so the value fits an int.
      const int i32 = static_cast<int>(n);
      if (arg == "--image-length") options.imageLength = static_cast<uint16_t>(n);
      if (arg == "--store-flip") options.storeFlipOffset = i32;
      if (arg == "--prepare-delay") options.fault.prepareDelayMs = i32;
      if (arg == "--fault-block") options.fault.block = i32;
      if (arg == "--fault-status") options.fault.status = i32;
      if (arg == "--fault-reply-block") options.fault.replyBlock = i32;
      if (arg == "--fault-reply-code") options.fault.replyCode = i32;
      if (arg == "--fault-cut") options.fault.cutBytes = i32;
      // --hangup-at also sets fault.block, so it and --fault-block override each other, and
      // whichever comes last names the block.
      if (arg == "--hangup-at") {
        options.fault.block = i32;
        options.fault.hangUp = true;
      }
    } else if (arg == "--busy") {
      options.busy = true;
    } else if (arg == "--silent") {
      options.silent = true;
    } else if (arg == "-h" || arg == "--help") {
      Usage(stdout);
      return 0;
    } else {
      std::fprintf(stderr, "varnex_sim: unknown option '%s'\n", arg.c_str());
      Usage(stderr);
      return 2;
    }
  }

  // Refuses prepare faults or a chosen block (any fault.block of 0 or more) unless --fault-on
  // names the transfer they belong to.
  const sim::SimFault& f = options.fault;
  if (f.on == sim::SimTransfer::None &&
      (f.prepareRefused || f.prepareSilent || f.prepareDelayMs || f.block >= 0)) {
    std::fprintf(stderr, "varnex_sim: name the transfer of the fault with --fault-on\n");
    return 2;
  }
  // The server is built, but not started, before the configuration check, so a bad --config file
  // exits with 2 before any terminal exists.
  sim::PtyServer server(options, paced);
  const std::string configError =
      server.WithDevice([](sim::SimDevice& d) { return d.ConfigFileError(); });
  if (!configError.empty()) {
    std::fprintf(stderr, "varnex_sim: --config: %s\n", configError.c_str());
    return 2;
  }
  std::string error;
  // Start opens the pseudo-terminal and reports why it failed through error.
  if (!server.Start(&error)) {
    std::fprintf(stderr, "varnex_sim: cannot open a pseudo-terminal: %s\n", error.c_str());
    return 1;
  }

  // Before the entry is made, so that it is taken out whenever a signal comes.
  runningServer = &server;
  // Zero-initialised, so no flags are set and the mask is empty; each of the three signals gets
  // the same handler.
  struct sigaction sa {};
  sa.sa_handler = OnSignal;
  // A closed terminal window (SIGHUP) ends it like Ctrl-C; a kill -9 leaves an entry that the
  // next reader of the map drops, as it names this process.
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &sa, nullptr);

  // An empty --portmap means the default file, which the usage text says comes from
  // $VARNEX_PORTMAP or the user's configuration folder.
  PortMap map(portmapFile.empty() ? PortMap::DefaultFile() : portmapFile);
  // Without a name, each run is a device of its own: two simulators must not take one number.
  const std::string id =
      "varnex_sim:" + (name.empty() ? "run-" + std::to_string(getpid()) : name);
  // Stays 0 unless registration succeeds; 0 also stops the COM line from being printed and the
  // entry from being removed.
  int registered = 0;
  if (registerPort) {
    const std::string description =
        "Varnex-Simulator (" + (name.empty() ? std::string("varnex_sim") : name) + ")";
    // With --com the number is fixed, and Put's success is turned into that number or 0; otherwise
    // Assign chooses the number and returns it, or 0 on failure.
    if (comNumber > 0) {
      registered =
          map.Put(comNumber, id, server.TerminalPath(), description, getpid()) ? comNumber : 0;
    } else {
      registered = map.Assign(id, server.TerminalPath(), description, 0, 1, getpid());
    }
    // Registration was asked for but the map could not be written, so the run ends with 1 instead
    // of serving an unlisted terminal.
    if (registered == 0) {
      std::fprintf(stderr, "varnex_sim: cannot write the port map %s\n", map.File().c_str());
      return 1;
    }
  }

  // The path goes on the first line and "COM<n>" only when registered. The flush lets a parent
  // that reads a pipe see both lines before Run() blocks.
  std::printf("%s\n", server.TerminalPath().c_str());
  if (registered) std::printf("COM%d\n", registered);
  std::fflush(stdout);

  // Blocks until OnSignal calls Stop(); the pointer is cleared right after, so a late signal no
  // longer touches the server.
  server.Run();
  runningServer = nullptr;

  // Only our own entry: another simulator may have been given the number since.
  if (auto entry = map.Find(registered); registered && entry && entry->id == id)
    map.Remove(registered);
  return 0;
}
