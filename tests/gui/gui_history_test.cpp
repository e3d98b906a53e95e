// The configurator's device history dialog and its differences dialog, from the menus.
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTreeWidget>
#include <QtTest>

#include "ConfiguratorRig.h"
#include "DeviceHistory.h"
#include "IntEdit.h"
#include "Language.h"
#include "Unterschiede_Form_Unit.h"
#include "Verlauf_Form_Unit.h"

using namespace varnex;
using namespace varnex::test;

namespace {

// Builds a device configuration from defaults in which only the MSN is chosen by the caller. Two
// records with different MSNs therefore differ in one field only, and a comparison of them lists
// just the MSN line.
TDeviceConfig Record(const char* msn) {
  TDeviceConfig c;
  c.ApplyDefaults();
  c.SetRingTime(20);  // as the window stores it: the record shows unchanged
  c.SetMsn(msn);
  return c;
}

// Saves a screenshot when VARNEX_SHOTS names a folder (for looking at the dialogs).
void Shot(QWidget* window, const char* name) {
  // With the variable unset or empty, nothing is written, so ordinary test runs leave no files
  // behind.
  const QString folder = qEnvironmentVariable("VARNEX_SHOTS");
  if (!folder.isEmpty()) window->grab().save(folder + "/" + name + ".png");
}

}  // namespace

// Each slot builds its own rig and history. The settings member lives as long as the test object
// and so spans every slot.
class GuiHistoryTest : public QObject {
  Q_OBJECT

 private slots:
  // Newest first; "Vergleichen" shows the differences to the window, "Öffnen" takes the event in
  // as a read does: the window counts as changed, the file stays the current one.
  void openAndCompareAnEvent() {
    ConfiguratorRig rig;
    const std::string start = rig.FileWith("start.vnx", Record("0815"));
    TMainForm& form = rig.StartShown({Q(start)});
    // Just after start the window matches the loaded file, so nothing counts as changed yet.
    QVERIFY(form.Link().Config == form.SavedConfig());
    // The last argument of Record fills the last column of the list: true shows as "ja", an empty
    // value leaves the cell blank. Events() keeps recording order, so index 0 is the read, while
    // the dialog lists newest first and shows the read in row 1.
    DeviceHistory history(HistoryFolder(), 0);
    QVERIFY(history.Record(HistoryAction::Read, Record("4711"), "2.5", "COM3", {}));
    QVERIFY(history.Record(HistoryAction::Write, Record("4712"), "2.5", "COM3", true));
    const HistoryEvent readEvent = history.Events()[0];

    QStringList rows, times;
    QString compared, comparedWith;
    // The handler is registered before the menu is triggered, because the dialog runs modally and
    // Trigger returns only once it has closed. The difference dialog's handler is nested inside
    // for the same reason.
    WhenModal<TVerlauf_Form>(rig.failures, [&](TVerlauf_Form* dialog) {
      auto* list = dialog->findChild<QTreeWidget*>("ListView1");
      for (int r = 0; r < list->topLevelItemCount(); ++r) {
        // Column 0 holds the event time, which changes from run to run, so it is kept apart and
        // the remaining columns are joined with "|" for one fixed comparison.
        times << list->topLevelItem(r)->text(0);
        QStringList cells;
        for (int c = 1; c < list->columnCount(); ++c) cells << list->topLevelItem(r)->text(c);
        rows << cells.join("|");
      }
      Shot(dialog, "verlauf");
      // Selects row 1, the older read event with MSN 4711, so the comparison against the window's
      // 0815 yields exactly the MSN line.
      list->setCurrentItem(list->topLevelItem(1));
      WhenModal<TUnterschiede_Form>(rig.failures, [&](TUnterschiede_Form* diff) {
        compared = diff->Shown();
        comparedWith = diff->findChild<QLabel*>("Label2")->text();
        Shot(diff, "unterschiede");
        QTest::mouseClick(diff->findChild<QPushButton*>("Button1"), Qt::LeftButton);
      });
      // Button2 compares the selected event. Button1 then opens that same event, loading 4711 into
      // the window.
      QTest::mouseClick(dialog->findChild<QPushButton*>("Button2"), Qt::LeftButton);
      QTest::mouseClick(dialog->findChild<QPushButton*>("Button1"), Qt::LeftButton);
    });
    rig.Trigger("Verlauf1");
    QCOMPARE(rows, QStringList({"Geschrieben|2.5|4712|ja", "Ausgelesen|2.5|4711|"}));
    QCOMPARE(compared, QString("Geräterufnummer (MSN): 0815 → 4711"));
    QCOMPARE(comparedWith, "Nach: Verlauf: " + Q(HistoryEventTime(readEvent)) + ", Ausgelesen");
    QCOMPARE(times.value(1), Q(HistoryEventTime(readEvent)));
    // The time is shown as day.month.year hour:minute:second, with two-digit fields and a
    // four-digit year beginning with 20.
    QVERIFY2(QRegularExpression("^\\d\\d\\.\\d\\d\\.20\\d\\d \\d\\d:\\d\\d:\\d\\d$")
                 .match(times.value(1))
                 .hasMatch(),
             qPrintable(times.value(1)));
    // After opening, the link holds the event's record and the MSN field shows it. The window
    // differs from the saved configuration and so counts as changed, yet the file name still
    // points to start.vnx.
    QVERIFY(form.Link().Config == Record("4711"));
    QCOMPARE(rig.Find<TIntEdit>("IntEdit21")->text(), QString("4711"));
    TDeviceConfig window;
    form.WindowToConfig(window);
    QVERIFY(window == Record("4711"));
    QVERIFY(!(window == form.SavedConfig()));
    QCOMPARE(form.Link().ConfigFileName, start);

    // Changed now: opening another event first asks to save; Cancel keeps the window.
    rig.prompter.ExpectContaining("wurde geändert.", "Varnex", MsgResult::Cancel);
    WhenModal<TVerlauf_Form>(rig.failures, [](TVerlauf_Form* dialog) {
      QTest::mouseClick(dialog->findChild<QPushButton*>("Button1"), Qt::LeftButton);
    });
    rig.Trigger("Verlauf1");
    QVERIFY(form.Link().Config == Record("4711"));
    rig.Verify();
  }

  // The history and its comparison in the chosen language: actions, the event's name, fields and
  // values put together around numbers; a name stays as typed even where it is a word we translate.
  void historyAndComparisonSpeakTheLanguage_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("compared");
    QTest::addColumn<QString>("with");  // %1 the event's time
    // In every row the admin's name "nie" stays as typed, while trigger value 1 is translated
    // ("nie", "never", "mai"). Index 0 of Admin and index 1 of Input are shown one-based, as "1"
    // and "2".
    QTest::newRow("German") << int(Language::German) << "Ausgelesen"
                            << "Geräterufnummer (MSN): 0815 → 4711\n"
                               "Administrator 1: Name „Anna“ → „nie“\n"
                               "Alarmeingang 2: Auslösung nie → Öffner"
                            << "Nach: Verlauf: %1, Ausgelesen";
    QTest::newRow("English") << int(Language::English) << "Read"
                             << "Device number (MSN): 0815 → 4711\n"
                                "Administrator 1: name “Anna” → “nie”\n"
                                "Alarm input 2: triggers on never → normally closed (opens)"
                             << "To: History: %1, Read";
    QTest::newRow("Italian") << int(Language::Italian) << "Letta"
                             << "Numero dell'apparecchio (MSN): 0815 → 4711\n"
                                "Amministratore 1: nome «Anna» → «nie»\n"
                                "Ingresso di allarme 2: scatta con mai → contatto NC (apre)"
                             << "A: Cronologia: %1, Letta";
  }
  void historyAndComparisonSpeakTheLanguage() {
    QFETCH(int, language);
    QFETCH(QString, action);
    QFETCH(QString, compared);
    QFETCH(QString, with);
    ConfiguratorRig rig;
    // Start and read differ in three fields (MSN, admin 0's name, input 1's trigger), which gives
    // the three lines each row expects, in that order.
    TDeviceConfig start = Record("0815");
    start.Admin(0).SetName("Anna");
    start.Admin(0).SetActive(true);
    TDeviceConfig read = start;
    read.SetMsn("4711");
    read.Admin(0).SetName("nie");
    read.Input(1).SetTrigger(1);
    rig.StartShown({Q(rig.FileWith("start.vnx", start))});
    DeviceHistory history(HistoryFolder(), 0);
    QVERIFY(history.Record(HistoryAction::Read, read, "2.5", "COM3", {}));
    const HistoryEvent event = history.Events()[0];
    // The language switches only after the rig has started and the event is recorded, so only the
    // dialogs are affected.
    UseLanguage(static_cast<Language>(language));
    QString listed, shown, label;
    WhenModal<TVerlauf_Form>(rig.failures, [&](TVerlauf_Form* dialog) {
      auto* list = dialog->findChild<QTreeWidget*>("ListView1");
      listed = list->topLevelItem(0)->text(1);
      WhenModal<TUnterschiede_Form>(rig.failures, [&](TUnterschiede_Form* diff) {
        shown = diff->Shown();
        label = diff->findChild<QLabel*>("Label2")->text();
        Shot(diff, qPrintable("unterschiede_" + QString::number(language)));
        diff->close();
      });
      QTest::mouseClick(dialog->findChild<QPushButton*>("Button2"), Qt::LeftButton);
      dialog->close();
    });
    rig.Trigger("Verlauf1");
    // German is restored before any QCOMPARE, because a failing compare returns from the slot and
    // would otherwise leave the language set for later tests.
    UseLanguage(Language::German);
    QCOMPARE(listed, action);
    QCOMPARE(shown, compared);
    // %1 of the expected label is filled with the event's formatted time.
    QCOMPARE(label, with.arg(Q(HistoryEventTime(event))));
    rig.Verify();
  }

  void emptyHistoryOffersNothingToOpen() {
    ConfiguratorRig rig;
    rig.StartShown();
    // Both flags start true, so the test also fails if the handler never runs and the flags are
    // never read.
    bool open = true, compare = true;
    WhenModal<TVerlauf_Form>(rig.failures, [&](TVerlauf_Form* dialog) {
      open = dialog->findChild<QPushButton*>("Button1")->isEnabled();
      compare = dialog->findChild<QPushButton*>("Button2")->isEnabled();
      QTest::mouseClick(dialog->findChild<QPushButton*>("Button3"), Qt::LeftButton);
    });
    rig.Trigger("Verlauf1");
    QVERIFY(!open);
    QVERIFY(!compare);
    rig.Verify();
  }

  // The other file differs from the window only in input 1's trigger. The prompter answers the
  // file dialog with its path, and the label names that path after "Nach: ".
  void compareWithAFile() {
    ConfiguratorRig rig;
    TMainForm& form = rig.StartShown({Q(rig.FileWith("start.vnx", Record("0815")))});
    const TDeviceConfig before = form.Link().Config;
    TDeviceConfig other = Record("0815");
    other.Input(1).SetTrigger(1);
    const std::string otherFile = rig.FileWith("other.vnx", other);
    rig.prompter.ExpectFileDialog(otherFile);
    QString shown, with;
    WhenModal<TUnterschiede_Form>(rig.failures, [&](TUnterschiede_Form* diff) {
      shown = diff->Shown();
      with = diff->findChild<QLabel*>("Label2")->text();
      QTest::mouseClick(diff->findChild<QPushButton*>("Button1"), Qt::LeftButton);
    });
    rig.Trigger("MitDateivergleichen1");
    QCOMPARE(shown, QString("Alarmeingang 2: Auslösung nie → Öffner"));
    QCOMPARE(with, "Nach: " + Q(otherFile));

    // An identical file produces the fixed no-differences text instead of an empty list.
    rig.prompter.ExpectFileDialog(rig.FileWith("same.vnx", Record("0815")));
    WhenModal<TUnterschiede_Form>(rig.failures, [&](TUnterschiede_Form* diff) {
      shown = diff->Shown();
      diff->close();
    });
    rig.Trigger("MitDateivergleichen1");
    QCOMPARE(shown, QString(TUnterschiede_Form::NoDifferences));

    // Twelve bytes of 'x' are not a configuration. Loading fails with an error box, so no
    // difference dialog opens and no handler is registered for one.
    const std::string shortFile = rig.files.File("short.vnx");
    WriteFileAtomic(shortFile, std::string(12, 'x'));
    rig.prompter.ExpectFileDialog(shortFile);
    rig.prompter.ExpectContaining("ist keine Varnex-Konfiguration", "Varnex - Error");
    rig.Trigger("MitDateivergleichen1");
    QVERIFY(form.Link().Config == before);  // comparing never changes the window
    rig.Verify();
  }

 private:
  // Lives as long as the test object, so every slot runs with it.
  ScratchSettings settings_;
};

QTEST_MAIN(GuiHistoryTest)
#include "gui_history_test.moc"
