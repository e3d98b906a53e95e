// Two configurations compared in words: one line per changed field, in the record's order.
#include <gtest/gtest.h>

#include <functional>

#include "ConfigCompare.h"
#include "ProgramHome.h"
#include "TestPaths.h"
#include "VoiceCatalogue.h"

using namespace varnex;
using namespace varnex::test;

namespace {

// The entry is passed by value, yet Base relies on these writes reaching the record, so
// TPhoneEntry acts as a handle onto the record's bytes. Every number written here gets country 49.
void SetEntry(TPhoneEntry entry, const std::string& name, const std::string& area,
              const std::string& number, bool active) {
  entry.SetName(name);
  entry.Phone().SetCountry("49");
  entry.Phone().SetArea(area);
  entry.Phone().SetSubscriber(number);
  entry.SetActive(active);
}

// Padding with zeros to AlarmTextSize overwrites the whole message field, so codes left from the
// defaults behind the new ones are cleared. A longer list is cut to the field's size.
void SetCodes(TDeviceConfig& c, size_t input, std::vector<uint8_t> codes) {
  codes.resize(alarm_input::AlarmTextSize, 0);
  std::copy(codes.begin(), codes.end(), c.Input(input).AlarmText());
}

// Three administrators, input 1 set up with one call, switch output 1 set to "on".
TDeviceConfig Base() {
  // ApplyDefaults runs first so both inputs keep their default messages, which the message cases
  // compare against. Carl is the only inactive administrator.
  TDeviceConfig c;
  c.ApplyDefaults();
  c.SetMsn("0815");
  c.SetRingTime(20);
  SetEntry(c.Admin(0), "Anna", "30", "1111", true);
  SetEntry(c.Admin(1), "Bert", "30", "5678", true);
  SetEntry(c.Admin(2), "Carl", "30", "1234", false);
  c.Input(0).SetTrigger(1);
  SetEntry(c.Input(0).Call(0), "Dora", "89", "42", true);
  c.SwitchMsn(0).SetMsn("4712");
  c.SwitchMsn(0).SetAction(2);
  c.SwitchMsn(0).SetParam(1);
  c.SwitchMsn(1).SetMsn("4713");
  c.SwitchMsn(1).SetAction(1);
  return c;
}

class Compare : public ::testing::Test {
 protected:
  // The catalogue is loaded once for the suite and turns message codes into the words that appear
  // in the expected lines. The silent prompter and host stay installed only while loading.
  static void SetUpTestSuite() {
    SilentPrompter quiet;
    ScopedHost host(&quiet, nullptr);
    ASSERT_TRUE(LoadVoiceCatalogue(ProgramPath(DefaultLanguageIni)));
  }
};

struct Case {
  const char* what;
  std::function<void(TDeviceConfig&)> change;
  std::vector<std::string> lines;
};

}  // namespace

TEST_F(Compare, SingleChangesGiveTheirLines) {
  // Each case changes its own copy of Base, so its expected lines describe that one change only.
  const Case cases[] = {
      {"text", [](TDeviceConfig& c) { c.SetMsn("4711"); }, {"Geräterufnummer (MSN): 0815 → 4711"}},
      {"text cleared", [](TDeviceConfig& c) { c.SetPbxPrefix("0"); }, {"Amtsholung: (leer) → 0"}},
      {"flag", [](TDeviceConfig& c) { c.SetPbxMode(true); }, {"Nebenstelle: nein → ja"}},
      {"flag with an odd value",
       [](TDeviceConfig& c) { c.Bytes[cfg::AnyCallerAllowed] = 2; },
       {"Beliebige Anrufer per DTMF-Code: nein → ja (Wert 2)"}},
      {"number",
       [](TDeviceConfig& c) { c.SetRingTime(30); },
       {"Klingeldauer: 20 Sekunden → 30 Sekunden"}},
      {"administrator's number",
       [](TDeviceConfig& c) { c.Admin(2).Phone().SetSubscriber("5678"); },
       {"Administrator 3: Rufnummer +49-30-1234 → +49-30-5678"}},
      {"administrator let in",
       [](TDeviceConfig& c) { c.Admin(2).SetActive(true); },
       {"Administrator 3: aktiv nein → ja"}},
      {"entries moved",
       [](TDeviceConfig& c) {
         // Swapping two whole entries is reported as two moves by name, not as changed names and
         // numbers.
         SetEntry(c.Admin(0), "Bert", "30", "5678", true);
         SetEntry(c.Admin(1), "Anna", "30", "1111", true);
       },
       {"Administrator „Anna“: Platz 1 → Platz 2", "Administrator „Bert“: Platz 2 → Platz 1"}},
      {"entry deleted, the list compacted",
       [](TDeviceConfig& c) {
         // Carl moves into slot 2 and slot 3 is zeroed. This reads as Bert removed and Carl moved
         // up, not as two changed slots.
         SetEntry(c.Admin(1), "Carl", "30", "1234", false);
         std::fill_n(c.Admin(2).Data(), phone_entry::Size, 0);
       },
       {"Administrator 2: „Bert“ +49-30-5678, aktiv → (entfernt)",
        "Administrator „Carl“: Platz 3 → Platz 2"}},
      {"entry added",
       [](TDeviceConfig& c) { SetEntry(c.Admin(3), "Emil", "89", "1", true); },
       {"Administrator 4: (leer) → „Emil“ +49-89-1, aktiv"}},
      {"entry cleared",
       [](TDeviceConfig& c) { std::fill_n(c.Input(0).Call(0).Data(), phone_entry::Size, 0); },
       {"Alarmeingang 1: Anrufliste 1 „Dora“ +49-89-42, aktiv → (leer)"}},
      {"call list name",
       [](TDeviceConfig& c) { c.Input(0).Call(0).SetName("Doris"); },
       {"Alarmeingang 1: Anrufliste 1: Name „Dora“ → „Doris“"}},
      {"trigger",
       [](TDeviceConfig& c) { c.Input(1).SetTrigger(2); },
       {"Alarmeingang 2: Auslösung nie → Schliesser"}},
      {"delay",
       [](TDeviceConfig& c) { c.Input(0).SetAlarmDelay(5); },
       {"Alarmeingang 1: Verzögerung sofort alarmieren → nach 5 sek. alarmieren"}},
      {"message words",
       [](TDeviceConfig& c) {
         SetCodes(c, 0, {210, 50, 62});
       },
       {"Alarmeingang 1: Alarmtext „Alarm Eingang eins“ → „Einbruch Keller“"}},
      {"message segments moved",
       [](TDeviceConfig& c) {
         // The same codes in another order give other words, so the texts alone show the change.
         SetCodes(c, 0, {30, 50, 101, 50, 6, 50});
       },
       {"Alarmeingang 1: Alarmtext „Alarm Eingang eins“ → „Alarm eins Eingang“"}},
      {"message pause dropped",
       [](TDeviceConfig& c) {
         // Dropping one code leaves the same words, so the line adds both code lists to show what
         // differs.
         SetCodes(c, 1, {30, 6, 50, 102, 50});
       },
       {"Alarmeingang 2: Alarmtext „Alarm Eingang zwei“ (Codes 30 50 6 50 102 50) → "
        "„Alarm Eingang zwei“ (Codes 30 6 50 102 50)"}},
      {"input's switch output",
       [](TDeviceConfig& c) { c.InputSwitch(1).SetOutputs(3); },
       {"Alarmeingang 2: Schaltausgang keinen → Ausgang1+2"}},
      {"switch output state",
       [](TDeviceConfig& c) { c.SwitchMsn(0).SetParam(2); },
       {"Schaltausgang 1: Aktion Ausgang 1 geht an → Ausgang 1 geht aus"}},
      {"switch output pulse",
       [](TDeviceConfig& c) {
         // Action and parameter change together and are reported as one Aktion line.
         c.SwitchMsn(1).SetAction(3);
         c.SwitchMsn(1).SetParam(2);
       },
       {"Schaltausgang 2: Aktion Ausgang wechselt → Ausgang gibt Impuls von 1000 ms"}},
      {"switch output parameter only",
       [](TDeviceConfig& c) { c.SwitchMsn(1).SetParam(4); },
       {"Schaltausgang 2: Aktion Ausgang wechselt (Aktion 1, Parameter 0) → Ausgang wechselt "
        "(Aktion 1, Parameter 4)"}},
      {"switch output number",
       [](TDeviceConfig& c) { c.SwitchMsn(1).SetMsn(""); },
       {"Schaltausgang 2: MSN 4713 → (leer)"}},
      {"reserved tail",
       [](TDeviceConfig& c) { c.Bytes[2800] = 7; },
       {"reservierte Bytes 2745–3000 verschieden"}},
      {"reserved bytes of a switch block",
       [](TDeviceConfig& c) { c.Bytes[2455] = 1; },
       {"reservierte Bytes 2454–2462 verschieden"}},
      {"two fields, in record order",
       [](TDeviceConfig& c) {
         // These are set in reverse order, but the lines still follow the record: the MSN at
         // offset 0 comes before switch output 2.
         c.SwitchMsn(1).SetMsn("1");
         c.SetMsn("4711");
       },
       {"Geräterufnummer (MSN): 0815 → 4711", "Schaltausgang 2: MSN 4713 → 1"}},
  };
  const TDeviceConfig base = Base();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TDeviceConfig changed = base;
    c.change(changed);
    EXPECT_EQ(DifferenceLines(base, changed), c.lines);
  }
}

TEST_F(Compare, EqualRecordsGiveNothing) {
  EXPECT_TRUE(CompareConfigs(Base(), Base()).empty());
  EXPECT_TRUE(CompareConfigs(TDeviceConfig{}, TDeviceConfig{}).empty());
}

// CompareConfigs keeps the field name and the old and new values apart. A reserved range carries
// only its name, with both values empty.
TEST_F(Compare, FieldsAndValuesComeApart) {
  TDeviceConfig changed = Base();
  changed.SetMsn("4711");
  changed.Bytes[3000] = 1;
  const std::vector<ConfigDifference> expected = {{"Geräterufnummer (MSN)", "0815", "4711"},
                                                  {"reservierte Bytes 2745–3000", "", ""}};
  EXPECT_EQ(CompareConfigs(Base(), changed), expected);
}

// Whatever byte differs, something is said: a text's bytes behind its end included.
TEST_F(Compare, EveryByteIsAccountedFor) {
  const TDeviceConfig base = Base();
  // XOR with 0x5A changes every byte, so each offset in the record must produce at least one
  // difference. Equal values are allowed only when both are empty, as in reserved ranges.
  for (size_t offset = 0; offset < ConfigSize; ++offset) {
    TDeviceConfig changed = base;
    changed.Bytes[offset] ^= 0x5A;
    const auto differences = CompareConfigs(base, changed);
    ASSERT_FALSE(differences.empty()) << "offset " << offset;
    for (const auto& d : differences)
      EXPECT_TRUE(d.before != d.after || d.before.empty())
          << "offset " << offset << ": " << d.Line();
  }
  TDeviceConfig tail = base;
  // A text that reads the same is shown with its bytes. Here 48 56 49 53 0 are "0815" and its NUL,
  // and rfind at position 0 checks that the line starts with them.
  tail.Bytes[cfg::Msn.Offset + 10] = '9';  // behind "0815" and its NUL
  EXPECT_EQ(DifferenceLines(base, tail)
                .at(0)
                .rfind("Geräterufnummer (MSN): 0815 (Bytes 48 56 49 53 0", 0),
            0u)
      << DifferenceLines(base, tail).at(0);
}
