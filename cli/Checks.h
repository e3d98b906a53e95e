// The plausibility checks on the command line (defined in cmd_check.cpp): `check` prints them,
// `write` runs them before it sends anything.
#pragma once

#include <vector>

#include "Cli.h"
#include "ConfigFields.h"
#include "Plausibility.h"

namespace varnex::cli {

// One line per finding on `to`: "error: msn (Grundeinstellungen): Sie müssen ..." and a summary.
void PrintFindings(std::FILE* to, const std::vector<TFinding>& findings);

// The record as the window sends it: the window's corrections made, each one told on standard
// error ("varnexctl write: ring_time: '0' is sent as '20', as the window sends it").
TDeviceConfig AsWindowSends(const CliContext& ctx, const TDeviceConfig& config);

// Before a write: errors refuse (ExitFailed), each warning is asked as the window asks it
// (answered by --yes/--no, else by a line of standard input; no answer cancels: ExitCancelled);
// `force` skips the checks, as the window's "nopl" switch does. ExitOk when it may be sent.
int CheckBeforeWrite(const CliContext& ctx, const TDeviceConfig& config, bool force);

}  // namespace varnex::cli
