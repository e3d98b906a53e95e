// The JSON reader (set --json): any bytes parse or are refused with a reason; what parses is
// written and read back to the same value, compact and indented.
#include <string>

#include "FuzzSupport.h"
#include "Json.h"

using namespace varnex;
using varnex::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto value = ParseJson(text, &error);
  if (!value) {
    Check(!error.empty(), "a refusal says why");
    return 0;
  }
  const std::string compact = value->Write();
  Check(fuzz::IsUtf8(compact), "written JSON is UTF-8");
  for (const std::string& written : {compact, value->Write(2)}) {
    const auto again = ParseJson(written, &error);
    Check(again.has_value(), "written JSON reads back");
    Check(again->Write() == compact, "written JSON reads back to the same value");
  }
  return 0;
}
