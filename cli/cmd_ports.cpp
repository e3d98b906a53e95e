// varnexctl ports: the serial ports the device link can use, and why the others cannot be used.
#include <cstdio>

#include "Cli.h"

namespace varnex::cli {

namespace {

int RunPorts(CliContext& ctx) {
  if (!ctx.args.empty()) return UsageError(ctx, "ports", "takes no arguments");
  TComPort port;
  port.SetPortMap(&ctx.Map());
  const auto log = port.EnumeratePorts();
  if (ctx.verbose) {
    for (const auto& line : log) std::printf("%s\n", line.c_str());
    std::printf("\n");
  }
  for (const auto& name : port.PortList)
    std::printf("%-6s  %s\n", name.c_str(), port.NodeOf(name).c_str());
  for (const auto& line : port.UnusablePorts()) std::printf("not usable: %s\n", line.c_str());
  if (port.PortList.empty()) {
    std::fprintf(stderr, "varnexctl: no usable serial port found%s\n",
                 ctx.verbose ? "" : " (--verbose shows the scan)");
    return ExitFailed;
  }
  return ExitOk;
}

const RegisterCommand reg({"ports", "",
                           "list the serial ports as COM numbers (--verbose: the scan log)",
                           RunPorts});

}  // namespace

}  // namespace varnex::cli
