// The transfer dialog against the simulated device on a pseudo-terminal.
#include <QElapsedTimer>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

#include <filesystem>
#include <functional>

#include "ConfigCompare.h"
#include "DeviceHistory.h"
#include "Language.h"
#include "Messages.h"
#include "QtHost.h"
#include "TestPaths.h"
#include "WindowCheck.h"
#include "misc_functions.h"
#include "transfer_form_unit.h"

using namespace varnex;
using namespace varnex::test;
using Bytes = std::vector<uint8_t>;

namespace {

// Run's poll ends the dialog with a failure once the button has stayed disabled for longer than
// this (60000 ms), so a transfer that never finishes cannot block the test suite.
constexpr int RunDeadlineMs = 60000;

// Builds a default configuration that differs from another only in its MSN, so two records such as
// "4711" and "0815" compare unequal on that field alone.
TDeviceConfig Record(const std::string& msn) {
  TDeviceConfig config;
  config.ApplyDefaults();
  config.SetMsn(msn);
  return config;
}

// DeviceRecord is what the simulated device holds at the start, and ProgramRecord is what the link
// and the window hold. Tests tell which side a result came from by comparing against these two.
const TDeviceConfig DeviceRecord = Record("4711");
const TDeviceConfig ProgramRecord = Record("0815");

// Stands in for the main window. It counts and records each call and answers from public fields
// that a test sets before running the dialog.
class TestHost : public ITransferHost {
 public:
  explicit TestHost(std::string tmp) : tmp_(std::move(tmp)) {}
  // Takes a snapshot of the caption, the visibility and both pictures' left edges at the moment of
  // asking, so a test can check how the window looked then. It then returns askAnswer, and false
  // stops the run at this point.
  bool AskSaveChanges() override {
    ++asked;
    captionAtAsk = form ? form->windowTitle() : QString();
    visibleAtAsk = form && form->isVisible();
    // Both labels are looked up by object name and used without a check, so the form must have
    // Image1 and Image2 whenever form is set.
    if (form)
      picturesAtAsk = {form->findChild<QLabel*>("Image1")->x(),
                       form->findChild<QLabel*>("Image2")->x()};
    return askAnswer;
  }
  // Throwing here when windowBroken is set gives the dialog a fault that comes from the main
  // window rather than from the device.
  void WindowToConfig(TDeviceConfig& config) override {
    if (windowBroken) throw std::runtime_error("window broken");
    config = window;
  }
  // Appends instead of replacing, so tests can check both whether anything was shown and which
  // record was shown last.
  void ConfigToWindow(const TDeviceConfig& config) override { shown.push_back(config); }
  std::string FirmwareFileName() override { return firmware; }
  std::string TmpDir() override { return tmp_; }
  TRuvolt::DescribeDifferences DifferenceDescriber() override { return DifferenceLines; }

  // Null until Rig points it at the dialog after constructing both; AskSaveChanges tolerates the
  // null.
  QWidget* form = nullptr;
  bool askAnswer = true;
  int asked = 0;
  QString captionAtAsk;
  bool visibleAtAsk = false;
  QList<int> picturesAtAsk;  // left edges of the device and the window pictures
  // The record that WindowToConfig hands to the dialog. It starts as ProgramRecord, and some tests
  // replace it to tell the written record apart.
  TDeviceConfig window = ProgramRecord;
  bool windowBroken = false;
  std::vector<TDeviceConfig> shown;
  std::string firmware;

 private:
  std::string tmp_;
};

// Serves the windows like the program's pump and lets a test look in between blocks.
class TestPump : public IUiPump {
 public:
  // Events are processed before the hook runs, so the hook sees widgets already updated by queued
  // events. Tests use it to sample the memo and the bar each time the dialog pumps between blocks.
  void ProcessMessages() override {
    QCoreApplication::processEvents();
    if (hook) hook();
  }
  std::function<void()> hook;
};

// A simulated device holding `stored`, a device link pointing at it, the dialog and its host.
struct Rig {
  // Members are built in declaration order, not initializer order: deviceDir and tmp come first,
  // so WithStored and the host can use them. failures exists before the prompter lambda captures
  // it, and the dialog is built last, from the finished link and host.
  explicit Rig(sim::SimOptions options = {})
      : sim(WithStored(std::move(options))),
        host(tmp.Path()),
        prompter([this](const std::string& m) { failures << Q(m); }),
        scope(&prompter, &pump, &settings),
        form(link, host) {
    // The link is attached to the simulated device before any run, so the dialog talks to the
    // pseudo-terminal.
    sim.Attach(link);
    // Set only after the dialog exists; until then AskSaveChanges sees a null form.
    host.form = &form;
    // The link starts with ProgramRecord and a fixed file name. Tests check afterwards whether
    // these were replaced by the device's record or left alone.
    link.Config = ProgramRecord;
    link.ConfigFileName = "/home/anna/haus.vnx";
  }

  // Only when the caller named no configuration file does it write DeviceRecord's raw ConfigSize
  // bytes to device.zpt and point the options there. Options that already name a file pass through
  // unchanged.
  sim::SimOptions WithStored(sim::SimOptions options) {
    if (options.configFile.empty()) {
      options.configFile = deviceDir.File("device.zpt");
      const auto* bytes = reinterpret_cast<const char*>(DeviceRecord.Data());
      WriteFileAtomic(options.configFile, std::string_view(bytes, ConfigSize));
    }
    return options;
  }

  // Runs the dialog. Returns true when the window was still open after the run (then the test
  // presses "&Beenden"); whileRunning is called once while the run is going on (its first step
  // line is in the memo).
  bool Run(uint8_t mode, const std::function<void()>& whileRunning = {}) {
    // Button1 is both the button that stays disabled while the device works and the button that
    // closes the window afterwards.
    auto* button = form.findChild<QPushButton*>("Button1");
    bool stayedOpen = false;
    bool sawRunning = false;
    QElapsedTimer clock;
    clock.start();
    // A 10 ms timer runs inside the dialog's own event loop while form.Run blocks. It is how the
    // test watches and ends a modal run.
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
      // A hidden window means the dialog is not yet shown or has already closed by itself, so
      // there is nothing to do.
      if (!form.isVisible()) return;
      if (!button->isEnabled()) {
        // whileRunning is called once, and only after the memo has text, so it acts on a run that
        // has really started.
        if (whileRunning && !sawRunning && !Memo().isEmpty()) {
          sawRunning = true;
          whileRunning();
        }
        // Past the deadline the test records a failure and calls done(0), which ends the modal
        // loop so form.Run can return.
        if (clock.elapsed() > RunDeadlineMs) {
          failures << "the run did not finish";
          form.done(0);
        }
        return;
      }
      // An enabled button on a visible window means the run ended with the window open. Clicking
      // it closes the dialog, which lets form.Run return with stayedOpen true.
      stayedOpen = true;
      button->click();
    });
    poll.start();
    form.Run(mode, true);
    // A callback that never ran would let the test pass without checking anything, so this case
    // counts as a failure.
    if (whileRunning && !sawRunning) failures << "the run was never seen going on";
    return stayedOpen;
  }

  QString Memo() const { return form.findChild<QPlainTextEdit*>("Memo1")->toPlainText(); }
  // Copies the request list out of the simulated device through sim.Device, so the caller works on
  // a snapshot.
  std::vector<Bytes> Requests() {
    return sim.Device([](sim::SimDevice& d) { return d.Requests(); });
  }
  TDeviceConfig Stored() {
    return sim.Device([](sim::SimDevice& d) { return d.StoredConfig(); });
  }
  // Whether a request with this command byte came after the first one with `after`.
  bool CommandAfter(uint8_t command, uint8_t after) {
    // Example: for requests starting 0x01, 0x05, 0x03, CommandAfter(0x03, 0x05) is true. For 0x03,
    // 0x05 it is false, because the 0x03 came before any 0x05. Empty requests are skipped.
    const auto requests = Requests();
    bool seen = false;
    for (const auto& r : requests) {
      if (!r.empty() && r[0] == after) seen = true;
      if (seen && !r.empty() && r[0] == command) return true;
    }
    return false;
  }
  // Any file that cannot be read or is not exactly ConfigSize bytes is logged as a failure. A
  // default record is returned, so the comparison fails instead of the copy overrunning Bytes.
  TDeviceConfig FileRecord(const std::string& name) {
    std::string bytes;
    TDeviceConfig config;
    if (!ReadFileBytes(tmp.File(name), bytes) || bytes.size() != ConfigSize) {
      failures << Q(name + " is not a configuration file");
      return config;
    }
    std::copy(bytes.begin(), bytes.end(), config.Bytes.begin());
    return config;
  }
  // Splits on '\n', so a file that ends in a newline yields a final empty string; the write-back
  // check expects that.
  QStringList LogLines(const std::string& name) {
    std::string bytes;
    ReadFileBytes(tmp.File(name), bytes);
    return Q(bytes).split('\n');
  }
  // A firmware file of whole blocks: 'G' first; the simulated device is told where it ends.
  void WriteFirmware(size_t blocks) {
    // Example: WriteFirmware(2) makes 512 bytes where byte i is i*7+1 truncated to a char (byte 1
    // is 8). Byte 0 is then overwritten with 'G'.
    std::string bytes(blocks * 256, '\0');
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 + 1);
    bytes[0] = 'G';
    // The device learns the firmware length before the host learns the file name.
    sim.Device([&](sim::SimDevice& d) { d.Options().firmwareLength = bytes.size(); });
    host.firmware = tmp.File("update.bin");
    WriteFileAtomic(host.firmware, bytes);
  }
  // Reads the events fresh on every call, from HistoryFolder, which follows XDG_STATE_HOME as set
  // by state.
  std::vector<HistoryEvent> History() const { return DeviceHistory(HistoryFolder(), 0).Events(); }
  // First the prompter checks that every expected box was shown, then the collected failure texts,
  // joined, fail the test.
  void Verify() {
    prompter.VerifyAllShown();
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join("\n")));
  }

  TempDir deviceDir;
  TempDir tmp;
  // Declared before sim and form, so XDG_STATE_HOME already points into tmp when the dialog first
  // records history.
  ScopedEnv state{"XDG_STATE_HOME", tmp.File("state").c_str()};
  SimFixture sim;
  TRuvolt link;
  TestHost host;
  QStringList failures;
  ScriptedPrompter prompter;
  TestPump pump;
  MemorySettings settings;
  // The scope takes the prompter, pump and settings declared above it; it comes before form, so
  // they are in place before the dialog is built.
  ScopedHost scope;
  Ttransfer_form form;
};

// Options for a device that reports this version once the firmware update is done; UpdateTo(2, 6)
// later shows up as "2.6" in the history.
sim::SimOptions UpdateTo(uint8_t major, uint8_t minor) {
  sim::SimOptions options;
  options.versionAfterUpdate = std::make_pair(major, minor);
  return options;
}

}  // namespace

class GuiTransferTest : public QObject {
  Q_OBJECT

 private slots:
  // Runs after every test function and data row, putting LanguageIndex back to 0, the German texts
  // that most expectations use.
  void cleanup() { LanguageIndex = 0; }

  void stopAtAskSaveChanges_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QList<int>>("pictures");
    // The pictures column holds the left edges of Image1 and Image2; the write row has them the
    // other way round from the read and update rows.
    QTest::newRow("read, German") << 103 << 0 << "Konfiguration lesen" << QList<int>{3, 254};
    QTest::newRow("read, English") << 103 << 1 << "Read Configuration" << QList<int>{3, 254};
    QTest::newRow("write, English") << 102 << 1 << "Write Configuration" << QList<int>{260, 8};
    QTest::newRow("update, German") << 101 << 0 << "Update Firmware" << QList<int>{3, 254};
  }
  // The window is shown with its caption and pictures, then closes at once: handshake and EOT
  // only, no log.
  void stopAtAskSaveChanges() {
    QFETCH(int, mode);
    QFETCH(int, language);
    QFETCH(QString, caption);
    QFETCH(QList<int>, pictures);
    LanguageIndex = static_cast<uint8_t>(language);
    Rig rig;
    // Refusing at the question ends the run there; the firmware file is written so that the update
    // row has one as well.
    rig.host.askAnswer = false;
    rig.WriteFirmware(2);
    QVERIFY(!rig.Run(static_cast<uint8_t>(mode)));
    QCOMPARE(rig.host.asked, 1);
    QVERIFY(rig.host.visibleAtAsk);
    QCOMPARE(rig.host.captionAtAsk, caption);
    QCOMPARE(rig.host.picturesAtAsk, pictures);
    QVERIFY(rig.Requests().empty());
    // The device saw exactly one handshake and one end of transmission, and the log files checked
    // below were never created.
    QCOMPARE(rig.sim.Device([](sim::SimDevice& d) { return d.EnqCount(); }), 1);
    QCOMPARE(rig.sim.Device([](sim::SimDevice& d) { return d.EotCount(); }), 1);
    QVERIFY(!rig.link.Port.IsOpen());
    QVERIFY(!QFile::exists(Q(rig.tmp.File("config_read.txt"))));
    QVERIFY(!QFile::exists(Q(rig.tmp.File("config_write.txt"))));
    QVERIFY(!QFile::exists(Q(rig.tmp.File("firmware.txt"))));
    QVERIFY(!QFile::exists(Q(rig.tmp.File("akt_conf.zpt"))));
    QVERIFY(rig.host.shown.empty());
    QVERIFY(!rig.form.WriteSucceeded());
    rig.Verify();
  }

  void noAnswerKeepsTheWindowShut() {
    sim::SimOptions options;
    options.silent = true;
    Rig rig(options);
    // A silent device must produce exactly this box; because the run never starts, AskSaveChanges
    // is not called.
    rig.prompter.Expect("No answer from device !", "Connect v24");
    QVERIFY(!rig.Run(Ttransfer_form::ModeRead));
    QCOMPARE(rig.host.asked, 0);
    rig.Verify();
  }

  void readClosesAndShowsTheDevicesConfiguration() {
    Rig rig;
    QVERIFY(!rig.Run(Ttransfer_form::ModeRead));
    QVERIFY(rig.form.WriteSucceeded());
    QVERIFY(!rig.host.shown.empty());
    // After a read, the device's record reaches both the window and the link.
    QVERIFY(rig.host.shown.back() == DeviceRecord);
    QVERIFY(rig.link.Config == DeviceRecord);
    const QStringList log = rig.LogLines("config_read.txt");
    QCOMPARE(log.value(0), QString("Konfiguration wird gelesen, bitte warten..."));
    QCOMPARE(log.value(1), QString("OK"));
    QVERIFY(!rig.link.Port.IsOpen());
    QVERIFY(rig.Memo().endsWith("OK"));
    rig.Verify();
  }

  void failedWriteStaysOpen_data() {
    QTest::addColumn<int>("block");
    QTest::addColumn<bool>("prepareRefused");
    QTest::addColumn<QString>("lastLine");
    // The device answers status 5 at the given block. The prepare row uses block -1 and instead
    // refuses the preparation step.
    QTest::newRow("block refused") << 3 << false << "Error occured at Block 3";
    QTest::newRow("last block refused") << 11 << false << "Error occured at Block 11";
    QTest::newRow("prepare refused") << -1 << true << "CONFIG_WRITE_PREPARE_ERROR";
  }
  void failedWriteStaysOpen() {
    QFETCH(int, block);
    QFETCH(bool, prepareRefused);
    QFETCH(QString, lastLine);
    sim::SimOptions options;
    options.fault.on = sim::SimTransfer::ConfigWrite;
    options.fault.block = block;
    options.fault.status = 5;
    options.fault.prepareRefused = prepareRefused;
    Rig rig(options);
    // A failed write leaves the window open, so Run clicks the button and returns true.
    QVERIFY(rig.Run(Ttransfer_form::ModeWrite));
    QVERIFY(!rig.form.WriteSucceeded());
    const QStringList memo = rig.Memo().split('\n');
    QVERIFY(memo.contains("Konfiguration wird geschrieben, bitte warten..."));
    QCOMPARE(memo.last(), lastLine);
    QCOMPARE(rig.form.findChild<QProgressBar*>("ProgressBar1")->format(), QString("%p %"));
    QVERIFY(rig.form.findChild<QLabel*>("Image3")->isHidden());
    // The failed write left the device with its original record.
    QVERIFY(rig.Stored() == DeviceRecord);
    QVERIFY(rig.link.Config == ProgramRecord);  // the window's record, shown again
    QVERIFY(rig.host.shown.back() == ProgramRecord);
    QVERIFY(!rig.link.Port.IsOpen());
    rig.Verify();
  }

  void verifyAfterWrite_data() {
    QTest::addColumn<int>("flip");     // the record byte the device stores inverted; -1 none
    QTest::addColumn<bool>("verify");  // the settings value "VerifyAfterWrite"
    QTest::addColumn<bool>("stayedOpen");
    QTest::addColumn<int>("verified");  // in the history: -1 not checked, 0 differs, 1 equal
    QTest::newRow("stored as sent") << -1 << true << false << 1;
    QTest::newRow("one byte stored differently") << 3 << true << true << 0;
    QTest::newRow("check turned off") << 3 << false << false << -1;
  }
  void verifyAfterWrite() {
    QFETCH(int, flip);
    QFETCH(bool, verify);
    QFETCH(bool, stayedOpen);
    QFETCH(int, verified);
    sim::SimOptions options;
    options.storeFlipOffset = flip;
    Rig rig(options);
    if (!verify) rig.settings.WriteInt(SettingsScope::Application, VerifyAfterWriteSetting, 0);
    // The line the difference describer gives for the flipped byte, expected both inside the box
    // text and as the memo's last line.
    const QString differs = "Geräterufnummer (MSN): 0815 → 081Ê";
    if (flip >= 0 && verify)
      rig.prompter.Expect(
          "Prüfung fehlgeschlagen: die Konfiguration im Varnex weicht ab:\n" + S(differs),
          "Varnex - Error");
    QCOMPARE(rig.Run(Ttransfer_form::ModeWrite), stayedOpen);
    QCOMPARE(rig.form.WriteSucceeded(), !stayedOpen);
    // Mechanically: with the check on, a 0x03 request follows the first 0x05 request; with it off,
    // none does.
    QCOMPARE(rig.CommandAfter(0x03, 0x05), verify);
    const QStringList memo = rig.Memo().split('\n');
    QCOMPARE(memo.contains("Geprüft: die Konfiguration im Varnex stimmt überein."), verified == 1);
    QCOMPARE(memo.contains(differs), verified == 0);
    if (verified == 0) QCOMPARE(memo.last(), differs);
    QVERIFY(rig.link.Config == ProgramRecord);  // what was written, not what came back
    QVERIFY(rig.host.shown.back() == ProgramRecord);

    // A read-back that differs is kept beside what was sent.
    const auto history = rig.History();
    // Every write leaves one Write event, and a read-back that differs adds a VerifyFailed event
    // that holds it.
    QCOMPARE(history.size(), size_t(verified == 0 ? 2 : 1));
    QCOMPARE(int(history[0].action), int(HistoryAction::Write));
    if (verified == 0) {
      QCOMPARE(int(history[1].action), int(HistoryAction::VerifyFailed));
      TDeviceConfig readBack;
      // Loads the record filed with the VerifyFailed event and checks it against what the device
      // actually stored.
      QVERIFY(DeviceHistory(HistoryFolder(), 0).Load(history[1], readBack));
      QVERIFY(readBack == rig.Stored());
      QVERIFY(!(readBack == ProgramRecord));
    }
    QCOMPARE(history[0].msn, std::string("0815"));
    QCOMPARE(history[0].firmware, std::string("2.5"));
    QCOMPARE(history[0].port, "COM" + std::to_string(rig.sim.ComNumber()));
    // An absent verified value maps to -1, which matches the data column's "not checked".
    QCOMPARE(history[0].verified ? int(*history[0].verified) : -1, verified);
    rig.Verify();
  }

  // A read, and an update with its two backups and its write-back, each leave one event.
  void historyOfReadsAndUpdates() {
    // Before the update the simulated device reports 2.5 and afterwards 2.6, which is what the
    // firmware column below expects.
    Rig rig(UpdateTo(2, 6));
    rig.WriteFirmware(3);
    // The history's version must come from the device, not from this remembered value, so a stray
    // 9 must not appear.
    rig.link.Version.Major = 9;  // a remembered version is not the device's
    QVERIFY(!rig.Run(Ttransfer_form::ModeRead));
    // The read replaced link.Config with the device's record; restoring ProgramRecord makes the
    // BackupProgram event carry "0815".
    rig.link.Config = ProgramRecord;
    QVERIFY(!rig.Run(Ttransfer_form::ModeUpdate));
    const auto history = rig.History();
    // Four events in order: the read, the two backups, then the write-back. The write-back carries
    // the device's MSN "4711" and the new firmware.
    QCOMPARE(history.size(), size_t{4});
    const HistoryAction actions[] = {HistoryAction::Read, HistoryAction::BackupProgram,
                                     HistoryAction::BackupDevice, HistoryAction::Write};
    const char* msns[] = {"4711", "0815", "4711", "4711"};
    for (size_t i = 0; i < history.size(); ++i) {
      QCOMPARE(int(history[i].action), int(actions[i]));
      QCOMPARE(history[i].msn, std::string(msns[i]));
    }
    const char* firmware[] = {"2.5", "2.5", "2.5", "2.6"};
    for (size_t i = 0; i < history.size(); ++i)
      QCOMPARE(history[i].firmware, std::string(firmware[i]));
    QVERIFY(history[3].verified == std::optional<bool>(true));
    rig.Verify();
  }

  // A read that cannot be recorded has still happened: the memo and a box say so.
  void anEventThatCannotBeRecordedIsTold() {
    Rig rig;
    // A regular file sits where the history folder must go, so recording fails while the read
    // itself still succeeds.
    QVERIFY(WriteFileAtomic(rig.tmp.File("state"), "a file where the folder would be"));
    rig.prompter.ExpectContaining(
        "Nicht im Verlauf festgehalten: Verlauf: " + rig.tmp.File("state"), "Varnex - Warning");
    QVERIFY(!rig.Run(Ttransfer_form::ModeRead));
    QVERIFY(rig.form.WriteSucceeded());
    QVERIFY(rig.Memo().contains("Nicht im Verlauf festgehalten"));
    rig.Verify();
  }

  // A fault outside the device operations ends the run like a failed transfer.
  void faultInTheMainWindowEndsTheRun() {
    Rig rig;
    // WindowToConfig now throws, so the failure happens before any configuration leaves the
    // program.
    rig.host.windowBroken = true;
    QVERIFY(rig.Run(Ttransfer_form::ModeWrite));
    QVERIFY(
        QRegularExpression("^Unerwarteter Fehler beim Schreiben der Konfiguration\\. \\(\\d+\\) ! "
                           "window broken$")
            .match(rig.Memo().split('\n').last())
            .hasMatch());
    QVERIFY(!rig.form.WriteSucceeded());
    QVERIFY(rig.host.shown.empty());
    QVERIFY(!rig.link.Port.IsOpen());
    // No 0x04 request follows the first 0x01 request, so nothing was written.
    QVERIFY(!rig.CommandAfter(0x04, 0x01));
    rig.Verify();
  }

  // Close box, Escape and the disabled button do nothing while the device works; the
  // successful write then closes the window by itself.
  void closeRefusedWhileRunning() {
    sim::SimOptions options;
    options.fault.on = sim::SimTransfer::ConfigWrite;
    // The 800 ms delay keeps the device busy long enough for the callback's checks, including its
    // 350 ms wait.
    options.fault.prepareDelayMs = 800;
    Rig rig(options);
    // A record distinct from both DeviceRecord and ProgramRecord proves afterwards that the
    // window's record was the one written.
    rig.host.window = Record("030123");
    const bool stayedOpen = rig.Run(Ttransfer_form::ModeWrite, [&] {
      auto* button = rig.form.findChild<QPushButton*>("Button1");
      QVERIFY(!button->isEnabled());
      // close() returns false when the dialog refuses to close.
      QVERIFY(!rig.form.close());
      QTest::keyClick(&rig.form, Qt::Key_Escape);
      QTest::mouseClick(button, Qt::LeftButton);
      QVERIFY(rig.form.isVisible());
      auto* arrow = rig.form.findChild<QLabel*>("Image3");
      QVERIFY(arrow->isVisible());
      const int x = arrow->x();
      // The arrow moves while the device works: after 350 ms its x must have changed and must stay
      // within 65 to 260.
      QTest::qWait(350);
      QVERIFY(arrow->x() != x);
      QVERIFY(arrow->x() >= 65 && arrow->x() <= 260);
    });
    QVERIFY(!stayedOpen);
    QVERIFY(rig.form.WriteSucceeded());
    QVERIFY(rig.Stored() == Record("030123"));
    rig.Verify();
  }

  void updateWhoseReadFails() {
    sim::SimOptions options = UpdateTo(3, 1);
    // The device offers no configuration, so the read step of the update fails while the firmware
    // still goes in.
    options.noConfig = true;
    Rig rig(options);
    rig.WriteFirmware(4);
    // The user typed a change that was not saved to a file; an earlier update left its backup.
    const TDeviceConfig edited = Record("0816");
    rig.host.window = edited;
    // Writes DeviceRecord as a leftover device backup; the test later checks that this file is
    // gone.
    const auto* stale = reinterpret_cast<const char*>(DeviceRecord.Data());
    QVERIFY(WriteFileAtomic(rig.tmp.File("dv_conf.zpt"), std::string_view(stale, ConfigSize)));
    QVERIFY(rig.Run(Ttransfer_form::ModeUpdate));
    QVERIFY(!rig.form.WriteSucceeded());
    const QString memo = rig.Memo();
    QVERIFY(memo.contains("Keine Konfiguration geladen !"));
    QVERIFY(memo.contains("Successfully updated firmware"));
    QVERIFY(rig.sim.Device([](sim::SimDevice& d) { return d.FirmwareComplete(); }));
    // No 0x04 request follows the first 0x70 request, so nothing was written back.
    QVERIFY(!rig.CommandAfter(0x04, 0x70));  // nothing written back
    // The window's unsaved edit is backed up even though it was never saved to a file.
    QVERIFY(rig.FileRecord("akt_conf.zpt") == edited);
    // No device configuration came, so none is filed as the device's.
    QVERIFY(!QFile::exists(Q(rig.tmp.File("dv_conf.zpt"))));
    QVERIFY(rig.link.Config == edited);
    QCOMPARE(rig.link.ConfigFileName, std::string("/home/anna/haus.vnx"));
    QVERIFY(rig.host.shown.back() == edited);
    // The firmware went in whole: the bar says so while the window stays open.
    auto* bar = rig.form.findChild<QProgressBar*>("ProgressBar1");
    QCOMPARE(bar->value(), bar->maximum());
    rig.Verify();
  }

  void updateThatSucceedsWritesBackAndCloses() {
    // 16 blocks of 256 bytes make 4096 bytes of firmware.
    Rig rig(UpdateTo(3, 1));
    rig.WriteFirmware(16);
    QStringList barTexts;
    auto* bar = rig.form.findChild<QProgressBar*>("ProgressBar1");
    // Each pump keeps the bar texts that include a time left, so their format can be checked once
    // the run is over.
    rig.pump.hook = [&] {
      if (bar->text().contains("noch")) barTexts << bar->text();
    };
    QVERIFY(!rig.Run(Ttransfer_form::ModeUpdate));
    QVERIFY(rig.form.WriteSucceeded());

    // The whole memo, saved by the last operation: read, update, write-back.
    const QStringList log = rig.LogLines("config_write.txt");
    const int updateStart = log.indexOf("Update in Progress ...");
    const int writeBack = log.indexOf("Konfiguration wird zurückgeschrieben, bitte warten...");
    QCOMPARE(log.value(0), QString("Konfiguration wird gelesen..."));
    QCOMPARE(log.value(1), QString("OK"));
    QCOMPARE(log.value(2), QString());
    QVERIFY(updateStart > 2);
    // The first block line follows directly on the update line.
    QCOMPARE(log.value(updateStart + 1), QString("Block 0) F1 00 00 0F"));
    QVERIFY(writeBack > updateStart);
    // Two lines before the write-back, the update reports the new version and a transfer rate.
    QVERIFY(QRegularExpression("version 3\\.1 \\(\\d+ bytes/s\\) !$")
                .match(log.value(writeBack - 2))
                .hasMatch());
    QCOMPARE(log.value(writeBack - 1), QString());
    // The write-back is read back and checked; the file ends in a newline.
    QCOMPARE(log.mid(writeBack + 1),
             QStringList({"OK", "Konfiguration wird zur Prüfung zurückgelesen ...", "OK",
                          "Geprüft: die Konfiguration im Varnex stimmt überein.", ""}));

    QVERIFY(rig.FileRecord("akt_conf.zpt") == ProgramRecord);
    QVERIFY(rig.FileRecord("dv_conf.zpt") == DeviceRecord);
    // The backups hold the access codes: the user's own.
    for (const char* backup : {"akt_conf.zpt", "dv_conf.zpt"})
      QCOMPARE(std::filesystem::status(rig.tmp.File(backup)).permissions(),
               std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    QVERIFY(rig.CommandAfter(0x05, 0x71));
    // The device got its own configuration back, while the link still holds the program's record.
    QVERIFY(rig.Stored() == DeviceRecord);
    QVERIFY(rig.link.Config == ProgramRecord);
    QCOMPARE(rig.link.ConfigFileName, std::string("/home/anna/haus.vnx"));
    QVERIFY(rig.host.shown.back() == ProgramRecord);

    QVERIFY(!barTexts.isEmpty());
    const QRegularExpression timeLeft("^\\d+ % – noch \\d+:\\d\\d min$");
    for (const QString& text : barTexts)
      QVERIFY2(timeLeft.match(text).hasMatch(), qPrintable(text));
    rig.Verify();
  }

  // One bar for the whole run: it never runs back, the phase line counts the phases, and the
  // run ends on a full bar without a time left.
  void oneBarForTheWholeRun_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("phases");
    QTest::newRow("read") << int(Ttransfer_form::ModeRead) << QStringList{"Lesen"};
    QTest::newRow("write with its check")
        << int(Ttransfer_form::ModeWrite)
        << QStringList{"Schritt 1 von 2: Schreiben", "Schritt 2 von 2: Prüfen"};
    QTest::newRow("firmware update")
        << int(Ttransfer_form::ModeUpdate)
        << QStringList{"Schritt 1 von 4: Lesen", "Schritt 2 von 4: Firmware übertragen",
                       "Schritt 3 von 4: Schreiben", "Schritt 4 von 4: Prüfen"};
  }
  void oneBarForTheWholeRun() {
    QFETCH(int, mode);
    QFETCH(QStringList, phases);
    // Every row uses the same update-ready device and 4096-byte firmware, so only the mode
    // differs.
    Rig rig(UpdateTo(3, 1));
    rig.WriteFirmware(16);
    auto* bar = rig.form.findChild<QProgressBar*>("ProgressBar1");
    auto* line = rig.form.findChild<QLabel*>("PhaseLine");
    QVERIFY(bar && line);
    QStringList seenPhases;
    QList<int> values;
    QMap<QString, QPair<int, int>> spans;  // the bar's first and last value in each phase
    bool looked = false;
    // At each pump the hook records phase changes, bar values and each phase's span. The first
    // time phase 2 appears, it checks the layout and saves a screenshot; the read row never
    // reaches that.
    rig.pump.hook = [&] {
      // The phase line fits beside the button while a run goes on.
      if (!looked && line->text().startsWith("Schritt 2")) {
        looked = true;
        rig.failures << WindowFaults(rig.form, "transfer");
        SaveShot(rig.form, "transfer_phase");
      }
      // A phase is added only when it differs from the last one; value(-1) on an empty list gives
      // an empty string, so the first non-empty text is always added.
      if (!line->text().isEmpty() && seenPhases.value(seenPhases.size() - 1) != line->text())
        seenPhases << line->text();
      values << bar->value();
      auto& span = spans[line->text()];
      // A pair of zeros is taken to mean a phase not yet seen, so its first value is set at that
      // point.
      if (span.first == 0 && span.second == 0) span.first = bar->value();
      span.second = bar->value();
      // A full bar that still shows a time left counts as a failure.
      if (bar->value() == bar->maximum() && bar->text().contains("noch"))
        rig.failures << "time left at the end: " + bar->text();
    };
    QVERIFY(!rig.Run(static_cast<uint8_t>(mode)));
    QCOMPARE(seenPhases, phases);
    // The bar must never decrease between two samples.
    for (qsizetype i = 1; i < values.size(); ++i)
      QVERIFY2(values[i] >= values[i - 1],
               qPrintable(QString("runs back from %1 to %2").arg(values[i - 1]).arg(values[i])));
    QCOMPARE(values.value(0), 0);
    // Each phase holds its share: it starts where the one before it ended.
    for (qsizetype i = 1; i < phases.size(); ++i)
      QVERIFY(spans[phases[i]].first >= spans[phases[i - 1]].second);
    if (mode == Ttransfer_form::ModeUpdate) {
      // The firmware (4096 bytes) takes more of the bar than a configuration (3010 bytes).
      const auto firmware = spans[phases[1]], read = spans[phases[0]];
      QVERIFY2(firmware.second - firmware.first > read.second - read.first,
               qPrintable(QString("%1-%2 vs %3-%4")
                              .arg(firmware.first)
                              .arg(firmware.second)
                              .arg(read.first)
                              .arg(read.second)));
    }
    QCOMPARE(bar->value(), bar->maximum());
    QCOMPARE(bar->text(), QString("100 %"));
    rig.Verify();
  }

  // A failed firmware step leaves the window open for its lines even though the device's
  // configuration was written back.
  void updateThatFailsStaysOpen_data() {
    // The device either refuses block 2 with status 3, or the pump hook throws in the middle of
    // the update.
    QTest::addColumn<bool>("throwInside");
    QTest::addColumn<QString>("memoText");
    QTest::newRow("device refuses a block") << false << "Firmware Update canceled ...";
    QTest::newRow("fault inside the update")
        << true << "Unerwarteter Fehler beim schreiben der Firmware. (";
  }
  void updateThatFailsStaysOpen() {
    QFETCH(bool, throwInside);
    QFETCH(QString, memoText);
    sim::SimOptions options = UpdateTo(3, 1);
    if (!throwInside) {
      options.fault.on = sim::SimTransfer::Firmware;
      options.fault.block = 2;
      options.fault.status = 3;
    }
    Rig rig(options);
    rig.WriteFirmware(6);
    bool thrown = false;
    if (throwInside) {
      // The exception is thrown from inside ProcessMessages, so it comes up within the firmware
      // step's loop. It is thrown once, after "Block 1)" appears.
      rig.pump.hook = [&] {
        if (!thrown && rig.Memo().contains("Block 1)")) {
          thrown = true;
          throw std::runtime_error("injected");
        }
      };
      rig.prompter.ExpectContaining("Unerwarteter Fehler beim schreiben der Firmware. (",
                                    "Varnex - Error");
    }
    QVERIFY(rig.Run(Ttransfer_form::ModeUpdate));
    QVERIFY(rig.Memo().contains(memoText));
    // The write-back's lines come after the failure; the last one says how it ended.
    QCOMPARE(rig.Memo().split('\n').last(), QString("Das Firmware Update ist fehlgeschlagen !"));
    QVERIFY(rig.form.WriteSucceeded());
    QVERIFY(rig.CommandAfter(0x05, 0x71));
    QVERIFY(rig.Stored() == DeviceRecord);
    QVERIFY(rig.link.Config == ProgramRecord);
    rig.Verify();
  }

  // The firmware step's English lines read in the window's language (the German window shows
  // them as they are), the block numbers and reply bytes in place; its log keeps them as they are.
  void firmwareLinesSpeakTheChosenLanguage_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("canceled");
    const QStringList english{"Update in Progress ...", "Block 0) F1 00 00 0F"};
    QTest::newRow("German") << int(Language::German) << english << "Firmware Update canceled ...";
    QTest::newRow("English") << int(Language::English) << english << "Firmware Update canceled ...";
    QTest::newRow("Italian") << int(Language::Italian)
                             << QStringList{"Aggiornamento in corso ...", "Blocco 0) F1 00 00 0F"}
                             << "Aggiornamento firmware annullato ...";
  }
  void firmwareLinesSpeakTheChosenLanguage() {
    QFETCH(int, language);
    QFETCH(QStringList, lines);
    QFETCH(QString, canceled);
    // Set before the Rig is built, so the window uses the chosen language from the start.
    UseLanguage(static_cast<Language>(language));
    sim::SimOptions options = UpdateTo(3, 1);
    options.fault.on = sim::SimTransfer::Firmware;
    options.fault.block = 2;
    options.fault.status = 3;
    Rig rig(options);
    rig.WriteFirmware(6);
    QVERIFY(rig.Run(Ttransfer_form::ModeUpdate));
    SaveShot(rig.form, QString("transfer_firmware_%1").arg(QTest::currentDataTag()));
    const QStringList memo = rig.Memo().split('\n');
    // Switched back before any check that could return early, so the later rows start in German.
    UseLanguage(Language::German);
    const qsizetype start = memo.indexOf(lines.front());
    // The firmware lines must come after earlier memo lines, not first.
    QVERIFY2(start > 0, qPrintable(memo.join('\n')));
    QCOMPARE(memo.mid(start, lines.size()), lines);
    QVERIFY2(memo.contains(canceled), qPrintable(memo.join('\n')));
    // Whatever the window's language, the firmware log keeps the English lines.
    const QStringList log = rig.LogLines("firmware.txt");
    const qsizetype logStart = log.indexOf("Update in Progress ...");
    QVERIFY2(logStart > 0, qPrintable(log.join('\n')));
    QCOMPARE(log.mid(logStart, 2), (QStringList{"Update in Progress ...", "Block 0) F1 00 00 0F"}));
    QVERIFY(log.contains("Firmware Update canceled ..."));
    rig.Verify();
  }

  void timeLeft_data() {
    QTest::addColumn<int>("maximum");
    QTest::addColumn<QList<int>>("positions");
    QTest::addColumn<QList<int>>("times");
    QTest::addColumn<int>("secondsLeft");  // -1: no estimate
    // Read as blocks and milliseconds. Example: 1 to 4 in 900 ms is 300 ms per block, so 8 blocks
    // left take 2.4 s, rounded up to 3. 0 to 10 in 2800 ms leaves 246 blocks at 280 ms each, 68.9
    // s, rounded up to 69.
    QTest::newRow("too few blocks") << 12 << QList<int>{1, 2, 3} << QList<int>{0, 300, 600} << -1;
    QTest::newRow("three blocks, rounded up") << 12 << QList<int>{1, 4} << QList<int>{0, 900} << 3;
    QTest::newRow("firmware at 9600 baud") << 256 << QList<int>{0, 10} << QList<int>{0, 2800} << 69;
    QTest::newRow("complete") << 12 << QList<int>{1, 12} << QList<int>{0, 3300} << -1;
    // The drop from 5 to 2 starts over at (2, 100). From there 5 at 400 gives 100 ms per block, so
    // 7 blocks left take 0.7 s, rounded up to 1.
    QTest::newRow("a new transfer starts over")
        << 12 << QList<int>{5, 2, 5} << QList<int>{0, 100, 400} << 1;
  }
  void timeLeft() {
    QFETCH(int, maximum);
    QFETCH(QList<int>, positions);
    QFETCH(QList<int>, times);
    QFETCH(int, secondsLeft);
    TimeLeftEstimate estimate;
    estimate.Start(maximum);
    std::optional<int> last;
    // Only the last Update's result is compared; a missing estimate becomes -1.
    for (qsizetype i = 0; i < positions.size(); ++i) last = estimate.Update(positions[i], times[i]);
    QCOMPARE(last.value_or(-1), secondsLeft);
  }

  void progressText_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<int>("secondsLeft");
    QTest::addColumn<QString>("text");
    QTest::newRow("no estimate") << 0 << -1 << "45 %";
    QTest::newRow("German") << 0 << 70 << "45 % – noch 1:10 min";
    QTest::newRow("English") << 1 << 5 << "45 % – 0:05 min left";
    // An index without an entry in the language table falls back to the bare percentage.
    QTest::newRow("no table entry") << 3 << 5 << "45 %";
  }
  void progressText() {
    QFETCH(int, language);
    QFETCH(int, secondsLeft);
    QFETCH(QString, text);
    LanguageIndex = static_cast<uint8_t>(language);
    QProgressBar bar;
    bar.setRange(0, 100);
    bar.setValue(45);
    // The format from ProgressFormat is filled in by the bar itself, so bar.text() shows the value
    // 45 in its place.
    bar.setFormat(ProgressFormat(secondsLeft < 0 ? std::nullopt : std::optional<int>(secondsLeft)));
    QCOMPARE(bar.text(), text);
  }
};

QTEST_MAIN(GuiTransferTest)
#include "gui_transfer_test.moc"
