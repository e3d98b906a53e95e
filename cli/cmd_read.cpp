// varnexctl read FILE: the device's configuration into a configuration file.
#include <cstdio>

#include "Cli.h"
#include "CliHistory.h"
#include "Progress.h"
#include "Protocol.h"
#include "misc_functions.h"

namespace varnex::cli {

namespace {

// The device is read first and the history is recorded before the file is saved. If the save
// fails, the status is ExitFailed even when the history was recorded; a missing history record
// gives ExitNotRecorded only after a successful save.
int RunRead(CliContext& ctx) {
  const auto args = ParseTransferArgs(ctx, "read", {});
  if (!args) return ExitUsage;
  std::string error;
  // A file that cannot be saved is known before the device is woken and read.
  if (!CanWriteFile(args->file, &error)) {
    std::fprintf(stderr, "varnexctl read: cannot save %s\n", error.c_str());
    return ExitFailed;
  }
  TRuvolt link;
  std::string firmware;
  const int status =
      RunDeviceCommand(ctx, link, *args, "read", protocol::TransferBlockSize, "config_read.txt",
                       [&](IProgress& progress, ILogLines& lines) {
                         if (!link.ReadConfiguration(progress, lines, args->logFolder))
                           return false;
                         // Captured only after a successful read, for the history entry.
                         firmware = ReportedFirmware(link);
                         return true;
                       });
  if (status != ExitOk) return status;
  const bool recorded =
      RecordHistory(ctx, link, HistoryAction::Read, link.Config, firmware, std::nullopt);
  if (!link.SaveConfig(args->file, &error)) {
    std::fprintf(stderr, "varnexctl read: cannot save %s\n", error.c_str());
    return ExitFailed;
  }
  std::printf("Configuration saved to %s\n", args->file.c_str());
  return recorded ? ExitOk : ExitNotRecorded;
}

const RegisterCommand reg({"read", "FILE [--log-dir DIR]",
                           "read the device's configuration into FILE", RunRead});

}  // namespace

}  // namespace varnex::cli
