// The plausibility checks over any record and any switch output numbers: findings name a field
// that exists and say something in UTF-8; the whole check is the pages' findings together.
#include <algorithm>
#include <string>

#include "ConfigFields.h"
#include "FuzzSupport.h"
#include "Plausibility.h"

using namespace varnex;
using varnex::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietHost quiet;
  fuzz::Input in(data, size);
  TDeviceConfig config;
  const std::string_view record = in.Take(ConfigSize);
  std::copy(record.begin(), record.end(), config.Bytes.begin());
  static const auto names = ConfigFieldNames();
  const auto all = CheckConfig(config);
  size_t fromPages = 0;
  for (int page = -1; page <= CheckPageOutputs + 1; ++page) {
    const auto findings = CheckConfigPage(config, page);
    fromPages += findings.size();
    for (const TFinding& f : findings) {
      Check(fuzz::IsUtf8(f.message) && !f.message.empty(), "a finding says something in UTF-8");
      Check(f.field.empty() || std::find(names.begin(), names.end(), f.field) != names.end(),
            "a finding names a field that exists");
    }
  }
  Check(all.size() >= fromPages, "the whole check holds every page's findings");
  const std::string_view a = in.Take(in.Byte() % 24), b = in.Take(in.Byte() % 24);
  for (const TFinding& f : CheckSwitchMsns(in.Take(in.Byte() % 24), a, b))
    Check(fuzz::IsUtf8(f.message), "a switch output finding is UTF-8");
  Check(CheckSwitchMsns("", "", "").empty(), "empty numbers never collide");
  HasErrors(all);
  return 0;
}
