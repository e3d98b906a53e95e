// Small helpers and the message tables.
#include <gtest/gtest.h>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "LogLines.h"
#include "Messages.h"
#include "TestPaths.h"
#include "TextMark.h"
#include "misc_functions.h"

using namespace varnex;
using namespace varnex::test;
namespace fs = std::filesystem;

// TwoDigits pads with a leading zero, and HexByte gives two upper-case hex digits.
// RemoveDoubleSpaces shrinks each run of spaces to one space but does not trim, so the leading and
// trailing runs in "  a   b c  " each leave one space behind.
TEST(Misc, TextHelpers) {
  EXPECT_EQ(TwoDigits(0), "00");
  EXPECT_EQ(TwoDigits(9), "09");
  EXPECT_EQ(TwoDigits(10), "10");
  EXPECT_EQ(HexByte(0x00), "00");
  EXPECT_EQ(HexByte(0xAF), "AF");
  EXPECT_EQ(HexByte(0x7C), "7C");
  EXPECT_EQ(RemoveDoubleSpaces("  a   b c  "), " a b c ");
  EXPECT_TRUE(IsDigit('0'));
  EXPECT_FALSE(IsDigit('a'));
}

// A composed text is the pattern's German with the values in their places, in one pass.
TEST(ComposedText, FillsThePlacesOnce) {
  struct Case {
    const char* pattern;
    std::vector<std::string> values;
    std::string expected;
  } cases[] = {
      {"öffne Com%1...", {"3"}, "öffne Com3..."},
      {"Gruppe \"%1\" (usermod -aG %1)", {"dialout"}, "Gruppe \"dialout\" (usermod -aG dialout)"},
      {"%2 vor %1", {"a", "b"}, "b vor a"},
      {"%1: %2", {"/tmp/%2", "x%1"}, "/tmp/%2: x%1"},  // a value's "%" stays as it is
      {"100% von %1, %3 fehlt", {"5"}, "100% von 5, %3 fehlt"},
  };
  // Places are filled by their number, not their order: "%2 vor %1" with {"a", "b"} gives "b vor
  // a". Inserted values are not scanned again, so "/tmp/%2" stays as it is. A "%" with no value
  // for its number (%3 with one value), or with no digit after it ("100% "), is left as it stands.
  for (const Case& c : cases) EXPECT_EQ(Compose(c.pattern, c.values), c.expected) << c.pattern;
}

// A window program keeps what each text was made of; the command line keeps nothing.
TEST(ComposedText, KeptOnlyWhileAWindowAsksForIt) {
  // KeepCompositions has not been switched on yet, so nothing is recorded and CompositionOf
  // returns an empty optional.
  const std::string before = Compose("Verlauf: %1: %2", {"/a", "kaputt"});
  EXPECT_FALSE(CompositionOf(before));
  // The switch is global state, so it is turned off again at the end of the test, before any later
  // test runs.
  KeepCompositions(true);
  const std::string reason = Compose("%1 ist keine Datei", {"/a/b"});
  // The value here is itself a composed text, and each level keeps its own record. The outer
  // record holds the finished reason text, and looking that text up again leads back to {"/a/b"}.
  const std::string line = Compose("Verlauf: %1", {reason});
  const std::optional<Composition> kept = CompositionOf(line);
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->pattern, "Verlauf: %1");
  EXPECT_EQ(kept->values, std::vector<std::string>{"/a/b ist keine Datei"});
  EXPECT_EQ(CompositionOf(kept->values[0])->values, std::vector<std::string>{"/a/b"});
  // A text that is its own value would send a window round in a circle.
  EXPECT_EQ(Compose("%1", {"kreis"}), "kreis");
  EXPECT_FALSE(CompositionOf("kreis"));

  std::vector<std::string> pieces;
  std::string whole;
  // emplace_back returns a reference to the new piece, so each of the twelve pieces "s0 " to "s11
  // " is stored and appended to whole in one step.
  for (int i = 0; i < 12; ++i) whole += pieces.emplace_back("s" + std::to_string(i) + " ");
  EXPECT_EQ(Joined(pieces), whole);
  // Joined records its pieces as the values of a composition, but for twelve pieces the kept
  // record lists only nine values.
  EXPECT_EQ(CompositionOf(whole)->values.size(), 9u);
  EXPECT_EQ(Sentences({"Eins.", "Zwei.", "Drei."}), "Eins. Zwei. Drei.");
  KeepCompositions(false);
  // Once the switch is off, new texts are not recorded again.
  EXPECT_FALSE(CompositionOf(Compose("%1 neu", {"ganz"})));
}

TEST(Misc, WriteFileAtomicReplacesWholeOrNotAtAll) {
  TempDir dir;
  const std::string file = dir.File("config.vnx");
  // The second write replaces the first with a longer text, and the read-back shows that all 5000
  // bytes arrived.
  ASSERT_TRUE(WriteFileAtomic(file, "old"));
  ASSERT_TRUE(WriteFileAtomic(file, std::string(5000, 'n')));
  std::string bytes;
  ASSERT_TRUE(ReadFileBytes(file, bytes));
  EXPECT_EQ(bytes.size(), 5000u);
  std::string error;
  // The write fails because its folder does not exist, and the error text names the target path.
  EXPECT_FALSE(WriteFileAtomic(dir.File("missing/config.vnx"), "x", &error));
  EXPECT_NE(error.find("missing/config.vnx"), std::string::npos);
  size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
    (void)entry;
    ++files;
  }
  // After one failed and two good writes the folder holds only config.vnx. Any leftover temporary
  // file would raise this count above one.
  EXPECT_EQ(files, 1u) << "no temporary files left behind";
}

// The per-user folder survives a logout: it lives in the cache home, never in /tmp, the runtime
// folder or the current folder.
TEST(Misc, TempDirIsPrivateInTheCacheHome) {
  TempDir dir;
  fs::create_directories(dir.File("home"));
  const std::string home = dir.File("home");
  // The runtime folder is pointed at a path that is never created. The check at the end of the
  // loop shows that GetTempDir neither uses it nor creates it.
  ScopedEnv runtime("XDG_RUNTIME_DIR", dir.File("runtime").c_str());
  ScopedEnv homeVar("HOME", home.c_str());
  struct Case {
    std::optional<std::string> cacheHome;  // nothing: unset
    std::string expected;                  // empty: refused
  };
  // An unset, empty or relative XDG_CACHE_HOME falls back to $HOME/.cache. An absolute one is used
  // with "varnex/" appended. A path that runs through a regular file cannot be created, so the
  // result is empty and a reason is given.
  const Case cases[] = {
      {std::nullopt, home + "/.cache/varnex/"},
      {"", home + "/.cache/varnex/"},
      {"relative/cache", home + "/.cache/varnex/"},
      {dir.File("xdg/deep"), dir.File("xdg/deep/varnex/")},
      {dir.File("afile/cache"), ""},
  };
  // This makes "afile" a regular file, so that "afile/cache" in the last case cannot become a
  // folder.
  WriteFileAtomic(dir.File("afile"), "not a folder");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cacheHome.value_or("(unset)"));
    ScopedEnv cache("XDG_CACHE_HOME", c.cacheHome ? c.cacheHome->c_str() : nullptr);
    std::string why;
    const std::string got = GetTempDir(&why);
    EXPECT_EQ(got, c.expected);
    if (got.empty()) {
      EXPECT_NE(why.find("kann nicht angelegt werden"), std::string::npos) << why;
      continue;
    }
    struct stat st {};
    ASSERT_EQ(stat(got.c_str(), &st), 0);
    // Only the permission bits are compared, and the folder must be readable only by its owner.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_FALSE(fs::exists(dir.File("runtime")));
  }
  // A folder of that name that others may read is made private again.
  ASSERT_EQ(chmod((home + "/.cache/varnex").c_str(), 0755), 0);
  ScopedEnv cache("XDG_CACHE_HOME", nullptr);
  // Calling GetTempDir again on the existing 0755 folder puts its mode back to 0700.
  EXPECT_EQ(GetTempDir(), home + "/.cache/varnex/");
  struct stat st {};
  ASSERT_EQ(stat((home + "/.cache/varnex").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

// A user who may not write the cache home is told why; run as "nobody", since root may write
// anywhere.
TEST(Misc, FoldersTheUserCannotWriteSayWhy) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to become another user";
  TempDir dir;
  // With 0755 on both folders, the unprivileged child can enter them but cannot create anything in
  // cache.
  ASSERT_EQ(chmod(dir.Path().c_str(), 0755), 0);
  fs::create_directories(dir.File("cache"));
  ASSERT_EQ(chmod(dir.File("cache").c_str(), 0755), 0);
  const std::optional<std::string> report = RunAsNobody([&] {
    setenv("XDG_CACHE_HOME", dir.File("cache").c_str(), 1);
    std::string why, writeWhy;
    const std::string got = GetTempDir(&why);
    const bool writable = CanWriteInFolder(dir.File("cache"), &writeWhy);
    // The three results are joined with "|", so one comparison checks all of them. The path must
    // be empty, GetTempDir's reason must carry the EACCES text, and the write probe must report
    // EACCES as well.
    return got + "|" + why + "|" + (writable ? "writable" : writeWhy);
  });
  ASSERT_TRUE(report.has_value());
  EXPECT_EQ(*report, "|Der Ordner '" + dir.File("cache/varnex") + "' kann nicht angelegt werden: " +
                         ErrnoText(EACCES) + "|" + ErrnoText(EACCES));
  // Root may write there, and the probe leaves nothing behind.
  EXPECT_TRUE(CanWriteInFolder(dir.File("cache")));
  // Neither the refused calls in the child nor root's successful probe leave a file behind.
  EXPECT_TRUE(fs::is_empty(dir.File("cache")));
}

TEST(Misc, DelayWaitsAndServesTheWindows) {
  struct CountingPump : IUiPump {
    int calls = 0;
    void ProcessMessages() override { ++calls; }
  } pump;
  // The counting pump is installed as the host's pump for the length of the test.
  ScopedHost host(nullptr, &pump);
  const auto start = std::chrono::steady_clock::now();
  Delay(50);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50));
  EXPECT_GE(pump.calls, 5);
  // The lower bound shows that Delay pumps repeatedly while it waits. The upper bound shows that
  // it sleeps between pumps, since a busy loop would call far more often in 50 ms.
  EXPECT_LE(pump.calls, 60) << "sleeps between pumps instead of spinning";
}

TEST(LogLinesTest, SavesOneLineEach) {
  TempDir dir;
  LogLines lines;
  int changes = 0;
  lines.SetObserver([&](const LogLines&) { ++changes; });
  lines.Add("first");
  lines.Add("second");
  lines.Delete(0);
  // The observer runs once for each Add and each Delete, which makes three. Delete(0) removes
  // "first".
  EXPECT_EQ(changes, 3);
  ASSERT_TRUE(SaveLinesToFile(lines, dir.File("log.txt")));
  std::string bytes;
  ASSERT_TRUE(ReadFileBytes(dir.File("log.txt"), bytes));
  EXPECT_EQ(bytes, "second\n");
  // Breaks inside a line end like every other line.
  lines.Add("\r\nSuccessfully updated firmware to\r\nversion 2.6 (100 bytes/s) !");
  lines.Add("cr\ralone");
  ASSERT_TRUE(SaveLinesToFile(lines, dir.File("log.txt")));
  ASSERT_TRUE(ReadFileBytes(dir.File("log.txt"), bytes));
  EXPECT_EQ(bytes,
            "second\n\nSuccessfully updated firmware to\nversion 2.6 (100 bytes/s) !\ncr\nalone\n");
}

// Root may write anywhere, so the refusal is seen as "nobody" in a child process.
TEST(Misc, CanWriteFileLeavesNothingBehind) {
  TempDir dir;
  std::string error;
  EXPECT_TRUE(CanWriteFile(dir.File("new.vnx"), &error)) << error;
  EXPECT_FALSE(CanWriteFile(dir.File("missing/new.vnx"), &error));
  // The error text is the path, a colon and the system's message for the failure.
  EXPECT_EQ(error, dir.File("missing/new.vnx") + ": No such file or directory");
  // The folder itself is refused as a file target.
  EXPECT_FALSE(CanWriteFile(dir.Path(), &error));
  EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
  // The rest of the test needs root, both to change the owner and to switch to another user.
  if (geteuid() != 0) return;
  // With 0755 the user 65534 cannot create files in the test folder. The 0777 folder "open" still
  // lets it write.
  ASSERT_EQ(chmod(dir.Path().c_str(), 0755), 0);
  const std::string open = dir.File("open");
  ASSERT_TRUE(std::filesystem::create_directory(open));
  ASSERT_EQ(chmod(open.c_str(), 0777), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Supplementary groups and the group are dropped before the user ID, because a process that is
    // no longer root can no longer change its group. Exit code 3 marks a failed switch.
    if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
    std::string why;
    const bool refused = !CanWriteFile(dir.File("closed.vnx"), &why) &&
                         why == dir.File("closed.vnx") + ": Permission denied";
    // The child exits 0 only if the closed folder is refused with "Permission denied" and the open
    // folder is accepted.
    _exit(refused && CanWriteFile(open + "/new.vnx") ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_TRUE(std::filesystem::is_empty(open));
}

TEST(MessageTables, FollowTheLanguageIndex) {
  // LanguageIndex is global state, so it is saved here and restored at the end of the test.
  const uint8_t saved = LanguageIndex;
  LanguageIndex = 0;
  EXPECT_EQ(Text(MsgReading), "Konfiguration wird gelesen, bitte warten...");
  LanguageIndex = 1;
  EXPECT_EQ(Text(MsgReading), "reading configuration...");
  LanguageIndex = 2;
  EXPECT_EQ(Text(MsgCaptionWrite), "Scrivi configurazione");
  LanguageIndex = 3;
  // Index 3 has no text in any of the listed tables, so Text returns an empty string for each of
  // them.
  for (const MessageTable* t : {&MsgCaptionFirmware, &MsgCaptionWrite, &MsgCaptionRead,
                                &MsgReadingBeforeUpdate, &MsgFaultReading, &MsgFaultUpdating,
                                &MsgWritingBack, &MsgFaultWriting, &MsgWriting, &MsgVersionFailed,
                                &MsgReading})
    EXPECT_EQ(Text(*t), "");
  LanguageIndex = saved;
}
