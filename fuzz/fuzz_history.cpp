// The history's index reader and the append after it: any index (torn lines, CR LF, names of
// the index or the lock, paths) is read without harm, an event is added behind it, and nothing
// but the history's own records is ever removed.
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "DeviceHistory.h"
#include "FuzzSupport.h"

using namespace varnex;
using varnex::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string folder = [] {
    const std::string f = fuzz::ScratchDir() + "history/";
    mkdir(f.c_str(), 0700);
    return f;
  }();
  const std::string index(reinterpret_cast<const char*>(data), size);
  fuzz::ScratchFile("history/" + std::string(DeviceHistory::IndexName), index);
  DeviceHistory history(folder, 0);
  const auto before = history.Events();
  for (const HistoryEvent& e : before) {
    Check(!e.fileName.empty() && e.fileName.find('/') == std::string::npos,
          "an event's file is a name inside the folder");
    TDeviceConfig config;
    history.Load(e, config);
  }
  TDeviceConfig config;
  config.SetMsn("4711");
  std::string error;
  Check(history.Record(HistoryAction::Read, config, "2.5", "COM1", {}, &error),
        "an event is recorded behind any index");
  const auto after = history.Events();
  Check(!after.empty() && after.back().msn == "4711", "the new event is the last");
  Check(after.size() == std::min(before.size() + 1, size_t{HistoryMinimum}),
        "no event is lost or swallowed by a torn line");
  Check(access((folder + DeviceHistory::IndexName).c_str(), F_OK) == 0 &&
            access((folder + DeviceHistory::LockName).c_str(), F_OK) == 0,
        "the index and its lock stay");
  unlink((folder + after.back().fileName).c_str());
  return 0;
}
