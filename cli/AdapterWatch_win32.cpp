#include <cstdio>
#include <string>

#include "AdapterWatch.h"

namespace varnex::cli {

// Windows: refused before it is reached (PortListsAvailable); no box is started.
bool WaitForAdapters(const std::string&, size_t, PortRunner&, const std::function<void(int)>&) {
  std::string why;
  PortListsAvailable(&why);
  std::fprintf(stderr, "varnexctl provision: %s\n", why.c_str());
  return false;
}

}  // namespace varnex::cli
