// varnexctl firmware FILE: a firmware update as the configurator's transfer dialog makes it: the
// device's configuration read and kept in the history, the firmware written, the configuration
// written back.
#include <cstdio>

#include "Cli.h"
#include "CliHistory.h"
#include "Progress.h"
#include "Protocol.h"
#include "SafeText.h"
#include "misc_functions.h"

namespace varnex::cli {

namespace {

// The firmware file's own check (at least one block, 'G' first), made before the device is woken.
bool FirmwareFileUsable(const std::string& path) {
  std::string bytes, error;
  if (!ReadFileBytes(path, bytes, &error)) {
    std::fprintf(stderr, "varnexctl firmware: %s\n", Printable(error).c_str());
    return false;
  }
  if (bytes.size() >= protocol::TransferBlockSize &&
      static_cast<uint8_t>(bytes[0]) == protocol::FirmwareFileMark)
    return true;
  std::fprintf(stderr,
               "varnexctl firmware: %s is no firmware file (it must begin with 'G' and hold at "
               "least %zu bytes); the device was not woken\n",
               Printable(path).c_str(), protocol::TransferBlockSize);
  return false;
}

int RunFirmware(CliContext& ctx) {
  const auto args = ParseTransferArgs(ctx, "firmware", {});
  if (!args) return ExitUsage;
  if (!FirmwareFileUsable(args->file)) return ExitUsage;
  TRuvolt link;
  bool written = true, recorded = true;
  std::optional<bool> verified;
  const int status = RunDeviceCommand(
      ctx, link, *args, "firmware", protocol::FirmwareSpeedBlockBytes, "firmware.txt",
      [&](IProgress& progress, ILogLines& lines) {
        // Both backups, as the window keeps them: what the program holds to write back, and
        // what the device held.
        const bool read = link.ReadConfiguration(progress, lines, args->logFolder);
        if (read) {
          const std::string firmware = ReportedFirmware(link);
          recorded &= RecordHistory(ctx, link, HistoryAction::BackupProgram, link.Config,
                                    firmware, std::nullopt);
          recorded &= RecordHistory(ctx, link, HistoryAction::BackupDevice, link.Config,
                                    firmware, std::nullopt);
        }
        const TDeviceConfig backup = link.Config;
        const bool updated = link.UpdateFirmware(args->file, lines, args->logFolder, progress);
        if (!read) return updated;
        link.Config = backup;
        written = link.WriteConfiguration(progress, lines, args->logFolder);
        if (written)
          recorded &= VerifyAndRecordWrite(ctx, link, "firmware", args->logFolder,
                                           VerifyAfterWriteFromSettings(), verified);
        return updated && written && verified != false;
      });
  if (status == ExitOk) return recorded ? ExitOk : ExitNotRecorded;
  if (!written)
    std::fprintf(stderr, "varnexctl firmware: the configuration was not written back\n");
  return status;
}

const RegisterCommand reg({"firmware", "FILE [--log-dir DIR]",
                           "update the device's firmware from FILE (its configuration is read "
                           "before and written back)",
                           RunFirmware});

}  // namespace

}  // namespace varnex::cli
