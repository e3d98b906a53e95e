// The Qt adapters of the host interfaces.
#include <QApplication>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QProgressBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include "Exports.h"
#include "IniSettings.h"
#include "QtHost.h"

using namespace varnex;

class GuiHostTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QVERIFY(dir_.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.path());
  }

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
    QVERIFY(QFile::exists(dir_.path() + "/Brelmo/Varnex.conf"));
  }

  // varnexctl's store and the windows' QSettings read each other's files, whatever the value.
  void iniStoreAndQSettingsShareTheFiles() {
    const std::vector<std::string> values = {
        "/home/anna/Müller & Sohn.vnx", "a, b; c = d", " blank around ", "back\\slash \"quoted\"",
        "@at", "tab\tand\nnewline", "€ und ü", ""};
    IniSettingsStore ini(S(dir_.path()));
    QSettingsStore qt;
    for (const std::string& v : values) {
      // Written by varnexctl, read by the windows; and the other way round.
      ini.WriteString(SettingsScope::Application, "ConfigFile", v);
      QVERIFY2(ini.LastError().empty(), ini.LastError().c_str());
      QCOMPARE(Q(qt.ReadString(SettingsScope::Application, "ConfigFile").value_or("?")), Q(v));
      qt.WriteString(SettingsScope::Application, "UpdateHost", v);
      QCOMPARE(Q(ini.ReadString(SettingsScope::Application, "UpdateHost").value_or("?")), Q(v));
    }
    ini.WriteInt(SettingsScope::Organisation, "probeAllComports", 1);
    QCOMPARE(qt.ReadInt(SettingsScope::Organisation, "probeAllComports").value_or(-1), 1);
    qt.WriteInt(SettingsScope::Application, "ComPort", 7);
    QCOMPARE(ini.ReadInt(SettingsScope::Application, "ComPort").value_or(-1), 7);
    QVERIFY(!ini.ReadInt(SettingsScope::Organisation, "ComPort").has_value());
    QCOMPARE(Q(ini.FilePath(SettingsScope::Application)), dir_.path() + "/Brelmo/Varnex.conf");
    QCOMPARE(Q(ini.FilePath(SettingsScope::Organisation)), dir_.path() + "/Brelmo.conf");
    QVERIFY(QFile::exists(dir_.path() + "/Brelmo.conf"));
    // A value QSettings reads as a list or a variant is no string to either side.
    QSettings("Brelmo", "Varnex").setValue("InstallPath", QStringList{"x", "y"});
    QVERIFY(!ini.ReadString(SettingsScope::Application, "InstallPath").has_value());
  }

  // The input box asks in German, shows its whole prompt and hands back what was typed.
  void inputBoxAnswersOrCancels() {
    QtPrompter prompter;
    for (const bool accept : {true, false}) {
      bool labelFits = false;
      QStringList buttons;
      QTimer poll;
      QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        poll.stop();
        const auto* label = box->findChild<QLabel*>();
        labelFits = label && label->width() >= label->sizeHint().width();
        for (auto* b : box->findChildren<QPushButton*>()) buttons << b->text();
        if (qEnvironmentVariableIsSet("VARNEX_SCREENSHOTS"))
          box->grab().save(qEnvironmentVariable("VARNEX_SCREENSHOTS") + "/input-box.png");
        if (auto* edit = box->findChild<QLineEdit*>()) edit->setText("updates.example.org");
        accept ? box->accept() : box->reject();
      });
      poll.start(20);
      const auto answer = prompter.InputQuery("Varnex", UpdateHostPrompt, "");
      buttons.sort();
      QCOMPARE(buttons, QStringList({"Abbrechen", "OK"}));
      QVERIFY(labelFits);
      QCOMPARE(answer.has_value(), accept);
      if (accept) QCOMPARE(Q(*answer), QString("updates.example.org"));
    }
  }

  void memoFollowsTheLines() {
    QPlainTextEdit memo;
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
    QCOMPARE(QtFilter("Varnex-Konfiguration|*.vnx|Alle Dateien|*"),
             QString("Varnex-Konfiguration (*.vnx);;Alle Dateien (*)"));
  }

 private:
  QTemporaryDir dir_;
};

QTEST_MAIN(GuiHostTest)
#include "gui_host_test.moc"
