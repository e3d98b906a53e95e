// The digits-only edit box.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QtTest>

#include "IntEdit.h"

using namespace varnex;

namespace {

// The window around the box: which keys the box passed on to it.
class KeyWitness : public QWidget {
 public:
  // Key codes of every event the box left unhandled, in the order they arrived.
  QList<int> keys;

 protected:
  // Qt passes a key event that a child ignores on to its parent, so each key landing here is one
  // the edit box did not accept.
  void keyPressEvent(QKeyEvent* event) override { keys << event->key(); }
};

}  // namespace

class GuiIntEditTest : public QObject {
  Q_OBJECT

 private slots:
  // Runs before every test function and every data row: it resets the count and swaps the error
  // sound for a counter, so beeps_ reflects only the current case.
  void init() {
    beeps_ = 0;
    TIntEdit::SetErrorSound([this] { ++beeps_; });
  }

  // Trace of "1a+2" with sound on: the digits 1 and 2 are typed, while 'a' and '+' are each
  // refused with one beep, giving "12" and 2 beeps. With sound off, a refused 'x' leaves "7" and
  // no beep.
  void onlyDigitsAreTyped_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("sound");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("beeps");
    QTest::newRow("digits") << "0049" << true << "0049" << 0;
    QTest::newRow("letter and plus, sound") << "1a+2" << true << "12" << 2;
    QTest::newRow("letter, silent") << "x7" << false << "7" << 0;
    QTest::newRow("blank") << "3 4" << true << "34" << 1;
  }

  // QTEST compares the value against the data column of the same name in the current row.
  void onlyDigitsAreTyped() {
    QFETCH(QString, typed);
    QFETCH(bool, sound);
    TIntEdit edit;
    edit.Sound = sound;
    QTest::keyClicks(&edit, typed);
    QTEST(edit.text(), "text");
    QTEST(beeps_, "beeps");
  }

  // Chords never type and go on to the window's shortcuts; keys without text go on to the
  // dialog; only a character that is not a digit is refused with the sound.
  void keysReachTheWindow_data() {
    // Key and modifiers are stored as plain ints and cast back to Qt::Key and
    // Qt::KeyboardModifiers when the click is sent.
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("beeps");
    QTest::addColumn<bool>("passedOn");
    const int none = Qt::NoModifier;
    QTest::newRow("Alt+X") << int(Qt::Key_X) << int(Qt::AltModifier) << "" << 0 << true;
    QTest::newRow("Alt+Shift+Q") << int(Qt::Key_Q) << int(Qt::AltModifier | Qt::ShiftModifier) << ""
                                 << 0 << true;
    QTest::newRow("Ctrl+Q") << int(Qt::Key_Q) << int(Qt::ControlModifier) << "" << 0 << true;
    QTest::newRow("Ctrl+PgDn") << int(Qt::Key_PageDown) << int(Qt::ControlModifier) << "" << 0
                               << true;
    // Compared with the plain "digit" row, this shows that a modifier stops even a digit from
    // being typed.
    QTest::newRow("Alt+5") << int(Qt::Key_5) << int(Qt::AltModifier) << "" << 0 << true;
    QTest::newRow("Escape") << int(Qt::Key_Escape) << none << "" << 0 << true;
    QTest::newRow("Enter") << int(Qt::Key_Return) << none << "" << 0 << true;
    QTest::newRow("F1") << int(Qt::Key_F1) << none << "" << 0 << true;
    QTest::newRow("letter") << int(Qt::Key_A) << none << "" << 1 << false;
    QTest::newRow("plus") << int(Qt::Key_Plus) << none << "" << 1 << false;
    QTest::newRow("digit") << int(Qt::Key_5) << none << "5" << 0 << false;
  }

  void keysReachTheWindow() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    // The box is a child of the window so that ignored events travel up to the witness; the window
    // deletes the box when it goes out of scope.
    KeyWitness window;
    auto* edit = new TIntEdit(&window);
    QTest::keyClick(edit, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QTEST(edit->text(), "text");
    QTEST(beeps_, "beeps");
    QFETCH(bool, passedOn);
    // Only the key code is checked, so the modifiers that reached the window are not compared.
    QCOMPARE(window.keys.contains(key), passedOn);
  }

  void shortcutsAndEscapeWorkInADialog() {
    QDialog dialog;
    auto* edit = new TIntEdit(&dialog);
    int shortcut = 0;
    auto* action = new QAction(&dialog);
    action->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Q));
    dialog.addAction(action);
    connect(action, &QAction::triggered, [&] { ++shortcut; });
    dialog.show();
    dialog.activateWindow();
    // Shortcuts fire only in an active window, so the test fails here rather than later if the
    // dialog never becomes active.
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    edit->setFocus();
    QTest::keyClicks(edit, "49");
    QTest::keyClick(edit, Qt::Key_Q, Qt::AltModifier);
    QCOMPARE(shortcut, 1);
    QCOMPARE(edit->text(), QString("49"));
    // The box passes Escape on to the dialog, which rejects and hides itself.
    QTest::keyClick(edit, Qt::Key_Escape);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(beeps_, 0);
  }

  // Trace: "123", Backspace gives "12", Home then Delete gives "2". Ctrl+A selects all, so typing
  // "7" replaces the selection.
  void editingKeysStillWork() {
    TIntEdit edit;
    QTest::keyClicks(&edit, "123");
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QTest::keyClick(&edit, Qt::Key_Home);
    QTest::keyClick(&edit, Qt::Key_Delete);
    QCOMPARE(edit.text(), QString("2"));
    QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(&edit, "7");
    QCOMPARE(edit.text(), QString("7"));
    QCOMPARE(beeps_, 0);
  }

  // Pasting bypasses the key filter. Value() reads 0 for text that is not a plain integer, and
  // SetValue writes a negative sign as it stands.
  void pastingIsNotFiltered() {
    TIntEdit edit;
    QApplication::clipboard()->setText("+49 30");
    edit.paste();
    QCOMPARE(edit.text(), QString("+49 30"));
    QCOMPARE(edit.Value(), 0);
    edit.SetValue(-17);
    QCOMPARE(edit.text(), QString("-17"));
    QCOMPARE(edit.Value(), -17);
  }

  void leadingZeroes() {
    TIntEdit edit;
    edit.SetAllowLeadingZeroes(false);
    QSignalSpy changed(&edit, &TIntEdit::Changed);
    edit.setText("0049");
    QCOMPARE(edit.text(), QString("49"));
    // last() is the most recent emission; its first argument is the text after stripping.
    QCOMPARE(changed.last().at(0).toString(), QString("49"));
    // A lone zero counts as a leading zero and is removed entirely.
    edit.setText("0");
    QCOMPARE(edit.text(), QString());
    edit.SetAllowLeadingZeroes(true);
    // Leading zeroes are kept again only for text set after they are allowed.
    edit.setText("0049");
    QCOMPARE(edit.text(), QString("0049"));
  }

 private:
  int beeps_ = 0;
};

// QTEST_MAIN creates the QApplication that the widgets and the clipboard need.
QTEST_MAIN(GuiIntEditTest)
#include "gui_intedit_test.moc"
