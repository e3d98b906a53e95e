/*
 * Places a device behind a COM number for the core tests, in three ways. SimFixture runs a
 * simulator server in this process, RawLine lets the test play the device on the master side of a
 * bare pseudo-terminal, and SimProcess runs the simulator program as a child. SimFixture and
 * RawLine each list their terminal in a port map that lives in their own TempDir, and Attach
 * points a link's port at that map and number. The remaining helpers run work in child processes.
 * RunCommand captures a shell command's output through files, RunAsNobody reads a forked body's
 * report over a pipe, and Holder keeps a terminal open in a sleeping child.
 */
#include "TestPaths.h"

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <thread>

#include "misc_functions.h"

namespace varnex::test {

// dir_ is declared before map_, so the folder already exists when the map's file path is built.
// The COM number is assigned only after Start succeeds, and the server starts running only after
// that.
SimFixture::SimFixture(sim::SimOptions options, bool paced)
    : map_(dir_.File("ports.conf")),
      server_(std::make_unique<sim::PtyServer>(std::move(options), paced)) {
  std::string error;
  if (!server_->Start(&error)) throw std::runtime_error("simulator: " + error);
  com_ = map_.Assign("varnex_sim:test", server_->TerminalPath(), "Varnex-Simulator (test)");
  server_->RunInBackground();
}

SimFixture::~SimFixture() {
  // The server is stopped and freed in the body, before the members it uses (the map and the
  // folder) are destroyed.
  server_->Stop();
  server_.reset();
}

void SimFixture::Attach(TRuvolt& link) {
  link.Port.SetPortMap(&map_);
  // PortNumber is a byte, so the COM number is cast to uint8_t.
  link.Port.PortNumber = static_cast<uint8_t>(com_);
}

std::string ProgramPath(const std::string& name) { return std::string(VARNEX_BIN_DIR) + "/" + name; }

CommandResult RunCommand(const std::string& commandLine) {
  // The output files live in a fresh folder that is removed when the function returns. Reading
  // from /dev/null makes a command that waits for input end at once.
  TempDir dir;
  const std::string out = dir.File("out"), err = dir.File("err");
  CommandResult result;
  const int raw = std::system((commandLine + " >" + out + " 2>" + err + " </dev/null").c_str());
  // The status is -1 when the shell did not exit normally.
  result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  ReadFileBytes(out, result.out);
  ReadFileBytes(err, result.err);
  return result;
}

std::optional<std::string> RunAsNobody(const std::function<std::string()>& body) {
  constexpr uid_t Nobody = 65534;
  constexpr unsigned ChildTimeoutS = 30;
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return std::nullopt;
  const pid_t child = fork();
  if (child < 0) {
    close(pipeFds[0]);
    close(pipeFds[1]);
    return std::nullopt;
  }
  if (child == 0) {
    close(pipeFds[0]);
    // When the alarm fires, SIGALRM's default action kills the child. The parent then sees it did
    // not exit normally and returns nothing.
    alarm(ChildTimeoutS);  // a hanging body must not hang the test run
    // Only a root process changes identity. Groups and the group id are dropped before the user
    // id, because after setuid the process may no longer change them. Exit code 3 makes the parent
    // return nothing.
    if (geteuid() == 0 &&
        (setgroups(0, nullptr) != 0 || setgid(Nobody) != 0 || setuid(Nobody) != 0))
      _exit(3);
    const std::string report = body();
    (void)!write(pipeFds[1], report.data(), report.size());
    // _exit leaves the process without running the destructors and exit handlers copied from the
    // parent.
    _exit(0);
  }
  // The parent closes its write end so that read sees end of file once the child is gone. The pipe
  // is drained before waitpid, so a large report cannot block the child.
  close(pipeFds[1]);
  std::string report;
  char buffer[4096];
  for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;)
    report.append(buffer, static_cast<size_t>(n));
  close(pipeFds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return report;
}

// The child's standard output becomes the pipe. The "exec" inside sh -c replaces the shell, so
// pid_ is the simulator itself and signals reach it directly. 127 means execl failed.
SimProcess::SimProcess(const std::string& args) {
  int out[2];
  if (pipe(out) != 0) throw std::runtime_error("pipe");
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork");
  if (pid_ == 0) {
    dup2(out[1], 1);
    close(out[0]);
    execl("/bin/sh", "sh", "-c", ("exec " + ProgramPath("varnex_sim") + " " + args).c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  close(out[1]);
  stream_ = fdopen(out[0], "r");
  // This blocks until the simulator prints its first line, the terminal path, or closes its
  // output.
  path_ = Line();
}

SimProcess::~SimProcess() {
  if (pid_ > 0) Terminate();
  // fclose also closes the pipe's read end that fdopen took over.
  fclose(stream_);
}

std::string SimProcess::Line() {
  char line[256] = {};
  // fgets returns at most 255 characters per call, so a longer line arrives in pieces. At end of
  // output, the result is an empty string.
  if (!fgets(line, sizeof line, stream_)) return {};
  std::string s = line;
  if (!s.empty() && s.back() == '\n') s.pop_back();
  return s;
}

int SimProcess::Terminate(int signal) {
  if (pid_ <= 0) return -1;  // never kill(-1): that signals every process
  kill(pid_, signal);
  int status = 0;
  waitpid(pid_, &status, 0);
  // Resetting pid_ to -1 keeps the destructor from signalling the process again.
  pid_ = -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace varnex::test

#include <fcntl.h>
#include <poll.h>
#include <termios.h>

#include <chrono>

namespace varnex::test {

RawLine::RawLine() : map_(dir_.File("ports.conf")) {
  // The master side is non-blocking, so Send and Received never wait inside read or write.
  master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
  if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0)
    throw std::runtime_error("no pseudo-terminal");
  char name[128];
  ptsname_r(master_, name, sizeof name);
  path_ = name;
  // The fixture holds its own descriptor on the terminal for its whole lifetime. cfmakeraw turns
  // off echo and line editing, so bytes pass unchanged.
  slave_ = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
  termios tio{};
  tcgetattr(slave_, &tio);
  cfmakeraw(&tio);
  tcsetattr(slave_, TCSANOW, &tio);
  com_ = map_.Assign("rawline", path_, "test line");
}

RawLine::~RawLine() {
  if (slave_ >= 0) close(slave_);
  if (master_ >= 0) close(master_);
}

void RawLine::Attach(TRuvolt& link) {
  link.Port.SetPortMap(&map_);
  link.Port.PortNumber = static_cast<uint8_t>(com_);
}

void RawLine::Send(const std::vector<uint8_t>& bytes) {
  size_t done = 0;
  // EAGAIN and EINTR retry at once. Any other error ends the send with the remaining bytes unsent.
  while (done < bytes.size()) {
    ssize_t n = write(master_, bytes.data() + done, bytes.size() - done);
    if (n > 0) done += static_cast<size_t>(n);
    else if (n < 0 && errno != EAGAIN && errno != EINTR) break;
  }
}

std::vector<uint8_t> RawLine::Received(int waitMs, size_t atLeast) {
  std::vector<uint8_t> bytes;
  // The deadline is fixed once, and each poll waits only the time left. With the default atLeast
  // of SIZE_MAX, a call always collects for the full waitMs, for example 200 ms.
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
  while (bytes.size() < atLeast) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          end - std::chrono::steady_clock::now())
                          .count();
    if (left <= 0) break;
    pollfd p{master_, POLLIN, 0};
    // A poll timeout or interruption loops back, where the remaining time is computed again and
    // the loop ends once it reaches zero.
    if (poll(&p, 1, static_cast<int>(left)) <= 0) continue;
    uint8_t buffer[4096];
    ssize_t n = read(master_, buffer, sizeof buffer);
    if (n > 0) bytes.insert(bytes.end(), buffer, buffer + n);
  }
  return bytes;
}

}  // namespace varnex::test

namespace varnex::test {

Holder::Holder(const std::string& path, bool controllingTerminal) {
  pid_ = fork();
  if (pid_ == 0) {
    // setsid gives the child a new session with no controlling terminal. Opening a terminal
    // without O_NOCTTY then makes that terminal its controlling one.
    if (controllingTerminal) setsid();
    const int fd = open(path.c_str(), O_RDONLY | (controllingTerminal ? 0 : O_NOCTTY));
    if (fd < 0) _exit(1);
    dup2(fd, 0);
    // "sleep 30" ends the holder by itself if the destructor never runs.
    execlp("sleep", "sleep", "30", static_cast<char*>(nullptr));
    _exit(1);
  }
  // Ready once the program runs as "sleep" with the node on its standard input.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // /proc/<pid>/comm reads "sleep" only after exec, which follows the open and dup2, so the node
  // is open by then. If the child is not ready after 5 s, the constructor returns anyway.
  while (pid_ > 0 && std::chrono::steady_clock::now() < end) {
    std::string comm;
    ReadFileBytes("/proc/" + std::to_string(pid_) + "/comm", comm);
    if (comm == "sleep\n") break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

Holder::~Holder() {
  if (pid_ > 0) {
    // The child is killed and then reaped, so it does not remain as a zombie.
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
}

std::string AsUnprivileged(const std::function<std::string()>& body) {
  const std::optional<std::string> report = RunAsNobody(body);
  // When RunAsNobody returns no value, the result is a marker text rather than an empty report.
  return report ? *report : "(child failed)";
}

}  // namespace varnex::test
