// The record as the configurator's main window stores it after showing it: what "Speichern" and
// "Konfiguration schreiben" take from the window for a loaded, new or read record.
#pragma once

#include "DeviceConfig.h"

namespace varnex {

// The window's corrections: texts cut to what their boxes hold and padded with NUL bytes; flags
// 0 or 1; the ring time within the spin box's 20 to 120; a trigger or output choice the list
// lacks as 255 (no selection), a delay it lacks as 0; no outside-line prefix without the PBX
// mode; the reserved bytes of the first pages zero. The lists, call-list settings, voice
// messages and everything from the switch outputs on are carried unchanged.
TDeviceConfig AsWindowStores(const TDeviceConfig& config);

namespace window {
constexpr uint8_t RingTimeMin = 20, RingTimeMax = 120;
// What the main window's boxes hold, in characters.
constexpr size_t MsnChars = 15, CountryCodeChars = 4, IntlPrefixChars = 2, NationalPrefixChars = 1,
                 PbxPrefixChars = 2, DtmfCodeChars = 6;
}  // namespace window

}  // namespace varnex
