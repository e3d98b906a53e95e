// The configuration report, the DTMF command list and its exports, the order form and update
// pages, the help pages, the alarm message words, and `varnexctl report`.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "AlarmTexts.h"
#include "Cp1252.h"
#include "DtmfCommands.h"
#include "Exports.h"
#include "Golden.h"
#include "ProgramHome.h"
#include "Report.h"
#include "TestPaths.h"
#include "VoiceCatalogue.h"
#include "misc_functions.h"

using namespace varnex;
using namespace varnex::test;

namespace {

// Builds a broken-down time from calendar numbers: the year is stored as an offset from 1900 and
// the month counts from zero, so Time(2024, 3, 5, ...) gives tm_year 124 and tm_mon 2; every other
// field stays zero.
std::tm Time(int year, int month, int day, int hour, int minute, int second) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  return t;
}

// Fills the k-th fixed-size slot of a raw phone list, which must hold at least k + 1 entries of
// phone_entry::Size bytes. A failing ASSERT_TRUE here leaves only this helper, not the calling
// test.
void SetEntry(uint8_t* list, size_t k, const char* name, const char* country, const char* area,
              const char* subscriber, bool active) {
  // The entry object sits directly on the bytes at offset k * phone_entry::Size, so its setters
  // change the configuration buffer the report later reads.
  const TPhoneEntry entry(list + k * phone_entry::Size);
  ASSERT_TRUE(entry.SetName(name));
  ASSERT_TRUE(entry.Phone().SetCountry(country));
  ASSERT_TRUE(entry.Phone().SetArea(area));
  ASSERT_TRUE(entry.Phone().SetSubscriber(subscriber));
  entry.SetActive(active);
}

// Action and parameter are raw codes, passed unchecked so the report cases can use values the
// configurator offers and values it does not.
void SetSwitch(TDeviceConfig& c, size_t i, const char* msn, uint8_t action, uint8_t param) {
  ASSERT_TRUE(c.SwitchMsn(i).SetMsn(msn));
  c.SwitchMsn(i).SetAction(action);
  c.SwitchMsn(i).SetParam(param);
}

std::vector<DtmfCommandRow> ShippedIniRows() {
  std::vector<DtmfCommandRow> rows;
  // If the load fails, the failure is recorded and rows stays empty, so the cases that depend on
  // it then differ from their golden files.
  EXPECT_TRUE(LoadDtmfCommands(std::string(VARNEX_SOURCE_DIR) + "/data/" + DtmfCommandsIni, rows));
  return rows;
}

// A new configuration as the configurator makes one, with the device number set.
ReportInput NewInput() {
  ReportInput in;
  // Defaults come first so that the MSN and the test's own settings are not overwritten by them.
  in.config.ApplyDefaults();
  EXPECT_TRUE(in.config.SetMsn("5551234"));
  in.dtmfRows = ShippedDtmfCommands();
  // A fixed time keeps the golden files stable; this one has seconds, so the foot shows both date
  // and time.
  in.time = Time(2024, 3, 5, 14, 7, 9);
  return in;
}

// Renders to the same bytes that WriteConfigurationReport puts on disk, as the write test checks,
// so the golden files cover the written file too.
std::string Bytes(const ReportInput& in) {
  return HtmlBytes(ConfigurationReportLines(in));
}

struct ReportCase {
  const char* golden;
  // Changes a fresh NewInput() in place; it runs before the report is rendered.
  std::function<void(ReportInput&)> build;
};

// Lets gtest print a failing parameter by its golden file name rather than by its raw bytes.
std::ostream& operator<<(std::ostream& os, const ReportCase& c) {
  return os << c.golden;
}

// The write test reuses index 1 for its escaping checks, so reordering these cases changes what
// that test sees.
const ReportCase ReportCases[] = {
    // No administrator, both inputs "nie" (no separator between them), no switch MSN, the
    // built-in DTMF rows, no file name and a date at midnight.
    {"both_inputs_nie.html",
     [](ReportInput& in) {
       // At exactly midnight the foot shows the date alone, as the FootTime test shows.
       in.time = Time(2024, 3, 5, 0, 0, 0);
       SetSwitch(in.config, 0, "", 1, 0);
     }},
    // PBX, administrators (an inactive one, an active one without name), any caller allowed,
    // input 1 with both outputs and two summary lines, a separator before input 2's "nie",
    // output 2 without MSN but with an action, DTMF rows of the shipped INI file.
    {"input1_only.html",
     [](ReportInput& in) {
       TDeviceConfig& c = in.config;
       c.SetPbxMode(true);
       ASSERT_TRUE(c.SetPbxPrefix("0"));
       // Ampersand and angle brackets check escaping; the write test looks for them as &amp;, &lt;
       // and &gt;.
       SetEntry(c.Admins(), 0, "Müller & <Sohn>", "49", "30", "1234567", true);
       SetEntry(c.Admins(), 1, "Inaktiv", "49", "30", "999", false);
       SetEntry(c.Admins(), 2, "", "49", "30", "888", true);
       SetEntry(c.Admins(), 3, "Wien \"Zentrale\"", "43", "1", "234", true);
       c.SetAnyCallerAllowed(true);
       ASSERT_TRUE(c.SetDtmfCode("123456"));
       c.Input(0).SetTrigger(1);
       c.Input(0).SetRunToEnd(true);
       c.Input(0).SetPasses(3);
       SetEntry(c.Input(0).CallList(), 0, "Anna", "49", "40", "555", true);
       SetEntry(c.Input(0).CallList(), 1, "Bernd", "", "", "112", false);
       c.InputSwitch(0).SetOutputs(3);
       in.summaries[0] = "Alarm Eingang eins \nzweite Zeile";
       SetSwitch(c, 0, "22", 1, 0);
       SetSwitch(c, 1, "", 3, 2);
       in.dtmfRows = ShippedIniRows();
       // The ampersand in the path must also come out as &amp; in the written file.
       in.configFileName = "/home/nutzer/Konfigurationen/Haus & Hof.vnx";
     }},
    // Input 2 only, with Passes 7, no active call list entry (head row only) and output 2; the
    // set-state actions "on" and "off"; a summary character outside Windows-1252; DTMF rows
    // with an empty value and markup in a key.
    {"input2_only.html",
     [](ReportInput& in) {
       TDeviceConfig& c = in.config;
       // Input 1 has no trigger here, so this active entry must not show in the report.
       SetEntry(c.Input(0).CallList(), 0, "Nicht gezeigt", "", "", "1", true);
       c.Input(1).SetTrigger(2);
       c.Input(1).SetPasses(7);
       SetEntry(c.Input(1).CallList(), 0, "Carla", "", "30", "777", false);
       c.InputSwitch(1).SetOutputs(2);
       in.summaries[1] = "Alarm, Łódź ";
       SetSwitch(c, 0, "31", 2, 1);
       SetSwitch(c, 1, "32", 2, 2);
       // An empty value and a key with markup check the escaping and empty-cell paths of the DTMF
       // table.
       in.dtmfRows = {{"*10#", "Ausgang 1 aus"}, {"*11#", ""}, {"<b>", "fett & klar"}};
       in.configFileName = "/tmp/x.vnx";
     }},
    // Both inputs (3 and 7 passes), output 1 on input 1, an empty summary for input 2, a
    // 5000 ms pulse and an MSN without action.
    {"both_inputs.html",
     [](ReportInput& in) {
       TDeviceConfig& c = in.config;
       c.Input(0).SetTrigger(2);
       c.Input(0).SetPasses(3);
       SetEntry(c.Input(0).CallList(), 0, "Dora", "43", "", "555", true);
       c.InputSwitch(0).SetOutputs(1);
       c.Input(1).SetTrigger(1);
       c.Input(1).SetPasses(7);
       SetEntry(c.Input(1).CallList(), 0, "Emil", "", "", "112", true);
       in.summaries[0] = "Alarm Eingang eins ";
       SetSwitch(c, 0, "41", 3, 4);
       SetSwitch(c, 1, "42", 0, 0);
       in.configFileName = "/srv/varnex/anlage.vnx";
     }},
};

class ReportGolden : public testing::TestWithParam<ReportCase> {};

TEST_P(ReportGolden, MatchesTheGoldenFile) {
  ReportInput in = NewInput();
  GetParam().build(in);
  // GoldenDifference returns an empty string when the bytes equal the stored file under report/.
  EXPECT_EQ(GoldenDifference(std::string("report/") + GetParam().golden, Bytes(in)), "");
}

INSTANTIATE_TEST_SUITE_P(Report, ReportGolden, testing::ValuesIn(ReportCases),
                         [](const testing::TestParamInfo<ReportCase>& p) {
                           std::string name = p.param.golden;
                           // gtest parameter names allow only letters, digits and underscores, so
                           // the extension is cut off: "both_inputs_nie.html" becomes
                           // "both_inputs_nie".
                           name = name.substr(0, name.find('.'));
                           return name;
                         });

TEST(Report, WritesWindows1252WithCrLfAndEscapesUserTexts) {
  ReportInput in = NewInput();
  // Uses the administrator case because its names and file path hold the characters that must be
  // escaped.
  ReportCases[1].build(in);
  TempDir dir;
  const std::string path = dir.File(ReportFileName);
  std::string error;
  ASSERT_TRUE(WriteConfigurationReport(in, path, &error)) << error;
  std::string bytes;
  ASSERT_TRUE(ReadFileBytes(path, bytes));
  EXPECT_EQ(bytes, Bytes(in));
  // Umlauts must appear as single Windows-1252 bytes, and quotes and ampersands as entities.
  for (const char* expected :
       {"<TD>M\xFCller &amp; &lt;Sohn&gt;</TD>\r\n", "<TD>Wien &quot;Zentrale&quot;</TD>\r\n",
        "/home/nutzer/Konfigurationen/Haus &amp; Hof.vnx<BR>\r\n",
        "Alle weiterein oder unbekannte Anrufer k\xF6nnen den Varnex"})
    EXPECT_NE(bytes.find(expected), std::string::npos) << expected;
  // "<HTML>" has six characters, so a CR LF ending puts the first newline at offset 7, with the CR
  // at offset 6.
  EXPECT_EQ(bytes.find("\n", bytes.find("<HTML>")), bytes.find("<HTML>") + 7);  // CR LF
  // No unescaped ampersand with spaces may remain anywhere in the file.
  EXPECT_EQ(bytes.find(" & "), std::string::npos);

  // A target inside a folder that does not exist makes the write fail and fills the error text.
  EXPECT_FALSE(WriteConfigurationReport(in, dir.File("kein/Ordner.html"), &error));
  EXPECT_NE(error, "");
}

// The row number picks the background colour: even rows (2) get #FAFAFA, odd rows (1, 7) get
// #F0F0F0. The span goes into COLSPAN.
TEST(Report, HtmlCell) {
  struct {
    const char* align;
    int span, row;
    const char* text;
    const char* cell;
  } cases[] = {
      {"left", 1, 2, "&nbsp;",
       R"(<TD COLSPAN="1" ALIGN="left" BGCOLOR="#FAFAFA"><FONT FACE="Arial" SIZE="-1">&nbsp;</FONT></TD>)"},
      {"left", 1, 1, "*10#",
       R"(<TD COLSPAN="1" ALIGN="left" BGCOLOR="#F0F0F0"><FONT FACE="Arial" SIZE="-1">*10#</FONT></TD>)"},
      {"right", 12, 7, "",
       R"(<TD COLSPAN="12" ALIGN="right" BGCOLOR="#F0F0F0"><FONT FACE="Arial" SIZE="-1">&nbsp</FONT></TD>)"},
  };
  for (const auto& c : cases) EXPECT_EQ(HtmlCell(c.align, c.span, c.row, c.text), c.cell);
  // Text that is only blanks becomes empty; other text is escaped and keeps its surrounding
  // spaces.
  EXPECT_EQ(DtmfCellText("   "), "");
  EXPECT_EQ(DtmfCellText(" <a> "), " &lt;a&gt; ");
}

// Characters outside Windows-1252 become decimal character references in one mode and "?" in the
// other. Bytes that are not valid UTF-8 become "?" in both modes.
TEST(Report, EncodesWindows1252) {
  struct {
    std::string utf8;
    std::string reference, question;
  } cases[] = {
      {"Müller €", "M\xFCller \x80", "M\xFCller \x80"},
      {"Łódź",
       "&#321;\xF3"
       "d&#378;",
       "?\xF3"
       "d?"},
      {"a\xFF"
       "b\xC3",
       "a?b?", "a?b?"},  // not UTF-8
      {"\xF0\x9F\x98\x80!", "&#128512;!", "?!"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EncodeCp1252(c.utf8, Unencodable::CharacterReference), c.reference) << c.utf8;
    EXPECT_EQ(EncodeCp1252(c.utf8, Unencodable::QuestionMark), c.question) << c.utf8;
  }
}

TEST(Report, FootTime) {
  // Exactly midnight prints the date alone; one second later the time is added, and day, month and
  // time parts are padded with zeros.
  EXPECT_EQ(FormatReportTime(Time(2024, 3, 5, 0, 0, 0)), "05.03.2024");
  EXPECT_EQ(FormatReportTime(Time(2024, 12, 31, 0, 0, 1)), "31.12.2024 00:00:01");
  EXPECT_EQ(FormatReportTime(Time(1999, 1, 9, 23, 59, 59)), "09.01.1999 23:59:59");
}

// --- DTMF command list and its exports ------------------------------------------------------

TEST(DtmfCommands, LoadsCategoriesWithGrowingSeparators) {
  TempDir dir;
  // Two categories whose sections share the key *10#. The byte after "Ger" is read as Windows-1252
  // and comes back as UTF-8 "Gerät".
  const std::string ini =
      "[Kategorien]\r\nk1=Eins\r\nk2=Zwei\r\n[Eins]\r\n*10#=Ausgang aus\r\n*11#=an\r\n"
      "[Zwei]\r\n*20#=Ger\xE4t\r\n*10#=ersetzt\r\n";
  ASSERT_TRUE(WriteFileAtomic(dir.File("dtmf.ini"), ini));
  std::vector<DtmfCommandRow> rows = ShippedDtmfCommands();
  ASSERT_TRUE(LoadDtmfCommands(dir.File("dtmf.ini"), rows));
  // The loaded rows replace the built-in ones. A repeated key takes the later value in its first
  // position, and after the n-th category comes a separator row with n spaces as key and n + 1 as
  // value.
  const std::vector<DtmfCommandRow> expected = {
      {"*10#", "ersetzt"}, {"*11#", "an"}, {" ", "  "}, {"*20#", "Gerät"}, {"  ", "   "}};
  EXPECT_EQ(rows, expected);

  std::string error;
  // A failed load leaves the rows exactly as they were and fills the error text.
  EXPECT_FALSE(LoadDtmfCommands(dir.File("fehlt.ini"), rows, &error));
  EXPECT_EQ(rows, expected);
  EXPECT_NE(error, "");
  // The temporary folder yields the built-in rows, while the source data folder yields the shipped
  // INI file's rows.
  EXPECT_EQ(ProgramDtmfCommands(dir.Path()), ShippedDtmfCommands());
  EXPECT_EQ(ProgramDtmfCommands(std::string(VARNEX_SOURCE_DIR) + "/data/"), ShippedIniRows());
}

// Lookup stops at the first equal key, so " " finds the empty value and never "zweite"; an unknown
// key also gives "".
TEST(DtmfCommands, ValueFoundByTheFirstEqualKey) {
  const std::vector<DtmfCommandRow> rows = {{" ", ""}, {"*1#", "a"}, {" ", "zweite"}};
  EXPECT_EQ(DtmfValueByKey(rows, " "), "");
  EXPECT_EQ(DtmfValueByKey(rows, "*1#"), "a");
  EXPECT_EQ(DtmfValueByKey(rows, "*2#"), "");
}

// Each line is the key, four spaces and the value in Windows-1252, ending in CR LF; an empty value
// leaves the four spaces in place.
TEST(DtmfExport, TextFile) {
  const std::string heading = "Varnex v1.1.3 - DTMF Kommandos\r\n\r\n";
  EXPECT_EQ(DtmfCommandsText({}), heading);
  EXPECT_EQ(DtmfCommandsText({{"*11#", ""}, {"*80#", "Gerät"}}),
            heading + "*11#    \r\n*80#    Ger\xE4t\r\n");
  const std::string shipped = DtmfCommandsText(ShippedIniRows());
  // "*10#    Ausgang 1 aus\r\n" is 4 + 4 + 13 + 2 = 23 bytes, so exactly the heading and the first
  // shipped row are compared.
  EXPECT_EQ(shipped.substr(0, heading.size() + 23), heading + "*10#    Ausgang 1 aus\r\n");
}

TEST(DtmfExport, HtmlPageOfTheShippedList) {
  EXPECT_EQ(GoldenDifference("report/dtmf_commands.html", DtmfCommandsHtml(ShippedIniRows())), "");
  EXPECT_EQ(DtmfCommandsHtml({}),
            "<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\r\n<HTML>\r\n"
            "<HEAD><TITLE>Varnex - DTMF Kommandos</TITLE>\r\n"
            "<meta http-equiv=\"content-type\" content=\"text/html; charset=ISO-8859-1\">\r\n"
            "<meta name=\"author\" content=\"Varnex v1.1.3\">\r\n</HEAD>\r\n"
            "<BODY><FONT FACE=\"Arial\"><H3>Varnex - DTMF Kommandos</H3></FONT>\r\n"
            "<TABLE WIDTH=\"100%\" BORDER=0 CELLPADDING=1 CELLSPACING=0>\r\n</TABLE>\r\n"
            "</BODY></HTML>\r\n");
}

// The grid counted rows in a byte once; every row is written now.
TEST(DtmfExport, MoreThan255Rows) {
  std::vector<DtmfCommandRow> rows;
  for (int i = 1; i <= 300; ++i) rows.push_back({"*" + std::to_string(i) + "#", "Zeile"});
  const std::string text = DtmfCommandsText(rows);
  EXPECT_NE(text.find("\r\n*300#    Zeile\r\n"), std::string::npos);
  // Two line ends come from the heading and one from each of the 300 rows.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 302);
  const std::string html = DtmfCommandsHtml(rows);
  // Row 300 is even, so its cell takes the #FAFAFA colour.
  EXPECT_NE(html.find("BGCOLOR=\"#FAFAFA\"><FONT FACE=\"Arial\" SIZE=\"-1\">*300#<"),
            std::string::npos);
  std::ptrdiff_t tableRows = 0;
  // Searching from at + 1 moves past the current match, so each row opening is counted once.
  for (size_t at = html.find("<TR>\r\n"); at != std::string::npos;
       at = html.find("<TR>\r\n", at + 1))
    ++tableRows;
  EXPECT_EQ(tableRows, 300);
}

// --- Help pages, order form, update page ----------------------------------------------------

TEST(HelpPages, ByPageIndex) {
  // Indices without a page of their own, here 4 and -1, fall back to index.html.
  const std::pair<int, const char*> cases[] = {
      {0, "grundeinstellungen.html"}, {1, "administratoren.html"}, {2, "alarm.html"},
      {3, "schaltausgang.html"},      {4, "index.html"},           {-1, "index.html"}};
  // Each named page must also exist among the shipped help files.
  for (const auto& [index, page] : cases) {
    EXPECT_EQ(HelpPage(index), page) << index;
    EXPECT_TRUE(
        std::filesystem::exists(std::string(VARNEX_SOURCE_DIR) + "/data/hilfe_vnx/" + page));
  }
}

class TemplatePages : public testing::Test {
 protected:
  // Ends in a slash, so template names are joined on directly.
  std::string Templates() const {
    return std::string(VARNEX_SOURCE_DIR) + "/data/hilfe_vnx/templates/";
  }
  std::vector<std::string> Written(const std::string& name) {
    std::string bytes;
    EXPECT_TRUE(ReadFileBytes(out_.File(name), bytes));
    // The written page must end in CR LF and have as many CRs as LFs, whatever line ends the
    // template uses.
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'),
              std::count(bytes.begin(), bytes.end(), '\r'));
    return TemplateLines(bytes);
  }
  std::vector<std::string> Template(const std::string& name) {
    std::string bytes;
    EXPECT_TRUE(ReadFileBytes(Templates() + name, bytes));
    return TemplateLines(bytes);
  }

  TempDir out_;
  // Any message that the test has not scripted fails the test.
  ScriptedPrompter prompter_{GTestFailure()};
  MemorySettings settings_;
  // Declared after the prompter and the settings so that it is built after them and torn down
  // before them; it routes prompts and settings to them for each test.
  ScopedHost host_{&prompter_, nullptr, &settings_};
};

TEST_F(TemplatePages, OrderFormCarriesTheThreeMsns) {
  TDeviceConfig config;
  ASSERT_TRUE(config.SetMsn("5551234"));
  ASSERT_TRUE(config.SwitchMsn(0).SetMsn("5551235"));
  // The function returns the path of the written page.
  const auto path = MakeOrderForm(Templates(), out_.Path(), config);
  ASSERT_EQ(path, out_.File(OrderFormFileName));
  const auto lines = Written(OrderFormFileName);
  auto expected = Template(OrderFormTemplate);
  ASSERT_EQ(lines.size(), expected.size());
  expected[31] += " VALUE=\"5551234\"";
  expected[33] += " VALUE=\"5551235\"";
  expected[35] += " VALUE=\"\"";
  EXPECT_EQ(lines, expected);
  EXPECT_EQ(lines[35], "<input type=\"text\" name=\"msn_ausgang2\" maxlength=\"15\" VALUE=\"\"");
}

TEST_F(TemplatePages, UpdatePageAsksForTheKnownFirmware) {
  settings_.WriteString(SettingsScope::Application, UpdateHostSetting, "updates.example.org");
  // A stored host means no prompt. The two numbers passed in come back as fid0 and fid1.
  ASSERT_EQ(MakeUpdatePage(Templates(), out_.Path(), 2, 5), out_.File(UpdateFileName));
  auto expected = Template(UpdateTemplate);
  expected[32] =
      "src=\"http://updates.example.org/ruvolt/update/update.php?hid=5&fid0=2&fid1=5&sid0=1&"
      "sid1=1&sid2=1\"";
  EXPECT_EQ(Written(UpdateFileName), expected);

  // A port after the host name is kept in the URL as given.
  settings_.WriteString(SettingsScope::Application, UpdateHostSetting, "updates.example.org:8080");
  ASSERT_TRUE(MakeUpdatePage(Templates(), out_.Path(), 0, 0));
  EXPECT_EQ(Written(UpdateFileName)[32],
            "src=\"http://updates.example.org:8080/ruvolt/update/update.php?hid=5&fid0=0&fid1=0&"
            "sid0=1&sid1=1&sid2=1\"");
}

// No server is built in: without one the user is asked once, and a good answer is kept.
TEST_F(TemplatePages, UpdatePageAsksForTheServerOnce) {
  // Cancel, or OK on an empty entry: no file, no box, nothing stored.
  for (const std::optional<std::string>& answer :
       {std::optional<std::string>(), std::optional<std::string>(""),
        std::optional<std::string>("  ")}) {
    // No value (cancel), an empty answer and an answer of blanks are all treated as no answer.
    prompter_.ExpectInput(UpdateHostPrompt, answer, "Varnex");
    EXPECT_FALSE(MakeUpdatePage(Templates(), out_.Path(), 1, 2));
    // Nothing is written, and the scripted prompter would have failed the test on any further box.
    EXPECT_TRUE(std::filesystem::is_empty(out_.Path()));
    EXPECT_FALSE(settings_.ReadString(SettingsScope::Application, UpdateHostSetting));
  }
  // A name that is no host name is refused as a stored one is, and not kept.
  prompter_.ExpectInput(UpdateHostPrompt, "updates example", "Varnex");
  prompter_.Expect("Der Update-Server 'updates example' (Einstellung UpdateHost) ist kein "
                   "gültiger Rechnername.",
                   "Varnex - Error");
  // The entered name fails the same host-name check as a stored setting, so it is shown as an
  // error and not saved.
  EXPECT_FALSE(MakeUpdatePage(Templates(), out_.Path(), 1, 2));
  EXPECT_FALSE(settings_.ReadString(SettingsScope::Application, UpdateHostSetting));
  // A host name is used and stored; the next time nobody is asked.
  prompter_.ExpectInput(UpdateHostPrompt, "updates.example.org", "Varnex");
  EXPECT_TRUE(MakeUpdatePage(Templates(), out_.Path(), 1, 2));
  EXPECT_EQ(settings_.ReadString(SettingsScope::Application, UpdateHostSetting),
            "updates.example.org");
  // The host is now stored, so this call runs without a prompt; an unscripted prompt would fail
  // the test.
  EXPECT_TRUE(MakeUpdatePage(Templates(), out_.Path(), 1, 2));
  EXPECT_NE(Written(UpdateFileName)[32].find("http://updates.example.org/"), std::string::npos);
  // Confirms every scripted prompt was actually shown.
  prompter_.VerifyAllShown();
}

// Every failure is told and leaves no file behind.
TEST_F(TemplatePages, FailuresWriteNothing) {
  TempDir templates;
  // Writes count numbered comment lines with LF endings, enough to test the line-count checks.
  const auto writeLines = [&](const char* name, int count) {
    std::string bytes;
    for (int i = 0; i < count; ++i) bytes += "<!-- " + std::to_string(i) + " -->\n";
    ASSERT_TRUE(WriteFileAtomic(templates.File(name), bytes));
  };
  const TDeviceConfig config;
  const auto order = [&] { return MakeOrderForm(templates.Path(), out_.Path(), config); };
  const auto update = [&] { return MakeUpdatePage(templates.Path(), out_.Path(), 1, 2); };

  // Each missing template is reported by its full path.
  prompter_.Expect("Datei '" + templates.Path() + "msn_order_tpl.html' nicht gefunden.",
                   "Varnex - Error");
  EXPECT_FALSE(order());
  prompter_.Expect("Datei '" + templates.Path() + "frame-varnex-autoupdates.htm' nicht gefunden.",
                   "Varnex - Error");
  EXPECT_FALSE(update());

  writeLines(OrderFormTemplate, 35);
  prompter_.Expect("Datei '" + templates.File(OrderFormTemplate) +
                       "': Die Vorlage hat 35 Zeilen; gebraucht werden mindestens 36.",
                   "Varnex - Error");
  EXPECT_FALSE(order());
  writeLines(UpdateTemplate, 32);
  prompter_.Expect("Datei '" + templates.File(UpdateTemplate) +
                       "': Die Vorlage hat 32 Zeilen; gebraucht werden mindestens 33.",
                   "Varnex - Error");
  EXPECT_FALSE(update());

  writeLines(UpdateTemplate, 33);
  // A value with quotes and blanks fails the host-name check before any page is written.
  settings_.WriteString(SettingsScope::Application, UpdateHostSetting, "x\" onload=\"alert(1)");
  prompter_.Expect(
      "Der Update-Server 'x\" onload=\"alert(1)' (Einstellung UpdateHost) ist kein gültiger "
      "Rechnername.",
      "Varnex - Error");
  EXPECT_FALSE(update());
  // None of the failures above left a file in the output folder.
  EXPECT_TRUE(std::filesystem::is_empty(out_.Path()));

  writeLines(OrderFormTemplate, 36);
  prompter_.ExpectContaining("konnte nicht geschrieben werden", "Varnex - Error");
  // An output folder that does not exist makes the final write fail after the template has passed
  // its checks.
  EXPECT_FALSE(MakeOrderForm(templates.Path(), out_.File("fehlt/"), config));
  prompter_.VerifyAllShown();
  // The last box shown carries the error icon.
  EXPECT_EQ(prompter_.History().back().icon, MsgIcon::Error);
}

// --- Alarm message words -------------------------------------------------------------------

class AlarmWords : public testing::Test {
 protected:
  // Loads the voice catalogue once for the whole suite; the catalogue is used from memory after
  // the temporary folder is gone.
  static void SetUpTestSuite() {
    TempDir dir;
    const std::string ini =
        "[generic]\r\nkurzpause=50\r\n[Kategorien]\r\nkategorie1=Meldungen\r\n"
        "[Meldungen]\r\nsample_1=Alarm,alarm\r\nsample_2=T\xFCr,tuer\r\n"
        "sample_50=Pause kurz,pause_kurz\r\nsample_51=Pause lang,pause_lang\r\n"
        "[FIXMSGS]\r\nfix_1=1\r\n";
    // Codes 1 and 2 are words, while 50 and 51 are the short and long pauses the cases below use.
    ASSERT_TRUE(WriteFileAtomic(dir.File("sprache.ini"), ini));
    SilentPrompter quiet;
    ScopedHost host(&quiet, nullptr);
    ASSERT_TRUE(LoadVoiceCatalogue(dir.File("sprache.ini")));
  }
  // Pads with zeros to one more than AlarmTextSize, so AlarmTextWords always gets a full buffer;
  // an empty list becomes all zeros.
  static std::string Words(std::vector<uint8_t> codes) {
    codes.resize(std::max<size_t>(codes.size(), alarm_input::AlarmTextSize + 1), 0);
    return AlarmTextWords(codes.data());
  }
};

TEST_F(AlarmWords, AsTheSummaryShowsThem) {
  // As traced here: 0 ends the list ({0, 1} gives ""), 50 adds nothing, 51 gives a comma, and the
  // unknown 99 leaves only a blank ({99, 1} gives " Alarm ").
  const std::pair<std::vector<uint8_t>, std::string> cases[] = {
      {{1, 50, 51, 50, 2, 50}, "Alarm, Tür "},
      {{}, ""},
      {{0, 1}, ""},
      {{1, 99, 2}, "Alarm Tür "},
      {{99, 1}, " Alarm "},
      {{51, 1}, ", Alarm "},
      {{50, 50, 50}, ""},
  };
  for (const auto& [codes, words] : cases) EXPECT_EQ(Words(codes), words);
  // Only AlarmTextSize codes are read, so the trailing 2 never shows up as "Tür".
  std::vector<uint8_t> full(alarm_input::AlarmTextSize, 1);
  full.push_back(2);  // beyond the 50 codes
  std::string fifty;
  for (int i = 0; i < 50; ++i) fifty += "Alarm ";
  EXPECT_EQ(AlarmTextWords(full.data()), fifty);
}

TEST_F(AlarmWords, SummariesFollowTheTrigger) {
  TDeviceConfig config;
  config.ApplyDefaults();
  // Codes after the third stay zero, which ends the list after "Alarm Tür ".
  const uint8_t codes[alarm_input::AlarmTextSize] = {1, 50, 2};
  std::copy(std::begin(codes), std::end(codes), config.Input(0).AlarmText());
  std::copy(std::begin(codes), std::end(codes), config.Input(1).AlarmText());
  // Only triggers 1 and 2 produce a summary; 0 and 3 leave it empty. Input 0 keeps the trigger
  // ApplyDefaults gave it, and its summary stays empty.
  const std::pair<uint8_t, const char*> cases[] = {
      {0, ""}, {1, "Alarm Tür "}, {2, "Alarm Tür "}, {3, ""}};
  for (const auto& [trigger, summary] : cases) {
    config.Input(1).SetTrigger(trigger);
    EXPECT_EQ(AlarmTextSummaries(config)[1], summary) << static_cast<int>(trigger);
    EXPECT_EQ(AlarmTextSummaries(config)[0], "");
  }
  EXPECT_EQ(AlarmTextHint(""), "");
  EXPECT_EQ(AlarmTextHint("Alarm Tür "), "Alarm Tür ");
  // Lone LFs become CR LF, and existing CR LF pairs are not doubled.
  EXPECT_EQ(AlarmTextHint("eins\nzwei\r\ndrei"), "eins\r\nzwei\r\ndrei");
}

// --- varnexctl report ---------------------------------------------------------------------

std::vector<std::string> LinesWithoutDate(const std::string& bytes, std::string* date) {
  // Splits the page into lines, takes out the line after the foot's rule into *date and returns
  // the rest. If there is no rule, all lines stay and *date is left unchanged.
  auto lines = TemplateLines(bytes);
  // The date line follows the foot's rule.
  for (size_t i = 1; i < lines.size(); ++i) {
    // Starting at i = 1 lets the check look back one line without going out of range.
    if (lines[i - 1] == "<HR SIZE=1 noshade>") {
      *date = lines[i];
      lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  }
  return lines;
}

TEST(CliReport, SameBytesAsTheConfiguratorApartFromTheDate) {
  TempDir dir;
  // Holds the configuration that SaveConfig writes in the program's own file format.
  TRuvolt link;
  TDeviceConfig& c = link.Config;
  c.ApplyDefaults();
  ASSERT_TRUE(c.SetMsn("5551234"));
  c.Input(0).SetTrigger(1);
  SetEntry(c.Input(0).CallList(), 0, "Anna & Otto", "49", "40", "555", true);
  c.Input(1).SetTrigger(2);
  SetSwitch(c, 0, "22", 3, 1);
  ASSERT_TRUE(link.SaveConfig(dir.File("haus.vnx")));

  // Runs the built program as a separate process, so the check covers argument parsing and the
  // file it writes.
  const auto result = RunCommand(ProgramPath("varnexctl") + " report " + dir.File("haus.vnx") +
                                 " -o " + dir.File("out.html"));
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, "Report written to " + dir.File("out.html") + "\n");

  SilentPrompter quiet;
  ScopedHost host(&quiet, nullptr);
  // The summaries depend on the loaded voice catalogue, so the same default language file as the
  // program's is loaded first.
  ASSERT_TRUE(LoadVoiceCatalogue(ProgramPath(DefaultLanguageIni)));
  ReportInput in;
  in.config = c;
  in.summaries = AlarmTextSummaries(c);
  EXPECT_NE(in.summaries[0], "");
  in.dtmfRows = ProgramDtmfCommands(ProgramPath(""));
  in.configFileName = dir.File("haus.vnx");
  // The two renderings get different times, which is why the date line is compared apart from the
  // rest.
  in.time = LocalTimeNow();
  std::string cli, dateCli, dateHere;
  ASSERT_TRUE(ReadFileBytes(dir.File("out.html"), cli));
  EXPECT_EQ(LinesWithoutDate(cli, &dateCli), LinesWithoutDate(Bytes(in), &dateHere));
  // Equal lengths mean both dates have the same form, date only or date with time, and the first
  // ten characters (dd.mm.yyyy) must match.
  EXPECT_EQ(dateCli.size(), dateHere.size());
  EXPECT_EQ(dateCli.substr(0, 10), dateHere.substr(0, 10));
}

TEST(CliReport, RefusesBadArguments) {
  TempDir dir;
  ASSERT_TRUE(WriteFileAtomic(dir.File("kurz.vnx"), "abc"));
  const std::string ctl = ProgramPath("varnexctl") + " report";
  // Usage errors end with status 2, and problems with the file itself end with status 1; the
  // three-byte file is refused by its length.
  const struct {
    std::string args;
    int status;
    const char* message;
  } cases[] = {
      {"", 2, "takes one configuration file"},
      {dir.File("a.vnx") + " " + dir.File("b.vnx"), 2, "unexpected argument"},
      {dir.File("a.vnx") + " -o", 2, "-o needs a file"},
      {dir.File("fehlt.vnx"), 1, "no such file"},
      {dir.File("kurz.vnx"), 1, "3 bytes long"},
  };
  for (const auto& c : cases) {
    const auto result = RunCommand(ctl + " " + c.args);
    EXPECT_EQ(result.status, c.status) << c.args;
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
  }
}

}  // namespace
