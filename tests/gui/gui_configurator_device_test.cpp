// The configurator's device commands against the simulated device: reading, writing and the
// firmware update through the transfer dialog, the firmware version, the connection check with
// its port search, and the demo mode's simulator.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTreeWidget>
#include <QtTest>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "AdminForm_Unit.h"
#include "ConfiguratorRig.h"
#include "DemoDevice.h"
#include "Language.h"
#include "LogLines.h"
#include "Messages.h"
#include "PageControl.h"
#include "PortMap.h"
#include "SimDevice.h"
#include "misc_functions.h"

using namespace varnex;
using namespace varnex::test;

namespace {

TDeviceConfig Record(const std::string& msn) {
  TDeviceConfig c;
  c.ApplyDefaults();
  c.SetMsn(msn);
  c.SetRingTime(30);
  const TPhoneEntry admin = c.Admin(0);
  admin.SetName("Chef");
  admin.Phone().SetSubscriber("4711");
  admin.SetActive(true);
  return c;
}

const TDeviceConfig DeviceRecord = Record("4711");
const TDeviceConfig ProgramRecord = Record("0815");

// The main window with a file open and its device link on a simulated device holding
// DeviceRecord. Presses "&Beenden" of the transfer dialog when a run leaves it open.
struct DeviceRig {
  explicit DeviceRig(sim::SimOptions options = {})
      : sim(WithStored(std::move(options))), file(files.File("haus.vnx")) {
    WriteRecord(file, ProgramRecord);
    rig.StartShown({Q(file)});
    sim.Attach(rig.form->Link());
    auto* dialog = &rig.form->TransferForm();
    QObject::connect(&poll, &QTimer::timeout, [this, dialog] {
      auto* button = dialog->findChild<QPushButton*>("Button1");
      if (!dialog->isVisible() || !button->isEnabled()) return;
      stayedOpen = true;
      memo = dialog->findChild<QPlainTextEdit*>("Memo1")->toPlainText();
      button->click();
    });
    poll.start(20);
  }

  sim::SimOptions WithStored(sim::SimOptions options) {
    options.configFile = deviceFiles.File("device.zpt");
    WriteRecord(options.configFile, DeviceRecord);
    return options;
  }
  TDeviceConfig Stored() {
    return sim.Device([](sim::SimDevice& d) { return d.StoredConfig(); });
  }
  // A firmware file of whole blocks: 'G' first; the simulated device is told where it ends.
  std::string Firmware(size_t blocks) {
    std::string bytes(blocks * 256, '\0');
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 3 + 1);
    bytes[0] = 'G';
    sim.Device([&](sim::SimDevice& d) { d.Options().firmwareLength = bytes.size(); });
    const std::string path = files.File("update.bin");
    WriteFileAtomic(path, bytes);
    return path;
  }
  TMainForm& Form() { return *rig.form; }

  ConfiguratorRig rig;
  TempDir deviceFiles;
  TempDir files;
  SimFixture sim;
  std::string file;
  QTimer poll;
  bool stayedOpen = false;
  QString memo;
};

constexpr const char* ReadQuestion =
    "Wollen Sie den Varnex auslesen und die aktuellen Software-Einstellungen überschreiben";
constexpr const char* WriteQuestion =
    "Wollen Sie die aktuellen Software-Einstellungen in den Varnex übertragen?";
constexpr const char* SearchQuestion =
    "Sie haben keinen Comport ausgewählt oder der Varnex ist nicht angeschlossen.\n\rSoll der "
    "Varnex automatisch gesucht werden?";

sim::SimOptions UpdateTo(uint8_t major, uint8_t minor) {
  sim::SimOptions options;
  options.versionAfterUpdate = std::make_pair(major, minor);
  return options;
}

}  // namespace

class GuiConfiguratorDeviceTest : public QObject {
  Q_OBJECT

 private:
  ScratchSettings settings_;

 private slots:
  // As the program does before its first window: the language's memory of shown texts is there
  // when the windows are made.
  void initTestCase() { UseLanguage(Language::German); }
  void cleanup() { UseLanguage(Language::German); }

  // The read closes the dialog and shows the device's configuration, which counts as changed
  // against the file until it is saved.
  void readShowsTheDevicesConfiguration() {
    DeviceRig d;
    d.rig.prompter.Expect(ReadQuestion, "Varnex", MsgResult::Yes);
    d.rig.Trigger("Konfigurationauslesen1");
    QVERIFY(!d.stayedOpen);
    QVERIFY(d.Form().TransferForm().WriteSucceeded());
    QCOMPARE(d.rig.Find<QLineEdit>("IntEdit21")->text(), QString("4711"));
    QVERIFY(d.Form().Link().Config == DeviceRecord);
    QVERIFY(d.Form().SavedConfig() == ProgramRecord);
    QCOMPARE(d.Form().Link().ConfigFileName, d.file);
    d.rig.prompter.ExpectContaining("wurde geändert.", "Varnex", MsgResult::Cancel);
    QVERIFY(!d.Form().AskSaveChanges());
    d.rig.Verify();
  }

  // The language menu switches the open window at once, and the transfer dialog's caption
  // comes from the device link's table in the same language.
  void languageMenuSwitchesTheOpenWindow() {
    DeviceRig d;
    struct Case {
      const char* action;
      int index;
      const char* page;
      const char* entry;
      const char* transfer;
    };
    const Case cases[] = {
        {"Englisch1", 1, "Basic settings", "Write &configuration", "Read Configuration"},
        {"Italienisch1", 2, "Impostazioni", "&Scrivi configurazione",
         "Leggi configurazione"},
        {"Deutsch1", 0, "Grundeinstellungen", "Konfiguration &schreiben", "Konfiguration lesen"}};
    auto* dialog = &d.Form().TransferForm();
    QString caption;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
      if (dialog->isVisible()) caption = dialog->windowTitle();
    });
    watch.start(5);
    for (const Case& c : cases) {
      d.rig.Trigger(c.action);
      QCOMPARE(int(LanguageIndex), c.index);
      QCOMPARE(QSettings("Brelmo", "Varnex").value("Language").toString(),
               QString(QStringList{"de", "en", "it"}[c.index]));
      QCOMPARE(d.Form().findChild<QTabBar*>()->tabText(0), QString::fromUtf8(c.page));
      QCOMPARE(d.rig.Find<QAction>("Konfigurationschreiben1")->text(), QString::fromUtf8(c.entry));
      caption.clear();
      d.rig.prompter.Expect(ReadQuestion, "Varnex", MsgResult::Yes);
      d.rig.Trigger("Konfigurationauslesen1");
      QCOMPARE(caption, QString::fromUtf8(c.transfer));
    }
    d.rig.Verify();
  }

  // Edit, store, write, read back: the device, the file and the window hold the same bytes.
  void writeAndReadBackByteIdentical() {
    DeviceRig d;
    d.rig.Find<QLineEdit>("IntEdit21")->setText("030555");
    d.rig.prompter.Expect(WriteQuestion, "Varnex", MsgResult::Yes);
    d.rig.Trigger("Konfigurationschreiben1");
    QVERIFY(!d.stayedOpen);
    QVERIFY(d.Form().TransferForm().WriteSucceeded());
    const TDeviceConfig written = ReadRecord(d.file);
    QCOMPARE(written.Msn(), std::string("030555"));
    QVERIFY(d.Stored() == written);

    // The read stores the window first, then shows what the device holds.
    d.rig.Find<QLineEdit>("IntEdit21")->setText("9");
    d.rig.prompter.Expect(ReadQuestion, "Varnex", MsgResult::Yes);
    d.rig.Trigger("Konfigurationauslesen1");
    QCOMPARE(ReadRecord(d.file).Msn(), std::string("9"));
    QVERIFY(!d.stayedOpen);
    QVERIFY(d.Form().Link().Config == written);
    TDeviceConfig window;
    d.Form().WindowToConfig(window);
    QVERIFY(window == written);
    d.rig.Verify();
  }

  // The read-back check's differences: the dialog's lines in the user's language, the write's
  // log in German as ever.
  void verifyDifferencesInTheLanguage_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("line");
    QTest::newRow("German") << int(Language::German) << "Geräterufnummer (MSN): 030555 → 0Ì0555";
    QTest::newRow("English") << int(Language::English) << "Device number (MSN): 030555 → 0Ì0555";
    QTest::newRow("Italian") << int(Language::Italian)
                             << "Numero dell'apparecchio (MSN): 030555 → 0Ì0555";
  }
  void verifyDifferencesInTheLanguage() {
    QFETCH(int, language);
    QFETCH(QString, line);
    sim::SimOptions options;
    options.storeFlipOffset = 1;
    DeviceRig d(options);
    UseLanguage(static_cast<Language>(language));
    d.rig.Find<QLineEdit>("IntEdit21")->setText("030555");
    d.rig.prompter.Expect(WriteQuestion, "Varnex", MsgResult::Yes);
    d.rig.prompter.ExpectContaining("030555 → 0Ì0555", "Varnex - Error");
    d.rig.Trigger("Konfigurationschreiben1");
    UseLanguage(Language::German);
    QVERIFY(d.stayedOpen);
    QVERIFY2(d.memo.split('\n').contains(line), qPrintable(d.memo));
    std::string log;
    QVERIFY(ReadFileBytes(d.rig.Tmp() + "config_write.txt", log));
    QVERIFY2(Q(log).contains("\nGeräterufnummer (MSN): 030555 → 0Ì0555"), log.c_str());
    d.rig.Verify();
  }

  // A check that fails, or the user's No, stops the write before anything is stored or sent.
  void writeStopsEarly_data() {
    QTest::addColumn<bool>("emptyMsn");
    QTest::newRow("empty MSN") << true;
    QTest::newRow("No to the question") << false;
  }
  void writeStopsEarly() {
    QFETCH(bool, emptyMsn);
    DeviceRig d;
    d.rig.Find<QLineEdit>("IntEdit21")->setText(emptyMsn ? "" : "1");
    if (emptyMsn)
      d.rig.prompter.Expect("Sie müssen dem Varnex eine MSN zuweisen!", "Varnex v1.1.3");
    else
      d.rig.prompter.Expect(WriteQuestion, "Varnex", MsgResult::No);
    d.rig.Trigger("Konfigurationschreiben1");
    QVERIFY(ReadRecord(d.file) == ProgramRecord);
    QVERIFY(d.sim.Device([](sim::SimDevice& s) { return s.Requests(); }).empty());
    d.rig.Verify();
  }

  void failedWriteStaysOpen() {
    sim::SimOptions options;
    options.fault.on = sim::SimTransfer::ConfigWrite;
    options.fault.block = 3;
    options.fault.status = 5;
    DeviceRig d(options);
    d.rig.prompter.Expect(WriteQuestion, "Varnex", MsgResult::Yes);
    d.rig.Trigger("Konfigurationschreiben1");
    QVERIFY(d.stayedOpen);
    QVERIFY(d.memo.endsWith("Error occured at Block 3"));
    QVERIFY(!d.Form().TransferForm().WriteSucceeded());
    QVERIFY(d.Stored() == DeviceRecord);
    d.rig.Verify();
  }

  // "Daten auf PC speichern und Varnex programmieren" saves first; the program closes only when
  // the device took the configuration, and the dialog keeps the choice for the next time.
  void exitSavesAndPrograms_data() {
    QTest::addColumn<bool>("writeFails");
    QTest::addColumn<bool>("storedDifferently");  // the read-back check finds another record
    QTest::newRow("write fails: stays open") << true << false;
    QTest::newRow("stored differently: stays open") << false << true;
    QTest::newRow("written: closes") << false << false;
  }
  void exitSavesAndPrograms() {
    QFETCH(bool, writeFails);
    QFETCH(bool, storedDifferently);
    sim::SimOptions options;
    if (writeFails) {
      options.fault.on = sim::SimTransfer::ConfigWrite;
      options.fault.block = 2;
      options.fault.status = 5;
    }
    if (storedDifferently) options.storeFlipOffset = 1;
    DeviceRig d(options);
    if (storedDifferently)
      d.rig.prompter.Expect(
          "Prüfung fehlgeschlagen: die Konfiguration im Varnex weicht ab:\n"
          "Geräterufnummer (MSN): 030555 → 0Ì0555",
          "Varnex - Error");
    d.rig.Find<QLineEdit>("IntEdit21")->setText("030555");
    d.rig.ChooseOnExit(1);
    const bool fails = writeFails || storedDifferently;
    QCOMPARE(d.Form().close(), !fails);
    QCOMPARE(d.stayedOpen, fails);
    const TDeviceConfig saved = ReadRecord(d.file);
    QCOMPARE(saved.Msn(), std::string("030555"));
    QCOMPARE(d.Stored() == saved, !fails);
    QVERIFY(d.Form().ExitForm().findChild<QRadioButton*>("RadioButton1")->isChecked());
    d.rig.Verify();
  }

  // From an empty start through the windows alone: both inputs with call lists and messages,
  // switch MSNs, written into the device and read back the same.
  void wholeConfigurationThroughTheWindows() {
    ConfiguratorRig rig;
    rig.CopyPrompts();
    TempDir deviceFiles;
    sim::SimOptions options;
    options.configFile = deviceFiles.File("device.zpt");
    SimFixture sim(options);
    TMainForm& form = rig.StartShown();
    sim.Attach(form.Link());
    auto key = [](QWidget* w, Qt::Key k, int times = 1) {
      w->setFocus();
      for (int i = 0; i < times; ++i) QTest::keyClick(w, k);
    };
    auto tab = [&form](int index) {
      QTabBar* tabs = form.findChild<QTabBar*>();
      QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
      QApplication::processEvents();
    };

    QTest::keyClicks(rig.Find<QLineEdit>("IntEdit21"), "030123");
    tab(TMainForm::PageAdmins);
    QTest::mouseClick(rig.Find<QCheckBox>("CheckBox2"), Qt::LeftButton);
    QTest::keyClicks(rig.Find<QLineEdit>("IntEdit1"), "4711");
    tab(TMainForm::PageInputs);
    QCOMPARE(form.findChild<TPageControl*>("PageControl1")->ActivePageIndex(),
             TMainForm::PageInputs);
    key(rig.Find<QComboBox>("ComboBox1"), Qt::Key_Down);     // Öffner
    key(rig.Find<QComboBox>("ComboBox2"), Qt::Key_Down);     // 5 seconds
    key(rig.Find<QComboBox>("ComboBox5"), Qt::Key_Down);     // output 1
    key(rig.Find<QComboBox>("ComboBox3"), Qt::Key_Down, 2);  // Schliesser
    key(rig.Find<QComboBox>("ComboBox6"), Qt::Key_Down, 3);  // both outputs

    // Call lists: new entries typed into the entry dialog, passes and run-to-end.
    auto callList = [&](const char* button, std::vector<std::pair<const char*, const char*>> people,
                        int passes) {
      WhenModal<QDialog>(rig.failures, [&](QDialog* dialog) {
        for (const auto& [name, number] : people) {
          WhenModal<TAdminForm>(rig.failures, [name, number](TAdminForm* entry) {
            QTest::keyClicks(entry->findChild<QLineEdit*>("Edit1"), name);
            QTest::keyClicks(entry->findChild<QLineEdit*>("IntEdit8"), number);
            QTest::mouseClick(entry->findChild<QPushButton*>("Button1"), Qt::LeftButton);
          });
          QTest::mouseClick(dialog->findChild<QPushButton*>("Button1"), Qt::LeftButton);
        }
        auto* spin = dialog->findChild<QSpinBox*>("SpinEdit1");
        spin->selectAll();
        QTest::keyClicks(spin, QString::number(passes));
        QTest::mouseClick(dialog->findChild<QCheckBox*>("CheckBox1"), Qt::LeftButton);
        QTest::mouseClick(dialog->findChild<QPushButton*>("Button4"), Qt::LeftButton);
      });
      QTest::mouseClick(rig.Find<QPushButton>(button), Qt::LeftButton);
    };
    callList("SpeedButton2", {{"Wache", "110"}}, 2);
    callList("SpeedButton4", {{"Nachbar", "5551"}, {"Hausmeister", "5552"}}, 5);

    // Messages: prompts double-clicked in the catalogue tree.
    auto compose = [&](const char* button, std::vector<const char*> first,
                       std::vector<const char*> words) {
      WhenModal<QDialog>(rig.failures, [&](QDialog* dialog) {
        for (const char* command : first) {
          rig.prompter.Expect("Alarm Nachricht komplett löschen ?", "Varnex", MsgResult::Yes);
          for (QAction* action : dialog->findChildren<QAction*>())
            if (action->text() == QString::fromUtf8(command)) action->trigger();
        }
        auto* tree = dialog->findChild<QTreeWidget*>("TreeSrc");
        for (const char* word : words) {
          const auto found = tree->findItems(word, Qt::MatchExactly | Qt::MatchRecursive);
          if (found.isEmpty()) {
            rig.failures << QString("no prompt ") + word;
            continue;
          }
          tree->scrollToItem(found.front());
          QApplication::processEvents();  // the tree scrolls in its delayed layout
          // A widget's double click in QTest is the second click only; the first one selects.
          const QPoint at = tree->visualItemRect(found.front()).center();
          QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
          QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
        }
        QTest::mouseClick(dialog->findChild<QPushButton*>("BtnOK"), Qt::LeftButton);
      });
      QTest::mouseClick(rig.Find<QPushButton>(button), Qt::LeftButton);
    };
    // Input 1 keeps the default message and gets one more prompt; input 2's is made anew.
    compose("SpeedButton1", {}, {"Alarm"});
    compose("SpeedButton3", {"alle löschen"}, {"Eingang", "zwei", "Alarm"});
    QCOMPARE(rig.Find<QPlainTextEdit>("Memo1")->toPlainText(),
             QString("Alarm Eingang eins Alarm "));
    QCOMPARE(rig.Find<QPlainTextEdit>("Memo2")->toPlainText(), QString("Eingang zwei Alarm "));

    // Switch outputs: output 1 pulses 5000 ms on MSN 21, output 2 goes off on MSN 022.
    tab(TMainForm::PageOutputs);
    WhenModal<QDialog>(rig.failures, [&](QDialog* dialog) {
      QTest::keyClicks(dialog->findChild<QLineEdit*>("IntEdit1"), "21");
      QTest::keyClicks(dialog->findChild<QLineEdit*>("IntEdit2"), "022");
      QTest::mouseClick(dialog->findChild<QRadioButton*>("RadioButton3"), Qt::LeftButton);
      key(dialog->findChild<QComboBox*>("ComboBox2"), Qt::Key_Down, 2);
      QTest::mouseClick(dialog->findChild<QRadioButton*>("RadioButton5"), Qt::LeftButton);
      key(dialog->findChild<QComboBox*>("ComboBox3"), Qt::Key_Down);
      QTest::mouseClick(dialog->findChild<QPushButton*>("Button2"), Qt::LeftButton);
    });
    QTest::mouseClick(rig.Find<QPushButton>("Button4"), Qt::LeftButton);

    const std::string path = rig.files.File("haus.vnx");
    rig.prompter.Expect(WriteQuestion, "Varnex", MsgResult::Yes);
    rig.prompter.ExpectFileDialog(path);
    rig.Trigger("Konfigurationschreiben1");
    QVERIFY(form.TransferForm().WriteSucceeded());
    const TDeviceConfig written = ReadRecord(path);
    QVERIFY(sim.Device([](sim::SimDevice& s) { return s.StoredConfig(); }) == written);

    const TConstAlarmInput in1 = written.Input(0), in2 = written.Input(1);
    QCOMPARE(std::make_tuple(int(in1.Trigger()), int(in1.AlarmDelay()), int(in1.Passes()),
                             int(in1.RunToEnd()), int(written.InputSwitch(0).Outputs())),
             std::make_tuple(1, 5, 2, 1, 1));
    QCOMPARE(std::make_tuple(int(in2.Trigger()), int(in2.AlarmDelay()), int(in2.Passes()),
                             int(in2.RunToEnd()), int(written.InputSwitch(1).Outputs())),
             std::make_tuple(2, 0, 5, 1, 3));
    QCOMPARE(in1.Call(0).Name(), std::string("Wache"));
    QCOMPARE(in1.Call(0).Phone().Country(), std::string("49"));
    QVERIFY(in1.Call(0).Active());
    QCOMPARE(in2.Call(1).Name(), std::string("Hausmeister"));
    QCOMPARE(in2.Call(1).Phone().Subscriber(), std::string("5552"));
    const std::array<uint8_t, 9> message1 = {30, 50, 6, 50, 101, 50, 30, 50, 0};
    QVERIFY(std::equal(message1.begin(), message1.end(), in1.AlarmText()));
    QCOMPARE(written.SwitchMsn(0).Msn(), std::string("21"));
    QCOMPARE(std::make_pair(int(written.SwitchMsn(0).Action()), int(written.SwitchMsn(0).Param())),
             std::make_pair(3, 4));
    QCOMPARE(written.SwitchMsn(1).Msn(), std::string("022"));
    QCOMPARE(std::make_pair(int(written.SwitchMsn(1).Action()), int(written.SwitchMsn(1).Param())),
             std::make_pair(2, 2));

    rig.prompter.Expect(ReadQuestion, "Varnex", MsgResult::Yes);
    rig.Trigger("Konfigurationauslesen1");
    QVERIFY(form.Link().Config == written);
    TDeviceConfig window;
    form.WindowToConfig(window);
    QVERIFY(window == written);
    rig.Verify();
  }

  void firmwareUpdateWhoseReadFails() {
    sim::SimOptions options = UpdateTo(3, 1);
    options.noConfig = true;
    DeviceRig d(options);
    d.rig.prompter.ExpectFileDialog(d.Firmware(4));
    d.rig.Trigger("FirmwareUpdate1");
    QCOMPARE(d.rig.prompter.FileDialogs().front().filter,
             std::string("Firmware Binary File|*.bin"));
    QVERIFY(d.stayedOpen);
    QVERIFY(d.memo.contains("Successfully updated firmware"));
    QVERIFY(d.sim.Device([](sim::SimDevice& s) { return s.FirmwareComplete(); }));
    QVERIFY(ReadRecord(d.rig.Tmp() + "akt_conf.zpt") == ProgramRecord);
    QVERIFY(d.Form().Link().Config == ProgramRecord);
    QCOMPARE(d.Form().Link().ConfigFileName, d.file);
    QCOMPARE(d.rig.Find<QLineEdit>("IntEdit21")->text(), QString("0815"));
    d.rig.Verify();
  }

  void firmwareUpdateWritesBackAndCloses() {
    DeviceRig d(UpdateTo(3, 1));
    d.rig.prompter.ExpectFileDialog(d.Firmware(8));
    d.rig.Trigger("FirmwareUpdate1");
    QVERIFY(!d.stayedOpen);
    QVERIFY(d.Form().TransferForm().WriteSucceeded());
    QVERIFY(ReadRecord(d.rig.Tmp() + "akt_conf.zpt") == ProgramRecord);
    QVERIFY(ReadRecord(d.rig.Tmp() + "dv_conf.zpt") == DeviceRecord);
    QVERIFY(d.Stored() == DeviceRecord);
    QVERIFY(d.Form().Link().Config == ProgramRecord);
    QCOMPARE(d.Form().Link().ConfigFileName, d.file);
    QCOMPARE(d.Form().FirmwareFileName(), d.files.File("update.bin"));
    d.rig.Verify();
  }

  void firmwareUpdateDialogCancelled() {
    DeviceRig d;
    d.rig.prompter.ExpectFileDialog(std::nullopt);
    d.rig.Trigger("FirmwareUpdate1");
    QVERIFY(!QFile::exists(Q(d.rig.Tmp() + "akt_conf.zpt")));
    d.rig.Verify();
  }

  void firmwareVersion() {
    DeviceRig d;
    d.rig.prompter.Expect("Firmware Version : 2.5\n\r", "Varnex - Information");
    d.rig.Trigger("FirmwareVersionanzeigen1");
    QCOMPARE(int(d.Form().Link().Version.Minor), 5);
    QVERIFY(!d.Form().Link().Port.IsOpen());
    d.rig.Verify();
  }

  // A device on a call: the user decides whether the call may be broken.
  void busyDevice_data() {
    QTest::addColumn<int>("answer");
    QTest::newRow("Yes") << int(MsgResult::Yes);
    QTest::newRow("No") << int(MsgResult::No);
  }
  void busyDevice() {
    QFETCH(int, answer);
    sim::SimOptions options;
    options.busy = true;
    DeviceRig d(options);
    d.rig.prompter.Expect(
        "Der Varnex führt gerade ein ISDN Telefonat.\n\rSoll die Verbindung ggf. getrennt werden?",
        "Varnex", MsgResult(answer));
    QCOMPARE(d.Form().EnsureConnection(), MsgResult(answer) == MsgResult::Yes);
    d.rig.Verify();
  }

  // Without a port the search is offered; it finds the simulated device among the machine's
  // ports (here: only the port map's).
  void searchWhenNoPort_data() {
    QTest::addColumn<bool>("search");
    QTest::addColumn<bool>("silent");
    QTest::addColumn<bool>("connected");
    QTest::newRow("search refused") << false << false << false;
    QTest::newRow("found") << true << false << true;
    QTest::newRow("not found, not repeated") << true << true << false;
  }
  void searchWhenNoPort() {
    QFETCH(bool, search);
    QFETCH(bool, silent);
    QFETCH(bool, connected);
    sim::SimOptions options;
    options.silent = silent;
    DeviceRig d(options);
    TempDir noMachinePorts;
    TComPort& port = d.Form().Link().Port;
    port.DiscoveryRoots = {noMachinePorts.Path(), noMachinePorts.Path()};
    const int com = port.PortNumber;
    port.PortNumber = 0;
    d.rig.prompter.Expect(SearchQuestion, "Varnex - Information",
                          search ? MsgResult::Yes : MsgResult::No);
    if (search && !silent)
      d.rig.prompter.Expect("Varnex gefunden an Com" + std::to_string(com) + "!", "Varnex");
    if (search && silent)
      d.rig.prompter.ExpectContaining("Suche wiederholen ?", "Varnex", MsgResult::No);
    // While the search runs, no menu or page command can start another device action.
    bool locked = false;
    auto look = [&] {
      locked =
          locked || (!d.Form().menuBar()->isEnabled() && !d.Form().centralWidget()->isEnabled());
    };
    // A quick search may give the timer no turn; the search's own boxes come while it runs.
    d.rig.prompter.OnShown([&](const ScriptedPrompter::Shown&) { look(); });
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, look);
    watch.start(1);
    QCOMPARE(d.Form().EnsureConnection(), connected);
    watch.stop();
    QCOMPARE(locked, search);
    QVERIFY(d.Form().menuBar()->isEnabled() && d.Form().centralWidget()->isEnabled());
    QCOMPARE(int(port.PortNumber), connected ? com : 0);
    QCOMPARE(QFile::exists(Q(d.rig.Tmp() + "search_vnx.txt")), search);
    d.rig.Verify();
  }

  // The box that offers another search names the ports that could not be used, and why.
  void searchThatFindsNothingSaysWhy() {
    DeviceRig d;
    TempDir noMachinePorts;
    TComPort& port = d.Form().Link().Port;
    port.DiscoveryRoots = {noMachinePorts.Path(), noMachinePorts.Path()};
    TComPort other;  // another of our programs talks on the device's port
    other.SetPortMap(&port.Map());
    other.PortNumber = port.PortNumber;
    QVERIFY(other.Open());
    const std::string com = "COM" + std::to_string(port.PortNumber);
    port.PortNumber = 0;
    d.rig.prompter.Expect(SearchQuestion, "Varnex - Information", MsgResult::Yes);
    d.rig.prompter.ExpectContaining("Suche wiederholen ?\r\n\r\nNicht verwendbare "
                                    "Schnittstellen:\r\n" + com + " – /dev/pts/",
                                    "Varnex", MsgResult::No);
    QVERIFY(!d.Form().EnsureConnection());
    d.rig.Verify();
  }

  // The port chosen by hand from the ports found.
  void choosePortByHand() {
    DeviceRig d;
    TempDir noMachinePorts;
    TComPort& port = d.Form().Link().Port;
    port.DiscoveryRoots = {noMachinePorts.Path(), noMachinePorts.Path()};
    const QString name = "COM" + QString::number(port.PortNumber);
    port.PortNumber = 0;
    WhenModal<QDialog>(d.rig.failures, [&](QDialog* dialog) {
      auto* list = dialog->findChild<QComboBox*>("ComboBox1");
      QCOMPARE(list->count(), 1);
      list->setCurrentIndex(0);
      list->setEditText(name);
      dialog->findChild<QPushButton*>("OkButton")->click();
    });
    d.rig.Trigger("ComSchnittstellefestlegen1");
    QCOMPARE("COM" + QString::number(port.PortNumber), name);
    d.rig.Verify();
  }

  // The demo mode's simulator lists itself in its port map, answers there, and leaves the map
  // when it ends.
  // Two demos side by side: each in a private folder of its own, gone after the run; the device
  // holds the sample configuration, so the first read shows something.
  void demoDevice() {
    DemoDevice device, other;
    std::string why;
    QVERIFY2(device.Start(ProgramPath("varnex_sim"), &why), why.c_str());
    QVERIFY2(other.Start(ProgramPath("varnex_sim"), &why), why.c_str());
    const std::string folder = device.Folder();
    QVERIFY(!folder.empty());
    QVERIFY(folder != other.Folder());
    QCOMPARE(std::filesystem::status(folder).permissions() & std::filesystem::perms::all,
             std::filesystem::perms::owner_all);
    const uint8_t com = device.ComNumber();
    QVERIFY(com > 0);
    PortMap map(device.PortMapFile());
    QVERIFY(map.Find(com).has_value());
    TRuvolt link;
    link.Port.SetPortMap(&map);
    link.Port.PortNumber = com;
    QCOMPARE(link.Connect(false, false), 1);
    LogLines lines;
    NullProgress progress;
    QVERIFY(link.ReadConfiguration(progress, lines, folder));
    link.Disconnect();
    QVERIFY(link.Config.Bytes == sim::SampleConfig().Bytes);
    QVERIFY(!link.Config.Msn().empty());
    QCOMPARE(CountActive(link.Config.Admins()), 2);
    QVERIFY(link.Config.Input(0).Trigger() != 0);
    device.Stop();
    QCOMPARE(int(device.ComNumber()), 0);
    QVERIFY(!std::filesystem::exists(folder));
    QVERIFY(std::filesystem::exists(other.Folder()));
    DemoDevice missing;
    TempDir dir;
    QVERIFY(!missing.Start(dir.File("no_such_program"), &why));
    QVERIFY(!why.empty());
    QVERIFY(missing.Folder().empty());
  }

  // The demo updates any firmware file: the simulated device is told each file's length, so that
  // a file of whole blocks ends where it ends, and it receives every byte.
  void demoUpdatesFirmwareOfAnySize() {
    ConfiguratorRig rig;
    DemoDevice device;
    std::string why;
    QVERIFY2(device.Start(ProgramPath("varnex_sim"), &why), why.c_str());
    PortMap map(device.PortMapFile());
    rig.StartShown({Q(rig.FileWith("haus.vnx", ProgramRecord))});
    rig.form->Link().Port.SetPortMap(&map);
    rig.form->UseDemoPort(device.ComNumber(),
                          [&device](const std::string& file) { device.AnnounceFirmware(file); });
    QString leftOpen;
    QTimer poll;
    auto* dialog = &rig.form->TransferForm();
    QObject::connect(&poll, &QTimer::timeout, [&] {
      auto* button = dialog->findChild<QPushButton*>("Button1");
      if (!dialog->isVisible() || !button->isEnabled()) return;
      leftOpen = dialog->findChild<QPlainTextEdit*>("Memo1")->toPlainText();
      button->click();
    });
    poll.start(20);
    for (size_t size : {256, 512, 2000, 65536}) {
      std::string bytes(size, '\0');
      for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 + size);
      bytes[0] = 'G';
      const std::string file = rig.files.File("firmware-" + std::to_string(size) + ".bin");
      QVERIFY(WriteFileAtomic(file, bytes));
      rig.prompter.ExpectFileDialog(file);
      rig.Trigger("FirmwareUpdate1");
      QVERIFY2(leftOpen.isEmpty(), qPrintable(QString::number(size) + ": " + leftOpen));
      std::string received;
      QVERIFY(ReadFileBytes(device.Folder() + "firmware.bin", received));
      QCOMPARE(received.size(), size);
      QVERIFY(received == bytes);
    }
    rig.Verify();
  }

  // A demo killed outright leaves its folder; the next demo removes it, but never a folder of a
  // demo that still runs, of another user, or a link.
  void leftDemoFoldersAreRemoved() {
    if (geteuid() != 0) QSKIP("needs root to leave a folder of another user");
    TempDir tmp;
    QCOMPARE(chmod(tmp.Path().c_str(), 01777), 0);
    const pid_t child = fork();
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);
    const std::string gone = std::to_string(child);
    const std::string running = std::to_string(getpid());
    const std::string root = tmp.File("varnex-demo-" + gone + "-root01");
    const std::string mine = tmp.File("varnex-demo-" + gone + "-mine01");
    const std::string live = tmp.File("varnex-demo-" + running + "-live01");
    const std::string target = tmp.File("target");
    const std::string link = tmp.File("varnex-demo-" + gone + "-link01");
    for (const std::string& folder : {root, target})
      QVERIFY(std::filesystem::create_directory(folder));
    std::filesystem::create_directory_symlink(target, link);
    QVERIFY(lchown(link.c_str(), 65534, 65534) == 0);
    const std::string report = AsUnprivileged([&] {
      for (const std::string& folder : {mine, live}) {
        std::filesystem::create_directory(folder);
        WriteFileAtomic(folder + "/demo-ports.conf", "COM1\t/dev/pts/1\tsim\tSimulator\n");
      }
      return std::to_string(DemoDevice::RemoveLeftFolders(tmp.Path()));
    });
    QCOMPARE(report, std::string("1"));
    QVERIFY(!std::filesystem::exists(mine));
    for (const std::string& kept : {root, live, target, link})
      QVERIFY2(std::filesystem::exists(std::filesystem::symlink_status(kept)), kept.c_str());
  }
};

QTEST_MAIN(GuiConfiguratorDeviceTest)
#include "gui_configurator_device_test.moc"
