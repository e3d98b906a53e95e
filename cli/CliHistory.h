// varnexctl's side of the device history and of the comparison in words.
#pragma once

#include <optional>

#include "DeviceHistory.h"
#include "Ruvolt_Support.h"

namespace varnex::cli {

struct CliContext;

// The history the configurator keeps too (the user's, limited by the settings value
// "HistoryLimit"); an old one in the program folder is taken over first, with a line on standard
// error when that needs the user.
DeviceHistory ProgramHistory();

// Records a transfer of `config` on the port the command line chose (--device: the node's path)
// with the firmware version the device reported in this connection ("" when none). A failure is
// a warning line on standard error and false.
bool RecordHistory(const CliContext& ctx, const TRuvolt& link, HistoryAction action,
                   const TDeviceConfig& config, const std::string& firmware,
                   std::optional<bool> verified);

// After a configuration write: reads it back when `verify` is set (`verified` gets the result),
// then records the write and a differing read-back as an event of its own. False when the
// history could not take them (each failure told on standard error).
bool VerifyAndRecordWrite(const CliContext& ctx, TRuvolt& link, const char* command,
                          const std::string& logFolder, bool verify,
                          std::optional<bool>& verified);

// Loads the program's voice prompt catalogue once, when there is one, so that alarm messages can
// be told in words.
void LoadCatalogueForWords();

}  // namespace varnex::cli
