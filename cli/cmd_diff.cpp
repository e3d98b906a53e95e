// varnexctl diff A B [--json]: how configuration file B differs from A, in the configurator's
// words.
#include <cstdio>
#include <cstring>
#include <string>

#include "Cli.h"
#include "CliHistory.h"
#include "ConfigCompare.h"
#include "ConfigFields.h"
#include "Differences.h"
#include "Json.h"
#include "SafeText.h"

namespace varnex::cli {

namespace {

// For each changed field, a copy of a gets only that field's new raw bytes and is compared with a,
// which gives the configurator's words for that one change. A change that yields no words still
// gets one entry, with empty before and after texts.
JsonValue DifferencesJson(const TDeviceConfig& a, const TDeviceConfig& b) {
  JsonValue list = JsonValue::Array();
  for (const FieldChange& c : CompareFields(a, b)) {
    // The words of this field's change alone.
    TDeviceConfig changed = a;
    // Reserved fields are set under their own name; other fields through their ".raw" name, which
    // takes hex bytes.
    const std::string raw = c.name.rfind("reserved.", 0) == 0 ? c.name : c.name + ".raw";
    SetConfigFields(changed, {{raw, JsonValue::String(c.afterHex)}}, nullptr);
    auto words = CompareConfigs(a, changed);
    if (words.empty()) words.push_back({c.name, {}, {}});
    for (const ConfigDifference& d : words) {
      JsonValue entry = JsonValue::Object();
      entry.Add("key", JsonValue::String(c.name));
      entry.Add("field", JsonValue::String(d.field));
      entry.Add("before", JsonValue::String(d.before));
      entry.Add("after", JsonValue::String(d.after));
      entry.Add("old", c.before);
      entry.Add("new", c.after);
      entry.Add("old_raw", JsonValue::String(c.beforeHex));
      entry.Add("new_raw", JsonValue::String(c.afterHex));
      list.Append(std::move(entry));
    }
  }
  return list;
}

int RunDiff(CliContext& ctx) {
  const auto args = ParseCommandArgs(ctx, {"--json"});
  if (!args) return ExitUsage;
  const auto& files = args->operands;
  if (files.size() != 2) return UsageError(ctx, "diff", "takes two configuration files");
  // Standard input holds only one file, so at most one operand can be "-".
  if (files[0] == "-" && files[1] == "-")
    return UsageError(ctx, "diff", "only one of the files can be standard input");
  TDeviceConfig a, b;
  if (!LoadConfigArg(ctx, files[0], a) || !LoadConfigArg(ctx, files[1], b)) return ExitUsage;
  // PrintDifferences returns true when the files differ, so any difference exits with ExitFailed
  // and equal files exit with ExitOk.
  return PrintDifferences(a, b, args->Has("--json")) ? ExitFailed : ExitOk;
}

const RegisterCommand reg({"diff", "A B [--json]",
                           "how configuration file B differs from A (exit 1 when it does)",
                           RunDiff});

}  // namespace

// The returned flag comes from operator== on the whole configuration, not from whether any line
// was printed.
bool PrintDifferences(const TDeviceConfig& before, const TDeviceConfig& after, bool json) {
  LoadCatalogueForWords();
  if (json) {
    // One difference a line.
    const JsonValue list = DifferencesJson(before, after);
    // Written by hand so that each entry sits on its own line: "[" first, each item after a
    // newline and two blanks with commas between them, and "[]" when there are none.
    std::printf("[");
    for (size_t i = 0; i < list.Items().size(); ++i)
      std::printf("%s\n  %s", i ? "," : "", list.Items()[i].Write().c_str());
    std::printf("%s]\n", list.Items().empty() ? "" : "\n");
  } else {
    for (const auto& d : CompareConfigs(before, after))
      std::printf("%s\n", Printable(d.Line()).c_str());
  }
  return !(before == after);
}

}  // namespace varnex::cli
