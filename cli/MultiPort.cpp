/*
 * Runs one device command on several COM ports at once by turning the --port list into one job per
 * port and handing the jobs to PortRunner. ParsePortList turns "3,4,7" or "all" into port numbers,
 * and RunOnManyPorts resolves "all" by enumerating the ports. For each port it copies the argument
 * words, puts in that port's number and gives it a log folder of its own. RunPortJobs starts the
 * children and waits for them, and PrintPortTable and CombinedStatus turn their outcomes into a
 * table and one exit status. Printable and FitColumns keep each child line to one bounded display
 * line.
 */
#include "MultiPort.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>

#include "ComPort.h"
#include "misc_functions.h"

namespace varnex::cli {

namespace {

// Characters of a child's line that are shown before the rest is cut and "..." is added.
constexpr size_t MaxShownLine = 200;

}  // namespace

// Counts characters by their first byte and cuts at the byte where the character after the allowed
// number starts. For "héllo" with columns 2, the cut comes at 'l' (byte 3) and gives "hé". With
// columns 0 the result is empty.
std::string FitColumns(const std::string& text, size_t columns) {
  size_t characters = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    // UTF-8 continuation bytes (10xxxxxx) belong to the character already counted.
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
    if (characters++ == columns) return text.substr(0, i);
  }
  return text;
}

// Carriage returns are dropped. Other control bytes and DEL become '?', and bytes of 0x80 and
// above pass unchanged, so UTF-8 text survives.
std::string Printable(const std::string& line) {
  std::string shown;
  for (char c : line) {
    if (c == '\r') continue;
    shown += static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? '?' : c;
  }
  const std::string cut = FitColumns(shown, MaxShownLine);
  // A shorter cut means characters were dropped, so the "..." marks that the line goes on.
  return cut.size() < shown.size() ? cut + "..." : shown;
}

// A single number such as "3" is not a list. "3," is a list, but ParsePortList then rejects its
// empty last item.
bool IsPortList(const std::string& value) {
  return value == "all" || value.find(',') != std::string::npos;
}

std::optional<PortSelection> ParsePortList(const std::string& value, std::string* errorText) {
  PortSelection chosen;
  if (value == "all") {
    chosen.all = true;
    return chosen;
  }
  std::set<int> seen;
  size_t start = 0;
  // The `<=` also checks the empty item after a trailing comma, so "3,4," fails on "" and an empty
  // value fails as well. For "3,4" the items are "3" (end 1) and "4" (end 3); start becomes 4 and
  // the loop stops.
  while (start <= value.size()) {
    const size_t end = std::min(value.find(',', start), value.size());
    std::string item = value.substr(start, end - start);
    // The prefix is stripped only when something follows it, so "COM" alone fails the digit check
    // below.
    if (item.size() > 3 && (item.rfind("COM", 0) == 0 || item.rfind("com", 0) == 0))
      item = item.substr(3);
    // At most three digits keeps atoi far from overflow; "007" gives 7 and "0" gives 0, which the
    // range check rejects.
    const bool digits = !item.empty() && item.size() <= 3 &&
                        item.find_first_not_of("0123456789") == std::string::npos;
    const int n = digits ? std::atoi(item.c_str()) : 0;
    if (n < 1 || n > PortMap::MaxNumber) {
      if (errorText)
        *errorText = "--port takes COM numbers 1 to 255 separated by commas, or 'all', not '" +
                     Printable(value) + "'";
      return std::nullopt;
    }
    // Repeats are dropped and the first order is kept: "4,3,4" gives ports 4 and 3.
    if (seen.insert(n).second) chosen.ports.push_back(n);
    start = end + 1;
  }
  return chosen;
}

// The first column is as wide as the longest label, and at least 4 for "Port". Negative statuses
// (a child that did not end normally) show as "FAILED", and exit codes as, for example, "FAILED
// (2)". The summary reads like "2 of 3 ok; failed: COM4".
void PrintPortTable(const std::vector<PortOutcome>& outcomes, std::FILE* out, bool terminal) {
  size_t width = 4;
  for (const PortOutcome& o : outcomes) width = std::max(width, o.label.size());
  std::fprintf(out, "%-*s  %-11s %s\n", static_cast<int>(width), "Port", "Result", "Detail");
  std::string failed;
  size_t good = 0;
  for (const PortOutcome& o : outcomes) {
    const bool ok = o.status == ExitOk;
    good += ok;
    const std::string result = ok             ? "ok"
                               : o.status < 0 ? "FAILED"
                                              : "FAILED (" + std::to_string(o.status) + ")";
    std::fprintf(out, "%-*s  %-11s %s\n", static_cast<int>(width), o.label.c_str(), result.c_str(),
                 o.detail.c_str());
    if (!ok) failed += (failed.empty() ? "" : " ") + o.label;
  }
  std::fprintf(out, "%zu of %zu ok%s%s\n", good, outcomes.size(),
               failed.empty() ? "" : "; failed: ", failed.c_str());
  std::fflush(out);
  // On a terminal the live lines showed only the latest line: the failures' own words follow.
  if (!terminal) return;
  for (const PortOutcome& o : outcomes)
    if (o.status != ExitOk)
      for (const auto& line : o.errorLines)
        std::fprintf(stderr, "%s: %s\n", o.label.c_str(), line.c_str());
}

// An empty node for the holder check makes the child do its own search.
void PortRunner::Start(const PortJob& job) {
  StartChecked(job, "");
}

// StartAll starts every child before Finish polls them and prints the table.
std::vector<PortOutcome> RunPortJobs(const std::vector<PortJob>& jobs, std::FILE* out) {
  PortRunner runner(out);
  runner.StartAll(jobs);
  return runner.Finish();
}

// Statuses {0, 2, 2} give 2 and {2, 3} give ExitFailed. A lone negative status (a child that did
// not exit normally) also gives ExitFailed, so it is never returned as an exit code.
int CombinedStatus(const std::vector<PortOutcome>& outcomes) {
  std::set<int> failures;
  for (const auto& o : outcomes)
    if (o.status != ExitOk) failures.insert(o.status);
  if (failures.empty()) return ExitOk;
  if (failures.size() == 1 && *failures.begin() > 0) return *failures.begin();
  return ExitFailed;
}

bool RunsOnPortList(const std::string& command) {
  for (const char* name : {"version", "read", "write", "verify", "firmware", "flash"})
    if (command == name) return true;
  return false;
}

// The checks come before anything is started: the command must take a list, --device must be
// absent and the list must parse.
int RunOnManyPorts(CliContext& ctx, const std::string& command,
                   const std::vector<std::string>& base) {
  if (!RunsOnPortList(command))
    return UsageError(ctx, command,
                      "--port takes a list only for version, read, write, verify, firmware and "
                      "flash");
  if (!ctx.device.empty())
    return UsageError(ctx, command, "--device and a --port list exclude each other");
  std::string error;
  auto chosen = ParsePortList(ctx.portList, &error);
  if (!chosen) return UsageError(ctx, command, error);
  // Enumerated names whose number is 0 are skipped.
  if (chosen->all) {
    TComPort scan;
    scan.SetPortMap(&ctx.Map());
    scan.EnumeratePorts();
    for (const auto& name : scan.PortList)
      if (const int n = TComPort::PortNumberFromName(name)) chosen->ports.push_back(n);
    if (chosen->ports.empty()) {
      std::fprintf(stderr, "varnexctl: no usable serial port found (see varnexctl ports)\n");
      return ExitFailed;
    }
  }
  const bool pattern = std::any_of(base.begin(), base.end(), [](const std::string& a) {
    return a.find("{port}") != std::string::npos;
  });
  // read writes FILE, so without {port} every child would write to the same file.
  if (command == "read" && chosen->ports.size() > 1 && !pattern)
    return UsageError(ctx, command,
                      "on several ports, FILE needs {port} in its name (box-{port}.vnx)");
  // version writes no logs, so it gets no log folder.
  const bool logs = command != "version";
  std::string logRoot;
  auto logAt = std::find(base.begin(), base.end(), std::string("--log-dir"));
  if (logs) {
    // Only the separate-word form "--log-dir DIR" with a following value is taken as the root.
    if (logAt != base.end() && logAt + 1 != base.end()) {
      logRoot = *(logAt + 1);
      // The trailing slash lets the port label be appended directly below.
      if (logRoot.back() != '/') logRoot += '/';
      // As a single port's run does: a folder that is not there yet is made.
      std::error_code made;
      // An error here is not reported on its own: the mkdir of each port's folder below reports
      // it.
      std::filesystem::create_directories(logRoot, made);
    } else {
      logRoot = GetTempDir(&error);
      if (logRoot.empty()) {
        std::fprintf(stderr, "varnexctl %s: %s\n", command.c_str(), error.c_str());
        return ExitFailed;
      }
    }
  }
  std::vector<PortJob> jobs;
  for (const int n : chosen->ports) {
    const std::string number = std::to_string(n);
    PortJob job{"COM" + number, {}, DevicePath("COM" + number, ctx.Map())};
    // After "--" every word is an operand: nothing there is an option to rewrite.
    const size_t operands =
        static_cast<size_t>(std::find(base.begin(), base.end(), std::string("--")) - base.begin());
    for (size_t i = 0; i < base.size(); ++i) {
      std::string arg = base[i];
      if (i >= operands) {
        // For example, "box-{port}.vnx" becomes "box-3.vnx" for port 3.
        for (size_t at; (at = arg.find("{port}")) != std::string::npos;) arg.replace(at, 6, number);
        job.args.push_back(arg);
        continue;
      }
      // "--port 3,4" becomes "--port 3", and the list word itself is skipped.
      if (arg == "--port" && i + 1 < base.size()) {
        job.args.push_back(arg);
        job.args.push_back(number);
        ++i;
        continue;
      }
      if (arg.rfind("--port=", 0) == 0) arg = "--port=" + number;
      for (size_t at; (at = arg.find("{port}")) != std::string::npos;) arg.replace(at, 6, number);
      job.args.push_back(arg);
    }
    if (logs) {
      // Each port's log files in a folder of their own: the children would overwrite each other's.
      const std::string folder = logRoot + job.label + "/";
      // An already existing folder is accepted, so a repeated run reuses it.
      if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        std::fprintf(stderr, "varnexctl %s: cannot make the log folder %s: %s\n", command.c_str(),
                     folder.c_str(), std::strerror(errno));
        return ExitFailed;
      }
      // Only the words before "--" are searched, so an operand spelled "--log-dir" is left alone.
      const auto end = std::find(job.args.begin(), job.args.end(), std::string("--"));
      auto at = std::find(job.args.begin(), end, std::string("--log-dir"));
      if (at != end && at + 1 != end) {
        *(at + 1) = folder;
      } else {
        // Inserting before "--" (or at the end) keeps the new pair among the options, for example
        // "... --log-dir /tmp/COM3/ -- box.vnx".
        job.args.insert(end, {"--log-dir", folder});
      }
    }
    jobs.push_back(std::move(job));
  }
  return CombinedStatus(RunPortJobs(jobs, stdout));
}

}  // namespace varnex::cli
