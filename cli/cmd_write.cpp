// varnexctl write FILE [--no-verify] [--dry-run]: a configuration file into the device, read back
// and compared unless --no-verify or the settings value "VerifyAfterWrite" 0 say otherwise.
#include <cstdio>

#include "Checks.h"
#include "Cli.h"
#include "CliHistory.h"
#include "ConfigCompare.h"
#include "Differences.h"
#include "Progress.h"
#include "Protocol.h"

namespace varnex::cli {

namespace {

// Reads the configuration back and compares it with what was written.
bool Verify(TRuvolt& link, const std::string& logFolder) {
  const TDeviceConfig written = link.Config;
  TRuvolt::VerifyResult result = TRuvolt::VerifyResult::ReadFailed;
  std::printf("Verifying ...\n");
  RunOperation("verify", protocol::TransferBlockSize, [&](IProgress& progress, ILogLines& lines) {
    result = link.VerifyConfiguration(written, progress, lines, logFolder,
                                      [](const TDeviceConfig& sent, const TDeviceConfig& stored) {
                                        LoadCatalogueForWords();
                                        return DifferenceLines(sent, stored);
                                      });
    return result == TRuvolt::VerifyResult::Equal;
  });
  if (result != TRuvolt::VerifyResult::Equal) {
    std::fprintf(stderr, "varnexctl write: verify failed: %s\n",
                 result == TRuvolt::VerifyResult::Differs
                     ? "the device holds another configuration than was written"
                     : "the configuration could not be read back");
    return false;
  }
  std::printf("verified\n");
  return true;
}

int RunWrite(CliContext& ctx) {
  const auto args = ParseTransferArgs(
      ctx, "write", {"--verify", "--no-verify", "--force", "--dry-run", "--json"});
  if (!args) return ExitUsage;
  TDeviceConfig loaded;
  if (!LoadConfigArg(ctx, args->file, loaded)) return ExitUsage;
  TRuvolt link;
  link.Config = AsWindowSends(ctx, loaded);
  if (const int checked = CheckBeforeWrite(ctx, link.Config, HasFlag(*args, "--force"));
      checked != ExitOk)
    return checked;
  if (HasFlag(*args, "--dry-run")) {
    const auto same = CompareWithDevice(ctx, *args, link.Config, HasFlag(*args, "--json"), true);
    if (!same) return ExitFailed;
    std::fprintf(stderr, "varnexctl write: dry run, nothing written: %s\n",
                 *same ? "the device holds this configuration already"
                       : "a write would make the changes above");
    return ExitOk;
  }
  // --verify is what happens anyway; it is still taken from older scripts.
  const bool verify = !HasFlag(*args, "--no-verify") &&
                      (HasFlag(*args, "--verify") || VerifyAfterWriteFromSettings());
  std::optional<bool> verified;
  const int status =
      RunDeviceCommand(ctx, link, *args, "write", protocol::TransferBlockSize, "config_write.txt",
                       [&](IProgress& progress, ILogLines& lines) {
                         if (!link.WriteConfiguration(progress, lines, args->logFolder))
                           return false;
                         if (verify) verified = Verify(link, args->logFolder);
                         RecordHistory(link, HistoryAction::Write, verified);
                         return true;
                       });
  return status == ExitOk && verified == false ? ExitFailed : status;
}

const RegisterCommand reg({"write",
                           "FILE|- [--verify|--no-verify] [--force] [--dry-run [--json]] [--log-dir DIR]",
                           "write the configuration FILE into the device", RunWrite});

}  // namespace

}  // namespace varnex::cli
