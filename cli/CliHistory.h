// varnexctl's side of the device history and of the comparison in words.
#pragma once

#include <optional>

#include "DeviceHistory.h"
#include "Ruvolt_Support.h"

namespace varnex::cli {

// The history the configurator keeps too: WorkDir() + "history/", limited by the
// settings value "HistoryLimit".
DeviceHistory ProgramHistory();

// Records a transfer of link.Config; a failure is only reported on standard error: the transfer
// itself has happened.
void RecordHistory(const TRuvolt& link, HistoryAction action, std::optional<bool> verified);

// Loads the program's voice prompt catalogue once, when there is one, so that alarm messages can
// be told in words.
void LoadCatalogueForWords();

}  // namespace varnex::cli
