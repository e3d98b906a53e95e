#include "ConfigCompare.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <initializer_list>

#include "AlarmTexts.h"

namespace varnex {

namespace {

constexpr const char* Empty = "(leer)";

std::string Quoted(const std::string& text) {
  return "„" + text + "“";
}

std::string ShownText(const std::string& text, bool quoted) {
  if (text.empty()) return Empty;
  return quoted ? Quoted(text) : text;
}

std::string FlagText(uint8_t value) {
  if (value == 0) return "nein";
  return value == 1 ? "ja" : "ja (Wert " + std::to_string(value) + ")";
}

std::string Named(uint8_t value, std::initializer_list<const char*> names) {
  if (value < names.size()) return names.begin()[value];
  return "Wert " + std::to_string(value);
}

std::string DelayText(uint8_t seconds) {
  switch (seconds) {
    case 0:
      return "sofort alarmieren";
    case 5:
      return "nach 5 sek. alarmieren";
    case 10:
      return "nach 10 sek. alarmieren";
    case 20:
      return "nach 20 sek. alarmieren";
    default:
      return "Wert " + std::to_string(seconds);
  }
}

// As the switch outputs dialog words it.
std::string ActionText(size_t output, uint8_t action, uint8_t param) {
  switch (action) {
    case 0:
      return "keine";
    case 1:
      return "Ausgang wechselt";
    case 2:
      return "Ausgang " + std::to_string(output + 1) + " geht " + (param == 1 ? "an" : "aus");
    case 3:
      if (param >= 1 && param <= 4)
        return "Ausgang gibt Impuls von " + Named(param, {"", "500", "1000", "2000", "5000"}) +
               " ms";
      return "Ausgang gibt Impuls (Wert " + std::to_string(param) + ")";
    default:
      return "Wert " + std::to_string(action);
  }
}

// The number as the dialogs show it: "+" country "-" area "-" subscriber.
std::string NumberText(TConstPhoneNumber number) {
  if (number.Country().empty() && number.Area().empty() && number.Subscriber().empty())
    return Empty;
  return "+" + number.Country() + "-" + number.Area() + "-" + number.Subscriber();
}

std::string CodesText(const uint8_t* codes, size_t count) {
  std::string text;
  for (size_t i = 0; i < count && codes[i]; ++i)
    text += (text.empty() ? "" : " ") + std::to_string(codes[i]);
  return text.empty() ? Empty : text;
}

std::string RangeText(size_t offset, size_t size) {
  return "reservierte Bytes " + std::to_string(offset) + "–" + std::to_string(offset + size - 1);
}

class Comparer {
 public:
  Comparer(const TDeviceConfig& before, const TDeviceConfig& after)
      : a_(before.Data()), b_(after.Data()) {}

  std::vector<ConfigDifference> Run() {
    Text("Geräterufnummer (MSN)", 0, cfg::Msn, false);
    Text("Ländercode", 0, cfg::CountryCode, false);
    Text("Internat. Vorwahl Prefix", 0, cfg::IntlPrefix, false);
    Text("Nationale Vorwahl", 0, cfg::NationalPrefix, false);
    Text("Amtsholung", 0, cfg::PbxPrefix, false);
    Flag("Nebenstelle", cfg::PbxMode);
    Flag("Im Alarmfall belegte ISDN Leitungen freimachen", cfg::FreeLinesOnAlarm);
    Flag("Nach Stromausfall Alarmlisten benachrichtigen", cfg::PowerFailNotify);
    Value("Klingeldauer", cfg::RingTime, [](uint8_t v) { return std::to_string(v) + " Sekunden"; });
    Reserved(cfg::ReservedAfterRingTime);
    PhoneList("Administrator", cfg::Admins);
    Flag("Beliebige Anrufer per DTMF-Code", cfg::AnyCallerAllowed);
    Text("DTMF-Code", 0, cfg::DtmfCode, false);
    Reserved(cfg::ReservedAfterDtmfCode);
    for (size_t i = 0; i < cfg::Inputs.size(); ++i) Input(i);
    for (size_t i = 0; i < cfg::InputSwitches.size(); ++i) {
      const size_t base = cfg::InputSwitches[i];
      Value(InputName(i) + ": Schaltausgang", base + alarm_switch::Outputs, [](uint8_t v) {
        return Named(v, {"keinen", "Ausgang1", "Ausgang2", "Ausgang1+2"});
      });
      Reserved({base + alarm_switch::Reserved.Offset, alarm_switch::Reserved.Size});
    }
    Reserved(cfg::ReservedAfterSwitches);
    for (size_t i = 0; i < cfg::SwitchMsns.size(); ++i) SwitchOutput(i);
    Reserved(cfg::ReservedTail);
    return std::move(out_);
  }

 private:
  static std::string InputName(size_t i) { return "Alarmeingang " + std::to_string(i + 1); }

  bool Same(size_t offset, size_t size) const {
    return std::memcmp(a_ + offset, b_ + offset, size) == 0;
  }

  // Two value texts that look alike although their bytes differ get the raw detail added.
  void Add(std::string field, std::string before, std::string after, const std::string& rawBefore,
           const std::string& rawAfter) {
    if (before == after) {
      before += " (" + rawBefore + ")";
      after += " (" + rawAfter + ")";
    }
    out_.push_back({std::move(field), std::move(before), std::move(after)});
  }

  void Text(const std::string& field, size_t base, TextField f, bool quoted) {
    const size_t at = base + f.Offset;
    if (Same(at, f.Size())) return;
    Add(field, ShownText(UnpackText(a_ + at, f.Width), quoted),
        ShownText(UnpackText(b_ + at, f.Width), quoted), "Bytes " + CodesOf(a_ + at, f.Size()),
        "Bytes " + CodesOf(b_ + at, f.Size()));
  }

  template <typename Describe>
  void Value(const std::string& field, size_t at, Describe describe) {
    if (a_[at] == b_[at]) return;
    Add(field, describe(a_[at]), describe(b_[at]), "Wert " + std::to_string(a_[at]),
        "Wert " + std::to_string(b_[at]));
  }

  void Flag(const std::string& field, size_t at) { Value(field, at, FlagText); }

  void Reserved(ByteRange range) {
    if (!Same(range.Offset, range.Size))
      out_.push_back({RangeText(range.Offset, range.Size), {}, {}});
  }

  static std::string CodesOf(const uint8_t* bytes, size_t count) {
    std::string text;
    for (size_t i = 0; i < count; ++i) text += (i ? " " : "") + std::to_string(bytes[i]);
    return text;
  }

  static bool Blank(const uint8_t* entry) {
    return std::all_of(entry, entry + phone_entry::Size, [](uint8_t b) { return b == 0; });
  }

  static std::string EntryText(const uint8_t* entry) {
    if (Blank(entry)) return Empty;
    const TConstPhoneEntry e(entry);
    return ShownText(e.Name(), true) + " " + NumberText(e.Phone()) +
           (e.Active() ? ", aktiv" : ", nicht aktiv");
  }

  // Entries that only changed places are told as moves; what is left is compared place by place.
  void PhoneList(const std::string& label, size_t base) {
    if (Same(base, PhoneListSize)) return;
    const auto entryA = [&](size_t k) { return a_ + base + k * phone_entry::Size; };
    const auto entryB = [&](size_t k) { return b_ + base + k * phone_entry::Size; };
    const auto changed = [&](size_t k) {
      return !Same(base + k * phone_entry::Size, phone_entry::Size);
    };
    std::array<int, cfg::ListEntries> movedTo;
    std::array<bool, cfg::ListEntries> arrived{};
    movedTo.fill(-1);
    for (size_t i = 0; i < cfg::ListEntries; ++i) {
      if (!changed(i) || TConstPhoneEntry(entryA(i)).Name().empty()) continue;
      for (size_t j = 0; j < cfg::ListEntries; ++j) {
        if (j == i || arrived[j] || !changed(j)) continue;
        if (std::memcmp(entryA(i), entryB(j), phone_entry::Size) != 0) continue;
        movedTo[i] = static_cast<int>(j);
        arrived[j] = true;
        break;
      }
    }
    for (size_t k = 0; k < cfg::ListEntries; ++k) {
      if (!changed(k)) continue;
      const std::string place = label + " " + std::to_string(k + 1);
      const bool gone = movedTo[k] >= 0;
      if (gone) {
        out_.push_back({label + " " + Quoted(TConstPhoneEntry(entryA(k)).Name()),
                        "Platz " + std::to_string(k + 1),
                        "Platz " + std::to_string(movedTo[k] + 1)});
      }
      // A whole entry is told only when a named one came or went; else field by field.
      const bool came = Blank(entryA(k)) && TConstPhoneEntry(entryB(k)).Used();
      const bool went = Blank(entryB(k)) && TConstPhoneEntry(entryA(k)).Used();
      if (!gone && !arrived[k] && !came && !went) {
        const size_t at = base + k * phone_entry::Size;
        Text(place + ": Name", at, phone_entry::Name, true);
        if (!Same(at + phone_entry::Phone, phone_number::Size)) {
          const TConstPhoneNumber x(entryA(k) + phone_entry::Phone);
          const TConstPhoneNumber y(entryB(k) + phone_entry::Phone);
          Add(place + ": Rufnummer", NumberText(x), NumberText(y),
              "Bytes " + CodesOf(x.Data(), phone_number::Size),
              "Bytes " + CodesOf(y.Data(), phone_number::Size));
        }
        Flag(place + ": aktiv", at + phone_entry::Active);
        continue;
      }
      // The place lost its entry, got a new one, or both.
      if (!gone && !Blank(entryA(k)))
        out_.push_back(
            {place, EntryText(entryA(k)), arrived[k] ? "(entfernt)" : EntryText(entryB(k))});
      if (!arrived[k] && !Blank(entryB(k)) && (gone || Blank(entryA(k))))
        out_.push_back({place, Empty, EntryText(entryB(k))});
    }
  }

  void Input(size_t i) {
    const size_t base = cfg::Inputs[i];
    const std::string name = InputName(i);
    Value(name + ": Auslösung", base + alarm_input::Trigger, [](uint8_t v) {
      return Named(v, {"nie", "Öffner", "Schliesser"});
    });
    Value(name + ": Verzögerung", base + alarm_input::AlarmDelay, DelayText);
    Flag(name + ": Anrufliste bis zum Ende durchlaufen", base + alarm_input::RunToEnd);
    Value(name + ": Durchläufe", base + alarm_input::Passes,
          [](uint8_t v) { return std::to_string(v); });
    PhoneList(name + ": Anrufliste", base + alarm_input::CallList);
    const size_t text = base + alarm_input::AlarmText;
    if (!Same(text, alarm_input::AlarmTextSize)) {
      const auto words = [](const uint8_t* codes) {
        std::string spoken = AlarmTextWords(codes);
        while (!spoken.empty() && spoken.back() == ' ') spoken.pop_back();
        return ShownText(spoken, true);
      };
      const std::string codesA = CodesText(a_ + text, alarm_input::AlarmTextSize);
      const std::string codesB = CodesText(b_ + text, alarm_input::AlarmTextSize);
      Add(name + ": Alarmtext", words(a_ + text), words(b_ + text),
          codesA != codesB ? "Codes " + codesA
                           : "Bytes " + CodesOf(a_ + text, alarm_input::AlarmTextSize),
          codesA != codesB ? "Codes " + codesB
                           : "Bytes " + CodesOf(b_ + text, alarm_input::AlarmTextSize));
    }
  }

  void SwitchOutput(size_t i) {
    const size_t base = cfg::SwitchMsns[i];
    const std::string name = "Schaltausgang " + std::to_string(i + 1);
    Text(name + ": MSN", base, switch_msn::Msn, false);
    const size_t action = base + switch_msn::Action;
    if (Same(action, 2)) return;
    const auto raw = [&](const uint8_t* r) {
      return "Aktion " + std::to_string(r[action]) + ", Parameter " + std::to_string(r[action + 1]);
    };
    Add(name + ": Aktion", ActionText(i, a_[action], a_[action + 1]),
        ActionText(i, b_[action], b_[action + 1]), raw(a_), raw(b_));
  }

  const uint8_t* a_;
  const uint8_t* b_;
  std::vector<ConfigDifference> out_;
};

}  // namespace

std::string ConfigDifference::Line() const {
  if (before.empty() && after.empty()) return field + " verschieden";
  // "Administrator 3: Rufnummer +49-30-1234 → ...", but "Geräterufnummer (MSN): 0815 → ..."
  const bool grouped = field.find(": ") != std::string::npos;
  return field + (grouped ? " " : ": ") + before + " → " + after;
}

std::vector<ConfigDifference> CompareConfigs(const TDeviceConfig& before,
                                             const TDeviceConfig& after) {
  if (before == after) return {};
  return Comparer(before, after).Run();
}

std::vector<std::string> DifferenceLines(const TDeviceConfig& before, const TDeviceConfig& after) {
  std::vector<std::string> lines;
  for (const auto& d : CompareConfigs(before, after)) lines.push_back(d.Line());
  return lines;
}

}  // namespace varnex
