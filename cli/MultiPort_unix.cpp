/*
 * Runs PortRunner's children on Unix with fork. Each child's standard output, standard error and a
 * status pipe on descriptor 3 lead back to the parent, and the child either calls the registered
 * entry function or execs this program again. Finish loops on poll over every open pipe end, and
 * Drain splits what arrives into lines. LiveLines keeps each child's latest line and redraws one
 * line per child on a terminal at most every 100 ms, or prints prefixed lines otherwise. A child
 * is reaped once all three of its pipes have ended. Two environment variables tell the child its
 * status descriptor and the node the parent checked, and StatusFd and SendPortStatus read them on
 * the child's side.
 */
#include "MultiPort.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <set>

#include "ComPort.h"
#include "misc_functions.h"

namespace varnex::cli {

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto RedrawInterval = std::chrono::milliseconds(100);
constexpr const char* StatusFdVariable = "VARNEX_STATUS_FD";
constexpr const char* HoldersCheckedVariable = "VARNEX_HOLDERS_CHECKED";
// StatusFd in the child accepts the variable only when it names exactly this number.
constexpr int ChildStatusFd = 3;

// A pipe end of a child and what has come through it up to the next line end.
struct Stream {
  int fd = -1;
  std::string pending;
};

// `current` is what the live line shows, and lastOut and lastErr give the table's detail. `status`
// stays -1 until a normal exit is seen.
struct Child {
  PortJob job;
  pid_t pid = -1;
  Stream streams[3];  // standard output, standard error, status
  std::string current = "starting";
  std::string lastOut;
  std::string lastErr;
  std::vector<std::string> errorLines;
  int status = -1;
  bool ended = false;
};

// Set by SetPortChildEntry. While it is null, every child is started by exec.
PortChildEntry childEntry = nullptr;

// readlink does not end the text with a NUL, so the returned length bounds the string. On failure
// the bare name is used.
std::string ProgramPath() {
  char path[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return "varnexctl";
  return std::string(path, static_cast<size_t>(n));
}

// statusWanted: the parent draws live lines and wants the child's progress on its status pipe.
bool StartChild(Child& child, const std::string& program, bool statusWanted,
                const std::string& holdersChecked) {
  // Three pipes: output, error and status. Unopened ends stay -1, so closeAll closes only what was
  // opened.
  int fds[3][2] = {{-1, -1}, {-1, -1}, {-1, -1}};
  auto closeAll = [&fds] {
    for (auto& p : fds)
      for (int fd : p)
        if (fd >= 0) close(fd);
  };
  for (auto& p : fds) {
    // Close-on-exec keeps these ends out of programs exec'd later, including later children. The
    // child clears it on the three ends it keeps.
    if (pipe2(p, O_CLOEXEC) != 0) {
      closeAll();
      return false;
    }
  }
  // argv points into `args`, which lives until execv in the same scope.
  std::vector<std::string> args = {program};
  args.insert(args.end(), child.job.args.begin(), child.job.args.end());
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  // Whatever waits in the buffers would otherwise be written by the child as well.
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid < 0) {
    closeAll();
    return false;
  }
  if (pid == 0) {
    // dup2 onto itself would keep close-on-exec.
    auto place = [](int from, int to) {
      if (from == to)
        fcntl(to, F_SETFD, 0);
      else
        dup2(from, to);
    };
    // A parent waiting for Ctrl-C in a signalfd blocks it; the child takes it as usual.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    // Standard input is /dev/null, so no child can read the terminal. The copy on descriptor 0
    // does not carry close-on-exec.
    const int null = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (null >= 0) dup2(null, STDIN_FILENO);
    place(fds[0][1], STDOUT_FILENO);
    place(fds[1][1], STDERR_FILENO);
    place(fds[2][1], ChildStatusFd);
    // Progress lines nobody draws would only wake the parent several times a second per child.
    if (statusWanted)
      setenv(StatusFdVariable, std::to_string(ChildStatusFd).c_str(), 1);
    else
      unsetenv(StatusFdVariable);
    // The parent's checked node goes down, or a value inherited from this process's own
    // environment is removed.
    if (holdersChecked.empty())
      unsetenv(HoldersCheckedVariable);
    else
      setenv(HoldersCheckedVariable, holdersChecked.c_str(), 1);
    // _exit skips the stdio flush, so the entry's buffered output is flushed first.
    if (childEntry) {
      // No exec closes the parent's descriptors (other children's pipes, its watches) here.
      closefrom(ChildStatusFd + 1);
      const int status = childEntry(child.job.args);
      std::fflush(nullptr);
      _exit(status);
    }
    execv(program.c_str(), argv.data());
    // Reached only when exec fails; the table then shows "FAILED (127)".
    _exit(127);
  }
  // The parent closes the write ends so that its reads see end of stream once the child's copies
  // close.
  child.pid = pid;
  for (int s = 0; s < 3; ++s) {
    close(fds[s][1]);
    child.streams[s].fd = fds[s][0];
  }
  return true;
}

// Falls back to 80 when the width cannot be read or is 20 columns or fewer.
int TerminalWidth(int fd) {
  winsize ws{};
  if (ioctl(fd, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 20) return ws.ws_col;
  return 80;
}

class LiveLines {
 public:
  LiveLines(std::deque<Child>& children, std::FILE* out)
      : children_(children), out_(out), terminal_(isatty(fileno(out)) == 1) {}
  bool Terminal() const { return terminal_; }

  // A whole line from child `c` on stream `s`.
  void Line(Child& c, int s, const std::string& raw) {
    const std::string line = Printable(raw);
    // Status lines only replace the live line and are not kept for the table or printed.
    if (s == 2) {
      c.current = line;
    } else {
      // An empty line is ignored so that it does not blank the live line.
      if (line.empty()) return;
      (s == 0 ? c.lastOut : c.lastErr) = line;
      if (s == 1) c.errorLines.push_back(line);
      c.current = line;
      if (!terminal_) {
        std::FILE* to = s == 0 ? out_ : stderr;
        std::fprintf(to, "%s: %s\n", c.job.label.c_str(), line.c_str());
        std::fflush(to);
      }
    }
    dirty_ = true;
  }
  void Changed() { dirty_ = true; }

  // Milliseconds until the next redraw is due, -1 when none is pending.
  int DueInMs() const {
    if (!terminal_ || !dirty_) return -1;
    const auto left = RedrawInterval - (Clock::now() - lastDraw_);
    return static_cast<int>(std::max<long long>(
        0, std::chrono::duration_cast<std::chrono::milliseconds>(left).count()));
  }
  // With three children already drawn, the cursor moves up three lines ("\033[3A") and each line
  // is rewritten in place after its old text is cleared.
  void Draw(bool force) {
    if (!terminal_ || (!force && (!dirty_ || DueInMs() > 0))) return;
    const int columns = TerminalWidth(fileno(out_));
    size_t width = 4;
    for (const Child& c : children_) width = std::max(width, c.job.label.size());
    if (drawn_ > 0) std::fprintf(out_, "\033[%zuA", drawn_);
    for (const Child& c : children_) {
      std::string text = c.job.label;
      text.resize(width + 2, ' ');
      text += c.ended ? (c.status == ExitOk ? "ok: " : "FAILED: ") : "";
      text += c.current;
      // One column is kept free so that a full line does not wrap and push the block down.
      text = FitColumns(text, static_cast<size_t>(columns) - 1);
      std::fprintf(out_, "\r\033[K%s\n", text.c_str());
    }
    std::fflush(out_);
    drawn_ = children_.size();
    dirty_ = false;
    lastDraw_ = Clock::now();
  }

 private:
  std::deque<Child>& children_;
  std::FILE* out_;
  bool terminal_;
  size_t drawn_ = 0;
  // True at the start, so the first forced or timed draw always happens.
  bool dirty_ = true;
  Clock::time_point lastDraw_{};
};

// Reads what is there; false at the end of the stream.
bool Drain(Child& c, int s, LiveLines& lines) {
  Stream& stream = c.streams[s];
  char buffer[4096];
  const ssize_t n = read(stream.fd, buffer, sizeof buffer);
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return true;
  if (n > 0) {
    stream.pending.append(buffer, static_cast<size_t>(n));
    for (size_t end; (end = stream.pending.find('\n')) != std::string::npos;) {
      lines.Line(c, s, stream.pending.substr(0, end));
      stream.pending.erase(0, end + 1);
    }
    return true;
  }
  // A last line without a line end is still delivered.
  if (!stream.pending.empty()) lines.Line(c, s, stream.pending);
  stream.pending.clear();
  close(stream.fd);
  stream.fd = -1;
  return false;
}

}  // namespace

// `children` is declared before `lines`, which holds a reference to it. A deque keeps Child
// references valid when more children are added.
struct PortRunner::State {
  explicit State(std::FILE* to) : out(to), lines(children, to) {}
  std::FILE* out;
  std::deque<Child> children;
  LiveLines lines;
  std::string program = ProgramPath();
};

PortRunner::PortRunner(std::FILE* out) : state_(std::make_unique<State>(out)) {}

// waitpid blocks until each child that has not been reaped exits.
PortRunner::~PortRunner() {
  // Only when Finish was not reached (an exception): no child is left behind unwaited.
  for (Child& c : state_->children) {
    for (Stream& s : c.streams)
      if (s.fd >= 0) close(s.fd);
    if (!c.ended && c.pid > 0) waitpid(c.pid, nullptr, 0);
  }
}

// NodesWithoutHolders is asked once for all nodes. A job whose node is in its answer passes that
// node down, and the others pass "".
void PortRunner::StartAll(const std::vector<PortJob>& jobs) {
  std::vector<std::string> nodes;
  for (const PortJob& job : jobs) nodes.push_back(job.node);
  const std::vector<std::string> unheld = NodesWithoutHolders(nodes);
  for (const PortJob& job : jobs) {
    const bool checked = std::find(unheld.begin(), unheld.end(), job.node) != unheld.end();
    StartChecked(job, checked ? job.node : "");
  }
}

// A child that cannot start is marked ended at once with status -1 and its error as detail, and it
// is never waited for.
void PortRunner::StartChecked(const PortJob& job, const std::string& holdersChecked) {
  Child& child = state_->children.emplace_back();
  child.job = job;
  // The status pipe is asked for only when live lines are drawn.
  if (!StartChild(child, state_->program, state_->lines.Terminal(), holdersChecked)) {
    child.ended = true;
    child.lastErr = "varnexctl: cannot start a process: " + std::string(std::strerror(errno));
    child.current = child.lastErr;
  }
  state_->lines.Changed();
  // A forced draw makes the new child's line appear at once.
  state_->lines.Draw(true);
}

bool PortRunner::Running() const {
  return std::any_of(state_->children.begin(), state_->children.end(),
                     [](const Child& c) { return !c.ended; });
}

void PortRunner::AddPollFds(std::vector<pollfd>& fds) const {
  for (const Child& c : state_->children)
    for (const Stream& s : c.streams)
      if (s.fd >= 0) fds.push_back({s.fd, POLLIN, 0});
}

int PortRunner::TimeoutMs() const {
  return state_->lines.DueInMs();
}

// `fds` must be unchanged since AddPollFds, with no stream closed in between. The fd comparison
// guards each step, and any revents, including POLLHUP, leads to a read that finds the end.
void PortRunner::Handle(const std::vector<pollfd>& fds, size_t from) {
  // The descriptors stand in the order AddPollFds gave them.
  size_t k = from;
  for (Child& c : state_->children) {
    bool closed = false;
    for (int s = 0; s < 3; ++s) {
      if (c.streams[s].fd < 0) continue;
      if (k >= fds.size()) return;
      if (fds[k].fd == c.streams[s].fd && fds[k].revents != 0)
        closed = !Drain(c, s, state_->lines) || closed;
      ++k;
    }
    const bool open = std::any_of(std::begin(c.streams), std::end(c.streams),
                                  [](const Stream& s) { return s.fd >= 0; });
    // The child is reaped only after this round closed a stream and none is left open, so waitpid
    // is called once.
    if (closed && !open && c.pid > 0 && !c.ended) {
      int status = 0;
      while (waitpid(c.pid, &status, 0) < 0 && errno == EINTR) {
      }
      // A child killed by a signal gets -1.
      c.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      c.ended = true;
      state_->lines.Changed();
    }
  }
  state_->lines.Draw(false);
}

std::vector<PortOutcome> PortRunner::Finish() {
  while (Running()) {
    std::vector<pollfd> fds;
    AddPollFds(fds);
    // If poll fails with anything other than EINTR, the loop stops, and unended children keep
    // status -1 until the destructor waits for them.
    if (poll(fds.data(), fds.size(), TimeoutMs()) < 0 && errno != EINTR) break;
    Handle(fds, 0);
  }
  state_->lines.Draw(true);
  std::vector<PortOutcome> outcomes;
  for (const Child& c : state_->children)
    outcomes.push_back({c.job.label, c.status,
                        c.status == ExitOk || c.lastErr.empty() ? c.lastOut : c.lastErr,
                        c.errorLines});
  PrintPortTable(outcomes, state_->out, state_->lines.Terminal());
  return outcomes;
}

std::string HoldersCheckedByParent() {
  const char* checked = std::getenv(HoldersCheckedVariable);
  return checked ? checked : "";
}

namespace {
// Computed once per process: -1 unless the variable is exactly "3" and descriptor 3 is open.
int StatusFd() {
  static const int fd = [] {
    const char* value = std::getenv(StatusFdVariable);
    if (!value || std::string(value) != std::to_string(ChildStatusFd)) return -1;
    return fcntl(ChildStatusFd, F_GETFD) == -1 ? -1 : ChildStatusFd;
  }();
  return fd;
}
}  // namespace

void SetPortChildEntry(PortChildEntry entry) { childEntry = entry; }

bool HasPortParent() {
  return StatusFd() >= 0;
}

// Only a child whose parent draws live lines sends anything; each call is one write of the line
// and its line end.
void SendPortStatus(const std::string& line) {
  const int fd = StatusFd();
  if (fd < 0) return;
  const std::string text = line + "\n";
  // A parent that has gone away is no reason to stop the transfer.
  const ssize_t written = write(fd, text.data(), text.size());
  (void)written;
}

}  // namespace varnex::cli
