// The alarm log viewer: the demonstration records, the details of a clicked line with their
// colours and hints, saving the list, and the list refill button.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

#include "AlarmLog_Form_Unit.h"
#include "Language.h"
#include "LogRecordFixture.h"
#include "QtHost.h"
#include "ScriptedPrompter.h"
#include "TestPaths.h"
#include "WindowCheck.h"
#include "misc_functions.h"

using namespace varnex;

namespace {

// Clicks the centre of the row's rectangle through the viewport, where visualItemRect places it,
// so the list selects the row by a real mouse press and the form's click handling runs.
void ClickRow(QListWidget* list, int row) {
  const QRect rect = list->visualItemRect(list->item(row));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
}

// The colour painted in the field beside its text.
QColor Background(QLineEdit* field) {
  // Samples the pixel four points from the left edge at half height, which lies in the padding
  // before the text, so the painted background is read rather than a glyph.
  const QImage image = field->grab().toImage();
  return image.pixelColor(4, image.height() / 2);
}

// Gives the prompter a failure function that reports an unexpected or missing prompt as a Qt test
// failure carrying its message.
test::ScriptedPrompter::FailureFn QtFailure() {
  return [](const std::string& message) { QFAIL(message.c_str()); };
}

}  // namespace

class GuiAlarmLogTest : public QObject {
  Q_OBJECT

 private:
  // Aborts the whole run when a named control is absent, so no later step uses a null pointer.
  template <typename T>
  static T* Child(QWidget& form, const char* name) {
    auto* child = form.findChild<T*>(name);
    if (!child) qFatal("no control %s", name);
    return child;
  }
  // The five detail fields in a fixed order (date, arrow, number, purpose, DTMF), the order in
  // which the rows of details_data list their expected texts.
  static QStringList Fields(QWidget& form) {
    QStringList texts;
    for (const char* name : {"DateEdit", "ArrowEdit", "NumberEdit", "PurposeEdit", "DtmfEdit"})
      texts << Child<QLineEdit>(form, name)->text();
    return texts;
  }

 private slots:
  void looksAsDesigned() {
    // Called before the form is built so every check below runs in the theme and language the
    // environment picks.
    test::UseThemeOfEnvironment();
    TAlarmLog_Form form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.windowTitle(), test::InLanguage("varnex::TAlarmLog_Form", "Alarm Logbuch"));
    // Unequal minimum and maximum sizes mean the window can be resized, which the loop over two
    // sizes below relies on.
    QVERIFY(form.minimumSize() != form.maximumSize());
    QCOMPARE(Child<QWidget>(form, "Panel1")->height(), 84);
    auto* list = Child<QListWidget>(form, "ListBox1");
    auto* button2 = Child<QPushButton>(form, "Button2");
    // Button2 is a child of the list itself, so its geometry is in the list's coordinates and must
    // stay inside the list's rectangle.
    QCOMPARE(button2->parentWidget(), list);
    QVERIFY(list->rect().contains(button2->geometry()));
    QCOMPARE(Child<QPushButton>(form, "SpeichernButton")->text(),
             test::InLanguage("varnex::TAlarmLog_Form", "&Speichern"));
    QCOMPARE(Child<QPushButton>(form, "SchliessenButton")->text(),
             test::InLanguage("varnex::TAlarmLog_Form", "S&chliessen"));
    QStringList labels;
    for (auto* label : form.findChildren<QLabel*>()) {
      labels << label->text();
      QVERIFY(label->fontMetrics().horizontalAdvance(label->text()) <= label->width());
    }
    QStringList expected;
    for (const char* german : {"DTMF Eingabe:", "Datum:", "TelNo:", "Zweck:"})
      expected << test::InLanguage("varnex::TAlarmLog_Form", german);
    // Both lists are sorted so the order in which findChildren returns the labels does not matter.
    labels.sort();
    expected.sort();
    QCOMPARE(labels, expected);
    // A row is clicked first so the fields hold texts whose widths can be measured.
    ClickRow(list, 3);
    for (auto* field : form.findChildren<QLineEdit*>())
      QVERIFY2(field->fontMetrics().horizontalAdvance(field->text()) < field->width(),
               qPrintable(field->objectName()));
    // The button never hides a line: not at this size, nor in a small window scrolled down.
    QStringList faults;
    const QSize designed = form.size();
    // The designed size and a small 420x220 window; in each, the list is scrolled to its end so
    // the last line sits where the button is.
    for (const QSize size : {designed, QSize(420, 220)}) {
      form.resize(size);
      QApplication::processEvents();
      list->scrollToBottom();
      // The row rectangle is in viewport coordinates; shifting it by the viewport's position puts
      // it in the list's coordinates, the same as Button2's geometry.
      const QRect last = list->visualItemRect(list->item(list->count() - 1))
                             .translated(list->viewport()->pos());
      QVERIFY2(!last.intersects(button2->geometry()), qPrintable(QString::number(size.height())));
      QVERIFY(list->rect().contains(button2->geometry()));
      // Each size's faults are prefixed with the size, for example "420x220: ", so a failure names
      // the layout that caused it.
      faults << test::WindowFaults(form, QString("%1x%2").arg(size.width()).arg(size.height()));
    }
    form.resize(designed);
    QApplication::processEvents();
    // Back at the designed size and scrolled to the top, every row has a rectangle ClickRow can
    // reach.
    list->scrollToTop();
    for (int row = 0; row < list->count(); ++row) {  // every arrow colour with readable text
      ClickRow(list, row);
      faults << test::WindowFaults(form, "row " + QString::number(row));
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join("\n")));
    test::SaveShot(form, "alarmlog");
  }

  void showListsTheDemonstrationRecords() {
    TAlarmLog_Form form;
    // One record is put in the buffer before showing; the four lines found afterwards show that
    // showing the form replaces the buffer with the demonstration records.
    form.LogBuffer[0] = test::LogRecord(8, "1", 0, 0);
    form.LogCount = 1;
    form.show();
    auto* list = Child<QListWidget>(form, "ListBox1");
    QCOMPARE(form.LogCount, size_t{4});
    QCOMPARE(list->count(), 4);
    QCOMPARE(list->item(1)->text(),
             QString("11.07.2003 - 12:31:04 : alarm signalling input 2: call '040987654', "
                     "connection failed"));
    QCOMPARE(list->item(3)->text(),
             QString("13.07.2003 - 12:31:04 : incoming call from '040987654', DTMF-Code *20# "
                     "passed"));
    QCOMPARE(Fields(form), QStringList({"", "", "", "", ""}));

    // With no line selected a click shows nothing.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      QPoint(10, list->viewport()->height() - 5));
    // Clicking five points above the viewport's bottom, below the last line, hits no item, so no
    // row becomes current.
    QCOMPARE(list->currentRow(), -1);
    QCOMPARE(Fields(form), QStringList({"", "", "", "", ""}));

    // Button2 lists the demonstration records again.
    form.LogBuffer[0] = test::LogRecord(16, "", 1, 0);
    form.LogCount = 1;
    // ListRecords lists the buffer exactly as it stands, here one line, so the return to four
    // lines can only come from the button.
    form.ListRecords();
    QCOMPARE(list->count(), 1);
    QTest::mouseClick(Child<QPushButton>(form, "Button2"), Qt::LeftButton);
    QCOMPARE(list->count(), 4);
  }

  // Each row gives a record's kind, its number, its DTMF code and what clicking it must show: the
  // five fields, the arrow's colour and the two tool tips.
  void details_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("number");
    QTest::addColumn<int>("dtmf");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QColor>("arrowColour");
    QTest::addColumn<QString>("arrowHint");
    QTest::addColumn<QString>("dtmfHint");
    // Every expected row starts with this date, the one carried by the records LogRecord builds
    // here.
    const QString date = "05.03.2004 - 09:07:02";
    QTest::newRow("alarm call answered")
        << 3 << "030123" << 0
        << QStringList({date, "-->", "030123", "Alarmbenachrichtung Alarmeingang 1", ""})
        << QColor(0x2F, 0xBD, 0x03) << "ausgehender Ruf angenommen"
        << "";
    QTest::newRow("alarm call not answered")
        << 4 << "" << 0
        << QStringList({date, "-->", "user_no=6", "Alarmbenachrichtung Alarmeingang 2", ""})
        << QColor(Qt::red) << "ausgehender Ruf nicht angenommen"
        << "";
    QTest::newRow("incoming call")
        << 8 << "0301234567" << 20
        << QStringList({date, "<--", "0301234567", "administrativer Anruf", "*20#"})
        << QColor(Qt::yellow) << "eingehender Ruf angenommen"
        << "Ausgang 2 aus (oeffnet)";
    // A code the table lacks is still shown as *42#, but gets no DTMF hint.
    QTest::newRow("code not in the table")
        << 8 << "1" << 42 << QStringList({date, "<--", "1", "administrativer Anruf", "*42#"})
        << QColor(Qt::yellow) << "eingehender Ruf angenommen"
        << "";
    QTest::newRow("kind 16") << 16 << "1" << 0 << QStringList({date, "", "1", "", ""})
                             << QColor(Qt::white) << ""
                             << "";
  }
  // Each row is clicked after a record that fills every field, so emptying is seen too.
  void details() {
    QFETCH(int, kind);
    QFETCH(QString, number);
    QFETCH(int, dtmf);
    QFETCH(QStringList, fields);
    QFETCH(QColor, arrowColour);
    QFETCH(QString, arrowHint);
    QFETCH(QString, dtmfHint);
    TAlarmLog_Form form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // An incoming call with code 91 fills every field; the DTMF hint checked at the first click
    // proves this before row 1 is clicked.
    form.LogBuffer[0] = test::LogRecord(8, "999", 1, 91);
    form.LogBuffer[1] = test::LogRecord(static_cast<uint8_t>(kind), number.toUtf8().constData(), 6,
                                        static_cast<uint8_t>(dtmf));
    form.LogCount = 2;
    form.ListRecords();
    auto* list = Child<QListWidget>(form, "ListBox1");
    ClickRow(list, 0);
    QCOMPARE(Child<QLineEdit>(form, "DtmfEdit")->toolTip(),
             QString("Alarmeingang 1 wird abgeschaltet"));
    ClickRow(list, 1);
    QCOMPARE(Fields(form), fields);
    auto* arrow = Child<QLineEdit>(form, "ArrowEdit");
    QCOMPARE(Background(arrow), arrowColour);
    QCOMPARE(arrow->toolTip(), arrowHint);
    QCOMPARE(Child<QLineEdit>(form, "DtmfEdit")->toolTip(), dtmfHint);
  }

  // The details in the chosen language, the alarm input's number in place; the list's lines stay
  // as the device's log has them.
  void detailsSpeakTheLanguage_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("purpose");
    QTest::addColumn<QString>("arrowHint");
    QTest::addColumn<QString>("dtmfHint");
    QTest::newRow("German") << int(Language::German) << "Alarmbenachrichtung Alarmeingang 2"
                            << "ausgehender Ruf nicht angenommen"
                            << "Alarmeingang 1 wird abgeschaltet";
    QTest::newRow("English") << int(Language::English) << "Alarm notification, alarm input 2"
                             << "outgoing call not answered"
                             << "Alarm input 1 is switched off";
    QTest::newRow("Italian") << int(Language::Italian)
                             << "Notifica di allarme, ingresso di allarme 2"
                             << "chiamata in uscita non accettata"
                             << "L'ingresso di allarme 1 viene disattivato";
  }
  void detailsSpeakTheLanguage() {
    QFETCH(int, language);
    QFETCH(QString, purpose);
    QFETCH(QString, arrowHint);
    QFETCH(QString, dtmfHint);
    // The language is set before the form is built, because the form's texts are chosen in its
    // language.
    UseLanguage(static_cast<Language>(language));
    TAlarmLog_Form form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.LogBuffer[0] = test::LogRecord(4, "", 6, 91);
    form.LogCount = 1;
    form.ListRecords();
    auto* list = Child<QListWidget>(form, "ListBox1");
    ClickRow(list, 0);
    const QString line = list->item(0)->text();
    const QString shownPurpose = Child<QLineEdit>(form, "PurposeEdit")->text();
    const QString shownArrowHint = Child<QLineEdit>(form, "ArrowEdit")->toolTip();
    const QString shownDtmfHint = Child<QLineEdit>(form, "DtmfEdit")->toolTip();
    // German is restored before any comparison, since a failing QCOMPARE returns at once and would
    // leave the following tests in another language.
    UseLanguage(Language::German);
    QCOMPARE(shownPurpose, purpose);
    QCOMPARE(shownArrowHint, arrowHint);
    QCOMPARE(shownDtmfHint, dtmfHint);
    // The list line keeps the device log's own wording whatever language is set.
    QVERIFY2(line.contains("alarm signalling input 2: call user_no=6, connection failed"),
             qPrintable(line));
  }

  void savesTheList() {
    test::TempDir dir;
    test::ScriptedPrompter prompter(QtFailure());
    // Routes the form's file dialogs and messages to the scripted prompter.
    ScopedHost host(&prompter, nullptr);
    TAlarmLog_Form form;
    form.show();
    auto* save = Child<QPushButton>(form, "SpeichernButton");

    // A dialog answered with no file is a cancel, so nothing may be written and the folder stays
    // empty.
    prompter.ExpectFileDialog(std::nullopt);
    QTest::mouseClick(save, Qt::LeftButton);
    QVERIFY(QDir(QString::fromStdString(dir.Path())).isEmpty());

    const std::string path = dir.File("log.txt");
    prompter.ExpectFileDialog(path);
    QTest::mouseClick(save, Qt::LeftButton);
    const auto dialogs = prompter.FileDialogs();
    // Both presses opened a dialog; the second shows the proposed file name, filter and default
    // extension.
    QCOMPARE(dialogs.size(), size_t{2});
    QCOMPARE(dialogs[1].fileName, std::string("varnex_alarmlog"));
    QCOMPARE(dialogs[1].filter, std::string("Alarmlog|*.txt"));
    QCOMPARE(dialogs[1].defaultExt, std::string("txt"));
    std::string bytes;
    QVERIFY(ReadFileBytes(path, bytes));
    std::vector<std::string> lines;
    // The saved file must hold the demonstration records decoded to lines, each ended with CR LF.
    const auto records = DemonstrationLogRecords();
    DecodeLogRecords(records.data(), records.size(), lines);
    std::string expected;
    for (const auto& line : lines) expected += line + "\r\n";
    QCOMPARE(bytes, expected);

    // A path in a subfolder that does not exist makes writing fail, which must bring up the error
    // message.
    prompter.ExpectFileDialog(dir.File("fehlt/log.txt"));
    prompter.ExpectContaining("Das Alarmlog konnte nicht gespeichert werden", "Varnex - Error");
    QTest::mouseClick(save, Qt::LeftButton);
    // Fails when an expected prompt, here the error message, was never shown.
    prompter.VerifyAllShown();
  }

  void closeButtonCloses() {
    TAlarmLog_Form form;
    form.show();
    QVERIFY(form.isVisible());
    QTest::mouseClick(Child<QPushButton>(form, "SchliessenButton"), Qt::LeftButton);
    QVERIFY(!form.isVisible());
  }
};

// Creates the QApplication and runs each private slot in turn, each data slot's rows through its
// test.
QTEST_MAIN(GuiAlarmLogTest)
#include "gui_alarmlog_test.moc"
