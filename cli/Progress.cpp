/*
 * Shows a transfer's progress as one line on standard error, redrawn at most every 100 ms. In a
 * child of a run on many ports, it sends the line to the parent every 500 ms instead. EchoLines
 * prints each log line on standard output after clearing the progress line, so the two never mix.
 * RunOperation ties a progress and its lines to one operation, and RunDeviceCommand connects,
 * runs, disconnects and maps the result to an exit status. ParseTransferArgs checks the single
 * FILE operand and settles the log folder.
 */
#include "Progress.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "MultiPort.h"
#include "misc_functions.h"

namespace varnex::cli {

namespace {
using Clock = std::chrono::steady_clock;
constexpr auto RedrawInterval = std::chrono::milliseconds(100);
// A parent drawing many ports' lines needs no more than this from each; more often would wake it
// dozens of times a second for figures nobody can read that fast.
constexpr auto ParentStatusInterval = std::chrono::milliseconds(500);
}  // namespace

TerminalProgress::TerminalProgress(std::string label, double bytesPerStep)
    : label_(std::move(label)),
      bytesPerStep_(bytesPerStep),
      terminal_(isatty(STDERR_FILENO) == 1),
      start_(Clock::now()) {}

TerminalProgress::~TerminalProgress() {
  Finish();
}

// The clock restarts here, so rate and time left count from the start of the range.
void TerminalProgress::SetRange(int minimum, int maximum) {
  minimum_ = minimum;
  maximum_ = maximum;
  position_ = minimum;
  start_ = Clock::now();
  Draw(true);
}

// Reaching the maximum forces the last figures to be drawn despite the throttle.
void TerminalProgress::SetPosition(int position) {
  position_ = position;
  Draw(position >= maximum_);
}

// With range 0 to 200, position 50, 2 s elapsed and 512 bytes per step, this gives "25 %  12800
// B/s  0:06 left", since 150 steps remain at 25 steps per second.
std::string TerminalProgress::Line() const {
  const int span = maximum_ - minimum_;
  // A position outside the range is clamped, and an empty or reversed range gives 0 %.
  const int done = std::clamp(position_ - minimum_, 0, std::max(span, 0));
  const int percent = span > 0 ? done * 100 / span : 0;
  const double seconds = std::chrono::duration<double>(Clock::now() - start_).count();
  char text[160];
  if (done == 0 || seconds <= 0) {
    std::snprintf(text, sizeof text, "%s %3d %%", label_.c_str(), percent);
  } else {
    const double rate = done * bytesPerStep_ / seconds;
    const auto left = static_cast<long>((span - done) * seconds / done + 0.5);
    std::snprintf(text, sizeof text, "%s %3d %%  %.0f B/s  %ld:%02ld left", label_.c_str(), percent,
                  rate, left / 60, left % 60);
  }
  return text;
}

// Nothing is drawn after Finish. Without a parent and without a terminal on standard error,
// nothing is drawn either.
void TerminalProgress::Draw(bool force) {
  if (finished_) return;
  const auto now = Clock::now();
  if (!force && now - lastDraw_ < RedrawInterval) return;
  // A child of a run on many ports tells its parent, which draws the lines.
  if (HasPortParent()) {
    if (!force && now - lastDraw_ < ParentStatusInterval) return;
    SendPortStatus(Line());
    lastDraw_ = now;
    return;
  }
  if (!terminal_) return;
  lastDraw_ = now;
  std::fprintf(stderr, "\r\033[K%s", Line().c_str());
  std::fflush(stderr);
  shown_ = true;
}

// Resetting lastDraw_ lets the next Draw after a log line come at once instead of waiting out the
// interval.
void TerminalProgress::Clear() {
  if (!shown_) return;
  std::fputs("\r\033[K", stderr);
  std::fflush(stderr);
  shown_ = false;
  lastDraw_ = {};
}

// Finish can be called again, as the destructor does after RunOperation.
void TerminalProgress::Finish() {
  Clear();
  finished_ = true;
}

// The line is kept in LogLines first and then echoed without carriage returns.
void EchoLines::Add(const std::string& line) {
  LogLines::Add(line);
  if (progress_) progress_->Clear();
  std::string shown;
  for (char c : line)
    if (c != '\r') shown += c;
  std::printf("%s\n", shown.c_str());
  std::fflush(stdout);
}

bool RunOperation(const std::string& label, double bytesPerStep,
                  const std::function<bool(IProgress&, ILogLines&)>& operation) {
  TerminalProgress progress(label, bytesPerStep);
  EchoLines lines(&progress);
  const bool ok = operation(progress, lines);
  progress.Finish();
  return ok;
}

// When the connection fails, nothing is disconnected and the operation does not run.
int RunDeviceCommand(CliContext& ctx, TRuvolt& link, const TransferArgs& args,
                     const std::string& command, double bytesPerStep, const std::string& logName,
                     const std::function<bool(IProgress&, ILogLines&)>& operation) {
  if (!ctx.ConnectDevice(link)) return ExitFailed;
  const bool ok = RunOperation(command, bytesPerStep, operation);
  link.Disconnect();
  if (ok) return ExitOk;
  std::fprintf(stderr, "varnexctl %s: failed (log: %s)\n", command.c_str(),
               (args.logFolder + logName).c_str());
  return ExitFailed;
}

// Exactly one operand is required. The log folder defaults to GetTempDir, and a given folder gets
// a trailing slash so that log names can be appended.
std::optional<TransferArgs> ParseTransferArgs(const CliContext& ctx, const std::string& command,
                                              const std::vector<std::string>& allowedFlags) {
  const auto parsed = ParseCommandArgs(ctx, allowedFlags, {"--log-dir"});
  if (!parsed) return std::nullopt;
  if (parsed->operands.size() != 1) {
    UsageError(ctx, command, parsed->operands.empty() ? "needs a file" : "takes one file");
    return std::nullopt;
  }
  TransferArgs args;
  args.file = parsed->operands[0];
  args.flags = parsed->flags;
  args.logFolder = parsed->Value("--log-dir").value_or("");
  if (args.logFolder.empty())
    args.logFolder = GetTempDir();
  else if (args.logFolder.back() != '/')
    args.logFolder += '/';
  // The logs of a folder that is not there yet would be lost without a word.
  std::error_code made;
  std::filesystem::create_directories(args.logFolder, made);
  return args;
}

// The flag must match an entry exactly.
bool HasFlag(const TransferArgs& args, const std::string& flag) {
  return std::find(args.flags.begin(), args.flags.end(), flag) != args.flags.end();
}

}  // namespace varnex::cli
