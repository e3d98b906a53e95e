// The flash creator's windows: start, the sample list, INI switching, saved port, missing folders,
// playback, uploads against the simulated device, the fix message viewer and the header export.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "../FlashCatalogue.h"
#include "FixMessageExport.h"
#include "Golden.h"
#include "Language.h"
#include "QtHost.h"
#include "SoundPlayer.h"
#include "TestPaths.h"
#include "VoiceCatalogue.h"
#include "WindowCheck.h"
#include "misc_functions.h"
#include "transfer_form_unit.h"
#include "varnex_FlashWriter_Unit01.h"
#include "varnex_FlashWriter_Unit02.h"
#include "varnex_FlashWriter_Unit03.h"
#include "varnex_PlayWave_Splachscreen.h"

using namespace varnex;
using namespace varnex::test;

namespace {

// Acts on the next modal window once it is up (the action should close it; it is closed anyway).
void OnNextModal(std::function<void(QWidget&)> act) {
  // The poll function is held in a shared pointer so that the lambda can schedule itself again;
  // the lambda's own copy of that pointer keeps it alive between timer shots.
  auto poll = std::make_shared<std::function<void()>>();
  *poll = [act = std::move(act), poll] {
    // Timers still fire while a modal window runs its own event loop, so this check runs even
    // while the click that opened the window is blocked inside it.
    if (QWidget* modal = QApplication::activeModalWidget()) {
      act(*modal);
      // Closing after the action means the modal loop always returns, even when the action left
      // the window open; without it the calling test would hang in the click.
      if (modal->isVisible()) modal->close();
      *poll = nullptr;  // breaks the cycle
    } else {
      // While no modal window is active yet, the check repeats every 5 ms until one appears.
      QTimer::singleShot(5, *poll);
    }
  };
  // The first check is queued with zero delay, so callers must call this before the click that
  // opens the window, because that click does not return until the window closes.
  QTimer::singleShot(0, *poll);
}

// A catalogue of four samples: one of the fix message category that no message speaks, one
// without A-law file, one without WAV file.
CatalogueSpec MainCatalogue() {
  // Sample sizes 1000, 1500 and 800 add up to the 3300 bytes the listing reports; the -1 of
  // "Alarm" is the sample whose A-law file is absent, so it adds nothing. The false on "eins" is
  // the sample without WAV file. The single fix message names samples 1 and 101.
  return {{{1, "Achtung", "achtung", 1, 1000},
           {2, "Alarm", "alarm", 1, -1},
           {101, "eins", "eins", 2, 1500, false},
           {240, "Willkommen", "willkommen", 6, 800}},
          {{"fixmsg_1", "1,101"}}};
}

// One program run: a program folder, the saved settings, the four windows.
struct Rig {
  // The program finds its folder through VARNEX_HOME, so pointing it at the temporary folder
  // isolates each run; with writeIni false no catalogue is written, which is how the missing-INI
  // start is provoked.
  explicit Rig(const CatalogueSpec& catalogue, bool writeIni = true) {
    qputenv("VARNEX_HOME", QByteArray::fromStdString(home.Path()));
    if (writeIni) WriteCatalogue(home.Path(), catalogue);
  }
  // Unsetting keeps a later rig or test from reading a folder that this rig's TempDir has already
  // removed.
  ~Rig() { qunsetenv("VARNEX_HOME"); }

  // Creates the windows (the main window's start runs now) and shows the main window.
  void Start(bool show = true) {
    // The viewer is built first because the main window takes it by reference; the main window's
    // constructor is where its start runs.
    fixmsg = std::make_unique<Tfixmsg_form>(form2, notice);
    form = std::make_unique<TForm1>(*fixmsg, notice);
    // Started() is false when the start ended early, for example without a catalogue, and then the
    // window is left hidden.
    if (show && form->Started()) form->show();
  }
  template <typename T>
  T* Find(const char* name) const {
    return form->findChild<T*>(name);
  }
  // The log is compared line by line, so its text is split at each newline.
  QStringList Memo() const { return Find<QPlainTextEdit>("Memo1")->toPlainText().split('\n'); }
  QStringList Column(int column) const {
    QStringList cells;
    auto* grid = Find<QTableWidget>("grid");
    // Cells are read from the top row down, so the result follows the grid's current order.
    for (int r = 0; r < grid->rowCount(); ++r) cells << grid->item(r, column)->text();
    return cells;
  }
  // True only when all three action buttons are enabled; a single disabled one makes it false.
  bool ActionsEnabled() const {
    return Find<QPushButton>("Button1")->isEnabled() && Find<QPushButton>("Button2")->isEnabled() &&
           Find<QPushButton>("Button3")->isEnabled();
  }
  // The sub path is appended as given, so callers pass the trailing slash they expect in messages,
  // as in "tmp/wav/".
  QString Folder(const char* sub) const { return Q(home.Path() + sub); }
  // VerifyAllShown fails when an expected box was never shown; failures holds the prompter's
  // complaints, such as a box nobody expected, collected through the callback.
  void Verify() {
    prompter.VerifyAllShown();
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join("\n")));
  }

  // Members are built in declaration order and destroyed in reverse, so the folder exists before
  // anything uses it and outlives every window.
  TempDir home;
  QStringList failures;
  // failures is declared before the prompter so that the list exists whenever the prompter's
  // callback appends to it.
  ScriptedPrompter prompter{[this](const std::string& m) { failures << Q(m); }};
  QtPump pump;
  QSettingsStore settings;
  // The host is declared after the prompter, pump and settings it points to, so those outlive it
  // and it is uninstalled first.
  ScopedHost host{&prompter, &pump, &settings};
  RecordingSoundPlayer player;
  // Likewise, the player is declared before the scope that installs it.
  ScopedSoundPlayer sound{&player};
  Tsound_splash_form notice;
  TForm2 form2;
  // The viewer is declared before the main window so it is destroyed after it; the main window
  // holds a reference to it.
  std::unique_ptr<Tfixmsg_form> fixmsg;
  std::unique_ptr<TForm1> form;
};

// The simulated device as COM<number> of a private map; a port scan of the machine finds nothing.
struct Device {
  // The device is registered in the simulator's own port map, and the port is told to use that
  // map, so the upload reaches the simulator's terminal rather than real hardware.
  explicit Device(Rig& rig, int number, sim::SimOptions options = {}) : sim(std::move(options)) {
    sim.Map().Put(number, "varnex_sim:flash", sim.Server().TerminalPath(), "simulated device");
    TComPort& port = rig.form->Link().Port;
    port.SetPortMap(&sim.Map());
    port.DiscoveryRoots = {noPorts.Path(), noPorts.Path()};
  }
  std::vector<uint8_t> Received() {
    // The flash image is read through the simulator's device accessor, so the caller receives the
    // bytes the device stored.
    return sim.Device([](sim::SimDevice& d) { return d.FlashImage(); });
  }
  int Prepares() {
    int count = 0;
    // Each request whose first byte is 0x60 counts once; the upload tests expect one such request
    // per write run, for example two when the repeat question is answered Yes once.
    for (const auto& r : sim.Device([](sim::SimDevice& d) { return d.Requests(); }))
      count += !r.empty() && r[0] == 0x60;
    return count;
  }

  TempDir noPorts;
  SimFixture sim;
};

// The file's bytes are copied into a vector so they compare directly with what the device
// received.
std::vector<uint8_t> FileBytes(const std::string& path) {
  std::string bytes;
  ReadFileBytes(path, bytes);
  return {bytes.begin(), bytes.end()};
}

}  // namespace

class GuiFlashCreatorTest : public QObject {
  Q_OBJECT

 private slots:
  // Both the native and the INI settings formats are redirected to a temporary folder, so the
  // program's saved port and configuration never touch the user's real settings.
  void initTestCase() {
    QVERIFY(settingsDir_.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir_.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir_.path());
  }
  // init runs before each test function and each data row, so every case starts with empty saved
  // settings.
  void init() { QSettings("Brelmo", "Varnex").clear(); }

  void startEndsWithoutItsCatalogue_data() {
    QTest::addColumn<bool>("writeIni");
    QTest::addColumn<QString>("message");
    // The "$" stands for the program folder and is replaced by the real path in the test itself.
    QTest::newRow("INI missing") << false
                                 << "INI-File missing: \r\n$varnex_sprache_standard.ini not found!";
    QTest::newRow("INI broken") << true << "Syntax Error in INI File : 'Alarm' used twice!";
  }
  void startEndsWithoutItsCatalogue() {
    QFETCH(bool, writeIni);
    QFETCH(QString, message);
    CatalogueSpec catalogue = MainCatalogue();
    // A second sample under the name "Alarm" makes the catalogue invalid; the broken-INI row
    // expects the duplicate-name message.
    catalogue.samples.push_back({3, "Alarm", "alarm2"});
    Rig rig(catalogue, writeIni);
    // The two rows differ in their box title as well: a missing INI is reported under "Varnex -
    // Error", a broken one under "Varnex".
    rig.prompter.Expect(S(message.replace("$", Q(rig.home.Path()))),
                        writeIni ? "Varnex" : "Varnex - Error");
    rig.Start();
    // A start that ended without its catalogue reports false and never shows the window.
    QVERIFY(!rig.form->Started());
    QVERIFY(!rig.form->isVisible());
    rig.Verify();
  }

  void listsSamplesWithStatusWarningsAndCapacity() {
    Rig rig(MainCatalogue());
    rig.Start();
    QCOMPARE(rig.form->windowTitle(), QString("Varnex Flash Creator v1.0.7"));
    QCOMPARE(rig.Column(0), QStringList({"1", "2", "101", "240"}));
    QCOMPARE(rig.Column(1), QStringList({"Achtung", "Alarm", "eins", "Willkommen"}));
    QCOMPARE(rig.Column(2), QStringList({"Meldungen", "Meldungen", "Zahlen", "Fixnachrichten"}));
    QCOMPARE(rig.Column(3), QStringList({"achtung.al", "alarm.al", "eins.al", "willkommen.al"}));
    // "Alarm" has no A-law file, so its status cell stays empty while the others read OK.
    QCOMPARE(rig.Column(4), QStringList({"OK", "", "OK", "OK"}));
    // 3300 of 983040 bytes rounds down to 0%, and the missing alarm.al is skipped rather than
    // counted.
    const QStringList listing = {
        "WARNING: sample 240 ist definiert in Kategorie Fixnachrichten, wird aber nicht verwendet!",
        "WARNING: " + rig.Folder("tmp/alaw/") + "alarm.al not found, file skipped !",
        "Info: 4 A-ALaw Samples verbrauchen 3300 bytes von 983040 (0%)",
        "Info: 1 Fixnachrichten (Laenge: 3) verbrauchen 5 bytes von 4092 (0%)"};
    QCOMPARE(rig.Memo(), listing);
    // The first row, "Achtung" with its 1000 bytes, is selected after listing, so the label shows
    // its size.
    QCOMPARE(rig.Find<QLabel>("Label1")->text(), QString("A-Law FileSize : 1000 bytes"));
    QVERIFY(rig.ActionsEnabled());

    // The columns share the grid's width as designed.
    auto* grid = rig.Find<QTableWidget>("grid");
    // Column 2 takes 30% of the viewport's width, rounded; a different share of the width would
    // fail here.
    QCOMPARE(grid->columnWidth(2), qRound(grid->viewport()->width() * 0.30));

    // Every listing warns again.
    rig.form->hide();
    rig.form->show();
    // Showing the window lists the catalogue again and appends the same warnings and totals, so
    // the log holds the listing twice.
    QCOMPARE(rig.Memo(), listing + listing);
    rig.Verify();
  }

  void otherIniFileIsListedAndLoaded() {
    Rig rig(MainCatalogue());
    // The second INI has one sample reusing the "eins" file of 1500 bytes; the text file next to
    // it is not offered in the box.
    WriteCatalogue(rig.home.Path(), {{{7, "Sieben", "eins", 2, 1500}}, {{"fixmsg_9", "7"}}},
                   "zweite.ini");
    WriteFileAtomic(rig.home.File("notiz.txt"), "no INI");
    rig.Start();
    auto* box = rig.Find<QComboBox>("ComboBox2");
    QCOMPARE(box->count(), 2);
    QCOMPARE(box->itemText(0), QString("varnex_sprache_standard.ini"));
    QCOMPARE(box->itemText(1), QString("zweite.ini"));

    // Choosing another entry reloads the catalogue: the log is replaced, starting with "Reading
    // zweite.ini...", and the grid is filled again.
    box->setCurrentIndex(1);
    QCOMPARE(rig.Memo(),
             QStringList({"Reading zweite.ini...", "",
                          "Info: 1 A-ALaw Samples verbrauchen 1500 bytes von 983040 (0%)",
                          "Info: 1 Fixnachrichten (Laenge: 2) verbrauchen 4 bytes von 4092 (0%)"}));
    QCOMPARE(rig.Column(1), QStringList({"Sieben"}));
    // SampleCount follows the catalogue loaded last, one sample here.
    QCOMPARE(SampleCount, 1);

    // Switching back restores the four samples of the standard INI.
    box->setCurrentIndex(0);
    QCOMPARE(rig.Memo().first(), QString("Reading varnex_sprache_standard.ini..."));
    QCOMPARE(rig.Column(0), QStringList({"1", "2", "101", "240"}));
    rig.Verify();
  }

  void savedPortIsPreselected_data() {
    QTest::addColumn<QVariant>("saved");
    QTest::addColumn<QString>("shown");
    QTest::newRow("COM3") << QVariant(3) << "COM3";
    // 7 is not among the ports the box lists, so it falls back to its first entry, as it does when
    // no port was saved.
    QTest::newRow("7 is not listed") << QVariant(7) << "unknown";
    QTest::newRow("nothing saved") << QVariant() << "unknown";
  }
  void savedPortIsPreselected() {
    QFETCH(QVariant, saved);
    QFETCH(QString, shown);
    {
      QSettings s("Brelmo", "Varnex");
      if (saved.isValid()) s.setValue("ComPort", saved);
      // These keys are only read by the flash creator; they reach the link's configuration file
      // name and firmware version.
      s.setValue("ConfigFile", "/home/anna/haus.vnx");
      s.setValue("firmware_major", 2);
      s.setValue("firmware_minor", 7);
    }
    const QString settingsFile = QSettings("Brelmo", "Varnex").fileName();
    std::string before;
    // The settings file's bytes are kept so that any write during the run, closing included, shows
    // up as a difference.
    ReadFileBytes(S(settingsFile), before);

    Rig rig(MainCatalogue());
    rig.Start();
    QCOMPARE(rig.Find<QComboBox>("ComboBox1")->currentText(), shown);
    QCOMPARE(rig.form->Link().ConfigFileName, std::string("/home/anna/haus.vnx"));
    QCOMPARE(rig.form->Link().Version.Major, uint8_t{2});
    QCOMPARE(rig.form->Link().Version.Minor, uint8_t{7});
    // Destroying the window runs its close and teardown before the file is read again.
    rig.form.reset();
    std::string after;
    ReadFileBytes(S(settingsFile), after);
    QVERIFY2(before == after, "the configurator's settings were written");
    rig.Verify();
  }

  void missingFolderDisablesBuildAndUpload() {
    Rig rig(MainCatalogue());
    // With both folders gone the start reports them and builds no list.
    std::filesystem::remove_all(rig.home.File("tmp/wav"));
    std::filesystem::remove_all(rig.home.File("tmp/flash"));
    rig.Start();
    QCOMPARE(rig.Memo(), QStringList({"ERROR : The following Directories could not be found :",
                                      "  '" + rig.Folder("tmp/wav/") + "'",
                                      "  '" + rig.Folder("tmp/flash/") + "'"}));
    QVERIFY(!rig.Find<QPushButton>("Button1")->isEnabled());
    QVERIFY(!rig.Find<QPushButton>("Button2")->isEnabled());
    QVERIFY(!rig.Find<QPushButton>("Button3")->isEnabled());
    QVERIFY(!rig.Find<QToolButton>("SpeedButton1")->isEnabled());
    QCOMPARE(rig.Find<QTableWidget>("grid")->rowCount(), 0);

    // The folders coming back later does not enable the actions again.
    std::filesystem::create_directories(rig.home.File("tmp/wav"));
    std::filesystem::create_directories(rig.home.File("tmp/flash"));
    WriteCatalogue(rig.home.Path(), MainCatalogue(), "zweite.ini");
    // The INI box is filled only at start, so the new file is added by hand before being chosen.
    rig.Find<QComboBox>("ComboBox2")->addItem("zweite.ini");
    rig.Find<QComboBox>("ComboBox2")->setCurrentIndex(1);
    // The new catalogue loads its four rows, yet the actions stay disabled because the folder
    // check is made only at start.
    QCOMPARE(rig.Find<QTableWidget>("grid")->rowCount(), 4);
    QVERIFY(!rig.Find<QPushButton>("Button2")->isEnabled());
    rig.Verify();
  }

  void rowSelectionAndPlayWave() {
    Rig rig(MainCatalogue());
    rig.Start();
    auto* grid = rig.Find<QTableWidget>("grid");
    auto* play = rig.Find<QToolButton>("SpeedButton1");
    auto* size = rig.Find<QLabel>("Label1");

    // Row 2 is "eins", the sample without WAV file, so play is disabled while its A-law size still
    // shows 1500.
    grid->setCurrentCell(2, 1);  // "eins": no WAV file
    QVERIFY(!play->isEnabled());
    QCOMPARE(size->text(), QString("A-Law FileSize : 1500 bytes"));
    // Row 1 is "Alarm": its WAV file exists, so play is enabled, and its missing A-law file shows
    // as 0 bytes.
    grid->setCurrentCell(1, 1);  // "Alarm": no A-law file
    QVERIFY(play->isEnabled());
    QCOMPARE(size->text(), QString("A-Law FileSize : 0 bytes"));

    bool noticeShown = false;
    // The callback records whether the notice window was visible at the moment the sound played.
    rig.player.onPlay = [&](const RecordingSoundPlayer::Played&) {
      noticeShown = rig.notice.isVisible();
    };
    play->click();
    const std::vector<RecordingSoundPlayer::Played> played = {
        {rig.home.File("tmp/wav/alarm.wav"), true}};
    // Only the WAV file of the selected row is played, exactly once.
    QVERIFY(rig.player.History() == played);
    QVERIFY(noticeShown);
    // PlaybackDone is set on the notice once playback has finished.
    QVERIFY(rig.notice.PlaybackDone);
    rig.Verify();
  }

  // Build, then upload to the simulated device on COM3; "Firmware nochmal schreiben ?" answered
  // as listed; the automatic run never opens the file dialog.
  void uploadArrivesIdentical_data() {
    QTest::addColumn<bool>("automatic");
    QTest::addColumn<QList<int>>("answers");  // 1 = Yes, 0 = No
    // Each list holds the answers to the repeat question in order; "again on Yes" writes twice and
    // then stops.
    QTest::newRow("once") << false << QList<int>{0};
    QTest::newRow("again on Yes") << false << QList<int>{1, 0};
    QTest::newRow("automatic run") << true << QList<int>{0};
  }
  void uploadArrivesIdentical() {
    QFETCH(bool, automatic);
    QFETCH(QList<int>, answers);
    // With port 3 saved the upload goes straight to that port without the port dialog.
    QSettings("Brelmo", "Varnex").setValue("ComPort", 3);
    Rig rig(MainCatalogue());
    rig.Start();
    Device device(rig, 3);
    // The answers are queued in order; Verify fails if fewer questions are shown than answers
    // queued.
    for (int answer : answers)
      rig.prompter.Expect("Firmware nochmal schreiben ?", "Firmware update",
                          answer ? MsgResult::Yes : MsgResult::No);
    // While the question is up, the bar is full and tells no time left.
    QStringList barsAtQuestion;
    // The callback runs each time a box appears, so it records the bar's state at each repeat
    // question.
    rig.prompter.OnShown([&](const ScriptedPrompter::Shown&) {
      auto* bar = rig.Find<QProgressBar>("ProgressBar1");
      barsAtQuestion << QString("%1/%2 %3").arg(bar->value()).arg(bar->maximum()).arg(bar->text());
      SaveShot(*rig.form, "flash_creator_question");
    });
    // Looks at the window while the upload keeps it served.
    QStringList progressTexts;
    bool actionsOffMeanwhile = true;
    // A 1 ms timer can fire during the upload only because the upload keeps the event loop served;
    // its checks therefore run while the transfer is in progress.
    QTimer look;
    look.setInterval(1);
    bool closeRefused = false;
    connect(&look, &QTimer::timeout, [&] {
      // Ticks before the bar first moves are skipped, so the checks only cover the running
      // operation.
      if (rig.Find<QProgressBar>("ProgressBar1")->value() == 0) return;
      progressTexts << rig.Find<QProgressBar>("ProgressBar1")->text();
      auto* grid = rig.Find<QTableWidget>("grid");
      // Moving the selection on each tick checks that a new row does not enable play during the
      // upload.
      grid->setCurrentCell((grid->currentRow() + 1) % grid->rowCount(), 0);
      actionsOffMeanwhile = actionsOffMeanwhile && !rig.Find<QPushButton>("Button1")->isEnabled() &&
                            !rig.Find<QToolButton>("SpeedButton1")->isEnabled() &&
                            !rig.Find<QPushButton>("Button5")->isEnabled();
      // The close is tried until the first refusal; a refused close leaves the window visible.
      if (!closeRefused) closeRefused = !rig.form->close() && rig.form->isVisible();
      // A picture is kept at the 40th progress reading, once the upload is well under way.
      if (progressTexts.size() == 40)
        rig.form->grab().save(QDir::current().filePath("varnex_flash_creator_upload.png"));
    });
    look.start();
    auto* browse = rig.Find<QCheckBox>("CheckBox1");
    // The automatic run builds and uploads in one click and clears the browse box, so no file
    // dialog is requested.
    if (automatic) {
      browse->setChecked(true);
      rig.Find<QPushButton>("Button3")->click();
      QVERIFY(!browse->isChecked());
    } else {
      // The manual path builds the image first and then uploads it.
      rig.Find<QPushButton>("Button2")->click();
      rig.Find<QPushButton>("Button1")->click();
    }
    look.stop();

    const std::string image = rig.home.File("tmp/flash/flash.bin");
    // The image is the 65536-byte header followed by the 3300 sample bytes.
    QCOMPARE(FileBytes(image).size(), size_t{65536 + 3300});
    QVERIFY(device.Received() == FileBytes(image));
    // One write run per answer: "once" gives 1, "again on Yes" gives 2.
    QCOMPARE(device.Prepares(), static_cast<int>(answers.size()));
    QVERIFY(!rig.Memo().filter("Successfully updated FlashFile (").isEmpty());
    QVERIFY(actionsOffMeanwhile);
    QVERIFY(closeRefused);
    QVERIFY(rig.ActionsEnabled());
    QVERIFY(rig.Find<QPushButton>("Button5")->isEnabled());
    rig.Find<QTableWidget>("grid")->setCurrentCell(0, 0);
    QVERIFY(rig.Find<QToolButton>("SpeedButton1")->isEnabled());
    QCOMPARE(rig.Find<QProgressBar>("ProgressBar1")->value(), 0);
    // The bar runs over the whole operation and ends full, without a time left.
    QCOMPARE(barsAtQuestion,
             QStringList(answers.size(), QString("%1/%1 100 %").arg(OperationProgress::Steps)));
    // At least one reading must show a percentage with the remaining time in minutes and seconds;
    // all readings are printed if none matches.
    QVERIFY2(progressTexts.filter(QRegularExpression("^\\d+ % – noch \\d+:\\d\\d min$")).size() > 0,
             qPrintable(progressTexts.join(" | ")));
    // The upload leaves its write log in the program folder.
    QVERIFY(std::filesystem::exists(rig.home.File("flash_write.txt")));
    QVERIFY(rig.prompter.FileDialogs().empty());
    rig.Verify();
  }

  void refusedBlockStopsTheUpload() {
    QSettings("Brelmo", "Varnex").setValue("ComPort", 2);
    Rig rig(MainCatalogue());
    rig.Start();
    sim::SimOptions options;
    // The simulated device refuses block 2 of the flash transfer with status 3.
    options.fault.on = sim::SimTransfer::Flash;
    options.fault.block = 2;
    options.fault.status = 3;
    Device device(rig, 2, options);
    rig.Find<QPushButton>("Button2")->click();
    rig.Find<QPushButton>("Button1")->click();
    const QStringList memo = rig.Memo();
    QCOMPARE(memo.last(), QString("Error writing Flash file !"));
    QVERIFY(
        memo.filter(QRegularExpression("^Block 2 NOT written : 0xE1 0x02 0x00 0x03 0x[0-9A-F]{2}$"))
            .size() == 1);
    QVERIFY(memo.filter(QRegularExpression("^Error writing Block 2\\) .+")).size() == 1);
    QVERIFY(rig.ActionsEnabled());
    // No repeat question is queued, so Verify fails if the refused upload asked one.
    rig.Verify();  // no repeat question
  }

  // After a build that did not replace flash.bin, uploading that older file is questioned; a
  // later good build or a file chosen by hand is not.
  void olderImageAfterRefusedBuildIsQuestioned_data() {
    QTest::addColumn<QString>("after");  // what follows the refused build
    QTest::addColumn<int>("answer");     // 1 = Yes, 0 = No, -1 = no question
    QTest::newRow("declined") << "" << 0;
    QTest::newRow("uploaded anyway") << "" << 1;
    QTest::newRow("built again") << "good build" << -1;
    QTest::newRow("chosen by hand") << "browse" << -1;
  }
  void olderImageAfterRefusedBuildIsQuestioned() {
    QFETCH(QString, after);
    QFETCH(int, answer);
    QSettings("Brelmo", "Varnex").setValue("ComPort", 1);
    Rig rig(MainCatalogue());
    rig.Start();
    Device device(rig, 1);
    rig.Find<QPushButton>("Button2")->click();
    // The first build has produced a valid flash.bin that later steps must leave in place.
    const std::string image = rig.home.File("tmp/flash/flash.bin");
    const std::string sample = rig.home.File("tmp/alaw/achtung.al");
    std::string goodSample;
    QVERIFY(ReadFileBytes(sample, goodSample));
    // A file's time has the file system's grain: the refused build must come visibly later.
    std::filesystem::last_write_time(
        image, std::filesystem::file_time_type::clock::now() - std::chrono::seconds(5));
    // 70000 bytes is more than the 65535 a sample may have, so the next build is refused and the
    // old image stays.
    QVERIFY(WriteFileAtomic(sample, std::string(70000, '\x55')));
    rig.prompter.ExpectContaining(
        "wurde nicht erstellt, der Varnex könnte das Abbild nicht adressieren", "Varnex - Error");
    rig.Find<QPushButton>("Button2")->click();
    // The refused build left the older image untouched: still 65536 + 3300 bytes.
    QCOMPARE(FileBytes(image).size(), size_t{65536 + 3300});
    if (after == "good build") {
      // Restoring the sample lets the next build succeed, which removes the question for the
      // "built again" row.
      QVERIFY(WriteFileAtomic(sample, goodSample));
      rig.Find<QPushButton>("Button2")->click();
    }
    if (after == "browse") {
      const std::string copy = rig.home.File("tmp/flash/archiv.bin");
      std::filesystem::copy_file(image, copy);
      // The copy gets the same time as the image, so only choosing it by hand keeps the question
      // away, not its age.
      std::filesystem::last_write_time(copy, std::filesystem::last_write_time(image));
      rig.Find<QCheckBox>("CheckBox1")->setChecked(true);
      rig.prompter.ExpectFileDialog(copy);
    }
    if (answer >= 0)
      rig.prompter.Expect("Das Erstellen der flash.bin wurde zuletzt abgelehnt; die vorhandene "
                          "Datei ist älter und enthält nicht die Samples der aktuellen Liste:\n'" +
                              image + "'\n\nTrotzdem hochladen?",
                          "Varnex", answer ? MsgResult::Yes : MsgResult::No);
    // The question is followed by the repeat question whenever the upload goes ahead: when it was
    // answered Yes, and in both rows where no question is asked.
    if (answer != 0)
      rig.prompter.Expect("Firmware nochmal schreiben ?", "Firmware update", MsgResult::No);
    rig.Find<QPushButton>("Button1")->click();
    // The first box was the refused build's error, so the second one recorded is the older-image
    // question.
    if (answer >= 0) QCOMPARE(rig.prompter.History().at(1).icon, MsgIcon::Warning);
    // Declining sends nothing; every other row starts exactly one write.
    QCOMPARE(device.Prepares(), answer == 0 ? 0 : 1);
    QVERIFY(rig.ActionsEnabled());
    rig.Verify();
  }

  // The refused build's box in the window's language, with the image's path and the sample's
  // number, file and sizes in their places; the core keeps the German.
  void refusedBuildIsToldInTheChosenLanguage_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("shown");  // $i: the image, $a: the sample's A-law file
    QTest::newRow("German")
        << int(Language::German)
        << "$i wurde nicht erstellt, der Varnex könnte das Abbild nicht adressieren:\n"
           "- Sample 1 ($a) hat 70000 Bytes, ein Sample darf höchstens 65535 Bytes haben";
    QTest::newRow("English") << int(Language::English)
                             << "$i was not created; the Varnex could not address the image:\n"
                                "- Sample 1 ($a) has 70000 bytes; a sample may have 65535 bytes "
                                "at most";
    QTest::newRow("Italian")
        << int(Language::Italian)
        << "$i non è stato creato: il Varnex non potrebbe indirizzare l'immagine:\n"
           "- Il campione 1 ($a) ha 70000 byte; un campione può averne al massimo 65535";
  }
  void refusedBuildIsToldInTheChosenLanguage() {
    QFETCH(int, language);
    QFETCH(QString, shown);
    // The language is chosen before the rig so that the windows are built in it; it is reset to
    // German right after reading, so later tests are not affected.
    UseLanguage(static_cast<Language>(language));
    Rig rig(MainCatalogue());
    rig.Start();
    const std::string sample = rig.home.File("tmp/alaw/achtung.al");
    QVERIFY(WriteFileAtomic(sample, std::string(70000, '\x55')));
    // The expectation matches the German text, which the core keeps whatever the window's
    // language.
    rig.prompter.ExpectContaining("wurde nicht erstellt", "Varnex - Error");
    rig.Find<QPushButton>("Button2")->click();
    // The recorded text is turned into the words the box showed, read before the language is
    // switched back.
    const QString told = Shown(rig.prompter.History().at(0).text);
    UseLanguage(Language::German);
    // The placeholders become the image's full path and the oversized sample's path.
    shown.replace("$i", rig.Folder("tmp/flash/flash.bin")).replace("$a", Q(sample));
    QCOMPARE(told, shown);
    rig.Verify();
  }

  // The port box's first entry in the window's language, and again in German after a switch.
  void unknownPortSpeaksTheChosenLanguage_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("shown");
    QTest::newRow("German") << int(Language::German) << "unknown";
    QTest::newRow("English") << int(Language::English) << "unknown";
    QTest::newRow("Italian") << int(Language::Italian) << "ignota";
  }
  void unknownPortSpeaksTheChosenLanguage() {
    QFETCH(int, language);
    QFETCH(QString, shown);
    UseLanguage(static_cast<Language>(language));
    Rig rig(MainCatalogue());
    rig.Start();
    auto* ports = rig.Find<QComboBox>("ComboBox1");
    // The entry is read before switching back, and after the switch it reads "unknown" again, so
    // the box follows a later change of language.
    const QString first = ports->itemText(0);
    UseLanguage(Language::German);
    QCOMPARE(first, shown);
    QCOMPARE(ports->itemText(0), QString("unknown"));
    rig.Verify();
  }

  void unknownPortAsksAndCancelTriesCom1() {
    Rig rig(MainCatalogue());
    rig.Start();
    // No port was saved, so the upload has to ask; the device listens on COM1.
    Device device(rig, 1);
    rig.Find<QPushButton>("Button2")->click();
    rig.prompter.Expect("Firmware nochmal schreiben ?", "Firmware update", MsgResult::No);
    QString dialogTitle;
    // The dialog is watched before the click that opens it; closing it counts as cancel, after
    // which the upload uses port 1.
    OnNextModal([&](QWidget& dialog) {
      dialogTitle = dialog.windowTitle();
      dialog.close();
    });
    rig.Find<QPushButton>("Button1")->click();
    QCOMPARE(dialogTitle, QString("Select ComPort"));
    QCOMPARE(rig.form->Link().Port.PortNumber, uint8_t{1});
    QVERIFY(device.Received() == FileBytes(rig.home.File("tmp/flash/flash.bin")));
    rig.Verify();
  }

  // What the upload makes of the file dialog's answer.
  void uploadFileChoices_data() {
    QTest::addColumn<bool>("browse");
    QTest::addColumn<QString>("chosen");  // "-": cancelled; $ = the program folder
    QTest::addColumn<QString>("line");    // the log's last line after the upload, or a message box
    // "-" stands for a cancelled dialog; in that row nothing is built, so the upload has no image
    // and offers the dialog although browse is off.
    QTest::newRow("no image, cancelled") << false << "-"
                                         << "";
    QTest::newRow("missing file") << true << "$weg.bin"
                                  << "ERROR : $weg.bin not found!";
    QTest::newRow("empty file") << true << "$leer.bin"
                                << "box:Wrong FileSize!";
    QTest::newRow("a folder") << true << "$tmp"
                              << "box:Wrong FileSize!";
    QTest::newRow("a configuration file")
        << true << "$haus.vnx"
        << "box:Die Datei \"$haus.vnx\" ist kein Sprachspeicher-Abbild. Sie hat nur 3001 Bytes; "
           "ein Abbild beginnt mit einem Kopf von 65536 Bytes.\r\nEs wurde nichts an den Varnex "
           "gesendet.";
    // The header of 65536 bytes plus 100 extra bytes gives the 65636 named in the message.
    QTest::newRow("an image with a foreign tail")
        << true << "$lang.bin"
        << "box:Die Datei \"$lang.bin\" ist kein Sprachspeicher-Abbild. Sie hat 65636 Bytes, ihr "
           "Sample-Verzeichnis beschreibt 65536 Bytes.\r\nEs wurde nichts an den Varnex gesendet.";
  }
  void uploadFileChoices() {
    QFETCH(bool, browse);
    QFETCH(QString, chosen);
    QFETCH(QString, line);
    QSettings("Brelmo", "Varnex").setValue("ComPort", 1);
    Rig rig(MainCatalogue());
    rig.Start();
    Device device(rig, 1);
    WriteFileAtomic(rig.home.File("leer.bin"), "");
    WriteFileAtomic(rig.home.File("haus.vnx"), std::string(3001, '\0'));
    // An empty sample directory with 100 bytes behind the header.
    std::string tail(65536 + 100, '\xFF');
    // The zeroed start is what makes the sample directory empty, so the directory describes no
    // bytes beyond the header.
    std::fill_n(tail.begin(), 6144, '\0');
    WriteFileAtomic(rig.home.File("lang.bin"), tail);
    // In the browse rows a build runs first, so a flash.bin exists and only the chosen file
    // decides the outcome.
    if (browse) rig.Find<QPushButton>("Button2")->click();
    rig.Find<QCheckBox>("CheckBox1")->setChecked(browse);
    const QString home = Q(rig.home.Path());
    // nullopt scripts a cancelled dialog; otherwise "$" is replaced with the program folder.
    rig.prompter.ExpectFileDialog(chosen == "-" ? std::nullopt
                                                : std::optional(S(chosen.replace("$", home))));
    if (line.startsWith("box:"))
      rig.prompter.Expect(S(line.mid(4).replace("$", home)), "Varnex - Error");
    const QStringList before = rig.Memo();
    rig.Find<QPushButton>("Button1")->click();
    // Every row requests a file dialog, and it always opens on the flash folder with flash.bin and
    // the .bin filter.
    const auto dialog = rig.prompter.FileDialogs().at(0);
    QCOMPARE(Q(dialog.initialDir), rig.Folder("tmp/flash/"));
    QCOMPARE(Q(dialog.fileName), QString("flash.bin"));
    QCOMPARE(Q(dialog.filter), QString("Firmware Binary File|*.bin"));
    // A cancel or an error box leaves the log unchanged; otherwise the error is its last line.
    if (line.isEmpty() || line.startsWith("box:")) {
      QCOMPARE(rig.Memo(), before);
    } else {
      QCOMPARE(rig.Memo().last(), line.replace("$", home));
    }
    // None of these files reaches the device.
    QCOMPARE(device.Prepares(), 0);
    QVERIFY(rig.ActionsEnabled());
    rig.Verify();
  }

  void viewerShowsWordsCArrayAndPlays() {
    Rig rig(ViewerCatalogue());
    rig.Start();
    Tfixmsg_form& viewer = *rig.fixmsg;
    auto* list = viewer.findChild<QComboBox*>("ComboBox2");
    auto* play = viewer.findChild<QToolButton*>("SpeedButton1");
    auto* words = viewer.findChild<QPlainTextEdit*>("Memo1");
    auto* array = viewer.findChild<QPlainTextEdit*>("Memo2");

    bool listed = false;
    // Button5 opens the viewer modally, so its state is checked inside its own modal loop.
    OnNextModal([&](QWidget& window) {
      QCOMPARE(&window, static_cast<QWidget*>(&viewer));
      listed = true;
      QStringList items;
      for (int i = 0; i < list->count(); ++i) items << list->itemText(i);
      QCOMPARE(items,
               QStringList({"fixnachricht_1", "fixnachricht_2", "fixnachricht_10", "fixnachricht_4",
                            "fixnachricht_12345", "fixnachricht_7", "fixnachricht_8"}));
      // Nothing is selected yet, so the placeholder shows and play is disabled.
      QCOMPARE(list->currentIndex(), -1);
      QCOMPARE(list->placeholderText(), QString("Bitte wählen..."));
      QVERIFY(!play->isEnabled());
    });
    rig.Find<QPushButton>("Button5")->click();
    QVERIFY(listed);

    // Shown without a modal loop, the viewer can now be driven directly.
    viewer.show();
    list->setCurrentIndex(0);
    // Index 0 is fixnachricht_1, so message 1 is selected and its words and C array fill the two
    // fields.
    QCOMPARE(viewer.SelectedFixMessage, uint16_t{1});
    QCOMPARE(words->toPlainText(), QString("Willkommen \nCode eingeben"));
    QCOMPARE(array->toPlainText(),
             QString("const \n  unsigned char fixnachricht_1[4] = {240, 51, 241, 0};"));
    QCOMPARE(viewer.findChild<QLabel*>("Label1")->text(), QString("FixNachricht 1"));
    QCOMPARE(viewer.findChild<QLabel*>("Label2")->text(), QString("C-Syntax 'fixnachricht_1'"));
    QVERIFY(play->isEnabled());

    // Only the samples with a WAV file are played, in the message's order.
    play->click();  // 51 has no WAV file: skipped
    const std::vector<RecordingSoundPlayer::Played> played = {
        {rig.home.File("tmp/wav/willkommen.wav"), true}, {rig.home.File("tmp/wav/code.wav"), true}};
    QVERIFY(rig.player.History() == played);
    QVERIFY(play->isEnabled());

    // Shown again: the words are gone, the C text and the labels stay.
    viewer.hide();
    viewer.show();
    QVERIFY(words->toPlainText().isEmpty());
    QCOMPARE(list->currentIndex(), -1);
    QVERIFY(array->toPlainText().contains("fixnachricht_1[4]"));
    viewer.hide();
    rig.Verify();
  }

  // The three windows as a user meets them: no text cut, no control over another, every text
  // readable in the desktop's colours. VARNEX_SHOTS=<folder> keeps pictures.
  void looks() {
    // The desktop's theme is used so that the colours checked are those a user meets.
    UseThemeOfEnvironment();
    Rig rig(ViewerCatalogue());
    rig.Start();
    QApplication::processEvents();
    QStringList faults = WindowFaults(*rig.form, "flash creator");
    SaveShot(*rig.form, "flash_creator");

    Tfixmsg_form& viewer = *rig.fixmsg;
    viewer.show();
    // Index 4 is fixnachricht_12345, the longest number, which stresses the labels' widths.
    viewer.findChild<QComboBox*>("ComboBox2")->setCurrentIndex(4);  // the widest number
    QApplication::processEvents();
    faults << WindowFaults(viewer, "fix messages");
    SaveShot(viewer, "fixmsg_form");
    viewer.hide();

    // The header window is filled with the export's lines before being checked.
    rig.form2.SetLines(FixMessageHeaderLines());
    rig.form2.show();
    QApplication::processEvents();
    faults << WindowFaults(rig.form2, "header");
    SaveShot(rig.form2, "fixnachrichten_h");
    rig.form2.hide();
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join("\n")));
    rig.Verify();
  }

  void headerExportIsSavedWithCrLf() {
    Rig rig(ViewerCatalogue());
    rig.Start();
    const std::string saved = rig.home.File("export/fixnachrichten.h");
    std::filesystem::create_directories(rig.home.File("export"));
    rig.prompter.ExpectFileDialog(saved);
    bool shown = false;
    // The viewer's Button1 opens the header window modally; its own Button1 leads to the scripted
    // file dialog, whose path is where the header is saved.
    OnNextModal([&](QWidget& window) {
      shown = true;
      QCOMPARE(window.windowTitle(), QString("fixnachrichten.h"));
      QVERIFY(window.grab().save(QDir::current().filePath("varnex_fixnachrichten_h.png")));
      window.findChild<QPushButton*>("Button1")->click();
    });
    rig.fixmsg->findChild<QPushButton*>("Button1")->click();
    QVERIFY(shown);
    const auto request = rig.prompter.FileDialogs().at(0);
    // The save dialog offers fixnachrichten.h with the header filter and "h" as default extension.
    QCOMPARE(Q(request.fileName), QString("fixnachrichten.h"));
    QCOMPARE(Q(request.filter), QString("C-Header File|*.h"));
    QCOMPARE(Q(request.defaultExt), QString("h"));
    std::string bytes;
    QVERIFY(ReadFileBytes(saved, bytes));
    // The saved bytes are compared with the stored golden file; any difference is printed.
    const std::string difference = GoldenDifference("flash/fixnachrichten.h", bytes);
    QVERIFY2(difference.empty(), difference.c_str());
    rig.Verify();
  }

 private:
  // Kept as a member, the settings folder lives as long as the test object, across all test
  // functions.
  QTemporaryDir settingsDir_;
};

QTEST_MAIN(GuiFlashCreatorTest)
#include "gui_flashcreator_test.moc"
