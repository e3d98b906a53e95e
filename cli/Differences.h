// Two records compared for diff, verify and write --dry-run (defined in cmd_diff.cpp).
#pragma once

#include <optional>

#include "DeviceConfig.h"

namespace varnex::cli {

// How `after` differs from `before` on standard output: a line per difference in the
// configurator's words, escaped as show escapes texts; or (json) one array of objects: "key" (the
// show --json name), "field", "before", "after" (the words), "old", "new" (the values as show
// --json gives them) and "old_raw", "new_raw" (the bytes in hex). False when they are equal.
bool PrintDifferences(const TDeviceConfig& before, const TDeviceConfig& after, bool json);

}  // namespace varnex::cli

namespace varnex::cli {

struct CliContext;
struct TransferArgs;

// Connects, reads the device's configuration and prints how it differs from `expected` (as
// PrintDifferences: from `expected` to the device's record, or with `deviceFirst` from the
// device's record to `expected`). Nothing when the device could not be read (said on standard
// error); else whether the device holds `expected`.
std::optional<bool> CompareWithDevice(CliContext& ctx, const TransferArgs& args,
                                      const TDeviceConfig& expected, bool json, bool deviceFirst);

}  // namespace varnex::cli
