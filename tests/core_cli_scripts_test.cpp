// varnexctl as scripts use it: options anywhere, "-" for standard input and output, the exit
// codes, the lossless JSON copy, the window's corrections, safe messages, verify and dry runs,
// and the firmware update's history.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <random>

#include "ConfigFields.h"
#include "DeviceHistory.h"
#include "Json.h"
#include "SafeText.h"
#include "TransferRig.h"
#include "WindowImage.h"

using namespace varnex;
using namespace varnex::test;

namespace {

// Appends args unquoted, so the shell that RunCommand starts splits them into words; any quoting a
// case needs, such as the single quotes around bracketed field names, must be inside args.
std::string Ctl(const std::string& args) {
  return ProgramPath("varnexctl") + " " + args;
}

// A pipeline in a subshell: RunCommand gives the command /dev/null as its input.
CommandResult Shell(const std::string& pipeline) {
  // The parentheses make the whole pipeline one command for RunCommand. The status the tests read
  // is the shell's status for a pipeline, which is that of its last command, so a failure earlier
  // in the pipe shows only through that command's input.
  return RunCommand("(" + pipeline + ")");
}

bool Contains(const std::string& text, const std::string& part) {
  // An empty part matches any text, which the case tables below use for "no particular output
  // expected".
  return text.find(part) != std::string::npos;
}

std::vector<FieldAssignment> FromJson(const std::string& text) {
  std::vector<FieldAssignment> all;
  // A parse failure is recorded as a non-fatal test failure and yields an empty list, so the
  // caller's SetConfigFields then applies no field at all.
  const auto json = ParseJson(text);
  EXPECT_TRUE(json);
  if (json)
    for (const auto& [name, value] : json->Members()) all.push_back({name, value});
  return all;
}

TDeviceConfig RandomRecord(std::mt19937& random) {
  TDeviceConfig c;
  // Every byte is the generator's value cut to its low 8 bits, so the record obeys no rule of the
  // window; the JSON copy must still carry it whole.
  for (auto& b : c.Bytes) b = static_cast<uint8_t>(random());
  return c;
}

// A few bytes of a clean record changed to values that matter: 0, 1, flag-like, text-like, ends.
TDeviceConfig Mutated(std::mt19937& random) {
  TDeviceConfig c = AsWindowStores(FullConfig());
  static constexpr uint8_t interesting[] = {0, 1, 2, 7, '0', 'A', 0x81, 0xFF};
  // count is 1 to 8; offsets are drawn independently and may repeat, so fewer distinct bytes may
  // change.
  const int count = 1 + static_cast<int>(random() % 8);
  for (int i = 0; i < count; ++i)
    c.Bytes[random() % ConfigSize] = random() % 2 ? interesting[random() % std::size(interesting)]
                                                  : static_cast<uint8_t>(random());
  return c;
}

}  // namespace

TEST(SafeText, EscapesQuotesAndCuts) {
  // Quoted wraps the text in single quotes and escapes it as Printable does, so a trailing
  // carriage return shows as \r.
  EXPECT_EQ(Quoted("+49-30-5550001\r"), "'+49-30-5550001\\r'");
  EXPECT_EQ(Printable("a\x1b[2Jb\x7f\n\t"), "a\\x1B[2Jb\\x7F\\n\\t");
  // A C1 control written as valid UTF-8 is escaped by its code point (\x85), each byte of broken
  // UTF-8 on its own, while valid letters such as Ö pass unchanged.
  EXPECT_EQ(Printable("Öl \xC2\x85 \xFF\xC3"), "Öl \\x85 \\xFF\\xC3") << "C1 and broken UTF-8";
  // Past 80 bytes only the first 80 are quoted, followed by the full length; exactly 80 bytes are
  // quoted whole with no length, as the next check shows.
  EXPECT_EQ(Quoted(std::string(50'000'000, 'x')),
            "'" + std::string(80, 'x') + "'... (50000000 bytes)");
  EXPECT_EQ(Quoted(std::string(80, 'x')), "'" + std::string(80, 'x') + "'");
  EXPECT_FALSE(IsUtf8("\xC3\x28"));
  EXPECT_FALSE(IsUtf8("\xED\xA0\x80")) << "a surrogate";
  EXPECT_TRUE(IsUtf8("Öffner €"));
}

// show --json of any record, applied to any other, gives the record back byte for byte.
TEST(ConfigFields, JsonCopyIsLossless) {
  // The fixed seed makes all 400 cases repeatable, so the index printed on failure finds the same
  // pair again. Odd i take a random source, even i a mutated clean one; a clean target is used
  // when i is a multiple of 3, so i=3 copies a random record onto a clean one and i=4 a mutated
  // record onto a random one.
  std::mt19937 random(24);
  for (int i = 0; i < 400; ++i) {
    const TDeviceConfig a = i % 2 ? RandomRecord(random) : Mutated(random);
    TDeviceConfig b = i % 3 ? RandomRecord(random) : AsWindowStores(FullConfig());
    std::string error;
    // The round trip goes record, JSON text, parsed members, assignments; b == a then proves that
    // every byte of b, including its reserved ranges, was overwritten from the JSON.
    ASSERT_TRUE(SetConfigFields(b, FromJson(ConfigToJson(a).Write(2)), &error))
        << i << ": " << error;
    ASSERT_TRUE(b == a) << i;
  }
  // The fields alone keep the target's reserved bytes; a clean record needs no raw bytes.
  const TDeviceConfig clean = AsWindowStores(FullConfig());
  const JsonValue json = ConfigToJson(clean);
  // One member per field name and one per reserved range name, and no other member for raw bytes.
  EXPECT_EQ(json.Members().size(), ConfigFieldNames().size() + ReservedFieldNames().size());
  TDeviceConfig target = clean;
  // 0x5A marks a reserved byte of the target; the loop below drops every member whose name starts
  // with "reserved." (rfind with position 0 is a starts-with test), so that byte must survive the
  // assignment.
  target.Bytes[cfg::ReservedTail.Offset] = 0x5A;
  std::vector<FieldAssignment> fields;
  for (const auto& [name, value] : json.Members())
    if (name.rfind("reserved.", 0) != 0) fields.push_back({name, value});
  std::string error;
  ASSERT_TRUE(SetConfigFields(target, fields, &error)) << error;
  EXPECT_EQ(target.Bytes[cfg::ReservedTail.Offset], 0x5A);
}

// Values are stored as the window stores them; what the window would change is named.
TEST(ConfigFields, SetStoresWhatTheWindowStores) {
  TDeviceConfig c = AsWindowStores(FullConfig());
  std::string error;
  std::vector<std::string> notes;
  // "0" is accepted and stored as 20, and the stored value is reported through notes rather than
  // as an error.
  ASSERT_TRUE(SetConfigFields(c, {{"ring_time", JsonValue::String("0")}}, &error, &notes)) << error;
  EXPECT_EQ(c.RingTime(), 20);
  EXPECT_EQ(notes,
            std::vector<std::string>{"ring_time: '0' is stored as '20', as the window stores it"});
  // 256 is refused outright rather than corrected.
  EXPECT_FALSE(SetConfigFields(c, {{"ring_time", JsonValue::String("256")}}, &error));
  struct Refused {
    std::string name, value, error;
  };
  TDeviceConfig empty = AsWindowStores(FullConfig());
  // Clearing every list entry turns each administrator into a free entry, which the refusals below
  // depend on.
  for (size_t k = 0; k < cfg::ListEntries; ++k) ClearPhoneEntry(empty.Admin(k).Data());
  const Refused refused[] = {
      {"admins[7].active", "1", "admins[7] is a free entry: it is active once it has a name"},
      {"admins[0].name", "Anna\xFF", "admins[0].name: 'Anna\\xFF' is not valid UTF-8"},
      {"admins[0].phone", "+49-30-5550001\r", "'+49-30-5550001\\r': a telephone number"},
      {"msn", std::string(100000, '7'),
       "msn: '" + std::string(80, '7') + "'... (100000 bytes) has"},
  };
  // Each refusal must fail, name the reason in error, and leave the record exactly as it was, so a
  // refused assignment changes no byte.
  for (const Refused& r : refused) {
    TDeviceConfig before = empty;
    EXPECT_FALSE(SetConfigFields(before, {{r.name, JsonValue::String(r.value)}}, &error));
    EXPECT_TRUE(Contains(error, r.error)) << error;
    EXPECT_TRUE(before == empty);
  }
  // A free entry cannot be made active even with a JSON boolean instead of a string.
  EXPECT_FALSE(SetConfigFields(empty, {{"admins[0].active", JsonValue::Bool(true)}}, &error));

  // Each edit below puts a value into the record that the window would store differently,
  // including one reserved byte.
  TDeviceConfig odd = AsWindowStores(FullConfig());
  odd.SetRingTime(0);
  odd.Bytes[cfg::PowerFailNotify] = 7;
  odd.Input(1).SetTrigger(9);
  odd.Input(0).SetAlarmDelay(3);
  odd.SetPbxMode(false);
  odd.Bytes[cfg::ReservedAfterRingTime.Offset + 5] = 1;
  std::vector<std::string> named;
  for (const FieldChange& f : WindowChanges(odd)) named.push_back(f.name);
  // Names come in WindowChanges' own order, not the order of the edits: turning the PBX mode off
  // is reported as pbx.prefix, and the reserved byte by its range name.
  EXPECT_EQ(named,
            (std::vector<std::string>{"pbx.prefix", "power_fail_notify", "ring_time",
                                      "reserved.33-286", "inputs[0].delay", "inputs[1].trigger"}));
  // After AsWindowStores nothing is left for WindowChanges to name, so the two agree on what the
  // window changes.
  EXPECT_TRUE(WindowChanges(AsWindowStores(odd)).empty());
}

// Global options before or after the command, "--", and "-" for standard input and output.
TEST(CliScripts, OptionsAnywhereAndStandardStreams) {
  TempDir dir;
  SimFixture sim;
  const std::string device = " --device " + sim.Server().TerminalPath();
  // Both variables point at the temporary folder so history and settings written by these runs
  // stay inside it.
  const std::string home = "VARNEX_HOME=" + dir.Path() + " XDG_STATE_HOME=" + dir.Path() + " ";
  const std::string logs = " --log-dir " + dir.Path();
  const std::string a = dir.File("a.vnx");
  ASSERT_TRUE(WriteFileAtomic(
      a,
      std::string(reinterpret_cast<const char*>(AsWindowStores(FullConfig()).Data()), ConfigSize)));
  // A leading G followed by 600 bytes is accepted as a firmware file here; the transfer tests
  // refuse one of F bytes.
  ASSERT_TRUE(WriteFileAtomic(dir.File("fw.bin"), "G" + std::string(600, 'x')));
  // Longer than the 65536-byte header that the flash command requires of a voice flash image.
  ASSERT_TRUE(WriteFileAtomic(dir.File("voice.bin"), FlashFile(65536 + 900)));
  struct Case {
    std::string args;
    std::string out;
    int status = 0;
  };
  // Each case puts a global option (-v, --verbose, --device, --log-dir) after the command or among
  // its arguments. The cases run in order and build on each other: set makes b.vnx for diff, new
  // makes n.vnx for the pipe below, and the device commands leave the events that history --json
  // lists. diff exits 1 because b.vnx has ring_time 30.
  const Case cases[] = {
      {"version" + device + " -v", "Firmware Version : "},
      {"read " + dir.File("r.vnx") + device + logs + " --verbose", "Configuration saved to"},
      {"write " + a + device + logs + " --yes", "verified"},
      {"verify " + a + device + logs + " -v", ""},
      {"write " + a + " --dry-run" + device + logs, ""},
      {"firmware " + dir.File("fw.bin") + device + logs, "Successfully updated firmware"},
      {"flash " + dir.File("voice.bin") + device + logs, ""},
      {"show " + a + " -v", "Msn               : 123456789012345"},
      {"get " + a + " msn --verbose", "123456789012345\n"},
      {"set " + a + " -v ring_time=30 -o " + dir.File("b.vnx"), "1 field set"},
      {"check " + a + " --no", "no findings"},
      {"diff " + a + " " + dir.File("b.vnx") + " -v", "30", 1},
      {"new -o " + dir.File("n.vnx") + " --verbose", "New configuration saved"},
      {"history --json -v", "\"action\""},
      {"settings -v", "ComPort"},
      {"search --portmap " + sim.Map().File() + " -v", "COM" + std::to_string(sim.ComNumber())},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const auto run = RunCommand(home + Ctl(c.args));
    EXPECT_EQ(run.status, c.status) << run.out << run.err;
    EXPECT_TRUE(Contains(run.out, c.out)) << run.out;
  }

  // "--" ends the options: a file may begin with "-".
  std::filesystem::copy_file(a, dir.File("-odd.vnx"));
  // "--" after the command stops option parsing, so "-odd.vnx" is read as the file; 120 is the
  // ring time of the full configuration.
  auto run = RunCommand("cd " + dir.Path() + " && " + Ctl("get -- -odd.vnx ring_time"));
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "120\n");
  run = RunCommand("cd " + dir.Path() + " && " + Ctl("-- get -odd.vnx ring_time"));
  EXPECT_EQ(run.out, "120\n") << run.err;
  // Without "--" the same name is taken as an option and refused with status 2.
  run = RunCommand("cd " + dir.Path() + " && " + Ctl("get -odd.vnx ring_time"));
  EXPECT_EQ(run.status, 2);
  EXPECT_TRUE(Contains(run.err, "unknown option '-odd.vnx'")) << run.err;

  // A record through standard input and output.
  run = Shell(Ctl("new -o -") + " | " +
              Ctl("set - msn=4711 'admins[0].name=Anna' "
                  "'admins[0].phone=+49-30-1' -o -") +
              " | " + Ctl("check -"));
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "no findings\n");
  // The JSON of a, applied to the new record n.vnx, must give back a byte for byte; cmp exits 0
  // only then, and it is the pipeline's last command.
  run = Shell("cat " + a + " | " + Ctl("show - --json") + " | " +
              Ctl("set --json " + dir.File("n.vnx") + " -o -") + " | cmp - " + a);
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  // A truncated record on standard input is refused with status 2, and the message gives its
  // length.
  run = Shell("head -c 100 " + a + " | " + Ctl("show -"));
  EXPECT_EQ(run.status, 2);
  EXPECT_TRUE(Contains(run.err, "standard input is 100 bytes long")) << run.err;
}

// The same fault gives the same exit status in every command.
TEST(CliScripts, ExitCodes) {
  TempDir dir;
  // XDG_CONFIG_HOME is set here as well, so the settings cases read and write inside the temporary
  // folder.
  const std::string home = "VARNEX_HOME=" + dir.Path() + " XDG_CONFIG_HOME=" + dir.Path() +
                           " XDG_STATE_HOME=" + dir.Path() + " ";
  const std::string a = dir.File("a.vnx"), missing = dir.File("none.vnx");
  TDeviceConfig clean = AsWindowStores(FullConfig());
  ASSERT_TRUE(
      WriteFileAtomic(a, std::string(reinterpret_cast<const char*>(clean.Data()), ConfigSize)));
  TDeviceConfig warn = clean;
  // A ring time of 0 gives a warning, since the window stores 20 for it; an empty MSN in bad.vnx
  // gives an error.
  warn.SetRingTime(0);
  ASSERT_TRUE(WriteFileAtomic(dir.File("warn.vnx"),
                              std::string(reinterpret_cast<const char*>(warn.Data()), ConfigSize)));
  TDeviceConfig bad = clean;
  bad.SetMsn("");
  ASSERT_TRUE(WriteFileAtomic(dir.File("bad.vnx"),
                              std::string(reinterpret_cast<const char*>(bad.Data()), ConfigSize)));
  struct Case {
    std::string args;
    int status;
    std::string says;
  };
  // Status 2 for a missing file or a wrong name, option or value in every command; 0 for a clean
  // result, 3 when there are only warnings, 1 for errors, differences or a refusal to act. The
  // history case fails because the history of this empty home holds no events, so the allowed
  // range reads "1 to 0".
  const Case cases[] = {
      {"show " + missing, 2, "no such file"},
      {"get " + missing + " msn", 2, "no such file"},
      {"set " + missing + " msn=1", 2, "no such file"},
      {"check " + missing, 2, "no such file"},
      {"diff " + a + " " + missing, 2, "no such file"},
      {"report " + missing, 2, "no such file"},
      {"write " + missing, 2, "no such file"},
      {"verify " + missing, 2, "no such file"},
      {"get " + a + " colour", 2, "unknown field 'colour'"},
      {"set " + a + " colour=1", 2, "unknown field 'colour'"},
      {"set " + a + " ring_time=x", 2, "ring_time: 'x': a whole number"},
      {"settings ComPort=x", 2, "ComPort: 'x' is not a whole number"},
      {"settings Colour=1", 2, "unknown setting 'Colour'"},
      {"show " + a + " --colour", 2, "unknown option '--colour'"},
      {"version --port x", 2, "--port takes a COM number"},
      {"check " + a, 0, "no findings"},
      {"check " + dir.File("warn.vnx"), 3,
       "warning: ring_time (Grundeinstellungen): the window stores '20' for '0'"},
      {"check " + dir.File("bad.vnx"), 1, "error: msn"},
      {"diff " + a + " " + a, 0, ""},
      {"diff " + a + " " + dir.File("warn.vnx"), 1, "0"},
      {"new -o " + a, 1, "exists; not overwritten"},
      {"write " + dir.File("bad.vnx") + " --port 1", 1, "nothing was sent"},
      {"history --get 1 " + a, 2, "N must be an event number 1 to 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const auto run = RunCommand(home + Ctl(c.args));
    EXPECT_EQ(run.status, c.status) << run.out << run.err;
    EXPECT_TRUE(Contains(run.out + run.err, c.says)) << run.out << run.err;
  }
  // --json keeps status 3 and prints an array with one finding per warning.
  const auto json = RunCommand(Ctl("check --json " + dir.File("warn.vnx")));
  EXPECT_EQ(json.status, 3);
  const auto parsed = ParseJson(json.out);
  ASSERT_TRUE(parsed && parsed->kind() == JsonValue::Kind::Array) << json.out;
  ASSERT_EQ(parsed->Items().size(), 1u) << json.out;
  // before_raw and after_raw are the stored bytes in hex, so "14" is 20.
  EXPECT_EQ(parsed->Items()[0].Write(),
            "{\"level\": \"warning\", \"field\": \"ring_time\", \"page\": \"Grundeinstellungen\", "
            "\"message\": \"the window stores '20' for '0'\", \"before\": 0, \"after\": 20, "
            "\"before_raw\": \"00\", \"after_raw\": \"14\"}");
}

// Against the simulated device: warnings asked a line at a time, verify, a dry run, the history
// of a firmware update, history --get.
TEST(CliScripts, DeviceWorkForScripts) {
  TempDir dir;
  SimFixture sim;
  const std::string ctl =
      "VARNEX_HOME=" + dir.Path() + " XDG_STATE_HOME=" + dir.Path() + " " +
      Ctl("--device " + sim.Server().TerminalPath() + " ");
  const std::string logs = " --log-dir " + dir.Path();
  // Two warnings: no administrator who may call in, and an input without a voice message.
  TDeviceConfig warned = AsWindowStores(FullConfig());
  // Two warnings: no caller may call in and no administrator is active, and input 0 has an
  // all-zero alarm text.
  warned.SetAnyCallerAllowed(false);
  for (size_t k = 0; k < cfg::ListEntries; ++k) warned.Admin(k).SetActive(false);
  std::fill_n(warned.Input(0).AlarmText(), alarm_input::AlarmTextSize, 0);
  const std::string w = dir.File("w.vnx");
  ASSERT_TRUE(
      WriteFileAtomic(w, std::string(reinterpret_cast<const char*>(warned.Data()), ConfigSize)));
  // Status 3 confirms warnings only, so write goes on to ask about them.
  ASSERT_EQ(RunCommand(Ctl("check " + w)).status, 3);
  // The counter starts from zero here, so any count below comes from the write that follows.
  sim.Server().ResetCounted();
  // One line of answers for two warnings: the write ends with status 4, reports that nothing was
  // sent, and the simulator's counter stays 0.
  auto run = Shell("printf 'jjjjjjjjjjjjjjjjjjjjjjjjjjjj\\n' | " + ctl + "write " + w + logs);
  EXPECT_EQ(run.status, 4) << run.out << run.err;
  EXPECT_TRUE(Contains(run.err, "cancelled; nothing was sent")) << run.err;
  EXPECT_EQ(sim.Server().Counted().in, 0u);
  // Two lines, one for each warning; the device then holds exactly the warned record.
  run = Shell("printf 'j, gerne\\nJa\\n' | " + ctl + "write " + w + logs);
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_TRUE(sim.Device([](sim::SimDevice& d) { return d.StoredConfig(); }) == warned);

  // verify and the dry run read; they never write.
  EXPECT_EQ(RunCommand(ctl + "verify " + w + logs).status, 0);
  TDeviceConfig other = warned;
  other.SetRingTime(60);
  const std::string o = dir.File("o.vnx");
  ASSERT_TRUE(
      WriteFileAtomic(o, std::string(reinterpret_cast<const char*>(other.Data()), ConfigSize)));
  // o.vnx differs only in ring_time, so verify exits 1, and "3c" is 60 in hex.
  run = RunCommand(ctl + "verify " + o + " --json" + logs);
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_TRUE(Contains(run.out, "\"key\": \"ring_time\"")) << run.out;
  EXPECT_TRUE(Contains(run.out, "\"old_raw\": \"3c\"")) << run.out;
  // A dry run with --yes exits 0 and reports that nothing was written; the device keeps the warned
  // record.
  run = RunCommand(ctl + "write " + o + " --dry-run --yes" + logs);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(Contains(run.err, "dry run, nothing written")) << run.err;
  EXPECT_TRUE(sim.Device([](sim::SimDevice& d) { return d.StoredConfig(); }) == warned);

  // A firmware update keeps both backups and writes the configuration back.
  ASSERT_TRUE(WriteFileAtomic(dir.File("fw.bin"), "G" + std::string(600, 'x')));
  run = RunCommand(ctl + "firmware " + dir.File("fw.bin") + logs);
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  run = RunCommand(ctl + "history --json");
  const auto events = ParseJson(run.out);
  ASSERT_TRUE(events && events->kind() == JsonValue::Kind::Array) << run.out;
  std::vector<std::string> actions;
  for (const JsonValue& e : events->Items())
    for (const auto& [name, value] : e.Members())
      if (name == "action") actions.push_back(value.AsString());
  // At least four events: the earlier write of w.vnx plus the three checked below, which must come
  // first in the order shown.
  ASSERT_GE(actions.size(), 4u);
  EXPECT_EQ(actions[0], HistoryActionText(HistoryAction::Write));
  EXPECT_EQ(actions[1], HistoryActionText(HistoryAction::BackupDevice));
  EXPECT_EQ(actions[2], HistoryActionText(HistoryAction::BackupProgram));
  // After the firmware update the device again holds the warned record.
  EXPECT_TRUE(sim.Device([](sim::SimDevice& d) { return d.StoredConfig(); }) == warned);

  // An existing output file is kept and refused with status 1; --force replaces it, and the diff
  // with w.vnx shows that event 1 holds the configuration the device had.
  run = RunCommand(ctl + "history --get 1 " + o);
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(Contains(run.err, "exists; not overwritten (--force replaces it)")) << run.err;
  EXPECT_EQ(RunCommand(ctl + "history --get 1 " + o + " --force").status, 0);
  EXPECT_EQ(RunCommand(Ctl("diff " + o + " " + w)).status, 0);
}

// Bash completion offers field names, setting names and the port map's COM numbers.
TEST(CliScripts, CompletionOffersFieldsSettingsAndPorts) {
  SimFixture sim;
  // The script loads the completion function, puts the build's programs on PATH and points
  // VARNEX_PORTMAP at the simulator's map. t() poses its arguments as the words typed so far, with
  // the cursor on the last one, and prints the completions on one line.
  const std::string script =
      "source " + std::string(VARNEX_SOURCE_DIR) +
      "/packaging/varnexctl.bash; "
      "PATH=" +
      std::string(VARNEX_BIN_DIR) + ":$PATH; export VARNEX_PORTMAP=" + sim.Map().File() +
      "; t() { COMP_WORDS=(\"$@\"); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); COMPREPLY=(); "
      "_varnexctl; echo \"${COMPREPLY[*]}\"; }; "
      "t varnexctl get a.vnx 'inputs[1].calls[9].ph'; t varnexctl -v set a.vnx -o b.vnx ring; "
      "t varnexctl settings Verify; t varnexctl --port ''";
  // The quoted END keeps the outer shell from expanding the script's $ signs, so bash -c receives
  // the script unchanged.
  const auto run = RunCommand("bash -c \"$(cat <<'END'\n" + script + "\nEND\n)\"");
  EXPECT_EQ(run.status, 0) << run.err;
  // One line per call of t: a completed field name, a field with "=" for set, a setting with "=",
  // and the simulator's COM number.
  EXPECT_EQ(run.out, "inputs[1].calls[9].phone\nring_time=\nVerifyAfterWrite=\n" +
                         std::to_string(sim.ComNumber()) + "\n");
}

// As an ordinary user (root drops to "nobody"): standard output needs no folder, a file that
// cannot be written fails (1) and is kept.
TEST(CliScripts, StandardStreamsAsAnOrdinaryUser) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to run the commands as nobody";
  TempDir dir;
  // 0755 lets the unprivileged user enter the folder but not create files in it.
  ASSERT_EQ(chmod(dir.Path().c_str(), 0755), 0);
  // setpriv runs the command with user and group 65534 and no supplementary groups.
  const std::string asNobody = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
  // Each command of the pipe runs as nobody; standard input and output need no folder the user can
  // write.
  auto run = Shell(asNobody + Ctl("new -o -") + " | " + asNobody + Ctl("set - msn=4711 -o -") +
                   " | " + asNobody + Ctl("get - msn"));
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "4711\n");
  // Saving into the read-only folder fails with status 1, and no file is left behind.
  run = RunCommand(asNobody + Ctl("new -o " + dir.File("n.vnx")));
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(Contains(run.err, "varnexctl new: cannot write " + dir.File("n.vnx"))) << run.err;
  EXPECT_FALSE(std::filesystem::exists(dir.File("n.vnx")));
}
