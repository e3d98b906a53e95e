// varnexctl: the device link on the command line.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Cli.h"
#include "MultiPort.h"
#include "SafeText.h"
#include "UserSettings.h"

using namespace varnex;
using namespace varnex::cli;

namespace {

void Usage(std::FILE* to) {
  std::fputs(
      "Usage: varnexctl [options] COMMAND [arguments]\n"
      "\n"
      "Options:\n"
      "  --port N         the device's COM number (see 'varnexctl ports'); a list 3,4,7 or\n"
      "                   'all' runs the command on every one of them in parallel\n"
      "  --device PATH    talk to this device node or pseudo-terminal directly\n"
      "  --portmap FILE   COM port map (default $VARNEX_PORTMAP or ~/.config/Brelmo/...)\n"
      "  --accept-busy    go on when the device is busy with a call\n"
      "  --yes, --no      answer every question so (default: the safe answer)\n"
      "  --verbose        more detail\n"
      "  --version        the program's version\n"
      "  -h, --help       this text; after a command, that command's usage\n"
      "\n"
      "Commands:\n",
      to);
  // `commands` is a local vector, so sorting it for display leaves the order Commands() gives
  // elsewhere untouched.
  auto commands = Commands();
  std::sort(commands.begin(), commands.end(),
            [](const CommandInfo& a, const CommandInfo& b) { return std::string(a.name) < b.name; });
  for (const auto& c : commands) {
    const std::string head = std::string(c.name) + " " + c.usage;
    // %-28s pads name and usage to 28 columns. A longer head is not cut; it pushes the help text
    // to the right.
    std::fprintf(to, "  %-28s %s\n", head.c_str(), c.help);
  }
  std::fputs(
      "\n"
      "Environment:\n"
      "  VARNEX_PORTMAP   the COM port map (default ~/.config/Brelmo/varnex-ports.conf)\n"
      "  VARNEX_HOME      the program folder with the language INI file and the prompts; default:\n"
      "                   beside varnexctl, or ~/.local/share/varnex filled from\n"
      "                   <prefix>/share/varnex on the first start\n"
      "\n"
      "Serial ports belong to the group \"dialout\": a user must be in it to reach the device.\n"
      "Options may stand before or after the command; \"--\" ends them. A FILE of \"-\" is\n"
      "standard input (show, get, check, set, diff, report, write, verify) or output (set -o,\n"
      "new -o, history --get).\n"
      "\n"
      "Exit status: 0 success; 1 the operation failed (device, verify, a file not written);\n"
      "2 wrong usage or unusable input; 3 warnings only (check); 4 cancelled (by the user or\n"
      "at a warning); 5 done but not recorded in the device history.\n",
      to);
}

// The whole work of the program for the words after its name; also what each child of a run on
// many ports does.
int Run(const std::vector<std::string>& args) {
  // Both main and each port child enter here, so everything below must work from the words alone.
  const auto line = ParseCommandLine(args);
  if (!line) return ExitUsage;
  if (line->version) {
    std::printf("varnexctl %s\n", VARNEX_VERSION);
    return ExitOk;
  }
  // Without a command, --help prints the usage to stdout and succeeds. Anything else prints it to
  // stderr as wrong usage.
  if (line->command.empty()) {
    Usage(line->help ? stdout : stderr);
    return line->help ? ExitOk : ExitUsage;
  }
  CliContext ctx;
  for (const auto& c : Commands()) {
    if (line->command != c.name) continue;
    // "COMMAND --help" prints only that command's line. It runs nothing and applies no options.
    if (line->help) {
      std::printf("Usage: varnexctl [options] %s %s\n  %s\n(options: see varnexctl --help)\n",
                  c.name, c.usage, c.help);
      return ExitOk;
    }
    // Apply runs only for a matched command, so an unknown command is reported as such even when
    // the options are bad.
    if (!ctx.Apply(*line)) return ExitUsage;
    // The windows' settings store, so that every front end sees the same port and options.
    const auto settings = UserSettingsStore();
    // `host` is declared after `settings` and is destroyed before it, so the pointer it was given
    // stays valid for its whole life. Both the many-port run and the single command run inside it.
    ScopedHost host(&ctx.prompter, nullptr, settings.get());
    // With a port list, the original words go to RunOnManyPorts. Each child runs Run again through
    // the entry set in main.
    if (!ctx.portList.empty()) return RunOnManyPorts(ctx, c.name, args);
    return c.run(ctx);
  }
  std::fprintf(stderr, "varnexctl: unknown command %s (see varnexctl --help)\n",
               Quoted(line->command).c_str());
  return ExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
  // Run is registered as the port-child entry before anything can start children.
  SetPortChildEntry(Run);
  return Run(std::vector<std::string>(argv + 1, argv + argc));
}
