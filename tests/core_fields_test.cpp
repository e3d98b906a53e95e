// Fields by name (get, set, show --json), the JSON reader and writer, the plausibility findings,
// and the provisioning commands of varnexctl (new, set, get, check, write refusing).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "ConfigFields.h"
#include "Json.h"
#include "Plausibility.h"
#include "TransferRig.h"
#include "VoiceCatalogue.h"
#include "WindowImage.h"

using namespace varnex;
using namespace varnex::test;

namespace {

// A record with its defaults applied; most cases start from this.
TDeviceConfig NewConfig() {
  TDeviceConfig c;
  c.ApplyDefaults();
  return c;
}

// A failed lookup records a test failure and yields an empty string, so the calling comparison
// fails too.
std::string Get(const TDeviceConfig& c, const std::string& name) {
  std::string error;
  const auto v = GetConfigField(c, name, &error);
  EXPECT_TRUE(v) << error;
  return v ? FieldValueText(*v) : "";
}

// Applies "name=value" assignments; the error text, empty on success.
std::string Set(TDeviceConfig& c, std::vector<std::string> texts) {
  std::vector<FieldAssignment> a;
  for (const auto& t : texts) a.push_back(*ParseFieldAssignment(t));
  std::string error;
  return SetConfigFields(c, a, &error) ? "" : error;
}

std::string Ctl(const std::string& args) { return ProgramPath("varnexctl") + " " + args; }

// The shipped voice prompt catalogue, whatever an earlier test loaded.
void LoadShippedCatalogue() {
  // The catalogue is loaded with the scripted prompter installed as host and no pump.
  ScriptedPrompter prompter(GTestFailure());
  ScopedHost host(&prompter, nullptr);
  ASSERT_TRUE(LoadVoiceCatalogue(ProgramPath("varnex_sprache_standard.ini")));
}

}  // namespace

// The object is written compact and indented; each form must parse back and rewrite to the same
// compact text.
TEST(Json, ReadsWhatItWritesAndRefusesBrokenText) {
  JsonValue o = JsonValue::Object();
  o.Add("text", JsonValue::String("Müller \"A\"\\\n\t\x01"));
  o.Add("n", JsonValue::Number(-42));
  o.Add("flag", JsonValue::Bool(true));
  o.Add("list", JsonValue::Array({JsonValue::Number(1), JsonValue()}));
  o.Add("empty", JsonValue::Object());
  for (int indent : {0, 2}) {
    const auto back = ParseJson(o.Write(indent));
    ASSERT_TRUE(back) << o.Write(indent);
    EXPECT_EQ(back->Write(), o.Write());
  }
  EXPECT_EQ(o.Members()[0].second.Write(), "\"Müller \\\"A\\\"\\\\\\n\\t\\u0001\"");
  const auto escaped = ParseJson(R"(["\u00fc\ud83d\ude00", 1.5e3, 12])");
  ASSERT_TRUE(escaped);
  EXPECT_EQ(escaped->Items()[0].AsString(), "ü\xF0\x9F\x98\x80");
  // 1.5e3 is not an integer even though its value is whole: only a plain digit literal such as 12
  // is.
  EXPECT_FALSE(escaped->Items()[1].AsInteger());
  EXPECT_EQ(escaped->Items()[2].AsInteger(), 12);
  for (const char* bad : {"", "{", "{\"a\" 1}", "[1,]", "01", "\"\\x\"", "\"\\ud800\"", "[1] 2",
                          "tru", "\"a\nb\"", "{\"a\":}"}) {
    std::string error;
    EXPECT_FALSE(ParseJson(bad, &error)) << bad;
    EXPECT_NE(error.find("line 1"), std::string::npos) << bad << ": " << error;
  }
  // Two hundred nested arrays are well-formed but are still refused.
  EXPECT_FALSE(ParseJson(std::string(200, '[') + std::string(200, ']')));
}

// Each field kind with good and bad values; a bad value names the field and its rule and
// changes nothing.
TEST(ConfigFields, SetChecksLikeTheWindows) {
  // The message cases resolve sample texts such as "Alarm" and ids such as 21 against the
  // catalogue, so it must be the shipped one.
  LoadShippedCatalogue();
  // An empty error marks a good case, checked through field and expected; otherwise error is a
  // substring of the refusal.
  struct Case {
    std::vector<std::string> set;
    std::string field, expected;  // expected value after the set (good cases)
    std::string error;            // part of the error (bad cases)
  };
  // Some good values are rewritten rather than refused: ring_time 150 becomes 120 and 5 becomes
  // 20, "49--110" gains a "+", trigger "1" becomes "Öffner", the delay text yields 20, and "Alarm,
  // Pause kurz,eins" becomes "30,50,101".
  const Case cases[] = {
      {{"msn=0815"}, "msn", "0815", ""},
      {{"msn=123456789012345"}, "msn", "123456789012345", ""},
      {{"msn=1234567890123456"}, "", "", "msn: '1234567890123456' has 16 digits; at most 15"},
      {{"msn=12a"}, "", "", "msn: '12a': digits only"},
      {{"country_code=0049"}, "country_code", "0049", ""},
      {{"national_prefix=01"}, "", "", "national_prefix: '01' has 2 digits; at most 1"},
      {{"dtmf_code=1234567"}, "", "", "dtmf_code: '1234567' has 7 digits; at most 6"},
      {{"pbx.mode=ja", "pbx.prefix=*9"}, "pbx.prefix", "*9", ""},
      {{"pbx.prefix=9"}, "", "", "pbx.prefix: an outside-line prefix needs pbx.mode true"},
      {{"pbx.mode=1", "pbx.prefix=123"}, "", "", "pbx.prefix: '123' has 3 characters; at most 2"},
      {{"pbx.mode=maybe"}, "", "", "pbx.mode: 'maybe': a flag takes true or false"},
      {{"ring_time=120"}, "ring_time", "120", ""},
      // The spin box keeps what is typed within 20 to 120.
      {{"ring_time=150"}, "ring_time", "120", ""},
      {{"ring_time=5"}, "ring_time", "20", ""},
      {{"ring_time=256"}, "", "", "ring_time: '256': a whole number of seconds"},
      {{"admins[0].name=Jörg €", "admins[0].phone=+49-30-1234567"}, "admins[0].phone",
       "+49-30-1234567", ""},
      {{"admins[0].name=Jörg", "admins[0].phone=49--110"}, "admins[0].phone", "+49--110", ""},
      {{"admins[0].name=Ω"}, "", "", "admins[0].name: 'Ω' has a character that Windows-1252 lacks"},
      {{"admins[0].name=" + std::string(31, 'x')}, "", "", "has 31 characters; at most 30"},
      {{"admins[0].name=Jörg", "admins[0].phone=+49-30-12x"}, "", "",
       "admins[0].phone: '+49-30-12x': a telephone number is +country-area-number"},
      {{"admins[0].name=Jörg", "admins[0].phone=+49-30"}, "", "", "a telephone number is"},
      {{"admins[0].name=Jörg"}, "", "", "admins[0]: an entry needs a name and a telephone number"},
      {{"admins[0].phone=+49-30-1"}, "", "", "admins[0]: an entry needs a name"},
      {{"admins[1].name=Jörg"}, "", "", "admins[1].name: the list admins has no entry 1; a new "
                                        "entry is admins[0]"},
      {{"inputs[1].trigger=Schliesser"}, "inputs[1].trigger", "Schliesser", ""},
      {{"inputs[1].trigger=1"}, "inputs[1].trigger", "Öffner", ""},
      {{"inputs[1].trigger=3"}, "", "", "inputs[1].trigger: '3' is not an item of the list: 'nie'"},
      {{"inputs[0].delay=10"}, "inputs[0].delay", "10", ""},
      {{"inputs[0].delay=nach 20 sek. alarmieren"}, "inputs[0].delay", "20", ""},
      {{"inputs[0].delay=7"}, "", "", "inputs[0].delay: '7': the delay is 0, 5, 10 or 20"},
      {{"inputs[0].outputs=Ausgang1+2"}, "inputs[0].outputs", "Ausgang1+2", ""},
      {{"inputs[0].passes=0"}, "", "", "inputs[0].passes: '0': a whole number from 1 to 10"},
      {{"inputs[0].message=30, 50,6"}, "inputs[0].message", "30,50,6", ""},
      {{"inputs[0].message="}, "inputs[0].message", "", ""},
      {{"inputs[0].message=0"}, "", "", "inputs[0].message: '0': a sample id is 1 to 255"},
      {{"inputs[0].message=Alarm, Pause kurz,eins"}, "inputs[0].message", "30,50,101", ""},
      {{"inputs[0].message=Alarmglocke"}, "", "",
       "inputs[0].message: 'Alarmglocke': no sample with this text in the voice prompt catalogue"},
      {{"inputs[0].message=21"}, "", "",
       "inputs[0].message: '21': no sample with this id in the voice prompt catalogue"},
      {{"inputs[0].message=" + [] {
          // "30" plus fifty ",50" makes 51 parts, one more than a voice message allows.
          std::string fiftyOne = "30";
          for (int i = 0; i < 50; ++i) fiftyOne += ",50";
          return fiftyOne;
        }()},
       "", "", "inputs[0].message: a voice message has at most 50 parts, not 51"},
      {{"inputs[0].calls[0].name=Wache", "inputs[0].calls[0].phone=+-110-112"},
       "inputs[0].calls[0].phone", "+-110-112", ""},
      {{"outputs[1].msn=0816"}, "outputs[1].msn", "0816", ""},
      {{"outputs[1].action=Impuls 5000 ms"}, "outputs[1].action", "Impuls 5000 ms", ""},
      {{"outputs[0].action=aus"}, "outputs[0].action", "aus", ""},
      {{"outputs[0].action=blink"}, "", "", "outputs[0].action: 'blink' is not an action"},
      {{"outputs[2].msn=1"}, "", "", "unknown field 'outputs[2].msn' (indices count from 0"},
      {{"msn=1", "nonsense=1"}, "", "", "unknown field 'nonsense'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.set.front());
    // Each case starts from a fresh record, so earlier cases cannot change what a later one sees.
    TDeviceConfig config = NewConfig();
    const TDeviceConfig before = config;
    const std::string error = Set(config, c.set);
    if (c.error.empty()) {
      EXPECT_EQ(error, "");
      EXPECT_EQ(Get(config, c.field), c.expected);
    } else {
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
      // A refused set must leave the whole record equal to the copy taken before, even when other
      // assignments in it were good.
      EXPECT_TRUE(config == before) << "a refused set changed the record";
    }
  }
}

TEST(ConfigFields, ListsStayCompactAndNewEntriesStartActive) {
  TDeviceConfig c = NewConfig();
  // Three entries are set in one call, filling slots 0 to 2.
  ASSERT_EQ(Set(c, {"admins[0].name=A", "admins[0].phone=+49-30-1", "admins[1].name=B",
                    "admins[1].phone=+49-30-2", "admins[2].name=C", "admins[2].phone=+49-30-3"}),
            "");
  EXPECT_EQ(CountActive(c.Admins()), 3);
  // A nonzero reserved byte lets the test see whether deleting an entry clears it.
  c.Bytes[cfg::ReservedAfterDtmfCode.Offset] = 7;
  // Deleting the middle entry closes the gap (and clears the reserved bytes, as the window does).
  ASSERT_EQ(Set(c, {"admins[1].name="}), "");
  // After the middle entry is deleted, C moves from slot 2 to slot 1 and slot 2 is left empty.
  EXPECT_EQ(Get(c, "admins[1].name"), "C");
  EXPECT_EQ(Get(c, "admins[1].phone"), "+49-30-3");
  EXPECT_EQ(Get(c, "admins[2].name"), "");
  EXPECT_EQ(Get(c, "admins[2].phone"), "");
  EXPECT_EQ(c.Bytes[cfg::ReservedAfterDtmfCode.Offset], 0);
  // Indices name the entries as they stood before the command: a freed slot can be filled.
  ASSERT_EQ(Set(c, {"admins[0].name=", "admins[0].name=D", "admins[0].phone=+1--5",
                    "admins[0].active=false"}),
            "");
  // A, the entry in slot 0, is deleted and D is put in the freed slot; the active flag given in
  // the same command stays false.
  EXPECT_EQ(Get(c, "admins[0].name"), "D");
  EXPECT_EQ(Get(c, "admins[0].active"), "false");
  // A call list in a file with gaps is compacted before its indices are read.
  TDeviceConfig gaps = NewConfig();
  // Only call 3 of input 1 is filled, leaving calls 0 to 2 empty ahead of it.
  gaps.Input(1).Call(3).SetName("X");
  gaps.Input(1).Call(3).Phone().SetSubscriber("1");
  ASSERT_EQ(Set(gaps, {"inputs[1].calls[0].active=true"}), "");
  EXPECT_EQ(Get(gaps, "inputs[1].calls[0].name"), "X");
  // Compaction moved X into call 0, so call 3 is empty afterwards.
  EXPECT_FALSE(gaps.Input(1).Call(3).Used());
}

TEST(ConfigFields, JsonRoundTripAndUnknownNames) {
  LoadShippedCatalogue();
  TDeviceConfig full = FullConfig();
  const JsonValue json = ConfigToJson(full);
  const size_t fields = ConfigFieldNames().size();
  // The member count is at least the number of field names plus the number of reserved names,
  // enough for one member of each.
  ASSERT_GT(json.Members().size(), fields + ReservedFieldNames().size() - 1);
  EXPECT_EQ(json.Members().front().first, "msn");
  // The named fields come first, in their list's order, ending at index fields - 1; the reserved
  // blocks follow them.
  EXPECT_EQ(json.Members()[fields - 1].first, "outputs[1].action");
  EXPECT_EQ(json.Members().back().first, "reserved.2745-3000");
  // A new record takes every field of a valid record through JSON and ends up equal in them.
  TDeviceConfig source = NewConfig();
  ASSERT_EQ(Set(source, {"msn=0815", "pbx.mode=1", "pbx.prefix=0", "ring_time=45",
                         "admins[0].name=Anna", "admins[0].phone=+43-1-234",
                         "any_caller_allowed=true", "dtmf_code=4242", "inputs[0].trigger=Öffner",
                         "inputs[0].delay=5", "inputs[0].passes=3",
                         "inputs[0].calls[0].name=Wache", "inputs[0].calls[0].phone=+49-30-110",
                         "inputs[0].message=30,50,6", "outputs[0].msn=0816",
                         "outputs[0].action=an", "outputs[1].action=wechselt"}),
            "");
  // The indented form is parsed back, and each member is turned into an assignment of the same
  // name.
  const auto parsed = ParseJson(ConfigToJson(source).Write(2));
  ASSERT_TRUE(parsed);
  std::vector<FieldAssignment> all;
  for (const auto& [name, value] : parsed->Members()) all.push_back({name, value});
  TDeviceConfig target = NewConfig();
  std::string error;
  // All the members, reserved blocks included, go to a fresh record in one call.
  ASSERT_TRUE(SetConfigFields(target, all, &error)) << error;
  // Equality is judged through the compact JSON of both records, field by field.
  EXPECT_EQ(ConfigToJson(target).Write(), ConfigToJson(source).Write());
  std::string unknown;
  // Index 10 is past the list, and the error gives the valid range admins[0..9].
  EXPECT_FALSE(GetConfigField(full, "admins[10].name", &unknown));
  EXPECT_NE(unknown.find("admins[0..9]"), std::string::npos);
}

TEST(Plausibility, FindingsInTheWindowsOrder) {
  TDeviceConfig c;  // all zero: no MSN, nobody may steer the device
  // A trigger on input 0 with no calls or message gives the call-list and voice-message findings
  // for inputs[0].
  c.Input(0).SetTrigger(1);
  // PBX mode without a prefix gives the missing-prefix finding.
  c.SetPbxMode(true);
  // Both switch MSNs are "5"; the duplicate finding falls on the second, outputs[1].msn.
  c.SwitchMsn(0).SetMsn("5");
  c.SwitchMsn(1).SetMsn("5");
  const auto f = CheckConfig(c);
  std::vector<std::pair<CheckRule, std::string>> got;
  for (const auto& x : f) got.emplace_back(x.rule, x.field);
  const std::vector<std::pair<CheckRule, std::string>> expected = {
      {CheckRule::MsnMissing, "msn"},
      {CheckRule::PbxPrefixMissing, "pbx.prefix"},
      {CheckRule::NoAdministrator, "admins"},
      {CheckRule::NoCallListEntry, "inputs[0].calls"},
      {CheckRule::NoVoiceMessage, "inputs[0].message"},
      {CheckRule::OutputMsnTwice, "outputs[1].msn"}};
  EXPECT_EQ(got, expected);
  EXPECT_TRUE(HasErrors(f));
  // f[4] is the missing voice message finding; its text keeps the \r\n line break.
  EXPECT_EQ(f[4].message,
            "Alarmeingang 1 wurde eingerichtet, Sie haben jedoch keine Voice-Nachricht definiert,"
            "\r\ndie im Alarmfall mitgeteilt werden soll!");
  // A switch MSN equal to the main MSN is reported, and the message names that MSN.
  EXPECT_EQ(CheckSwitchMsns("4711", "4711", "")[0].message,
            "MSN muss von der Hauptgeräte-MSN (4711) verschieden sein!");
  EXPECT_TRUE(CheckSwitchMsns("", "", "").empty());
  // The full configuration gives no finding at all.
  EXPECT_TRUE(CheckConfig(FullConfig()).empty());
}

// The commands as a script uses them: new, set (atomic, all or nothing), get, show --json,
// set --json, check.
TEST(CliFields, NewSetGetCheck) {
  TempDir dir;
  const std::string a = dir.File("a.vnx");
  auto run = RunCommand(Ctl("new -o " + a));
  ASSERT_EQ(run.status, 0) << run.err;
  TRuvolt link;
  ASSERT_TRUE(link.LoadConfig(a));
  // A new file must equal what the windows store for a fresh record.
  EXPECT_TRUE(link.Config == AsWindowStores(NewConfig())) << "what \"Neu\", \"Speichern\" store";
  EXPECT_EQ(RunCommand(Ctl("new -o " + a)).status, 1) << "an existing file is not overwritten";
  // A 3000-byte file of zeros is not accepted as a record: check exits with status 2.
  ASSERT_TRUE(WriteFileAtomic(dir.File("short.vnx"), std::string(3000, '\0')));
  EXPECT_EQ(RunCommand(Ctl("check " + dir.File("short.vnx"))).status, 2);

  // A fresh record has no MSN, so check exits with status 1 and names the missing MSN.
  run = RunCommand(Ctl("check " + a));
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find("error: msn (Grundeinstellungen): Sie müssen dem Varnex eine MSN "
                         "zuweisen!\n"),
            std::string::npos)
      << run.out;

  run = RunCommand(Ctl("set " + a + " msn=4711 'admins[0].name=Anna' 'admins[0].phone=+49-30-1'"));
  ASSERT_EQ(run.status, 0) << run.err;
  run = RunCommand(Ctl("check " + a));
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(run.out, "no findings\n");
  // -o writes the result to b.vnx. b has a trigger but no call or message, and check exits with
  // status 3 there, against 1 for the missing MSN.
  run = RunCommand(Ctl("set " + a + " 'inputs[0].trigger=Öffner' -o " + dir.File("b.vnx")));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(RunCommand(Ctl("check " + dir.File("b.vnx"))).status, 3);
  EXPECT_EQ(RunCommand(Ctl("get " + a + " 'inputs[0].trigger'")).out, "nie\n") << "-o leaves FILE";

  std::string before, after;
  ASSERT_TRUE(ReadFileBytes(a, before));
  // ring_time=5s is refused, so the whole set fails with status 2 and msn=1 is not applied either;
  // the file's bytes stay the same.
  run = RunCommand(Ctl("set " + a + " msn=1 ring_time=5s"));
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("ring_time: '5s': a whole number of seconds"), std::string::npos)
      << run.err;
  ASSERT_TRUE(ReadFileBytes(a, after));
  EXPECT_TRUE(before == after);

  // show --json into set --json gives the same fields in another record.
  const std::string json = dir.File("a.json");
  // show --json of a is fed to set --json on a new file; showing that file must print the same
  // JSON.
  const auto shown = RunCommand(Ctl("show --json " + a));
  ASSERT_EQ(shown.status, 0);
  ASSERT_TRUE(WriteFileAtomic(json, shown.out));
  ASSERT_EQ(RunCommand(Ctl("new -o " + dir.File("c.vnx"))).status, 0);
  // (In a subshell: RunCommand gives the command /dev/null as its input.)
  run = RunCommand("(" + Ctl("set --json " + dir.File("c.vnx") + " < " + json) + ")");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(RunCommand(Ctl("show --json " + dir.File("c.vnx"))).out, shown.out);
  // get prints one value per name, in the order asked; ring_time still has its default of 20.
  run = RunCommand(Ctl("get " + a + " msn 'admins[0].phone' ring_time"));
  EXPECT_EQ(run.out, "4711\n+49-30-1\n20\n");
  // The trailing comma makes the input invalid JSON, and set --json exits with status 2.
  run = RunCommand("(echo '{\"msn\": 12,}' | " + Ctl("set --json " + a) + ")");
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("not a JSON object"), std::string::npos) << run.err;
}

// A configuration that fails the checks never reaches the device; warnings are asked.
TEST(CliFields, WriteRefusesWhatTheWindowRefuses) {
  TempDir dir;
  SimFixture sim;
  // A home of its own: the writes that go through are kept in its history, not the build's.
  const std::string ctl =
      "VARNEX_HOME=" + dir.Path() + " " + Ctl("--device " + sim.Server().TerminalPath() + " ");
  const std::string logs = " --log-dir " + dir.Path();
  TRuvolt link;
  link.Config = FullConfig();
  link.Config.SetMsn("");
  ASSERT_TRUE(link.SaveConfig(dir.File("nomsn.vnx")));
  // The byte counter is reset so the check below counts only this run's traffic.
  sim.Server().ResetCounted();
  auto run = RunCommand(ctl + "write " + dir.File("nomsn.vnx") + logs);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("nothing was sent"), std::string::npos) << run.err;
  EXPECT_EQ(sim.Server().Counted().in, 0u) << "not even the wake-up went out";

  // An empty call name, no callers allowed and every administrator inactive give warnings but no
  // error.
  link.Config = FullConfig();
  link.Config.Input(1).Call(0).SetName("");
  link.Config.SetAnyCallerAllowed(false);
  for (size_t k = 0; k < cfg::ListEntries; ++k) link.Config.Admin(k).SetActive(false);
  ASSERT_TRUE(link.SaveConfig(dir.File("warn.vnx")));
  run = RunCommand(ctl + "write " + dir.File("warn.vnx") + logs);
  // Without --yes the run stops at the warning with status 4, and nothing reaches the device.
  EXPECT_EQ(run.status, 4) << "cancelled at the warning";
  EXPECT_NE(run.err.find("Sie haben weder einen Administrator eingetragen"), std::string::npos);
  EXPECT_EQ(sim.Server().Counted().in, 0u);
  // With --yes the same file is written, and the device then holds exactly the saved record.
  run = RunCommand(ctl + "write " + dir.File("warn.vnx") + " --yes" + logs);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(sim.Device([](sim::SimDevice& d) { return d.StoredConfig(); }) == link.Config);

  // The missing MSN is an error again; only --force gets this record written.
  link.Config.SetMsn("");
  ASSERT_TRUE(link.SaveConfig(dir.File("forced.vnx")));
  run = RunCommand(ctl + "write " + dir.File("forced.vnx") + " --force" + logs);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(sim.Device([](sim::SimDevice& d) { return d.StoredConfig(); }) == link.Config);
}

// varnexctl settings over the windows' settings files, and the port taken from them.
TEST(CliFields, SettingsAreTheWindowsSettings) {
  TempDir config;
  SimFixture sim;
  // XDG_CONFIG_HOME sends the settings files to the temporary folder, and VARNEX_PORTMAP points at
  // the simulator's port map.
  const std::string env = "XDG_CONFIG_HOME=" + config.Path() + " VARNEX_PORTMAP=" + sim.Map().File() +
                          " ";
  auto run = RunCommand(env + Ctl("settings"));
  EXPECT_EQ(run.status, 0);
  // All eight settings are listed, in a fixed order, each as not set.
  EXPECT_EQ(run.out,
            "ComPort (not set)\nConfigFile (not set)\nfirmware_major (not set)\nfirmware_minor "
            "(not set)\nprobeAllComports (not set)\nUpdateHost (not set)\nVerifyAfterWrite (not "
            "set)\nHistoryLimit (not set)\n");
  struct Case {
    std::string assignment;
    int status;
    std::string message;
  };
  // Each refused assignment exits with status 2 and a message naming the setting or the required
  // form.
  const Case refused[] = {
      {"ComPort=256", 2, "ComPort: '256' is not a whole number from 0 to 255; nothing changed"},
      {"probeAllComports=yes", 2, "probeAllComports: 'yes' is not a whole number from 0 to 1"},
      {"UpdateHost=http://x/", 2, "UpdateHost: 'http://x/' is not a host name"},
      {"HistoryLimit=10", 2, "HistoryLimit: '10' is not a whole number from 200 to 1000000"},
      {"Colour=red", 2, "unknown setting 'Colour' (known: ComPort, ConfigFile"},
      {"ComPort", 2, "takes NAME=VALUE"},
  };
  for (const Case& c : refused) {
    run = RunCommand(env + Ctl("settings '" + c.assignment + "'"));
    EXPECT_EQ(run.status, c.status) << c.assignment;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
  // The settings folder was never created, so no refused value was written.
  EXPECT_FALSE(std::filesystem::exists(config.File("Brelmo"))) << "a refused value wrote nothing";

  run = RunCommand(env + Ctl("settings ComPort=" + std::to_string(sim.ComNumber())));
  ASSERT_EQ(run.status, 0) << run.err;
  // The value holds a comma and a space; the file stores it quoted, and the listing shows it
  // unquoted.
  ASSERT_EQ(RunCommand(env + Ctl("settings 'ConfigFile=/home/anna/a, b.vnx'")).status, 0);
  ASSERT_EQ(RunCommand(env + Ctl("settings probeAllComports=1")).status, 0);
  std::string file;
  // ComPort and ConfigFile go to Brelmo/Varnex.conf, while probeAllComports goes to its own file,
  // Brelmo.conf.
  ASSERT_TRUE(ReadFileBytes(config.File("Brelmo/Varnex.conf"), file));
  EXPECT_EQ(file, "[General]\nComPort=" + std::to_string(sim.ComNumber()) +
                      "\nConfigFile=\"/home/anna/a, b.vnx\"\n");
  ASSERT_TRUE(ReadFileBytes(config.File("Brelmo.conf"), file));
  EXPECT_EQ(file, "[General]\nprobeAllComports=1\n");
  run = RunCommand(env + Ctl("settings"));
  EXPECT_NE(run.out.find("ConfigFile=/home/anna/a, b.vnx\n"), std::string::npos) << run.out;

  // The device search reads the organisation's switch from the same store.
  run = RunCommand(env + Ctl("--verbose search"));
  // The verbose search log shows probeAllComports read from the same store.
  EXPECT_NE(run.out.find("Settings-Read 'probeAllComports' = '1'"), std::string::npos) << run.out;

  // Without --port the configurator's port is used.
  run = RunCommand(env + Ctl("version"));
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("2.5"), std::string::npos) << run.out;
}

// As an ordinary user (root drops to "nobody"): a file or settings folder that cannot be
// written is told, and the old file stays whole.
TEST(CliFields, UnwritableFilesAreToldAndKept) {
  // The commands run as uid and gid 65534 through setpriv, which needs root.
  if (geteuid() != 0) GTEST_SKIP() << "needs root to run the commands as nobody";
  TempDir dir;
  // The folder and a.vnx are writable only by their owner, root, while "open" is writable by
  // anyone.
  ASSERT_EQ(chmod(dir.Path().c_str(), 0755), 0);
  const std::string a = dir.File("a.vnx");
  ASSERT_EQ(RunCommand(Ctl("new -o " + a)).status, 0);
  ASSERT_EQ(chmod(a.c_str(), 0644), 0);
  std::filesystem::create_directory(dir.File("open"));
  ASSERT_EQ(chmod(dir.File("open").c_str(), 0777), 0);
  const std::string asNobody = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
  std::string before, after;
  ASSERT_TRUE(ReadFileBytes(a, before));

  // Writing a in place fails with status 1, and a keeps its old bytes.
  auto run = RunCommand(asNobody + Ctl("set " + a + " msn=4711"));
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("varnexctl set: cannot write " + a), std::string::npos) << run.err;
  ASSERT_TRUE(ReadFileBytes(a, after));
  EXPECT_TRUE(before == after);
  // Sent with -o into the open folder, the same set succeeds.
  run = RunCommand(asNobody + Ctl("set " + a + " msn=4711 -o " + dir.File("open/b.vnx")));
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(RunCommand(Ctl("get " + dir.File("open/b.vnx") + " msn")).out, "4711\n");
  // nobody cannot create a new file in the folder, so new exits with status 1.
  EXPECT_EQ(RunCommand(asNobody + Ctl("new -o " + dir.File("c.vnx"))).status, 1);
  // With XDG_CONFIG_HOME set to the folder, nobody cannot create Brelmo in it.
  run = RunCommand(asNobody + "env XDG_CONFIG_HOME=" + dir.Path() + " " + Ctl("settings ComPort=2"));
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("cannot create the folder " + dir.File("Brelmo") + ": Permission denied"),
            std::string::npos)
      << run.err;
  // Made by root with mode 0755, Brelmo exists but is still not writable by nobody.
  ASSERT_EQ(mkdir(dir.File("Brelmo").c_str(), 0755), 0);
  run = RunCommand(asNobody + "env XDG_CONFIG_HOME=" + dir.Path() + " " + Ctl("settings ComPort=2"));
  EXPECT_EQ(run.status, 1);
  // QSettings' lock file beside the settings cannot be made there either.
  EXPECT_NE(run.err.find("cannot lock " + dir.File("Brelmo/Varnex.conf.lock")), std::string::npos)
      << run.err;
}
