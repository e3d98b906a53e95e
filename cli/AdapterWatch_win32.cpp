#include <cstdio>
#include <string>

#include "AdapterWatch.h"

namespace varnex::cli {

bool CanWaitForAdapters(std::string* why) {
  if (why) *why = "--wait is not available on Windows in this version";
  return false;
}

// Refused before it is reached (CanWaitForAdapters); no box is started.
bool WaitForAdapters(const std::string&, size_t, PortRunner&, const std::function<void(int)>&) {
  std::string why;
  CanWaitForAdapters(&why);
  std::fprintf(stderr, "varnexctl provision: %s\n", why.c_str());
  return false;
}

}  // namespace varnex::cli
