// varnexctl's settings files as an ordinary user: private files, QSettings' lock file taken and
// given back, a stale one of a process that is gone taken over. (Against QSettings itself:
// tests/gui/gui_settings_test.cpp.)
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "IniSettings.h"
#include "TestPaths.h"
#include "misc_functions.h"

using namespace varnex;
using namespace varnex::test;

TEST(IniSettings, AnOrdinaryUserWritesPrivateFilesAndTakesOverAStaleLock) {
  TempDir dir;
  ASSERT_EQ(chmod(dir.Path().c_str(), 0777), 0);
  const std::string report = AsUnprivileged([&] {
    const std::string config = dir.File("config");
    IniSettingsStore store(config);
    const std::string file = store.FilePath(SettingsScope::Application);
    store.WriteInt(SettingsScope::Application, "ComPort", 3);
    std::string result = store.LastError();
    struct stat st {};
    stat(file.c_str(), &st);
    result += "|" + std::to_string(st.st_mode & 0777);
    // A lock file whose process is gone, as a killed QSettings leaves it.
    WriteFileAtomic(file + ".lock", "999999999\nVarnex\n\n");
    store.WriteString(SettingsScope::Application, "ConfigFile", "a;b");
    result += "|" + store.LastError();
    result += "|" + store.ReadString(SettingsScope::Application, "ConfigFile").value_or("?");
    result +=
        "|" + std::to_string(store.ReadInt(SettingsScope::Application, "ComPort").value_or(-1));
    result += "|" + std::to_string(std::filesystem::exists(file + ".lock"));
    return result;
  });
  EXPECT_EQ(report, "|384||a;b|3|0");  // 384 = 0600
}
