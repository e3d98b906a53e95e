/*
 * Rebuilds a device record as the main window would hold it. A new record receives each field the
 * window shows, with texts cut to their boxes, the ring time clamped, and list choices the lists
 * lack replaced. The trailing block from the first switch MSN on is copied byte for byte.
 */
#include "WindowImage.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "SafeText.h"

namespace varnex {

namespace {

// A box's text: at most `chars` characters (a line edit cuts a longer text it is given).
void CopyText(const TDeviceConfig& from, TDeviceConfig& to, TextField field, size_t chars) {
  const std::string text = UnpackText(from.Data() + field.Offset, field.Width);
  // Cutting with Utf8PrefixSize ends on a character boundary; a 20-character MSN keeps its first
  // 15 (MsnChars) before being packed back into the same field.
  PackText(text.substr(0, Utf8PrefixSize(text, chars)), to.Data() + field.Offset, field.Width);
}

// The delays the window's list offers; any other stored delay becomes 0.
constexpr std::array<uint8_t, 4> DelaySeconds = {0, 5, 10, 20};
constexpr uint8_t TriggerItems = 3, OutputItems = 4, NoSelection = 255;

}  // namespace

TDeviceConfig AsWindowStores(const TDeviceConfig& config) {
  TDeviceConfig image;
  const bool pbx = config.PbxMode();
  CopyText(config, image, cfg::Msn, window::MsnChars);
  image.SetPbxMode(pbx);
  // Without PBX mode the prefix is not copied and keeps what a new TDeviceConfig holds.
  if (pbx) CopyText(config, image, cfg::PbxPrefix, window::PbxPrefixChars);
  CopyText(config, image, cfg::CountryCode, window::CountryCodeChars);
  CopyText(config, image, cfg::NationalPrefix, window::NationalPrefixChars);
  CopyText(config, image, cfg::IntlPrefix, window::IntlPrefixChars);
  image.SetFreeLinesOnAlarm(config.FreeLinesOnAlarm());
  image.SetPowerFailNotify(config.PowerFailNotify());
  // A stored 10 becomes 20, and a 200 becomes 120.
  image.SetRingTime(std::clamp(config.RingTime(), window::RingTimeMin, window::RingTimeMax));
  image.SetAnyCallerAllowed(config.AnyCallerAllowed());
  CopyText(config, image, cfg::DtmfCode, window::DtmfCodeChars);
  std::memcpy(image.Admins(), config.Admins(), PhoneListSize);
  for (size_t i = 0; i < cfg::Inputs.size(); ++i) {
    const auto in = config.Input(i);
    const auto out = image.Input(i);
    // A trigger of 3 or more, like an output value of 4 or more below, becomes 255.
    out.SetTrigger(in.Trigger() < TriggerItems ? in.Trigger() : NoSelection);
    const bool listed =
        std::find(DelaySeconds.begin(), DelaySeconds.end(), in.AlarmDelay()) != DelaySeconds.end();
    out.SetAlarmDelay(listed ? in.AlarmDelay() : 0);
    const uint8_t outputs = config.InputSwitch(i).Outputs();
    image.InputSwitch(i).SetOutputs(outputs < OutputItems ? outputs : NoSelection);
    out.SetRunToEnd(in.RunToEnd());
    out.SetPasses(in.Passes());
    std::memcpy(out.CallList(), in.CallList(), PhoneListSize);
    std::memcpy(out.AlarmText(), in.AlarmText(), alarm_input::AlarmTextSize);
  }
  // The copy runs from the offset of the first switch MSN up to ConfigSize, so that offset must
  // not exceed ConfigSize.
  const size_t tail = cfg::SwitchMsns[0];
  std::memcpy(image.Data() + tail, config.Data() + tail, ConfigSize - tail);
  return image;
}

}  // namespace varnex
