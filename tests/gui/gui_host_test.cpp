// The Qt adapters of the host interfaces.
#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>

#include <functional>

#include "Exports.h"
#include "IniSettings.h"
#include "QtHost.h"
#include "ScriptedPrompter.h"
#include "WhenModal.h"
#include "WindowCheck.h"
#include "misc_functions.h"

using namespace varnex;
using varnex::test::SaveShot;
using varnex::test::WhenModal;

namespace {

// Writes an executable script named `name` into `folder`.
void WriteScript(const QString& folder, const QString& name, const QByteArray& body) {
  // The script gets a /bin/sh shebang, and only the owner may read, write and execute it, so it
  // can be run when found through PATH.
  QFile file(folder + "/" + name);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write("#!/bin/sh\n" + body + "\n");
  file.close();
  file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// A file dialog titled "Öffnen" in `folder`.
FileDialogRequest OpenRequest(const QString& folder, std::string filter) {
  // The folder is converted to a std::string with S, and the filter keeps the caller's
  // "description|pattern" form.
  FileDialogRequest request;
  request.title = "Öffnen";
  request.initialDir = S(folder);
  request.filter = std::move(filter);
  return request;
}

}  // namespace

class GuiHostTest : public QObject {
  Q_OBJECT

 private slots:
  // Points QSettings' native user-scope files at the temporary folder, so no test reads or writes
  // the real user's settings. Every later file path is checked under this folder.
  void initTestCase() {
    QVERIFY(dir_.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.path());
  }

  // The two scopes are stored in separate files. A key written in Application is absent in
  // Organisation, and a string value read back as an int gives no value at all rather than a
  // parsed number.
  void settingsKeepScopesApart() {
    QSettingsStore store;
    store.WriteInt(SettingsScope::Application, "ComPort", 3);
    store.WriteInt(SettingsScope::Organisation, "probeAllComports", 1);
    store.WriteString(SettingsScope::Application, "ConfigFile", "/home/anna/Müller & Sohn.vnx");
    QCOMPARE(store.ReadInt(SettingsScope::Application, "ComPort").value_or(-1), 3);
    QCOMPARE(store.ReadInt(SettingsScope::Organisation, "probeAllComports").value_or(-1), 1);
    QVERIFY(!store.ReadInt(SettingsScope::Organisation, "ComPort").has_value());
    QCOMPARE(Q(store.ReadString(SettingsScope::Application, "ConfigFile").value_or("")),
             QString("/home/anna/Müller & Sohn.vnx"));
    QVERIFY(!store.ReadInt(SettingsScope::Application, "ConfigFile").has_value());
    // The application scope's file lies inside a folder named after the organisation.
    QVERIFY(QFile::exists(dir_.path() + "/Brelmo/Varnex.conf"));
  }

  // varnexctl's store and the windows' QSettings read each other's files, whatever the value.
  void iniStoreAndQSettingsShareTheFiles() {
    // The values include INI separators, padding, backslashes and quotes, a leading @ (which
    // QSettings' INI format uses to mark encoded types), control characters, non-ASCII text and
    // the empty string. Each must survive both writers.
    const std::vector<std::string> values = {
        "/home/anna/Müller & Sohn.vnx", "a, b; c = d", " blank around ", "back\\slash \"quoted\"",
        "@at", "tab\tand\nnewline", "€ und ü", ""};
    IniSettingsStore ini(S(dir_.path()));
    QSettingsStore qt;
    // Each round goes one way under ConfigFile and the other way under UpdateHost, so a stale
    // value from the opposite direction cannot match by accident.
    for (const std::string& v : values) {
      // Written by varnexctl, read by the windows; and the other way round.
      ini.WriteString(SettingsScope::Application, "ConfigFile", v);
      QVERIFY2(ini.LastError().empty(), ini.LastError().c_str());
      // A missing key defaults to "?" rather than "", because the list contains the empty string,
      // which a missing key would otherwise match.
      QCOMPARE(Q(qt.ReadString(SettingsScope::Application, "ConfigFile").value_or("?")), Q(v));
      qt.WriteString(SettingsScope::Application, "UpdateHost", v);
      QCOMPARE(Q(ini.ReadString(SettingsScope::Application, "UpdateHost").value_or("?")), Q(v));
    }
    ini.WriteInt(SettingsScope::Organisation, "probeAllComports", 1);
    QCOMPARE(qt.ReadInt(SettingsScope::Organisation, "probeAllComports").value_or(-1), 1);
    qt.WriteInt(SettingsScope::Application, "ComPort", 7);
    QCOMPARE(ini.ReadInt(SettingsScope::Application, "ComPort").value_or(-1), 7);
    QVERIFY(!ini.ReadInt(SettingsScope::Organisation, "ComPort").has_value());
    // Application scope sits at <org>/<app>.conf, organisation scope at <org>.conf, both under the
    // redirected folder.
    QCOMPARE(Q(ini.FilePath(SettingsScope::Application)), dir_.path() + "/Brelmo/Varnex.conf");
    QCOMPARE(Q(ini.FilePath(SettingsScope::Organisation)), dir_.path() + "/Brelmo.conf");
    QVERIFY(QFile::exists(dir_.path() + "/Brelmo.conf"));
    // A value QSettings reads as a list has no text of its own to either side.
    QSettings("Brelmo", "Varnex").setValue("InstallPath", QStringList{"x", "y"});
    QCOMPARE(ini.ReadString(SettingsScope::Application, "InstallPath"),
             std::optional<std::string>(""));
    QCOMPARE(qt.ReadString(SettingsScope::Application, "InstallPath"),
             std::optional<std::string>(""));
  }

  // The input box asks in German, shows its whole prompt and hands back what was typed.
  void inputBoxAnswersOrCancels() {
    QtPrompter prompter;
    // Runs twice: once accepting the box and once rejecting it.
    for (const bool accept : {true, false}) {
      bool labelFits = false;
      QStringList buttons;
      QTimer poll;
      // InputQuery blocks in a modal dialog. A timer firing every 20 ms looks for the active modal
      // input dialog and stops polling as soon as it is visible.
      QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        poll.stop();
        const auto* label = box->findChild<QLabel*>();
        // The label must be at least as wide as its size hint, otherwise part of the prompt would
        // be cut off.
        labelFits = label && label->width() >= label->sizeHint().width();
        for (auto* b : box->findChildren<QPushButton*>()) buttons << b->text();
        if (qEnvironmentVariableIsSet("VARNEX_SCREENSHOTS"))
          box->grab().save(qEnvironmentVariable("VARNEX_SCREENSHOTS") + "/input-box.png");
        if (auto* edit = box->findChild<QLineEdit*>()) edit->setText("updates.example.org");
        // Accepting or rejecting ends the modal loop, so InputQuery returns the typed text or no
        // value.
        accept ? box->accept() : box->reject();
      });
      poll.start(20);
      const auto answer = prompter.InputQuery("Varnex", UpdateHostPrompt, "");
      // Sorted so the check does not depend on the order in which the buttons were found.
      buttons.sort();
      QCOMPARE(buttons, QStringList({"Abbrechen", "OK"}));
      QVERIFY(labelFits);
      QCOMPARE(answer.has_value(), accept);
      if (accept) QCOMPARE(Q(*answer), QString("updates.example.org"));
    }
  }

  void memoFollowsTheLines() {
    QPlainTextEdit memo;
    // The memo mirrors the line list: Add appends a line, Delete(0) drops the first line, and
    // Clear leaves an empty text.
    MemoLines lines(&memo);
    lines.Add("one");
    lines.Add("two");
    QCOMPARE(memo.toPlainText(), QString("one\ntwo"));
    lines.Delete(0);
    QCOMPARE(memo.toPlainText(), QString("two"));
    lines.Clear();
    QCOMPARE(memo.toPlainText(), QString());
  }

  void progressAndFilters() {
    QProgressBar bar;
    ProgressBarSink sink(&bar);
    sink.SetRange(0, 12);
    sink.SetPosition(5);
    QCOMPARE(bar.maximum(), 12);
    QCOMPARE(bar.value(), 5);
    // Each "description|pattern" pair becomes "description (pattern)", and pairs are joined with
    // ";;". For example, two pairs give two Qt filters.
    QCOMPARE(QtFilter("Varnex-Konfiguration|*.vnx|Alle Dateien|*"),
             QString("Varnex-Konfiguration (*.vnx);;Alle Dateien (*)"));
  }

  // Boxes show German buttons of their own and the texts' line breaks once each; long lines
  // stay whole.
  void messageBoxes_data() {
    QTest::addColumn<int>("buttons");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("answer");  // what the last button answers
    // Each line break, whether "\n\r" or "\r\n", is shown as one "\n". A trailing "\n\r"
    // disappears, and "\r\n\r\n" becomes a blank line. The answer column is the result of the
    // rightmost button.
    QTest::newRow("OK") << int(MsgButtons::Ok) << "Firmware Version : 2.5\n\r" << QStringList{"OK"}
                        << "Firmware Version : 2.5" << int(MsgResult::Ok);
    QTest::newRow("OK, Cancel") << int(MsgButtons::OkCancel) << "a\r\nb"
                                << QStringList{"OK", "Abbrechen"} << "a\nb"
                                << int(MsgResult::Cancel);
    QTest::newRow("Yes, No")
        << int(MsgButtons::YesNo)
        << "Der Varnex führt gerade ein ISDN Telefonat.\n\rSoll die Verbindung ggf. getrennt "
           "werden?"
        << QStringList{"&Ja", "&Nein"}
        << "Der Varnex führt gerade ein ISDN Telefonat.\nSoll die Verbindung ggf. getrennt werden?"
        << int(MsgResult::No);
    // ErrnoText supplies the German system reasons, which appear here as "Zugriff verweigert" and
    // the no-space text.
    QTest::newRow("a system reason in German")
        << int(MsgButtons::Ok)
        << Q("/home/anna/haus.vnx: " + ErrnoText(EACCES) + "\r\n" + ErrnoText(ENOSPC))
        << QStringList{"OK"}
        << "/home/anna/haus.vnx: Zugriff verweigert\nkein Platz mehr auf dem Datenträger"
        << int(MsgResult::Ok);
    QTest::newRow("Yes, No, Cancel, a long line")
        << int(MsgButtons::YesNoCancel)
        << "Sie haben keinen Comport ausgewählt oder der Varnex ist nicht angeschlossen, bitte "
           "prüfen.\r\n\r\nWeiter?"
        << QStringList{"&Ja", "&Nein", "Abbrechen"}
        << "Sie haben keinen Comport ausgewählt oder der Varnex ist nicht angeschlossen, bitte "
           "prüfen.\n\nWeiter?"
        << int(MsgResult::Cancel);
  }
  void messageBoxes() {
    QFETCH(int, buttons);
    QFETCH(QString, text);
    QFETCH(QStringList, captions);
    QFETCH(QString, shown);
    QStringList failures, seen;
    QString label;
    int labelWidth = 0, widest = 0;
    // Records the label text, its content width and the pixel width of its widest line. It then
    // reads the buttons from left to right by their x position and clicks the rightmost one.
    WhenModal<QMessageBox>(failures, [&](QMessageBox* box) {
      auto* textLabel = box->findChild<QLabel*>("qt_msgbox_label");
      label = textLabel->text();
      labelWidth = textLabel->contentsRect().width();
      for (const QString& line : label.split('\n'))
        widest = std::max(widest, textLabel->fontMetrics().horizontalAdvance(line));
      QList<QAbstractButton*> ordered = box->buttons();
      std::sort(ordered.begin(), ordered.end(),
                [](QAbstractButton* a, QAbstractButton* b) { return a->x() < b->x(); });
      for (QAbstractButton* button : ordered) seen << button->text();
      ordered.back()->click();
    });
    QtPrompter prompter;
    const MsgResult result =
        prompter.Message(S(text), "Varnex", MsgIcon::Question, MsgButtons(buttons));
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join('\n')));
    QCOMPARE(label, shown);
    QCOMPARE(seen, captions);
    QTEST(int(result), "answer");
    // If any line were wider than the label's contents, that line would be cut.
    QVERIFY2(labelWidth >= widest, qPrintable(QString("%1 < %2").arg(labelWidth).arg(widest)));
  }

  // The longest reasons the windows give show whole on the screen the test runs on (ctest runs
  // this at 1024 and 1280 pixels wide): every line of text either whole or wrapped inside the
  // label, the caption whole in the title bar, the box inside the screen.
  void longReasonsStayWhole_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("text");
    // Long unbroken paths and lists of port holders make the widest lines the windows can produce.
    const QString busy =
        "COM3 /dev/ttyUSB0: Das Gerät oder die Ressource ist belegt. Die Schnittstelle wird von "
        "einem anderen Programm benutzt: ModemManager (PID 812, Benutzer root), minicom (PID "
        "23145, Benutzer annamaria.schmidt-oberholzer).";
    const QString dialout =
        "COM1 /dev/ttyS0: Keine Berechtigung. Keine Berechtigung für diese Schnittstelle. Der "
        "Benutzer muss Mitglied der Gruppe \"dialout\" sein (sudo usermod -aG dialout $USER, "
        "danach neu anmelden).";
    QTest::newRow("device not found, holders and the dialout hint")
        << "Varnex"
        << "Varnex wurde nicht gefunden !\r\nPrüfen Sie, ob das serielle Kabel korrekt "
           "angeschlossen ist und\r\ndas Gerät am ISDN-NTBA angeschlossen ist...\r\nSuche "
           "wiederholen ?\r\n\r\nNicht verwendbare Schnittstellen:\r\n" +
               busy + "\r\n" + dialout;
    QTest::newRow("flash refusal")
        << "Varnex - Error"
        << "Die Datei \"/home/annamaria.schmidt-oberholzer/Dokumente/Varnex/Sprachspeicher/"
           "flash_2026-12-13_ansagen_haus_und_garage.bin\" ist kein Sprachspeicher-Abbild. Sie "
           "hat 1048576 Bytes, ihr Sample-Verzeichnis beschreibt 1310720 Bytes.\r\nEs wurde "
           "nichts an den Varnex gesendet.";
    QString many = "Nicht verwendbare Schnittstellen:";
    // Forty copies of the permission line make the text taller than any screen the test runs on.
    for (int i = 1; i <= 40; ++i) many += "\r\n" + dialout;
    QTest::newRow("taller than the screen") << "Varnex"
                                            << "Suche wiederholen ?\r\n\r\n" + many;
    // Short texts with long captions check that the box widens to fit its title, not only its
    // text.
    QTest::newRow("narrow box, long caption") << "Varnex - Information"
                                              << "OK";
    QTest::newRow("narrow box, a port caption") << "SelectComPort"
                                                << "?";
  }
  void longReasonsStayWhole() {
    QFETCH(QString, caption);
    QFETCH(QString, text);
    // Installs the German texts for Qt's own strings and removes them after the box has closed, so
    // later tests see Qt's defaults again.
    GermanQtTexts texts;
    QCoreApplication::installTranslator(&texts);
    QStringList failures, faults;
    QString shown, details;
    WhenModal<QMessageBox>(failures, [&](QMessageBox* box) {
      auto* label = box->findChild<QLabel*>("qt_msgbox_label");
      const QRect screen = box->screen()->availableGeometry();
      const QSize size = box->size();
      shown = label->text();
      details = box->detailedText();
      // The box must fit in the screen's available area, not merely on the screen.
      if (size.width() > screen.width() || size.height() > screen.height())
        faults << QString("box %1x%2 on a screen of %3x%4")
                      .arg(size.width())
                      .arg(size.height())
                      .arg(screen.width())
                      .arg(screen.height());
      if (!box->rect().contains(label->geometry())) faults << "label outside the box";
      const int inner = label->contentsRect().width();
      // A wrapping label must fit its needed height at its current width. A non-wrapping label
      // must fit its preferred width in its contents.
      if (label->wordWrap() ? label->heightForWidth(label->width()) > label->height()
                            : label->sizeHint().width() > inner)
        faults << "label cut";
      // Each line whole, or wrapped at a space or after a slash within the label.
      for (const QString& line : shown.split('\n'))
        for (const QString& word : line.split(QRegularExpression("(?<=/)| ")))
          if (label->fontMetrics().horizontalAdvance(word) > inner) faults << "word cut: " + word;
      // Uses the title-bar font to measure the caption; the caption plus a fixed margin must fit
      // in the box width.
      const QFontMetrics title(QApplication::font("QMdiSubWindowTitleBar"));
      if (title.horizontalAdvance(caption) + 100 > size.width())
        faults << "caption cut at " + QString::number(size.width());
      // Screenshots are named by screen width and data row, so runs at different widths do not
      // overwrite each other.
      SaveShot(*box, QString("box_%1_%2").arg(screen.width()).arg(QTest::currentDataTag()));
      box->button(QMessageBox::Ok)->click();
    });
    QtPrompter prompter;
    prompter.Message(S(text), S(caption), MsgIcon::Error, MsgButtons::Ok);
    QCoreApplication::removeTranslator(&texts);
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join('\n')));
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
    QString whole = text;
    whole.replace("\r\n", "\n");
    // With no details, the label shows the whole text with "\r\n" turned into "\n". A text too
    // tall for the screen keeps only its first paragraph in the label and moves the whole text
    // into the details.
    if (details.isEmpty()) {
      QCOMPARE(shown, whole);
    } else {
      // Too tall for the screen: the first paragraph stays, the whole text is in the details.
      QCOMPARE(details, whole);
      QCOMPARE(shown, QString("Suche wiederholen ?"));
    }
  }

  // Qt's own file dialog speaks German without a translation file.
  void fileDialogsAreGerman_data() {
    QTest::addColumn<bool>("save");
    QTest::addColumn<QString>("accept");
    // Only the accept button differs between opening and saving.
    QTest::newRow("open") << false << "Ö&ffnen";
    QTest::newRow("save") << true << "&Speichern";
  }
  void fileDialogsAreGerman() {
    QFETCH(bool, save);
    QStringList failures;
    QMap<int, QString> labels;
    QStringList filters;
    QString folder;
    // Reads the labels, filters and starting folder, then rejects, so the prompter returns no file
    // name.
    WhenModal<QFileDialog>(failures, [&](QFileDialog* dialog) {
      for (auto which : {QFileDialog::LookIn, QFileDialog::FileName, QFileDialog::FileType,
                         QFileDialog::Accept, QFileDialog::Reject})
        labels[which] = dialog->labelText(which);
      filters = dialog->nameFilters();
      folder = dialog->directory().absolutePath();
      dialog->reject();
    });
    const FileDialogRequest request = OpenRequest(dir_.path(), "Varnex Config|*.vnx;*.zpt");
    QtPrompter prompter;
    QVERIFY(!(save ? prompter.SaveFileName(request) : prompter.OpenFileName(request)));
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join('\n')));
    QCOMPARE(labels.value(QFileDialog::LookIn), QString("Suchen in:"));
    QCOMPARE(labels.value(QFileDialog::FileName), QString("Dateiname:"));
    QCOMPARE(labels.value(QFileDialog::FileType), QString("Dateityp:"));
    QTEST(labels.value(QFileDialog::Accept), "accept");
    QCOMPARE(labels.value(QFileDialog::Reject), QString("Abbrechen"));
    // The semicolon between patterns becomes a space inside the parentheses.
    QCOMPARE(filters, QStringList{"Varnex Config (*.vnx *.zpt)"});
    QCOMPARE(folder, QDir(dir_.path()).absolutePath());
  }

  // The file list shows sizes and dates in German, whatever the desktop's locale is (the tests
  // run under the C locale).
  void fileListSizesAndDatesAreGerman() {
    // 1536 bytes is 1.5 × 1024, which the German format shows with a decimal comma as "1,5 kB".
    // The fixed modification time must appear in the short German day.month.year form.
    const QString name = dir_.filePath("groß.vnx");
    QFile file(name);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(1536, 'x'));
    file.flush();
    const QDateTime modified(QDate(2026, 12, 13), QTime(10, 45));
    QVERIFY(file.setFileTime(modified, QFileDevice::FileModificationTime));
    file.close();
    QStringList failures;
    QString size, date;
    WhenModal<QFileDialog>(failures, [&](QFileDialog* dialog) {
      QAbstractItemModel* list = dialog->proxyModel();
      auto* files = dialog->findChild<QFileSystemModel*>();
      if (list && files) {
        // The file system model fills in the background, so the test waits up to 3 seconds for the
        // folder's rows before reading them.
        if (!QTest::qWaitFor([&] { return files->rowCount(files->index(dir_.path())) > 0; }, 3000))
          failures << "the file list stayed empty";
        // The view shows the proxy model, so the source index is mapped first. Column 1 holds the
        // size and column 3 the date.
        const QModelIndex row = dialog->proxyModel()->mapFromSource(files->index(name));
        size = list->index(row.row(), 1, row.parent()).data().toString();
        date = list->index(row.row(), 3, row.parent()).data().toString();
      }
      dialog->reject();
    });
    const FileDialogRequest request = OpenRequest(dir_.path(), "Varnex Config|*.vnx");
    QtPrompter prompter;
    QVERIFY(!prompter.OpenFileName(request));
    // Removed before the checks, so the shared folder is clean even if a compare fails.
    QFile::remove(name);
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join('\n')));
    QCOMPARE(size, QString("1,5 kB"));
    QCOMPARE(date, QString("13.12.26 10:45"));
  }

  // Qt's own texts in its dialogs are German even without Qt's translation files.
  void qtsOwnTextsAreGerman() {
    GermanQtTexts texts;
    QCoreApplication::installTranslator(&texts);
    QFileDialog dialog(nullptr, "Öffnen", dir_.path());
    // The non-native dialog builds Qt's own widgets, which can then be found by their object
    // names.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    auto* view = dialog.findChild<QTreeView*>("treeView");
    QVERIFY(view);
    QCOMPARE(view->model()->headerData(1, Qt::Horizontal).toString(), QString("Größe"));
    QCOMPARE(view->model()->headerData(3, Qt::Horizontal).toString(), QString("Änderungsdatum"));
    QCOMPARE(dialog.findChild<QToolButton*>("backButton")->toolTip(), QString("Zurück"));
    QCOMPARE(dialog.findChild<QToolButton*>("detailModeButton")->toolTip(), QString("Details"));
    QMessageBox box(QMessageBox::Warning, "Varnex", "?", QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(box.button(QMessageBox::Yes)->text(), QString("&Ja"));
    QCOMPARE(box.button(QMessageBox::No)->text(), QString("&Nein"));
    // After the translator is removed, a new box shows Qt's English default again.
    QCoreApplication::removeTranslator(&texts);
    QMessageBox english(QMessageBox::Warning, "Varnex", "?", QMessageBox::Yes);
    QCOMPARE(english.button(QMessageBox::Yes)->text(), QString("&Yes"));
  }

  // Right-click menus of every kind of field in our windows speak German without Qt's
  // translation files, their key names included.
  void contextMenusAreGerman() {
    GermanQtTexts texts;
    QCoreApplication::installTranslator(&texts);
    // Qt's key names are expected in German, "Strg" rather than "Ctrl".
    const QStringList edit = {"&Rückgängig\tStrg+Z",    "Wieder&herstellen\tStrg+Y",
                              "&Ausschneiden\tStrg+X",  "&Kopieren\tStrg+C",
                              "Einf&ügen\tStrg+V",      "Löschen",
                              "Alles auswählen\tStrg+A"};
    QLineEdit line("0815");
    QPlainTextEdit memo("Zeile");
    QPlainTextEdit log("Zeile");
    log.setReadOnly(true);
    QSpinBox spin;
    spin.setValue(1);
    spin.setRange(0, 9);
    QScrollBar vertical(Qt::Vertical);
    vertical.setRange(0, 100);
    QScrollBar horizontal(Qt::Horizontal);
    horizontal.setRange(0, 100);
    const QString up = "&Hochzählen", down = "&Herunterzählen";
    // The read-only log offers only copy and select-all. The spin box shows the first six edit
    // entries, its own select-all without a shortcut, and step up and step down. The scroll bars'
    // entries depend on their orientation.
    const QList<std::pair<QWidget*, QStringList>> cases = {
        {&line, edit},
        {&memo, edit},
        {&log, {"&Kopieren\tStrg+C", "Alles auswählen\tStrg+A"}},
        {&spin, edit.mid(0, 6) + QStringList{"&Alles auswählen", up, down}},
        {&vertical,
         {"Hierher scrollen", "Anfang", "Ende", "Eine Seite nach oben", "Eine Seite nach unten",
          "Nach oben scrollen", "Nach unten scrollen"}},
        {&horizontal,
         {"Hierher scrollen", "Linker Rand", "Rechter Rand", "Eine Seite nach links",
          "Eine Seite nach rechts", "Nach links scrollen", "Nach rechts scrollen"}},
    };
    for (const auto& [widget, expected] : cases) {
      QVERIFY(widget);
      widget->window()->show();
      QVERIFY(QTest::qWaitForWindowExposed(widget->window()));
      QStringList shown;
      // Some widgets run their menu inside sendEvent and block there. The single-shot timer reads
      // the active popup's entries and closes it, which also ends that block.
      QTimer::singleShot(50, [&shown] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
          for (QAction* action : menu->actions())
            if (!action->isSeparator()) shown << action->text();
          menu->close();
        }
      });
      QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                              widget->mapToGlobal(QPoint(5, 5)));
      // Some menus run in the event, others pop up after it.
      auto* area = qobject_cast<QAbstractScrollArea*>(widget);
      // Scroll areas take context menus on their viewport, not on the widget itself.
      QApplication::sendEvent(area ? area->viewport() : widget, &event);
      // Waits for menus that pop up only after the event has been handled.
      QTRY_VERIFY2(!shown.isEmpty(), widget->metaObject()->className());
      for (const QString& text : expected)
        QVERIFY2(shown.contains(text), qPrintable(text + " not in " + shown.join(" | ")));
      widget->window()->hide();
    }
    QMessageBox box(QMessageBox::Warning, "Varnex", "?", QMessageBox::Ok);
    // Setting detailed text adds the button whose German label is checked below.
    box.setDetailedText("Einzelheiten");
    QStringList buttons;
    for (QAbstractButton* button : box.buttons()) buttons << button->text();
    QVERIFY2(buttons.contains("Details einblenden..."), qPrintable(buttons.join(" | ")));
    QCoreApplication::removeTranslator(&texts);
  }

  // The desktop's opener decides, and the window goes on meanwhile: the call returns at once and
  // a failure is told when the opener reports it. A file that is not there is not handed over.
  void openDocumentTellsFailure_data() {
    // The opener column is the body of a fake opener, and an empty value means none is installed.
    // The told column is part of the expected box text, and an empty value means no box is
    // expected.
    QTest::addColumn<QByteArray>("opener");  // body of the xdg-open script; empty: none
    QTest::addColumn<bool>("exists");
    QTest::addColumn<bool>("opened");
    QTest::addColumn<QString>("told");  // fragment of the box; empty: no box
    QTest::newRow("opened") << QByteArray("exit 0") << true << true << "";
    QTest::newRow("no program for it")
        << QByteArray("exit 3") << true << false << "Der Desktop konnte die Datei nicht öffnen.";
    QTest::newRow("slow to fail") << QByteArray("/bin/sleep 1; exit 3") << true << false
                                  << "Der Desktop konnte die Datei nicht öffnen.";
    QTest::newRow("still showing it") << QByteArray("/bin/sleep 4") << true << true << "";
    QTest::newRow("no opener at all")
        << QByteArray() << true << false << "Der Desktop konnte die Datei nicht öffnen.";
    QTest::newRow("file missing") << QByteArray("exit 0") << false << false
                                  << "Die Datei gibt es nicht:";
  }
  void openDocumentTellsFailure() {
    QFETCH(QByteArray, opener);
    QFETCH(bool, exists);
    QFETCH(bool, opened);
    QFETCH(QString, told);
    QTemporaryDir bin;
    const QString calls = bin.filePath("calls");
    if (!opener.isEmpty())
      WriteScript(bin.path(), "xdg-open", "echo \"$1\" >> '" + calls.toUtf8() + "'\n" + opener);
    const QByteArray oldPath = qgetenv("PATH");
    // Without an opener of its own, the test must not reach the machine's desktop either.
    qputenv("PATH", bin.path().toUtf8());
    const std::string file = S(dir_.filePath("Varnex Konfiguration.html"));
    // Any earlier file is removed, and an empty one is created only for rows that expect it to
    // exist.
    QFile::remove(Q(file));
    if (exists) {
      QFile f(Q(file));
      QVERIFY(f.open(QIODevice::WriteOnly));
    }
    QStringList failures;
    // Unexpected prompts are collected as failures. ScopedHost makes this prompter and pump the
    // ones used by the calls inside this scope.
    test::ScriptedPrompter prompter([&](const std::string& m) { failures << Q(m); });
    NullPump pump;
    ScopedHost scope(&prompter, &pump);
    if (!told.isEmpty()) prompter.ExpectContaining(S(told), "Varnex");
    QElapsedTimer clock;
    clock.start();
    // Both calls hand the file to the opener. The telling variant reports a failure through the
    // prompter, and the other passes the outcome to the callback, so the script is called twice.
    OpenDocumentOrTell(file, "Varnex");
    std::optional<bool> result;
    OpenDocument(file, [&](bool done) { result = done; });
    // Both calls must return within half a second, even for rows whose opener sleeps.
    QVERIFY2(clock.elapsed() < 500, qPrintable(QString::number(clock.elapsed())));
    QTRY_VERIFY_WITH_TIMEOUT(result.has_value(), 5000);
    // PATH is restored before the checks, because a failed compare returns from the slot at once.
    qputenv("PATH", oldPath);
    QCOMPARE(*result, opened);
    if (!told.isEmpty()) {
      // The box can arrive after the result, so the test waits for it.
      QTRY_VERIFY(!prompter.History().empty());
      // The full path ends the box, for opening by hand.
      QVERIFY(prompter.History().back().text.ends_with("\r\n" + file));
    }
    // A short wait lets any late, unexpected box show up before the prompter is verified.
    QTest::qWait(50);
    prompter.VerifyAllShown();
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join('\n')));
    QFile log(calls);
    const bool called = log.open(QIODevice::ReadOnly);
    // The calls file exists only if the script ran, which needs both the file and an opener. A
    // missing file is never handed over.
    QCOMPARE(called, exists && !opener.isEmpty());
    const QString url = QUrl::fromLocalFile(Q(file)).toString();
    // Each of the two calls logs the file's URL on its own line.
    if (called) QCOMPARE(QString(log.readAll()).trimmed(), url + "\n" + url);
  }

 private:
  // Holds the redirected settings and the files the dialogs show, shared by all slots.
  QTemporaryDir dir_;
};

QTEST_MAIN(GuiHostTest)
#include "gui_host_test.moc"
