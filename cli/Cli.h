// varnexctl's shared parts: the command line, the terminal prompter and the command table.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Host.h"
#include "PortMap.h"
#include "Ruvolt_Support.h"

namespace varnex::cli {

// Exit statuses, the same for the same fault in every command.
constexpr int ExitOk = 0;
constexpr int ExitFailed = 1;       // the operation failed: device, verify, a file not written
constexpr int ExitUsage = 2;        // wrong usage, or input that cannot be read or used
constexpr int ExitWarnings = 3;     // check: warnings only
constexpr int ExitCancelled = 4;    // cancelled by the user or at a warning
constexpr int ExitNotRecorded = 5;  // done, but the device history could not record it

// Message boxes go to standard error as "caption: text"; questions are answered by --yes/--no
// or with their safe default.
class CliPrompter : public IPrompter {
 public:
  std::optional<bool> answer;  // --yes / --no
  MsgResult Message(const std::string& text, const std::string& caption, MsgIcon icon,
                    MsgButtons buttons) override;
  std::optional<std::string> OpenFileName(const FileDialogRequest&) override { return {}; }
  std::optional<std::string> SaveFileName(const FileDialogRequest&) override { return {}; }
};

// The global options; they may stand before or after the command, up to a "--". A new global
// option is one line in GlobalOptionTable (Cli.cpp) and a member here; CliContext::Apply takes
// them over (--port there takes one COM number).
struct GlobalOptions {
  std::string port;            // --port VALUE as given (checked by ParseCommandLine)
  std::string device;          // --device PATH
  std::string portmapFile;     // --portmap FILE
  bool acceptBusy = false;     // --accept-busy
  bool verbose = false;        // --verbose, -v
  std::optional<bool> answer;  // --yes / --no
};

// A parsed command line: the command, the global options and the command's own arguments in
// their order, global options and "--" taken out. The command's own options end where "--" stood:
// args from operandsFrom on are operands, whatever they look like.
struct ParsedCommandLine {
  std::string command;
  GlobalOptions globals;
  std::vector<std::string> args;
  size_t operandsFrom = SIZE_MAX;
  bool help = false;     // -h/--help: before a command the program's usage, after it the command's
  bool version = false;  // --version
};

// Nothing, after a message on standard error, when an option is unknown or lacks its value.
std::optional<ParsedCommandLine> ParseCommandLine(const std::vector<std::string>& argv);

struct CliContext {
  int port = 0;                    // --port N
  std::string portList;            // --port 3,4,7 or --port all (MultiPort.h)
  std::string device;              // --device PATH
  std::string portmapFile;         // --portmap FILE
  bool acceptBusy = false;         // --accept-busy
  bool verbose = false;            // --verbose
  std::string command;             // the command's name, for messages
  std::vector<std::string> args;   // the command's own arguments
  size_t operandsFrom = SIZE_MAX;  // args from here on came after "--"
  CliPrompter prompter;

  // Takes over a parsed line; false (after a message) when --port is not a COM number.
  bool Apply(const ParsedCommandLine& line);

  PortMap& Map();
  // Points the device link's port at --port or --device. False (with a message on standard
  // error) when neither names a port.
  bool SetupPort(TRuvolt& link);
  // Connects as the command line asks; prints why not and returns false on failure.
  bool ConnectDevice(TRuvolt& link);

 private:
  std::optional<PortMap> map_;
};

// A command's own arguments, split by what the command allows.
struct CommandArgs {
  std::vector<std::string> operands;                        // "-" included; everything after "--"
  std::vector<std::string> flags;                           // given flags, e.g. "--json"
  std::vector<std::pair<std::string, std::string>> values;  // options with a value: "-o", OUT

  bool Has(const std::string& flag) const;
  std::optional<std::string> Value(const std::string& option) const;
};
// Nothing, after a usage message, for an unknown option or one that lacks its value. Operand
// counts are the command's to check.
std::optional<CommandArgs> ParseCommandArgs(const CliContext& ctx,
                                            const std::vector<std::string>& flags,
                                            const std::vector<std::string>& valued = {});

// A configuration file to read ("-": standard input). False after a message; the exit status
// is then ExitUsage (the input cannot be used).
bool LoadConfigArg(const CliContext& ctx, const std::string& path, TDeviceConfig& config);
// Saves a configuration ("-": standard output). False after a message (ExitFailed).
bool SaveConfigArg(const CliContext& ctx, const std::string& path, const TDeviceConfig& config);

// True, after saying so, when `path` exists and `force` is not given: a file is not overwritten
// without --force ("-" is never refused).
bool RefuseOverwrite(const CliContext& ctx, const std::string& path, bool force);

// Asks a yes/no question on standard error ("[j/N]"): answered by --yes/--no, else by one line
// of standard input (its first character; the rest of the line is ignored); no line is "no".
bool AskYesNo(const CliContext& ctx, const std::string& question);

// Voice messages may name catalogue texts: the program folder's catalogue, when there is one,
// loaded once. Its own complaints are not the command's business.
void LoadCatalogueQuietly();

struct CommandInfo {
  const char* name;
  const char* usage;  // arguments after the command name
  const char* help;   // one line
  int (*run)(CliContext&);
};

// Commands register themselves from their own source files.
struct RegisterCommand {
  explicit RegisterCommand(const CommandInfo& info);
};
const std::vector<CommandInfo>& Commands();

int UsageError(const CliContext& ctx, const std::string& command, const std::string& message);

}  // namespace varnex::cli
