/*
 * Implements the `provision --wait` wait on Linux. One inotify descriptor watches /dev,
 * /dev/serial/by-id and the port map's folder, and a signalfd receives SIGINT and SIGTERM; both
 * are polled together with the runner's own descriptors, so boxes already running keep being
 * served during the wait. Each burst of file events schedules a port scan SettleMs later. That
 * scan hands each usable adapter that was not present at the previous scan to `plugged`, in
 * ascending COM order, until `boxes` have been handed out.
 */
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>

#include "AdapterWatch.h"
#include "ComPort.h"
#include "PortMap.h"

namespace varnex::cli {

namespace {

// /dev and the port map change in bursts when an adapter arrives: the scan waits for the quiet.
constexpr int SettleMs = 300;

// Adapters as the port scan sees them: present (usable or not) and usable, by COM number.
struct Adapters {
  std::set<int> present, usable;
};

// Builds a new PortMap and scanner on each call, so ports added to the map file since the last
// scan are seen; names for which PortNumberFromName gives 0 go into neither set.
Adapters Scan(const std::string& mapFile) {
  PortMap map(mapFile);
  TComPort scan;
  scan.SetPortMap(&map);
  scan.EnumeratePorts();
  Adapters a;
  for (const auto& p : scan.ScannedPorts)
    if (const int n = TComPort::PortNumberFromName(p.name)) a.present.insert(n);
  for (const auto& name : scan.PortList)
    if (const int n = TComPort::PortNumberFromName(name)) a.usable.insert(n);
  return a;
}

}  // namespace

// On this build the wait is always available.
bool CanWaitForAdapters(std::string*) {
  return true;
}

// /dev and the port map's folder are watched with inotify (no polling).
bool WaitForAdapters(const std::string& mapFile, size_t boxes, PortRunner& runner,
                     const std::function<void(int port)>& plugged) {
  // Non-blocking, so the drain loop below ends once the event queue is empty instead of blocking.
  const int watch = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
  if (watch < 0) {
    std::fprintf(stderr, "varnexctl provision: cannot watch for adapters: %s\n",
                 std::strerror(errno));
    return false;
  }
  constexpr uint32_t Events =
      IN_CREATE | IN_DELETE | IN_ATTRIB | IN_MOVED_TO | IN_MOVED_FROM | IN_CLOSE_WRITE;
  std::vector<std::string> folders = {"/dev", "/dev/serial/by-id"};
  if (!mapFile.empty()) folders.push_back(std::filesystem::path(mapFile).parent_path().string());
  // A folder that cannot be watched is skipped without a message; the others still wake the loop.
  for (const auto& folder : folders) inotify_add_watch(watch, folder.c_str(), Events);

  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGINT);
  sigaddset(&stop, SIGTERM);
  sigset_t old;
  // Blocked signals queue for the signalfd instead of ending the process, so Ctrl-C sets
  // `cancelled` and the cleanup below still runs.
  sigprocmask(SIG_BLOCK, &stop, &old);
  const int signals = signalfd(-1, &stop, SFD_CLOEXEC | SFD_NONBLOCK);

  // The baseline: adapters already present before the wait never count as plugged.
  Adapters known = Scan(mapFile);
  size_t next = 0;
  bool cancelled = false;
  std::fprintf(stderr,
               "varnexctl provision: waiting for %zu boxes; plug in one adapter after the other "
               "(Ctrl-C ends)\n",
               boxes);
  using Clock = std::chrono::steady_clock;
  constexpr auto NoScan = Clock::time_point::max();
  Clock::time_point scanAt = NoScan;
  while (next < boxes && !cancelled) {
    std::vector<pollfd> fds = {{watch, POLLIN, 0}, {signals, POLLIN, 0}};
    runner.AddPollFds(fds);
    int timeout = runner.TimeoutMs();
    if (scanAt != NoScan) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(scanAt - Clock::now());
      const int ms = static_cast<int>(std::max<long long>(0, left.count()));
      // With the runner wanting 1000 ms and the scan due in 120 ms, poll waits 120 ms; a runner
      // timeout of -1 (no limit) also gives 120.
      timeout = timeout < 0 ? ms : std::min(timeout, ms);
    }
    // EINTR only starts another round; any other poll failure leaves the loop with `cancelled`
    // still false.
    if (poll(fds.data(), fds.size(), timeout) < 0 && errno != EINTR) break;
    if (fds[1].revents) cancelled = true;
    if (fds[0].revents) {
      char buffer[4096];
      while (read(watch, buffer, sizeof buffer) > 0) {
      }
      // Every further event moves the scan back, so it runs 300 ms after the last event of a
      // burst.
      scanAt = Clock::now() + std::chrono::milliseconds(SettleMs);
    }
    // The first two entries are the watch and the signals; the runner handles its own entries from
    // index 2.
    runner.Handle(fds, 2);
    if (scanAt != NoScan && Clock::now() >= scanAt && !cancelled) {
      scanAt = NoScan;
      const Adapters now = Scan(mapFile);
      for (const int n : now.usable) {
        // New means absent from `present`, not from `usable`: a port that was present but unusable
        // and then becomes usable is not handed out.
        if (known.present.count(n) || next >= boxes) continue;
        plugged(n);
        ++next;
      }
      // A box being written stays present (its port busy, not gone); one pulled out leaves.
      known.present = now.present;
    }
  }
  close(watch);
  if (signals >= 0) close(signals);
  sigprocmask(SIG_SETMASK, &old, nullptr);
  return !cancelled;
}

}  // namespace varnex::cli
