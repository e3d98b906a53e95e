// The plausibility checks over any record and any switch output numbers: findings name a field
// (or a list of fields) that exists and say something in UTF-8; the whole check holds the pages'
// findings.
#include <algorithm>
#include <string>

#include "ConfigFields.h"
#include "Cp1252.h"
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
      // A field's name, or a list's ("admins", "inputs[0].calls") whose entries are fields.
      const bool known = std::any_of(names.begin(), names.end(), [&](const std::string& n) {
        return n == f.field || n.rfind(f.field + "[", 0) == 0 || n.rfind(f.field + ".", 0) == 0;
      });
      Check(known, "a finding names a field or a list of fields that exists");
    }
  }
  Check(all.size() >= fromPages, "the whole check holds every page's findings");
  for (const TFinding& f : all) Check(fuzz::IsUtf8(f.message), "a finding is UTF-8");
  // The dialog hands over its boxes' texts, which are UTF-8.
  const std::string a = ValidUtf8(in.Take(in.Byte() % 24)), b = ValidUtf8(in.Take(in.Byte() % 24));
  for (const TFinding& f : CheckSwitchMsns(ValidUtf8(in.Take(in.Byte() % 24)), a, b))
    Check(fuzz::IsUtf8(f.message), "a switch output finding is UTF-8");
  Check(CheckSwitchMsns("", "", "").empty(), "empty numbers never collide");
  HasErrors(all);
  return 0;
}
