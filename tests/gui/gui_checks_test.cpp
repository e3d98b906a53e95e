// The plausibility checks seen twice over the same records: the configurator's window (write
// checks and the switch outputs dialog's OK) and `varnexctl check` must find the same.
#include <QPushButton>
#include <QtTest>

#include <cstring>
#include <functional>

#include "Ausgang_Form_Unit.h"
#include "ConfiguratorRig.h"
#include "Plausibility.h"

using namespace varnex;
using namespace varnex::test;

namespace {

// A record that passes every check.
TDeviceConfig Passing() {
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

std::string OneLine(std::string text) {
  for (size_t at; (at = text.find("\r\n")) != std::string::npos;) text.replace(at, 2, " ");
  return text;
}

}  // namespace

class ChecksTest : public QObject {
  Q_OBJECT

 private slots:
  void windowAndCommandLineAgree_data() {
    QTest::addColumn<std::function<void(TDeviceConfig&)>>("edit");
    using Edit = std::function<void(TDeviceConfig&)>;
    QTest::newRow("passing") << Edit([](TDeviceConfig&) {});
    QTest::newRow("new configuration") << Edit([](TDeviceConfig& c) {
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
    const std::vector<TFinding> all = CheckConfig(record);

    ConfiguratorRig rig;
    TMainForm& form = rig.StartShown();
    form.Link().Config = record;
    form.ConfigToWindow(record);
    // The window asks each warning (answered OK) and stops at the first error.
    bool windowPasses = true;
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
    std::optional<std::string> refusal;
    for (const TFinding& f : all)
      if (f.page == CheckPageOutputs && !refusal) refusal = f.message;
    if (refusal) rig.prompter.Expect(*refusal, "Varnex");
    outputs.findChild<QPushButton*>("Button2")->click();
    QCOMPARE(outputs.isVisible(), refusal.has_value());
    outputs.hide();
    rig.Verify();

    // The command line lists every finding in the same order and with the same texts.
    const auto run = RunCommand(ProgramPath("varnexctl") + " check " + rig.FileWith("c.vnx", record));
    QCOMPARE(run.status, all.empty() ? 0 : HasErrors(all) ? 1 : 3);
    size_t from = 0;
    for (const TFinding& f : all) {
      const size_t at = run.out.find(OneLine(f.message), from);
      QVERIFY2(at != std::string::npos, (OneLine(f.message) + " missing in\n" + run.out).c_str());
      from = at + 1;
    }
    if (all.empty()) QCOMPARE(run.out, std::string("no findings\n"));
  }

  // The "nopl" switch turns everything off in the window.
  void noplPassesEverything() {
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
