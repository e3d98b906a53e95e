// varnexctl report FILE [-o OUT]: the configuration report of a configuration file, as the
// configurator's "&Report erstellen" writes it.
#include <cstdio>
#include <filesystem>
#include <string>

#include "AlarmTexts.h"
#include "Cli.h"
#include "DtmfCommands.h"
#include "ProgramHome.h"
#include "SafeText.h"
#include "Report.h"
#include "VoiceCatalogue.h"
#include "misc_functions.h"

namespace varnex::cli {

namespace {

int RunReport(CliContext& ctx) {
  // One operand; -o and --ini each take a value.
  const auto args = ParseCommandArgs(ctx, {}, {"-o", "--ini"});
  if (!args) return ExitUsage;
  // With extra operands, the message names the second one.
  if (args->operands.size() > 1)
    return UsageError(ctx, "report", "unexpected argument " + Quoted(args->operands[1]));
  if (args->operands.empty()) return UsageError(ctx, "report", "takes one configuration file");
  const std::string& file = args->operands[0];
  // Either option left out becomes empty and is filled in below.
  std::string out = args->Value("-o").value_or(""), ini = args->Value("--ini").value_or("");

  TRuvolt link;
  std::string error;
  // Only the configuration is needed; the device is never contacted.
  if (!LoadConfigArg(ctx, file, link.Config)) return ExitUsage;
  const std::string programDir = ProgramDir();
  if (programDir.empty()) {
    std::fprintf(stderr, "varnexctl report: %s\n", NoProgramDirText);
    return ExitFailed;
  }
  // Without --ini, the catalogue is the default language file in the program folder.
  if (ini.empty()) ini = programDir + DefaultLanguageIni;
  std::error_code ec;
  // Only the file's existence stops the report. Errors while loading it do not.
  if (!std::filesystem::exists(ini, ec)) {
    std::fprintf(stderr, "varnexctl report: no voice prompt catalogue %s (use --ini FILE)\n",
                 ini.c_str());
    return ExitFailed;
  }
  LoadVoiceCatalogue(ini);  // errors were shown; the samples read so far still name the words

  ReportInput input;
  input.config = link.Config;
  input.summaries = AlarmTextSummaries(link.Config);
  input.dtmfRows = ProgramDtmfCommands(programDir);
  // The configurator's file dialogs hand out absolute paths.
  input.configFileName = std::filesystem::absolute(file, ec).string();
  input.time = LocalTimeNow();

  // Without -o, the report goes to the private temporary folder under the fixed report file name.
  if (out.empty()) {
    const std::string folder = GetTempDir();
    if (folder.empty()) {
      std::fprintf(stderr, "varnexctl report: no private temporary folder (use -o OUT)\n");
      return ExitFailed;
    }
    out = folder + ReportFileName;
  }
  if (!WriteConfigurationReport(input, out, &error)) {
    std::fprintf(stderr, "varnexctl report: %s\n", error.c_str());
    return ExitFailed;
  }
  std::printf("Report written to %s\n", out.c_str());
  return ExitOk;
}

const RegisterCommand reg({"report", "FILE [-o OUT] [--ini FILE]",
                           "write the HTML configuration report of a configuration file",
                           RunReport});

}  // namespace

}  // namespace varnex::cli
