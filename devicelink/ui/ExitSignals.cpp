/*
 * Turns SIGTERM, SIGINT and SIGHUP into a callback that runs in the event loop. OnSignal writes
 * the signal's number as one byte into a non-blocking pipe. A QSocketNotifier on the pipe's read
 * end then calls Take, which drains the pipe. Only the first signal number is kept and passed on;
 * any later bytes are read and dropped.
 */
#include "ExitSignals.h"

#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace varnex {

namespace {

constexpr int Handled[] = {SIGTERM, SIGINT, SIGHUP};
int pipeEnds[2] = {-1, -1};

void OnSignal(int signal) {
  // errno is restored because write may change it while the interrupted code sits between a call
  // and its errno check.
  const int saved = errno;
  const unsigned char number = static_cast<unsigned char>(signal);
  ssize_t ignored = write(pipeEnds[1], &number, 1);
  (void)ignored;
  errno = saved;
}

}  // namespace

ExitSignals::ExitSignals(std::function<void(int signal)> onSignal)
    : onSignal_(std::move(onSignal)) {
  // If the pipe cannot be made, no handler is installed and notifier_ stays null, so the signals
  // keep their previous actions.
  if (pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) return;
  notifier_ = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, &ExitSignals::Take);
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signal : Handled) {
    // A signal the starter ignores (nohup, a background job) stays ignored.
    struct sigaction before {};
    if (sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
    sigaction(signal, &action, nullptr);
  }
}

ExitSignals::~ExitSignals() {
  for (int signal : Handled) {
    struct sigaction now {};
    if (sigaction(signal, nullptr, &now) == 0 && now.sa_handler == OnSignal)
      std::signal(signal, SIG_DFL);
  }
  delete notifier_;
  for (int& end : pipeEnds) {
    if (end >= 0) close(end);
    end = -1;
  }
}

int ExitSignals::Received() {
  Take();
  return received_;
}

void ExitSignals::Take() {
  unsigned char number = 0;
  while (pipeEnds[0] >= 0 && read(pipeEnds[0], &number, 1) == 1) {
    if (received_ != 0) continue;  // the first one decides
    received_ = number;
    if (onSignal_) onSignal_(number);
  }
}

}  // namespace varnex
