// varnexctl verify FILE: whether the device holds the configuration FILE, read without writing.
#include <cstdio>

#include "Cli.h"
#include "Differences.h"
#include "Progress.h"
#include "Protocol.h"

namespace varnex::cli {

// Reads the device's configuration over a new link and prints its differences with `expected`.
// Returns empty when RunDeviceCommand ends with any status but ExitOk; otherwise true only when
// PrintDifferences reports nothing. `deviceFirst` decides which side the device's values take:
// true passes them as PrintDifferences' first argument, false as its second.
std::optional<bool> CompareWithDevice(CliContext& ctx, const TransferArgs& args,
                                      const TDeviceConfig& expected, bool json, bool deviceFirst) {
  TRuvolt link;
  const int status =
      RunDeviceCommand(ctx, link, args, ctx.command, protocol::TransferBlockSize, "config_read.txt",
                       [&](IProgress& progress, ILogLines& lines) {
                         return link.ReadConfiguration(progress, lines, args.logFolder);
                       });
  // A failed read gives no verdict at all, so callers can tell it apart from a difference.
  if (status != ExitOk) return std::nullopt;
  return deviceFirst ? !PrintDifferences(link.Config, expected, json)
                     : !PrintDifferences(expected, link.Config, json);
}

namespace {

int RunVerify(CliContext& ctx) {
  const auto args = ParseTransferArgs(ctx, "verify", {"--json"});
  if (!args) return ExitUsage;
  TDeviceConfig expected;
  if (!LoadConfigArg(ctx, args->file, expected)) return ExitUsage;
  // With deviceFirst false the file is the first side and the device the second, which is what the
  // message below calls the "after" side.
  const auto same = CompareWithDevice(ctx, *args, expected, HasFlag(*args, "--json"), false);
  // A failed read and a difference both end in ExitFailed. Only a completed read prints the
  // verdict line.
  if (!same) return ExitFailed;
  std::fprintf(stderr, "varnexctl verify: %s\n",
               *same
                   ? "the device holds this configuration"
                   : "the device holds another configuration (its values are the \"after\" side)");
  return *same ? ExitOk : ExitFailed;
}

const RegisterCommand reg({"verify", "FILE|- [--json] [--log-dir DIR]",
                           "compare the device's configuration with FILE, writing nothing (exit 1 "
                           "when they differ)",
                           RunVerify});

}  // namespace

}  // namespace varnex::cli
