// The diagnostics window against simulated devices and bare lines on pseudo-terminals.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QAbstractTextDocumentLayout>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QtTest>

#include <unistd.h>

#include <filesystem>
#include <memory>

#include "Language.h"
#include "PortMap.h"
#include "PtyServer.h"
#include "QtHost.h"
#include "TestPaths.h"
#include "WindowCheck.h"
#include "misc_functions.h"
#include "zpt_diag_01.h"

using namespace varnex;
using namespace varnex::test;
using Bytes = std::vector<uint8_t>;

namespace {

// Long enough for the receive timer to have ticked at least once.
constexpr int TickWaitMs = 2 * TZptDiagMainForm::ReceiveIntervalMs + 100;

// Implements IUiPump by draining the Qt event queue, so anything that pumps messages through the
// host lets queued signals, timers and repaints run inside the test.
class TestPump : public IUiPump {
 public:
  void ProcessMessages() override { QCoreApplication::processEvents(); }
};

// Simulator options for a device that does not answer; searches use it for ports that must end in
// "not connected", as COM1 does in searchFindsTheSimulator.
sim::SimOptions Silent() {
  sim::SimOptions o;
  o.silent = true;
  return o;
}

// The window on a machine without serial hardware whose port map lists what the test adds.
struct Rig {
  // The initializer list follows the declaration order below: map needs dir's path, and the
  // prompter's callback appends to failures. Reordering the members would hand them objects not
  // yet constructed. A prompt the script does not expect lands in failures rather than stopping
  // the test, so each test ends by comparing failures with an empty list.
  Rig()
      : map(dir.File("ports.conf")),
        prompter([this](const std::string& m) { failures << Q(m); }),
        host(&prompter, &pump, &settings) {
    // An empty tty class directory, so the scan lists no sysfs entries; pseudo-terminals then
    // report "no sysfs entry" and the search's third line names this directory.
    std::filesystem::create_directories(dir.File("sys/class/tty"));
    // The search report's first line is built from this file and starts with "Testix 1 (Kernel ".
    WriteFileAtomic(dir.File("os-release"), "PRETTY_NAME=\"Testix 1\"\n");
    // The port list is filled when the window is built. Tests that add map entries which must
    // appear in the list call MakeForm again afterwards.
    MakeForm();
  }
  // A new window, as at program start.
  void MakeForm() {
    // make_unique builds the new window while the old one still exists; the assignment then
    // destroys the old one. The window gets the map plus sys and dev roots and an os-release path,
    // all inside the temporary directory.
    form = std::make_unique<TZptDiagMainForm>(
        DiagSetup{&map, {dir.File("sys"), dir.File("dev")}, {dir.File("os-release")}});
    form->show();
  }
  // The window is destroyed before any simulator is stopped, so a port it still holds is let go
  // while the simulator's terminal exists.
  ~Rig() {
    form.reset();
    for (auto& s : sims) s->Stop();
  }

  // The vector holds unique_ptrs, so the returned reference stays valid when later calls grow the
  // vector. A start error is recorded in failures rather than aborting. The port appears in the
  // map as "sim<number>" with the simulator's terminal path.
  sim::PtyServer& AddSim(int number, sim::SimOptions options = {}) {
    sims.push_back(std::make_unique<sim::PtyServer>(std::move(options), false));
    std::string error;
    if (!sims.back()->Start(&error)) failures << Q("simulator: " + error);
    map.Put(number, "sim" + std::to_string(number), sims.back()->TerminalPath(), "Simulator");
    sims.back()->RunInBackground();
    return *sims.back();
  }
  // Only one bare line is kept: a second call replaces raw and destroys the earlier RawLine, whose
  // map entry then names a path that no longer exists.
  RawLine& AddLine(int number) {
    raw = std::make_unique<RawLine>();
    map.Put(number, "raw", raw->Path(), "test line");
    return *raw;
  }

  // COM5, the legacy node ttyS4, which the kernel names its console; a terminal stands in for
  // it. Its node.
  std::string AddConsole() {
    // The map entry under 9 only creates and keeps the terminal. The tests open COM5, and their
    // expected lines name the dev/ttyS4 node, not the raw line's path.
    const RawLine& line = AddLine(9);
    std::filesystem::create_directories(dir.File("sys/class/tty/ttyS4"));
    std::filesystem::create_directories(dir.File("dev"));
    // The console flag is what consoleIsNeverOpened and memoSpeaksTheChosenLanguage rely on: the
    // window must refuse this node.
    if (!WriteFileAtomic(dir.File("sys/class/tty/ttyS4/console"), "Y\n"))
      failures << "console flag not written";
    const std::string node = dir.File("dev/ttyS4");
    // The symlink gives the node a real terminal behind it, so the refusal can only come from the
    // console flag and not from a missing device.
    std::filesystem::create_symlink(line.Path(), node);
    return node;
  }

  template <typename T>
  T* Child(const char* name) const {
    // A missing control stops the whole run with its name, instead of a later null dereference, if
    // a control's object name changes.
    T* child = form->findChild<T*>(name);
    if (!child) qFatal("no control %s", name);
    return child;
  }
  void Click(const char* button) { Child<QPushButton>(button)->click(); }
  // The user picks an item of the port list.
  void Choose(const QString& item) {
    auto* combo = Child<QComboBox>("ComboBox1");
    // findText returns -1 for an item not in the list; setCurrentIndex(-1) clears the selection
    // and activated then carries -1.
    const int index = combo->findText(item);
    combo->setCurrentIndex(index);
    // setCurrentIndex does not emit activated, which Qt sends only for user interaction. Emitting
    // it here runs the window's handler as a real pick would.
    emit combo->activated(index);
  }
  void Open(const QString& item) {
    Choose(item);
    // Button3 is the open button in these tests; Button6 closes.
    Click("Button3");
  }
  // An empty memo splits into one empty string. startsClosedWithEveryPortOffered expects {""}, and
  // other tests therefore find their first added line at index 1.
  QStringList Lines() const { return Child<QPlainTextEdit>("Memo1")->toPlainText().split('\n'); }
  // Called with a count taken before an action, this yields only the lines that action appended.
  QStringList LinesFrom(int first) const { return Lines().mid(first); }
  QStringList Enabled() const {
    QStringList names;
    // The fixed order here is the order of the returned list, so ClosedControls and OpenControls
    // must list names in this same order to compare equal.
    for (const char* name : {"Button1", "Button2", "ComboBox1", "Button3", "Button6", "Button4",
                             "Button5", "Button8", "Button7"})
      if (Child<QWidget>(name)->isEnabled()) names << name;
    return names;
  }
  bool TimerOn() const { return Child<QTimer>("Timer1")->isActive(); }
  // Screenshots are written only when VARNEX_SHOTS names a directory; without it the call does
  // nothing.
  void Shot(const QString& name) const {
    if (!qEnvironmentVariableIsEmpty("VARNEX_SHOTS"))
      form->grab().save(qEnvironmentVariable("VARNEX_SHOTS") + "/" + name + ".png");
  }

  TempDir dir;
  PortMap map;
  QStringList failures;
  ScriptedPrompter prompter;
  TestPump pump;
  MemorySettings settings;
  ScopedHost host;
  std::vector<std::unique_ptr<sim::PtyServer>> sims;
  std::unique_ptr<RawLine> raw;
  std::unique_ptr<TZptDiagMainForm> form;
};

// ClosedControls includes Button3, which is enabled only once a port has been picked. A freshly
// started window shows just the first three, as startsClosedWithEveryPortOffered checks.
const QStringList ClosedControls = {"Button1", "Button2", "ComboBox1", "Button3"};
const QStringList OpenControls = {"Button2", "Button6", "Button4", "Button5", "Button8", "Button7"};

// The line's text after "<ticks>:", or the line itself when it has no such prefix.
QString AfterTicks(const QString& line) {
  // Static, so the pattern is compiled once. For example "1234: trying to Connect" becomes "
  // trying to Connect"; the space after the colon stays. "Varnex connected at COM2" has no prefix
  // and is returned whole.
  static const QRegularExpression ticks("^\\d+:");
  const auto match = ticks.match(line);
  return match.hasMatch() ? line.mid(match.capturedLength()) : line;
}

}  // namespace

class GuiDiagTest : public QObject {
  Q_OBJECT

 private slots:
  void startsClosedWithEveryPortOffered() {
    Rig rig;
    // Number 23 is above the fixed COM1 to COM20 range, so the list must show it after COM20. The
    // form is rebuilt because the list is read at construction.
    rig.map.Put(23, "adapter", "/dev/null", "mapped above COM20");
    rig.MakeForm();
    QCOMPARE(rig.form->windowTitle(), QString("Varnex - Diagnose"));
    QCOMPARE(rig.form->size(), QSize(461, 327));
    auto* combo = rig.Child<QComboBox>("ComboBox1");
    QStringList items;
    for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
    QStringList expected{"?"};
    for (int n = 1; n <= 20; ++n) expected << QString("COM%1").arg(n);
    // Expected list: "?", COM1 through COM20, then COM23, with no entries for 21 and 22.
    QCOMPARE(items, expected << "COM23");
    QCOMPARE(combo->currentText(), QString("?"));
    QCOMPARE(rig.Lines(), QStringList{""});
    QCOMPARE(rig.Child<QLabel>("Label1")->text(), QString("aktuell : geschlossen"));
    QCOMPARE(rig.Enabled(), (QStringList{"Button1", "Button2", "ComboBox1"}));
    QVERIFY(!rig.TimerOn());

    // Choosing "?" first leaves Button3 disabled. Once a real port has been picked, going back to
    // "?" does not disable it again.
    rig.Choose("?");
    QVERIFY(!rig.Child<QPushButton>("Button3")->isEnabled());
    rig.Choose("COM23");
    QVERIFY(rig.Child<QPushButton>("Button3")->isEnabled());
    rig.Choose("?");
    QVERIFY2(rig.Child<QPushButton>("Button3")->isEnabled(), "never disabled by the list");

    // Every caption fits its control in the window's font.
    for (auto* button : rig.form->findChildren<QPushButton*>()) {
      // '&' only marks a keyboard shortcut and is not drawn, so it is removed before measuring; 10
      // pixels are kept as margin.
      const QString text = button->text().remove('&');
      QVERIFY2(button->fontMetrics().horizontalAdvance(text) + 10 <= button->width(),
               qPrintable(text));
      // Only direct siblings are compared; each button must not overlap any of them and must lie
      // inside its parent.
      for (auto* other : button->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        QVERIFY2(other == button || !other->geometry().intersects(button->geometry()),
                 qPrintable(text + " overlaps " + other->objectName()));
      QVERIFY(button->parentWidget()->rect().contains(button->geometry()));
    }
    auto* label = rig.Child<QLabel>("Label1");
    QFont bold = label->font();
    bold.setBold(true);
    // The open state shows a bold and longer label, so its width is measured bold even though the
    // window starts closed.
    QVERIFY(QFontMetrics(bold).horizontalAdvance("aktuell : geöffnet") <= label->width());
    QVERIFY(label->geometry().right() < rig.Child<QWidget>("GroupBox1")->width());
    rig.Shot("diag_start");
  }

  // Closed and open, with a long report in the memo: no text cut, no control over another,
  // every text readable in the desktop's colours (the open label's green too).
  void looks() {
    // The theme is applied before the Rig is built, so the window is made in the desktop's
    // colours.
    UseThemeOfEnvironment();
    Rig rig;
    rig.AddLine(2);
    QStringList faults = WindowFaults(*rig.form, "closed");
    rig.Open("COM2");
    // Lets layout and painting catch up with the open state before its faults are collected.
    QApplication::processEvents();
    faults << WindowFaults(*rig.form, "open");
    rig.Shot("diag_looks_open");
    rig.Click("Button6");
    faults << WindowFaults(*rig.form, "closed again");
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join("\n")));
    QCOMPARE(rig.failures, QStringList());
  }

  void searchFindsTheSimulator() {
    Rig rig;
    // COM1 stays silent and COM2 answers, so the search must try COM1, give up and then find COM2.
    rig.AddSim(1, Silent());
    auto& device = rig.AddSim(2);
    rig.Click("Button1");

    const QStringList lines = rig.Lines();
    QVERIFY2(lines.value(0).startsWith("Testix 1 (Kernel "), qPrintable(lines.value(0)));
    QCOMPARE(lines.value(1), QString(""));
    QCOMPARE(lines.value(2), Q("Opened '" + rig.dir.File("sys") + "/class/tty' ..."));
    QVERIFY2(lines.value(3).startsWith("COM1 = /dev/pts/"), qPrintable(lines.value(3)));
    QVERIFY2(lines.value(3).contains(": pseudo-terminal, no sysfs entry, crw"),
             qPrintable(lines.value(3)));
    QVERIFY(lines.value(4).startsWith("COM2 = /dev/pts/"));
    QCOMPARE(lines.value(5), QString(""));
    // Everything before the first "trying to Connect" line is the scan; the tick prefixes of the
    // rest are stripped before comparing.
    const int search = static_cast<int>(lines.indexOf(QRegularExpression(".*trying to Connect.*")));
    QVERIFY2(search > 6, "the scan's lines come before the search");
    QStringList tail;
    for (const auto& line : lines.mid(search)) tail << AfterTicks(line);
    QCOMPARE(tail, (QStringList{" trying to Connect Varnex at COM1", "   not connected",
                                " disconnecting Varnex ...", " trying to Connect Varnex at COM2",
                                "Varnex found at COM2", " disconnecting Varnex ...", "",
                                "Varnex connected at COM2", ""}));
    // A successful search selects the found port but leaves it closed, with the timer off.
    QCOMPARE(rig.Child<QComboBox>("ComboBox1")->currentText(), QString("COM2"));
    QCOMPARE(rig.Enabled(), ClosedControls);
    QVERIFY(!rig.form->Link().Port.IsOpen());
    // The answering simulator's EotCount must be exactly 1 after the whole search.
    QCOMPARE(device.WithDevice([](sim::SimDevice& d) { return d.EotCount(); }), 1);
    QVERIFY(!rig.TimerOn());
    rig.Shot("diag_search");
    QCOMPARE(rig.failures, QStringList());
  }

  void searchWithNothingAnswering() {
    Rig rig;
    rig.AddSim(1, Silent());
    // COM4 is picked before the search; after a search with no answer, the list is back on "?".
    rig.Choose("COM4");
    rig.Click("Button1");
    // The last four lines: the final disconnect, then an empty line, the summary and another empty
    // line.
    const QStringList last = rig.Lines().mid(rig.Lines().size() - 4);
    QCOMPARE(AfterTicks(last[0]), QString(" disconnecting Varnex ..."));
    QCOMPARE(last.mid(1), (QStringList{"", "No Varnex connected !", ""}));
    QVERIFY(!rig.Lines().filter(QRegularExpression("^\\d+:   not connected$")).isEmpty());
    QCOMPARE(rig.Child<QComboBox>("ComboBox1")->currentText(), QString("?"));
    QCOMPARE(rig.failures, QStringList());
  }

  void openAndCloseChangeTheState() {
    Rig rig;
    const RawLine& raw = rig.AddLine(3);
    rig.Open("COM3");
    const QStringList lines = rig.Lines();
    // Index 0 is the memo's initial empty line. 1 + 3 + 18 + 1 = 23 lines: that empty line, three
    // header lines, eighteen terminal settings from OSpeed at index 4 to VTIME at index 12 and
    // beyond, and the closing "OK" line.
    QCOMPARE(lines.value(1), QString("öffne Com3..."));
    QCOMPARE(lines.value(2), Q("Com3 – " + raw.Path() + ", test line"));
    QCOMPARE(lines.value(3),
             QString("LineStatus: (no modem lines) , raise RTS -> (no modem lines) "));
    QCOMPARE(lines.value(4), QString("OSpeed:     9600"));
    QCOMPARE(lines.value(12), QString("VTIME:      0"));
    QCOMPARE(lines.size(), 1 + 3 + 18 + 1);
    QCOMPARE(lines.last(), QString("öffne Com3...   OK"));
    auto* label = rig.Child<QLabel>("Label1");
    QCOMPARE(label->text(), QString("aktuell : geöffnet"));
    QVERIFY(label->font().bold());
    // Green (0,128,0) for the open label, plain black once it is closed again.
    QCOMPARE(label->palette().color(QPalette::WindowText), QColor(0, 128, 0));
    QCOMPARE(rig.Enabled(), OpenControls);
    QVERIFY(rig.TimerOn());
    QVERIFY(rig.form->Link().Port.IsOpen());
    rig.Shot("diag_open");

    rig.Click("Button6");
    QCOMPARE(rig.Lines().last(), QString("schliesse Com3...   OK"));
    QCOMPARE(label->text(), QString("aktuell : geschlossen"));
    QVERIFY(!label->font().bold());
    QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::black));
    QCOMPARE(rig.Enabled(), ClosedControls);
    QVERIFY(!rig.TimerOn());
    QVERIFY(!rig.form->Link().Port.IsOpen());
    QCOMPARE(rig.failures, QStringList());
  }

  void receivedBytesBecomeLines_data() {
    QTest::addColumn<QList<QByteArray>>("ticks");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("one line") << QList<QByteArray>{"AB\r\n"} << QStringList{"AB"};
    QTest::newRow("split over two ticks") << QList<QByteArray>{"A", "B\r\n"} << QStringList{"AB"};
    // An ACK byte (0x06) is reported at once as its own line, before the half-received "AB" is
    // complete.
    QTest::newRow("ACK inside a line")
        << QList<QByteArray>{"A\x06", "B\r\n"} << QStringList{"Received ACK", "AB"};
    QTest::newRow("NAK") << QList<QByteArray>{"\x15"} << QStringList{"Received NAK"};
    // Bytes without a line end stay pending, so nothing is shown.
    QTest::newRow("no line end yet") << QList<QByteArray>{"AB"} << QStringList{};
    QTest::newRow("two lines, bare LF") << QList<QByteArray>{"1\n2\r\n"} << QStringList{"1", "2"};
    // Bytes are decoded as Windows-1252: 0xFC and 0xDF appear as ü and ß.
    QTest::newRow("Windows-1252") << QList<QByteArray>{"Gr\xfc\xdf\n"} << QStringList{"Grüß"};
    QTest::newRow("control bytes")
        << QList<QByteArray>{QByteArray("x\x01\x1b[0m\x00\x7f\x81\n", 10)}
        << QStringList{"x<SOH><ESC>[0m<NUL><DEL><81>"};
    // A single tick carrying more than 1023 bytes must still end up as one whole line.
    QTest::newRow("more than 1023 bytes in one tick")
        << QList<QByteArray>{QByteArray(1500, 'x') + "\n"} << QStringList{QString(1500, 'x')};
  }
  void receivedBytesBecomeLines() {
    QFETCH(QList<QByteArray>, ticks);
    QFETCH(QStringList, lines);
    Rig rig;
    RawLine& line = rig.AddLine(2);
    rig.Open("COM2");
    // Counted after the open, so only lines produced by received bytes are compared.
    const int before = static_cast<int>(rig.Lines().size());
    for (const auto& bytes : ticks) {
      line.Send(Bytes(bytes.begin(), bytes.end()));
      // Waiting past two receive intervals lets each chunk arrive in a separate tick. This is what
      // makes "split over two ticks" join "A" and "B\r\n" across timer runs.
      QTest::qWait(TickWaitMs);
    }
    QTRY_COMPARE(rig.LinesFrom(before), lines);
    // Every line is seen whole: long ones wrap instead of running off to the side.
    auto* memo = rig.Child<QPlainTextEdit>("Memo1");
    QApplication::processEvents();
    // A horizontal scroll range of 0 means no line is wider than the view, so long lines wrap.
    QCOMPARE(memo->horizontalScrollBar()->maximum(), 0);
    const QTextBlock last = memo->document()->lastBlock();
    // Asking for the bounding rect lays the block out, so lineCount below is meaningful.
    memo->document()->documentLayout()->blockBoundingRect(last);  // lays the block out
    // Only blocks longer than 100 characters must wrap, e.g. the 1500-x row.
    if (last.length() > 100) QVERIFY(last.layout()->lineCount() >= 2);
  }

  void sendButtonsWriteOneByte_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("byte");
    QTest::addColumn<QString>("line");
    QTest::newRow("ENQ") << "Button4" << 0x05 << "Sende ENQ ...";
    QTest::newRow("END") << "Button5" << 0x04 << "Sende END ...";
    QTest::newRow("logging mode") << "Button7" << 0x6C << "Sende 'l' ...";
  }
  void sendButtonsWriteOneByte() {
    QFETCH(QString, button);
    QFETCH(int, byte);
    QFETCH(QString, line);
    Rig rig;
    RawLine& raw = rig.AddLine(5);
    rig.Open("COM5");
    // Opening writes nothing to the line, so the single byte checked after the click comes from
    // the button alone.
    QCOMPARE(raw.Received(100), Bytes{});
    rig.Click(qPrintable(button));
    QCOMPARE(raw.Received(300), Bytes{static_cast<uint8_t>(byte)});
    QCOMPARE(rig.Lines().last(), line);
  }

  void portHeldByAnotherProgram() {
    Rig rig;
    rig.AddLine(3);
    // A second TComPort on the same map holds COM3 first, so the window's own open must fail.
    TComPort other;
    other.SetPortMap(&rig.map);
    other.PortNumber = 3;
    QVERIFY(other.Open());
    rig.Open("COM3");
    const QStringList lines = rig.LinesFrom(1);
    // Only the two header lines appear, then "Error" and a fourth line naming the other program;
    // no settings dump.
    QCOMPARE(lines.mid(0, 3), (QStringList{"öffne Com3...", Q("Com3 – " + rig.raw->Path() +
                                                              ", test line"),
                                           "öffne Com3...   Error"}));
    QCOMPARE(lines.size(), 4);
    QVERIFY2(lines[3].contains("von einem anderen Programm benutzt"), qPrintable(lines[3]));
    QCOMPARE(rig.Child<QLabel>("Label1")->text(), QString("aktuell : geschlossen"));
    QCOMPARE(rig.Enabled(), ClosedControls);
    QVERIFY(!rig.TimerOn());
    QCOMPARE(rig.failures, QStringList());
  }

  void refusedLineSettingsLeaveThePortClosed() {
    Rig rig;
    rig.AddLine(3);
    // An unsupported speed makes the settings step fail with EINVAL, which the prompter must show
    // as a message box.
    rig.form->Link().Port.Baudrate = 12345;  // no such speed
    rig.prompter.Expect("Could not SetCommState (" + std::to_string(EINVAL) + ") !");
    rig.Open("COM3");
    QCOMPARE(rig.LinesFrom(1), (QStringList{"öffne Com3...", Q("Com3 – " + rig.raw->Path() +
                                                               ", test line"),
                                            "öffne Com3...   Error"}));
    QVERIFY(!rig.form->Link().Port.IsOpen());
    QCOMPARE(rig.Enabled(), ClosedControls);
    rig.prompter.VerifyAllShown();
    QCOMPARE(rig.failures, QStringList());
  }

  // Search, open, ENQ, version, ENQ again, save: what a user does with the device.
  void userSessionAgainstTheSimulator() {
    Rig rig;
    rig.AddSim(1);
    rig.Click("Button1");
    // The search ends with an empty line, so the success line is second from last.
    QCOMPARE(rig.Lines().mid(rig.Lines().size() - 2, 1), QStringList{"Varnex connected at COM1"});
    rig.Click("Button3");
    QCOMPARE(rig.Lines().last(), QString("öffne Com1...   OK"));
    rig.Click("Button4");
    QCOMPARE(rig.Lines().last(), QString("Sende ENQ ..."));
    QTRY_COMPARE(rig.Lines().last(), QString("Received ACK"));

    rig.Click("Button8");
    // The version query reports 2.5 and leaves the manually opened port, the timer and the
    // controls as they were.
    QCOMPARE(rig.Lines().last(), QString("Actual Firmware-Version : 2.5"));
    QVERIFY2(rig.form->Link().Port.IsOpen(), "the manual session keeps its port");
    QVERIFY(rig.TimerOn());
    QCOMPARE(rig.Enabled(), OpenControls);
    QCOMPARE(rig.Child<QLabel>("Label1")->text(), QString("aktuell : geöffnet"));
    rig.Click("Button4");
    QTRY_COMPARE(rig.Lines().last(), QString("Received ACK"));
    rig.Shot("diag_session");

    const std::string file = rig.dir.File("log.txt");
    // The scripted dialog returns this path. Its default name, filter and extension are checked,
    // and the saved file must equal the memo's lines, each ended by '\n'.
    rig.prompter.ExpectFileDialog(file);
    rig.Click("Button2");
    const auto dialogs = rig.prompter.FileDialogs();
    QCOMPARE(dialogs.size(), size_t{1});
    QCOMPARE(dialogs[0].fileName, std::string("search_ruvolt.txt"));
    QCOMPARE(dialogs[0].filter, std::string("Textfile|*.txt"));
    QCOMPARE(dialogs[0].defaultExt, std::string("txt"));
    std::string saved;
    QVERIFY(ReadFileBytes(file, saved));
    QCOMPARE(Q(saved), rig.Lines().join('\n') + "\n");

    // Saving into a missing folder must show the German error box with caption "Varnex - Error".
    rig.prompter.ExpectFileDialog(rig.dir.File("no/such/folder/log.txt"));
    rig.prompter.ExpectContaining("konnte nicht gespeichert werden", "Varnex - Error");
    rig.Click("Button2");
    // A dialog answered with nullopt stands for cancelling; no further box is expected, which
    // VerifyAllShown confirms.
    rig.prompter.ExpectFileDialog(std::nullopt);
    rig.Click("Button2");
    rig.prompter.VerifyAllShown();
    QCOMPARE(rig.failures, QStringList());
  }

  void versionQueryFailures_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("box");  // message box text, caption after "|"
    QTest::addColumn<bool>("dumped");  // the query's dump lines and the German failure text
    // An extra reply byte shows no box but still dumps the reply and prints the German failure
    // line.
    QTest::newRow("reply one byte long") << "extra byte"
                                         << "" << true;
    QTest::newRow("reply cut short")
        << "cut"
        << "Checksum error while receiving data burst!|receive" << true;
    // A silent device gets no wake-up answer: a box appears, but nothing is added to the memo.
    QTest::newRow("no answer to the wake-up") << "silent"
                                              << "No answer from device !|Connect v24" << false;
  }
  void versionQueryFailures() {
    QFETCH(QString, fault);
    QFETCH(QString, box);
    QFETCH(bool, dumped);
    Rig rig;
    auto& device = rig.AddSim(1);
    rig.Open("COM1");
    // Faults are set after the open, so opening works normally and only the version query meets
    // them.
    device.WithDevice([&](sim::SimDevice& d) {
      d.Options().replyExtraByte = fault == "extra byte";
      d.Options().cutReplyBytes = fault == "cut" ? 2 : 0;
      d.Options().silent = fault == "silent";
    });
    // An empty box means no message box is expected; otherwise text and caption are split at '|'.
    if (!box.isEmpty()) rig.prompter.Expect(S(box.section('|', 0, 0)), S(box.section('|', 1)));
    const int before = static_cast<int>(rig.Lines().size());
    rig.Click("Button8");
    const QStringList added = rig.LinesFrom(before);
    if (dumped) {
      QCOMPARE(added.size(), 3);
      QVERIFY2(added[0].startsWith("got "), qPrintable(added[0]));
      QVERIFY2(added[1].startsWith("0x"), qPrintable(added[1]));
      QCOMPARE(added[2], QString("fehler bei get_version_info!"));
    } else {
      QCOMPARE(added, QStringList());
    }
    QVERIFY2(rig.form->Link().Port.IsOpen(), "the manual session keeps its port");
    QCOMPARE(rig.Enabled(), OpenControls);
    rig.prompter.VerifyAllShown();
    QCOMPARE(rig.failures, QStringList());
  }

  // A search ends with one line for each port it could not use.
  void searchSumsUpTheUnusablePorts() {
    Rig rig;
    rig.AddSim(1, Silent());
    const RawLine& raw = rig.AddLine(3);
    TComPort other;
    other.SetPortMap(&rig.map);
    other.PortNumber = 3;
    // COM1 stays silent and COM3 is held elsewhere; the search's last line names COM3's path and
    // the reason.
    QVERIFY(other.Open());
    rig.Click("Button1");
    const QStringList lines = rig.Lines();
    const QString last = lines.last();
    QCOMPARE(lines.mid(lines.size() - 4, 3), (QStringList{"", "No Varnex connected !", ""}));
    QVERIFY2(last.startsWith(Q("nicht verwendbar: COM3 – " + raw.Path() + ": ")), qPrintable(last));
    QVERIFY2(last.contains("von einem anderen Programm benutzt"), qPrintable(last));
  }

  // The manual open goes through the same refusal as every other open.
  void consoleIsNeverOpened() {
    Rig rig;
    const std::string node = rig.AddConsole();
    // The expected lines show the refusal as a failed open followed by the console message, with
    // the controls back in their closed state.
    rig.Open("COM5");
    QCOMPARE(rig.LinesFrom(1), (QStringList{"öffne Com5...", Q("Com5 – " + node),
                                            "öffne Com5...   Error",
                                            Q(node + " ist die Systemkonsole und wird nicht "
                                                     "geöffnet.")}));
    QCOMPARE(rig.Enabled(), ClosedControls);
    QCOMPARE(rig.failures, QStringList());
  }

  // The memo's lines put together around the port's number and node in the window's language;
  // the saved protocol keeps the German lines.
  void memoSpeaksTheChosenLanguage_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QStringList>("lines");  // $ = the console's node
    QTest::newRow("German") << int(Language::German)
                            << QStringList{"öffne Com5...", "Com5 – $", "öffne Com5...   Error",
                                           "$ ist die Systemkonsole und wird nicht geöffnet."};
    QTest::newRow("English") << int(Language::English)
                             << QStringList{"opening Com5...", "Com5 – $",
                                            "opening Com5...   Error",
                                            "$ is the system console and is not opened."};
    QTest::newRow("Italian") << int(Language::Italian)
                             << QStringList{"apertura Com5...", "Com5 – $",
                                            "apertura Com5...   Errore",
                                            "$ è la console di sistema e non viene aperta."};
  }
  void memoSpeaksTheChosenLanguage() {
    QFETCH(int, language);
    QFETCH(QStringList, lines);
    // The language is set before the Rig so the window is built in it. It is reset to German
    // before any comparison, so a failing compare does not leave later tests in another language.
    UseLanguage(static_cast<Language>(language));
    Rig rig;
    const std::string node = rig.AddConsole();
    rig.Open("COM5");
    rig.Shot(QString("diag_refused_%1").arg(QTest::currentDataTag()));
    const QStringList shown = rig.LinesFrom(1);
    const std::string file = rig.dir.File("protokoll.txt");
    rig.prompter.ExpectFileDialog(file);
    rig.Click("Button2");
    UseLanguage(Language::German);
    // Each "$" in the expected lines becomes the console's node.
    for (QString& line : lines) line.replace("$", Q(node));
    QCOMPARE(shown, lines);
    std::string saved;
    QVERIFY(ReadFileBytes(file, saved));
    // Whatever the window's language, the saved protocol must end with the German lines.
    QVERIFY2(Q(saved).endsWith("öffne Com5...   Error\n" + Q(node) +
                               " ist die Systemkonsole und wird nicht geöffnet.\n"),
             saved.c_str());
    QCOMPARE(rig.failures, QStringList());
  }

  // The search's English lines read in the window's language (the German window shows them as
  // they are), after the same tick counts; the saved protocol keeps them as they are.
  void searchSpeaksTheChosenLanguage_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QStringList>("lines");
    const QStringList english{" trying to Connect Varnex at COM2", "Varnex found at COM2",
                              " disconnecting Varnex ...",         "",
                              "Varnex connected at COM2",          ""};
    QTest::newRow("German") << int(Language::German) << english;
    QTest::newRow("English") << int(Language::English) << english;
    QTest::newRow("Italian") << int(Language::Italian)
                             << QStringList{" tentativo di connessione al Varnex su COM2",
                                            "Varnex trovato su COM2",
                                            " disconnessione dal Varnex ...",
                                            "",
                                            "Varnex collegato su COM2",
                                            ""};
  }
  void searchSpeaksTheChosenLanguage() {
    QFETCH(int, language);
    QFETCH(QStringList, lines);
    UseLanguage(static_cast<Language>(language));
    Rig rig;
    rig.AddSim(2);
    rig.Click("Button1");
    rig.Shot(QString("diag_search_%1").arg(QTest::currentDataTag()));
    const QStringList shown = rig.Lines();
    const std::string file = rig.dir.File("protokoll.txt");
    rig.prompter.ExpectFileDialog(file);
    rig.Click("Button2");
    UseLanguage(Language::German);
    // The search is located by its first ticked line ending in COM2, which is valid in every
    // language row.
    const qsizetype search = shown.indexOf(QRegularExpression("^\\d+: .*COM2$"));
    QVERIFY2(search > 0, qPrintable(shown.join('\n')));
    QStringList tail;
    for (const QString& line : shown.mid(search)) tail << AfterTicks(line);
    QCOMPARE(tail, lines);
    std::string saved;
    QVERIFY(ReadFileBytes(file, saved));
    // The saved file must hold the English search lines with their tick prefixes and the two
    // trailing empty lines.
    QVERIFY2(QRegularExpression("\n\\d+: trying to Connect Varnex at COM2\n\\d+:Varnex found at "
                                "COM2\n\\d+: disconnecting Varnex \\.\\.\\.\n\nVarnex "
                                "connected at COM2\n\n$")
                 .match(Q(saved))
                 .hasMatch(),
             saved.c_str());
    QCOMPARE(rig.failures, QStringList());
  }

  // Someone takes the port while the query has it: the manual session says it lost it.
  void reopenAfterTheVersionQueryFails() {
    // The stand-in program opens the terminal while the query holds it exclusively: only root may.
    if (geteuid() != 0) QSKIP("needs root to open a terminal held exclusively");
    Rig rig;
    auto& device = rig.AddSim(1);
    rig.Open("COM1");
    const int before = static_cast<int>(rig.Lines().size());
    std::unique_ptr<Holder> other;
    // The zero-delay timer fires only once events are processed after the click starts, so the
    // Holder takes the terminal while the version query has it.
    QTimer::singleShot(0, [&] { other = std::make_unique<Holder>(device.TerminalPath(), false); });
    rig.Click("Button8");
    const QStringList added = rig.LinesFrom(before);
    QVERIFY2(added.size() >= 3, qPrintable(added.join('\n')));
    // The last three added lines are the reopen attempt, its error and a line naming the process
    // that holds the terminal.
    QCOMPARE(added.mid(added.size() - 3, 2),
             (QStringList{"öffne Com1...", "öffne Com1...   Error"}));
    QVERIFY2(added.last().contains("sleep (PID"), qPrintable(added.last()));
    QCOMPARE(rig.Enabled(), ClosedControls);
    QVERIFY(!rig.TimerOn());
  }

  // An adapter plugged in while the window is open shows its device file within a second.
  void portListFollowsThePluggedAdapter() {
    Rig rig;
    RawLine line;
    std::filesystem::create_directories(rig.dir.File("dev"));
    const std::string node = rig.dir.File("dev/ttyACM0");
    // COM23 maps to a node that does not exist yet; the list's second column stays empty until it
    // does.
    rig.map.Put(23, "adapter", node, "Varnex USB adapter");
    rig.MakeForm();
    auto* combo = rig.Child<QComboBox>("ComboBox1");
    const int row = combo->findText("COM23");
    QCOMPARE(combo->model()->index(row, 1).data().toString(), QString());
    std::filesystem::create_symlink(line.Path(), node);
    // Within a second of the symlink appearing, the column shows the node and its description;
    // removing the node must empty it again within the same time.
    QTRY_COMPARE_WITH_TIMEOUT(combo->model()->index(row, 1).data().toString(),
                              Q(node + ", Varnex USB adapter"), 1000);
    if (!qEnvironmentVariableIsEmpty("VARNEX_SHOTS")) {
      // The popup is shown only to grab a screenshot and is hidden again straight away.
      combo->showPopup();
      combo->view()->window()->grab().save(qEnvironmentVariable("VARNEX_SHOTS") +
                                           "/diag_port_list.png");
      combo->hidePopup();
    }
    std::filesystem::remove(node);
    QTRY_COMPARE_WITH_TIMEOUT(combo->model()->index(row, 1).data().toString(), QString(), 1000);
  }

  void unpluggedDeviceEndsTheOpenState() {
    Rig rig;
    auto& device = rig.AddSim(1);
    rig.Open("COM1");
    // Hanging up the simulator stands for unplugging the adapter. The window must report it and
    // close the port on its own, ending in the closed controls with the timer off.
    device.HangUp();
    QTRY_COMPARE(
        rig.Lines().mid(rig.Lines().size() - 2),
        (QStringList{"Com1: Gerät getrennt (Adapter abgezogen?)", "schliesse Com1...   OK"}));
    QCOMPARE(rig.Enabled(), ClosedControls);
    QVERIFY(!rig.TimerOn());
  }
};

// QTEST_MAIN creates the QApplication and runs each private slot in turn; a slot named with _data
// supplies the rows its partner slot fetches.
QTEST_MAIN(GuiDiagTest)
#include "gui_diag_test.moc"
