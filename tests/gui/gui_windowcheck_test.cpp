// The check the window tests share finds what a person would see wrong, and nothing else.
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

#include <functional>

#include "WindowCheck.h"

using namespace varnex::test;

// Each row builds the same base window, adds one fault with a builder lambda, and then checks what
// WindowFaults reports for it.
class GuiWindowCheckTest : public QObject {
  Q_OBJECT

 private slots:
  // The first column selects a builder, so row indices must stay in step with the builders array.
  // The "clean" row (0) and the "bevel around a label" row (6) must report nothing; every other
  // row must report exactly one fault containing the given text.
  void findsWhatIsWrong_data() {
    QTest::addColumn<int>("fault");         // index into the builders below
    QTest::addColumn<QString>("expected");  // a part of the one fault; empty: none
    QTest::newRow("clean") << 0 << "";
    // Builder 6 puts a sunken box at (4,140) size 200x40 around the label at (10,150). The row
    // requires that this enclosing frame is not reported as a cover.
    QTest::newRow("bevel around a label") << 6 << "";
    QTest::newRow("sibling over sibling")
        << 1 << "Button1 QPushButton and Button2 QPushButton cover";
    QTest::newRow("button on a list's lines")
        << 2 << "qt_scrollarea_viewport QWidget and Button2 QPushButton cover";
    QTest::newRow("cut caption") << 3 << "\"Ein sehr langer Knopftext\" is cut";
    // Moving Button1 to x 250 with width 80 makes it end at 330, past the window's width of 300.
    QTest::newRow("outside the window") << 4 << "Button1 QPushButton lies outside the window";
    // The dark window colour 53,53,53 is #353535, and Qt::black is #000000.
    QTest::newRow("black on a dark theme")
        << 5 << "Label1 QLabel draws its text #000000 on #353535";
  }
  void findsWhatIsWrong() {
    QFETCH(int, fault);
    QFETCH(QString, expected);
    QWidget window;
    window.resize(300, 200);
    auto* one = new QPushButton("OK", &window);
    one->setObjectName("Button1");
    one->setGeometry(10, 10, 80, 25);
    auto* label = new QLabel("Status:", &window);
    label->setObjectName("Label1");
    label->move(10, 150);
    label->adjustSize();
    // The builders capture window, one and label by reference. They must run before show(), while
    // those locals are alive.
    const std::function<void()> builders[] = {
        [] {},
        [&] {
          auto* two = new QPushButton("Nein", &window);
          two->setObjectName("Button2");
          two->setGeometry(60, 20, 80, 25);
        },
        [&] {
          auto* list = new QListWidget(&window);
          list->setObjectName("ListBox1");
          list->setGeometry(100, 50, 180, 90);
          // Button2's parent is the list itself, not its viewport. This makes it a sibling of the
          // viewport child that the expected text names, and so the two overlap.
          auto* two = new QPushButton("Button2", list);
          two->setObjectName("Button2");
          two->setGeometry(60, 40, 80, 25);
        },
        [&] { one->setText("Ein sehr langer Knopftext"); },
        [&] { one->move(250, 10); },
        [&] {
          QPalette dark;
          dark.setColor(QPalette::Window, QColor(53, 53, 53));
          window.setPalette(dark);
          QPalette black;
          black.setColor(QPalette::WindowText, Qt::black);
          label->setPalette(black);
        },
        [&] {
          auto* bevel = new QFrame(&window);
          bevel->setObjectName("Bevel1");
          bevel->setFrameStyle(QFrame::Box | QFrame::Sunken);
          bevel->setGeometry(4, 140, 200, 40);
          // lower() places the frame below its siblings in stacking order, which puts it beneath
          // the label it surrounds.
          bevel->lower();
        },
    };
    builders[fault]();
    window.show();
    // Pending show, move and palette events are handled here, so the check sees the widgets as
    // they will appear.
    QApplication::processEvents();
    const QStringList faults = WindowFaults(window, "w");
    if (expected.isEmpty()) {
      QCOMPARE(faults, QStringList());
    } else {
      // The row requires exactly one fault. QVERIFY2 prints the actual fault text when the
      // fragment is missing from it.
      QCOMPARE(faults.size(), 1);
      QVERIFY2(faults.front().contains(expected), qPrintable(faults.front()));
    }
  }
};

QTEST_MAIN(GuiWindowCheckTest)
#include "gui_windowcheck_test.moc"
