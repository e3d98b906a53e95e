// varnexctl new, get and set: configuration files field by field, for provisioning scripts.
#include <cstdio>
#include <filesystem>
#include <string>

#include "Cli.h"
#include "ConfigFields.h"
#include "Json.h"
#include "ProgramHome.h"
#include "VoiceCatalogue.h"
#include "misc_functions.h"

namespace varnex::cli {

namespace {

bool Load(const std::string& command, const std::string& path, TDeviceConfig& config) {
  TRuvolt link;
  std::string error;
  if (!link.LoadConfig(path, &error)) {
    std::fprintf(stderr, "varnexctl %s: %s\n", command.c_str(), error.c_str());
    return false;
  }
  config = link.Config;
  return true;
}

bool Save(const std::string& command, const std::string& path, const TDeviceConfig& config) {
  std::string error;
  const std::string_view bytes(reinterpret_cast<const char*>(config.Data()), ConfigSize);
  if (WriteFileAtomic(path, bytes, &error)) return true;
  std::fprintf(stderr, "varnexctl %s: cannot write %s: %s\n", command.c_str(), path.c_str(),
               error.c_str());
  return false;
}

// Voice messages may name catalogue texts: the program folder's catalogue, when there is one.
// Its own complaints are not this command's business.
void LoadCatalogueQuietly() {
  const std::string path = ProgramDir() + DefaultLanguageIni;
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return;
  SilentPrompter silent;
  ScopedHost host(&silent, nullptr);
  LoadVoiceCatalogue(path);
}

int RunNew(CliContext& ctx) {
  std::string out;
  bool force = false;
  for (size_t i = 0; i < ctx.args.size(); ++i) {
    if (ctx.args[i] == "-o" && i + 1 < ctx.args.size())
      out = ctx.args[++i];
    else if (ctx.args[i] == "--force")
      force = true;
    else
      return UsageError(ctx, "new", "unexpected argument '" + ctx.args[i] + "'");
  }
  if (out.empty()) return UsageError(ctx, "new", "needs -o FILE");
  std::error_code ec;
  if (!force && std::filesystem::exists(out, ec)) {
    std::fprintf(stderr, "varnexctl new: %s exists; not overwritten (--force replaces it)\n",
                 out.c_str());
    return ExitFailed;
  }
  TDeviceConfig config;
  config.ApplyDefaults();
  if (!Save("new", out, config)) return ExitFailed;
  std::printf("New configuration saved to %s\n", out.c_str());
  return ExitOk;
}

int RunGet(CliContext& ctx) {
  if (ctx.args.size() < 2) return UsageError(ctx, "get", "needs a file and at least one field");
  TDeviceConfig config;
  if (!Load("get", ctx.args[0], config)) return ExitFailed;
  std::vector<std::string> values;
  for (size_t i = 1; i < ctx.args.size(); ++i) {
    std::string error;
    const auto value = GetConfigField(config, ctx.args[i], &error);
    if (!value) {
      std::fprintf(stderr, "varnexctl get: %s\n", error.c_str());
      return ExitUsage;
    }
    values.push_back(FieldValueText(*value));
  }
  for (const std::string& v : values) std::printf("%s\n", v.c_str());
  return ExitOk;
}

int RunSet(CliContext& ctx) {
  std::string file, out;
  bool fromJson = false;
  std::vector<FieldAssignment> assignments;
  for (size_t i = 0; i < ctx.args.size(); ++i) {
    const std::string& arg = ctx.args[i];
    if (arg == "-o") {
      if (i + 1 >= ctx.args.size()) return UsageError(ctx, "set", "-o needs a file");
      out = ctx.args[++i];
    } else if (arg == "--json") {
      fromJson = true;
    } else if (file.empty()) {
      file = arg;
    } else if (auto a = ParseFieldAssignment(arg)) {
      assignments.push_back(std::move(*a));
    } else {
      return UsageError(ctx, "set", "'" + arg + "' is not FIELD=VALUE");
    }
  }
  if (file.empty()) return UsageError(ctx, "set", "needs a file");
  if (fromJson) {
    if (!assignments.empty())
      return UsageError(ctx, "set", "takes FIELD=VALUE or --json, not both");
    std::string text, error;
    if (!ReadJsonInput(stdin, "standard input", text, &error)) {
      std::fprintf(stderr, "varnexctl set: %s; nothing changed\n", error.c_str());
      return ExitUsage;
    }
    const auto json = ParseJson(text, &error);
    if (!json || json->kind() != JsonValue::Kind::Object) {
      std::fprintf(stderr, "varnexctl set: standard input is not a JSON object of fields%s%s\n",
                   json ? "" : ": ", json ? "" : error.c_str());
      return ExitUsage;
    }
    for (const auto& [name, value] : json->Members()) assignments.push_back({name, value});
  } else if (assignments.empty()) {
    return UsageError(ctx, "set", "needs FIELD=VALUE (or --json)");
  }
  TDeviceConfig config;
  if (!Load("set", file, config)) return ExitFailed;
  LoadCatalogueQuietly();
  std::string error;
  if (!SetConfigFields(config, assignments, &error)) {
    std::fprintf(stderr, "varnexctl set: %s; nothing changed\n", error.c_str());
    return ExitFailed;
  }
  const std::string target = out.empty() ? file : out;
  if (!Save("set", target, config)) return ExitFailed;
  std::printf("%zu field%s set, saved to %s\n", assignments.size(),
              assignments.size() == 1 ? "" : "s", target.c_str());
  return ExitOk;
}

const RegisterCommand regNew({"new", "-o FILE [--force]",
                              "write a new configuration with the defaults (as \"Neu\" does)",
                              RunNew});
const RegisterCommand regGet({"get", "FILE FIELD...",
                              "print fields of a configuration file (names as in show --json)",
                              RunGet});
const RegisterCommand regSet({"set", "FILE FIELD=VALUE... [-o OUT] | --json FILE [-o OUT]",
                              "change fields, checked as the windows check them", RunSet});

}  // namespace

}  // namespace varnex::cli
