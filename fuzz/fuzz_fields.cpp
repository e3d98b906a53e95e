// Setting fields by name (varnexctl set): a record from the input, then "name=value" lines or a
// JSON object of fields. A refused set leaves the record as it was; a record's own fields
// (show --json) always apply to it again without a change.
#include <algorithm>
#include <string>
#include <vector>

#include "ConfigFields.h"
#include "FuzzSupport.h"

using namespace varnex;
using varnex::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool loaded = (fuzz::LoadShippedCatalogue(), true);
  (void)loaded;
  fuzz::QuietHost quiet;
  fuzz::Input in(data, size);
  TDeviceConfig config;
  const std::string_view record = in.Take(ConfigSize);
  std::copy(record.begin(), record.end(), config.Bytes.begin());
  const bool asJson = in.Byte() & 1;
  const std::string_view rest = in.Rest();

  std::vector<FieldAssignment> assignments;
  if (asJson) {
    const auto json = ParseJson(rest);
    if (!json || json->kind() != JsonValue::Kind::Object) return 0;
    for (const auto& [name, value] : json->Members()) assignments.push_back({name, value});
  } else {
    size_t start = 0;
    while (start < rest.size()) {
      const size_t end = std::min(rest.find('\n', start), rest.size());
      if (auto a = ParseFieldAssignment(rest.substr(start, end - start)))
        assignments.push_back(std::move(*a));
      start = end + 1;
    }
  }
  const TDeviceConfig before = config;
  std::string error;
  if (!SetConfigFields(config, assignments, &error)) {
    Check(config == before, "a refused set changes nothing");
    Check(!error.empty(), "a refused set says why");
  }
  for (const std::string& name : ConfigFieldNames())
    Check(GetConfigField(config, name).has_value(), "every field name reads");
  const JsonValue own = ConfigToJson(config);
  std::vector<FieldAssignment> again;
  for (const auto& [name, value] : own.Members()) again.push_back({name, value});
  const TDeviceConfig set = config;
  Check(SetConfigFields(config, again, &error), "a record's own fields apply to it");
  Check(config == set, "applying a record's own fields changes nothing");
  return 0;
}
