/*
 * Compares two device configuration images range by range and describes each difference as a
 * ConfigDifference. It carries German strings for lines plus a TShownText for the window. Comparer
 * keeps pointers to both images' bytes, and Run walks the layout in a fixed order: general
 * settings, administrators, alarm inputs, input switches and switch outputs, checking the reserved
 * ranges between them too. Each field helper skips equal bytes, words the two values and passes
 * them through Add and Difference into out_. CompareConfigs skips the walk for equal
 * configurations; DifferenceLines and DifferenceTexts keep only the German line or the shown text.
 */
#include "ConfigCompare.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <initializer_list>

#include "AlarmTexts.h"
#include "TextMark.h"

namespace varnex {

namespace {

// The comparison's texts: the window shows them translated, the lines keep the German.

TShownText Empty() {
  return Composed(VX_TRANSLATE_NOOP("Host", "(leer)"));
}

TShownText Number(size_t n) {
  return Verbatim(std::to_string(n));
}

TShownText Quoted(const std::string& text) {
  return Composed(VX_TRANSLATE_NOOP("Host", "„%1“"), {Verbatim(text)});
}

TShownText ShownValue(const std::string& text, bool quoted) {
  if (text.empty()) return Empty();
  return quoted ? Quoted(text) : Verbatim(text);
}

TShownText ValueText(size_t value) {
  return Composed(VX_TRANSLATE_NOOP("Host", "Wert %1"), {Number(value)});
}

TShownText FlagText(uint8_t value) {
  // 0 is "nein" and 1 "ja". Any other value still reads as yes, with its number: 3 gives "ja (Wert
  // 3)".
  if (value == 0) return Composed(VX_TRANSLATE_NOOP("Host", "nein"));
  return value == 1 ? Composed(VX_TRANSLATE_NOOP("Host", "ja"))
                    : Composed(VX_TRANSLATE_NOOP("Host", "ja (Wert %1)"), {Number(value)});
}

TShownText Named(uint8_t value, std::initializer_list<const char*> names) {
  // The value indexes the name list, and past its end the raw number is shown: a trigger byte of 2
  // is "Schliesser", 5 is "Wert 5".
  if (value < names.size()) return Composed(names.begin()[value]);
  return ValueText(value);
}

TShownText DelayText(uint8_t seconds) {
  // Only the four delays the dialog offers get words; any other byte, say 15, falls back to "Wert
  // 15".
  switch (seconds) {
    case 0:
      return Composed(VX_TRANSLATE_NOOP("Host", "sofort alarmieren"));
    case 5:
      return Composed(VX_TRANSLATE_NOOP("Host", "nach 5 sek. alarmieren"));
    case 10:
      return Composed(VX_TRANSLATE_NOOP("Host", "nach 10 sek. alarmieren"));
    case 20:
      return Composed(VX_TRANSLATE_NOOP("Host", "nach 20 sek. alarmieren"));
    default:
      return ValueText(seconds);
  }
}

// Indexed by the pulse parameter 1–4. Slot 0 is never reached because ActionText checks the range
// first.
constexpr const char* PulseMs[] = {"", "500", "1000", "2000", "5000"};

// As the switch outputs dialog words it.
TShownText ActionText(size_t output, uint8_t action, uint8_t param) {
  switch (action) {
    case 0:
      return Composed(VX_TRANSLATE_NOOP("Host", "keine"));
    case 1:
      return Composed(VX_TRANSLATE_NOOP("Host", "Ausgang wechselt"));
    case 2:
      // Any parameter other than 1 reads as off, and the output is shown 1-based: output index 0
      // with parameter 1 gives "Ausgang 1 geht an".
      return Composed(param == 1 ? VX_TRANSLATE_NOOP("Host", "Ausgang %1 geht an")
                                 : VX_TRANSLATE_NOOP("Host", "Ausgang %1 geht aus"),
                      {Number(output + 1)});
    case 3:
      // Parameter 3 reads "Ausgang gibt Impuls von 2000 ms"; values outside 1–4 show the number
      // instead.
      if (param >= 1 && param <= 4)
        return Composed(VX_TRANSLATE_NOOP("Host", "Ausgang gibt Impuls von %1 ms"),
                        {Verbatim(PulseMs[param])});
      return Composed(VX_TRANSLATE_NOOP("Host", "Ausgang gibt Impuls (Wert %1)"), {Number(param)});
    default:
      return ValueText(action);
  }
}

// The number as the dialogs show it: "+" country "-" area "-" subscriber.
TShownText NumberText(TConstPhoneNumber number) {
  // Only a fully empty number counts as empty. A partial one keeps its separators: country "1", no
  // area and subscriber "23" give "+1--23".
  if (number.Country().empty() && number.Area().empty() && number.Subscriber().empty())
    return Empty();
  return Verbatim("+" + number.Country() + "-" + number.Area() + "-" + number.Subscriber());
}

std::string CodesText(const uint8_t* codes, size_t count) {
  std::string text;
  // Stops at the first zero code, so codes 5, 7, 0, 9 list as "5 7".
  for (size_t i = 0; i < count && codes[i]; ++i)
    text += (text.empty() ? "" : " ") + std::to_string(codes[i]);
  return text;
}

TShownText RangeText(size_t offset, size_t size) {
  // The end is inclusive: offset 10 with size 4 gives "10–13".
  return Composed(VX_TRANSLATE_NOOP("Host", "reservierte Bytes %1–%2"),
                  {Number(offset), Number(offset + size - 1)});
}

// "Alarmeingang 1: Verzögerung": a part of a group.
TShownText Part(const TShownText& group, const char* part) {
  return Composed(part, {group});
}

// A field and its values, the German beside the shown texts.
ConfigDifference Difference(TShownText field, TShownText before, TShownText after) {
  ConfigDifference d{field.German(), before.German(), after.German(), {}};
  // Reserved ranges pass empty values, so only the field is named, with "verschieden".
  if (d.before.empty() && d.after.empty()) {
    d.text = Composed(VX_TRANSLATE_NOOP("Host", "%1 verschieden"), {std::move(field)});
  } else {
    // "Administrator 3: Rufnummer +49-30-1234 → ...", but "Geräterufnummer (MSN): 0815 → ..."
    const bool grouped = d.field.find(": ") != std::string::npos;
    // The choice of format depends on the German field, so translation never changes which format
    // is picked.
    d.text = Composed(grouped ? "%1 %2 → %3" : "%1: %2 → %3",
                      {std::move(field), std::move(before), std::move(after)});
  }
  return d;
}

class Comparer {
 public:
  Comparer(const TDeviceConfig& before, const TDeviceConfig& after)
      : a_(before.Data()), b_(after.Data()) {}

  std::vector<ConfigDifference> Run() {
    Text(Composed(VX_TRANSLATE_NOOP("Host", "Geräterufnummer (MSN)")), 0, cfg::Msn, false);
    Text(Composed(VX_TRANSLATE_NOOP("Host", "Ländercode")), 0, cfg::CountryCode, false);
    Text(Composed(VX_TRANSLATE_NOOP("Host", "Internat. Vorwahl Prefix")), 0, cfg::IntlPrefix,
         false);
    Text(Composed(VX_TRANSLATE_NOOP("Host", "Nationale Vorwahl")), 0, cfg::NationalPrefix, false);
    Text(Composed(VX_TRANSLATE_NOOP("Host", "Amtsholung")), 0, cfg::PbxPrefix, false);
    Flag(Composed(VX_TRANSLATE_NOOP("Host", "Nebenstelle")), cfg::PbxMode);
    Flag(Composed(VX_TRANSLATE_NOOP("Host", "Im Alarmfall belegte ISDN Leitungen freimachen")),
         cfg::FreeLinesOnAlarm);
    Flag(Composed(VX_TRANSLATE_NOOP("Host", "Nach Stromausfall Alarmlisten benachrichtigen")),
         cfg::PowerFailNotify);
    Value(Composed(VX_TRANSLATE_NOOP("Host", "Klingeldauer")), cfg::RingTime, [](uint8_t v) {
      return Composed(VX_TRANSLATE_NOOP("Host", "%1 Sekunden"), {Number(v)});
    });
    Reserved(cfg::ReservedAfterRingTime);
    PhoneList(Composed(VX_TRANSLATE_NOOP("Host", "Administrator")), cfg::Admins);
    Flag(Composed(VX_TRANSLATE_NOOP("Host", "Beliebige Anrufer per DTMF-Code")),
         cfg::AnyCallerAllowed);
    Text(Composed(VX_TRANSLATE_NOOP("Host", "DTMF-Code")), 0, cfg::DtmfCode, false);
    Reserved(cfg::ReservedAfterDtmfCode);
    for (size_t i = 0; i < cfg::Inputs.size(); ++i) Input(i);
    for (size_t i = 0; i < cfg::InputSwitches.size(); ++i) {
      const size_t base = cfg::InputSwitches[i];
      Value(Part(InputName(i), VX_TRANSLATE_NOOP("Host", "%1: Schaltausgang")),
            base + alarm_switch::Outputs, [](uint8_t v) {
              return Named(
                  v,
                  {VX_TRANSLATE_NOOP("Host", "keinen"), VX_TRANSLATE_NOOP("Host", "Ausgang1"),
                   VX_TRANSLATE_NOOP("Host", "Ausgang2"), VX_TRANSLATE_NOOP("Host", "Ausgang1+2")});
            });
      Reserved({base + alarm_switch::Reserved.Offset, alarm_switch::Reserved.Size});
    }
    Reserved(cfg::ReservedAfterSwitches);
    for (size_t i = 0; i < cfg::SwitchMsns.size(); ++i) SwitchOutput(i);
    Reserved(cfg::ReservedTail);
    return std::move(out_);
  }

 private:
  static TShownText InputName(size_t i) {
    return Composed(VX_TRANSLATE_NOOP("Host", "Alarmeingang %1"), {Number(i + 1)});
  }

  bool Same(size_t offset, size_t size) const {
    return std::memcmp(a_ + offset, b_ + offset, size) == 0;
  }

  // Two value texts that look alike although their bytes differ get the raw detail added.
  void Add(TShownText field, TShownText before, TShownText after, TShownText rawBefore,
           TShownText rawAfter) {
    // Different bytes can read alike: action 2 with parameter 0 and action 2 with parameter 2 both
    // read "Ausgang 1 geht aus". Each side then gets its raw detail appended, as "… (Aktion 2,
    // Parameter 0)".
    if (before.German() == after.German()) {
      before = Composed("%1 (%2)", {std::move(before), std::move(rawBefore)});
      after = Composed("%1 (%2)", {std::move(after), std::move(rawAfter)});
    }
    out_.push_back(Difference(std::move(field), std::move(before), std::move(after)));
  }

  void Text(const TShownText& field, size_t base, TextField f, bool quoted) {
    const size_t at = base + f.Offset;
    // The whole stored field of f.Size() bytes is compared, while the text is unpacked with
    // f.Width; the raw fallback lists every stored byte.
    if (Same(at, f.Size())) return;
    Add(field, ShownValue(UnpackText(a_ + at, f.Width), quoted),
        ShownValue(UnpackText(b_ + at, f.Width), quoted), BytesText(a_ + at, f.Size()),
        BytesText(b_ + at, f.Size()));
  }

  template <typename Describe>
  void Value(const TShownText& field, size_t at, Describe describe) {
    // Compares a single byte; Flag is this with FlagText as the describer.
    if (a_[at] == b_[at]) return;
    Add(field, describe(a_[at]), describe(b_[at]), ValueText(a_[at]), ValueText(b_[at]));
  }

  void Flag(const TShownText& field, size_t at) { Value(field, at, FlagText); }

  void Reserved(ByteRange range) {
    // A changed reserved range is reported once as a whole, without its values.
    if (!Same(range.Offset, range.Size))
      out_.push_back(Difference(RangeText(range.Offset, range.Size), Verbatim({}), Verbatim({})));
  }

  static TShownText BytesText(const uint8_t* bytes, size_t count) {
    std::string text;
    for (size_t i = 0; i < count; ++i) text += (i ? " " : "") + std::to_string(bytes[i]);
    return Composed(VX_TRANSLATE_NOOP("Host", "Bytes %1"), {Verbatim(text)});
  }

  static bool Blank(const uint8_t* entry) {
    return std::all_of(entry, entry + phone_entry::Size, [](uint8_t b) { return b == 0; });
  }

  static TShownText EntryText(const uint8_t* entry) {
    if (Blank(entry)) return Empty();
    const TConstPhoneEntry e(entry);
    return Composed(e.Active() ? VX_TRANSLATE_NOOP("Host", "%1 %2, aktiv")
                               : VX_TRANSLATE_NOOP("Host", "%1 %2, nicht aktiv"),
                    {ShownValue(e.Name(), true), NumberText(e.Phone())});
  }

  static TShownText Place(size_t k) {
    return Composed(VX_TRANSLATE_NOOP("Host", "Platz %1"), {Number(k + 1)});
  }

  // Entries that only changed places are told as moves; what is left is compared place by place.
  void PhoneList(const TShownText& label, size_t base) {
    // Equal lists produce nothing; otherwise only changed places are examined.
    if (Same(base, PhoneListSize)) return;
    const auto entryA = [&](size_t k) { return a_ + base + k * phone_entry::Size; };
    const auto entryB = [&](size_t k) { return b_ + base + k * phone_entry::Size; };
    const auto changed = [&](size_t k) {
      return !Same(base + k * phone_entry::Size, phone_entry::Size);
    };
    std::array<int, cfg::ListEntries> movedTo;
    std::array<bool, cfg::ListEntries> arrived{};
    movedTo.fill(-1);
    // First pass pairs moves. A changed place whose old entry is named is matched to the first
    // other unclaimed changed place whose new bytes equal that old entry exactly. arrived[] keeps
    // two entries from moving into one place.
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
    // If places 1 and 2 swap two named entries, each is matched with the other. Both are reported
    // as moves, "Platz 1 → Platz 2" and back, and nothing else is reported for them.
    for (size_t k = 0; k < cfg::ListEntries; ++k) {
      if (!changed(k)) continue;
      const TShownText place = Composed("%1 %2", {label, Number(k + 1)});
      const bool gone = movedTo[k] >= 0;
      if (gone) {
        out_.push_back(
            Difference(Composed("%1 %2", {label, Quoted(TConstPhoneEntry(entryA(k)).Name())}),
                       Place(k), Place(static_cast<size_t>(movedTo[k]))));
      }
      // A whole entry is told only when a named one came or went; else field by field.
      const bool came = Blank(entryA(k)) && TConstPhoneEntry(entryB(k)).Used();
      const bool went = Blank(entryB(k)) && TConstPhoneEntry(entryA(k)).Used();
      // With no move involved and no named entry coming or going, name, number and active flag are
      // compared separately, each only when its own bytes changed.
      if (!gone && !arrived[k] && !came && !went) {
        const size_t at = base + k * phone_entry::Size;
        Text(Part(place, VX_TRANSLATE_NOOP("Host", "%1: Name")), at, phone_entry::Name, true);
        if (!Same(at + phone_entry::Phone, phone_number::Size)) {
          const TConstPhoneNumber x(entryA(k) + phone_entry::Phone);
          const TConstPhoneNumber y(entryB(k) + phone_entry::Phone);
          Add(Part(place, VX_TRANSLATE_NOOP("Host", "%1: Rufnummer")), NumberText(x), NumberText(y),
              BytesText(x.Data(), phone_number::Size), BytesText(y.Data(), phone_number::Size));
        }
        Flag(Part(place, VX_TRANSLATE_NOOP("Host", "%1: aktiv")), at + phone_entry::Active);
        continue;
      }
      // The place lost its entry, got a new one, or both.
      if (!gone && !Blank(entryA(k)))
        out_.push_back(Difference(
            place, EntryText(entryA(k)),
            arrived[k] ? Composed(VX_TRANSLATE_NOOP("Host", "(entfernt)")) : EntryText(entryB(k))));
      // Just above, a remaining old entry is reported against "(entfernt)" when a moved entry
      // arrived here, since that move is already reported; otherwise it is reported against the
      // new entry. The new entry gets its own line from "(leer)" only when it did not arrive by a
      // move and was not already shown in that line.
      if (!arrived[k] && !Blank(entryB(k)) && (gone || Blank(entryA(k))))
        out_.push_back(Difference(place, Empty(), EntryText(entryB(k))));
    }
  }

  void Input(size_t i) {
    const size_t base = cfg::Inputs[i];
    const TShownText name = InputName(i);
    Value(Part(name, VX_TRANSLATE_NOOP("Host", "%1: Auslösung")), base + alarm_input::Trigger,
          [](uint8_t v) {
            return Named(v, {VX_TRANSLATE_NOOP("Host", "nie"), VX_TRANSLATE_NOOP("Host", "Öffner"),
                             VX_TRANSLATE_NOOP("Host", "Schliesser")});
          });
    Value(Part(name, VX_TRANSLATE_NOOP("Host", "%1: Verzögerung")), base + alarm_input::AlarmDelay,
          DelayText);
    Flag(Part(name, VX_TRANSLATE_NOOP("Host", "%1: Anrufliste bis zum Ende durchlaufen")),
         base + alarm_input::RunToEnd);
    Value(Part(name, VX_TRANSLATE_NOOP("Host", "%1: Durchläufe")), base + alarm_input::Passes,
          [](uint8_t v) { return Number(v); });
    PhoneList(Part(name, VX_TRANSLATE_NOOP("Host", "%1: Anrufliste")),
              base + alarm_input::CallList);
    const size_t text = base + alarm_input::AlarmText;
    if (!Same(text, alarm_input::AlarmTextSize)) {
      // The words are the voice prompt catalogue's, in the catalogue's language.
      const auto words = [](const uint8_t* codes) {
        // Trailing spaces are dropped before the words are compared and shown.
        std::string spoken = AlarmTextWords(codes);
        while (!spoken.empty() && spoken.back() == ' ') spoken.pop_back();
        return ShownValue(spoken, true);
      };
      const std::string codesA = CodesText(a_ + text, alarm_input::AlarmTextSize);
      const std::string codesB = CodesText(b_ + text, alarm_input::AlarmTextSize);
      const auto raw = [&](const uint8_t* codes, const std::string& listed) {
        // When the code lists match, the difference lies past the first zero code, so the raw
        // bytes are shown instead of the equal lists.
        if (codesA == codesB) return BytesText(codes, alarm_input::AlarmTextSize);
        return Composed(VX_TRANSLATE_NOOP("Host", "Codes %1"),
                        {listed.empty() ? Empty() : Verbatim(listed)});
      };
      Add(Part(name, VX_TRANSLATE_NOOP("Host", "%1: Alarmtext")), words(a_ + text),
          words(b_ + text), raw(a_ + text, codesA), raw(b_ + text, codesB));
    }
  }

  void SwitchOutput(size_t i) {
    const size_t base = cfg::SwitchMsns[i];
    const TShownText name =
        Composed(VX_TRANSLATE_NOOP("Host", "Schaltausgang %1"), {Number(i + 1)});
    Text(Part(name, VX_TRANSLATE_NOOP("Host", "%1: MSN")), base, switch_msn::Msn, false);
    const size_t action = base + switch_msn::Action;
    // The action and its parameter are two adjacent bytes, compared together.
    if (Same(action, 2)) return;
    const auto raw = [&](const uint8_t* r) {
      return Composed(VX_TRANSLATE_NOOP("Host", "Aktion %1, Parameter %2"),
                      {Number(r[action]), Number(r[action + 1])});
    };
    Add(Part(name, VX_TRANSLATE_NOOP("Host", "%1: Aktion")),
        ActionText(i, a_[action], a_[action + 1]), ActionText(i, b_[action], b_[action + 1]),
        raw(a_), raw(b_));
  }

  const uint8_t* a_;
  const uint8_t* b_;
  std::vector<ConfigDifference> out_;
};

}  // namespace

std::string ConfigDifference::Line() const {
  return text.German();
}

std::vector<ConfigDifference> CompareConfigs(const TDeviceConfig& before,
                                             const TDeviceConfig& after) {
  // Equal configurations return no differences without walking the layout.
  if (before == after) return {};
  return Comparer(before, after).Run();
}

std::vector<std::string> DifferenceLines(const TDeviceConfig& before, const TDeviceConfig& after) {
  std::vector<std::string> lines;
  for (const auto& d : CompareConfigs(before, after)) lines.push_back(d.Line());
  return lines;
}

std::vector<TShownText> DifferenceTexts(const TDeviceConfig& before, const TDeviceConfig& after) {
  std::vector<TShownText> texts;
  // The text is moved out of each temporary difference, which is discarded afterwards.
  for (auto& d : CompareConfigs(before, after)) texts.push_back(std::move(d.text));
  return texts;
}

}  // namespace varnex
