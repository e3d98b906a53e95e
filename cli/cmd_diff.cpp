// varnexctl diff A B [--json]: how configuration file B differs from A, in the configurator's
// words.
#include <cstdio>
#include <string>

#include "Cli.h"
#include "CliHistory.h"
#include "ConfigCompare.h"
#include "Json.h"

namespace varnex::cli {

namespace {

int RunDiff(CliContext& ctx) {
  bool json = false;
  std::vector<std::string> files;
  for (const auto& arg : ctx.args) {
    if (arg == "--json")
      json = true;
    else if (arg.size() > 1 && arg[0] == '-')
      return UsageError(ctx, "diff", "unknown option '" + arg + "'");
    else
      files.push_back(arg);
  }
  if (files.size() != 2) return UsageError(ctx, "diff", "takes two configuration files");
  TRuvolt a, b;
  std::string error;
  if (!a.LoadConfig(files[0], &error) || !b.LoadConfig(files[1], &error)) {
    std::fprintf(stderr, "varnexctl diff: %s\n", error.c_str());
    return ExitUsage;
  }
  LoadCatalogueForWords();
  const auto differences = CompareConfigs(a.Config, b.Config);
  if (json) {
    std::printf("[");
    for (size_t i = 0; i < differences.size(); ++i) {
      const auto& d = differences[i];
      std::printf("%s\n  {\"field\": %s, \"before\": %s, \"after\": %s}", i ? "," : "",
                  JsonQuote(d.field).c_str(), JsonQuote(d.before).c_str(),
                  JsonQuote(d.after).c_str());
    }
    std::printf("%s]\n", differences.empty() ? "" : "\n");
  } else {
    for (const auto& d : differences) std::printf("%s\n", d.Line().c_str());
  }
  return differences.empty() ? ExitOk : ExitFailed;
}

const RegisterCommand reg({"diff", "A B [--json]",
                           "how configuration file B differs from A (exit 1 when it does)",
                           RunDiff});

}  // namespace

}  // namespace varnex::cli
