// varnexctl check FILE: the configurator's plausibility checks over a configuration file.
#include <cstdio>

#include "Checks.h"
#include "Json.h"
#include "SafeText.h"
#include "WindowImage.h"

namespace varnex::cli {

namespace {

// Indexed by a finding's page number, 0 to 3; PageCaption gives an empty caption for any other
// page.
constexpr const char* PageCaptions[] = {"Grundeinstellungen", "Administratoren", "Alarmeingänge",
                                        "Schaltausgänge"};
// Prefix of each confirmation question that CheckBeforeWrite asks.
constexpr const char* CheckCaption = "Varnex v1.1.3";

// Replaces each CRLF pair with one blank so a multi-line message fits on one output line; a lone
// CR or LF is kept. For example, "a\r\nb" becomes "a b".
std::string OneLine(const std::string& text) {
  std::string line;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 2, "\r\n") == 0) {
      line += ' ';
      ++i;
    } else {
      line += text[i];
    }
  }
  return line;
}

const char* PageCaption(int page) {
  return page >= 0 && page < static_cast<int>(std::size(PageCaptions)) ? PageCaptions[page] : "";
}

// Phrases how the window would rewrite a field: the stored value (after) comes first, then the
// file's value (before).
std::string WindowChangeText(const FieldChange& c) {
  return "the window stores " + Quoted(FieldValueText(c.after)) + " for " +
         Quoted(FieldValueText(c.before));
}

// Findings come first, then window changes. Change entries also carry the typed before and after
// values and their raw hex bytes. The array is written with an indent of 2.
void PrintJson(const std::vector<TFinding>& findings, const std::vector<FieldChange>& changes) {
  JsonValue list = JsonValue::Array();
  for (const TFinding& f : findings) {
    JsonValue entry = JsonValue::Object();
    entry.Add("level", JsonValue::String(f.level == FindingLevel::Error ? "error" : "warning"));
    entry.Add("field", JsonValue::String(f.field));
    entry.Add("page", JsonValue::String(PageCaption(f.page)));
    entry.Add("message", JsonValue::String(OneLine(f.message)));
    list.Append(std::move(entry));
  }
  for (const FieldChange& c : changes) {
    JsonValue entry = JsonValue::Object();
    entry.Add("level", JsonValue::String("warning"));
    entry.Add("field", JsonValue::String(c.name));
    entry.Add("page", JsonValue::String(PageCaption(c.page)));
    entry.Add("message", JsonValue::String(WindowChangeText(c)));
    entry.Add("before", c.before);
    entry.Add("after", c.after);
    entry.Add("before_raw", JsonValue::String(c.beforeHex));
    entry.Add("after_raw", JsonValue::String(c.afterHex));
    list.Append(std::move(entry));
  }
  std::printf("%s\n", list.Write(2).c_str());
}

// Bad arguments or an unreadable file give ExitUsage; any error finding gives ExitFailed; only
// warnings or window changes give ExitWarnings; nothing at all gives ExitOk.
int RunCheck(CliContext& ctx) {
  const auto args = ParseCommandArgs(ctx, {"--json"});
  if (!args) return ExitUsage;
  if (args->operands.size() != 1) return UsageError(ctx, "check", "takes one configuration file");
  TDeviceConfig config;
  // No findings to speak of: 1 and 3 mean the file was checked.
  if (!LoadConfigArg(ctx, args->operands[0], config)) return ExitUsage;
  const auto findings = CheckConfig(config);
  const auto changes = WindowChanges(config);
  if (args->Has("--json")) {
    PrintJson(findings, changes);
  } else {
    std::vector<TFinding> all = findings;
    for (const FieldChange& c : changes)
      all.push_back({FindingLevel::Warning, CheckRule{}, c.page, c.name, WindowChangeText(c)});
    PrintFindings(stdout, all);
  }
  // Only the configurator's findings can make the result an error; window changes at most turn
  // ExitOk into ExitWarnings.
  if (HasErrors(findings)) return ExitFailed;
  return findings.empty() && changes.empty() ? ExitOk : ExitWarnings;
}

const RegisterCommand reg({"check", "FILE|- [--json]",
                           "the configurator's plausibility checks and the values the window "
                           "would change (exit 0 none, 1 errors, 3 warnings only, 2 bad file)",
                           RunCheck});

}  // namespace

// Counts errors while printing, and warnings are the remainder. For example, 3 findings with 1
// error end with "1 error, 2 warnings".
void PrintFindings(std::FILE* to, const std::vector<TFinding>& findings) {
  size_t errors = 0;
  for (const TFinding& f : findings) {
    const bool isError = f.level == FindingLevel::Error;
    errors += isError;
    const char* page = PageCaption(f.page);
    std::fprintf(to, "%s: %s (%s): %s\n", isError ? "error" : "warning", f.field.c_str(), page,
                 OneLine(f.message).c_str());
  }
  const size_t warnings = findings.size() - errors;
  if (findings.empty())
    std::fprintf(to, "no findings\n");
  else
    std::fprintf(to, "%zu error%s, %zu warning%s\n", errors, errors == 1 ? "" : "s", warnings,
                 warnings == 1 ? "" : "s");
}

// Warns on standard error for each field the window would change, then returns the configuration
// as the window stores it.
TDeviceConfig AsWindowSends(const CliContext& ctx, const TDeviceConfig& config) {
  for (const FieldChange& c : WindowChanges(config))
    std::fprintf(stderr, "varnexctl %s: %s: %s is sent as %s, as the window sends it\n",
                 ctx.command.c_str(), c.name.c_str(), Quoted(FieldValueText(c.before)).c_str(),
                 Quoted(FieldValueText(c.after)).c_str());
  return AsWindowStores(config);
}

// --force skips the checks entirely. Errors refuse the write without asking. Each warning is put
// as a yes/no question, and the first "no" returns ExitCancelled.
int CheckBeforeWrite(const CliContext& ctx, const TDeviceConfig& config, bool force) {
  if (force) return ExitOk;
  const auto findings = CheckConfig(config);
  if (findings.empty()) return ExitOk;
  if (HasErrors(findings)) {
    PrintFindings(stderr, findings);
    std::fprintf(stderr,
                 "varnexctl %s: the configuration fails the plausibility checks; nothing was "
                 "sent (--force writes it all the same)\n",
                 ctx.command.c_str());
    return ExitFailed;
  }
  for (const TFinding& f : findings) {
    if (!AskYesNo(ctx, std::string(CheckCaption) + ": " + OneLine(f.message) + "\n  Go on (OK)?")) {
      std::fprintf(stderr, "varnexctl %s: cancelled; nothing was sent (--yes goes on)\n",
                   ctx.command.c_str());
      return ExitCancelled;
    }
  }
  return ExitOk;
}

}  // namespace varnex::cli
