/*
 * Maps the device's configuration record to named fields and back. A table of fields (name, kind,
 * byte offset, box limits, list membership) built once, together with the uncovered gaps between
 * fields as reserved ranges, drives reading values as JSON, comparing two records field by field,
 * and setting values by name. Setting works on a copy: Setter checks each value as the window's
 * box would and keeps the telephone lists compact and complete, Finish checks the lists, and
 * AsWindowStores then normalizes the assigned fields. Values that do not give back their own
 * bytes, and reserved ranges, are carried as hex so an export loses nothing; hex assignments are
 * written last and win over a named value.
 */
#include "ConfigFields.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "Cp1252.h"
#include "IniFile.h"
#include "SafeText.h"
#include "VoiceCatalogue.h"
#include "WindowImage.h"

namespace varnex {

namespace {

enum class Kind {
  Digits,    // a digit box: decimal digits only, up to maxChars
  Text,      // a text box: Windows-1252 characters, up to maxChars
  Flag,      // a check box
  RingTime,  // the spin box, 20 to 120 seconds
  Passes,    // the call list's spin box, 1 to 10
  Delay,     // the delay list: 0, 5, 10 or 20 seconds
  Trigger,   // the trigger list
  Outputs,   // the alarm switch output list
  Message,   // up to 50 voice prompt codes
  Phone,     // "+country-area-number"
  Action     // a switch output's action and its parameter
};

constexpr int NoList = -1;
constexpr int AdminList = 0;  // call list of input i: 1 + i

// One named value of the record: `offset` is its first byte in the record, and Size() tells how
// many bytes from there belong to it; `list` and `entry` are set only for fields inside a
// telephone list.
struct Field {
  std::string name;
  Kind kind;
  size_t offset;
  size_t width = 0;     // the text field's W
  size_t maxChars = 0;  // what the window's box accepts
  int list = NoList;    // the list the field's entry belongs to
  size_t entry = 0;     // entry index within that list

  // The bytes the field's value stands for.
  size_t Size() const {
    // Text kinds span the field's W bytes plus one more byte, so a width of 15 covers 16 bytes;
    // Flag, RingTime, Passes, Delay, Trigger and Outputs each cover one byte.
    switch (kind) {
      case Kind::Digits:
      case Kind::Text: return width + 1;
      case Kind::Message: return alarm_input::AlarmTextSize;
      case Kind::Phone: return phone_number::Size;
      case Kind::Action: return 2;
      default: return 1;
    }
  }
};

constexpr const char* RawSuffix = ".raw";
constexpr const char* ReservedPrefix = "reserved.";

const std::array<const char*, 3> TriggerItems = {"nie", "Öffner", "Schliesser"};
const std::array<const char*, 4> OutputItems = {"keinen", "Ausgang1", "Ausgang2", "Ausgang1+2"};
const std::array<const char*, 4> DelayItems = {"sofort alarmieren", "nach 5 sek. alarmieren",
                                               "nach 10 sek. alarmieren",
                                               "nach 20 sek. alarmieren"};
constexpr std::array<uint8_t, 4> DelaySeconds = {0, 5, 10, 20};
constexpr std::array<const char*, 4> PulseItems = {"Impuls 500 ms", "Impuls 1000 ms",
                                                   "Impuls 2000 ms", "Impuls 5000 ms"};
// Action byte values, paired with the parameter byte: toggle takes parameter 0, set-state takes
// StateOn or StateOff, and pulse takes 1 to 4 as an index into PulseItems plus one.
constexpr uint8_t ActionToggle = 1, ActionSetState = 2, ActionPulse = 3;
constexpr uint8_t StateOn = 1, StateOff = 2;

// List 0 is the administrators; list i + 1 is the call list of input i, so list 2 is input 1's
// call list.
uint8_t* ListBytes(TDeviceConfig& config, int list) {
  return list == AdminList ? config.Admins()
                           : config.Input(static_cast<size_t>(list - 1)).CallList();
}

std::string ListName(int list) {
  // Example: ListName(2) gives "inputs[1].calls", the prefix the entry fields of that list carry.
  return list == AdminList ? "admins" : "inputs[" + std::to_string(list - 1) + "].calls";
}

// Each of the ListEntries entries gets three fields (name, phone, active) at the entry's start
// plus the entry layout's offsets; the name box accepts as many characters as the name field is
// wide.
void AddEntryFields(std::vector<Field>& fields, const std::string& prefix, size_t listOffset,
                    int list) {
  for (size_t k = 0; k < cfg::ListEntries; ++k) {
    const size_t at = listOffset + k * phone_entry::Size;
    const std::string base = prefix + "[" + std::to_string(k) + "].";
    fields.push_back({base + "name", Kind::Text, at, phone_entry::Name.Width,
                      phone_entry::Name.Width, list, k});
    fields.push_back({base + "phone", Kind::Phone, at + phone_entry::Phone, 0, 0, list, k});
    fields.push_back({base + "active", Kind::Flag, at + phone_entry::Active, 0, 0, list, k});
  }
}

const std::vector<Field>& Fields() {
  // Built once on first use; the order here is the order of ConfigToJson's keys and of
  // ConfigFieldNames, and FindField returns the first field with a matching name.
  static const std::vector<Field> fields = [] {
    std::vector<Field> f;
    f.push_back({"msn", Kind::Digits, cfg::Msn.Offset, cfg::Msn.Width, 15});
    f.push_back({"country_code", Kind::Digits, cfg::CountryCode.Offset, cfg::CountryCode.Width, 4});
    f.push_back({"intl_prefix", Kind::Digits, cfg::IntlPrefix.Offset, cfg::IntlPrefix.Width, 2});
    f.push_back({"national_prefix", Kind::Digits, cfg::NationalPrefix.Offset,
                 cfg::NationalPrefix.Width, 1});
    f.push_back({"pbx.prefix", Kind::Text, cfg::PbxPrefix.Offset, cfg::PbxPrefix.Width, 2});
    // Flag and spin or list fields give only an offset: width and maxChars stay 0 and the field
    // belongs to no list.
    f.push_back({"pbx.mode", Kind::Flag, cfg::PbxMode});
    f.push_back({"free_lines_on_alarm", Kind::Flag, cfg::FreeLinesOnAlarm});
    f.push_back({"power_fail_notify", Kind::Flag, cfg::PowerFailNotify});
    f.push_back({"ring_time", Kind::RingTime, cfg::RingTime});
    AddEntryFields(f, "admins", cfg::Admins, AdminList);
    f.push_back({"any_caller_allowed", Kind::Flag, cfg::AnyCallerAllowed});
    // The window's box takes six digits although the record has room for 30.
    f.push_back({"dtmf_code", Kind::Digits, cfg::DtmfCode.Offset, cfg::DtmfCode.Width, 6});
    for (size_t i = 0; i < cfg::Inputs.size(); ++i) {
      const size_t at = cfg::Inputs[i];
      const std::string base = "inputs[" + std::to_string(i) + "].";
      f.push_back({base + "trigger", Kind::Trigger, at + alarm_input::Trigger});
      f.push_back({base + "delay", Kind::Delay, at + alarm_input::AlarmDelay});
      f.push_back({base + "outputs", Kind::Outputs, cfg::InputSwitches[i] + alarm_switch::Outputs});
      f.push_back({base + "run_to_end", Kind::Flag, at + alarm_input::RunToEnd});
      f.push_back({base + "passes", Kind::Passes, at + alarm_input::Passes});
      // Input i's call list is list i + 1, matching ListBytes and ListName.
      AddEntryFields(f, base + "calls", at + alarm_input::CallList, AdminList + 1 + static_cast<int>(i));
      f.push_back({base + "message", Kind::Message, at + alarm_input::AlarmText});
    }
    for (size_t i = 0; i < cfg::SwitchMsns.size(); ++i) {
      const size_t at = cfg::SwitchMsns[i];
      const std::string base = "outputs[" + std::to_string(i) + "].";
      f.push_back({base + "msn", Kind::Digits, at + switch_msn::Msn.Offset, switch_msn::Msn.Width, 15});
      f.push_back({base + "action", Kind::Action, at + switch_msn::Action});
    }
    return f;
  }();
  return fields;
}

const Field* FindField(std::string_view name) {
  for (const Field& f : Fields())
    if (f.name == name) return &f;
  return nullptr;
}

// The bytes no field stands for, as "reserved.FIRST-LAST" (offsets of the record).
struct Reserved {
  std::string name;
  size_t offset, size;
};

const std::vector<Reserved>& ReservedRanges() {
  static const std::vector<Reserved> ranges = [] {
    // Marks every byte some field covers; each run of unmarked bytes becomes one range named by
    // its first and last offset, so uncovered bytes 12 to 15 give "reserved.12-15" with offset 12
    // and size 4.
    std::array<bool, ConfigSize> covered{};
    for (const Field& f : Fields())
      std::fill_n(covered.begin() + static_cast<long>(f.offset), f.Size(), true);
    std::vector<Reserved> r;
    for (size_t i = 0; i < ConfigSize;) {
      if (covered[i]) {
        ++i;
        continue;
      }
      size_t end = i;
      while (end < ConfigSize && !covered[end]) ++end;
      r.push_back({ReservedPrefix + std::to_string(i) + "-" + std::to_string(end - 1), i, end - i});
      i = end;
    }
    return r;
  }();
  return ranges;
}

// A name of the lossless JSON that stands for bytes: "FIELD.raw" or "reserved.A-B".
struct ByteKey {
  const Field* field = nullptr;  // nullptr: a reserved range
  size_t offset = 0, size = 0;
};

// A name ending in ".raw" stands for the whole byte span of the field before the suffix; a name
// exactly equal to a reserved range's name stands for that range; anything else is not a byte key.
std::optional<ByteKey> FindByteKey(std::string_view name) {
  const std::string_view suffix = RawSuffix;
  if (name.size() > suffix.size() && name.substr(name.size() - suffix.size()) == suffix) {
    const Field* f = FindField(name.substr(0, name.size() - suffix.size()));
    if (f) return ByteKey{f, f->offset, f->Size()};
  }
  for (const Reserved& r : ReservedRanges())
    if (r.name == name) return ByteKey{nullptr, r.offset, r.size};
  return std::nullopt;
}

// Two lowercase hex digits per byte, high nibble first: the byte 0xA5 becomes "a5"; zero bytes
// give an empty string.
std::string Hex(const uint8_t* bytes, size_t size) {
  static const char digits[] = "0123456789abcdef";
  std::string text;
  for (size_t i = 0; i < size; ++i) {
    text += digits[bytes[i] >> 4];
    text += digits[bytes[i] & 15];
  }
  return text;
}

// Accepts either case; an odd length or any non-hex character gives no bytes at all, and an empty
// text gives an empty vector.
std::optional<std::vector<uint8_t>> FromHex(std::string_view text) {
  if (text.size() % 2) return std::nullopt;
  auto nibble = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::vector<uint8_t> bytes;
  for (size_t i = 0; i < text.size(); i += 2) {
    const int high = nibble(text[i]), low = nibble(text[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    bytes.push_back(static_cast<uint8_t>(high * 16 + low));
  }
  return bytes;
}

std::string UnknownField(std::string_view name) {
  return "unknown field " + Quoted(name) +
         " (indices count from 0: admins[0..9], inputs[0..1], inputs[i].calls[0..9], "
         "outputs[0..1]; 'varnexctl show --json' lists every name)";
}

bool IsDigits(std::string_view s) {
  // True for an empty text as well, so callers that need at least one digit check emptiness
  // themselves.
  return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

size_t CharacterCount(std::string_view utf8) {
  // Counts the bytes that do not start with the bits 10, which in UTF-8 are exactly the first
  // bytes of characters: "Öffner" has seven bytes and six characters.
  return static_cast<size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

template <size_t N>
std::string ItemList(const std::array<const char*, N>& items) {
  std::string text;
  for (size_t i = 0; i < N; ++i)
    text += (i ? ", " : "") + Quoted(items[i]) + " (" + std::to_string(i) + ")";
  return text;
}

template <size_t N>
std::optional<size_t> FindItem(const std::array<const char*, N>& items, std::string_view text) {
  for (size_t i = 0; i < N; ++i)
    if (text == items[i] || SameTextAscii(text, items[i])) return i;
  return std::nullopt;
}

std::optional<long long> WholeNumber(std::string_view text) {
  // At most nine digits, so the value is below 10^9 and std::stoll cannot overflow; signs, spaces
  // and decimals are rejected.
  if (text.empty() || text.size() > 9 || !IsDigits(text)) return std::nullopt;
  return std::stoll(std::string(text));
}

std::string PhoneText(TConstPhoneNumber phone) {
  const std::string country = phone.Country(), area = phone.Area(), subscriber = phone.Subscriber();
  // An all-empty number reads as an empty string rather than "+--", which is also what Apply and
  // Finish use to tell that an entry holds no telephone number.
  if (country.empty() && area.empty() && subscriber.empty()) return {};
  return "+" + country + "-" + area + "-" + subscriber;
}

std::string ActionText(uint8_t action, uint8_t param) {
  switch (action) {
    // Only the pairs the window offers get words; any other pair is shown as "action:param", e.g.
    // action 3 with parameter 9 gives "3:9", while parameter 2 gives "Impuls 1000 ms".
    case 0:
      if (param == 0) return "keine";
      break;
    case ActionToggle:
      if (param == 0) return "wechselt";
      break;
    case ActionSetState:
      if (param == StateOn) return "an";
      if (param == StateOff) return "aus";
      break;
    case ActionPulse:
      if (param >= 1 && param <= PulseItems.size()) return PulseItems[param - 1];
      break;
    default:
      break;
  }
  return std::to_string(action) + ":" + std::to_string(param);
}

JsonValue Get(const TDeviceConfig& config, const Field& f) {
  const uint8_t* at = config.Data() + f.offset;
  switch (f.kind) {
    case Kind::Digits:
    case Kind::Text:
      return JsonValue::String(UnpackText(at, f.width));
    case Kind::Flag:
      return JsonValue::Bool(*at != 0);
    case Kind::RingTime:
    case Kind::Passes:
    case Kind::Delay:
      return JsonValue::Number(*at);
    case Kind::Trigger:
      // A byte beyond the list's items is shown as its number, so no value is hidden even when the
      // record holds one the window does not offer.
      return *at < TriggerItems.size() ? JsonValue::String(TriggerItems[*at])
                                       : JsonValue::Number(*at);
    case Kind::Outputs:
      return *at < OutputItems.size() ? JsonValue::String(OutputItems[*at])
                                      : JsonValue::Number(*at);
    case Kind::Message: {
      JsonValue codes = JsonValue::Array();
      // The message ends at its first zero byte; the codes are listed as numbers in record order.
      for (size_t i = 0; i < alarm_input::AlarmTextSize && at[i]; ++i)
        codes.Append(JsonValue::Number(at[i]));
      return codes;
    }
    case Kind::Phone:
      return JsonValue::String(PhoneText(TConstPhoneNumber(at)));
    case Kind::Action:
      return JsonValue::String(ActionText(at[0], at[1]));
  }
  return {};
}

// One assignment onto a working copy; the error text without the field name.
class Setter {
 public:
  // Lists in `wholeLists` are given entry by entry as they stand: no compaction, no list rules.
  Setter(TDeviceConfig& config, std::vector<int> wholeLists = {})
      : config_(config), wholeLists_(std::move(wholeLists)) {}

  std::optional<std::string> Apply(const Field& f, const JsonValue& value) {
    // Lists given whole skip all of this: their entries are written as they stand. For the others,
    // the first assignment that touches a list compacts it once and records it for Finish.
    if (f.list != NoList && !Whole(f.list)) {
      if (std::find(touchedLists_.begin(), touchedLists_.end(), f.list) == touchedLists_.end()) {
        touchedLists_.push_back(f.list);
        Compact(f.list);
      }
      // Indices name the entries as the list stood (compacted) before the command; the list is
      // compacted again after all changes.
      const uint8_t* bytes = ListBytes(config_, f.list);
      // Index of the first unused entry after compaction: the only free slot a new entry may be
      // created in.
      size_t firstFree = 0;
      while (firstFree < cfg::ListEntries &&
             TConstPhoneEntry(bytes + firstFree * phone_entry::Size).Used())
        ++firstFree;
      const TConstPhoneEntry entry(bytes + f.entry * phone_entry::Size);
      const std::string entryName = ListName(f.list) + "[" + std::to_string(f.entry) + "]";
      // Setting active=true on a free entry is refused outright; active=false on a free entry
      // falls through and is allowed.
      if (f.kind == Kind::Flag && !entry.Used() && FlagValue(value).value_or(false))
        return entryName + " is a free entry: it is active once it has a name (" + entryName +
               ".name) and a telephone number; 'active' alone is never stored";
      // A free entry past the first free slot: Convert is tried anyway, and `entry` then reads the
      // bytes as Convert left them, so a name that made the entry used or a telephone number that
      // was stored turns into the error below; only blank values pass.
      if (f.entry != firstFree && !entry.Used()) {
        // Blank values may be given to free entries (show --json lists them all); anything else
        // would land in a slot the compaction empties.
        const auto why = Convert(f, value);
        if (why || !PhoneText(entry.Phone()).empty() || entry.Used())
          return "the list " + ListName(f.list) + " has no entry " + std::to_string(f.entry) +
                 "; a new entry is " + ListName(f.list) + "[" + std::to_string(firstFree) + "]";
        return std::nullopt;
      }
    }
    return Convert(f, value);
  }

  // The value into the field's bytes, checked as the window's box checks it.
  std::optional<std::string> Convert(const Field& f, const JsonValue& value) {
    uint8_t* at = config_.Data() + f.offset;
    if (f.kind == Kind::Message) return SetMessage(at, value);
    if (value.kind() == JsonValue::Kind::Array || value.kind() == JsonValue::Kind::Object ||
        value.IsNull())
      return std::string("takes a single value");
    // Bool, Number and String values all arrive here as text, so true, 1 and "1" reach the same
    // checks.
    const std::string text = FieldValueText(value);
    const std::string quoted = Quoted(text);
    switch (f.kind) {
      case Kind::Digits:
        if (!IsDigits(text)) return quoted + ": digits only";
        // The box limit, not the record's width, decides: dtmf_code accepts six digits although
        // PackText could store thirty.
        if (text.size() > f.maxChars)
          return quoted + " has " + std::to_string(text.size()) + " digits; at most " +
                 std::to_string(f.maxChars);
        PackText(text, at, f.width);
        return std::nullopt;
      case Kind::Text: {
        if (!IsUtf8(text)) return quoted + " is not valid UTF-8";
        if (!Utf8ToCp1252(text)) return quoted + " has a character that Windows-1252 lacks";
        if (std::any_of(text.begin(), text.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x20; }))
          return quoted + ": control characters are not allowed";
        if (CharacterCount(text) > f.maxChars)
          return quoted + " has " + std::to_string(CharacterCount(text)) +
                 " characters; at most " + std::to_string(f.maxChars);
        // The first name byte being nonzero is taken as the entry having had a name before this
        // assignment.
        const bool wasUsed = *at != 0;
        PackText(text, at, f.width);
        // Only for lists kept compact: a new name activates a free entry, an empty name clears the
        // whole entry.
        if (f.list != NoList && !Whole(f.list)) NamedEntry(at, wasUsed, text.empty());
        return std::nullopt;
      }
      case Kind::Flag: {
        const auto on = FlagValue(value);
        if (!on) return quoted + ": a flag takes true or false (1 or 0)";
        *at = *on ? 1 : 0;
        // Turning the PBX mode off also empties the outside-line prefix, as the window does;
        // turning it on leaves the prefix as it is.
        if (f.offset == cfg::PbxMode && !*on) PackText("", config_.Data() + cfg::PbxPrefix.Offset,
                                                       cfg::PbxPrefix.Width);
        return std::nullopt;
      }
      case Kind::RingTime: {
        // The spin box takes any number typed and keeps it within its range (see Finish).
        const auto n = WholeNumber(text);
        // Accepts 0 to 255 so the byte can hold it; SetConfigFields then stores whatever
        // AsWindowStores makes of it and adds a note when that differs.
        if (!n || *n > 255)
          return quoted + ": a whole number of seconds (the window keeps it within " +
                 std::to_string(window::RingTimeMin) + " to " +
                 std::to_string(window::RingTimeMax) + ")";
        *at = static_cast<uint8_t>(*n);
        return std::nullopt;
      }
      case Kind::Passes: {
        const auto n = WholeNumber(text);
        if (!n || *n < 1 || *n > 10) return quoted + ": a whole number from 1 to 10";
        *at = static_cast<uint8_t>(*n);
        return std::nullopt;
      }
      case Kind::Delay: {
        // Either the list's text (e.g. "nach 10 sek. alarmieren" stores 10) or the seconds
        // themselves ("10" stores 10); "7" matches neither and is refused.
        if (const auto item = FindItem(DelayItems, text)) {
          *at = DelaySeconds[*item];
          return std::nullopt;
        }
        const auto n = WholeNumber(text);
        // value_or(-1) gives a value no DelaySeconds entry equals, so a non-number fails the find
        // as well.
        const auto it = std::find(DelaySeconds.begin(), DelaySeconds.end(), n.value_or(-1));
        if (!n || it == DelaySeconds.end())
          return quoted + ": the delay is 0, 5, 10 or 20 seconds, or " + ItemList(DelayItems);
        *at = *it;
        return std::nullopt;
      }
      case Kind::Trigger:
        return SetItem(at, text, TriggerItems);
      case Kind::Outputs:
        return SetItem(at, text, OutputItems);
      case Kind::Phone:
        return SetPhone(at, text);
      case Kind::Action:
        return SetAction(at, text);
      case Kind::Message:
        break;
    }
    return std::nullopt;
  }

  // The end of a set: every touched list entry complete, the PBX prefix only with the PBX mode,
  // the lists compact.
  std::optional<std::string> Finish(bool prefixAssigned) {
    // Only checked when pbx.prefix was assigned in this set, so a record that already holds a
    // prefix without the PBX mode passes other changes.
    if (prefixAssigned && !config_.PbxMode() && !config_.PbxPrefix().empty())
      return "pbx.prefix: an outside-line prefix needs pbx.mode true (the window empties it "
             "otherwise)";
    for (int list : touchedLists_) {
      const uint8_t* bytes = ListBytes(config_, list);
      // Checks run on the list as the assignments left it, before the final compaction, so the
      // indices in the errors are those the user gave.
      for (size_t k = 0; k < cfg::ListEntries; ++k) {
        const TConstPhoneEntry e(bytes + k * phone_entry::Size);
        const std::string entry = ListName(list) + "[" + std::to_string(k) + "]";
        if (e.Used() && e.Phone().Subscriber().empty())
          return entry + ": an entry needs a name and a telephone number (" + entry + ".phone)";
        if (!e.Used() && !PhoneText(e.Phone()).empty())
          return entry + ": an entry needs a name and a telephone number (" + entry + ".name)";
      }
      // Entries removed in the middle (an emptied name) are closed up here, so the stored list
      // keeps its used entries first.
      Compact(list);
    }
    return std::nullopt;
  }

 private:
  bool Whole(int list) const {
    return std::find(wholeLists_.begin(), wholeLists_.end(), list) != wholeLists_.end();
  }

  void Compact(int list) {
    if (list == AdminList)
      config_.CompactAdmins();
    else
      CompactPhoneList(ListBytes(config_, list));
  }

  // A name given to a free entry makes it a new one, active as in the window's entry dialog; an
  // emptied name deletes the entry as the window's delete does.
  static void NamedEntry(uint8_t* name, bool wasUsed, bool emptied) {
    // `name` points at the entry's name field; stepping back by the name's offset gives the
    // entry's first byte.
    uint8_t* entry = name - phone_entry::Name.Offset;
    if (emptied)
      ClearPhoneEntry(entry);
    else if (!wasUsed)
      TPhoneEntry(entry).SetActive(true);
  }

  static std::optional<bool> FlagValue(const JsonValue& value) {
    // A JSON bool is taken as it is; other values compare as text with SameTextAscii against the
    // five yes and five no words.
    if (value.kind() == JsonValue::Kind::Bool) return value.AsBool();
    const std::string text = FieldValueText(value);
    for (const char* yes : {"1", "true", "yes", "on", "ja"})
      if (SameTextAscii(text, yes)) return true;
    for (const char* no : {"0", "false", "no", "off", "nein"})
      if (SameTextAscii(text, no)) return false;
    return std::nullopt;
  }

  template <size_t N>
  static std::optional<std::string> SetItem(uint8_t* at, const std::string& text,
                                            const std::array<const char*, N>& items) {
    auto item = FindItem(items, text);
    if (!item) {
      const auto n = WholeNumber(text);
      // A number is accepted only as an index below the item count: for the trigger list "2"
      // stores 2 and "3" is refused.
      if (n && *n < static_cast<long long>(N)) item = static_cast<size_t>(*n);
    }
    if (!item) return Quoted(text) + " is not an item of the list: " + ItemList(items);
    *at = static_cast<uint8_t>(*item);
    return std::nullopt;
  }

  static std::optional<std::string> SetPhone(uint8_t* at, const std::string& text) {
    const TPhoneNumber phone(at);
    // An empty text clears all three parts, which is how an entry's number is removed.
    if (text.empty()) {
      phone.SetCountry("");
      phone.SetArea("");
      phone.SetSubscriber("");
      return std::nullopt;
    }
    const std::string rule =
        Quoted(text) + ": a telephone number is +country-area-number with digits only (country "
        "up to 4, area up to 5, number 1 to 15 digits), e.g. +49-30-1234567";
    // The text is not empty here, so front() is valid; a leading '+' is optional.
    std::string_view rest = text;
    if (rest.front() == '+') rest.remove_prefix(1);
    const size_t first = rest.find('-');
    // Splits at the first two dashes: "+49-30-1234567" gives country "49", area "30" and
    // subscriber "1234567"; a third dash stays in the subscriber and fails the digit check.
    const size_t second = first == std::string_view::npos ? first : rest.find('-', first + 1);
    if (second == std::string_view::npos) return rule;
    const std::string_view country = rest.substr(0, first);
    const std::string_view area = rest.substr(first + 1, second - first - 1);
    const std::string_view subscriber = rest.substr(second + 1);
    // Country and area may be empty (IsDigits accepts an empty text); only the subscriber must
    // have at least one digit.
    if (!IsDigits(country) || !IsDigits(area) || !IsDigits(subscriber) || country.size() > 4 ||
        area.size() > 5 || subscriber.empty() || subscriber.size() > 15)
      return rule;
    phone.SetCountry(country);
    phone.SetArea(area);
    phone.SetSubscriber(subscriber);
    return std::nullopt;
  }

  static std::optional<std::string> SetAction(uint8_t* at, const std::string& text) {
    std::optional<std::pair<uint8_t, uint8_t>> chosen;
    if (SameTextAscii(text, "keine")) chosen = {0, 0};
    if (SameTextAscii(text, "wechselt")) chosen = {ActionToggle, 0};
    if (SameTextAscii(text, "an")) chosen = {ActionSetState, StateOn};
    if (SameTextAscii(text, "aus")) chosen = {ActionSetState, StateOff};
    // Pulse items are stored as their index plus one: "Impuls 2000 ms" becomes action 3 with
    // parameter 3.
    if (const auto pulse = FindItem(PulseItems, text))
      chosen = {ActionPulse, static_cast<uint8_t>(*pulse + 1)};
    if (!chosen)
      return Quoted(text) +
             " is not an action: 'keine', 'wechselt', 'an', 'aus', 'Impuls 500 ms', "
             "'Impuls 1000 ms', 'Impuls 2000 ms' or 'Impuls 5000 ms'";
    at[0] = chosen->first;
    at[1] = chosen->second;
    return std::nullopt;
  }

  static std::optional<std::string> SetMessage(uint8_t* at, const JsonValue& value) {
    std::vector<std::string> items;
    // An array gives one part per item; a single string or number is split at commas with
    // surrounding spaces trimmed, so "3, 7 ,12" gives "3", "7" and "12".
    if (value.kind() == JsonValue::Kind::Array) {
      for (const JsonValue& item : value.Items()) {
        if (item.kind() != JsonValue::Kind::Number && item.kind() != JsonValue::Kind::String)
          return std::string("a voice message is a list of sample ids or catalogue texts");
        items.push_back(FieldValueText(item));
      }
    } else if (value.kind() == JsonValue::Kind::String || value.kind() == JsonValue::Kind::Number) {
      // Catalogue texts never hold a comma: the INI line separates text and file name with one.
      const std::string text = FieldValueText(value);
      size_t start = 0;
      while (!text.empty() && start <= text.size()) {
        const size_t comma = std::min(text.find(',', start), text.size());
        std::string item = text.substr(start, comma - start);
        const size_t b = item.find_first_not_of(' ');
        item = b == std::string::npos ? "" : item.substr(b, item.find_last_not_of(' ') - b + 1);
        items.push_back(item);
        start = comma + 1;
      }
    } else {
      return std::string("a voice message is a list of sample ids or catalogue texts");
    }
    if (items.size() > alarm_input::AlarmTextSize)
      return "a voice message has at most " + std::to_string(alarm_input::AlarmTextSize) +
             " parts, not " + std::to_string(items.size());
    // Zero-filled, so parts beyond the message end in zero bytes, which is where Get stops
    // reading; the record is written only after every part has passed.
    std::array<uint8_t, alarm_input::AlarmTextSize> codes{};
    for (size_t i = 0; i < items.size(); ++i) {
      const std::string& item = items[i];
      if (const auto n = WholeNumber(item)) {
        if (*n < 1 || *n > 255)
          return Quoted(item) + ": a sample id is 1 to 255";
        // Ids are checked against the catalogue only when one is loaded; without it any id from 1
        // to 255 is stored.
        if (SampleCount > 0 && FindSampleById(static_cast<uint8_t>(*n)) == 0)
          return Quoted(item) + ": no sample with this id in the voice prompt catalogue";
        codes[i] = static_cast<uint8_t>(*n);
        continue;
      }
      if (SampleCount == 0)
        return Quoted(item) + ": catalogue texts need the voice prompt catalogue, which is not "
               "loaded (give sample ids)";
      // Index 0 means no sample has this text; otherwise the stored code is that sample's id, not
      // its index.
      const uint8_t index = FindSampleByText(item);
      if (index == 0)
        return Quoted(item) + ": no sample with this text in the voice prompt catalogue";
      codes[i] = Samples[index].id;
    }
    std::copy(codes.begin(), codes.end(), at);
    return std::nullopt;
  }

  TDeviceConfig& config_;
  std::vector<int> wholeLists_;
  std::vector<int> touchedLists_;
};

// Whether the field's value, given to set, gives back the field's bytes exactly.
bool ValueGivesBytes(const TDeviceConfig& config, const Field& f) {
  // The field's bytes are first overwritten with 0xA5 so no leftover byte of the original can make
  // the result match by chance; the field's own list is treated as whole, so no compaction or list
  // rule interferes.
  TDeviceConfig probe = config;
  std::memset(probe.Data() + f.offset, 0xA5, f.Size());
  Setter setter(probe, {f.list});
  // A value that Convert refuses cannot give back the bytes either, so the field then needs its
  // ".raw" form.
  if (setter.Convert(f, Get(config, f))) return false;
  const TDeviceConfig stored = AsWindowStores(probe);
  return std::memcmp(stored.Data() + f.offset, config.Data() + f.offset, f.Size()) == 0;
}

int PageOf(size_t offset) {
  // Record regions map to window pages: before the admin list 0, from the admin list up to the
  // first input 1, the inputs up to the first switch MSN 2, the rest 3.
  if (offset < cfg::Admins) return 0;
  if (offset < cfg::Inputs[0]) return 1;
  if (offset < cfg::SwitchMsns[0]) return 2;
  return 3;
}

// The lists whose every entry field is named (list choices as `show --json` gives them whole).
std::vector<int> WholeLists(const std::vector<std::string>& names) {
  std::vector<int> whole;
  // Lists run from the admin list to the last input's call list. A list is whole when every one of
  // its entry fields is among the names, e.g. all three fields of each admin entry for admins; a
  // field named by its ".raw" key counts too.
  for (int list = AdminList; list <= AdminList + static_cast<int>(cfg::Inputs.size()); ++list) {
    size_t given = 0, fields = 0;
    for (const Field& f : Fields()) {
      if (f.list != list) continue;
      ++fields;
      given += std::find(names.begin(), names.end(), f.name) != names.end();
    }
    if (given == fields) whole.push_back(list);
  }
  return whole;
}

}  // namespace

std::vector<std::string> ConfigFieldNames() {
  std::vector<std::string> names;
  for (const Field& f : Fields()) names.push_back(f.name);
  return names;
}

std::vector<std::string> ReservedFieldNames() {
  std::vector<std::string> names;
  for (const Reserved& r : ReservedRanges()) names.push_back(r.name);
  return names;
}

std::optional<JsonValue> GetConfigField(const TDeviceConfig& config, std::string_view name,
                                        std::string* errorText) {
  if (const Field* f = FindField(name)) return Get(config, *f);
  // A known field gives its value; otherwise a ".raw" or reserved name gives its bytes as hex.
  if (const auto key = FindByteKey(name))
    return JsonValue::String(Hex(config.Data() + key->offset, key->size));
  if (errorText) *errorText = UnknownField(name);
  return std::nullopt;
}

JsonValue ConfigToJson(const TDeviceConfig& config) {
  JsonValue object = JsonValue::Object();
  for (const Field& f : Fields()) object.Add(f.name, Get(config, f));
  // After the values come ".raw" keys, only for fields whose value would not store back to the
  // same bytes, and then every reserved range, so setting all keys of the object rebuilds the
  // record exactly.
  for (const Field& f : Fields())
    if (!ValueGivesBytes(config, f))
      object.Add(f.name + RawSuffix, JsonValue::String(Hex(config.Data() + f.offset, f.Size())));
  for (const Reserved& r : ReservedRanges())
    object.Add(r.name, JsonValue::String(Hex(config.Data() + r.offset, r.size)));
  return object;
}

std::vector<FieldChange> CompareFields(const TDeviceConfig& a, const TDeviceConfig& b) {
  std::vector<FieldChange> changes;
  auto differs = [&](size_t offset, size_t size) {
    return std::memcmp(a.Data() + offset, b.Data() + offset, size) != 0;
  };
  std::vector<std::pair<size_t, FieldChange>> found;
  // Fields and reserved ranges are collected separately; the sort by offset puts both into record
  // order, and each change carries the bytes as hex beside the values.
  for (const Field& f : Fields())
    if (differs(f.offset, f.Size()))
      found.push_back({f.offset, {f.name, PageOf(f.offset), Get(a, f), Get(b, f),
                                  Hex(a.Data() + f.offset, f.Size()),
                                  Hex(b.Data() + f.offset, f.Size())}});
  for (const Reserved& r : ReservedRanges()) {
    if (!differs(r.offset, r.size)) continue;
    const std::string before = Hex(a.Data() + r.offset, r.size);
    const std::string after = Hex(b.Data() + r.offset, r.size);
    // Reserved ranges have no value of their own, so their hex text stands for both the value and
    // the bytes.
    found.push_back({r.offset, {r.name, PageOf(r.offset), JsonValue::String(before),
                                JsonValue::String(after), before, after}});
  }
  std::stable_sort(found.begin(), found.end(),
                   [](const auto& x, const auto& y) { return x.first < y.first; });
  for (auto& [offset, change] : found) changes.push_back(std::move(change));
  return changes;
}

std::vector<FieldChange> WindowChanges(const TDeviceConfig& config) {
  // What AsWindowStores would change in the record, in the same form as any comparison.
  return CompareFields(config, AsWindowStores(config));
}

bool SetConfigFields(TDeviceConfig& config, const std::vector<FieldAssignment>& assignments,
                     std::string* errorText, std::vector<std::string>* notes) {
  auto fail = [&](const std::string& error) {
    if (errorText) *errorText = error;
    return false;
  };
  // Bytes given as they are ("FIELD.raw", "reserved.A-B") go in last and stand for their field.
  std::vector<std::pair<ByteKey, std::vector<uint8_t>>> raws;
  std::vector<std::string> named;
  // First pass: known names are only collected; byte keys must give exactly the key's size in hex,
  // e.g. "ring_time.raw" needs two hex digits.
  for (const FieldAssignment& a : assignments) {
    if (FindField(a.name)) {
      named.push_back(a.name);
      continue;
    }
    const auto key = FindByteKey(a.name);
    if (!key) return fail(UnknownField(a.name));
    const auto bytes = a.value.kind() == JsonValue::Kind::String
                           ? FromHex(a.value.AsString())
                           : std::nullopt;
    if (!bytes || bytes->size() != key->size)
      return fail(a.name + ": " + Quoted(FieldValueText(a.value)) + " is not " +
                  std::to_string(key->size) + " bytes in hex (" +
                  std::to_string(2 * key->size) + " digits 0-9, a-f)");
    raws.push_back({*key, *bytes});
    // A field given by its bytes counts as named for WholeLists, so its list may be treated as
    // whole.
    if (key->field) named.push_back(key->field->name);
  }
  auto hasRaw = [&](const Field& f) {
    return std::any_of(raws.begin(), raws.end(),
                       [&](const auto& r) { return r.first.field == &f; });
  };

  // All changes go to a copy; any failure returns before `config` is touched.
  TDeviceConfig work = config;
  Setter setter(work, WholeLists(named));
  bool prefixAssigned = false;
  std::vector<const Field*> assigned;
  for (const FieldAssignment& a : assignments) {
    const Field* f = FindField(a.name);
    // A field that also has a ".raw" assignment takes its bytes from there, so its named value is
    // ignored.
    if (!f || hasRaw(*f)) continue;
    if (FieldValueText(Get(work, *f)) == FieldValueText(a.value)) {
      // No change: a record's own values pass even where the window would differ; bytes that
      // read as the value (a flag byte of 7 for true) take the value's own bytes.
      TDeviceConfig probe = work;
      // The value is converted on a separate probe and copied back only if it converts; the field
      // is not added to `assigned`, so AsWindowStores does not rewrite it.
      if (!Setter(probe, {f->list}).Convert(*f, a.value))
        std::memcpy(work.Data() + f->offset, probe.Data() + f->offset, f->Size());
      continue;
    }
    // The first failing assignment stops the set and the error names its field.
    if (auto why = setter.Apply(*f, a.value)) return fail(a.name + ": " + *why);
    prefixAssigned = prefixAssigned || a.name == "pbx.prefix";
    assigned.push_back(f);
  }
  if (auto error = setter.Finish(prefixAssigned)) return fail(*error);
  // The values given are stored as the window would store them.
  const TDeviceConfig stored = AsWindowStores(work);
  // Only the fields assigned here take the window's stored form; other bytes of `work` stay as
  // they were, and each adjusted field gets a note with both values.
  for (const Field* f : assigned) {
    if (std::memcmp(stored.Data() + f->offset, work.Data() + f->offset, f->Size()) == 0) continue;
    if (notes)
      notes->push_back(f->name + ": " + Quoted(FieldValueText(Get(work, *f))) + " is stored as " +
                       Quoted(FieldValueText(Get(stored, *f))) + ", as the window stores it");
    std::memcpy(work.Data() + f->offset, stored.Data() + f->offset, f->Size());
  }
  // Byte assignments go in last and overwrite anything the named values or the window's storing
  // did to those bytes.
  for (const auto& [key, bytes] : raws) std::memcpy(work.Data() + key.offset, bytes.data(), key.size);
  config = work;
  return true;
}

std::optional<FieldAssignment> ParseFieldAssignment(std::string_view text) {
  // Splits at the first '=': "a=b=c" gives name "a" and value "b=c", "name=" gives an empty value,
  // and a text with no name before '=' or no '=' at all is not an assignment.
  const size_t eq = text.find('=');
  if (eq == std::string_view::npos || eq == 0) return std::nullopt;
  return FieldAssignment{std::string(text.substr(0, eq)),
                         JsonValue::String(std::string(text.substr(eq + 1)))};
}

// The text the setters parse and that values are compared by: null is empty, an array is its items
// joined by commas ([3,7] gives "3,7", which SetMessage splits back), and an object is written as
// JSON.
std::string FieldValueText(const JsonValue& value) {
  switch (value.kind()) {
    case JsonValue::Kind::Null:
      return {};
    case JsonValue::Kind::Bool:
      return value.AsBool() ? "true" : "false";
    case JsonValue::Kind::Number:
      return value.NumberText();
    case JsonValue::Kind::String:
      return value.AsString();
    case JsonValue::Kind::Array: {
      std::string text;
      for (const JsonValue& item : value.Items())
        text += (text.empty() ? "" : ",") + FieldValueText(item);
      return text;
    }
    case JsonValue::Kind::Object:
      return value.Write();
  }
  return {};
}

}  // namespace varnex
