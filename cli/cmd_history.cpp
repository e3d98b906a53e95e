// varnexctl history [--get N FILE]: the device history that the configurator and varnexctl keep.
#include <cstdio>
#include <cstdlib>

#include "Cli.h"
#include "CliHistory.h"
#include "Json.h"
#include "ProgramHome.h"
#include "SafeText.h"

namespace varnex::cli {

DeviceHistory ProgramHistory() {
  const std::string programDir = ProgramDir();
  std::string notice;
  DeviceHistory history = UserHistory(programDir.empty() ? "" : programDir + "tmp/", &notice);
  if (!notice.empty()) std::fprintf(stderr, "varnexctl: %s\n", notice.c_str());
  return history;
}

bool RecordHistory(const CliContext& ctx, const TRuvolt& link, HistoryAction action,
                   const TDeviceConfig& config, const std::string& firmware,
                   std::optional<bool> verified) {
  const std::string port =
      ctx.device.empty() ? "COM" + std::to_string(link.Port.PortNumber) : ctx.device;
  std::string error;
  if (ProgramHistory().Record(action, config, firmware, port, verified, &error)) return true;
  std::fprintf(stderr, "varnexctl: warning: not recorded in the history: %s\n", error.c_str());
  return false;
}

void LoadCatalogueForWords() {
  LoadCatalogueQuietly();
}

namespace {

JsonValue EventJson(size_t number, const HistoryEvent& e) {
  JsonValue entry = JsonValue::Object();
  entry.Add("n", JsonValue::Number(static_cast<double>(number)));
  entry.Add("time", JsonValue::String(e.time));
  entry.Add("action", JsonValue::String(HistoryActionText(e.action)));
  entry.Add("firmware", JsonValue::String(e.firmware));
  entry.Add("port", JsonValue::String(e.port));
  entry.Add("msn", JsonValue::String(e.msn));
  entry.Add("verified", e.verified ? JsonValue::Bool(*e.verified) : JsonValue());
  entry.Add("file", JsonValue::String(e.fileName));
  return entry;
}

int List(const DeviceHistory& history, const std::vector<HistoryEvent>& events, bool json) {
  if (json) {
    JsonValue list = JsonValue::Array();
    size_t n = 0;
    for (auto e = events.rbegin(); e != events.rend(); ++e) list.Append(EventJson(++n, *e));
    std::printf("%s\n", list.Write(2).c_str());
    return ExitOk;
  }
  if (events.empty()) {
    std::printf("No events in %s\n", Printable(history.Folder()).c_str());
    return ExitOk;
  }
  std::printf("%-4s %-19s  %-29s %-8s %-6s %-16s %-8s %s\n", "N", "Time", "Action", "Firmware",
              "Port", "MSN", "Verified", "File");
  size_t n = 0;
  for (auto e = events.rbegin(); e != events.rend(); ++e) {
    const char* verified = !e->verified ? "-" : *e->verified ? "yes" : "no";
    std::printf("%-4zu %-19s  %-29s %-8s %-6s %-16s %-8s %s\n", ++n, Printable(e->time).c_str(),
                HistoryActionText(e->action).c_str(), Printable(e->firmware).c_str(),
                Printable(e->port).c_str(), Printable(e->msn).c_str(), verified,
                Printable(e->fileName).c_str());
  }
  return ExitOk;
}

int RunHistory(CliContext& ctx) {
  const auto args = ParseCommandArgs(ctx, {"--json", "--force"}, {"--get"});
  if (!args) return ExitUsage;
  const DeviceHistory history = ProgramHistory();
  const auto events = history.Events();
  const auto number = args->Value("--get");
  if (!number) {
    if (!args->operands.empty() || args->Has("--force"))
      return UsageError(ctx, "history", "takes --json, or --get N FILE [--force]");
    return List(history, events, args->Has("--json"));
  }
  if (args->operands.size() != 1 || args->Has("--json"))
    return UsageError(ctx, "history", "--get takes N and one FILE");
  const std::string& file = args->operands[0];
  const long n = std::strtol(number->c_str(), nullptr, 10);
  if (number->empty() || number->size() > 9 ||
      number->find_first_not_of("0123456789") != std::string::npos || n < 1 ||
      static_cast<size_t>(n) > events.size())
    return UsageError(
        ctx, "history",
        "N must be an event number 1 to " + std::to_string(events.size()) + " (1 = the newest)");
  if (RefuseOverwrite(ctx, file, args->Has("--force"))) return ExitFailed;
  TDeviceConfig config;
  std::string error;
  if (!history.Load(events[events.size() - static_cast<size_t>(n)], config, &error)) {
    std::fprintf(stderr, "varnexctl history: %s\n", Printable(error).c_str());
    return ExitFailed;
  }
  if (!SaveConfigArg(ctx, file, config)) return ExitFailed;
  if (file != "-") std::printf("Event %ld saved to %s\n", n, Printable(file).c_str());
  return ExitOk;
}

const RegisterCommand reg({"history", "[--json] | --get N FILE|- [--force]",
                           "list the device history (newest first), or save event N to FILE",
                           RunHistory});

}  // namespace

}  // namespace varnex::cli
