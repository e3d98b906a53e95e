// `provision --wait`: the rows go, in order, to the adapters plugged in while it waits.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "MultiPort.h"

namespace varnex::cli {

// False, with the reason, where this build cannot watch for adapters (Windows).
bool CanWaitForAdapters(std::string* why);

// Waits until `boxes` adapters have appeared (one counts as new once it was not among those
// present before; mapFile: the port map that names them) and calls plugged with each one's COM
// number, while `runner`'s children go on. Ctrl-C ends the wait (the boxes not started are "not
// run"). True unless cancelled or the watch could not start.
bool WaitForAdapters(const std::string& mapFile, size_t boxes, PortRunner& runner,
                     const std::function<void(int port)>& plugged);

}  // namespace varnex::cli
