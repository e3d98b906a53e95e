/*
 * Tells on Windows whether a process id names a running process, by opening it with limited query
 * rights and checking its exit code.
 */
#include "Process.h"
#include "Win32.h"

namespace varnex {

bool ProcessAlive(int pid) {
  if (pid <= 0) return false;
  HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
  // Denied: it exists, but belongs to another user.
  if (!process) return GetLastError() == ERROR_ACCESS_DENIED;
  DWORD code = 0;
  // STILL_ACTIVE is the code a process reports until it exits.
  const bool running = GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
  CloseHandle(process);
  return running;
}

int OwnProcessId() {
  return static_cast<int>(GetCurrentProcessId());
}

}  // namespace varnex
