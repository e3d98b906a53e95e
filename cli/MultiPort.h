// One device command on many ports at once: each port gets a child varnexctl of its own (the
// core keeps per-process state), and the parent waits in poll() on the children's pipes, shows
// one status line per port and ends with a table of results.
#pragma once

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Cli.h"

struct pollfd;

namespace varnex::cli {

// At most `columns` characters of UTF-8 text, cut between characters.
std::string FitColumns(const std::string& text, size_t columns);
// Control bytes of a child's line would move the cursor under the live lines.
std::string Printable(const std::string& line);

// "3,4,7" (COM numbers 1 to 255, no repeats) or "all"; nothing, with the reason, otherwise.
struct PortSelection {
  bool all = false;
  std::vector<int> ports;
};
std::optional<PortSelection> ParsePortList(const std::string& value, std::string* errorText);
// True when an option value names more than one port ("3,4" or "all").
bool IsPortList(const std::string& value);

// One child run: a label for the lines and the table ("COM3"), and the arguments after the
// program's own name.
struct PortJob {
  std::string label;
  std::vector<std::string> args;
  std::string node = {};  // the device node the child will open, when known
};

struct PortOutcome {
  std::string label;
  int status = -1;     // the child's exit status; -1 when it did not end normally
  std::string detail;  // its last line (of standard error when it failed)
  std::vector<std::string> errorLines;
};

// Children of this program (standard input /dev/null), started as jobs come; the caller waits in
// poll() on Poll()'s descriptors and hands them to Handle(). On a terminal (`out` one), one live
// line per job; otherwise the children's lines as they come, "COM3: ...".
class PortRunner {
 public:
  explicit PortRunner(std::FILE* out);
  ~PortRunner();
  PortRunner(const PortRunner&) = delete;
  PortRunner& operator=(const PortRunner&) = delete;
  void Start(const PortJob& job);
  // Starts every job; looks for other programs holding the jobs' nodes once for all of them, so
  // that the children need not each search every process of the machine.
  void StartAll(const std::vector<PortJob>& jobs);
  bool Running() const;
  // The descriptors to wait for, appended to `fds`; the poll time-out in ms (-1: none) for the
  // next redraw.
  void AddPollFds(std::vector<pollfd>& fds) const;
  int TimeoutMs() const;
  // Reads what poll() found in fds[from...] (as AddPollFds put them there) and redraws.
  void Handle(const std::vector<pollfd>& fds, size_t from);
  // Outcomes in the order of Start; prints the table of results on `out`.
  std::vector<PortOutcome> Finish();

 private:
  struct State;
  std::unique_ptr<State> state_;
  // holdersChecked: the node the child may open without its own search ("": none).
  void StartChecked(const PortJob& job, const std::string& holdersChecked);
};

// The table of results; on a terminal (the live lines showed only the latest) then the failures'
// error lines on standard error.
void PrintPortTable(const std::vector<PortOutcome>& outcomes, std::FILE* out, bool terminal);

// Starts every job at once and waits for all of them; prints the table of results on `out`.
std::vector<PortOutcome> RunPortJobs(const std::vector<PortJob>& jobs, std::FILE* out);

// 0 when every job succeeded; the shared status when all failures share one; 1 otherwise.
int CombinedStatus(const std::vector<PortOutcome>& outcomes);

// The commands that run on a port list.
bool RunsOnPortList(const std::string& command);

// `command` once per port of ctx.portList: the same command line (`args`, the words after the
// program's name) with "--port N" for the list, "{port}" in its arguments replaced by N and a log
// folder of each port's own. The exit status.
int RunOnManyPorts(CliContext& ctx, const std::string& command,
                   const std::vector<std::string>& args);

// Whether this process is a child of RunPortJobs whose parent draws live lines.
bool HasPortParent();
// There: sends a status line ("write  58 %") to the parent; elsewhere nothing.
void SendPortStatus(const std::string& line);
// What a child of PortRunner runs with its job's arguments: the program's own main work. With one
// set, children are forked only, not loaded and linked from the program file again for each box.
using PortChildEntry = int (*)(const std::vector<std::string>& args);
void SetPortChildEntry(PortChildEntry entry);
// In a child: the node the parent has found held by no other program (StartAll), else empty.
std::string HoldersCheckedByParent();

}  // namespace varnex::cli
