// varnexctl new, get and set: configuration files field by field, for provisioning scripts.
#include <cstdio>
#include <string>

#include "Cli.h"
#include "ConfigFields.h"
#include "Json.h"
#include "SafeText.h"
#include "WindowImage.h"

namespace varnex::cli {

namespace {

// RefuseOverwrite refuses an existing output unless --force is given. The defaults pass through
// AsWindowStores so the file matches what the window saves for a new configuration.
int RunNew(CliContext& ctx) {
  const auto args = ParseCommandArgs(ctx, {"--force"}, {"-o"});
  if (!args) return ExitUsage;
  if (!args->operands.empty())
    return UsageError(ctx, "new", "unexpected argument " + Quoted(args->operands[0]));
  const std::string out = args->Value("-o").value_or("");
  if (out.empty()) return UsageError(ctx, "new", "needs -o FILE");
  if (RefuseOverwrite(ctx, out, args->Has("--force"))) return ExitFailed;
  // "Neu" shows the defaults, "Speichern" stores what the window shows.
  TDeviceConfig config;
  config.ApplyDefaults();
  if (!SaveConfigArg(ctx, out, AsWindowStores(config))) return ExitFailed;
  // For "-" the record went to standard output, so no message is added there.
  if (out != "-") std::printf("New configuration saved to %s\n", Printable(out).c_str());
  return ExitOk;
}

// Every requested field is read before anything is printed, so an unknown name produces no partial
// output. Values print one per line in argument order.
int RunGet(CliContext& ctx) {
  const auto args = ParseCommandArgs(ctx, {});
  if (!args) return ExitUsage;
  if (args->operands.size() < 2)
    return UsageError(ctx, "get", "needs a file and at least one field");
  TDeviceConfig config;
  if (!LoadConfigArg(ctx, args->operands[0], config)) return ExitUsage;
  std::vector<std::string> values;
  for (size_t i = 1; i < args->operands.size(); ++i) {
    std::string error;
    const auto value = GetConfigField(config, args->operands[i], &error);
    if (!value) {
      std::fprintf(stderr, "varnexctl get: %s\n", error.c_str());
      return ExitUsage;
    }
    values.push_back(Printable(FieldValueText(*value)));
  }
  for (const std::string& v : values) std::printf("%s\n", v.c_str());
  return ExitOk;
}

// Takes either FIELD=VALUE operands or, with --json, a JSON object of fields on standard input;
// mixing the two, or giving neither, is a usage error. If SetConfigFields fails, nothing is saved.
int RunSet(CliContext& ctx) {
  const auto args = ParseCommandArgs(ctx, {"--json"}, {"-o"});
  if (!args) return ExitUsage;
  const bool fromJson = args->Has("--json");
  if (args->operands.empty()) return UsageError(ctx, "set", "needs a file");
  const std::string& file = args->operands[0];
  std::vector<FieldAssignment> assignments;
  for (size_t i = 1; i < args->operands.size(); ++i) {
    auto a = ParseFieldAssignment(args->operands[i]);
    // All operands are parsed before any file is read, so a malformed assignment fails without
    // touching the file.
    if (!a) return UsageError(ctx, "set", Quoted(args->operands[i]) + " is not FIELD=VALUE");
    assignments.push_back(std::move(*a));
  }
  if (fromJson) {
    if (!assignments.empty())
      return UsageError(ctx, "set", "takes FIELD=VALUE or --json, not both");
    // With --json standard input carries the JSON, so it cannot also supply the file.
    if (file == "-")
      return UsageError(ctx, "set", "--json reads standard input; FILE cannot be '-' too");
    std::string text, error;
    if (!ReadJsonInput(stdin, "standard input", text, &error)) {
      std::fprintf(stderr, "varnexctl set: %s; nothing changed\n", error.c_str());
      return ExitUsage;
    }
    const auto json = ParseJson(text, &error);
    if (!json || json->kind() != JsonValue::Kind::Object) {
      // The parser's error is appended only when the text is not JSON at all; valid JSON of
      // another kind gets just the message.
      std::fprintf(stderr, "varnexctl set: standard input is not a JSON object of fields%s%s\n",
                   json ? "" : ": ", json ? "" : error.c_str());
      return ExitUsage;
    }
    // Each JSON member becomes an assignment, in the order Members() yields them.
    for (const auto& [name, value] : json->Members()) assignments.push_back({name, value});
  } else if (assignments.empty()) {
    return UsageError(ctx, "set", "needs FIELD=VALUE (or --json)");
  }
  TDeviceConfig config;
  if (!LoadConfigArg(ctx, file, config)) return ExitUsage;
  LoadCatalogueQuietly();
  std::string error;
  std::vector<std::string> notes;
  if (!SetConfigFields(config, assignments, &error, &notes)) {
    std::fprintf(stderr, "varnexctl set: %s; nothing changed\n", error.c_str());
    return ExitUsage;
  }
  // Notes do not stop the save; they are only reported on standard error.
  for (const std::string& note : notes) std::fprintf(stderr, "varnexctl set: %s\n", note.c_str());
  // Without -o the input file is overwritten; "-" as the file with no -o writes to standard
  // output.
  const std::string target = args->Value("-o").value_or(file);
  if (!SaveConfigArg(ctx, target, config)) return ExitFailed;
  // Standard output may be the record itself.
  std::fprintf(target == "-" ? stderr : stdout, "%zu field%s set, saved to %s\n",
               assignments.size(), assignments.size() == 1 ? "" : "s",
               target == "-" ? "standard output" : Printable(target).c_str());
  return ExitOk;
}

int RunFields(CliContext& ctx) {
  if (!ctx.args.empty()) return UsageError(ctx, "fields", "takes no arguments");
  // Configuration field names come first, then reserved field names, one per line.
  for (const std::string& name : ConfigFieldNames()) std::printf("%s\n", name.c_str());
  for (const std::string& name : ReservedFieldNames()) std::printf("%s\n", name.c_str());
  return ExitOk;
}

const RegisterCommand regFields({"fields", "",
                                 "list the field names that show --json, get and set know "
                                 "(FIELD.raw: a field's bytes in hex)",
                                 RunFields});
const RegisterCommand regNew({"new", "-o FILE|- [--force]",
                              "write a new configuration (what \"Neu\", \"Speichern\" store)",
                              RunNew});
const RegisterCommand regGet({"get", "FILE FIELD...",
                              "print fields of a configuration file (names as in show --json)",
                              RunGet});
// The usage line shows both input forms; with --json, FILE cannot be "-".
const RegisterCommand regSet({"set", "FILE|- FIELD=VALUE... [-o OUT|-] | --json FILE [-o OUT|-]",
                              "change fields, checked as the windows check them", RunSet});

}  // namespace

}  // namespace varnex::cli
