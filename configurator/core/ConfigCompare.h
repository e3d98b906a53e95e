// Two configuration records compared in words: what a user would have to change in the windows
// to get from one to the other, with the names and value texts of the windows and the report.
#pragma once

#include <string>
#include <vector>

#include "DeviceConfig.h"
#include "ShownText.h"

namespace varnex {

// One difference: "Administrator 3: Rufnummer" with its value before and after. A run of
// reserved bytes has no values; its line is the field and " verschieden".
struct ConfigDifference {
  std::string field;
  std::string before;
  std::string after;
  // The line for a window to translate: "field: before → after" ("field before → after" when
  // the field names a part of a group, "Administrator 3: Rufnummer"), or "field verschieden"
  // for reserved bytes.
  TShownText text = {};

  // The line in German.
  std::string Line() const;
  // The same field and values; the shown line follows from them.
  bool operator==(const ConfigDifference& other) const {
    return field == other.field && before == other.before && after == other.after;
  }
};

// The differences from `before` to `after` in the record's order; none when all 3001 bytes are
// equal, at least one when any byte differs. Alarm messages are told in the words of the loaded
// voice prompt catalogue.
std::vector<ConfigDifference> CompareConfigs(const TDeviceConfig& before,
                                             const TDeviceConfig& after);

// The lines of CompareConfigs.
std::vector<std::string> DifferenceLines(const TDeviceConfig& before, const TDeviceConfig& after);
// The same lines for a window to translate.
std::vector<TShownText> DifferenceTexts(const TDeviceConfig& before, const TDeviceConfig& after);

}  // namespace varnex
