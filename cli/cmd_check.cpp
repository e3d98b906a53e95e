// varnexctl check FILE: the configurator's plausibility checks over a configuration file.
#include <unistd.h>

#include <cstdio>

#include "Checks.h"

namespace varnex::cli {

namespace {

constexpr const char* PageCaptions[] = {"Grundeinstellungen", "Administratoren", "Alarmeingänge",
                                        "Schaltausgänge"};
constexpr const char* CheckCaption = "Varnex v1.1.3";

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

int RunCheck(CliContext& ctx) {
  if (ctx.args.size() != 1) return UsageError(ctx, "check", "takes one configuration file");
  TRuvolt link;
  std::string error;
  if (!link.LoadConfig(ctx.args[0], &error)) {
    std::fprintf(stderr, "varnexctl check: %s\n", error.c_str());
    return ExitUsage;  // no findings to speak of: 1 and 3 mean the file was checked
  }
  const auto findings = CheckConfig(link.Config);
  PrintFindings(stdout, findings);
  if (findings.empty()) return ExitOk;
  return HasErrors(findings) ? ExitFailed : ExitWarnings;
}

const RegisterCommand reg({"check", "FILE",
                           "the configurator's plausibility checks (exit 0 none, 1 errors, 3 "
                           "warnings only, 2 bad file)",
                           RunCheck});

}  // namespace

void PrintFindings(std::FILE* to, const std::vector<TFinding>& findings) {
  size_t errors = 0;
  for (const TFinding& f : findings) {
    const bool isError = f.level == FindingLevel::Error;
    errors += isError;
    const char* page =
        f.page >= 0 && f.page < static_cast<int>(std::size(PageCaptions)) ? PageCaptions[f.page] : "";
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

namespace {

// A warning as the window asks it: --yes or --no answer it; without them a person at a terminal
// is asked, anything else gets the safe answer (Cancel).
bool GoOnDespite(const CliContext& ctx, const TFinding& warning) {
  if (ctx.prompter.answer || isatty(STDIN_FILENO) != 1)
    return MessageBox(warning.message, CheckCaption, MsgIcon::Question, MsgButtons::OkCancel) ==
           MsgResult::Ok;
  std::fprintf(stderr, "[question] %s: %s\n  Go on (OK)? [j/N] ", CheckCaption,
               OneLine(warning.message).c_str());
  std::fflush(stderr);
  char line[16] = {};
  if (!std::fgets(line, sizeof line, stdin)) return false;
  return line[0] == 'j' || line[0] == 'J' || line[0] == 'y' || line[0] == 'Y';
}

}  // namespace

bool CheckBeforeWrite(const CliContext& ctx, const std::string& command,
                      const TDeviceConfig& config, bool force) {
  if (force) return true;
  const auto findings = CheckConfig(config);
  if (findings.empty()) return true;
  if (HasErrors(findings)) {
    PrintFindings(stderr, findings);
    std::fprintf(stderr,
                 "varnexctl %s: the configuration fails the plausibility checks; nothing was "
                 "sent (--force writes it all the same)\n",
                 command.c_str());
    return false;
  }
  for (const TFinding& f : findings) {
    if (!GoOnDespite(ctx, f)) {
      std::fprintf(stderr, "varnexctl %s: cancelled; nothing was sent (--yes goes on)\n",
                   command.c_str());
      return false;
    }
  }
  return true;
}

}  // namespace varnex::cli
