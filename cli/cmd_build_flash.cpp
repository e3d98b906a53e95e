// varnexctl build-flash: the voice flash image from a language INI file and its A-law prompts.
#include <cstdio>
#include <filesystem>
#include <string>

#include "Cli.h"
#include "FlashImage.h"
#include "ProgramHome.h"
#include "Progress.h"
#include "VoiceCatalogue.h"

namespace varnex::cli {

namespace {

// Used both as the registered command name and as the prefix of every message Fail prints.
constexpr const char* Command = "build-flash";

// Prints to standard error with the command prefix and returns ExitFailed, so a caller can return
// its result directly.
int Fail(const std::string& message) {
  std::fprintf(stderr, "varnexctl %s: %s\n", Command, message.c_str());
  return ExitFailed;
}

// Every path starts from the program folder, and --ini, --alaw-dir and -o replace those defaults.
// Each option needs a following non-empty value, and a repeated option keeps its last value.
int RunBuildFlash(CliContext& ctx) {
  const std::string home = ProgramDir();
  if (home.empty()) return Fail(NoProgramDirText);
  const FlashFolders folders = FlashFoldersOf(home);
  std::string ini = home + DefaultLanguageIni;
  std::string alaw = folders.alaw;
  std::string out = folders.flash + FlashFileName;
  for (size_t i = 0; i < ctx.args.size(); ++i) {
    const std::string& arg = ctx.args[i];
    if (arg != "--ini" && arg != "--alaw-dir" && arg != "-o")
      return UsageError(ctx, Command, "unexpected argument '" + arg + "'");
    // An option given as the last argument has no value to take, so it fails here before ++i would
    // read past the end.
    if (i + 1 == ctx.args.size()) return UsageError(ctx, Command, arg + " needs a value");
    const std::string& value = ctx.args[++i];
    if (value.empty()) return UsageError(ctx, Command, arg + " needs a value");
    if (arg == "--ini") ini = value;
    // The value is non-empty at this point, so back() is defined; the folder is kept ending in
    // '/'.
    if (arg == "--alaw-dir") alaw = value.back() == '/' ? value : value + "/";
    if (arg == "-o") out = value;
  }
  namespace fs = std::filesystem;
  std::error_code ec;
  // An output ending in '/' or naming an existing folder gets FlashFileName appended. For example,
  // "-o images/" becomes images/ followed by FlashFileName.
  if (out.back() == '/' || fs::is_directory(out, ec))
    out = (fs::path(out) / FlashFileName).lexically_normal().string();
  if (!fs::is_regular_file(ini, ec)) return Fail(ini + ": no such file (use --ini FILE)");
  if (!fs::is_directory(alaw, ec)) return Fail(alaw + ": no such folder (use --alaw-dir DIR)");
  // The cheap file checks run before the catalogue is loaded, and the catalogue is loaded before
  // any sample is measured.
  if (!LoadVoiceCatalogue(ini)) return Fail(ini + ": the catalogue has errors (see above)");

  EchoLines lines;
  // Lines go to BuildFlashFile in this order: unused fix message samples, measurement warnings,
  // then the capacity report.
  for (const std::string& line : UnusedFixMessageSamples()) lines.Add(line);
  const SampleMeasure measure = MeasureSamples(alaw);
  for (const std::string& line : measure.warnings) lines.Add(line);
  for (const std::string& line : CapacityReport(measure.total)) lines.Add(line);
  const FlashBuildResult result = BuildFlashFile(alaw, out, lines);
  // Only a Created outcome counts as success.
  return result.outcome == FlashBuildOutcome::Created ? ExitOk : ExitFailed;
}

const RegisterCommand reg({Command, "[--ini FILE] [--alaw-dir DIR] [-o OUT]",
                           "build the voice flash image (default: the program folder's)",
                           RunBuildFlash});

}  // namespace

}  // namespace varnex::cli
