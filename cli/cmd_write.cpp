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

// Reads the configuration back and compares it with what was written; `differing` gets what the
// device holds when that differs.
bool Verify(TRuvolt& link, const char* command, const std::string& logFolder,
            std::optional<TDeviceConfig>& differing) {
  // The read-back is compared with this copy of the configuration WriteConfiguration just sent.
  const TDeviceConfig written = link.Config;
  // Starts as ReadFailed, so an operation that never runs the lambda counts as a failed read and
  // not as a match.
  TRuvolt::VerifyResult result = TRuvolt::VerifyResult::ReadFailed;
  TDeviceConfig readBack;
  std::printf("Verifying ...\n");
  RunOperation("verify", protocol::TransferBlockSize, [&](IProgress& progress, ILogLines& lines) {
    result = link.VerifyConfiguration(
        written, progress, lines, logFolder,
        [](const TDeviceConfig& sent, const TDeviceConfig& stored) {
          // VerifyConfiguration calls this with the sent and the stored configuration. The
          // catalogue is loaded each time before DifferenceLines builds the lines.
          LoadCatalogueForWords();
          return DifferenceLines(sent, stored);
        },
        nullptr, &readBack);
    return result == TRuvolt::VerifyResult::Equal;
  });
  // Only a real difference fills `differing`. A failed read leaves it empty, so no VerifyFailed
  // history entry is made for a configuration that was never read.
  if (result == TRuvolt::VerifyResult::Differs) differing = readBack;
  if (result != TRuvolt::VerifyResult::Equal) {
    std::fprintf(stderr, "varnexctl %s: verify failed: %s\n", command,
                 result == TRuvolt::VerifyResult::Differs
                     ? "the device holds another configuration than was written"
                     : "the configuration could not be read back");
    return false;
  }
  std::printf("verified\n");
  return true;
}

}  // namespace

// Runs inside the write's device command, after WriteConfiguration succeeded. `verified` stays
// empty when `verify` is false, and the Write history entry is recorded with that empty value. A
// read-back that differed adds a second VerifyFailed entry holding the device's values. Returns
// false when either record fails.
bool VerifyAndRecordWrite(const CliContext& ctx, TRuvolt& link, const char* command,
                          const std::string& logFolder, bool verify,
                          std::optional<bool>& verified) {
  // WriteConfiguration asked the version in this connection.
  const std::string firmware = FirmwareText(link.Version.Major, link.Version.Minor);
  std::optional<TDeviceConfig> stored;
  if (verify) verified = Verify(link, command, logFolder, stored);
  // The Write entry is recorded whether or not verification passed, so the history shows the write
  // even when the device holds something else.
  bool recorded = RecordHistory(ctx, link, HistoryAction::Write, link.Config, firmware, verified);
  // `&=` keeps a failure of the first record even when this second one succeeds.
  if (stored)
    recorded &= RecordHistory(ctx, link, HistoryAction::VerifyFailed, *stored, firmware, false);
  return recorded;
}

namespace {

// Flow: parse, load, derive the configuration to send, run the checks, then either compare
// (--dry-run) or write, verify and record.
int RunWrite(CliContext& ctx) {
  const auto args = ParseTransferArgs(
      ctx, "write", {"--verify", "--no-verify", "--force", "--dry-run", "--json"});
  if (!args) return ExitUsage;
  TDeviceConfig loaded;
  if (!LoadConfigArg(ctx, args->file, loaded)) return ExitUsage;
  TRuvolt link;
  // The checks, the dry run and the write all use this configuration derived by AsWindowSends, not
  // the file as loaded.
  link.Config = AsWindowSends(ctx, loaded);
  // Any result but ExitOk from the checks, such as a cancel at a warning, becomes the exit status
  // unchanged.
  if (const int checked = CheckBeforeWrite(ctx, link.Config, HasFlag(*args, "--force"));
      checked != ExitOk)
    return checked;
  if (HasFlag(*args, "--dry-run")) {
    // With deviceFirst true the device is the first side and the file the second, so the printed
    // changes read as what a write would do.
    const auto same = CompareWithDevice(ctx, *args, link.Config, HasFlag(*args, "--json"), true);
    // A dry run that could not read the device exits with ExitFailed; one that could read it exits
    // ExitOk, whether or not the configurations differ.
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
  bool recorded = true;
  // The lambda returns false only when WriteConfiguration fails. After a successful write it
  // returns true even when verification or recording failed, and those outcomes are checked below.
  const int status =
      RunDeviceCommand(ctx, link, *args, "write", protocol::TransferBlockSize, "config_write.txt",
                       [&](IProgress& progress, ILogLines& lines) {
                         if (!link.WriteConfiguration(progress, lines, args->logFolder))
                           return false;
                         recorded = VerifyAndRecordWrite(ctx, link, "write", args->logFolder,
                                                         verify, verified);
                         return true;
                       });
  if (status != ExitOk) return status;
  // A failed verification outranks a missing history record, so it exits with ExitFailed rather
  // than ExitNotRecorded.
  if (verified == false) return ExitFailed;
  return recorded ? ExitOk : ExitNotRecorded;
}

const RegisterCommand reg({"write",
                           "FILE|- [--verify|--no-verify] [--force] [--dry-run [--json]] [--log-dir DIR]",
                           "write the configuration FILE into the device", RunWrite});

}  // namespace

}  // namespace varnex::cli
