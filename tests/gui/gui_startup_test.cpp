// The configurator as a process of its own: check mode ends instead of waiting on a box, and the
// demo leaves nothing behind however it is ended.
#include <QDir>
#include <QProcess>
#include <QtTest>

#include <sys/stat.h>

#include <csignal>
#include <filesystem>

#include "PortMap.h"
#include "Process.h"
#include "QtHost.h"
#include "TestPaths.h"
#include "misc_functions.h"

using namespace varnex;
using namespace varnex::test;

namespace {

namespace fs = std::filesystem;

// Varnex with a home, settings, program folder and temporary folder of its own.
struct Program {
  Program() {
    for (const char* folder : {"config/Brelmo", "home", "tmp", "run"})
      fs::create_directories(dir.File(folder));
    chmod(dir.File("run").c_str(), 0700);
    for (const char* name : {"varnex_sprache_standard.ini", "dtmf_commands_standart.ini"})
      fs::copy_file(ProgramPath(name), dir.File("home/") + name);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", Q(dir.Path()));
    env.insert("XDG_CONFIG_HOME", Q(dir.File("config")));
    env.insert("XDG_RUNTIME_DIR", Q(dir.File("run")));
    env.insert("VARNEX_HOME", Q(dir.File("home")));
    env.insert("VARNEX_PORTMAP", Q(dir.File("ports.conf")));
    env.insert("TMPDIR", Q(dir.File("tmp")));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    process.setProcessEnvironment(env);
  }
  void Start(const QStringList& arguments) { process.start(Q(ProgramPath("Varnex")), arguments); }
  bool Ended(int ms = 20000) {
    return process.waitForFinished(ms) && process.exitStatus() == QProcess::NormalExit;
  }
  // The demo folders in the program's temporary folder.
  std::vector<std::string> DemoFolders() const {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(dir.File("tmp")))
      if (entry.path().filename().string().rfind("varnex-demo-", 0) == 0)
        found.push_back(entry.path().string());
    return found;
  }
  // The demo's simulator entry once the demo is up: its port map and the entry.
  std::optional<std::pair<std::string, PortMapEntry>> DemoUp() {
    for (int i = 0; i < 200; ++i) {
      for (const std::string& folder : DemoFolders()) {
        const std::string file = folder + "/demo-ports.conf";
        const auto entries = PortMap(file).Entries();
        if (!entries.empty()) return std::make_pair(file, entries.front());
      }
      if (process.state() == QProcess::NotRunning) return {};
      QTest::qWait(50);
    }
    return {};
  }

  TempDir dir;
  QProcess process;
};

}  // namespace

class GuiStartupTest : public QObject {
  Q_OBJECT

 private slots:
  // A remembered file that is no configuration: the box goes to stderr and the check fails at
  // once instead of waiting for someone to press OK.
  void checkModeNeverWaits() {
    Program program;
    const std::string notConfig = program.dir.File("notes.vnx");
    QVERIFY(WriteFileAtomic(notConfig, "no configuration\n"));
    // German chosen: the tests run under the C locale, which would choose English.
    QVERIFY(WriteFileAtomic(program.dir.File("config/Brelmo/Varnex.conf"),
                            "[General]\nConfigFile=" + notConfig + "\nLanguage=de\n"));
    program.Start({"--quit-after-start"});
    QVERIFY(program.Ended());
    QCOMPARE(program.process.exitCode(), 1);
    const QString err = QString::fromUtf8(program.process.readAllStandardError());
    QVERIFY2(err.contains(Q("Die Datei '" + notConfig + "' ist keine Varnex-Konfiguration")),
             qPrintable(err));
    QVERIFY2(err.contains("Varnex - Error: "), qPrintable(err));
  }

  // Ended by kill, Ctrl+C or a closed terminal, the demo ends its simulator (which takes its
  // port map entry out) and removes its folder, as on quitting.
  void demoEndsOnSignals() {
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
      Program program;
      program.Start({"--demo"});
      const auto up = program.DemoUp();
      QVERIFY2(up, program.process.readAllStandardError().constData());
      const int simulator = up->second.owner;
      QVERIFY(ProcessAlive(simulator));
      QCOMPARE(kill(static_cast<pid_t>(program.process.processId()), signal), 0);
      QVERIFY(program.Ended());
      QCOMPARE(program.process.exitCode(), 128 + signal);
      QVERIFY2(program.DemoFolders().empty(), qPrintable(QString::number(signal)));
      QVERIFY(!ProcessAlive(simulator));
    }
  }

  // Killed outright, the demo leaves its folder; its simulator still leaves the port map, and
  // the next demo removes the folder.
  void killedDemoIsTidiedByTheNext() {
    Program program;
    program.Start({"--demo"});
    const auto up = program.DemoUp();
    QVERIFY(up);
    program.process.kill();
    QVERIFY(program.process.waitForFinished(10000));
    QCOMPARE(program.DemoFolders().size(), size_t{1});
    // The simulator gets SIGTERM when its parent dies.
    std::string text;
    for (int i = 0; i < 100; ++i) {
      ReadFileBytes(up->first, text);
      if (text.find(up->second.path) == std::string::npos) break;
      QTest::qWait(50);
    }
    QVERIFY2(text.find(up->second.path) == std::string::npos, text.c_str());

    program.Start({"--demo", "--quit-after-start"});
    QVERIFY(program.Ended());
    QCOMPARE(program.process.exitCode(), 0);
    QVERIFY(program.DemoFolders().empty());
  }
};

QTEST_MAIN(GuiStartupTest)
#include "gui_startup_test.moc"
