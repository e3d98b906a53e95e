/*
 * Holds varnexctl's shared command-line code. ParseCommandLine splits argv into global options,
 * the command name and the command's own arguments. CliContext::Apply checks these and copies them
 * into the context, and each command then splits its own arguments with ParseCommandArgs. Commands
 * reach the device through SetupPort and ConnectDevice, which share one PortMap built on first
 * use. Message boxes and yes/no questions go to standard error and are answered by --yes/--no or a
 * line of standard input; commands register in a static table that UsageError reads to print the
 * usage line.
 */
#include "Cli.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include <filesystem>

#include "MultiPort.h"
#include "ProgramHome.h"
#include "SafeText.h"
#include "VoiceCatalogue.h"
#include "misc_functions.h"

namespace varnex::cli {

namespace {

// The word shown in brackets before a message; None, or any value not listed, gives "message".
const char* IconWord(MsgIcon icon) {
  switch (icon) {
    case MsgIcon::Error:
      return "error";
    case MsgIcon::Warning:
      return "warning";
    case MsgIcon::Information:
      return "information";
    case MsgIcon::Question:
      return "question";
    case MsgIcon::None:
      break;
  }
  return "message";
}

// A function-local static is built on first call, so RegisterCommand objects in other files find
// the table ready during their own static initialization.
std::vector<CommandInfo>& CommandTable() {
  static std::vector<CommandInfo> table;
  return table;
}

}  // namespace

MsgResult CliPrompter::Message(const std::string& text, const std::string& caption, MsgIcon icon,
                               MsgButtons buttons) {
  std::string shown;
  // Drops the CR of each CR LF pair so the message prints with plain line feeds; a lone CR is
  // kept.
  for (size_t i = 0; i < text.size(); ++i)
    if (text.compare(i, 2, "\r\n") != 0) shown += text[i];
  std::fprintf(stderr, "[%s] %s: %s\n", IconWord(icon), caption.c_str(), shown.c_str());
  // With no --yes/--no, the buttons' SafeDefault stands; an Ok-only box keeps it even with an
  // answer, since it asks nothing.
  MsgResult result = SafeDefault(buttons);
  if (answer && buttons != MsgButtons::Ok) {
    // Yes maps to Ok and no to Cancel for OkCancel; every other button set takes Yes or No.
    if (buttons == MsgButtons::OkCancel)
      result = *answer ? MsgResult::Ok : MsgResult::Cancel;
    else
      result = *answer ? MsgResult::Yes : MsgResult::No;
  }
  // The chosen answer is echoed so the output shows how each question was decided.
  if (buttons != MsgButtons::Ok) {
    const char* word = result == MsgResult::Yes  ? "yes"
                       : result == MsgResult::No ? "no"
                       : result == MsgResult::Ok ? "ok"
                                                 : "cancel";
    std::fprintf(stderr, "  -> %s\n", word);
  }
  return result;
}

namespace {

struct GlobalOption {
  const char* name;
  const char* alias;
  bool takesValue;
};

// A null alias means the option has only its long name; takesValue makes the parser consume the
// next argv entry as its value.
constexpr GlobalOption GlobalOptionTable[] = {
    {"--port", nullptr, true},         {"--device", nullptr, true}, {"--portmap", nullptr, true},
    {"--accept-busy", nullptr, false}, {"--yes", nullptr, false},   {"--no", nullptr, false},
    {"--verbose", "-v", false},        {"--help", "-h", false},     {"--version", nullptr, false},
};

const GlobalOption* FindGlobal(const std::string& arg) {
  for (const GlobalOption& o : GlobalOptionTable)
    if (arg == o.name || (o.alias && arg == o.alias)) return &o;
  return nullptr;
}

}  // namespace

std::optional<ParsedCommandLine> ParseCommandLine(const std::vector<std::string>& argv) {
  ParsedCommandLine line;
  bool optionsEnded = false;
  // Global options are recognised anywhere before "--", on either side of the command.
  for (size_t i = 0; i < argv.size(); ++i) {
    const std::string& arg = argv[i];
    if (optionsEnded) {
      if (line.command.empty())
        line.command = arg;
      else
        line.args.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      // Counts the command arguments gathered before "--"; ParseCommandArgs treats every later one
      // as an operand.
      line.operandsFrom = line.args.size();  // the command's own options end here too
      continue;
    }
    const GlobalOption* option = FindGlobal(arg);
    if (!option) {
      // Only before the command is an unknown dash word an error; after it, such words go to args
      // for the command to judge. The size check lets a lone "-" through.
      if (line.command.empty() && arg.size() > 1 && arg[0] == '-') {
        std::fprintf(stderr, "varnexctl: unknown option %s\n", Quoted(arg).c_str());
        return std::nullopt;
      }
      if (line.command.empty())
        line.command = arg;
      else
        line.args.push_back(arg);  // the command's own: its options or operands
      continue;
    }
    std::string value;
    if (option->takesValue) {
      if (i + 1 >= argv.size()) {
        std::fprintf(stderr, "varnexctl: %s needs a value\n", option->name);
        return std::nullopt;
      }
      // The next entry is taken as it stands, even if it looks like an option: "--device --yes"
      // sets device to "--yes".
      value = argv[++i];
    }
    // A repeated option overwrites the earlier one: "--yes --no" leaves answer false.
    const std::string name = option->name;
    GlobalOptions& g = line.globals;
    if (name == "--port")
      g.port = value;
    else if (name == "--device")
      g.device = value;
    else if (name == "--portmap")
      g.portmapFile = value;
    else if (name == "--accept-busy")
      g.acceptBusy = true;
    else if (name == "--yes")
      g.answer = true;
    else if (name == "--no")
      g.answer = false;
    else if (name == "--verbose")
      g.verbose = true;
    else if (name == "--help")
      line.help = true;
    else if (name == "--version")
      line.version = true;
  }
  return line;
}

bool CliContext::Apply(const ParsedCommandLine& line) {
  const GlobalOptions& g = line.globals;
  // A port list goes to portList and `port` stays 0; anything else must be one COM number.
  if (IsPortList(g.port)) {
    portList = g.port;
  } else if (!g.port.empty()) {
    const std::string& v = g.port;
    // Allowing at most three digits keeps atoi in range: "7" gives 7, while "0", "1000", "-3" and
    // "x" all give n outside 1..MaxNumber and are refused.
    const bool digits = v.size() <= 3 && v.find_first_not_of("0123456789") == std::string::npos;
    const int n = digits ? std::atoi(v.c_str()) : 0;
    if (n < 1 || n > PortMap::MaxNumber) {
      std::fprintf(stderr, "varnexctl: --port takes a COM number 1 to %d, not %s\n",
                   PortMap::MaxNumber, Quoted(v).c_str());
      return false;
    }
    port = n;
  }
  device = g.device;
  portmapFile = g.portmapFile;
  acceptBusy = g.acceptBusy;
  verbose = g.verbose;
  prompter.answer = g.answer;
  command = line.command;
  args = line.args;
  operandsFrom = line.operandsFrom;
  return true;
}

bool CommandArgs::Has(const std::string& flag) const {
  return std::find(flags.begin(), flags.end(), flag) != flags.end();
}

std::optional<std::string> CommandArgs::Value(const std::string& option) const {
  std::optional<std::string> found;
  // The last occurrence wins: "-o a -o b" gives "b".
  for (const auto& [name, value] : values)
    if (name == option) found = value;
  return found;
}

std::optional<CommandArgs> ParseCommandArgs(const CliContext& ctx,
                                            const std::vector<std::string>& flags,
                                            const std::vector<std::string>& valued) {
  CommandArgs parsed;
  for (size_t i = 0; i < ctx.args.size(); ++i) {
    const std::string& arg = ctx.args[i];
    // Operands are everything from operandsFrom on, plus a lone "-", an empty string, or any word
    // not starting with '-'.
    if (i >= ctx.operandsFrom || arg == "-" || arg.empty() || arg[0] != '-') {
      parsed.operands.push_back(arg);
    } else if (std::find(flags.begin(), flags.end(), arg) != flags.end()) {
      parsed.flags.push_back(arg);
    } else if (std::find(valued.begin(), valued.end(), arg) != valued.end()) {
      if (i + 1 >= ctx.args.size()) {
        UsageError(ctx, ctx.command, arg + " needs a value");
        return std::nullopt;
      }
      // The value is the next argument, whatever it looks like.
      parsed.values.emplace_back(arg, ctx.args[++i]);
    } else {
      UsageError(ctx, ctx.command, "unknown option " + Quoted(arg));
      return std::nullopt;
    }
  }
  return parsed;
}

bool LoadConfigArg(const CliContext& ctx, const std::string& path, TDeviceConfig& config) {
  if (path != "-") {
    TRuvolt link;
    std::string error;
    if (!link.LoadConfig(path, &error)) {
      std::fprintf(stderr, "varnexctl %s: %s\n", ctx.command.c_str(), Printable(error).c_str());
      return false;
    }
    config = link.Config;
    return true;
  }
  // One byte more than a record tells a longer input from a record.
  std::string bytes;
  // Reads in 4096-byte chunks and stops once more than ConfigSize bytes are held, so over-long
  // input is neither read to its end nor taken as a record.
  char buffer[4096];
  for (size_t n;
       bytes.size() <= ConfigSize && (n = std::fread(buffer, 1, sizeof buffer, stdin)) > 0;)
    bytes.append(buffer, n);
  // A short input reports its length; a long one reports "over ConfigSize", because the byte count
  // past the first extra chunk is not known.
  if (bytes.size() != ConfigSize) {
    std::fprintf(stderr,
                 "varnexctl %s: standard input is %s%zu bytes long; a configuration file has "
                 "exactly %zu bytes.\n",
                 ctx.command.c_str(), bytes.size() > ConfigSize ? "over " : "",
                 bytes.size() > ConfigSize ? ConfigSize : bytes.size(), ConfigSize);
    return false;
  }
  std::memcpy(config.Data(), bytes.data(), ConfigSize);
  return true;
}

bool SaveConfigArg(const CliContext& ctx, const std::string& path, const TDeviceConfig& config) {
  const std::string_view bytes(reinterpret_cast<const char*>(config.Data()), ConfigSize);
  if (path == "-") {
    // Checking fflush surfaces a failed write to a pipe or disk here rather than when the program
    // exits.
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size() &&
        std::fflush(stdout) == 0)
      return true;
    std::fprintf(stderr, "varnexctl %s: cannot write to standard output\n", ctx.command.c_str());
    return false;
  }
  std::string error;
  if (WriteFileAtomic(path, bytes, &error)) return true;
  std::fprintf(stderr, "varnexctl %s: cannot write %s: %s\n", ctx.command.c_str(),
               Printable(path).c_str(), Printable(error).c_str());
  return false;
}

bool RefuseOverwrite(const CliContext& ctx, const std::string& path, bool force) {
  std::error_code ec;
  // An error from exists counts as "does not exist", so nothing is refused.
  if (force || path == "-" || !std::filesystem::exists(path, ec)) return false;
  // A device node or FIFO is no file to keep: the writer refuses it with the reason.
  if (!std::filesystem::is_regular_file(path, ec)) return false;
  std::fprintf(stderr, "varnexctl %s: %s exists; not overwritten (--force replaces it)\n",
               ctx.command.c_str(), Printable(path).c_str());
  return true;
}

bool AskYesNo(const CliContext& ctx, const std::string& question) {
  std::fprintf(stderr, "[question] %s [j/N] ", question.c_str());
  // A given --yes/--no is echoed after the prompt so the transcript shows the answer.
  if (ctx.prompter.answer) {
    std::fprintf(stderr, "%s\n", *ctx.prompter.answer ? "j" : "N");
    return *ctx.prompter.answer;
  }
  std::fflush(stderr);
  // One line is one answer, however long: what follows its first character is read and dropped.
  int first = EOF;
  // Reads up to the line end or end of input, keeping only the first character.
  for (int c; (c = std::fgetc(stdin)) != EOF && c != '\n';)
    if (first == EOF) first = c;
  // At end of input with nothing read, a newline closes the prompt line; the answer is then no.
  if (first == EOF && std::feof(stdin)) std::fprintf(stderr, "\n");
  // Both j/J and y/Y count as yes; anything else, or an empty line, is no.
  return first == 'j' || first == 'J' || first == 'y' || first == 'Y';
}

void LoadCatalogueQuietly() {
  static bool loaded = false;
  if (loaded) return;
  // Set before loading, so a load that fails is not tried again.
  loaded = true;
  const std::string path = ProgramDir() + DefaultLanguageIni;
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return;
  SilentPrompter silent;
  ScopedHost host(&silent, nullptr);
  LoadVoiceCatalogue(path);
}

PortMap& CliContext::Map() {
  // Built from --portmap, or else PortMap::DefaultFile(), on first use, and reused by every later
  // call.
  if (!map_) map_.emplace(portmapFile.empty() ? PortMap::DefaultFile() : portmapFile);
  return *map_;
}

bool CliContext::SetupPort(TRuvolt& link) {
  link.Port.SetPortMap(&Map());
  link.Port.HoldersChecked = HoldersCheckedByParent();
  if (!device.empty()) {
    // --device takes precedence over --port; AddTransient returning 0 means no COM number was free
    // for it.
    const int n = Map().AddTransient(device, "--device " + device);
    if (n == 0) {
      std::fprintf(stderr, "varnexctl: no free COM number for %s\n", device.c_str());
      return false;
    }
    link.Port.PortNumber = static_cast<uint8_t>(n);
    return true;
  }
  // The ComPort setting fills in only when --port gave no number, and only within 1..MaxNumber:
  // with ComPort=4 and no --port, COM4 is used and stored in `port`; with ComPort=0 the error
  // below is printed.
  const int remembered = Settings().ReadInt(SettingsScope::Application, "ComPort").value_or(0);
  if (port == 0 && remembered >= 1 && remembered <= PortMap::MaxNumber) port = remembered;
  if (port >= 1 && port <= PortMap::MaxNumber) {
    link.Port.PortNumber = static_cast<uint8_t>(port);
    return true;
  }
  std::fprintf(stderr,
               "varnexctl: no port given: use --port N (COM number) or --device PATH, or set "
               "one with 'varnexctl settings ComPort=N'\n");
  return false;
}

bool CliContext::ConnectDevice(TRuvolt& link) {
  if (!SetupPort(link)) return false;
  // Connect's result 1 means connected, 0 busy with a call, and any other value no connection, as
  // the message below tells.
  const int result = link.Connect(true, acceptBusy);
  if (result == 1) return true;
  std::fprintf(stderr, "varnexctl: %s\n",
               result == 0 ? "the device is busy with a call (use --accept-busy to go on anyway)"
                           : "no connection to the device");
  return false;
}

RegisterCommand::RegisterCommand(const CommandInfo& info) {
  // One entry per RegisterCommand object, in the order they are constructed.
  CommandTable().push_back(info);
}

const std::vector<CommandInfo>& Commands() {
  return CommandTable();
}

int UsageError(const CliContext&, const std::string& command, const std::string& message) {
  std::fprintf(stderr, "varnexctl %s: %s\n", command.c_str(), message.c_str());
  // The usage line is printed only for a command found in the table; an unknown name gets only the
  // message.
  for (const auto& c : Commands())
    if (command == c.name)
      std::fprintf(stderr, "usage: varnexctl [options] %s %s\n", c.name, c.usage);
  return ExitUsage;
}

}  // namespace varnex::cli
