// The plausibility checks of the main window's pages and of the switch outputs dialog, over the
// record alone. The windows paint, focus and ask on top of these findings; varnexctl prints them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "DeviceConfig.h"
#include "ShownText.h"

namespace varnex {

enum class FindingLevel {
  Error,   // the window refuses (page change, write, dialog OK)
  Warning  // the window asks with OK/Cancel
};

enum class CheckRule {
  MsnMissing,
  PbxPrefixMissing,
  DtmfCodeMissing,
  NoAdministrator,
  NoCallListEntry,
  NoVoiceMessage,
  OutputMsnIsDeviceMsn,
  OutputMsnTwice
};

struct TFinding {
  FindingLevel level;
  CheckRule rule;
  int page;           // main window page the field lives on (3: the switch outputs dialog)
  std::string field;  // the field's stable name, as varnexctl get/set know it
  std::string message;   // the box's text in German, CR LF as the window shows it
  TShownText text = {};  // the same for a window to translate
  bool operator==(const TFinding&) const = default;
};

// Pages of the main window, as CheckPage numbers them.
constexpr int CheckPageBasic = 0;
constexpr int CheckPageAdmins = 1;
constexpr int CheckPageInputs = 2;
constexpr int CheckPageOutputs = 3;

// The findings of one page (0, 1 or 2; none for others) in the order the window meets them.
std::vector<TFinding> CheckConfigPage(const TDeviceConfig& config, int page);
// The switch outputs dialog's checks: output MSNs against the device number and each other.
// Empty MSNs never collide.
std::vector<TFinding> CheckSwitchMsns(std::string_view deviceMsn, std::string_view output1,
                                      std::string_view output2);
// Pages 0, 1, 2 and then the switch outputs, everything that fails (the window stops at its first
// error; this goes on, so that a script sees every finding at once).
std::vector<TFinding> CheckConfig(const TDeviceConfig& config);

bool HasErrors(const std::vector<TFinding>& findings);

}  // namespace varnex
