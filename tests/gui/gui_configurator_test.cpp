// The configurator's main window: start-up, the record mapping, the page checks, files and
// settings, the administrators page and its entry dialog, and how its windows look.
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTableWidget>
#include <QToolTip>
#include <QtTest>

#include <cstring>
#include <map>
#include <tuple>
#include <utility>

#include "AdminForm_Unit.h"
#include "ConfiguratorRig.h"
#include "ErrorSound.h"
#include "IntEdit.h"
#include "Language.h"
#include "PageControl.h"
#include "PhoneListGrid.h"
#include "SpinEdit.h"
#include "VoiceCatalogue.h"
#include "WindowCheck.h"
#include "misc_functions.h"

using namespace varnex;
using namespace varnex::test;

namespace {

// Drives the configurator's main window through ConfiguratorRig as a Qt Test suite: each test slot
// builds a fresh rig, starts the form shown or hidden, scripts the expected message boxes, file
// dialogs and exit choices on the rig before the action that raises them, and then checks widgets,
// form.Link().Config, files on disk and the settings. The helpers above the class build records
// (FullRecord with every field off its default, Defaults, WithMsn), click tabs the way a user
// does, test for the red-orange failure mark and fill the administrator dialog once it is modal.
// Every test slot ends with rig.Verify(). Caption is the bare window title, which every file-less
// title and many box titles compare against.
constexpr const char* Caption = "Varnex v1.1.3";

// Fills administrator slot k of c through the TPhoneEntry returned by Admin(k). The entry is held
// as a const value, yet the tests read Admin(k) back afterwards and expect these values in c, so
// the setters are relied on to write into the record c holds.
void SetAdmin(TDeviceConfig& c, size_t k, const char* name, const char* country, const char* area,
              const char* number, bool active) {
  const TPhoneEntry e = c.Admin(k);
  e.SetName(name);
  e.Phone().SetCountry(country);
  e.Phone().SetArea(area);
  e.Phone().SetSubscriber(number);
  e.SetActive(active);
}

// Every field the window shows or carries, none at its default.
TDeviceConfig FullRecord() {
  // Starts from the defaults so that every field not set below still holds what ApplyDefaults
  // gives it.
  TDeviceConfig c;
  c.ApplyDefaults();
  c.SetMsn("0301234567");
  // PBX mode is on so that the prefix box Edit1 is enabled; mappingRoundTrip checks both the
  // prefix text and that the box is enabled.
  c.SetPbxMode(true);
  c.SetPbxPrefix("*9");
  c.SetCountryCode("0043");
  c.SetNationalPrefix("9");
  c.SetIntlPrefix("01");
  c.SetFreeLinesOnAlarm(true);
  c.SetPowerFailNotify(true);
  c.SetRingTime(75);
  c.SetAnyCallerAllowed(true);
  c.SetDtmfCode("4711");
  // The umlaut in the first name goes through the record and back through the window in
  // mappingRoundTrip's byte comparison. The second administrator is inactive, so both states of
  // the active flag are carried.
  SetAdmin(c, 0, "Anna Müller", "49", "30", "1234", true);
  SetAdmin(c, 1, "Bernd", "43", "1", "999", false);
  // One row per alarm input: trigger, alarm delay and switch outputs. mappingRoundTrip expects the
  // combo boxes to show these as 'Schliesser', 'nach 10 sek. alarmieren', 'nach 20 sek.
  // alarmieren' and 'Ausgang1+2'.
  const std::array<std::array<uint8_t, 3>, 2> lists = {{{2, 10, 3}, {1, 20, 1}}};
  for (size_t i = 0; i < 2; ++i) {
    const TAlarmInput input = c.Input(i);
    input.SetTrigger(lists[i][0]);
    input.SetAlarmDelay(lists[i][1]);
    input.SetRunToEnd(true);
    // Passes 4 and 5, so the two inputs differ and a mix-up between them shows in the byte
    // comparison.
    input.SetPasses(static_cast<uint8_t>(4 + i));
    // Each input gets one active call entry, named 'Wache 1' or 'Wache 2', calling 110;
    // triggerNeverKeepsTheData relies on 'Wache 1' being in input 0.
    input.Call(0).SetName("Wache " + std::to_string(i + 1));
    input.Call(0).Phone().SetSubscriber("110");
    input.Call(0).SetActive(true);
    c.InputSwitch(i).SetOutputs(lists[i][2]);
    // The switch MSNs become '550' and '551', each with action 3 and parameter 4.
    c.SwitchMsn(i).SetMsn("55" + std::to_string(i));
    c.SwitchMsn(i).SetAction(3);
    c.SwitchMsn(i).SetParam(4);
  }
  // Every byte from ReservedTail up to ConfigSize gets the low eight bits of its own offset, e.g.
  // offset 2900 holds 2900 - 2816 = 84. A mapping that drops, zeroes or shifts the tail is then
  // caught byte by byte.
  for (size_t b = cfg::ReservedTail.Offset; b < ConfigSize; ++b)
    c.Bytes[b] = static_cast<uint8_t>(b);
  return c;
}

// A record with nothing but ApplyDefaults applied: what the form is expected to hold when no file
// is loaded and after 'Neu'.
TDeviceConfig Defaults() {
  TDeviceConfig c;
  c.ApplyDefaults();
  return c;
}

// Takes the record by value, so the caller's record is untouched. The tests use it to give
// otherwise equal records different device numbers, which tells which file was loaded.
TDeviceConfig WithMsn(TDeviceConfig c, const char* msn) {
  c.SetMsn(msn);
  return c;
}

// Clicks a tab as the user does; the page control may refuse.
void ClickTab(TMainForm& form, int index) {
  // Clicks the centre of the tab's rectangle on the tab bar, so the change runs through the page
  // control's checks exactly as a user's click does. processEvents lets the events of the change
  // run before the caller reads the active page.
  QTabBar* tabs = form.findChild<TPageControl*>("PageControl1")->TabBar();
  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
  QApplication::processEvents();
}

int ActivePage(TMainForm& form) {
  return form.findChild<TPageControl*>("PageControl1")->ActivePageIndex();
}

// A field counts as marked only when its Base colour is exactly 250,47,0, the colour a failed page
// check paints. Any other shade, including the application's own Base after a later pass, counts
// as not marked.
bool Marked(QWidget* w) {
  return w->palette().color(QPalette::Base) == QColor(250, 47, 0);
}

// Fills the entry dialog and presses "&OK" once it is on screen.
void FillAdminDialog(ConfiguratorRig& rig, QString name, QString area, QString number,
                     std::function<void(TAdminForm*)> look = {}) {
  // WhenModal registers the callback for the next TAdminForm shown modally, so this must be called
  // before the click or exec that opens the dialog; failures inside it go to rig.failures. The
  // optional look runs first, while the dialog still shows its starting values. Edit1 takes the
  // name, IntEdit7 the area and IntEdit8 the number; the country box keeps what the dialog put
  // there.
  WhenModal<TAdminForm>(rig.failures, [=](TAdminForm* d) {
    if (look) look(d);
    d->findChild<QLineEdit*>("Edit1")->setText(name);
    d->findChild<QLineEdit*>("IntEdit7")->setText(area);
    d->findChild<QLineEdit*>("IntEdit8")->setText(number);
    d->findChild<QPushButton*>("Button1")->click();
  });
}

}  // namespace

// Each private slot is one test, run in declaration order; a slot ending in _data declares columns
// and rows, and QtTest runs the slot of the same name once per row, where QFETCH reads the row's
// values.
class GuiConfiguratorTest : public QObject {
  Q_OBJECT

 private:
  ScratchSettings settings_;

 private slots:
  // --- Start-up ------------------------------------------------------------------------------

  void startUp_data() {
    QTest::addColumn<QStringList>("arguments");  // file keys, or plain words
    QTest::addColumn<QString>("remembered");     // file key in the settings
    QTest::addColumn<QString>("record");         // file key of what Config holds, or "defaults"
    QTest::addColumn<QString>("current");        // file key of ConfigFileName, or ""
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("refused");  // a file was refused with a message
    QTest::addColumn<bool>("nopl");
    // Without arguments or a remembered file, the form holds the defaults, has no file name and
    // shows the bare caption.
    QTest::newRow("nothing remembered") << QStringList{} << ""
                                        << "defaults"
                                        << "" << Caption << false << false;
    QTest::newRow("remembered file, as loaded") << QStringList{} << "a"
                                                << "a"
                                                << "a"
                                                << "Varnex v1.1.3 - a.vnx" << false << false;
    // A file given on the command line wins over the remembered one and keeps its own values, here
    // record b with MSN 222.
    QTest::newRow("command-line file keeps its own values")
        << QStringList{"b"} << "a"
        << "b"
        << "b"
        << "Varnex v1.1.3 - b.vnx" << false << false;
    // The path with a blank is passed unquoted as two arguments, the folder path ending in 'my'
    // and 'file.vnx'; the form is expected to join them with a blank back into 'my file.vnx'.
    QTest::newRow("a path with blanks, unquoted")
        << QStringList{"spaced1", "spaced2"} << ""
        << "b"
        << "spaced"
        << "Varnex v1.1.3 - my file.vnx" << false << false;
    // '-NoPl' after a file is read as part of that file's name, so no such file exists and the
    // remembered file a is loaded instead; the plausibility checks are still expected to be off.
    QTest::newRow("nopl beside a file becomes part of its name")
        << QStringList{"b", "-NoPl"} << "a"
        << "a"
        << "a"
        << "Varnex v1.1.3 - a.vnx" << false << true;
    QTest::newRow("nopl alone") << QStringList{"/nopl"} << ""
                                << "defaults"
                                << "" << Caption << false << true;
    // A .zpt file in the work folder loads its values and becomes ConfigFileName, yet the caption
    // stays bare.
    QTest::newRow("wizard file keeps the caption") << QStringList{"wizard"} << ""
                                                   << "b"
                                                   << "wizard" << Caption << false << false;
    // The remembered name of a deleted file stays in ConfigFileName while the record falls back to
    // the defaults.
    QTest::newRow("remembered file deleted") << QStringList{} << "missing"
                                             << "defaults"
                                             << "missing" << Caption << false << false;
    // A 3000-byte file on the command line is refused with a box, and the remembered file a opens
    // in its place.
    QTest::newRow("command-line file of 3000 bytes") << QStringList{"short"} << "a"
                                                     << "a"
                                                     << "a"
                                                     << "Varnex v1.1.3 - a.vnx" << true << false;
    // A 3002-byte remembered file is refused too, and unlike the command-line case its name is
    // dropped, leaving ConfigFileName empty.
    QTest::newRow("remembered file of 3002 bytes is not kept") << QStringList{} << "long"
                                                               << "defaults"
                                                               << "" << Caption << true << false;
  }
  void startUp() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, remembered);
    QFETCH(QString, record);
    QFETCH(QString, current);
    QFETCH(QString, caption);
    QFETCH(bool, refused);
    QFETCH(bool, nopl);
    ConfiguratorRig rig;
    // The work folder has to exist before the wizard file is written into it.
    std::filesystem::create_directories(rig.Tmp());
    const std::map<QString, std::string> paths = {{"a", rig.files.File("a.vnx")},
                                                  {"b", rig.files.File("b.vnx")},
                                                  {"spaced", rig.files.File("my file.vnx")},
                                                  {"wizard", rig.Tmp() + "wizard.zpt"},
                                                  {"missing", rig.files.File("gone.vnx")},
                                                  {"short", rig.files.File("short.vnx")},
                                                  {"long", rig.files.File("long.vnx")}};
    // Records a and b differ only in their device numbers, 111 and 222, so comparing Config tells
    // which file was loaded.
    const std::map<QString, TDeviceConfig> records = {{"a", WithMsn(FullRecord(), "111")},
                                                      {"b", WithMsn(FullRecord(), "222")},
                                                      {"defaults", Defaults()}};
    WriteRecord(paths.at("a"), records.at("a"));
    // The plain b file, the spaced path and the wizard file all hold record b.
    for (const char* key : {"b", "spaced", "wizard"}) WriteRecord(paths.at(key), records.at("b"));
    // Files one byte short of and one byte past the 3001 bytes of a configuration. They stay on
    // disk in every row, so the end of the test can confirm that a refused file is never
    // rewritten.
    WriteFileAtomic(paths.at("short"), std::string(3000, '\1'));
    WriteFileAtomic(paths.at("long"), std::string(3002, '\1'));
    QStringList args;
    // Turns the row's words into arguments: file keys become full paths, the two spaced keys split
    // 'my file.vnx' at its blank, and anything else, such as '-NoPl' or '/nopl', is passed as
    // typed.
    for (const QString& a : arguments) {
      if (a == "spaced1")
        args << Q(rig.files.File("my"));
      else if (a == "spaced2")
        args << "file.vnx";
      else
        args << (paths.count(a) ? Q(paths.at(a)) : a);
    }
    // Only rows with a remembered key write ConfigFile; the others start with no such setting.
    if (!remembered.isEmpty())
      rig.settings.WriteString(SettingsScope::Application, "ConfigFile", paths.at(remembered));
    // The refusal box is scripted before the start, because the file is read while the form
    // starts.
    if (refused) rig.prompter.ExpectContaining("ist keine Varnex-Konfiguration", "Varnex - Error");

    TMainForm& form = rig.StartShown(args);
    QVERIFY(form.Started());
    // Both the live record and the saved copy must equal the expected record, so a fresh start
    // leaves nothing counting as changed.
    QVERIFY(form.Link().Config == records.at(record));
    QVERIFY(form.SavedConfig() == records.at(record));
    // An empty 'current' key stands for no file name at all.
    QCOMPARE(form.Link().ConfigFileName, current.isEmpty() ? std::string() : paths.at(current));
    QCOMPARE(form.windowTitle(), caption);
    QCOMPARE(form.NoPlausibilityChecks(), nopl);
    // The device number box shows the loaded MSN, and the first page is active after the start.
    QCOMPARE(rig.Find<QLineEdit>("IntEdit21")->text(), Q(records.at(record).Msn()));
    QCOMPARE(ActivePage(form), 0);
    // The cursor waits in the device number, and the outputs page names the number opened.
    QCOMPARE(form.focusWidget(), static_cast<QWidget*>(rig.Find<QLineEdit>("IntEdit21")));
    // Label23 is only checked when the loaded record has a device number.
    if (!records.at(record).Msn().empty())
      QCOMPARE(rig.Find<QLabel>("Label23")->text(),
               "Alle Administratoren können bei Anruf auf die Geräterufnummer " +
                   Q(records.at(record).Msn()));
    // These two menu actions stay hidden whatever was loaded.
    for (const char* hidden : {"CallDeflection1", "CLIR1"})
      QVERIFY(!rig.Find<QAction>(hidden)->isVisible());
    // A refused file is left as it was.
    QCOMPARE(QFileInfo(Q(paths.at("short"))).size(), 3000);
    QCOMPARE(QFileInfo(Q(paths.at("long"))).size(), 3002);
    rig.Verify();
  }

  void startUpErrors_data() {
    QTest::addColumn<bool>("withIni");
    QTest::addColumn<QString>("iniSetting");
    QTest::addColumn<bool>("homeUnderAFile");
    QTest::addColumn<bool>("started");
    QTest::addColumn<QString>("iniUsed");  // file name below the program folder
    // The standard INI is found in the program folder when no other is named in the settings.
    QTest::newRow("standard INI file")
        << true << "" << false << true << ConfiguratorRig::DefaultLanguageIniName;
    QTest::newRow("INI file named in the settings")
        << true << "eigene.ini" << false << true << "eigene.ini";
    // A named INI that does not exist falls back to the standard one, which the rig provides here.
    QTest::newRow("named INI file missing: the standard one")
        << true << "fehlt.ini" << false << true << ConfiguratorRig::DefaultLanguageIniName;
    QTest::newRow("no INI file ends the program")
        << false << "" << false << false << ConfiguratorRig::DefaultLanguageIniName;
    // homeUnderAFile points VARNEX_HOME below a plain file, so neither the work folder nor any INI
    // file can exist there.
    QTest::newRow("no work folder ends the program")
        << false << "" << true << false << ConfiguratorRig::DefaultLanguageIniName;
  }
  void startUpErrors() {
    QFETCH(bool, withIni);
    QFETCH(QString, iniSetting);
    QFETCH(bool, homeUnderAFile);
    QFETCH(bool, started);
    QFETCH(QString, iniUsed);
    // The rig is built with or without the standard language INI in its program home, as the row
    // says.
    ConfiguratorRig rig(withIni);
    std::string home = rig.home.Path();
    // Writes a plain file called 'plain' and points VARNEX_HOME at a folder below it, so creating
    // the work folder home/tmp/ fails, and a box naming that path is expected.
    if (homeUnderAFile) {
      WriteFileAtomic(rig.home.File("plain"), "x");
      home = rig.home.File("plain/home/");
      qputenv("VARNEX_HOME", QByteArray::fromStdString(home));
      rig.prompter.Expect(home + "tmp/ could not be created!", "Varnex - Error");
    }
    // The named INI is a copy of the standard one, so it holds the same texts and the start can
    // succeed with it.
    if (iniSetting == "eigene.ini")
      std::filesystem::copy_file(rig.home.File(ConfiguratorRig::DefaultLanguageIniName),
                                 rig.home.File("eigene.ini"));
    if (!iniSetting.isEmpty())
      rig.settings.WriteString(SettingsScope::Application, "inifile", S(iniSetting));
    // The INI path expected in LanguageIniFile and in the critical box is the home, or the
    // redirected one, followed by the row's file name.
    const std::string ini = home + S(iniUsed);
    // Only a start that fails shows the critical box, titled with the bare caption.
    if (!started)
      rig.prompter.Expect("CRITICAL ERROR: IniFile ('" + ini + "') not found!", Caption);
    TMainForm& form = rig.Start();
    QCOMPARE(form.Started(), started);
    QCOMPARE(form.LanguageIniFile(), ini);
    // SampleCount is expected above zero in every row, even where the start fails.
    QCOMPARE(SampleCount > 0, true);
    rig.Verify();
  }

  // The switch outputs page lists the program folder's DTMF commands, else the built-in ones.
  void dtmfCommandList_data() {
    QTest::addColumn<bool>("withFile");
    QTest::newRow("from the program folder") << true;
    QTest::newRow("built in") << false;
  }
  void dtmfCommandList() {
    QFETCH(bool, withFile);
    ConfiguratorRig rig;
    // Removes whatever command file the rig put in its home, so only the row decides whether one
    // exists.
    std::filesystem::remove(rig.home.File(DtmfCommandsIni));
    // A file with one category, 'Eins', holding one command '*1#' with its text.
    if (withFile)
      WriteFileAtomic(rig.home.File(DtmfCommandsIni),
                      "[Kategorien]\r\nA=Eins\r\n[Eins]\r\n*1#=Licht an\r\n");
    TMainForm& form = rig.Start();
    // From the file the form lists its one command followed by a row holding one blank and two
    // blanks; without the file the rows must equal ShippedDtmfCommands().
    const std::vector<DtmfCommandRow> expected =
        withFile ? std::vector<DtmfCommandRow>{{"*1#", "Licht an"}, {" ", "  "}}
                 : ShippedDtmfCommands();
    QVERIFY(form.DtmfRows() == expected);
    rig.Verify();
  }

  // --- The record and the window -------------------------------------------------------------

  void mappingRoundTrip() {
    ConfiguratorRig rig;
    TMainForm& form = rig.StartShown();
    const TDeviceConfig full = FullRecord();
    // Config is set as well as the window, so anything that reads the committed record sees the
    // same values as the widgets.
    form.Link().Config = full;
    form.ConfigToWindow(full);
    QCOMPARE(rig.Find<QLineEdit>("IntEdit21")->text(), QString("0301234567"));
    QVERIFY(rig.Find<QCheckBox>("CheckBox1")->isChecked());
    QCOMPARE(rig.Find<QLineEdit>("Edit1")->text(), QString("*9"));
    QVERIFY(rig.Find<QLineEdit>("Edit1")->isEnabled());
    QCOMPARE(rig.Find<QLineEdit>("IntEdit2")->text(), QString("0043"));
    QCOMPARE(rig.Find<TSpinEdit>("SpinEdit1")->Value(), 75);
    QCOMPARE(rig.Find<QComboBox>("ComboBox1")->currentText(), QString("Schliesser"));
    QCOMPARE(rig.Find<QComboBox>("ComboBox2")->currentText(), QString("nach 10 sek. alarmieren"));
    QCOMPARE(rig.Find<QComboBox>("ComboBox4")->currentText(), QString("nach 20 sek. alarmieren"));
    QCOMPARE(rig.Find<QComboBox>("ComboBox5")->currentText(), QString("Ausgang1+2"));
    QCOMPARE(rig.Find<QLineEdit>("IntEdit1")->text(), QString("4711"));
    // Memo1 only has to hold some text here; its exact text is checked in
    // triggerNeverKeepsTheData.
    QVERIFY(!rig.Find<QPlainTextEdit>("Memo1")->toPlainText().isEmpty());
    // back gets no defaults, so its bytes come from what WindowToConfig writes into it.
    TDeviceConfig back;
    form.WindowToConfig(back);
    // Compares all ConfigSize bytes and stops at the first mismatch, naming its offset and both
    // values, for example 'byte 2900: 0 instead of 84' when the tail was not carried.
    for (size_t b = 0; b < ConfigSize; ++b)
      if (back.Bytes[b] != full.Bytes[b])
        QFAIL(qPrintable(
            QString("byte %1: %2 instead of %3").arg(b).arg(back.Bytes[b]).arg(full.Bytes[b])));
    rig.Verify();
  }

  void mappingEdgeValues_data() {
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("taken");
    // Ring time at offset 32 comes back clamped into 20..120: 0 and 19 give 20, 150 gives 120.
    QTest::newRow("ring time 0") << 32 << 0 << 20;
    QTest::newRow("ring time 150") << 32 << 150 << 120;
    QTest::newRow("ring time 19") << 32 << 19 << 20;
    // A delay byte of 7 is expected to come back as 0.
    QTest::newRow("delay 7 shows as index 0") << 1166 << 7 << 0;
    // A trigger or outputs byte without a matching combo item comes back as 255.
    QTest::newRow("trigger without an item") << 1809 << 5 << 255;
    QTest::newRow("outputs without an item") << 2453 << 9 << 255;
    // Reserved bytes between the fields come back as 0 whatever the record held there, here 0xAA.
    QTest::newRow("reserved after the ring time") << 40 << 0xAA << 0;
    QTest::newRow("reserved after the DTMF code") << 1000 << 0xAA << 0;
    QTest::newRow("reserved after the switches") << 2600 << 0xAA << 0;
    QTest::newRow("reserved byte of an alarm switch") << 2454 << 0xAA << 0;
    // The tail and the switch output action at 2709 + 16 are carried through unchanged.
    QTest::newRow("the tail is carried") << 2900 << 0x5A << 0x5A;
    QTest::newRow("switch output action is carried") << 2709 + 16 << 2 << 2;
  }
  void mappingEdgeValues() {
    QFETCH(int, offset);
    QFETCH(int, stored);
    QFETCH(int, taken);
    ConfiguratorRig rig;
    TMainForm& form = rig.StartShown();
    TDeviceConfig c = FullRecord();
    // Only the one byte of the full record is overwritten, so every other field keeps FullRecord's
    // value.
    c.Bytes[static_cast<size_t>(offset)] = static_cast<uint8_t>(stored);
    form.Link().Config = c;
    form.ConfigToWindow(c);
    TDeviceConfig back;
    form.WindowToConfig(back);
    QCOMPARE(int(back.Bytes[static_cast<size_t>(offset)]), taken);
    rig.Verify();
  }

  void ringTimeTyped_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("stored");
    // Typed text outside 20..120 is taken as the nearest bound; an empty box is taken as 20.
    QTest::newRow("in range") << "75" << 75;
    QTest::newRow("above") << "150" << 120;
    QTest::newRow("below") << "5" << 20;
    QTest::newRow("empty") << "" << 20;
  }
  void ringTimeTyped() {
    QFETCH(QString, typed);
    QFETCH(int, stored);
    ConfiguratorRig rig;
    TMainForm& form = rig.StartShown();
    auto* spin = rig.Find<TSpinEdit>("SpinEdit1");
    // Selecting all and pressing Delete empties the spin box first, so only the row's text is in
    // it.
    spin->setFocus();
    spin->selectAll();
    QTest::keyClick(spin, Qt::Key_Delete);
    QTest::keyClicks(spin, typed);
    TDeviceConfig back;
    // The record is read while the box still has focus, so the typed text itself is converted,
    // before any correction on leaving.
    form.WindowToConfig(back);
    QCOMPARE(int(back.RingTime()), stored);
    // Leaving the box shows the value it stands for.
    rig.Find<QLineEdit>("IntEdit2")->setFocus();
    QCOMPARE(spin->text(), QString::number(stored));
    rig.Verify();
  }

  void pageChange_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("msn");
    QTest::addColumn<bool>("pbx");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("message");  // empty: the change is allowed
    QTest::addColumn<QString>("marked");
    // An empty MSN refuses the change from page 0 and marks IntEdit21; '-nopl' on the command line
    // lifts that check.
    QTest::newRow("empty MSN") << QStringList{} << "" << false << ""
                               << "Sie müssen dem Varnex eine MSN zuweisen!"
                               << "IntEdit21";
    QTest::newRow("empty MSN with nopl") << QStringList{"-nopl"} << "" << false << ""
                                         << ""
                                         << "";
    // PBX mode with an empty prefix refuses the change and marks Edit1; a single star counts as a
    // prefix.
    QTest::newRow("PBX without prefix")
        << QStringList{} << "4711" << true << ""
        << "Der Nebenstellenbetrieb muss nur zur Amtsholung angegeben werden!"
        << "Edit1";
    QTest::newRow("PBX with a star as prefix") << QStringList{} << "4711" << true << "*"
                                               << ""
                                               << "";
  }
  void pageChange() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, msn);
    QFETCH(bool, pbx);
    QFETCH(QString, prefix);
    QFETCH(QString, message);
    QFETCH(QString, marked);
    ConfiguratorRig rig;
    TMainForm& form = rig.StartShown(arguments);
    rig.Find<QLineEdit>("IntEdit21")->setText(msn);
    // The click turns PBX mode on, which enables Edit1 so the typed prefix lands in it.
    if (pbx) rig.Find<QCheckBox>("CheckBox1")->click();
    QTest::keyClicks(rig.Find<QLineEdit>("Edit1"), prefix);
    // The box is scripted before the tab click that raises it.
    if (!message.isEmpty()) rig.prompter.Expect(S(message), Caption);
    ClickTab(form, 1);
    QCOMPARE(ActivePage(form), message.isEmpty() ? 1 : 0);
    if (!marked.isEmpty()) QVERIFY(Marked(rig.Find<QWidget>(qPrintable(marked))));
    // An allowed change commits page 0, so Config holds the prefix and Label23 names the typed
    // device number.
    if (message.isEmpty()) {
      QCOMPARE(form.Link().Config.PbxPrefix(), S(prefix));
      QCOMPARE(rig.Find<QLabel>("Label23")->text(),
               "Alle Administratoren können bei Anruf auf die Geräterufnummer " + msn);
    }
    rig.Verify();
  }

  // A failed field stays red-orange until a later check passes it.
  void markedFieldIsClearedByALaterPass() {
    ConfiguratorRig rig;
    TMainForm& form = rig.StartShown();
    rig.prompter.Expect("Sie müssen dem Varnex eine MSN zuweisen!", Caption);
    // Going to tab 2 from page 0 fails on the empty device number, keeps page 0 and marks the box.
    ClickTab(form, 2);
    auto* msn = rig.Find<QLineEdit>("IntEdit21");
    QVERIFY(Marked(msn));
    // The marked box also shows white text on its red-orange base.
    QCOMPARE(msn->palette().color(QPalette::Text), QColor(Qt::white));
    // After typing a number the same click passes, the box gets the application's Base colour
    // back, and the MSN is committed.
    QTest::keyClicks(msn, "0815");
    ClickTab(form, 2);
    QCOMPARE(ActivePage(form), 2);
    QCOMPARE(msn->palette().color(QPalette::Base),
             QApplication::palette(msn).color(QPalette::Base));
    QCOMPARE(form.Link().Config.Msn(), std::string("0815"));
    rig.Verify();
  }

  // Leaving the administrators page without anyone allowed to call: OK goes on, Cancel stays.
  // An inactive administrator (red light) does not count.
  void nobodyMayCallWarning_data() {
    QTest::addColumn<bool>("inactiveAdmin");
    QTest::addColumn<bool>("anyCaller");
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("page");  // where the user ends up; -1: no warning, page 2
    // Rows: nobody at all, an inactive administrator answered OK or Cancel, and any caller allowed
    // with a DTMF code, which needs no warning.
    QTest::newRow("nobody, Cancel") << false << false << int(MsgResult::Cancel) << 1;
    QTest::newRow("inactive administrator, OK") << true << false << int(MsgResult::Ok) << 2;
    QTest::newRow("inactive administrator, Cancel") << true << false << int(MsgResult::Cancel) << 1;
    QTest::newRow("any caller with a code") << true << true << -1 << 2;
  }
  void nobodyMayCallWarning() {
    QFETCH(bool, inactiveAdmin);
    QFETCH(bool, anyCaller);
    QFETCH(int, answer);
    QFETCH(int, page);
    ConfiguratorRig rig;
    TMainForm& form = rig.StartShown();
    // A device number is needed so that page 0 can be left.
    TDeviceConfig c = WithMsn(Defaults(), "4711");
    if (inactiveAdmin) SetAdmin(c, 0, "Rot", "49", "30", "1", false);
    c.SetAnyCallerAllowed(anyCaller);
    // A DTMF code is set in every row, so the code check cannot fail where any caller is allowed.
    c.SetDtmfCode("123");
    form.Link().Config = c;
    form.ConfigToWindow(c);
    // Goes to page 1 first, since the warning comes when page 1 is left.
    ClickTab(form, 1);
    // Only rows with an answer script the warning; the prompter answers it with that result, and
    // page shows where that answer leaves the user.
    if (answer >= 0)
      rig.prompter.Expect(
          "Sie haben weder einen Administrator eingetragen, noch sind beliebige "
          "Anrufer zugelassen!\r\nDas Gerät kann somit nicht per Telefon "
          "gesteuert werden!",
          Caption, MsgResult(answer));
    ClickTab(form, 2);
    QCOMPARE(ActivePage(form), page);
    rig.Verify();
  }

  void dtmfCodeOption() {
    ConfiguratorRig rig;
    TMainForm& form = rig.StartShown();
    TDeviceConfig c = WithMsn(Defaults(), "4711");
    c.SetAnyCallerAllowed(true);
    c.SetDtmfCode("2468");
    form.Link().Config = c;
    form.ConfigToWindow(c);
    auto* option = rig.Find<QCheckBox>("CheckBox2");
    auto* code = rig.Find<QLineEdit>("IntEdit1");
    // With any caller allowed the code box is enabled; unticking the option greys it, yet the
    // record read back still holds the code 2468.
    QVERIFY(code->isEnabled());
    option->click();
    QVERIFY(!code->isEnabled());
    TDeviceConfig back;
    form.WindowToConfig(back);
    QVERIFY(!back.AnyCallerAllowed());
    QCOMPARE(back.DtmfCode(), std::string("2468"));
    // With the option on, an empty code fails the page.
    option->click();
    code->clear();
    // Tab 1 passes page 0; the empty code is then found when page 1 is left for page 0, which is
    // refused and marks the box.
    ClickTab(form, 1);
    rig.prompter.Expect("Sie haben keinen DTMF Code angegeben!", Caption);
    ClickTab(form, 0);
    QCOMPARE(ActivePage(form), 1);
    QVERIFY(Marked(code));
    rig.Verify();
  }

  void errorSoundThroughTheSoundPlayer() {
    ConfiguratorRig rig;
    rig.StartShown();
    // Typing '1x' into the device number plays nothing.
    QTest::keyClicks(rig.Find<QLineEdit>("IntEdit21"), "1x");
    QVERIFY(rig.player.History().empty());
    rig.Find<QCheckBox>("CheckBox2")->click();
    // With the option on, '2y' in the DTMF code box plays exactly one sound, not waited for, from
    // the work folder's error sound file, whose bytes must equal ErrorToneWav().
    QTest::keyClicks(rig.Find<QLineEdit>("IntEdit1"), "2y");
    QCOMPARE(rig.player.History().size(), size_t(1));
    QCOMPARE(rig.player.History().front().path, rig.Tmp() + ErrorSoundFile);
    QVERIFY(!rig.player.History().front().waited);
    std::string wav;
    QVERIFY(ReadFileBytes(rig.Tmp() + ErrorSoundFile, wav));
    QVERIFY(wav == ErrorToneWav());
    rig.Verify();
  }

  // --- Alarm inputs page ------------------------------------------------------------------------

  // "nie" chosen from the keyboard greys the input's controls and empties its summary; its call
  // list and message stay in the record.
  void triggerNeverKeepsTheData() {
    ConfiguratorRig rig;
    TDeviceConfig record = FullRecord();
    // Six message bytes are copied into input 0's alarm text; the memo and its tooltip are
    // expected to show them as 'Alarm Eingang eins '.
    const std::array<uint8_t, 6> message = {30, 50, 6, 50, 101, 50};
    std::copy(message.begin(), message.end(), record.Input(0).AlarmText());
    // FileWith writes the record to a file, and the form opens it at start.
    TMainForm& form = rig.StartShown({Q(rig.FileWith("haus.vnx", record))});
    auto* memo = rig.Find<QPlainTextEdit>("Memo1");
    QCOMPARE(memo->toPlainText(), QString("Alarm Eingang eins "));
    QCOMPARE(memo->toolTip(), QString("Alarm Eingang eins "));
    auto* trigger = rig.Find<QComboBox>("ComboBox1");
    trigger->setFocus();
    // Two Up presses from the full record's trigger reach 'nie' by keyboard, which writes back as
    // trigger 0.
    QTest::keyClick(trigger, Qt::Key_Up);
    QTest::keyClick(trigger, Qt::Key_Up);
    QCOMPARE(trigger->currentText(), QString("nie"));
    // The delay, the outputs and two speed buttons grey out, while SpeedButton3 stays enabled.
    for (const char* name : {"ComboBox2", "ComboBox5", "SpeedButton1", "SpeedButton2"})
      QVERIFY2(!rig.Find<QWidget>(name)->isEnabled(), name);
    QVERIFY(rig.Find<QWidget>("SpeedButton3")->isEnabled());
    QCOMPARE(memo->toPlainText(), QString());
    QCOMPARE(memo->toolTip(), QString());
    // The record read from the window keeps the message bytes and the call list although the
    // trigger is off.
    TDeviceConfig window;
    form.WindowToConfig(window);
    QCOMPARE(int(window.Input(0).Trigger()), 0);
    QVERIFY(std::equal(message.begin(), message.end(), window.Input(0).AlarmText()));
    QCOMPARE(window.Input(0).Call(0).Name(), std::string("Wache 1"));
    rig.Verify();
  }

  // An input set up without active callers or without a message is questioned before a write;
  // Cancel on either question stops the write before its own question.
  void inputChecksBeforeAWrite_data() {
    QTest::addColumn<int>("okAnswers");
    QTest::newRow("Cancel on the callers") << 0;
    QTest::newRow("Cancel on the message") << 1;
    QTest::newRow("both accepted") << 2;
  }
  void inputChecksBeforeAWrite() {
    QFETCH(int, okAnswers);
    ConfiguratorRig rig;
    TDeviceConfig record = FullRecord();
    // Input 0 keeps its trigger, but its only call is switched off and its message zeroed, so both
    // questions apply.
    record.Input(0).Call(0).SetActive(false);
    std::fill_n(record.Input(0).AlarmText(), alarm_input::AlarmTextSize, uint8_t(0));
    const std::string path = rig.FileWith("haus.vnx", record);
    rig.StartShown({Q(path)});
    const std::array<const char*, 2> questions = {
        "Alarmeingang 1 wurde eingerichtet, Sie haben jedoch keine Teilnehmer eingetragen,\r\n"
        "die im Alarmfall benachrichtigt werden sollen!",
        "Alarmeingang 1 wurde eingerichtet, Sie haben jedoch keine Voice-Nachricht definiert,\r\n"
        "die im Alarmfall mitgeteilt werden soll!"};
    // Scripts the questions in order: with no OK answer only the first, answered Cancel; with one,
    // the first OK and the second Cancel; with two, std::min stops at the second question and both
    // are answered OK.
    for (int q = 0; q <= std::min(okAnswers, 1); ++q)
      rig.prompter.Expect(questions[static_cast<size_t>(q)], Caption,
                          q < okAnswers ? MsgResult::Ok : MsgResult::Cancel);
    // Past both questions comes the question about transferring to the device, answered No, so
    // nothing is sent.
    if (okAnswers == 2)
      rig.prompter.Expect(
          "Wollen Sie die aktuellen Software-Einstellungen in den Varnex "
          "übertragen?",
          "Varnex", MsgResult::No);
    rig.Trigger("Konfigurationschreiben1");
    // In every row the file on disk still holds exactly what FileWith wrote.
    QVERIFY(ReadRecord(path) == record);
    rig.Verify();
  }

  // --- Changes, files and settings ----------------------------------------------------------

  void openAndCloseAsksNothing() {
    ConfiguratorRig rig;
    const std::string path = rig.FileWith("haus.vnx", FullRecord());
    TMainForm& form = rig.StartShown({Q(path)});
    // Right after opening, AskSaveChanges returns true with no box scripted, so nothing counts as
    // changed.
    QVERIFY(form.AskSaveChanges());
    QVERIFY(form.close());
    // Closing remembers the open file as ConfigFile.
    QCOMPARE(rig.settings.ReadString(SettingsScope::Application, "ConfigFile").value_or(""), path);
    rig.Verify();
  }

  // Closing with a change asks the exit dialog; 0 stands for Escape.
  void closeAfterAChange_data() {
    QTest::addColumn<int>("choice");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<QString>("fileMsn");
    // Choice 2 saves only, 3 closes without saving, and 0, Escape, keeps the window open.
    QTest::newRow("save only") << 2 << true << "999";
    QTest::newRow("close without saving") << 3 << true << "0301234567";
    QTest::newRow("Escape stays open") << 0 << false << "0301234567";
  }
  void closeAfterAChange() {
    QFETCH(int, choice);
    QFETCH(bool, closed);
    QFETCH(QString, fileMsn);
    ConfiguratorRig rig;
    const std::string path = rig.FileWith("haus.vnx", FullRecord());
    TMainForm& form = rig.StartShown({Q(path)});
    // setText alone is enough for the close to see a change.
    rig.Find<QLineEdit>("IntEdit21")->setText("999");
    // Sets the answer the exit dialog gives when the close opens it.
    rig.ChooseOnExit(choice);
    QCOMPARE(form.close(), closed);
    // Only 'save only' writes 999 into the file; the other rows leave FullRecord's number.
    QCOMPARE(ReadRecord(path).Msn(), S(fileMsn));
    QCOMPARE(int(form.ExitForm().ExitChoice), choice);
    // ConfigFile is written only when the window really closes.
    QCOMPARE(rig.settings.ReadString(SettingsScope::Application, "ConfigFile").has_value(), closed);
    rig.Verify();
  }

  void exitDialogLooksAndRemembers() {
    ConfiguratorRig rig;
    TMainForm& form = rig.StartShown();
    TExitForm& dialog = form.ExitForm();
    QCOMPARE(dialog.windowTitle(), QString("Beenden"));
    // RadioButton2 is the choice offered on first use.
    QVERIFY(dialog.findChild<QRadioButton*>("RadioButton2")->isChecked());
    // Without a file name the save asks for one; cancelling it keeps the program open.
    rig.ChooseOnExit(2);
    // A file dialog answered with nullopt stands for the user cancelling it.
    rig.prompter.ExpectFileDialog(std::nullopt);
    QVERIFY(!form.close());
    // Saving and programming without a port and without the offered search: the file is
    // saved, but nothing was programmed, so the program stays open.
    const std::string path = rig.files.File("neu.vnx");
    // Choice 1 saves and then programs the device.
    rig.ChooseOnExit(1);
    rig.prompter.ExpectFileDialog(path);
    rig.prompter.Expect(
        "Sie haben keinen Comport ausgewählt oder der Varnex ist nicht angeschlossen.\n\rSoll "
        "der Varnex automatisch gesucht werden?",
        "Varnex - Information", MsgResult::No);
    // With PortNumber 0 the programming step raises the scripted question about searching for the
    // device, which is answered No.
    form.Link().Port.PortNumber = 0;
    QVERIFY(!form.close());
    QVERIFY(ReadRecord(path) == form.Link().Config);
    // Saved now, so closing asks nothing; the dialog keeps the last choice for the next time.
    QVERIFY(form.close());
    // RadioButton1, the last choice made, is now checked.
    QVERIFY(dialog.findChild<QRadioButton*>("RadioButton1")->isChecked());
    QWidget* focused = nullptr;
    // Opens the dialog directly to see which widget holds focus once it is shown; Button1 is
    // expected.
    WhenModal<TExitForm>(rig.failures, [&focused](TExitForm* d) {
      focused = QApplication::focusWidget();
      d->reject();
    });
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    QCOMPARE(focused, dialog.findChild<QPushButton*>("Button1"));
    rig.Verify();
  }

  void storeConfig_data() {
    QTest::addColumn<QString>("current");  // "", "file", "wizard", "nofolder"
    QTest::addColumn<QString>("dialog");   // file dialog answer: "", "cancel", "file"
    QTest::addColumn<bool>("stored");
    QTest::addColumn<QString>("caption");
    // 'nofolder' names a file in a folder that does not exist, so writing fails with an error box.
    QTest::newRow("with a file name") << "file"
                                      << "" << true << "Varnex v1.1.3 - neu.vnx";
    QTest::newRow("without: the dialog names it") << ""
                                                  << "file" << true << "Varnex v1.1.3 - neu.vnx";
    QTest::newRow("without: the dialog is cancelled") << ""
                                                      << "cancel" << false << Caption;
    QTest::newRow("wizard work file keeps the caption") << "wizard"
                                                        << "" << true << Caption;
    QTest::newRow("a file that cannot be written") << "nofolder"
                                                   << "" << false << Caption;
  }
  void storeConfig() {
    QFETCH(QString, current);
    QFETCH(QString, dialog);
    QFETCH(bool, stored);
    QFETCH(QString, caption);
    ConfiguratorRig rig;
    TMainForm& form = rig.StartShown();
    const std::map<QString, std::string> paths = {{"", ""},
                                                  {"file", rig.files.File("neu.vnx")},
                                                  {"wizard", rig.Tmp() + "wizard.vnx"},
                                                  {"nofolder", rig.files.File("fehlt/neu.vnx")}};
    // The file name is set before storing; an empty name makes StoreConfig ask through the file
    // dialog.
    form.Link().ConfigFileName = paths.at(current);
    if (dialog == "cancel") rig.prompter.ExpectFileDialog(std::nullopt);
    if (dialog == "file") rig.prompter.ExpectFileDialog(paths.at("file"));
    if (current == "nofolder")
      rig.prompter.ExpectContaining("Die Konfiguration konnte nicht gespeichert werden",
                                    "Varnex - Error");
    rig.Find<QLineEdit>("IntEdit21")->setText("0815");
    QCOMPARE(form.StoreConfig(), stored);
    QCOMPARE(form.Link().Config.Msn(), std::string("0815"));  // committed in any case
    QCOMPARE(form.windowTitle(), caption);
    // SavedConfig follows Config only when the file was written, so a failed or cancelled store
    // still counts as changed.
    QCOMPARE(form.SavedConfig() == form.Link().Config, stored);
    // With no current name the target is the dialog's file, or empty when the dialog was
    // cancelled; otherwise the name stays as it was, even when writing failed.
    const std::string target =
        current.isEmpty() ? paths.at(dialog == "file" ? "file" : "") : paths.at(current);
    QCOMPARE(form.Link().ConfigFileName, target);
    if (stored) QVERIFY(ReadRecord(target) == form.Link().Config);
    // The save dialog filters .vnx and .zpt files and adds 'zpt' when no extension is typed.
    if (!rig.prompter.FileDialogs().empty()) {
      QCOMPARE(rig.prompter.FileDialogs().front().filter, std::string("Varnex Config|*.vnx;*.zpt"));
      QCOMPARE(rig.prompter.FileDialogs().front().defaultExt, std::string("zpt"));
    }
    rig.Verify();
  }

  void saveUnderANewName_data() {
    QTest::addColumn<bool>("cancelled");
    QTest::newRow("cancelled") << true;
    QTest::newRow("named") << false;
  }
  void saveUnderANewName() {
    QFETCH(bool, cancelled);
    ConfiguratorRig rig;
    const std::string old = rig.files.File("alt.vnx"), renamed = rig.files.File("neu.vnx");
    WriteRecord(old, FullRecord());
    TMainForm& form = rig.StartShown({Q(old)});
    rig.prompter.ExpectFileDialog(cancelled ? std::nullopt : std::optional<std::string>(renamed));
    rig.Trigger("Speichernunter1");
    // The dialog starts in the old file's folder.
    QCOMPARE(rig.prompter.FileDialogs().front().initialDir,
             std::filesystem::path(old).parent_path().string());
    // A cancelled dialog leaves the name, the caption and the disk as they were; a named one
    // switches all three to the new file.
    QCOMPARE(form.Link().ConfigFileName, cancelled ? old : renamed);
    QCOMPARE(form.windowTitle(), cancelled ? "Varnex v1.1.3 - alt.vnx" : "Varnex v1.1.3 - neu.vnx");
    QCOMPARE(QFile::exists(Q(renamed)), !cancelled);
    rig.Verify();
  }

  // A file that is not a configuration is not opened, and a later store does not write to it.
  void openRefusesOtherLengths_data() {
    QTest::addColumn<int>("length");
    QTest::newRow("3000 bytes") << 3000;
    QTest::newRow("3002 bytes") << 3002;
    QTest::newRow("empty") << 0;
  }
  void openRefusesOtherLengths() {
    QFETCH(int, length);
    ConfiguratorRig rig;
    const std::string good = rig.files.File("gut.vnx"), bad = rig.files.File("fremd.vnx");
    WriteRecord(good, FullRecord());
    WriteFileAtomic(bad, std::string(static_cast<size_t>(length), '\7'));
    // The good file is opened first, so the refusal can be seen to leave it in place.
    TMainForm& form = rig.StartShown({Q(good)});
    rig.prompter.ExpectFileDialog(bad);
    rig.prompter.ExpectContaining("Die Datei '" + bad + "' ist keine Varnex-Konfiguration",
                                  "Varnex - Error");
    // Oeffnen1 opens the file dialog, which returns the bad file; its refusal box is scripted
    // above.
    rig.Trigger("Oeffnen1");
    QCOMPARE(form.Link().ConfigFileName, good);
    QVERIFY(form.Link().Config == FullRecord());
    QCOMPARE(form.windowTitle(), QString("Varnex v1.1.3 - gut.vnx"));
    // The later Speichern1 writes the change to the good file, while the refused file keeps its
    // length.
    rig.Find<QLineEdit>("IntEdit21")->setText("1");
    rig.Trigger("Speichern1");
    QCOMPARE(QFileInfo(Q(bad)).size(), length);
    QCOMPARE(ReadRecord(good).Msn(), std::string("1"));
    rig.Verify();
  }

  void openAsksToSaveFirst() {
    ConfiguratorRig rig;
    const std::string path = rig.FileWith("anderes.vnx", FullRecord());
    TMainForm& form = rig.StartShown();
    rig.Find<QLineEdit>("IntEdit21")->setText("1");
    // Answering No to the 'changed' question drops the edit and goes on to the file dialog without
    // storing.
    rig.prompter.ExpectContaining("wurde geändert.", "Varnex", MsgResult::No);
    rig.prompter.ExpectFileDialog(path);
    rig.Trigger("Oeffnen1");
    QVERIFY(form.Link().Config == FullRecord());
    QVERIFY(form.SavedConfig() == FullRecord());
    QCOMPARE(form.Link().ConfigFileName, path);
    QCOMPARE(form.windowTitle(), QString("Varnex v1.1.3 - anderes.vnx"));
    // The window shows the new file's device number, not the edit.
    QCOMPARE(rig.Find<QLineEdit>("IntEdit21")->text(), QString("0301234567"));
    QVERIFY(form.AskSaveChanges());  // nothing changed since
    // Cancel stops before the file dialog.
    rig.Find<QLineEdit>("IntEdit21")->setText("2");
    rig.prompter.ExpectContaining("wurde geändert.", "Varnex", MsgResult::Cancel);
    rig.Trigger("Oeffnen1");
    // Still one file dialog, the one from the first open.
    QCOMPARE(rig.prompter.FileDialogs().size(), size_t(1));
    rig.Verify();
  }

  void newConfiguration() {
    ConfiguratorRig rig;
    const std::string path = rig.FileWith("haus.vnx", FullRecord());
    TMainForm& form = rig.StartShown({Q(path)});
    rig.Find<QLineEdit>("IntEdit21")->setText("777");
    // Yes stores the edit to the current file first and then replaces the record with the
    // defaults.
    rig.prompter.Expect(
        "Wollen Sie eine neue Konfiguration anlegen und Ihre aktuellen "
        "Einstellungen überschreiben?",
        "Varnex", MsgResult::Yes);
    rig.Trigger("Neu1");
    QCOMPARE(ReadRecord(path).Msn(), std::string("777"));  // stored first
    // The file name is cleared, so the new configuration has none.
    QVERIFY(form.Link().ConfigFileName.empty());
    QVERIFY(form.Link().Config == Defaults());
    QCOMPARE(rig.Find<QLineEdit>("IntEdit21")->text(), QString());
    // The new configuration has no file, and page 3 names its (empty) device number.
    QCOMPARE(form.windowTitle(), QString(Caption));
    QCOMPARE(rig.Find<QLabel>("Label23")->text(),
             QString("Alle Administratoren können bei Anruf auf die Geräterufnummer "));
    rig.Verify();
  }

  void settingsSurviveARestart() {
    ConfiguratorRig rig;
    const std::string path = rig.FileWith("haus.vnx", FullRecord());
    {
      TMainForm& form = rig.StartShown({Q(path)});
      // Port and firmware version are set directly on the link; closing writes them to the
      // settings.
      form.Link().Port.PortNumber = 7;
      form.Link().Version.Major = 2;
      form.Link().Version.Minor = 5;
      QVERIFY(form.close());
    }
    QCOMPARE(rig.settings.ReadInt(SettingsScope::Application, "ComPort").value_or(-1), 7);
    // InstallPath holds the rig's program home.
    QCOMPARE(rig.settings.ReadString(SettingsScope::Application, "InstallPath").value_or(""),
             rig.home.Path());
    // The first form is destroyed before the second starts, so the second knows only what the
    // settings hold.
    rig.form.reset();
    TMainForm& again = rig.StartShown();
    QCOMPARE(int(again.Link().Port.PortNumber), 7);
    QCOMPARE(int(again.Link().Version.Major), 2);
    QCOMPARE(int(again.Link().Version.Minor), 5);
    QCOMPARE(again.Link().ConfigFileName, path);
    // The remembered file is reopened with its full record.
    QVERIFY(again.Link().Config == FullRecord());
    // The demo's simulated device is not remembered as the user's port.
    again.UseDemoPort(42);
    QCOMPARE(int(again.Link().Port.PortNumber), 42);
    QVERIFY(again.close());
    // After UseDemoPort(42) the saved port is still 7.
    QCOMPARE(rig.settings.ReadInt(SettingsScope::Application, "ComPort").value_or(-1), 7);
    rig.Verify();
  }

  // --- Menu ------------------------------------------------------------------------------------

  void menuEntries_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("visible");
    // One row per action: object name, text with its access-key ampersand, and whether it is
    // visible. The text is read as UTF-8, so umlauts compare as written, and trailing blanks are
    // part of the expected text.
    const std::vector<std::tuple<const char*, const char*, bool>> entries = {
        {"Neu1", "&Neu", true},
        {"Oeffnen1", "Ö&ffnen", true},
        {"Reporterstellen1", "&Report erstellen", true},
        {"Speichern1", "&Speichern", true},
        {"Speichernunter1", "Speichern &unter    ", true},
        {"Sprache1", "S&prache", true},
        {"Deutsch1", "&Deutsch", true},
        {"Englisch1", "&English", true},
        {"Italienisch1", "&Italiano", true},
        {"Beenden1", "&Beenden", true},
        {"Konfigurationschreiben1", "Konfiguration &schreiben", true},
        {"Konfigurationauslesen1", "&Konfiguration auslesen", true},
        {"FirmwareVersionanzeigen1", "Firmware &Version anzeigen", true},
        {"FirmwareUpdate1", "Firmware &Update", true},
        {"ComSchnittstellesuchen1", "ComSchnittstelle suche&n", true},
        {"ComSchnittstellefestlegen1", "&ComSchnittstelle festlegen", true},
        {"AlarmLogbuch1", "Alarm &Logbuch", false},
        {"DebugMonitor1", "Debug &Monitor", false},
        {"Hilfe1", "&Hilfe", true},
        {"FAQ1", "&FAQ", false},
        {"InternetUpdates1", "Internet &Updates", true},
        {"CallDeflection1", "Call-Deflection", false},
        {"CLIR1", "CLIR", false},
        {"zustzlicheMSN1", "zusätzliche MSN", true},
        {"Info1", "&Info", true}};
    // The action's object name is used as the row name too.
    for (const auto& [name, text, visible] : entries)
      QTest::newRow(name) << QString(name) << QString::fromUtf8(text) << visible;
  }
  void menuEntries() {
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(bool, visible);
    ConfiguratorRig rig;
    rig.StartShown();
    QAction* action = rig.Find<QAction>(qPrintable(name));
    QVERIFY(action);
    QCOMPARE(action->text(), text);
    QCOMPARE(action->isVisible(), visible);
    rig.Verify();
  }

  void infoAndLanguage() {
    ConfiguratorRig rig;
    rig.StartShown();
    // Info shows the caption in an information box.
    rig.prompter.Expect(Caption, "Varnex - Information");
    rig.Trigger("Info1");
    // Each language action sets the global LanguageIndex: English 1, Italian 2, German 0.
    rig.Trigger("Englisch1");
    QCOMPARE(int(LanguageIndex), 1);
    rig.Trigger("Italienisch1");
    QCOMPARE(int(LanguageIndex), 2);
    rig.Trigger("Deutsch1");
    QCOMPARE(int(LanguageIndex), 0);
    rig.Verify();
  }

  // Boxes put together around paths and numbers read whole in the chosen language, the parts in
  // their place: a window's own box, a box of the Qt-free code, a check's finding; German as ever.
  void composedBoxesSpeakTheLanguage_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("notConfig");   // %1 the file
    QTest::addColumn<QString>("noTemplate");  // %1 the template
    QTest::addColumn<QString>("noCallers");
    // The 12-byte file makes the first text name 12 bytes; the test fills %1 with the path before
    // comparing.
    QTest::newRow("German")
        << int(Language::German)
        << "Die Datei '%1' ist keine Varnex-Konfiguration und wird nicht geöffnet.\r\n"
           "Die Datei ist 12 Bytes lang, eine Varnex-Konfiguration 3001 Bytes."
        << "Datei '%1' nicht gefunden."
        << "Alarmeingang 1 wurde eingerichtet, Sie haben jedoch keine Teilnehmer eingetragen,\r\n"
           "die im Alarmfall benachrichtigt werden sollen!";
    QTest::newRow("English") << int(Language::English)
                             << "The file '%1' is not a Varnex configuration and is not opened.\r\n"
                                "The file is 12 bytes long, a Varnex configuration 3001 bytes."
                             << "File '%1' not found."
                             << "Alarm input 1 is set up, but you have entered no numbers\r\n"
                                "to be notified on an alarm!";
    QTest::newRow("Italian")
        << int(Language::Italian)
        << "Il file '%1' non è una configurazione Varnex e non viene aperto.\r\n"
           "Il file è lungo 12 byte, una configurazione Varnex 3001 byte."
        << "File '%1' non trovato."
        << "L'ingresso di allarme 1 è configurato, ma non è stato inserito nessun numero\r\n"
           "da avvisare in caso di allarme!";
  }
  void composedBoxesSpeakTheLanguage() {
    QFETCH(int, language);
    QFETCH(QString, notConfig);
    QFETCH(QString, noTemplate);
    QFETCH(QString, noCallers);
    ConfiguratorRig rig;
    TDeviceConfig record = FullRecord();
    record.Input(0).Call(0).SetActive(false);
    const std::string path = rig.FileWith("haus.vnx", record);
    // The bad file's name contains '100%1', so the path must reach the box literally; arg() here
    // fills only the text's own %1, not the one inside the path.
    const std::string bad = rig.files.File("fremd 100%1.vnx");
    WriteFileAtomic(bad, std::string(12, '\7'));
    TMainForm& form = rig.StartShown({Q(path)});
    // The language changes after the start; German is set back before Verify so later tests meet
    // German texts.
    UseLanguage(static_cast<Language>(language));
    rig.prompter.ExpectFileDialog(bad);
    rig.prompter.Expect(S(notConfig.arg(Q(bad))), "Varnex - Error");
    rig.Trigger("Oeffnen1");
    // The order form's template is looked for under HelpDir()/templates, which the rig's home
    // lacks, so the not-found box names that path.
    rig.prompter.Expect(S(noTemplate.arg(Q(form.HelpDir() + "templates/msn_order_tpl.html"))),
                        "Varnex - Error");
    rig.Trigger("zustzlicheMSN1");
    // Writing asks the callers question for input 0, whose call was switched off; Cancel ends the
    // write there.
    rig.prompter.Expect(S(noCallers), Caption, MsgResult::Cancel);
    rig.Trigger("Konfigurationschreiben1");
    UseLanguage(Language::German);
    rig.Verify();
  }

  // --- Administrators ------------------------------------------------------------------------

  void newAdministratorFromAnEmptyList() {
    ConfiguratorRig rig;
    TMainForm& form = rig.StartShown();
    rig.Find<QLineEdit>("IntEdit21")->setText("1");
    ClickTab(form, 1);
    auto* grid = rig.Find<TPhoneListGrid>("admin_grid");
    // An empty list still shows one empty row.
    QCOMPARE(grid->rowCount(), 1);
    // The country comes from the box on page 0, as it stands.
    rig.Find<QLineEdit>("IntEdit2")->setText("0043");
    // Editing and deleting an empty row do nothing.
    rig.Find<QPushButton>("AdminEdit")->click();
    rig.Find<QPushButton>("AdminDelete")->click();
    // Scripted before AdminNew: the dialog is expected to start with the country 0043 taken from
    // page 0, Active ticked, the title 'Administrator' and focus in the name box; the area is left
    // empty.
    FillAdminDialog(rig, "Anna", "", "0123", [&](TAdminForm* d) {
      QCOMPARE(d->windowTitle(), QString("Administrator"));
      QCOMPARE(d->findChild<QLineEdit*>("IntEdit6")->text(), QString("0043"));
      QVERIFY(d->findChild<QCheckBox*>("CheckBox1")->isChecked());
      QCOMPARE(d->findChild<QCheckBox*>("CheckBox1")->text(),
               QString("Zugriff aktuell auf den Varnex aktivieren"));
      QVERIFY(d->findChild<QLineEdit*>("Edit1")->hasFocus());
    });
    rig.Find<QPushButton>("AdminNew")->click();
    // std::as_const picks the read-only Admin overload, which returns a TConstPhoneEntry.
    const TConstPhoneEntry admin = std::as_const(form.Link().Config).Admin(0);
    QCOMPARE(admin.Name(), std::string("Anna"));
    QCOMPARE(admin.Phone().Country(), std::string("0043"));
    QCOMPARE(admin.Phone().Area(), std::string());
    QCOMPARE(admin.Phone().Subscriber(), std::string("0123"));
    QVERIFY(admin.Active());
    // Still one row, now holding Anna, and exactly one active administrator.
    QCOMPARE(grid->rowCount(), 1);
    QCOMPARE(TRuvolt::CountActive(form.Link().Config.Admins()), 1);
    rig.Verify();
  }

  void deleteTheSecondOfThree_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("Yes") << int(MsgResult::Yes) << QStringList{"A", "C"};
    QTest::newRow("No") << int(MsgResult::No) << QStringList{"A", "B", "C"};
  }
  void deleteTheSecondOfThree() {
    QFETCH(int, answer);
    QFETCH(QStringList, names);
    ConfiguratorRig rig;
    TMainForm& form = rig.StartShown();
    TDeviceConfig c = WithMsn(Defaults(), "1");
    SetAdmin(c, 0, "A", "49", "30", "1", true);
    SetAdmin(c, 1, "B", "49", "30", "2", true);
    // C is inactive and is still listed as a row.
    SetAdmin(c, 2, "C", "49", "30", "3", false);
    form.Link().Config = c;
    form.ConfigToWindow(c);
    ClickTab(form, 1);
    auto* grid = rig.Find<TPhoneListGrid>("admin_grid");
    QCOMPARE(grid->rowCount(), 3);
    // Selects the second row; the question counts from one, 'Nr.2'.
    grid->SelectRow(1);
    rig.prompter.Expect("Benutzer Nr.2 wirklich entfernen?", "Varnex", MsgResult(answer));
    QTest::keyClick(grid, Qt::Key_Delete);
    QCOMPARE(grid->rowCount(), names.size());
    // After Yes the list closes up to A, C and a third slot with an empty name, since
    // QStringList::value returns an empty string past the end; after No all three remain.
    for (int k = 0; k < 3; ++k)
      QCOMPARE(Q(std::as_const(form.Link().Config).Admin(static_cast<size_t>(k)).Name()),
               names.value(k));
    rig.Verify();
  }

  void adminListIsCompacted() {
    ConfiguratorRig rig;
    TMainForm& form = rig.StartShown();
    TDeviceConfig c = WithMsn(Defaults(), "1");
    SetAdmin(c, 0, "A", "", "", "1", true);
    SetAdmin(c, 3, "B", "", "", "2", true);
    SetAdmin(c, 7, "C", "", "", "3", true);
    c.Admin(5).SetActive(true);  // no name: a free entry
    // A stray byte at 950, inside the range checked below, must end up 0.
    c.Bytes[950] = 0x33;
    form.Link().Config = c;
    form.ConfigToWindow(c);
    // Only named entries become rows, so the free entry at slot 5 is dropped.
    QCOMPARE(rig.Find<TPhoneListGrid>("admin_grid")->rowCount(), 3);
    // ConfigToWindow compacts Config itself, so B and C move up to slots 1 and 2.
    const TDeviceConfig& now = form.Link().Config;
    QCOMPARE(now.Admin(1).Name(), std::string("B"));
    QCOMPARE(now.Admin(2).Name(), std::string("C"));
    // Every byte from the end of the third entry up to 1165 must be 0, except the AnyCallerAllowed
    // flag and the DtmfCode bytes up to 909.
    for (size_t b = now.Admins() + 3 * phone_entry::Size - now.Data(); b < 1165; ++b)
      if (b != cfg::AnyCallerAllowed && (b < cfg::DtmfCode.Offset || b >= 909))
        QCOMPARE(int(now.Bytes[b]), 0);
    rig.Verify();
  }

  // A character the record cannot store is refused with a note, not dropped silently.
  void unstorableCharacterIsRefusedWithANote() {
    ConfiguratorRig rig;
    rig.StartShown();
    // PBX mode on enables the prefix box.
    rig.Find<QCheckBox>("CheckBox1")->click();
    auto* prefix = rig.Find<QLineEdit>("Edit1");
    prefix->insert("0");
    // 'Ł' is refused: the text stays '0', and a tooltip quoting the character in „“ is expected.
    prefix->insert("Ł");
    QCOMPARE(prefix->text(), QString("0"));
    // QTRY_VERIFY2 keeps polling until the tooltip shows, and prints its text on failure.
    QTRY_VERIFY2(QToolTip::text().contains("„Ł“"), qPrintable(QToolTip::text()));
    prefix->insert("€");  // stored as 0x80
    QCOMPARE(prefix->text(), QString("0€"));
    rig.Verify();
  }

  void editAdministratorNeedsNameAndNumber() {
    ConfiguratorRig rig;
    TMainForm& form = rig.StartShown();
    TDeviceConfig c = WithMsn(Defaults(), "1");
    SetAdmin(c, 0, "A", "43", "1", "555", false);
    form.Link().Config = c;
    form.ConfigToWindow(c);
    ClickTab(form, 1);
    // The missing-fields error is scripted for the OK click with an emptied number.
    rig.prompter.Expect("Sie haben nicht alle benötigten Felder eingetragen !", "Varnex - Error");
    // Return on the grid opens the first row for editing; the dialog is expected to show country
    // 43, area 1, number 555 and an unticked Active box for the inactive entry.
    WhenModal<TAdminForm>(rig.failures, [&](TAdminForm* d) {
      QCOMPARE(d->findChild<QLineEdit*>("IntEdit6")->text(), QString("43"));
      QCOMPARE(d->findChild<QLineEdit*>("IntEdit7")->text(), QString("1"));
      QVERIFY(!d->findChild<QCheckBox*>("CheckBox1")->isChecked());
      auto* number = d->findChild<QLineEdit*>("IntEdit8");
      QCOMPARE(number->text(), QString("555"));
      number->clear();
      d->findChild<QPushButton*>("Button1")->click();
      // After the error the dialog stays open with focus back in the number box; Button2 then
      // cancels it.
      QVERIFY(d->isVisible());
      QVERIFY(number->hasFocus());
      d->findChild<QPushButton*>("Button2")->click();
    });
    QTest::keyClick(rig.Find<TPhoneListGrid>("admin_grid"), Qt::Key_Return);
    // The whole administrator list, PhoneListSize bytes, is unchanged after the cancel.
    QVERIFY(std::memcmp(form.Link().Config.Admins(), c.Admins(), PhoneListSize) == 0);
    rig.Verify();
  }

  // In a number box Alt+letter types nothing, and Escape closes the administrator dialog.
  void numberBoxKeysInTheWindows() {
    ConfiguratorRig rig;
    TMainForm& form = rig.StartShown();
    TDeviceConfig c = WithMsn(Defaults(), "1");
    SetAdmin(c, 0, "A", "43", "1", "555", true);
    form.Link().Config = c;
    form.ConfigToWindow(c);
    auto* country = rig.Find<QLineEdit>("IntEdit2");
    // Alt+X and Alt+Q leave the country box at its default 49.
    QTest::keyClick(country, Qt::Key_X, Qt::AltModifier);
    QTest::keyClick(country, Qt::Key_Q, Qt::AltModifier);
    QCOMPARE(country->text(), QString("49"));
    ClickTab(form, 1);
    bool closed = false;
    // Escape after typing 7 is expected to hide the dialog; when it does not, Button2 closes it so
    // that exec can return and the test go on.
    WhenModal<TAdminForm>(rig.failures, [&](TAdminForm* d) {
      auto* number = d->findChild<QLineEdit*>("IntEdit8");
      number->setFocus();
      QTest::keyClick(number, Qt::Key_7);
      QTest::keyClick(number, Qt::Key_Escape);
      closed = !d->isVisible();
      if (!closed) d->findChild<QPushButton*>("Button2")->click();
    });
    QTest::keyClick(rig.Find<TPhoneListGrid>("admin_grid"), Qt::Key_Return);
    QVERIFY(closed);
    // The typed 7 is not stored.
    QVERIFY(std::memcmp(form.Link().Config.Admins(), c.Admins(), PhoneListSize) == 0);
    rig.Verify();
  }

  void fullListWritesNothing() {
    ConfiguratorRig rig;
    TMainForm& form = rig.StartShown();
    TDeviceConfig c = WithMsn(Defaults(), "1");
    // Ten named, active entries, which the dialog treats as a full list.
    for (size_t k = 0; k < 10; ++k) SetAdmin(c, k, "X", "", "", "1", true);
    form.Link().Config = c;
    form.ConfigToWindow(c);
    ClickTab(form, 1);
    rig.Find<TPhoneListGrid>("admin_grid")->SelectRow(9);
    rig.prompter.Expect(TAdminForm::ListFullText, "Varnex");
    // AdminNew shows ListFullText, and the list's bytes stay as they were.
    rig.Find<QPushButton>("AdminNew")->click();
    QVERIFY(std::memcmp(form.Link().Config.Admins(), c.Admins(), PhoneListSize) == 0);
    rig.Verify();
  }

  // The call-list modes, which the alarm inputs page uses.
  void callListModes() {
    ConfiguratorRig rig;
    TMainForm& form = rig.StartShown();
    TAdminForm& dialog = form.AdminForm();
    // OnCallListStored counts how often the dialog reports a stored call list.
    int refreshed = 0;
    dialog.OnCallListStored = [&] { ++refreshed; };
    // ModeNewCall with EntryIndex 2 and InputIndex 1 targets call 2 of input 1; the title counts
    // the input from one, 'Anrufliste Eingang2'.
    dialog.EditMode = TAdminForm::ModeNewCall;
    dialog.EntryIndex = 2;
    dialog.InputIndex = 1;
    FillAdminDialog(rig, "Wache", "30", "110", [&](TAdminForm* d) {
      QCOMPARE(d->windowTitle(), QString("Anrufliste Eingang2"));
      QCOMPARE(d->findChild<QCheckBox*>("CheckBox1")->text(),
               QString("Diese Telefonnummer im Alarmfall anrufen"));
      QCOMPARE(d->findChild<QLineEdit*>("IntEdit6")->text(), QString("49"));
    });
    // exec runs the dialog modally; the callback FillAdminDialog registered fills it and presses
    // OK.
    dialog.exec();
    QCOMPARE(refreshed, 1);
    const TConstPhoneEntry entry = std::as_const(form.Link().Config).Input(1).Call(2);
    QCOMPARE(entry.Name(), std::string("Wache"));
    QCOMPARE(entry.Phone().Area(), std::string("30"));
    QVERIFY(entry.Active());
    // No administrator becomes active, so the call went only to the input's list.
    QCOMPARE(TRuvolt::CountActive(form.Link().Config.Admins()), 0);

    // ModeEditCall shows the stored entry; Button2 cancels it, and the refresh count stays 1.
    dialog.EditMode = TAdminForm::ModeEditCall;
    WhenModal<TAdminForm>(rig.failures, [&](TAdminForm* d) {
      QCOMPARE(d->findChild<QLineEdit*>("Edit1")->text(), QString("Wache"));
      d->findChild<QPushButton*>("Button2")->click();
    });
    dialog.exec();
    QCOMPARE(refreshed, 1);
    rig.Verify();
  }

  // --- How the windows look ------------------------------------------------------------------

  // Every page, the entry dialog and the exit dialog as a user meets them: every text fits its
  // control and is readable in the desktop's colours, no control covers another or lies outside
  // its window; the administrators' columns share the lines' visible width. VARNEX_SHOTS=<folder>
  // keeps pictures of them.
  void textsFit() {
    // Takes the theme from the environment, so colours and fonts are those the desktop gives.
    UseThemeOfEnvironment();
    ConfiguratorRig rig;
    TMainForm& form = rig.StartShown();
    // The central widget is expected at exactly 487 by 314 pixels.
    QCOMPARE(form.centralWidget()->size(), QSize(487, 314));
    TDeviceConfig full = FullRecord();
    // A long name and long numbers in slot 2 put the grid's columns under strain.
    SetAdmin(full, 2, "Dr. Hildegard Schwarzenberger", "49", "30123", "123456789012345", true);
    form.Link().Config = full;
    form.ConfigToWindow(full);
    // check collects WindowFaults into rig.failures and saves a picture of the window.
    auto check = [&](QWidget* window, const QString& name) {
      rig.failures << WindowFaults(*window, name);
      SaveShot(*window, name);
    };
    auto* pages = rig.Find<TPageControl>("PageControl1");
    QTabBar* tabs = pages->TabBar();
    // The four tabs fit side by side, without scroll arrows.
    int tabsWidth = 0;
    // Sums the widths of all tabs and reports when they need more than the tab bar's width.
    for (int t = 0; t < tabs->count(); ++t) tabsWidth += tabs->tabRect(t).width();
    if (tabsWidth > tabs->width())
      rig.failures << "the tabs need " + QString::number(tabsWidth) + " of " +
                          QString::number(tabs->width()) + " pixels";
    // Shows each of the four pages in turn and lets it lay out before checking.
    for (int p = 0; p < 4; ++p) {
      pages->SetActivePageIndex(p);
      QApplication::processEvents();
      check(&form, "page" + QString::number(p));
    }
    auto* grid = rig.Find<TPhoneListGrid>("admin_grid");
    // lines is the viewport width; column 3 must match PhoneListColumnWidths(lines)[3] and end
    // within it.
    const int lines = grid->viewport()->width();
    QVERIFY(lines < grid->width() - 10);  // the scroll bar takes its room
    QCOMPARE(grid->columnWidth(3), PhoneListColumnWidths(lines)[3]);
    QVERIFY(grid->columnViewportPosition(3) + grid->columnWidth(3) <= lines);
    // Both modes of the entry dialog are shown modelessly and must measure 297 by 142.
    for (uint8_t mode : {TAdminForm::ModeNewAdmin, TAdminForm::ModeNewCall}) {
      TAdminForm& dialog = form.AdminForm();
      dialog.EditMode = mode;
      dialog.show();
      QApplication::processEvents();
      QCOMPARE(dialog.size(), QSize(297, 142));
      check(&dialog, "admin" + QString::number(mode));
      dialog.hide();
    }
    TExitForm& exitDialog = form.ExitForm();
    exitDialog.show();
    QApplication::processEvents();
    check(&exitDialog, "exit");
    exitDialog.hide();
    rig.Verify();
  }

  // --- Report, exports, help and order form ---------------------------------------------------

  void menuCommandsWriteTheirFilesAndOpenThem() {
    ConfiguratorRig rig;
    std::vector<std::string> opened;
    // The desktop opener is replaced by a recorder that reports success, so each command's file
    // path can be read.
    SetDocumentOpener([&](const std::string& path) {
      opened.push_back(path);
      return true;
    });
    TDeviceConfig config;
    config.ApplyDefaults();
    const std::string file = rig.FileWith("anlage.vnx", config);
    // The form is started without being shown.
    TMainForm& form = rig.Start({Q(file)});

    // The report is written to the temp folder as 'Varnex Konfiguration.html' and names the loaded
    // file.
    rig.Trigger("Reporterstellen1");
    QCOMPARE(opened.size(), size_t{1});
    QCOMPARE(Q(opened.back()), Q(GetTempDir() + "Varnex Konfiguration.html"));
    std::string report;
    QVERIFY(ReadFileBytes(opened.back(), report));
    QVERIFY(report.find("anlage.vnx") != std::string::npos);

    rig.Trigger("Hilfe1");
    QCOMPARE(Q(opened.back()), Q(form.HelpDir() + "grundeinstellungen.html"));

    // HTML1 and ASCII1 export the DTMF commands; the text export must begin with the caption, a
    // title and an empty line.
    rig.Trigger("HTML1");
    QCOMPARE(Q(opened.back()), Q(GetTempDir() + "dtmf_commands.html"));
    rig.Trigger("ASCII1");
    std::string text;
    QVERIFY(ReadFileBytes(opened.back(), text));
    QVERIFY(text.rfind("Varnex v1.1.3 - DTMF Kommandos\r\n\r\n", 0) == 0);

    // The rig's program home has no templates: the order form says so and opens nothing.
    rig.prompter.ExpectContaining("msn_order_tpl.html' nicht gefunden", "Varnex - Error");
    const size_t before = opened.size();
    rig.Trigger("zustzlicheMSN1");
    QCOMPARE(opened.size(), before);

    // The opener is reset to an empty function before the test ends.
    SetDocumentOpener({});
    rig.Verify();
  }

  // When the desktop cannot open what a command made, a box names the file's full path.
  void documentsTheDesktopCannotOpenAreNamed_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("file");  // below the private folder ("temp:") or the program's
    QTest::newRow("report") << "Reporterstellen1"
                            << "temp:Varnex Konfiguration.html";
    QTest::newRow("DTMF HTML") << "HTML1"
                               << "temp:dtmf_commands.html";
    QTest::newRow("DTMF text") << "ASCII1"
                               << "temp:dtmf_commands.txt";
    QTest::newRow("help") << "Hilfe1"
                          << "hilfe_vnx/grundeinstellungen.html";
    // The order form and the update page are written to the home's tmp folder.
    QTest::newRow("order form") << "zustzlicheMSN1"
                                << "tmp/msn_order.html";
    QTest::newRow("update page") << "InternetUpdates1"
                                 << "tmp/update.html";
  }
  void documentsTheDesktopCannotOpenAreNamed() {
    QFETCH(QString, action);
    QFETCH(QString, file);
    ConfiguratorRig rig;
    // Copies the program's help folder into the rig home, so help and the order-form template
    // exist.
    std::filesystem::create_directories(rig.home.File("hilfe_vnx"));
    std::filesystem::copy(ProgramPath("hilfe_vnx"), rig.home.File("hilfe_vnx"),
                          std::filesystem::copy_options::recursive);
    std::vector<std::string> opened;
    // The recorder reports failure, so each command must show the box with the file's full path.
    SetDocumentOpener([&](const std::string& path) {
      opened.push_back(path);
      return false;
    });
    // The update page asks for its server only once; here it is known.
    rig.settings.WriteString(SettingsScope::Application, "UpdateHost", "update.example.org");
    rig.Start({Q(rig.FileWith("anlage.vnx", Defaults()))});
    // 'temp:' rows resolve below GetTempDir(), the others below the rig home.
    const std::string path =
        file.startsWith("temp:") ? GetTempDir() + S(file.mid(5)) : rig.home.File(S(file));
    rig.prompter.Expect(
        "Der Desktop konnte die Datei nicht öffnen.\r\nBitte öffnen Sie sie von "
        "Hand:\r\n" +
            path,
        "Varnex");
    rig.Trigger(qPrintable(action));
    SetDocumentOpener({});
    // The command asked the opener exactly once, with that path.
    QCOMPARE(opened, std::vector<std::string>{path});
    rig.Verify();
  }

  // Help opens in the chosen language where the page is translated, in German otherwise.
  void helpOpensInTheChosenLanguage_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<bool>("translated");
    QTest::addColumn<QString>("page");
    QTest::newRow("German") << 0 << true << "hilfe_vnx/grundeinstellungen.html";
    QTest::newRow("English") << 1 << true << "hilfe_vnx/en/grundeinstellungen.html";
    QTest::newRow("Italian") << 2 << true << "hilfe_vnx/it/grundeinstellungen.html";
    QTest::newRow("Italian page missing") << 2 << false << "hilfe_vnx/grundeinstellungen.html";
  }
  void helpOpensInTheChosenLanguage() {
    QFETCH(int, language);
    QFETCH(bool, translated);
    QFETCH(QString, page);
    ConfiguratorRig rig;
    std::filesystem::copy(ProgramPath("hilfe_vnx"), rig.home.File("hilfe_vnx"),
                          std::filesystem::copy_options::recursive);
    // Without the Italian page the Italian row falls back to the German one.
    if (!translated) std::filesystem::remove(rig.home.File("hilfe_vnx/it/grundeinstellungen.html"));
    std::vector<std::string> opened;
    SetDocumentOpener([&](const std::string& path) {
      opened.push_back(path);
      return true;
    });
    rig.StartShown();
    UseLanguage(static_cast<Language>(language));
    rig.Trigger("Hilfe1");
    UseLanguage(Language::German);
    SetDocumentOpener({});
    QCOMPARE(opened.size(), size_t{1});
    // Both paths are normalised, so a './' or '..' in the opened path still compares equal.
    QCOMPARE(Q(std::filesystem::path(opened.back()).lexically_normal().string()),
             Q(std::filesystem::path(rig.home.File(S(page))).lexically_normal().string()));
    rig.Verify();
  }

  // The order form shows the device number just typed, not the one last committed.
  void orderFormTakesWhatWasTyped() {
    ConfiguratorRig rig;
    std::filesystem::copy(ProgramPath("hilfe_vnx"), rig.home.File("hilfe_vnx"),
                          std::filesystem::copy_options::recursive);
    SetDocumentOpener([](const std::string&) { return true; });
    TMainForm& form = rig.StartShown({Q(rig.FileWith("anlage.vnx", WithMsn(Defaults(), "111")))});
    // keyClicks appends to the loaded 111, so the box holds 111987 while focus stays in it.
    QTest::keyClicks(rig.Find<QLineEdit>("IntEdit21"), "987");
    rig.Trigger("zustzlicheMSN1");
    SetDocumentOpener({});
    std::string page;
    QVERIFY(ReadFileBytes(rig.Tmp() + "msn_order.html", page));
    QVERIFY(page.find("111987") != std::string::npos);
    // Running the command also commits the typed number to Config.
    QCOMPARE(form.Link().Config.Msn(), std::string("111987"));
    rig.Verify();
  }

  // The keys of a tabbed window change pages, through the same check as a click.
  void pageKeys_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("msn");
    QTest::addColumn<int>("page");
    const int ctrl = Qt::ControlModifier;
    // Forward keys go from page 0 to 1; backward keys wrap round to the last page, 3.
    QTest::newRow("Ctrl+Tab") << int(Qt::Key_Tab) << ctrl << "4711" << 1;
    QTest::newRow("Ctrl+PgDn") << int(Qt::Key_PageDown) << ctrl << "4711" << 1;
    QTest::newRow("Ctrl+Shift+Tab")
        << int(Qt::Key_Backtab) << int(Qt::ControlModifier | Qt::ShiftModifier) << "4711" << 3;
    QTest::newRow("Ctrl+PgUp") << int(Qt::Key_PageUp) << ctrl << "4711" << 3;
    // A failed check keeps page 0 whichever key was used.
    QTest::newRow("Ctrl+Tab, check fails") << int(Qt::Key_Tab) << ctrl << "" << 0;
  }
  void pageKeys() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, msn);
    QFETCH(int, page);
    ConfiguratorRig rig;
    TMainForm& form = rig.StartShown();
    // The keys are sent only once the window is active.
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    auto* box = rig.Find<QLineEdit>("IntEdit21");
    box->setText(msn);
    box->setFocus();
    if (msn.isEmpty()) rig.prompter.Expect("Sie müssen dem Varnex eine MSN zuweisen!", Caption);
    QTest::keyClick(box, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QApplication::processEvents();
    QCOMPARE(ActivePage(form), page);
    // The box keeps its text; only a change that passed commits it to the record.
    QCOMPARE(box->text(), msn);
    if (page != 0) QCOMPARE(form.Link().Config.Msn(), S(msn));
    rig.Verify();
  }

  // No two visible entries of a menu share an access key.
  void accessKeysAreUnique() {
    ConfiguratorRig rig;
    TMainForm& form = rig.StartShown();
    QStringList clashes;
    // Walks every menu below the menu bar, skipping hidden entries and separators.
    for (QMenu* menu : form.menuBar()->findChildren<QMenu*>()) {
      QMap<QChar, QString> keys;
      for (QAction* action : menu->actions()) {
        if (!action->isVisible() || action->isSeparator()) continue;
        const QString text = action->text();
        // The key is the character after the first '&', lowercased; an entry with no '&', or with
        // '&' as its last character, is reported as having none.
        const int amp = text.indexOf('&');
        if (amp < 0 || amp + 1 >= text.size()) {
          clashes << menu->title() + ": no access key for " + text;
          continue;
        }
        const QChar key = text.at(amp + 1).toLower();
        // A second entry with the same key reports both texts.
        if (keys.contains(key)) clashes << menu->title() + ": " + keys[key] + " / " + text;
        keys[key] = text;
      }
    }
    // Entries the original left without a key (the order form's submenu) are not asked for.
    clashes.removeIf([](const QString& c) { return c.contains("no access key for zusätzliche"); });
    QVERIFY2(clashes.isEmpty(), qPrintable(clashes.join('\n')));
    QCOMPARE(rig.Find<QMenu>("ISDNBestellformulare1")->title(), QString("ISDN &Bestellformulare"));
    rig.Verify();
  }

  // A passing field that is switched off keeps the switched-off look.
  void disabledFieldKeepsItsLookAfterACheck_data() {
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("box");
    QTest::newRow("PBX prefix") << 0 << "Edit1";
    QTest::newRow("DTMF code") << 1 << "IntEdit1";
  }
  void disabledFieldKeepsItsLookAfterACheck() {
    QFETCH(int, page);
    QFETCH(QString, box);
    ConfiguratorRig rig;
    // One active administrator, so leaving page 1 raises no warning; the test expects both boxes
    // to start disabled with this record.
    TDeviceConfig c = WithMsn(Defaults(), "4711");
    SetAdmin(c, 0, "Anna", "49", "30", "1", true);
    TMainForm& form = rig.StartShown({Q(rig.FileWith("a.vnx", c))});
    ClickTab(form, page);
    auto* field = rig.Find<QWidget>(qPrintable(box));
    QVERIFY(!field->isEnabled());
    // Page 0 is left for 1 and page 1 for 2, which runs that page's check on the disabled box.
    ClickTab(form, page == 0 ? 1 : 2);
    QCOMPARE(ActivePage(form), page == 0 ? 1 : 2);
    // The disabled Base takes the application's Button colour, while the active Base stays white.
    QCOMPARE(field->palette().color(QPalette::Disabled, QPalette::Base),
             QApplication::palette().color(QPalette::Button));
    QCOMPARE(field->palette().color(QPalette::Active, QPalette::Base), QColor(Qt::white));
    rig.Verify();
  }

  // A work folder the program cannot write in is told once, at start.
  void unwritableWorkFolderIsTold() {
    ConfiguratorRig rig;
    // /proc takes no new files, not even from root.
    std::filesystem::create_directory_symlink("/proc", rig.home.File("tmp"));
    // The box names the folder with a trailing slash and goes on with a reason in brackets,
    // matched only up to '('.
    rig.prompter.ExpectContaining(
        "In den Arbeitsordner '" + rig.home.File("tmp/") + "' kann nicht geschrieben werden (",
        "Varnex - Error");
    TMainForm& form = rig.StartShown();
    QVERIFY(form.Started());
    rig.Find<QLineEdit>("IntEdit21")->setText("4711");
    ClickTab(form, 1);
    // Leaving page 0 later adds no second box; the history holds only the one from the start.
    QCOMPARE(rig.prompter.History().size(), size_t{1});
    rig.Verify();
  }
};

// Creates the QApplication the widgets need and runs every test slot.
QTEST_MAIN(GuiConfiguratorTest)
#include "gui_configurator_test.moc"
