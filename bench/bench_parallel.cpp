// varnexctl writing and verifying many boxes at once: varnex_sim processes paced at 9600 baud,
// each listed under a COM number of a private port map, and one `varnexctl --port LIST write
// FILE --verify --force` over all of them.
//   wall ratio: wall time of the run on N boxes divided by that of the same command on one box;
//               bound: at most 1.10
//   processor:  processor time of varnexctl and its children (RUSAGE_CHILDREN; the simulators are
//               not reaped before the end, so they are not counted) as a share of one core over
//               the run's wall time; bound: at most 5 %
// Each size runs three times and its median is judged: on a shared virtual machine the same run
// costs up to twice the processor time from one minute to the next. Every run is printed.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "DeviceConfig.h"
#include "misc_functions.h"

using namespace varnex;

namespace {

std::string BinDir() {
  char path[4096];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  std::string self = n > 0 ? std::string(path, static_cast<size_t>(n)) : "./";
  return self.substr(0, self.rfind('/') + 1);
}

// A paced simulator listed as COM<com>; stopped with the object.
class Sim {
 public:
  Sim(const std::string& bin, int com, const std::string& map) {
    int out[2];
    if (pipe(out) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(out[1], STDOUT_FILENO);
      close(out[0]);
      const std::string number = std::to_string(com);
      execl((bin + "varnex_sim").c_str(), "varnex_sim", "--paced", "--com", number.c_str(),
            "--portmap", map.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(out[1]);
    stream_ = fdopen(out[0], "r");
    char line[256];
    // The terminal's path, then "COM<n>" once it is listed.
    for (int i = 0; i < 2 && stream_ && std::fgets(line, sizeof line, stream_); ++i)
      ready_ = std::string(line).rfind("COM", 0) == 0;
  }
  ~Sim() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
    if (stream_) std::fclose(stream_);
  }
  bool Ready() const { return ready_; }

 private:
  pid_t pid_ = -1;
  std::FILE* stream_ = nullptr;
  bool ready_ = false;
};

double ChildrenCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  auto seconds = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
  };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

struct Run {
  bool ok = false;
  double wall = 0;
  double cpu = 0;
};

Run Write(const std::string& bin, const std::string& map, const std::string& ports,
          const std::string& file, const std::string& home, const std::string& logs) {
  const double cpu0 = ChildrenCpuSeconds();
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    setenv("VARNEX_HOME", home.c_str(), 1);
    // A device history of the run's own: never the user's.
    setenv("XDG_STATE_HOME", (home + "state").c_str(), 1);
    execl((bin + "varnexctl").c_str(), "varnexctl", "--portmap", map.c_str(), "--port",
          ports.c_str(), "write", file.c_str(), "--verify", "--force", "--log-dir", logs.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  Run r;
  r.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  r.cpu = ChildrenCpuSeconds() - cpu0;
  r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return r;
}

double LoadAverage() {
  double load[1] = {0};
  return getloadavg(load, 1) == 1 ? load[0] : -1;
}

}  // namespace

int main() {
  const std::string bin = BinDir();
  char pattern[] = "/tmp/bench-parallel-XXXXXX";
  if (!mkdtemp(pattern)) return 1;
  const std::string dir = std::string(pattern) + "/";
  const std::string map = dir + "ports.conf", file = dir + "box.vnx", home = dir + "home/";
  mkdir(home.c_str(), 0700);
  TDeviceConfig config;
  config.ApplyDefaults();
  config.SetMsn("5550001");
  if (!WriteFileAtomic(file,
                       std::string_view(reinterpret_cast<const char*>(config.Data()), ConfigSize)))
    return 1;
  constexpr int Boxes = 32, FirstCom = 101;
  std::vector<std::unique_ptr<Sim>> sims;
  for (int i = 0; i < Boxes; ++i) {
    sims.push_back(std::make_unique<Sim>(bin, FirstCom + i, map));
    if (!sims.back()->Ready()) {
      std::fprintf(stderr, "simulator %d did not start\n", i);
      return 1;
    }
  }
  auto list = [](int n) {
    std::string ports;
    for (int i = 0; i < n; ++i) ports += (i ? "," : "") + std::to_string(FirstCom + i);
    return ports;
  };
  std::printf(
      "varnexctl write --verify on paced (9600 baud) simulated boxes; load average %.2f "
      "on %ld cores\n",
      LoadAverage(), sysconf(_SC_NPROCESSORS_ONLN));
  constexpr int Repeats = 3;
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  bool within = true;
  double oneWall = 0;
  for (int n : {1, 8, 32}) {
    std::vector<double> walls, shares;
    for (int k = 0; k < Repeats; ++k) {
      const Run r = Write(bin, map, list(n), file, home, dir);
      std::printf("%2d box%s %s  wall %6.3f s  processor %.3f s (%.2f %% of one core)\n", n,
                  n == 1 ? " " : "es", r.ok ? "ok    " : "FAILED", r.wall, r.cpu,
                  r.cpu / r.wall * 100);
      within = within && r.ok;
      walls.push_back(r.wall);
      shares.push_back(r.cpu / r.wall);
    }
    if (n == 1) {
      oneWall = median(walls);
      continue;
    }
    const double ratio = median(walls) / oneWall, share = median(shares);
    std::printf("%2d boxes median: wall ratio %.3f, processor %.2f %% of one core\n", n, ratio,
                share * 100);
    within = within && ratio <= 1.10 && share <= 0.05;
  }
  std::printf(
      "Bounds: wall ratio <= 1.10, processor <= 5 %% of one core; load average now %.2f\n%s\n",
      LoadAverage(), within ? "bench_parallel: within bounds" : "bench_parallel: OUT OF BOUNDS");
  sims.clear();
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  return within ? 0 : 1;
}
