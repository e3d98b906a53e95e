#include "Process.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace varnex {

bool ProcessAlive(int pid) {
  // Never kill(0) or kill(-1): those name process groups.
  if (pid <= 0) return false;
  return kill(pid, 0) == 0 || errno == EPERM;
}

int OwnProcessId() {
  return static_cast<int>(getpid());
}

}  // namespace varnex
