/*
 * Packs and unpacks the record's text fields and carries out the record-wide operations: defaults,
 * compacting the administrator list, formatting numbers, and counting, compacting and clearing
 * 59-byte phone entries. All of it works in place on the raw bytes through the offsets of
 * DeviceConfig.h.
 */
#include "DeviceConfig.h"

#include <algorithm>
#include <cstring>

#include "Cp1252.h"

namespace varnex {

bool PackText(std::string_view utf8, uint8_t* field, size_t w) {
  const auto bytes = Utf8ToCp1252(utf8);
  // Example with w = 4 (five bytes): a five-character text fills the field with no NUL, and
  // UnpackText still reads it back because it stops after w + 1 bytes. Six characters are refused.
  // An embedded NUL would cut the text short on reading, so it is refused too.
  if (!bytes || bytes->size() > w + 1 || bytes->find('\0') != std::string::npos) return false;
  std::memset(field, 0, w + 1);
  std::memcpy(field, bytes->data(), bytes->size());
  return true;
}

std::string UnpackText(const uint8_t* field, size_t w) {
  const auto* begin = reinterpret_cast<const char*>(field);
  // Scans at most w + 1 bytes, so a field with no NUL yields all of them.
  const size_t length = std::find(begin, begin + w + 1, '\0') - begin;
  return Cp1252ToUtf8(std::string_view(begin, length));
}

void TDeviceConfig::ApplyDefaults() {
  SetCountryCode("49");
  SetIntlPrefix("00");
  SetNationalPrefix("0");
  SetPowerFailNotify(false);
  SetFreeLinesOnAlarm(false);
  for (size_t i = 0; i < DefaultAlarmTexts.size(); ++i) {
    uint8_t* text = Input(i).AlarmText();
    std::memset(text, 0, alarm_input::AlarmTextSize);
    // Only the first six of the 50 bytes are set; the zeroed rest ends the message.
    std::copy(DefaultAlarmTexts[i].begin(), DefaultAlarmTexts[i].end(), text);
  }
  for (size_t i = 0; i < cfg::Inputs.size(); ++i) Input(i).SetPasses(DefaultPasses);
}

int TDeviceConfig::CompactAdmins() {
  const int used = CompactPhoneList(Admins());
  std::memset(Data() + cfg::ReservedAfterDtmfCode.Offset, 0, cfg::ReservedAfterDtmfCode.Size);
  return used;
}

std::string TDeviceConfig::FormatNumber(TConstPhoneNumber number) const {
  std::string result;
  const std::string country = number.Country();
  // Example with own country "49": country "43", area "1" and subscriber "123" give "0043 1 123".
  // Country "49" or empty with area "30" gives "030 123". With no area, only the subscriber
  // remains.
  if (!country.empty() && country != CountryCode()) result = IntlPrefix() + country + " ";
  const std::string area = number.Area();
  if (!area.empty()) result = result.empty() ? NationalPrefix() + area + " " : result + area + " ";
  return result + number.Subscriber();
}

int CountActive(const uint8_t* list) {
  int count = 0;
  for (size_t k = 0; k < cfg::ListEntries; ++k) {
    const TConstPhoneEntry entry(list + k * phone_entry::Size);
    if (entry.Used() && entry.Active()) ++count;
  }
  return count;
}

int CompactPhoneList(uint8_t* list) {
  // Works from a copy so entries can move forward while the list is zeroed. The order is kept:
  // used entries at 1 and 4 end up at 0 and 1.
  std::array<uint8_t, PhoneListSize> old;
  std::memcpy(old.data(), list, PhoneListSize);
  std::memset(list, 0, PhoneListSize);
  int used = 0;
  for (size_t k = 0; k < cfg::ListEntries; ++k) {
    const uint8_t* entry = old.data() + k * phone_entry::Size;
    if (!TConstPhoneEntry(entry).Used()) continue;
    std::memcpy(list + used * phone_entry::Size, entry, phone_entry::Size);
    ++used;
  }
  return used;
}

void ClearPhoneEntry(uint8_t* entry) {
  const TPhoneEntry e(entry);
  // An empty name zeroes the field's first byte, which is what Used tests.
  e.SetName("");
  e.Phone().SetCountry("");
  e.Phone().SetArea("");
  e.Phone().SetSubscriber("");
}

}  // namespace varnex
