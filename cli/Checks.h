// The plausibility checks on the command line (defined in cmd_check.cpp): `check` prints them,
// `write` runs them before it sends anything.
#pragma once

#include <vector>

#include "Cli.h"
#include "Plausibility.h"

namespace varnex::cli {

// Exit status of `check` when there are warnings but no errors.
constexpr int ExitWarnings = 3;

// One line per finding on `to`: "error: msn (Grundeinstellungen): Sie müssen ..." and a summary.
void PrintFindings(std::FILE* to, const std::vector<TFinding>& findings);

// Before a write: errors refuse, each warning is asked as the window asks it (answered by
// --yes/--no, else at the terminal, else Cancel); `force` skips the checks, as the window's
// "nopl" switch does. False, after saying why on standard error, when nothing may be sent.
bool CheckBeforeWrite(const CliContext& ctx, const std::string& command,
                      const TDeviceConfig& config, bool force);

}  // namespace varnex::cli
