// The alarm message composer: opening and storing messages, adding samples, moving segments
// with the mouse, deleting, listening, and how "&OK", "&Cancel" and the title bar leave Config.
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <vector>

#include "Alarmtext_Form_Unit.h"
#include "QtHost.h"
#include "ScriptedPrompter.h"
#include "WindowCheck.h"
#include "SoundPlayer.h"
#include "TestPaths.h"
#include "VoiceCatalogue.h"
#include "varnex_PlayWave_Splachscreen.h"

using namespace varnex;
using namespace varnex::test;

namespace {

// Category 3 is not offered; "Ohne Datei" has no WAV file; "eins" has an upper-case file name.
constexpr const char* FixtureIni =
    "[generic]\n"
    "sichtbar=kategorie1,kategorie2\n"
    "kurzpause=50\n"
    "\n"
    "[Kategorien]\n"
    "kategorie1=Meldungen\n"
    "kategorie2=Zahlen\n"
    "kategorie3=Versteckt\n"
    "\n"
    "[Meldungen]\n"
    "sample_30=Alarm,alarm\n"
    "sample_6=Eingang,eingang\n"
    "sample_7=Ohne Datei,ohne_datei\n"
    "sample_50=kurze Pause,pause_kurz\n"
    "sample_51=lange Pause,pause_lang\n"
    "\n"
    "[Zahlen]\n"
    "sample_101=eins,zahl_01\n"
    "sample_102=zwei,zahl_02\n"
    "\n"
    "[Versteckt]\n"
    "sample_200=geheim,geheim\n"
    "\n"
    "[FIXMSGS]\n"
    "fix_1=30,50,6\n";

using Bytes = std::vector<uint8_t>;

// Brings a message to the full AlarmTextSize with trailing zeros, the form the record holds. For
// example {30, 6} becomes 30, 6, 0, 0, … A longer vector would be cut to that size.
Bytes Padded(Bytes b) {
  b.resize(alarm_input::AlarmTextSize, 0);
  return b;
}

// A record where every byte differs from its neighbours, so that a stray write shows.
TDeviceConfig Patterned(int input, const Bytes& message) {
  // Byte i holds (i * 7 + 3) modulo 256, so bytes 0, 1, 2 hold 3, 10, 17. The padded message then
  // overwrites the chosen input's whole alarm text.
  TDeviceConfig c;
  for (size_t i = 0; i < ConfigSize; ++i) c.Bytes[i] = static_cast<uint8_t>(i * 7 + 3);
  const Bytes text = Padded(message);
  std::copy(text.begin(), text.end(), c.Input(static_cast<size_t>(input)).AlarmText());
  return c;
}

// Copies the whole field, trailing zeros included, so a comparison with Padded also catches bytes
// written past the message.
Bytes AlarmText(const TDeviceConfig& c, int input) {
  const uint8_t* t = c.Input(static_cast<size_t>(input)).AlarmText();
  return Bytes(t, t + alarm_input::AlarmTextSize);
}

// Reads column 0 of the top-level items only. The message tree's segments are all top-level.
QStringList Texts(const QTreeWidget* tree) {
  QStringList texts;
  for (int i = 0; i < tree->topLevelItemCount(); ++i) texts << tree->topLevelItem(i)->text(0);
  return texts;
}

// The search is recursive and exact, so both category and sample names resolve. It returns the
// first match, or null when nothing matches.
QTreeWidgetItem* Node(QTreeWidget* tree, const QString& text) {
  const auto found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
  return found.isEmpty() ? nullptr : found.first();
}

// The mouse as the window system delivers it: through the dialog's window, so that the pressed
// tree keeps the moves and the release wherever the pointer goes.
class Mouse {
 public:
  // Points are mapped into the dialog's coordinates because every event goes to the dialog's
  // window rather than to the widget under the pointer.
  explicit Mouse(QWidget* dialog) : dialog_(dialog) {}
  QPoint At(QWidget* w, QPoint local) const { return w->mapTo(dialog_, local); }
  // visualItemRect is in viewport coordinates, so the item's centre is mapped from the viewport.
  QPoint At(QTreeWidget* tree, QTreeWidgetItem* item) const {
    return At(tree->viewport(), tree->visualItemRect(item).center());
  }
  QWindow* Window() const { return dialog_->windowHandle(); }
  void Press(QPoint p, Qt::MouseButton b = Qt::LeftButton) {
    QTest::mousePress(Window(), b, {}, p);
  }
  void Release(QPoint p, Qt::MouseButton b = Qt::LeftButton) {
    QTest::mouseRelease(Window(), b, {}, p);
  }
  void Move(QPoint p) { QTest::mouseMove(Window(), p); }
  void DoubleClick(QPoint p) { QTest::mouseDClick(Window(), Qt::LeftButton, {}, p); }
  // Press, hold until the drag has begun, move over in two steps, release.
  bool Drag(QPoint from, QPoint to, int waitMs = 5000) {
    // The override cursor is taken as the sign that the drag has begun. The moves and the release
    // happen even if it never appears, so no button stays pressed after a failed wait.
    Press(from);
    const bool began =
        QTest::qWaitFor([] { return QApplication::overrideCursor() != nullptr; }, waitMs);
    Move((from + to) / 2);
    Move(to);
    Release(to);
    // Callers compare this with what they expect. A category is expected to give false.
    return began;
  }

 private:
  QWidget* dialog_;
};

}  // namespace

// Each test builds its own Rig. The WAV folder and the catalogue made in initTestCase are shared,
// and tests that load another catalogue restore this one.
class GuiComposerTest : public QObject {
  Q_OBJECT

  // One dialog over one record, with a scripted prompter and a recording sound player.
  struct Rig {
    // Members are built in declaration order. Failures exists before the prompter's callback can
    // write to it, and config before original, which copies the patterned record. The form gets
    // the record, the splash notice, the WAV folder and a help folder.
    explicit Rig(GuiComposerTest& t, const Bytes& message, int input = 0)
        : prompter([this](const std::string& m) { failures << Q(m); }),
          host(&prompter, &pump),
          sound(&player),
          config(Patterned(input, message)),
          original(config),
          form(config, notice, t.wav_, "/hilfe/") {
      // Set after construction and before Show. An input of 1 gives the title "Alarmtext
      // Eingang2".
      form.InputIndex = input;
    }
    void Show() {
      form.show();
      // Waits until the window is exposed, so events sent through its window reach the controls.
      // expandAll gives the samples visible rectangles for Mouse::At.
      QVERIFY(QTest::qWaitForWindowExposed(&form));
      Src()->expandAll();
    }
    template <typename T>
    T* Find(const char* name) {
      // A missing control becomes a reported failure instead of stopping the test at once.
      T* found = form.findChild<T*>(name);
      if (!found) failures << QString("no control ") + name;
      return found;
    }
    QTreeWidget* Src() { return Find<QTreeWidget>("TreeSrc"); }
    QTreeWidget* Dst() { return Find<QTreeWidget>("TreeDst"); }
    QString Usage() { return Find<QLabel>("Label1")->text(); }
    void Select(const QString& sample) { Src()->setCurrentItem(Node(Src(), sample)); }
    void Verify() {
      prompter.VerifyAllShown();
      QVERIFY2(failures.isEmpty(), qPrintable(failures.join("\n")));
    }

    QStringList failures;
    ScriptedPrompter prompter;
    NullPump pump;
    ScopedHost host;
    RecordingSoundPlayer player;
    ScopedSoundPlayer sound;
    TDeviceConfig config;
    TDeviceConfig original;
    Tsound_splash_form notice;
    TAlarmtext_Form form;
  };

  // wav_ already ends in "/", so this is the folder plus the name.
  std::string Wav(const char* name) const { return wav_ + name; }

 private slots:
  void initTestCase() {
    // The files hold only "RIFF": these tests only need them to exist. "ohne_datei" gets none, and
    // "ZAHL_01.WAV" is upper case so the lookup must ignore case.
    std::filesystem::create_directory(dir_.File("wav"));
    wav_ = dir_.File("wav/");
    for (const char* name : {"alarm.wav", "eingang.wav", "pause_kurz.wav", "pause_lang.wav",
                             "ZAHL_01.WAV", "zahl_02.wav", "geheim.wav"})
      std::ofstream(wav_ + name) << "RIFF";
    std::ofstream(dir_.File("sprache.ini")) << FixtureIni;
    LoadFixture();
  }

  // The message as stored opens segment by segment; "&OK" stores id and short pause per
  // segment and touches nothing else of the record.
  void opensAndStores_data() {
    // Per row: the bytes stored, the segment texts the dialog shows, and the bytes "&OK" writes.
    // Example "no short pauses": {30, 6, 101} shows three segments and is stored as 30, 50, 6, 50,
    // 101, 50, with 50 the catalogue's kurzpause. An unknown id shows empty and stores 0, and a
    // first 0 ends the message.
    QTest::addColumn<Bytes>("stored");
    QTest::addColumn<QStringList>("segments");
    QTest::addColumn<Bytes>("afterOk");
    QTest::newRow("pairs") << Bytes{30, 50, 6, 50, 101, 50}
                           << QStringList{"Alarm", "Eingang", "eins"}
                           << Bytes{30, 50, 6, 50, 101, 50};
    QTest::newRow("no short pauses") << Bytes{30, 6, 101} << QStringList{"Alarm", "Eingang", "eins"}
                                     << Bytes{30, 50, 6, 50, 101, 50};
    QTest::newRow("0 in the middle")
        << Bytes{30, 50, 0, 0, 6, 50} << QStringList{"Alarm", "Eingang"} << Bytes{30, 50, 6, 50};
    QTest::newRow("unknown id") << Bytes{30, 50, 77, 50, 6, 50}
                                << QStringList{"Alarm", "", "Eingang"}
                                << Bytes{30, 50, 0, 50, 6, 50};
    QTest::newRow("longer pause") << Bytes{30, 51, 6}
                                  << QStringList{"Alarm", "lange Pause", "Eingang"}
                                  << Bytes{30, 50, 51, 50, 6, 50};
    QTest::newRow("empty") << Bytes{} << QStringList{} << Bytes{};
    // Written elsewhere: 50 words without pauses. The first 25 are kept.
    Bytes fifty, first25;
    QStringList words;
    // fifty alternates 30 and 6. Only 25 segments open, so "&OK" writes 25 ids each followed by
    // 50.
    for (int i = 0; i < 50; ++i) fifty.push_back(i % 2 ? 6 : 30);
    for (int i = 0; i < 25; ++i) {
      words << (i % 2 ? "Eingang" : "Alarm");
      first25.insert(first25.end(), {static_cast<uint8_t>(i % 2 ? 6 : 30), 50});
    }
    QTest::newRow("more than 25 segments") << fifty << words << first25;
  }
  void opensAndStores() {
    QFETCH(Bytes, stored);
    QFETCH(QStringList, segments);
    QFETCH(Bytes, afterOk);
    Rig rig(*this, stored, 1);
    rig.Show();
    QCOMPARE(rig.form.windowTitle(), QString("Alarmtext Eingang2"));
    QCOMPARE(Texts(rig.Dst()), segments);
    QCOMPARE(rig.Usage(), QString("Verwendet: %1/25").arg(segments.size()));
    QCOMPARE(rig.Find<QToolButton>("SpeedButton2")->isEnabled(), !segments.isEmpty());
    // SavedInput must equal the original input block starting at cfg::Inputs[1], over SavedInput's
    // whole length.
    const uint8_t* input = rig.original.Data() + cfg::Inputs[1];
    QVERIFY(std::equal(rig.form.SavedInput.begin(), rig.form.SavedInput.end(), input));

    QTest::mouseClick(rig.Find<QPushButton>("BtnOK"), Qt::LeftButton);
    QVERIFY(!rig.form.isVisible());
    QCOMPARE(rig.form.result(), int(QDialog::Accepted));
    QCOMPARE(AlarmText(rig.config, 1), Padded(afterOk));
    // Puts the original alarm text back into a copy of the result. If that copy equals the
    // original, "&OK" wrote nothing outside the alarm text.
    TDeviceConfig rest = rig.config;
    std::copy_n(rig.original.Input(1).AlarmText(), alarm_input::AlarmTextSize,
                rest.Input(1).AlarmText());
    QVERIFY(rest.Bytes == rig.original.Bytes);
    rig.Verify();
  }

  // Without the short pause's sample the pauses are still pauses, not unknown segments that
  // would store 0 and end the message after its first word.
  void shortPauseOutsideTheCatalogue() {
    std::string ini = FixtureIni;
    // Replaces the 12 characters of "kurzpause=50" with "kurzpause=99", a short pause with no
    // sample in the catalogue.
    ini.replace(ini.find("kurzpause=50"), 12, "kurzpause=99");
    std::ofstream(dir_.File("ohne_pause.ini")) << ini;
    // The guard reloads the fixture even when a QVERIFY below returns early.
    const auto restore = qScopeGuard([this] { LoadFixture(); });
    QVERIFY(LoadVoiceCatalogue(dir_.File("ohne_pause.ini")));
    // 99 counts as the pause, so {30, 99, 6, 99} shows two segments and is stored unchanged.
    Rig rig(*this, {30, 99, 6, 99});
    rig.Show();
    QCOMPARE(Texts(rig.Dst()), QStringList({"Alarm", "Eingang"}));
    rig.form.StoreMessage();
    QCOMPARE(AlarmText(rig.config, 0), Padded({30, 99, 6, 99}));
    rig.Verify();
  }

  void catalogueTree() {
    Rig rig(*this, {});
    rig.Show();
    QCOMPARE(rig.form.windowTitle(), QString("Alarmtext Eingang1"));
    QCOMPARE(rig.Find<QGroupBox>("GroupBox1")->title(),
             QString(" Alarmnachricht zusammenstellen "));
    QTreeWidget* src = rig.Src();
    QCOMPARE(src->topLevelItemCount(), 2);  // "Versteckt" is not offered
    QTreeWidgetItem* meldungen = src->topLevelItem(0);
    QCOMPARE(meldungen->text(0), QString("Meldungen"));
    QCOMPARE(src->topLevelItem(1)->text(0), QString("Zahlen"));
    QStringList children;
    for (int i = 0; i < meldungen->childCount(); ++i) children << meldungen->child(i)->text(0);
    QCOMPARE(children,
             QStringList({"Alarm", "Eingang", "Ohne Datei", "kurze Pause", "lange Pause"}));
    // A category's picture changes when it is selected; a sample has its own.
    const QIcon category = meldungen->icon(0);
    // The category icon draws differently in Normal and Selected mode, and a sample's icon differs
    // from the category's Normal one.
    QVERIFY(category.pixmap(16, QIcon::Normal).toImage() !=
            category.pixmap(16, QIcon::Selected).toImage());
    QVERIFY(meldungen->child(0)->icon(0).pixmap(16).toImage() !=
            category.pixmap(16, QIcon::Normal).toImage());
    QVERIFY(!rig.Find<QToolButton>("SpeedButton1")->isEnabled());
    QVERIFY(!rig.Find<QToolButton>("SpeedButton2")->isEnabled());
    rig.Verify();
  }

  // Double click and Enter append the selected sample when its WAV file exists.
  void addingAtTheEnd() {
    Rig rig(*this, {});
    rig.Show();
    Mouse mouse(&rig.form);
    QTreeWidget* src = rig.Src();
    // A double click adds "Eingang". Of the three Enters, only "eins" adds: "Ohne Datei" has no
    // WAV file and "Zahlen" is a category.
    mouse.DoubleClick(mouse.At(src, Node(src, "Eingang")));
    QCOMPARE(Texts(rig.Dst()), QStringList({"Eingang"}));
    QVERIFY(rig.Find<QToolButton>("SpeedButton2")->isEnabled());
    for (const char* name : {"eins", "Ohne Datei", "Zahlen"}) {
      rig.Select(name);
      QTest::keyClick(src, Qt::Key_Return);
    }
    QVERIFY(rig.form.isVisible());  // Enter is the tree's, not the dialog's
    QCOMPARE(Texts(rig.Dst()), QStringList({"Eingang", "eins"}));
    QCOMPARE(rig.Usage(), QString("Verwendet: 2/25"));
    // Emptied, the message may still be played.
    rig.prompter.Expect("Alarm Nachricht komplett löschen ?", "Varnex", MsgResult::Yes);
    // Answered Yes, the whole message goes, yet the play button stays enabled.
    rig.Find<QMenu>("PopupMenu2")->findChild<QAction*>("AlleLoeschen1")->trigger();
    QCOMPARE(rig.Dst()->topLevelItemCount(), 0);
    QVERIFY(rig.Find<QToolButton>("SpeedButton2")->isEnabled());
    rig.Verify();
  }

  // With 25 segments nothing more comes in; moving inside the message still works.
  void fullMessage() {
    Bytes full;
    // The first segment is 6 ("Eingang") and the other 24 are 30 ("Alarm"), each followed by 50.
    for (int i = 0; i < 25; ++i) full.insert(full.end(), {static_cast<uint8_t>(i ? 30 : 6), 50});
    Rig rig(*this, full);
    rig.Show();
    Mouse mouse(&rig.form);
    QTreeWidget* src = rig.Src();
    QTreeWidget* dst = rig.Dst();
    mouse.DoubleClick(mouse.At(src, Node(src, "eins")));
    QTest::keyClick(src, Qt::Key_Return);
    // The drag still begins but drops nothing, like the double click and Enter before it.
    QVERIFY(mouse.Drag(mouse.At(src, Node(src, "eins")), mouse.At(dst, dst->topLevelItem(0))));
    QCOMPARE(dst->topLevelItemCount(), 25);
    QVERIFY(!Texts(dst).contains("eins"));
    QCOMPARE(rig.Usage(), QString("Verwendet: 25/25"));
    QCOMPARE(rig.form.DragState, 0);
    QVERIFY(!rig.form.CanAddSegment());

    // Moving row 0 onto row 10 puts "Eingang" at 10 and moves "Alarm" up to row 0.
    QVERIFY(mouse.Drag(mouse.At(dst, dst->topLevelItem(0)), mouse.At(dst, dst->topLevelItem(10))));
    QCOMPARE(dst->topLevelItem(10)->text(0), QString("Eingang"));
    QCOMPARE(dst->topLevelItem(0)->text(0), QString("Alarm"));
    rig.Verify();
  }

  // Drags with the mouse held past the 100 ms timer: segments move, samples are inserted.
  void dragAndDrop_data() {
    // "from" holds a row number or a sample's text. Example "first onto last": "Alarm" goes to the
    // end, behind "eins". "out of the message" drops onto the catalogue and changes nothing.
    QTest::addColumn<QString>("from");  // a segment's row, or a sample's text
    QTest::addColumn<int>("to");        // a segment's row; -1 empty space; -2 the catalogue
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("onto itself") << "0" << 0 << QStringList{"Alarm", "Eingang", "eins"};
    QTest::newRow("first onto last") << "0" << 2 << QStringList{"Eingang", "eins", "Alarm"};
    QTest::newRow("last onto first") << "2" << 0 << QStringList{"eins", "Alarm", "Eingang"};
    QTest::newRow("middle onto last") << "1" << 2 << QStringList{"Alarm", "eins", "Eingang"};
    QTest::newRow("onto empty space") << "0" << -1 << QStringList{"Eingang", "eins", "Alarm"};
    QTest::newRow("out of the message") << "0" << -2 << QStringList{"Alarm", "Eingang", "eins"};
    QTest::newRow("sample onto a segment")
        << "zwei" << 1 << QStringList{"Alarm", "zwei", "Eingang", "eins"};
    QTest::newRow("sample onto empty space")
        << "zwei" << -1 << QStringList{"Alarm", "Eingang", "eins", "zwei"};
    QTest::newRow("sample without WAV file")
        << "Ohne Datei" << -1 << QStringList{"Alarm", "Eingang", "eins"};
    QTest::newRow("category") << "Zahlen" << -1 << QStringList{"Alarm", "Eingang", "eins"};
  }
  void dragAndDrop() {
    QFETCH(QString, from);
    QFETCH(int, to);
    QFETCH(QStringList, expected);
    Rig rig(*this, {30, 50, 6, 50, 101, 50});
    rig.Show();
    Mouse mouse(&rig.form);
    QTreeWidget* src = rig.Src();
    QTreeWidget* dst = rig.Dst();
    bool isRow = false;
    // toInt tells a segment's row, such as "0", from a sample's text, such as "zwei".
    const int row = from.toInt(&isRow);
    const QPoint start =
        isRow ? mouse.At(dst, dst->topLevelItem(row)) : mouse.At(src, Node(src, from));
    const QPoint target = to >= 0 ? mouse.At(dst, dst->topLevelItem(to))
                          : to == -1
                              ? mouse.At(dst->viewport(), {20, dst->viewport()->height() - 5})
                              : mouse.At(src->viewport(), {20, 5});
    // A category never starts a drag, so only 400 ms are waited before Drag gives up.
    const bool category = from == "Zahlen";  // is not dragged
    QCOMPARE(mouse.Drag(start, target, category ? 400 : 5000), !category);
    QCOMPARE(Texts(dst), expected);
    QCOMPARE(rig.Usage(), QString("Verwendet: %1/25").arg(expected.size()));
    QCOMPARE(rig.form.DragState, 0);
    QVERIFY(!QApplication::overrideCursor());
    // The first stored byte must be the id of the first segment shown: 30 for "Alarm", 6 for
    // "Eingang", 101 for "eins".
    rig.form.StoreMessage();  // what moved is stored in its new place
    QCOMPARE(AlarmText(rig.config, 0).at(0), uint8_t(expected[0] == "Alarm"     ? 30
                                                     : expected[0] == "Eingang" ? 6
                                                                                : 101));
    rig.Verify();
  }

  // A plain click, however it moves, starts no drag: only the held button does.
  void plainClickDragsNothing() {
    Rig rig(*this, {30, 50, 6, 50});
    rig.Show();
    Mouse mouse(&rig.form);
    QTreeWidget* src = rig.Src();
    QTreeWidget* dst = rig.Dst();
    const QPoint overMessage = mouse.At(dst->viewport(), {20, dst->viewport()->height() - 5});
    // Press, move and release follow each other with no wait. The 250 ms wait then lets the 100 ms
    // timer pass, and neither tree may be left dragging.
    for (const QPoint start :
         {mouse.At(src, Node(src, "zwei")), mouse.At(dst, dst->topLevelItem(0))}) {
      mouse.Press(start);
      mouse.Move(overMessage);
      mouse.Release(overMessage);
      QTest::qWait(250);
      QCOMPARE(rig.form.DragState, 0);
      QVERIFY(!QApplication::overrideCursor());
    }
    QCOMPARE(Texts(dst), QStringList({"Alarm", "Eingang"}));
    // Nor does moving the held button drag the selection along.
    QCOMPARE(dst->selectedItems().value(0), dst->topLevelItem(0));
    rig.Verify();
  }

  // Selecting a category with setCurrentItem keeps the button's state. Pressing one with the
  // mouse, or pressing a segment in the message, turns it off.
  void playSampleButton() {
    Rig rig(*this, {30, 50});
    rig.Show();
    Mouse mouse(&rig.form);
    auto* play = rig.Find<QToolButton>("SpeedButton1");
    rig.Select("Alarm");
    QVERIFY(play->isEnabled());
    rig.Select("Zahlen");  // a category keeps the state
    QVERIFY(play->isEnabled());
    rig.Select("Ohne Datei");
    QVERIFY(!play->isEnabled());
    rig.Select("Meldungen");
    QVERIFY(!play->isEnabled());
    rig.Select("eins");  // ZAHL_01.WAV
    QVERIFY(play->isEnabled());
    mouse.Press(mouse.At(rig.Src(), Node(rig.Src(), "Zahlen")));
    mouse.Release(mouse.At(rig.Src(), Node(rig.Src(), "Zahlen")));
    QVERIFY(!play->isEnabled());
    rig.Select("Alarm");
    QVERIFY(play->isEnabled());
    mouse.Press(mouse.At(rig.Dst(), rig.Dst()->topLevelItem(0)));
    mouse.Release(mouse.At(rig.Dst(), rig.Dst()->topLevelItem(0)));
    QVERIFY(!play->isEnabled());
    rig.Verify();
  }

  // One sample plays without waiting, its file found without regard to case; a file gone since
  // it was selected is reported.
  void playSample() {
    Rig rig(*this, {});
    rig.Show();
    std::vector<bool> noticeUp;
    // Records, at each play, whether the notice is up and not yet done.
    rig.player.onPlay = [&](const RecordingSoundPlayer::Played&) {
      noticeUp.push_back(rig.notice.isVisible() && !rig.notice.PlaybackDone);
    };
    auto* play = rig.Find<QToolButton>("SpeedButton1");
    rig.Select("Alarm");
    play->click();
    rig.Select("eins");
    play->click();
    // Single samples play with the flag false, while playMessage's files have it true.
    const std::vector<RecordingSoundPlayer::Played> expected = {{Wav("alarm.wav"), false},
                                                                {Wav("ZAHL_01.WAV"), false}};
    QVERIFY(rig.player.History() == expected);
    QCOMPARE(noticeUp, std::vector<bool>({true, true}));
    QVERIFY(rig.notice.PlaybackDone);

    rig.Select("zwei");
    QVERIFY(play->isEnabled());
    // The file is moved away after "zwei" was selected, so the button is still enabled. The click
    // reports the missing path with an Error icon, plays nothing, and the file is moved back for
    // the later tests.
    std::filesystem::rename(Wav("zahl_02.wav"), dir_.File("zahl_02.wav"));
    rig.prompter.Expect(Wav("zahl_02.wav") + " nicht gefunden !", "Varnex - Error");
    play->click();
    std::filesystem::rename(dir_.File("zahl_02.wav"), Wav("zahl_02.wav"));
    QCOMPARE(rig.player.History().size(), size_t(2));
    QCOMPARE(rig.prompter.History().back().icon, MsgIcon::Error);
    QVERIFY(rig.notice.PlaybackDone);
    rig.Verify();
  }

  // The whole message is stored first and plays file by file, waiting for each, up to the
  // first 0, with the dialog's controls off; then "&Cancel" (and Escape) restores the input, the
  // title bar keeps what was stored.
  void playMessage_data() {
    QTest::addColumn<QString>("leave");
    QTest::newRow("&Cancel") << "cancel";
    QTest::newRow("Escape") << "escape";
    QTest::newRow("title bar") << "close";
  }
  void playMessage() {
    QFETCH(QString, leave);
    // The five segments store as 30,50, 51,50, 6,50, 0,50, 101,50, since 77 is unknown and stores
    // 0. Playback stops at that 0, so "eins" is never played and six files play.
    Rig rig(*this, {30, 50, 51, 6, 50, 77, 50, 101});
    rig.Show();
    QCOMPARE(Texts(rig.Dst()), QStringList({"Alarm", "lange Pause", "Eingang", "", "eins"}));
    QStringList enabledWhilePlaying;
    std::vector<uint8_t> storedWhilePlaying;
    rig.player.onPlay = [&](const RecordingSoundPlayer::Played&) {
      for (const char* name : {"GroupBox1", "BtnOK", "BtnCancel"})
        if (rig.form.findChild<QWidget*>(name)->isEnabled()) enabledWhilePlaying << name;
      if (!rig.notice.isVisible()) enabledWhilePlaying << "notice hidden";
      // Byte 3 was 6 in the original but is 50 once stored. Reading 50 at every play proves the
      // store came before the first file.
      storedWhilePlaying.push_back(rig.config.Input(0).AlarmText()[3]);
    };
    rig.Find<QToolButton>("SpeedButton2")->click();
    const Bytes stored = {30, 50, 51, 50, 6, 50, 0, 50, 101, 50};
    QCOMPARE(AlarmText(rig.config, 0), Padded(stored));
    std::vector<RecordingSoundPlayer::Played> expected;
    for (const char* name : {"alarm.wav", "pause_kurz.wav", "pause_lang.wav", "pause_kurz.wav",
                             "eingang.wav", "pause_kurz.wav"})
      expected.push_back({Wav(name), true});
    QVERIFY(rig.player.History() == expected);
    QVERIFY(enabledWhilePlaying.isEmpty());
    QCOMPARE(storedWhilePlaying, std::vector<uint8_t>(expected.size(), 50));
    QVERIFY(rig.Find<QGroupBox>("GroupBox1")->isEnabled() &&
            rig.Find<QPushButton>("BtnOK")->isEnabled());
    QVERIFY(rig.notice.PlaybackDone);
    // The catalogue's "&Play" plays the message too.
    rig.Find<QMenu>("PopupMenu1")->findChild<QAction*>("Play1")->trigger();
    // The popup's "Play1" plays the same six files again.
    QCOMPARE(rig.player.History().size(), 2 * expected.size());

    // "&Cancel" and Escape put the whole record back. The title bar keeps the message stored by
    // playing.
    if (leave != "close") {
      if (leave == "cancel")
        QTest::mouseClick(rig.Find<QPushButton>("BtnCancel"), Qt::LeftButton);
      else
        QTest::keyClick(rig.Dst(), Qt::Key_Escape);
      QVERIFY(rig.config.Bytes == rig.original.Bytes);
    } else {
      rig.form.close();
      QCOMPARE(AlarmText(rig.config, 0), Padded(stored));
    }
    QVERIFY(!rig.form.isVisible());
    rig.Verify();
  }

  // The popup opens on a segment only; "löschen" and Delete ask before a segment goes.
  void deleting() {
    Rig rig(*this, {30, 50, 6, 50, 101, 50});
    rig.Show();
    Mouse mouse(&rig.form);
    QTreeWidget* dst = rig.Dst();
    auto* menu = rig.Find<QMenu>("PopupMenu2");
    auto* remove = menu->findChild<QAction*>("Loeschen1");
    QCOMPARE(remove->text(), QString("löschen"));

    const QPoint empty = mouse.At(dst->viewport(), {20, dst->viewport()->height() - 5});
    // A right click on empty space opens no popup.
    mouse.Press(empty, Qt::RightButton);
    mouse.Release(empty, Qt::RightButton);
    QVERIFY(!menu->isVisible());

    const QPoint second = mouse.At(dst, dst->topLevelItem(1));
    // Answered No, "Eingang" stays. Answered Yes, it goes.
    for (const MsgResult answer : {MsgResult::No, MsgResult::Yes}) {
      mouse.Press(second, Qt::RightButton);
      mouse.Release(second, Qt::RightButton);
      QTRY_VERIFY(menu->isVisible());
      QCOMPARE(dst->selectedItems().value(0), dst->topLevelItem(1));
      rig.prompter.Expect("Segment wirklich 'Eingang' löschen ?", "Varnex", answer);
      QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(remove).center());
      QVERIFY(!menu->isVisible());
    }
    QCOMPARE(rig.prompter.History().back().icon, MsgIcon::Question);
    QCOMPARE(rig.prompter.History().back().buttons, MsgButtons::YesNo);
    QCOMPARE(Texts(dst), QStringList({"Alarm", "eins"}));
    QCOMPARE(rig.Usage(), QString("Verwendet: 2/25"));

    dst->setCurrentItem(dst->topLevelItem(1));
    rig.prompter.Expect("Segment wirklich 'eins' löschen ?", "Varnex", MsgResult::Yes);
    QTest::keyClick(dst, Qt::Key_Delete);
    QCOMPARE(Texts(dst), QStringList({"Alarm"}));
    dst->clearSelection();
    // With nothing selected, Delete asks nothing and removes nothing.
    QTest::keyClick(dst, Qt::Key_Delete);  // nothing selected: nothing asked

    auto* removeAll = menu->findChild<QAction*>("AlleLoeschen1");
    rig.prompter.Expect("Alarm Nachricht komplett löschen ?", "Varnex", MsgResult::No);
    // No keeps the last segment, Yes clears it, and a third trigger on the empty message asks
    // nothing.
    removeAll->trigger();
    QCOMPARE(dst->topLevelItemCount(), 1);
    rig.prompter.Expect("Alarm Nachricht komplett löschen ?", "Varnex", MsgResult::Yes);
    removeAll->trigger();
    QCOMPARE(dst->topLevelItemCount(), 0);
    QCOMPARE(rig.Usage(), QString("Verwendet: 0/25"));
    removeAll->trigger();  // empty: nothing asked
    rig.Verify();
  }

  void help() {
    Rig rig(*this, {});
    rig.Show();
    std::vector<std::string> opened;
    // The opener only records the path. It is reset to an empty function before the check, and the
    // expected path is the help folder plus "alarm.html".
    SetDocumentOpener([&](const std::string& p) {
      opened.push_back(p);
      return true;
    });
    QTest::mouseClick(rig.Find<QPushButton>("BtnHilfe"), Qt::LeftButton);
    SetDocumentOpener({});
    QCOMPARE(opened, std::vector<std::string>({"/hilfe/alarm.html"}));
    rig.Verify();
  }

  // Both trees keep equal widths at any size; the texts fit. A picture with the shipped
  // catalogue goes to the temporary folder.
  void layout() {
    UseThemeOfEnvironment();
    const auto restore = qScopeGuard([this] { LoadFixture(); });
    // The shipped catalogue replaces the fixture, so ids and names such as "Orte" come from it.
    // The guard restores the fixture afterwards.
    QVERIFY(LoadVoiceCatalogue(ProgramPath("varnex_sprache_standard.ini")));
    {
      Rig rig(*this, {30, 50, 6, 50, 101, 50, 210, 50, 60, 50});
      rig.Show();
      // At each size the two trees differ by at most 1 px and lie on either side of the middle.
      // The label's text fits, and each button fits its text without '&' plus 8 px.
      for (const QSize size : {QSize(560, 420), QSize(801, 533), QSize(420, 300)}) {
        rig.form.resize(size);
        QApplication::processEvents();
        QTreeWidget* src = rig.Src();
        QTreeWidget* dst = rig.Dst();
        QVERIFY(std::abs(src->width() - dst->width()) <= 1);
        QVERIFY(src->mapTo(&rig.form, QPoint(src->width(), 0)).x() <= size.width() / 2);
        QVERIFY(dst->mapTo(&rig.form, QPoint(0, 0)).x() >= size.width() / 2);
        auto* label = rig.Find<QLabel>("Label1");
        QVERIFY(label->fontMetrics().horizontalAdvance(label->text()) <= label->width());
        for (const char* name : {"BtnHilfe", "BtnOK", "BtnCancel"}) {
          auto* b = rig.Find<QPushButton>(name);
          QVERIFY(b->fontMetrics().horizontalAdvance(b->text().remove('&')) + 8 <= b->width());
        }
      }
      rig.form.resize(560, 420);
      rig.Src()->collapseAll();
      rig.Src()->expandItem(rig.Src()->topLevelItem(1));
      rig.Select("Orte");
      rig.Dst()->setCurrentItem(rig.Dst()->topLevelItem(1));
      QApplication::processEvents();
      const QStringList faults = WindowFaults(rig.form, "composer");
      QVERIFY2(faults.isEmpty(), qPrintable(faults.join("\n")));
      SaveShot(rig.form, "composer");
      // Besides SaveShot, the grab is saved as varnex_composer.png in the current directory and
      // its path is logged.
      const QString png = QDir::current().filePath("varnex_composer.png");
      QVERIFY(rig.form.grab().save(png));
      qInfo("composer drawn to %s", qPrintable(png));
      rig.Verify();
    }
  }

 private:
  void LoadFixture() { QVERIFY(LoadVoiceCatalogue(dir_.File("sprache.ini"))); }

  // Holds sprache.ini, ohne_pause.ini and the wav folder for all tests of the class.
  TempDir dir_;
  std::string wav_;
};

QTEST_MAIN(GuiComposerTest)
#include "gui_composer_test.moc"
