// The comparison in words: two records from the input (the second as byte changes of the first).
// Equal records give no difference, any differing byte at least one; lines are UTF-8.
#include <algorithm>
#include <string>

#include "ConfigCompare.h"
#include "FuzzSupport.h"

using namespace varnex;
using varnex::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool loaded = (fuzz::LoadShippedCatalogue(), true);
  (void)loaded;
  fuzz::Input in(data, size);
  TDeviceConfig before;
  const std::string_view record = in.Take(ConfigSize);
  std::copy(record.begin(), record.end(), before.Bytes.begin());
  TDeviceConfig after = before;
  while (in.Left() >= 3) {
    const size_t at = in.Word() % ConfigSize;
    after.Bytes[at] = in.Byte();
  }
  Check(CompareConfigs(before, before).empty(), "a record equals itself");
  const auto differences = CompareConfigs(before, after);
  Check(differences.empty() == (before == after), "a differing byte is told");
  for (const std::string& line : DifferenceLines(before, after))
    Check(fuzz::IsUtf8(line) && !line.empty(), "a difference line is UTF-8");
  Check(CompareConfigs(after, before).size() == differences.size(),
        "both directions tell as many differences");
  return 0;
}
