// varnexctl history [--get N FILE]: the device history that the configurator and varnexctl keep.
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "Cli.h"
#include "CliHistory.h"
#include "ProgramHome.h"
#include "VoiceCatalogue.h"

namespace varnex::cli {

// Built anew on each call from the work folder's history folder and the limit in the settings.
DeviceHistory ProgramHistory() {
  return DeviceHistory(HistoryFolder(WorkDir()), HistoryLimitFromSettings());
}

// The port is recorded as "COM" plus its number, for example port 3 as "COM3". A failed record
// only prints a message; the caller is not told.
void RecordHistory(const TRuvolt& link, HistoryAction action, std::optional<bool> verified) {
  const std::string port = "COM" + std::to_string(link.Port.PortNumber);
  std::string error;
  if (!ProgramHistory().Record(action, link.Config,
                               FirmwareText(link.Version.Major, link.Version.Minor), port, verified,
                               &error))
    std::fprintf(stderr, "varnexctl: %s\n", error.c_str());
}

// Loads the program folder's language INI at most once per run. The flag is set before the
// attempt, so a missing or failing INI is not retried.
void LoadCatalogueForWords() {
  static bool loaded = false;
  if (loaded) return;
  loaded = true;
  const std::string ini = ProgramDir() + DefaultLanguageIni;
  std::error_code ec;
  if (std::filesystem::exists(ini, ec)) LoadVoiceCatalogue(ini);
}

namespace {

int RunHistory(CliContext& ctx) {
  const DeviceHistory history = ProgramHistory();
  const auto events = history.Events();
  // With no arguments, events are listed newest first and numbered from 1, the numbers that --get
  // takes.
  if (ctx.args.empty()) {
    if (events.empty()) {
      std::printf("No events in %s\n", history.Folder().c_str());
      return ExitOk;
    }
    std::printf("%-4s %-19s  %-29s %-8s %-6s %-16s %-8s %s\n", "N", "Time", "Action", "Firmware",
                "Port", "MSN", "Verified", "File");
    size_t n = 0;
    for (auto e = events.rbegin(); e != events.rend(); ++e) {
      // "-" when no verification was recorded, otherwise "yes" or "no".
      const char* verified = !e->verified ? "-" : *e->verified ? "yes" : "no";
      std::printf("%-4zu %-19s  %-29s %-8s %-6s %-16s %-8s %s\n", ++n, e->time.c_str(),
                  HistoryActionText(e->action).c_str(), e->firmware.c_str(), e->port.c_str(),
                  e->msn.c_str(), verified, e->fileName.c_str());
    }
    return ExitOk;
  }
  if (ctx.args.size() != 3 || ctx.args[0] != "--get")
    return UsageError(ctx, "history", "takes no arguments, or --get N FILE");
  const std::string& number = ctx.args[1];
  const long n = std::strtol(number.c_str(), nullptr, 10);
  // The digit check rejects "+2", "-1" and "2a", which strtol alone would accept or cut short; "0"
  // and numbers past the count fail the range check.
  if (number.find_first_not_of("0123456789") != std::string::npos || n < 1 ||
      static_cast<size_t>(n) > events.size())
    return UsageError(
        ctx, "history",
        "N must be an event number 1 to " + std::to_string(events.size()) + " (1 = the newest)");
  TRuvolt link;
  std::string error;
  // N counts from the newest event. With 5 events, N = 2 picks events[3], the second newest. The
  // event is loaded into a link's configuration so SaveConfig writes it like any other
  // configuration.
  if (!history.Load(events[events.size() - static_cast<size_t>(n)], link.Config, &error) ||
      !link.SaveConfig(ctx.args[2], &error)) {
    std::fprintf(stderr, "varnexctl history: %s\n", error.c_str());
    return ExitFailed;
  }
  std::printf("Event %ld saved to %s\n", n, ctx.args[2].c_str());
  return ExitOk;
}

const RegisterCommand reg({"history", "[--get N FILE]",
                           "list the device history (newest first), or save event N to FILE",
                           RunHistory});

}  // namespace

}  // namespace varnex::cli
