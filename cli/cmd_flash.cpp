// varnexctl flash FILE: a voice flash image into the device.
#include <cstdio>

#include "Cli.h"
#include "FlashLayout.h"
#include "Progress.h"
#include "Protocol.h"

namespace varnex::cli {

namespace {

int RunFlash(CliContext& ctx) {
  const auto args = ParseTransferArgs(ctx, "flash", {});
  if (!args) return ExitUsage;
  // Not even the wake-up for a file that is no image: the upload would erase the voice flash.
  if (const FlashImageCheck check = CheckFlashFile(args->file); !check.Ok()) {
    std::fprintf(stderr, "varnexctl flash: %s\n", FlashImageRefusal(args->file, check).c_str());
    return ExitUsage;
  }
  TRuvolt link;
  return RunDeviceCommand(ctx, link, *args, "flash", protocol::FlashSpeedBlockBytes,
                          "flash_write.txt", [&](IProgress& progress, ILogLines& lines) {
                            return link.WriteFlash(args->file, lines, args->logFolder, progress);
                          });
}

const RegisterCommand reg({"flash", "FILE [--log-dir DIR]",
                           "write the voice flash image FILE into the device", RunFlash});

}  // namespace

}  // namespace varnex::cli
