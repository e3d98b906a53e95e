// varnexctl write FILE [--no-verify]: a configuration file into the device, read back and
// compared unless --no-verify or the settings value "VerifyAfterWrite" 0 say otherwise.
#include <cstdio>

#include "Checks.h"
#include "Cli.h"
#include "CliHistory.h"
#include "ConfigCompare.h"
#include "Progress.h"
#include "Protocol.h"

namespace varnex::cli {

namespace {

// Reads the configuration back and compares it with what was written; `differing` gets what the
// device holds when that differs.
bool Verify(TRuvolt& link, const std::string& logFolder, std::optional<TDeviceConfig>& differing) {
  const TDeviceConfig written = link.Config;
  TRuvolt::VerifyResult result = TRuvolt::VerifyResult::ReadFailed;
  TDeviceConfig readBack;
  std::printf("Verifying ...\n");
  RunOperation("verify", protocol::TransferBlockSize, [&](IProgress& progress, ILogLines& lines) {
    result = link.VerifyConfiguration(
        written, progress, lines, logFolder,
        [](const TDeviceConfig& sent, const TDeviceConfig& stored) {
          LoadCatalogueForWords();
          return DifferenceLines(sent, stored);
        },
        nullptr, &readBack);
    return result == TRuvolt::VerifyResult::Equal;
  });
  if (result == TRuvolt::VerifyResult::Differs) differing = readBack;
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
  const auto args = ParseTransferArgs(ctx, "write", {"--verify", "--no-verify", "--force"});
  if (!args) return ExitUsage;
  TRuvolt link;
  std::string error;
  if (!link.LoadConfig(args->file, &error)) {
    std::fprintf(stderr, "varnexctl write: %s\n", error.c_str());
    return ExitFailed;
  }
  if (!CheckBeforeWrite(ctx, "write", link.Config, HasFlag(*args, "--force"))) return ExitFailed;
  // --verify is what happens anyway; it is still taken from older scripts.
  const bool verify = !HasFlag(*args, "--no-verify") &&
                      (HasFlag(*args, "--verify") || VerifyAfterWriteFromSettings());
  std::optional<bool> verified;
  bool recorded = true;
  const int status =
      RunDeviceCommand(ctx, link, *args, "write", protocol::TransferBlockSize, "config_write.txt",
                       [&](IProgress& progress, ILogLines& lines) {
                         if (!link.WriteConfiguration(progress, lines, args->logFolder))
                           return false;
                         // WriteConfiguration asked the version in this connection.
                         const std::string firmware =
                             FirmwareText(link.Version.Major, link.Version.Minor);
                         std::optional<TDeviceConfig> stored;
                         if (verify) verified = Verify(link, args->logFolder, stored);
                         recorded = RecordHistory(ctx, link, HistoryAction::Write, link.Config,
                                                  firmware, verified);
                         if (stored)
                           recorded &= RecordHistory(ctx, link, HistoryAction::VerifyFailed,
                                                     *stored, firmware, false);
                         return true;
                       });
  if (status != ExitOk) return status;
  if (verified == false) return ExitFailed;
  return recorded ? ExitOk : ExitNotRecorded;
}

const RegisterCommand reg({"write", "FILE [--no-verify] [--force] [--log-dir DIR]",
                           "write the configuration FILE into the device", RunWrite});

}  // namespace

}  // namespace varnex::cli
