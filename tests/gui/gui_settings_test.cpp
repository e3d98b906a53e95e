// varnexctl's Qt-free settings store against the windows' QSettings on the same files: hand-edited
// files, random values both ways, links and modes, and both writing at once.
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "IniSettings.h"
#include "QtHost.h"
#include "misc_functions.h"

using namespace varnex;

namespace {

// A settings folder of its own for QSettings and the INI store (a new file name for every case,
// so that QSettings' cache of parsed files never answers for an older one).
class Folder {
 public:
  Folder() { QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.path()); }
  std::string Path() const { return S(dir_.path()); }
  std::string App() const { return Path() + "/Brelmo/Varnex.conf"; }
  void Put(const std::string& text) const {
    QDir().mkpath(dir_.path() + "/Brelmo");
    QVERIFY(WriteFileAtomic(App(), text));
  }
  std::string Text() const {
    std::string text;
    ReadFileBytes(App(), text);
    return text;
  }
  QMap<QString, QString> AsQtReads() const { return QtReads(Q(App())); }
  // Every key as QSettings reads it: its string and whether it is a whole number.
  static QMap<QString, QString> QtReads(const QString& file) {
    QSettings settings(file, QSettings::IniFormat);
    QMap<QString, QString> all;
    for (const QString& key : settings.allKeys()) {
      const QVariant v = settings.value(key);
      bool isInt = false;
      const int n = v.toInt(&isInt);
      all[key] = (v.isValid() ? "=" + v.toString() : QString("invalid")) +
                 (isInt ? " int " + QString::number(n) : QString());
    }
    return all;
  }

 private:
  QTemporaryDir dir_;
};

// The same keys as the INI store reads them.
QMap<QString, QString> AsIniReads(const Folder& folder, const QStringList& keys) {
  IniSettingsStore ini(folder.Path());
  QMap<QString, QString> all;
  for (const QString& key : keys) {
    const auto text = ini.ReadString(SettingsScope::Application, S(key));
    const auto n = ini.ReadInt(SettingsScope::Application, S(key));
    all[key] = (text ? "=" + Q(*text) : QString("invalid")) +
               (n ? " int " + QString::number(*n) : QString());
  }
  return all;
}

// Hand-edited files: what QSettings reads in them, and what is left of them after a write.
const char* const HandEdited[] = {
    "ComPort=5\n",                                                     // keys before any section
    "ComPort=7\n[General]\nComPort=5\n",                               // ... and then [General]
    "[General]\nComPort=5\n[Other]\nx=1\n[General]\nComPort=7\n",      // a second [General]
    "[General]\nComPort=5\nComPort=7\n",                               // duplicate keys
    "[General]\nHistoryLimit=300 ;c\n; ComPort=1\n#x=4\nComPort=5\n",  // comments
    "[general]\nComPort=6\n[%General]\nComPort=8\n",
    "[Other]\nComPort=9\n[General]\nA\\b=1\n[A]\nb=2\n",
    "\xEF\xBB\xBF[General]\r\nComPort=4\r\nConfigFile=\"C:\\\\x\\\\a;b, c\"\r\n",
    "[General]\nConfigFile=a\\\n  continued\nComPort=\"3\n",  // continuation, open quote at end
    "[General]\nConfigFile=a,b\nUpdateHost=@Invalid()\nk=@ByteArray(zz)\nl=@String(s)\nm=@@x\n",
    "[General]\nConfigFile=\\;x\\q\\x1a\\101\\0 \nUpdateHost= \" a \" \nHistoryLimit= 0300 \n",
    "[General]\ngarbage\nCom%50ort=12\n/x//y/=4\nHistoryLimit=2147483648\nn=\\x4142\n",
    "[General\nComPort=1\n[Brelmo%20x]\nk=\"a\nb\"\nlast=a\\",
};

// Values with every character that needs care in an INI file.
std::string RandomValue(std::mt19937& random) {
  static const std::vector<std::string> pieces = {
      "a",    "F",    "0",    "9",    "e",  " ",  "\t", "\n", "\r", std::string(1, '\0'),
      "\x01", "\x1a", "\x1f", "\x7f", "\"", "\\", ";",  ",",  "=",  "@",
      "[",    "]",    "%",    "/",    "#",  "ä",  "€",  "𝄞",  "x1", "\\x",
      "@@",   "COM3"};
  std::string value;
  const size_t length = random() % 12;
  for (size_t i = 0; i < length; ++i) value += pieces[random() % pieces.size()];
  return value;
}

}  // namespace

class GuiSettingsTest : public QObject {
  Q_OBJECT

 private slots:
  // Every key of every hand-edited file reads alike; after a write by either side the other
  // reads the new value and everything else as before.
  void handEditedFilesReadAlikeAndSurviveAWrite() {
    for (const char* text : HandEdited) {
      const QByteArray name = QByteArray(text).replace('\n', "~");
      Folder folder;
      folder.Put(text);
      const auto qt = folder.AsQtReads();
      // QSettings keeps files it has read and takes them again while size and modification time
      // (in milliseconds) stay: the write below must not get the same time. File times come
      // from the kernel's coarse clock, which moves in ticks of up to 10 ms.
      usleep(25000);
      QStringList keys = qt.keys();
      keys << "ComPort"
           << "HistoryLimit"
           << "ConfigFile"
           << "UpdateHost"
           << "Missing";
      keys.removeDuplicates();
      auto before = qt;
      for (const QString& key : keys)
        if (!before.contains(key)) before[key] = "invalid";
      const auto ini = AsIniReads(folder, keys);
      for (const QString& key : keys)
        QVERIFY2(ini[key] == before[key],
                 qPrintable(name + ": " + key + " " + ini[key] + " vs " + before[key]));

      IniSettingsStore store(folder.Path());
      store.WriteInt(SettingsScope::Application, "ComPort", 11);
      QVERIFY2(store.LastError().empty(), store.LastError().c_str());
      // The same change made by QSettings in a copy of the file is the answer.
      const QString copy = Q(folder.Path() + "/copy.ini");
      QVERIFY(WriteFileAtomic(S(copy), text));
      QSettings(copy, QSettings::IniFormat).setValue("ComPort", 11);
      // Read as the next program start does (QSettings' memory of a file it wrote can differ).
      std::string written;
      QVERIFY(ReadFileBytes(S(copy), written));
      QVERIFY(WriteFileAtomic(folder.Path() + "/fresh.ini", written));
      const auto expected = Folder::QtReads(Q(folder.Path() + "/fresh.ini"));
      QCOMPARE(expected["ComPort"], QString("=11 int 11"));
      QMap<QString, QString> after = folder.AsQtReads();
      for (const QString& key : expected.keys() + after.keys())
        QVERIFY2(
            after.value(key) == expected.value(key),
            qPrintable(name + ": " + key + " " + after.value(key) + " vs " + expected.value(key)));

      // QSettings writes next; the INI store reads what QSettings does.
      QSettingsStore().WriteString(SettingsScope::Application, "UpdateHost", "host:1");
      after = folder.AsQtReads();
      QCOMPARE(AsIniReads(folder, after.keys()), after);
      QCOMPARE(after["UpdateHost"], QString("=host:1"));
    }
  }

  // Written by one, read by the other, whatever the value; and the file is the one QSettings
  // would have written.
  void randomValuesBothWays() {
    std::mt19937 random(20261213);
    for (int round = 0; round < 400; ++round) {
      const std::string value = RandomValue(random);
      const QString shown = QString::fromUtf8(QByteArray::fromStdString(value).toPercentEncoding());
      Folder byIni, byQt;
      IniSettingsStore ini(byIni.Path());
      ini.WriteString(SettingsScope::Application, "ConfigFile", value);
      QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, Q(byQt.Path()));
      QSettingsStore().WriteString(SettingsScope::Application, "ConfigFile", value);
      QVERIFY2(
          byIni.Text() == byQt.Text(),
          qPrintable(shown + " " + QByteArray::fromStdString(byIni.Text()).toPercentEncoding() +
                     " " + QByteArray::fromStdString(byQt.Text()).toPercentEncoding()));
      QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, Q(byIni.Path()));
      QVERIFY2(QSettingsStore().ReadString(SettingsScope::Application, "ConfigFile") == value,
               qPrintable(shown));
      QVERIFY2(IniSettingsStore(byQt.Path()).ReadString(SettingsScope::Application, "ConfigFile") ==
                   value,
               qPrintable(shown));
    }
    for (const int n : {0, 7, -3, 2147483647, -2147483647 - 1}) {
      Folder folder;
      IniSettingsStore(folder.Path()).WriteInt(SettingsScope::Application, "HistoryLimit", n);
      QCOMPARE(QSettingsStore().ReadInt(SettingsScope::Application, "HistoryLimit"),
               std::optional<int>(n));
    }
  }

  // A linked settings file is written through to its target, which keeps its mode; a new file
  // is private.
  void linksAreWrittenThroughAndModesKept() {
    Folder folder;
    IniSettingsStore ini(folder.Path());
    ini.WriteInt(SettingsScope::Application, "ComPort", 3);
    struct stat st {};
    QCOMPARE(stat(folder.App().c_str(), &st), 0);
    QCOMPARE(st.st_mode & 07777, mode_t(0600));

    const std::string target = folder.Path() + "/dotfiles.conf";
    QVERIFY(WriteFileAtomic(target, "[General]\nComPort=5\n"));
    QCOMPARE(chmod(target.c_str(), 0640), 0);
    QCOMPARE(unlink(folder.App().c_str()), 0);
    QCOMPARE(symlink(target.c_str(), folder.App().c_str()), 0);
    ini.WriteInt(SettingsScope::Application, "ComPort", 6);
    QVERIFY2(ini.LastError().empty(), ini.LastError().c_str());
    QCOMPARE(lstat(folder.App().c_str(), &st), 0);
    QVERIFY(S_ISLNK(st.st_mode));
    QCOMPARE(stat(target.c_str(), &st), 0);
    QCOMPARE(st.st_mode & 07777, mode_t(0640));
    QCOMPARE(QSettingsStore().ReadInt(SettingsScope::Application, "ComPort"),
             std::optional<int>(6));
    QVERIFY(!QFile::exists(Q(folder.App() + ".lock")));
  }

  // QSettings in one process and the INI store in another, each writing keys of its own as fast
  // as it can: every key of both is there at the end.
  void bothWritersAtOnceLoseNoKey() {
    Folder folder;
    folder.Put("[General]\nComPort=1\n");
    constexpr int Keys = 150;
    int go[2];
    QCOMPARE(pipe(go), 0);
    auto writer = [&](bool qt) {
      const pid_t pid = fork();
      if (pid != 0) return pid;
      char c;
      if (read(go[0], &c, 1) != 1) _exit(2);
      IniSettingsStore ini(folder.Path());
      QSettings settings(Q(folder.App()), QSettings::IniFormat);
      for (int i = 0; i < Keys; ++i) {
        if (qt) {
          settings.setValue(QString("qt%1").arg(i), i);
          settings.sync();
          if (settings.status() != QSettings::NoError) _exit(3);
        } else {
          ini.WriteInt(SettingsScope::Application, "ini" + std::to_string(i), i);
          if (!ini.LastError().empty()) _exit(4);
        }
      }
      _exit(0);
    };
    const pid_t qtWriter = writer(true), iniWriter = writer(false);
    QVERIFY(qtWriter > 0 && iniWriter > 0);
    QCOMPARE(write(go[1], "gg", 2), ssize_t(2));
    for (const pid_t pid : {qtWriter, iniWriter}) {
      int status = 0;
      QCOMPARE(waitpid(pid, &status, 0), pid);
      QVERIFY(WIFEXITED(status));
      QCOMPARE(WEXITSTATUS(status), 0);
    }
    close(go[0]);
    close(go[1]);
    const auto keys = ParseIni(folder.Text());
    int missing = 0;
    for (int i = 0; i < Keys; ++i)
      for (const char* side : {"qt", "ini"}) missing += keys.count(side + std::to_string(i)) == 0;
    QCOMPARE(missing, 0);
    QCOMPARE(QSettings("Brelmo", "Varnex").allKeys().size(), 2 * Keys + 1);
  }
};

QTEST_MAIN(GuiSettingsTest)
#include "gui_settings_test.moc"
