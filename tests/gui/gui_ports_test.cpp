// The "Select ComPort" dialog and the search window.
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <QtTest>
#include <functional>

#include "DeviceHistoryFolder.h"
#include "Language.h"
#include "PortMap.h"
#include "QtHost.h"
#include "SelectPort.h"
#include "TestPaths.h"
#include "WhenModal.h"
#include "comport_seach_form_unit.h"
#include "misc_functions.h"

using namespace varnex;
using varnex::test::WhenModal;

namespace {

// Runs SelectPort and acts on the dialog once it is up; the action must close it.
bool RunSelectPort(TComPort& port, const std::function<void(QDialog&)>& act) {
  // Set by the poll only once it has found the modal dialog, so the warning below can tell a
  // dialog that never appeared from one that was acted on.
  bool acted = false;
  // SelectPort does not return until its dialog closes, so the dialog cannot be handled after the
  // call. This poll runs inside SelectPort's event loop instead, and reschedules itself until a
  // modal QDialog is active.
  std::function<void()> poll = [&] {
    // Before SelectPort has opened its dialog there is no active modal widget, so the first tries
    // can find nothing.
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      acted = true;
      act(*dialog);
      if (dialog->isVisible()) dialog->reject();  // a failed check must not hang the test
    } else {
      // Tries again every 5 ms until the dialog is up.
      QTimer::singleShot(5, poll);
    }
  };
  // A zero-delay timer fires only when an event loop runs, which here is the modal loop SelectPort
  // enters.
  QTimer::singleShot(0, poll);
  const bool chosen = SelectPort(port);
  // Only a warning; each test still checks its own result, for example through `seen` starting as
  // the opposite of the expected value.
  if (!acted) qWarning("the dialog never showed");
  return chosen;
}

// QString::split on an empty string gives one empty item, so "" is turned into an empty list here.
// Without this, the "empty list" row would list a port with no name.
QStringList Split(const QString& items) {
  return items.isEmpty() ? QStringList() : items.split(',');
}

// Replaces the whole port list, so each case starts from exactly the items given.
void Fill(TComPort& port, const QStringList& items) {
  port.PortList.clear();
  for (const auto& item : items) port.PortList.push_back(item.toStdString());
}

}  // namespace

class GuiPortsTest : public QObject {
  Q_OBJECT

 private slots:
  // The OK button is meant to follow an exact, case- and blank-sensitive match with a listed item.
  // For example, "com3" against "COM1,COM3" and "COM" against "COM1,COM12" both leave it disabled.
  void okOnlyForAnExactItem_data() {
    QTest::addColumn<QString>("items");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("item") << "COM1,COM3"
                          << "COM3" << true;
    QTest::newRow("lower case") << "COM1,COM3"
                                << "com3" << false;
    QTest::newRow("prefix of an item") << "COM1,COM12"
                                       << "COM" << false;
    QTest::newRow("trailing blank") << "COM3"
                                    << "COM3 " << false;
    QTest::newRow("not listed") << "COM1,COM3"
                                << "COM4" << false;
    QTest::newRow("empty text") << "COM1"
                                << "" << false;
    QTest::newRow("empty list") << ""
                                << "COM1" << false;
  }
  void okOnlyForAnExactItem() {
    QFETCH(QString, items);
    QFETCH(QString, typed);
    QFETCH(bool, enabled);
    TComPort port;
    Fill(port, Split(items));
    // Starts as the opposite of the expected value, so a callback that never ran makes the
    // comparison below fail.
    bool seen = !enabled;
    RunSelectPort(port, [&](QDialog& dialog) {
      auto* combo = dialog.findChild<QComboBox*>("ComboBox1");
      auto* ok = dialog.findChild<QPushButton*>("OkButton");
      QVERIFY(combo && ok);
      // A failing QVERIFY inside the lambda returns only from the lambda; RunSelectPort then
      // rejects the dialog that is still open.
      QVERIFY(!ok->isEnabled());  // nothing preset
      QTest::keyClicks(combo->lineEdit(), typed);
      seen = ok->isEnabled();
      // Escape closes the dialog, as RunSelectPort's action must.
      QTest::keyClick(combo->lineEdit(), Qt::Key_Escape);
    });
    QCOMPARE(seen, enabled);
    // The helper that decides the button must agree with what the dialog showed.
    QCOMPARE(SelectPortOkEnabled(typed, Split(items)), enabled);
  }

  // The preset text comes from PortNumber when it is not zero, even if that port is not listed (7
  // gives "COM7" with OK disabled). With PortNumber 0 it comes from FirstVirtualPort, and with
  // neither it is empty.
  void initialText_data() {
    QTest::addColumn<int>("portNumber");
    QTest::addColumn<QString>("firstVirtualPort");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("okEnabled");
    QTest::newRow("chosen port") << 3 << "COM5"
                                 << "COM3" << true;
    QTest::newRow("chosen port not listed") << 7 << "COM5"
                                            << "COM7" << false;
    QTest::newRow("first USB adapter") << 0 << "COM5"
                                       << "COM5" << true;
    QTest::newRow("nothing") << 0 << ""
                             << "" << false;
  }
  void initialText() {
    QFETCH(int, portNumber);
    QFETCH(QString, firstVirtualPort);
    QFETCH(QString, text);
    QFETCH(bool, okEnabled);
    TComPort port;
    Fill(port, {"COM3", "COM5"});
    port.PortNumber = static_cast<uint8_t>(portNumber);
    port.FirstVirtualPort = firstVirtualPort.toStdString();
    RunSelectPort(port, [&](QDialog& dialog) {
      QCOMPARE(dialog.findChild<QComboBox*>("ComboBox1")->currentText(), text);
      QCOMPARE(dialog.findChild<QPushButton*>("OkButton")->isEnabled(), okEnabled);
      dialog.reject();
    });
  }

  // All three refused rows leave the preset number 9 in place and return false. "COMx" has no
  // digits, and "COM256" is past the range of the uint8_t PortNumber.
  void enterChoosesEscapeCancels_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("chosen");
    QTest::addColumn<int>("portNumber");
    QTest::newRow("enter") << "COM12" << int(Qt::Key_Return) << true << 12;
    QTest::newRow("keypad enter") << "COM3" << int(Qt::Key_Enter) << true << 3;
    QTest::newRow("escape") << "COM12" << int(Qt::Key_Escape) << false << 9;
    QTest::newRow("no digits") << "COMx" << int(Qt::Key_Return) << false << 9;
    QTest::newRow("beyond 255") << "COM256" << int(Qt::Key_Return) << false << 9;
  }
  void enterChoosesEscapeCancels() {
    QFETCH(QString, typed);
    QFETCH(int, key);
    QFETCH(bool, chosen);
    QFETCH(int, portNumber);
    TComPort port;
    // "COMx" and "COM256" are listed so that OK is enabled for them; their refusal must then come
    // from the number, not the list.
    Fill(port, {"COM3", "COM12", "COMx", "COM256"});
    port.PortNumber = 9;
    const bool result = RunSelectPort(port, [&](QDialog& dialog) {
      auto* edit = dialog.findChild<QComboBox*>("ComboBox1")->lineEdit();
      edit->clear();
      QTest::keyClicks(edit, typed);
      QTest::keyClick(edit, Qt::Key(key));
      // Every row expects the dialog to close, the refused entries included.
      QVERIFY(!dialog.isVisible());
    });
    QCOMPARE(result, chosen);
    QCOMPARE(int(port.PortNumber), portNumber);
  }

  // "COM4" is not listed, so OK stays disabled and Return must not close the dialog; Cancel then
  // closes it and PortNumber keeps its default of 0.
  void enterWithOkDisabledKeepsTheDialogOpen() {
    TComPort port;
    Fill(port, {"COM3"});
    bool stayedOpen = false;
    const bool result = RunSelectPort(port, [&](QDialog& dialog) {
      auto* edit = dialog.findChild<QComboBox*>("ComboBox1")->lineEdit();
      QTest::keyClicks(edit, "COM4");
      QTest::keyClick(edit, Qt::Key_Return);
      stayedOpen = dialog.isVisible();
      dialog.findChild<QPushButton*>("CancelButton")->click();
    });
    QVERIFY(stayedOpen);
    QVERIFY(!result);
    QCOMPARE(int(port.PortNumber), 0);
  }

  // Leading non-digits are skipped and digits are read up to the first non-digit; no digits give
  // 0. An overflowing run of digits gives 256, so it is refused in the same way as "COM256".
  void numberFromText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("number");
    QTest::newRow("COM7") << "COM7" << 7;
    QTest::newRow("digits then text") << "COM12abc" << 12;
    QTest::newRow("no digits") << "COM" << 0;
    QTest::newRow("any prefix") << "XYZ4" << 4;
    QTest::newRow("huge") << "COM99999999999999" << 256;
  }
  void numberFromText() {
    QFETCH(QString, text);
    QFETCH(int, number);
    QCOMPARE(SelectPortNumberFromText(text), number);
  }

  // Each scanned port has six fields. The list's second column and the tooltip join the fifth and
  // sixth fields with ", ", while the item text is the first field.
  void listShowsWhatEachPortIs() {
    TComPort port;
    Fill(port, {"COM1", "COM3"});
    port.ScannedPorts = {
        {"COM1", "/dev/ttyS0", "built-in serial port, /dev/ttyS0", "", "/dev/ttyS0",
         "built-in serial port"},
        {"COM3", "/dev/serial/by-id/usb-FTDI-if00", "FTDI USB serial, /dev/ttyUSB0", "",
         "/dev/ttyUSB0", "FTDI USB serial"}};
    RunSelectPort(port, [&](QDialog& dialog) {
      QCOMPARE(dialog.windowTitle(), QString("Select ComPort"));
      QCOMPARE(dialog.size(), QSize(185, 81));
      auto* combo = dialog.findChild<QComboBox*>("ComboBox1");
      QCOMPARE(combo->geometry(), QRect(8, 16, 161, 21));
      QCOMPARE(combo->count(), 2);
      QCOMPARE(combo->itemText(1), QString("COM3"));
      const QModelIndex row = combo->model()->index(1, 1);
      QCOMPARE(row.data().toString(), QString("/dev/ttyUSB0, FTDI USB serial"));
      QCOMPARE(combo->itemData(1, Qt::ToolTipRole).toString(),
               QString("/dev/ttyUSB0, FTDI USB serial"));
      QCOMPARE(dialog.findChild<QPushButton*>("CancelButton")->text(), QString("Abbrechen"));
      QVERIFY(dialog.findChild<QLabel*>("ReasonsLabel")->isHidden());
      // The popup is opened to check that its view really shows. Screenshots are saved only when
      // VARNEX_SHOTS names a folder.
      combo->showPopup();
      QVERIFY(combo->view()->isVisible());
      if (!qEnvironmentVariableIsEmpty("VARNEX_SHOTS")) {
        dialog.grab().save(qEnvironmentVariable("VARNEX_SHOTS") + "/select_port.png");
        combo->view()->window()->grab().save(qEnvironmentVariable("VARNEX_SHOTS") +
                                             "/select_port_list.png");
      }
      combo->hidePopup();
      dialog.reject();
    });
  }

  // Nothing usable: the dialog tells why, port by port, instead of an empty list alone.
  void emptyListSaysWhy() {
    // PortList stays empty. Each scanned port has an empty third field and a reason in the fourth,
    // and the label lists them as "name – reason" under a heading.
    TComPort port;
    port.ScannedPorts = {
        {"COM1", "/dev/ttyS0", "", "/dev/ttyS0 ist die Systemkonsole und wird nicht geöffnet.",
         "/dev/ttyS0", "built-in serial port"},
        {"COM3", "/dev/ttyUSB0", "", "/dev/ttyUSB0: Zugriff verweigert (Fehler 13).",
         "/dev/ttyUSB0", "FTDI USB serial"}};
    RunSelectPort(port, [&](QDialog& dialog) {
      auto* reasons = dialog.findChild<QLabel*>("ReasonsLabel");
      QVERIFY(reasons->isVisible());
      QCOMPARE(reasons->text(),
               QString("Nicht verwendbare Schnittstellen:\n"
                       "COM1 – /dev/ttyS0 ist die Systemkonsole und wird nicht geöffnet.\n"
                       "COM3 – /dev/ttyUSB0: Zugriff verweigert (Fehler 13)."));
      // The whole label must fit inside the dialog, however many reasons it lists.
      QVERIFY(dialog.rect().contains(reasons->geometry()));
      QVERIFY(!dialog.findChild<QPushButton*>("OkButton")->isEnabled());
      if (!qEnvironmentVariableIsEmpty("VARNEX_SHOTS"))
        dialog.grab().save(qEnvironmentVariable("VARNEX_SHOTS") + "/select_port_empty.png");
      dialog.reject();
    });
  }

  // The device link's reasons, put together around paths and numbers, in the windows' language:
  // in a box (as Connect shows a port that cannot be opened), in the Select ComPort dialog's
  // note and in a memo line (with the system's reason). What the core keeps stays as it was.
  void reasonsSpeakTheChosenLanguage_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("ports");
    QTest::addColumn<QString>("memo");
    QTest::newRow("German")
        << int(Language::German)
        << "Could not connect to ComPort !\n\n/dev/ttyUSB7: Gerätedatei nicht vorhanden (Fehler "
           "2). Das Gerät ist nicht vorhanden (Adapter nicht eingesteckt?)."
        << "Nicht verwendbare Schnittstellen:\nCOM3 – /dev/ttyS2 ist keine serielle "
           "Schnittstelle\nCOM4 – /dev/ttyS3: keine Gerätedatei"
        << "Verlauf: /home/anna/.local/state/varnex/history/: Zugriff verweigert";
    QTest::newRow("English")
        << int(Language::English)
        << "Could not connect to ComPort !\n\n/dev/ttyUSB7: No such device file (error 2). The "
           "device is not present (adapter not plugged in?)."
        << "Ports that cannot be used:\nCOM3 – /dev/ttyS2 is not a serial port\nCOM4 – "
           "/dev/ttyS3: no device file"
        << "History: /home/anna/.local/state/varnex/history/: Permission denied";
    QTest::newRow("Italian")
        << int(Language::Italian)
        << "Impossibile collegarsi alla porta COM!\n\n/dev/ttyUSB7: File di dispositivo "
           "inesistente (errore 2). Il dispositivo non è presente (adattatore non inserito?)."
        << "Porte non utilizzabili:\nCOM3 – /dev/ttyS2 non è una porta seriale\nCOM4 – "
           "/dev/ttyS3: nessun file di dispositivo"
        << "Cronologia: /home/anna/.local/state/varnex/history/: Permesso negato";
  }
  void reasonsSpeakTheChosenLanguage() {
    QFETCH(int, language);
    // Switches the language for the whole program; it is set back to German before any comparison
    // below can fail and return early.
    UseLanguage(static_cast<Language>(language));
    const std::string reason = DescribeOpenError("/dev/ttyUSB7", ENOENT);
    QStringList failures;
    QString label;
    // Handles the next message box: it keeps the label text and clicks the first button, so that
    // Message returns.
    WhenModal<QMessageBox>(failures, [&](QMessageBox* box) {
      label = box->findChild<QLabel*>("qt_msgbox_label")->text();
      box->buttons().front()->click();
    });
    QtPrompter().Message("Could not connect to ComPort !\n\n" + reason, "Connect v24",
                         MsgIcon::Error, MsgButtons::Ok);

    TComPort port;
    // The second reason is a German literal, yet the English row expects "no device file". The
    // dialog therefore translates reasons when it shows them, not when they are made.
    port.ScannedPorts = {{"COM3", "/dev/ttyS2", "", NotSerialPortText("/dev/ttyS2"), "/dev/ttyS2"},
                         {"COM4", "/dev/ttyS3", "", "keine Gerätedatei", "/dev/ttyS3"}};
    QString ports;
    RunSelectPort(port, [&](QDialog& dialog) {
      ports = dialog.findChild<QLabel*>("ReasonsLabel")->text();
      if (!qEnvironmentVariableIsEmpty("VARNEX_SHOTS"))
        dialog.grab().save(qEnvironmentVariable("VARNEX_SHOTS") + "/select_port_reasons_" +
                           QTest::currentDataTag() + ".png");
      dialog.reject();
    });

    QPlainTextEdit memo;
    MemoLines lines(&memo);
    lines.Add(
        history_io::HistoryErrorText("/home/anna/.local/state/varnex/history/", ErrnoText(EACCES)));
    // Restored before the checks, because a failing QTEST leaves the function at once.
    UseLanguage(Language::German);
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join('\n')));
    QTEST(label, "box");
    QTEST(ports, "ports");
    QTEST(memo.toPlainText(), "memo");
    // The core's own text stays German in every row; only what the windows show follows the chosen
    // language.
    QCOMPARE(Q(reason), QString("/dev/ttyUSB7: Gerätedatei nicht vorhanden (Fehler 2). Das Gerät "
                                "ist nicht vorhanden (Adapter nicht eingesteckt?)."));
    QCOMPARE(Q(lines.Lines().front()),
             Q("Verlauf: /home/anna/.local/state/varnex/history/: " + ErrnoText(EACCES)));
  }

  // A port whose node appears in the watched folder is offered while the dialog is open, and
  // goes again when the node goes.
  void plugAndUnplugUpdateTheList() {
    // A private sys/dev tree, so that discovery sees only the node this test creates and removes.
    QTemporaryDir dir;
    const QString sys = dir.filePath("sys"), dev = dir.filePath("dev");
    QVERIFY(QDir().mkpath(sys + "/class/tty") && QDir().mkpath(dev));
    QFile(dir.filePath("cmdline")).open(QIODevice::WriteOnly);
    test::RawLine line;  // the adapter's node will be a link to this terminal
    PortMap map(dir.filePath("ports.conf").toStdString());
    const QString node = dev + "/ttyACM0";
    // The map gives the node number 5, which is why the list later shows "COM5".
    QVERIFY(map.Put(5, "usb-adapter", node.toStdString(), "Varnex USB adapter"));
    TComPort port;
    port.SetPortMap(&map);
    port.DiscoveryRoots = {sys.toStdString(), dev.toStdString()};
    port.DiscoveryRoots.cmdline = dir.filePath("cmdline").toStdString();
    // The node does not exist yet, so discovery finds no port.
    port.EnumeratePorts();
    QVERIFY(port.PortList.empty());
    RunSelectPort(port, [&](QDialog& dialog) {
      auto* combo = dialog.findChild<QComboBox*>("ComboBox1");
      QCOMPARE(combo->count(), 0);
      // The node is created only while the dialog is open, so the list must update itself within a
      // second.
      QVERIFY(QFile::link(QString::fromStdString(line.Path()), node));
      QTRY_COMPARE_WITH_TIMEOUT(combo->count(), 1, 1000);
      QCOMPARE(combo->itemText(0), QString("COM5"));
      QCOMPARE(combo->model()->index(0, 1).data().toString(), node + ", Varnex USB adapter");
      QVERIFY(dialog.findChild<QLabel*>("ReasonsLabel")->isHidden());
      // Removing the node must empty the list again and bring back the reasons label.
      QVERIFY(QFile::remove(node));
      QTRY_COMPARE_WITH_TIMEOUT(combo->count(), 0, 1000);
      QVERIFY(dialog.findChild<QLabel*>("ReasonsLabel")->isVisible());
      dialog.reject();
    });
  }

  void searchWindowAnimatesWhileShown() {
    QWidget owner;
    owner.setGeometry(100, 100, 600, 400);
    owner.show();
    Tcomport_seach_form form(&owner);
    auto* label1 = form.findChild<QLabel*>("Label1");
    auto* label2 = form.findChild<QLabel*>("Label2");
    auto* timer = form.findChild<QTimer*>("Timer1");
    QVERIFY(label1 && label2 && timer);
    QCOMPARE(form.size(), QSize(161, 37));
    QCOMPARE(form.findChild<QWidget*>("Bevel1")->geometry(), QRect(4, 4, 153, 29));
    QCOMPARE(label1->text(), QString("Com1"));
    QVERIFY(!timer->isActive());

    // The form is driven through its ISearchWindow interface.
    ISearchWindow& window = form;
    window.ShowPort("COM3");
    QVERIFY(form.isVisible());
    QCOMPARE(label1->text(), QString("COM3"));
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 250);
    // Allows 2 pixels off the owner's centre, in x and y together.
    QVERIFY((form.frameGeometry().center() - owner.frameGeometry().center()).manhattanLength() <=
            2);

    // Five ticks show the whole cycle, starting wherever the program's counter stood.
    const QStringList cycle{"     ?", " .   ?", " ..  ?", " ... ?", " ... ?"};
    QStringList seen;
    for (int i = 0; i < 5; ++i) {
      // The tick slot is called directly rather than waiting for the 250 ms timer, so five ticks
      // take no time.
      QVERIFY(QMetaObject::invokeMethod(&form, "Timer1Timer"));
      seen << label2->text();
    }
    // The first frame seen must be one of the cycle's frames. indexOf finds only the first " ...
    // ?", so the rotation is checked from every offset below.
    const int start = int(cycle.indexOf(seen[0]));
    QVERIFY(start >= 0);
    bool rotation = false;
    // Example: with the counter at the third frame, the ticks show " ..  ?", " ... ?", " ... ?", "
    // ?", " .   ?", which match from offset 2.
    for (int offset = 0; offset < 5 && !rotation; ++offset) {
      rotation = true;
      for (int i = 0; i < 5; ++i) rotation = rotation && seen[i] == cycle[(offset + i) % 5];
    }
    QVERIFY2(rotation, qPrintable(seen.join('|')));

    window.ShowPort("COM123");
    // The dots must start to the right of the drawn port name and end inside the bevel, whose
    // right edge is 4 + 153 = 157.
    QVERIFY(label2->geometry().left() >=
            label1->geometry().left() + label1->fontMetrics().horizontalAdvance("COM123"));
    QVERIFY(label2->geometry().right() < 157);
    if (!qEnvironmentVariableIsEmpty("VARNEX_SHOTS"))
      form.grab().save(qEnvironmentVariable("VARNEX_SHOTS") + "/search_window.png");
    // Closing must both hide the form and stop the animation timer.
    window.CloseWindow();
    QVERIFY(!form.isVisible());
    QVERIFY(!timer->isActive());
  }
};

QTEST_MAIN(GuiPortsTest)
#include "gui_ports_test.moc"
