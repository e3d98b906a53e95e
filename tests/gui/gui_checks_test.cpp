// The plausibility checks seen twice over the same records: the configurator's window (write
// checks and the switch outputs dialog's OK) and `varnexctl check` must find the same.
#include <QPushButton>
#include <QtTest>

#include <cstring>
#include <functional>

#include "Ausgang_Form_Unit.h"
#include "ConfigFields.h"
#include "ConfiguratorRig.h"
#include "Plausibility.h"
#include "WindowImage.h"

using namespace varnex;
using namespace varnex::test;

namespace {

// A record that passes every check.
TDeviceConfig Passing() {
  // Every field the rows below leave alone keeps its ApplyDefaults value. The MSN "4711" is the
  // one the "output MSN equal to the device's" row repeats on an output.
  TDeviceConfig c;
  c.ApplyDefaults();
  c.SetMsn("4711");
  c.SetRingTime(20);
  c.Admin(0).SetName("Anna");
  c.Admin(0).Phone().SetCountry("49");
  c.Admin(0).Phone().SetArea("30");
  c.Admin(0).Phone().SetSubscriber("1234567");
  c.Admin(0).SetActive(true);
  return c;
}

// Turns each CRLF into one space, so "a\r\nb" becomes "a b". The tests search the command's output
// for this form of each finding's message. A lone "\r" or "\n" stays. The search starts again from
// the front after each replacement, and it ends because every pass removes one pair.
std::string OneLine(std::string text) {
  for (size_t at; (at = text.find("\r\n")) != std::string::npos;) text.replace(at, 2, " ");
  return text;
}

}  // namespace

// Runs the same records through CheckConfig, the configurator's CheckAll, the switch outputs
// dialog and `varnexctl check`, and also compares what varnexctl writes with what the window
// stores.
class ChecksTest : public QObject {
  Q_OBJECT

 private slots:
  void windowAndCommandLineAgree_data() {
    // Each row only edits the passing record. The expected prompts, refusal and exit status all
    // come from CheckConfig at run time, so a row needs no texts of its own.
    QTest::addColumn<std::function<void(TDeviceConfig&)>>("edit");
    using Edit = std::function<void(TDeviceConfig&)>;
    QTest::newRow("passing") << Edit([](TDeviceConfig&) {});
    QTest::newRow("new configuration") << Edit([](TDeviceConfig& c) {
      // Replaces the whole record with a defaulted one, so it has no MSN and no administrator.
      c = TDeviceConfig();
      c.ApplyDefaults();
    });
    QTest::newRow("PBX without prefix") << Edit([](TDeviceConfig& c) { c.SetPbxMode(true); });
    QTest::newRow("no MSN and PBX without prefix") << Edit([](TDeviceConfig& c) {
      c.SetMsn("");
      c.SetPbxMode(true);
    });
    QTest::newRow("any caller without code")
        << Edit([](TDeviceConfig& c) { c.SetAnyCallerAllowed(true); });
    QTest::newRow("only an inactive administrator")
        << Edit([](TDeviceConfig& c) { c.Admin(0).SetActive(false); });
    QTest::newRow("input 1 set up without calls and message") << Edit([](TDeviceConfig& c) {
      c.Input(0).SetTrigger(1);
      std::memset(c.Input(0).AlarmText(), 0, alarm_input::AlarmTextSize);
    });
    QTest::newRow("input 2 with a trigger byte of no item")
        << Edit([](TDeviceConfig& c) { c.Input(1).SetTrigger(255); });
    // Mixes findings of several kinds. The window must stop at the error, so any finding
    // CheckConfig lists after it is never prompted.
    QTest::newRow("an error on page 0 comes before the warnings") << Edit([](TDeviceConfig& c) {
      c.Admin(0).SetActive(false);
      c.Input(0).SetTrigger(2);
      c.SetPbxMode(true);
    });
    QTest::newRow("output MSN equal to the device's")
        << Edit([](TDeviceConfig& c) { c.SwitchMsn(1).SetMsn("4711"); });
    QTest::newRow("output MSN twice") << Edit([](TDeviceConfig& c) {
      c.SwitchMsn(0).SetMsn("0815");
      c.SwitchMsn(1).SetMsn("0815");
    });
    QTest::newRow("empty output MSNs with an empty device MSN")
        << Edit([](TDeviceConfig& c) { c.SetMsn(""); });
  }
  void windowAndCommandLineAgree() {
    QFETCH(std::function<void(TDeviceConfig&)>, edit);
    TDeviceConfig record = Passing();
    edit(record);
    // Computed once and used three times: for the window's prompts, the outputs dialog's refusal
    // and the command line's listing.
    const std::vector<TFinding> all = CheckConfig(record);

    ConfiguratorRig rig;
    TMainForm& form = rig.StartShown();
    // The linked record and the window's controls are both set, so CheckAll sees the same record
    // however it reads it.
    form.Link().Config = record;
    form.ConfigToWindow(record);
    // The window asks each warning (answered OK) and stops at the first error.
    bool windowPasses = true;
    // Findings on pages after CheckPageInputs are not expected from CheckAll. The others are
    // expected in order, each answered OK, up to and including the first error. Example: warning,
    // warning, error, warning gives three prompts and false.
    for (const TFinding& f : all) {
      if (f.page > CheckPageInputs) continue;
      rig.prompter.Expect(f.message, TMainForm::AppCaption, MsgResult::Ok);
      if (f.level == FindingLevel::Error) {
        windowPasses = false;
        break;
      }
    }
    QCOMPARE(form.CheckAll(), windowPasses);
    rig.Verify();

    // The switch outputs dialog's OK refuses with the first finding about the outputs.
    TAusgang_Form& outputs = form.OutputsForm();
    outputs.show();
    QApplication::processEvents();
    // Only the first finding on CheckPageOutputs is expected, and only when there is one. Without
    // it the click closes the dialog.
    std::optional<std::string> refusal;
    for (const TFinding& f : all)
      if (f.page == CheckPageOutputs && !refusal) refusal = f.message;
    if (refusal) rig.prompter.Expect(*refusal, "Varnex");
    outputs.findChild<QPushButton*>("Button2")->click();
    QCOMPARE(outputs.isVisible(), refusal.has_value());
    // Hiding the dialog again leaves the rig as it was for the command-line half.
    outputs.hide();
    rig.Verify();

    // The command line lists every finding in the same order and with the same texts.
    const auto run =
        RunCommand(ProgramPath("varnexctl") + " check " + rig.FileWith("c.vnx", record));
    // 0 without findings, 1 if any finding is an error, 3 if there are warnings only.
    QCOMPARE(run.status, all.empty() ? 0 : HasErrors(all) ? 1 : 3);
    // Each search starts one past the previous match's start, so the messages must appear in
    // CheckConfig's order.
    size_t from = 0;
    for (const TFinding& f : all) {
      const size_t at = run.out.find(OneLine(f.message), from);
      QVERIFY2(at != std::string::npos, (OneLine(f.message) + " missing in\n" + run.out).c_str());
      from = at + 1;
    }
    // Without findings the whole output is exactly this line.
    if (all.empty()) QCOMPARE(run.out, std::string("no findings\n"));
  }

  // varnexctl new writes byte for byte what "Neu" and then "Speichern" write.
  void newIsWhatNeuAndSpeichernStore() {
    ConfiguratorRig rig;
    // The window starts with a file open, so "Neu" asks before it replaces it. The prompt is
    // answered Yes.
    const std::string path = rig.FileWith("vorher.vnx", Passing());
    rig.StartShown({Q(path)});
    rig.prompter.ExpectContaining("neue Konfiguration anlegen", "Varnex", MsgResult::Yes);
    rig.Trigger("Neu1");
    const std::string saved = rig.files.File("neu.vnx");
    // The scripted file dialog answers "Speichern" with the path saved.
    rig.prompter.ExpectFileDialog(saved);
    rig.Trigger("Speichern1");
    rig.Verify();
    const std::string cli = rig.files.File("cli.vnx");
    const auto run = RunCommand(ProgramPath("varnexctl") + " new -o " + cli);
    QCOMPARE(run.status, 0);
    std::string window, command;
    QVERIFY(ReadFileBytes(saved, window));
    QVERIFY(ReadFileBytes(cli, command));
    QVERIFY(window == command);
    // Besides matching byte for byte, the new record carries ring time 20, read back from the
    // command's file.
    QCOMPARE(ReadRecord(cli).RingTime(), uint8_t{20});
  }

  // A record the window corrects: the core's mirror stores the same bytes as the window's
  // "Speichern", and check names every field that changes.
  void correctionsAreTheWindows_data() {
    // "named" lists the changed fields in the order WindowChanges returns them, which need not be
    // the order of the edits. In "choices the lists lack" the delay comes first although the
    // trigger is edited first.
    QTest::addColumn<std::function<void(TDeviceConfig&)>>("edit");
    QTest::addColumn<QStringList>("named");
    using Edit = std::function<void(TDeviceConfig&)>;
    QTest::newRow("ring time 0") << Edit([](TDeviceConfig& c) { c.SetRingTime(0); })
                                 << QStringList{"ring_time"};
    QTest::newRow("ring time 200")
        << Edit([](TDeviceConfig& c) { c.SetRingTime(200); }) << QStringList{"ring_time"};
    QTest::newRow("flag bytes 7") << Edit([](TDeviceConfig& c) {
      c.Bytes[cfg::PowerFailNotify] = 7;
      c.Bytes[cfg::Inputs[0] + alarm_input::RunToEnd] = 2;
      c.Bytes[cfg::Admins + phone_entry::Active] = 9;  // lists are carried as they are
    }) << QStringList{"power_fail_notify", "inputs[0].run_to_end"};
    QTest::newRow("prefix without PBX mode")
        << Edit([](TDeviceConfig& c) { c.SetPbxPrefix("0"); }) << QStringList{"pbx.prefix"};
    QTest::newRow("choices the lists lack") << Edit([](TDeviceConfig& c) {
      c.Input(1).SetTrigger(5);
      c.Input(0).SetAlarmDelay(7);
      c.InputSwitch(0).SetOutputs(4);
    }) << QStringList{"inputs[0].delay", "inputs[1].trigger", "inputs[0].outputs"};
    QTest::newRow("long texts and text tails") << Edit([](TDeviceConfig& c) {
      c.SetDtmfCode("1234567890");
      c.Bytes[cfg::Msn.Offset + 10] = 'x';
      c.Bytes[cfg::SwitchMsns[0] + 10] = 'y';  // the outputs are carried as they are
    }) << QStringList{"msn", "dtmf_code"};
    QTest::newRow("reserved bytes") << Edit([](TDeviceConfig& c) {
      c.Bytes[cfg::ReservedAfterRingTime.Offset] = 1;
      c.Bytes[cfg::ReservedAfterDtmfCode.Offset + 3] = 2;
      c.Bytes[cfg::InputSwitches[1] + 4] = 3;
      c.Bytes[cfg::ReservedTail.Offset] = 4;
    }) << QStringList{"reserved.33-286", "reserved.909-1164", "reserved.2464-2708"};
  }
  void correctionsAreTheWindows() {
    QFETCH(std::function<void(TDeviceConfig&)>, edit);
    QFETCH(QStringList, named);
    ConfiguratorRig rig;
    TDeviceConfig record = Passing();
    edit(record);
    const std::string path = rig.FileWith("alt.vnx", record);
    rig.StartShown({Q(path)});
    // Saving without touching the window writes its corrected record back over the opened file.
    rig.Trigger("Speichern1");
    rig.Verify();
    const TDeviceConfig stored = ReadRecord(path);
    // The stored bytes must differ from what was opened and equal AsWindowStores of it, so the
    // core's mirror matches the window exactly.
    QVERIFY(!(stored == record));
    QVERIFY(stored == AsWindowStores(record));
    QStringList changed;
    for (const FieldChange& f : WindowChanges(record)) changed << Q(f.name);
    QCOMPARE(changed, named);
    const auto run =
        RunCommand(ProgramPath("varnexctl") + " check " + rig.FileWith("c.vnx", record));
    // Corrections are warnings only, so the command ends with 3.
    QCOMPARE(run.status, 3);
    // Each corrected field is reported as a line containing "warning: <name> (".
    for (const QString& name : named)
      QVERIFY2(run.out.find("warning: " + S(name) + " (") != std::string::npos, run.out.c_str());
  }

  // The "nopl" switch turns everything off in the window.
  void noplPassesEverything() {
    // The record is default-constructed without ApplyDefaults. With "-nopl" CheckAll still passes,
    // and Verify finds no prompt shown, since none was expected.
    ConfiguratorRig rig;
    TMainForm& form = rig.StartShown({"-nopl"});
    TDeviceConfig record;
    form.Link().Config = record;
    form.ConfigToWindow(record);
    QVERIFY(form.CheckAll());
    rig.Verify();
  }
};

QTEST_MAIN(ChecksTest)
#include "gui_checks_test.moc"
