// varnexctl settings [NAME=VALUE]: the program settings the windows keep, from the same files.
#include <cstdio>
#include <string>

#include "Cli.h"
#include "Exports.h"
#include "SafeText.h"

namespace varnex::cli {

namespace {

// Number and Flag are both checked as whole-number ranges, with Flag limited to 0 to 1. Host is
// checked by IsHostName, and Text is not checked.
enum class ValueKind { Number, Flag, Text, Host };

struct SettingInfo {
  const char* name;
  SettingsScope scope;
  ValueKind kind;
  // Used only for Number and Flag.
  int minimum, maximum;  // numbers
  const char* meaning;
};

// The values the windows read and write, in the order they are listed.
constexpr SettingInfo Known[] = {
    {"ComPort", SettingsScope::Application, ValueKind::Number, 0, 255,
     "the device's COM number (0: none chosen)"},
    {"ConfigFile", SettingsScope::Application, ValueKind::Text, 0, 0,
     "the configuration file the configurator opens at start"},
    {"firmware_major", SettingsScope::Application, ValueKind::Number, 0, 255,
     "firmware version last read, major"},
    {"firmware_minor", SettingsScope::Application, ValueKind::Number, 0, 255,
     "firmware version last read, minor"},
    {"probeAllComports", SettingsScope::Organisation, ValueKind::Flag, 0, 1,
     "1: the device search also tries ports of no certified type"},
    {"UpdateHost", SettingsScope::Application, ValueKind::Host, 0, 0,
     "the update server (asked for by \"Internet Updates\" when empty)"},
    {"VerifyAfterWrite", SettingsScope::Application, ValueKind::Flag, 0, 1,
     "0: no read-back after writing a configuration"},
    {"HistoryLimit", SettingsScope::Application, ValueKind::Number, 200, 1000000,
     "how many device events the history keeps"},
};

// An exact, case-sensitive match on the name; nullptr for an unknown one.
const SettingInfo* FindSetting(const std::string& name) {
  for (const SettingInfo& s : Known)
    if (name == s.name) return &s;
  return nullptr;
}

// Lists the settings in table order. An unset value shows "(not set)", and with --verbose the
// meaning follows after the text padded to 40 characters.
int List(const CliContext& ctx) {
  for (const SettingInfo& s : Known) {
    const auto value = Settings().ReadString(s.scope, s.name);
    const std::string shown = value ? std::string(s.name) + "=" + *value
                                    : std::string(s.name) + " (not set)";
    if (ctx.verbose)
      std::printf("%-40s # %s\n", shown.c_str(), s.meaning);
    else
      std::printf("%s\n", shown.c_str());
  }
  return ExitOk;
}

int Change(CliContext& ctx, const std::string& assignment) {
  // Splits at the first '=', so "ConfigFile=a=b.vnx" gives the value "a=b.vnx". An empty value is
  // allowed.
  const size_t eq = assignment.find('=');
  if (eq == std::string::npos) return UsageError(ctx, "settings", "takes NAME=VALUE");
  const std::string name = assignment.substr(0, eq), value = assignment.substr(eq + 1);
  const SettingInfo* s = FindSetting(name);
  if (!s) {
    std::string names;
    for (const SettingInfo& k : Known) names += std::string(names.empty() ? "" : ", ") + k.name;
    std::fprintf(stderr, "varnexctl settings: unknown setting %s (known: %s)\n",
                 Quoted(name).c_str(), names.c_str());
    return ExitUsage;
  }
  std::string rule;
  switch (s->kind) {
    case ValueKind::Number:
    case ValueKind::Flag: {
      // At most 9 digits keeps std::stol from overflowing. Anything else becomes -1, which lies
      // below every minimum, so "-1", "+5" and "" are all refused. "HistoryLimit=150" is refused
      // because 150 < 200.
      const bool digits = !value.empty() && value.size() <= 9 &&
                          value.find_first_not_of("0123456789") == std::string::npos;
      const long n = digits ? std::stol(value) : -1;
      if (n < s->minimum || n > s->maximum)
        rule = "a whole number from " + std::to_string(s->minimum) + " to " +
               std::to_string(s->maximum);
      break;
    }
    case ValueKind::Host:
      // An empty host is accepted.
      if (!value.empty() && !IsHostName(value))
        rule = "a host name (letters, digits, '.', '-', ':port'), or empty";
      break;
    case ValueKind::Text:
      break;
  }
  if (!rule.empty()) {
    std::fprintf(stderr, "varnexctl settings: %s: %s is not %s; nothing changed\n", name.c_str(),
                 Quoted(value).c_str(), rule.c_str());
    return ExitUsage;
  }
  // The write reports no status itself; LastError is read afterwards to tell failure.
  Settings().WriteString(s->scope, s->name, value);
  if (const std::string error = Settings().LastError(); !error.empty()) {
    std::fprintf(stderr, "varnexctl settings: %s; nothing changed\n", error.c_str());
    return ExitFailed;
  }
  std::printf("%s=%s\n", s->name, value.c_str());
  return ExitOk;
}

// With no argument the settings are listed; one argument changes a setting; more are a usage
// error.
int RunSettings(CliContext& ctx) {
  if (ctx.args.empty()) return List(ctx);
  if (ctx.args.size() == 1) return Change(ctx, ctx.args[0]);
  return UsageError(ctx, "settings", "changes one setting at a time");
}

const RegisterCommand reg({"settings", "[NAME=VALUE]",
                           "list the program settings the windows use, or change one",
                           RunSettings});

}  // namespace

}  // namespace varnex::cli
