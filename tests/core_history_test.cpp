// The device history, verify after writing, and varnexctl's history and diff commands, against
// real files and the simulated device.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "ConfigCompare.h"
#include "DeviceHistory.h"
#include "TransferRig.h"
#include "WindowImage.h"

using namespace varnex;
using namespace varnex::test;

namespace {

TDeviceConfig WithMsn(const std::string& msn) {
  TDeviceConfig c;
  c.ApplyDefaults();
  c.SetMsn(msn);
  return c;
}

std::vector<std::string> FileNames(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Offset of the first subscriber digit of administrator 3.
constexpr size_t Admin3Subscriber =
    cfg::Admins + 2 * phone_entry::Size + phone_entry::Phone + phone_number::Subscriber.Offset;

}  // namespace

TEST(History, EveryEventIsAFileAndAnIndexLineThatOutliveTheProgram) {
  TempDir dir;
  // The folder keeps its trailing slash because file and index names are joined onto it by plain
  // string concatenation, as in folder + events[i].fileName below.
  const std::string folder = dir.File("history/");
  {
    // The block closes this object before the folder is opened again, so what is checked
    // afterwards comes from the files and not from memory. A limit of 0 lies below the minimum, so
    // the minimum applies.
    DeviceHistory history(folder, 0);
    std::string error;
    // The fifth argument is the outcome of the check after writing: {} where nothing was checked,
    // true or false for a write; the verified array below mirrors these five calls.
    ASSERT_TRUE(history.Record(HistoryAction::Read, WithMsn("1"), "", "COM3", {}, &error)) << error;
    ASSERT_TRUE(history.Record(HistoryAction::Write, WithMsn("2"), "2.5", "COM3", true));
    ASSERT_TRUE(history.Record(HistoryAction::BackupProgram, WithMsn("3"), "2.5", "COM4", {}));
    ASSERT_TRUE(history.Record(HistoryAction::BackupDevice, WithMsn("4"), "2.5", "COM4", {}));
    ASSERT_TRUE(history.Record(HistoryAction::Write, WithMsn("5"), "2.6", "COM4", false));
  }
  // This is a second object on the same folder, so each event below has to be rebuilt from the
  // index and the record files.
  const DeviceHistory again(folder, 0);  // a new program run
  const auto events = again.Events();
  ASSERT_EQ(events.size(), 5u);
  const HistoryAction actions[] = {HistoryAction::Read, HistoryAction::Write,
                                   HistoryAction::BackupProgram, HistoryAction::BackupDevice,
                                   HistoryAction::Write};
  const std::optional<bool> verified[] = {{}, true, {}, {}, false};
  std::set<std::string> files;
  for (size_t i = 0; i < events.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(events[i].action, actions[i]);
    // Event i was recorded with the MSN i + 1, so the order of the events and the record inside
    // each file are checked together.
    EXPECT_EQ(events[i].msn, std::to_string(i + 1));
    EXPECT_EQ(events[i].verified, verified[i]);
    // The time is a date and a time to the second, 19 characters, in the same form as the index
    // lines written by hand further down.
    EXPECT_EQ(events[i].time.size(), 19u) << events[i].time;
    TDeviceConfig loaded;
    ASSERT_TRUE(again.Load(events[i], loaded));
    EXPECT_TRUE(loaded == WithMsn(std::to_string(i + 1)));
    // Each record file is exactly ConfigSize bytes long, which is the length Load expects.
    EXPECT_EQ(std::filesystem::file_size(folder + events[i].fileName), ConfigSize);
    files.insert(events[i].fileName);
  }
  // The five Record calls run within about a second, so names built from the time alone would
  // collide; the set proves that they do not.
  EXPECT_EQ(files.size(), 5u) << "events of one second get files of their own";
  EXPECT_EQ(events[0].firmware, "");
  EXPECT_EQ(events[4].firmware, "2.6");
  EXPECT_EQ(events[4].port, "COM4");
  EXPECT_EQ(HistoryActionText(events[3].action), "Sicherung vor Update (Varnex)");

  // A damaged index line is skipped; the others stay readable.
  std::string index;
  ASSERT_TRUE(ReadFileBytes(folder + DeviceHistory::IndexName, index));
  // A line that cannot be parsed is put before the real ones. It has to be skipped without hiding
  // the five real events.
  ASSERT_TRUE(WriteFileAtomic(folder + DeviceHistory::IndexName, "garbage\n" + index));
  EXPECT_EQ(again.Events().size(), 5u);
  // A file that lost bytes is refused, not taken as a record.
  ASSERT_TRUE(WriteFileAtomic(folder + events[0].fileName, std::string(100, '\0')));
  TDeviceConfig loaded;
  std::string error;
  // Load checks the length before it trusts the bytes, and the error gives the size found.
  EXPECT_FALSE(again.Load(events[0], loaded, &error));
  EXPECT_TRUE(Contains(error, "100 bytes")) << error;
}

// The limit is clamped up to 200. When a record goes past it, the oldest events are dropped
// together with their files.
TEST(History, KeepsAtLeastTwoHundredAndDropsTheOldestBeyondTheLimit) {
  TempDir dir;
  const std::string folder = dir.File("history/");
  DeviceHistory history(folder, 50);  // below the minimum: 200 are kept anyway
  // 203 reads against a limit of 200 drop the three oldest, so the events "1" to "3" are gone and
  // "4" comes first.
  for (int i = 1; i <= 203; ++i)
    ASSERT_TRUE(history.Record(HistoryAction::Read, WithMsn(std::to_string(i)), "", "COM1", {}));
  const auto events = history.Events();
  ASSERT_EQ(events.size(), 200u);
  EXPECT_EQ(events.front().msn, "4");
  EXPECT_EQ(events.back().msn, "203");
  // 202 entries means the three dropped records were deleted from disk as well as from the index.
  EXPECT_EQ(FileNames(folder).size(), 202u) << "200 records, the index and its lock";
  for (const auto& e : events) EXPECT_TRUE(std::filesystem::exists(folder + e.fileName));

  // A second object with the larger limit of 202 works on the same folder. The 200 kept events
  // plus three new ones make 203, so one more is dropped and "5" becomes the oldest.
  DeviceHistory larger(folder, 202);
  ASSERT_TRUE(larger.Record(HistoryAction::Read, WithMsn("204"), "", "COM1", {}));
  ASSERT_TRUE(larger.Record(HistoryAction::Read, WithMsn("205"), "", "COM1", {}));
  ASSERT_TRUE(larger.Record(HistoryAction::Read, WithMsn("206"), "", "COM1", {}));
  EXPECT_EQ(larger.Events().size(), 202u);
  EXPECT_EQ(larger.Events().front().msn, "5");
}

TEST(History, SettingsValues) {
  MemorySettings settings;
  // ScopedHost puts the memory settings in place, so the *FromSettings functions read what this
  // test writes. The other two parts of the host are not needed here.
  ScopedHost host(nullptr, nullptr, &settings);
  // When nothing has been set, the limit is the minimum and the check after writing is on.
  EXPECT_EQ(HistoryLimitFromSettings(), HistoryMinimum);
  EXPECT_TRUE(VerifyAfterWriteFromSettings());
  // Pairs of stored value and expected limit: negative values and values below 200 are raised to
  // 200, while larger values are taken as they are.
  const std::pair<int, size_t> limits[] = {{-5, 200}, {50, 200}, {200, 200}, {1000, 1000}};
  for (const auto& [value, limit] : limits) {
    settings.WriteInt(SettingsScope::Application, HistoryLimitSetting, value);
    EXPECT_EQ(HistoryLimitFromSettings(), limit) << value;
  }
  // 0 turns the check after writing off and 1 turns it back on, both read from the application
  // scope.
  settings.WriteInt(SettingsScope::Application, VerifyAfterWriteSetting, 0);
  EXPECT_FALSE(VerifyAfterWriteFromSettings());
  settings.WriteInt(SettingsScope::Application, VerifyAfterWriteSetting, 1);
  EXPECT_TRUE(VerifyAfterWriteFromSettings());
}

// Root may write anywhere, so the refusal is seen as "nobody" in a child process: another user's
// history is neither read nor written.
TEST(History, AFolderTheUserMayNotWriteIsToldAndLeftAlone) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to become another user";
  TempDir dir;
  // Other users can now enter the temporary folder, so the refusal below comes from the history
  // folder itself and not from a parent they cannot reach.
  ASSERT_EQ(chmod(dir.Path().c_str(), 0755), 0);
  const std::string folder = dir.File("history/");
  ASSERT_TRUE(std::filesystem::create_directory(folder));
  // Root records first, so the folder, the index, the lock and the record all belong to root.
  ASSERT_TRUE(DeviceHistory(folder, 0).Record(HistoryAction::Read, WithMsn("1"), "", "COM1", {}));
  // The lambda runs in a child process as nobody, and its string comes back as an optional. If it
  // is empty, the child produced no report.
  const auto report = RunAsNobody([&] {
    DeviceHistory history(folder, 0);
    std::string error;
    const bool recorded = history.Record(HistoryAction::Read, WithMsn("2"), "", "COM1", {}, &error);
    // The report has the form outcome|number of events|error text. A count of 0 shows that the
    // other user's index was not read either.
    return std::string(recorded ? "recorded" : "refused") + "|" +
           std::to_string(history.Events().size()) + "|" + error;
  });
  ASSERT_TRUE(report);
  // rfind(..., 0) == 0 is a prefix test: the error has to start with "Verlauf: " followed by the
  // folder path.
  EXPECT_EQ(report->rfind("refused|0|Verlauf: " + folder, 0), 0u) << *report;
  EXPECT_TRUE(Contains(*report, "Permission denied")) << *report;
  // Still three entries (root's record, the index and the lock), so the refused Record left no
  // partial file behind.
  EXPECT_EQ(FileNames(folder).size(), 3u) << "a record, the index and its lock: nothing more";
}

namespace {

// The result of ReadFileBytes is ignored. The helper is used only where the test compares
// contents.
std::string Slurp(const std::string& path) {
  std::string bytes;
  ReadFileBytes(path, bytes);
  return bytes;
}

// ASSERT_TRUE inside a void helper only returns from the helper; the test goes on, but the failure
// is recorded.
void Spit(const std::string& path, const std::string& bytes) {
  ASSERT_TRUE(WriteFileAtomic(path, bytes)) << path;
}

// lstat looks at a link itself and not at its target. st starts zeroed, so a path that cannot be
// read gives mode 0. The mask keeps the permission and special bits and drops the file type.
mode_t ModeOf(const std::string& path) {
  struct stat st {};
  lstat(path.c_str(), &st);
  return st.st_mode & 07777;
}

}  // namespace

TEST(History, IsTheUsersOwnUnderTheStateHome) {
  TempDir dir;
  {
    // With an absolute XDG_STATE_HOME, the history lies at varnex/history/ below it.
    ScopedEnv state("XDG_STATE_HOME", dir.File("state").c_str()), home("HOME", dir.Path().c_str());
    EXPECT_EQ(HistoryFolder(), dir.File("state/varnex/history/"));
  }
  // When XDG_STATE_HOME is unset (nullptr), empty or relative, the folder falls back to
  // HOME/.local/state.
  for (const char* state : {static_cast<const char*>(nullptr), "", "relative/state"}) {
    ScopedEnv xdg("XDG_STATE_HOME", state), home("HOME", dir.Path().c_str());
    // "-" is printed in place of nullptr, because streaming a null char pointer is undefined.
    EXPECT_EQ(HistoryFolder(), dir.File(".local/state/varnex/history/")) << (state ? state : "-");
  }
  ScopedEnv state("XDG_STATE_HOME", dir.File("state").c_str());
  const std::string folder = HistoryFolder();
  // The first Record creates the folder, and the modes below show it and every file in it private
  // to the user.
  ASSERT_TRUE(DeviceHistory(folder, 0).Record(HistoryAction::Read, WithMsn("1"), "", "COM1", {}));
  EXPECT_EQ(ModeOf(folder), 0700u);
  for (const auto& name : FileNames(folder)) EXPECT_EQ(ModeOf(folder + name), 0600u) << name;

  // An index left 0644 by an older version is made private with the next event.
  ASSERT_EQ(chmod((folder + DeviceHistory::IndexName).c_str(), 0644), 0);
  // The folder is loosened as well. The next Record has to bring both the index and the folder
  // back to private modes.
  ASSERT_EQ(chmod(folder.c_str(), 0755), 0);
  ASSERT_TRUE(DeviceHistory(folder, 0).Record(HistoryAction::Read, WithMsn("2"), "", "COM1", {}));
  EXPECT_EQ(ModeOf(folder + DeviceHistory::IndexName), 0600u);
  EXPECT_EQ(ModeOf(folder), 0700u);
}

// A crash or a full disk in the middle of an append, index lines from Windows, and hand-edited
// lines: nothing recorded before is lost, nothing outside the history's own files is removed.
TEST(History, TornAndForeignIndexLinesLoseNothing) {
  TempDir dir;
  const std::string folder = dir.File("history/");
  const std::string index = folder + DeviceHistory::IndexName;
  DeviceHistory history(folder, 0);
  ASSERT_TRUE(history.Record(HistoryAction::Read, WithMsn("1"), "2.5", "COM1", {}));
  ASSERT_TRUE(history.Record(HistoryAction::Write, WithMsn("2"), "2.5", "COM1", true));

  // The appended line has no newline at the end and has its fields cut short. The next Record must
  // start a line of its own instead of gluing its event onto this fragment.
  Spit(index, Slurp(index) + "2026-01-01 00:00:00\tread\t2.5\tCO");  // torn last line
  ASSERT_TRUE(history.Record(HistoryAction::Read, WithMsn("3"), "2.5", "COM1", {}));
  auto events = history.Events();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[2].msn, "3") << "the event after a torn line is not swallowed";

  std::string crlf;
  // Every LF becomes CR LF, so each index line now ends in a CR.
  for (char c : Slurp(index)) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  Spit(index, crlf);
  const auto again = history.Events();
  ASSERT_EQ(again.size(), 3u);
  EXPECT_EQ(again[1].verified, std::optional<bool>(true)) << "CR LF reads like LF";
  TDeviceConfig loaded;
  // The third record still loads after the rewrite, so the file name read from a line ending in CR
  // LF is still right.
  EXPECT_TRUE(history.Load(again[2], loaded));

  // Dropped lines that name the index, its lock, a file of the user, a file outside the folder,
  // or a record that a kept line names too: only the history's own unnamed record goes.
  const std::string oldFile = "20200101-000000-read.vnx";
  // A full-size record with a history-style name that only one dropped line names; it is the only
  // file this part expects to be deleted.
  Spit(folder + oldFile, std::string(ConfigSize, '\0'));
  Spit(folder + "notes.vnx", "mine");
  Spit(dir.File("outside.vnx"), "mine");
  // The file of the oldest real event. A dropped line and a kept line will both name it.
  const std::string shared = again[0].fileName;
  std::string head;
  // Six lines dated before the real events, each naming a file that must survive, except the last
  // one.
  for (const std::string& name :
       {std::string(DeviceHistory::IndexName), std::string(DeviceHistory::LockName),
        std::string("notes.vnx"), std::string("../outside.vnx"), shared, oldFile})
    head += "2020-01-01 00:00:00\tread\t\tCOM1\t" + name + "\t1\t-\n";
  // Placed in front, the six hand-made lines are the oldest entries, so they are the first to be
  // dropped.
  Spit(index, head + Slurp(index));
  // Three real events, six hand-made lines and 197 new reads make 206 entries. A limit of 200
  // drops exactly the six hand-made lines, so the first real event becomes the front.
  for (int i = 4; i <= 200; ++i)
    ASSERT_TRUE(history.Record(HistoryAction::Read, WithMsn(std::to_string(i)), "", "COM1", {}));
  events = history.Events();
  ASSERT_EQ(events.size(), 200u);
  EXPECT_EQ(events.front().fileName, shared);
  for (const char* name : {DeviceHistory::IndexName, DeviceHistory::LockName, "notes.vnx"})
    EXPECT_TRUE(std::filesystem::exists(folder + name)) << name;
  EXPECT_TRUE(std::filesystem::exists(dir.File("outside.vnx")));
  EXPECT_TRUE(std::filesystem::exists(folder + shared));
  // Only the unnamed history record is removed. The index, the lock, the user's file, the file
  // outside the folder and the shared record stay.
  EXPECT_FALSE(std::filesystem::exists(folder + oldFile));
  // Every event that is kept still has a loadable file.
  for (const auto& e : events) EXPECT_TRUE(history.Load(e, loaded)) << e.fileName;
}

TEST(History, NothingIsFollowedThroughALink) {
  TempDir dir;
  const std::string folder = dir.File("history/");
  DeviceHistory history(folder, 0);
  ASSERT_TRUE(history.Record(HistoryAction::Read, WithMsn("1"), "", "COM1", {}));
  // A snapshot of the index, compared at the end to show that the refused attempts changed
  // nothing.
  const std::string before = Slurp(folder + DeviceHistory::IndexName);
  Spit(dir.File("elsewhere"), "precious\n");
  // The index and then the lock are each replaced by a symbolic link to a file outside the folder.
  for (const char* name : {DeviceHistory::IndexName, DeviceHistory::LockName}) {
    SCOPED_TRACE(name);
    const std::string path = folder + name;
    // The real file is moved aside so that it can be put back after this round.
    ASSERT_EQ(rename(path.c_str(), dir.File("saved").c_str()), 0);
    ASSERT_EQ(symlink(dir.File("elsewhere").c_str(), path.c_str()), 0);
    std::string error;
    // Record refuses instead of writing through the link, and the error names the linked path.
    EXPECT_FALSE(history.Record(HistoryAction::Read, WithMsn("2"), "", "COM1", {}, &error));
    EXPECT_TRUE(Contains(error, path)) << error;
    EXPECT_EQ(Slurp(dir.File("elsewhere")), "precious\n");
    // The link is removed and the real file restored before the next name is tried.
    ASSERT_EQ(unlink(path.c_str()), 0);
    ASSERT_EQ(rename(dir.File("saved").c_str(), path.c_str()), 0);
  }
  // Both refused Records left no event behind.
  EXPECT_EQ(history.Events().size(), 1u);
  EXPECT_EQ(FileNames(folder).size(), 3u) << "no record left without its line";

  // The folder itself a link: refused, the target untouched.
  ASSERT_TRUE(std::filesystem::create_directory(dir.File("target")));
  // This time the history folder itself is a link to another folder.
  ASSERT_EQ(symlink(dir.File("target").c_str(), dir.File("linked").c_str()), 0);
  std::string error;
  EXPECT_FALSE(DeviceHistory(dir.File("linked/"), 0)
                   .Record(HistoryAction::Read, WithMsn("3"), "", "COM1", {}, &error));
  EXPECT_TRUE(Contains(error, dir.File("linked/"))) << error;
  // The target stays empty, so nothing was created through the link.
  EXPECT_TRUE(std::filesystem::is_empty(dir.File("target")));
  EXPECT_EQ(Slurp(folder + DeviceHistory::IndexName), before);
}

TEST(History, AFullDiskIsToldAndKeepsWhatWasRecorded) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to mount a small tmpfs";
  TempDir dir;
  const std::string mountPoint = dir.File("small");
  ASSERT_TRUE(std::filesystem::create_directory(mountPoint));
  // A 64 KiB tmpfs fills after a few records; the test is skipped where the mount fails.
  if (RunCommand("mount -t tmpfs -o size=64k tmpfs " + mountPoint).status != 0)
    GTEST_SKIP() << "this machine cannot mount a tmpfs here";
  {
    DeviceHistory history(mountPoint + "/history/", 0);
    std::string error;
    size_t recorded = 0;
    // Records are written until one fails. The cap of 100 keeps the loop finite if the disk never
    // fills.
    while (recorded < 100 && history.Record(HistoryAction::Read, WithMsn(std::to_string(recorded)),
                                            "", "COM1", {}, &error))
      ++recorded;
    EXPECT_LT(recorded, 100u);
    EXPECT_TRUE(Contains(error, "No space left")) << error;
    const auto events = history.Events();
    // The count equals the successful Records, so the failed Record added no index line.
    EXPECT_EQ(events.size(), recorded);
    TDeviceConfig loaded;
    for (const auto& e : events) EXPECT_TRUE(history.Load(e, loaded)) << e.fileName;
    // The two extra entries are the index and its lock.
    EXPECT_EQ(FileNames(mountPoint + "/history/").size(), recorded + 2)
        << "no half-written record left behind";
  }
  // The history object is destroyed when its block ends, before the unmount.
  EXPECT_EQ(RunCommand("umount " + mountPoint).status, 0);
}

// The history of older versions (the program folder's tmp/history/) is taken in once; when the
// old folder belongs to root (one `sudo varnexctl read`), the user is told and the action goes on.
TEST(History, AnOldHistoryIsTakenOverOnce) {
  TempDir dir;
  // Other users can now enter the folder, which the part run as nobody below needs.
  ASSERT_EQ(chmod(dir.Path().c_str(), 0755), 0);
  // old is the legacy folder tmp/history/ that UserHistory looks for under the program's tmp
  // folder.
  const std::string tmp = dir.File("program/tmp/"), old = tmp + "history/";
  // The ASSERTs in this lambda return only from the lambda on failure.
  const auto makeOld = [&] {
    DeviceHistory legacy(old, 0);
    ASSERT_TRUE(legacy.Record(HistoryAction::Read, WithMsn("1"), "2.4", "COM1", {}));
    ASSERT_TRUE(legacy.Record(HistoryAction::Write, WithMsn("2"), "2.4", "COM1", true));
  };
  makeOld();
  {
    ScopedEnv state("XDG_STATE_HOME", dir.File("state").c_str());
    // The user's own history gets one event, "3", before the old history is taken over.
    DeviceHistory mine(HistoryFolder(), 0);
    ASSERT_TRUE(mine.Record(HistoryAction::Read, WithMsn("3"), "2.5", "COM1", {}));
    // The value "unset" shows that UserHistory writes the notice even when there is nothing to
    // tell, leaving it empty.
    std::string notice = "unset";
    // UserHistory takes in the old history from tmp/history/ and returns the user's history.
    auto history = UserHistory(tmp, &notice);
    EXPECT_EQ(notice, "");
    auto events = history.Events();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].msn, "1") << "the old events come first";
    EXPECT_EQ(events[2].msn, "3");
    TDeviceConfig loaded;
    for (const auto& e : events) EXPECT_TRUE(history.Load(e, loaded));
    // After taking over, the old folder is removed.
    EXPECT_FALSE(std::filesystem::exists(old)) << "the old folder is gone";
    // A new old folder with two events appears under the same name, yet the count stays at 3, so
    // it is not taken in again.
    makeOld();  // a second old history under the same name is not taken again
    EXPECT_EQ(UserHistory(tmp, &notice).Events().size(), 3u);
    EXPECT_EQ(notice, "");
  }
  // The rest needs root, to build an old history owned by root and read it as nobody.
  if (geteuid() != 0) return;
  std::filesystem::remove_all(old);
  makeOld();
  // The old folder and its files become readable but not writable by others, so nobody can copy
  // them but cannot remove them.
  for (const std::string& folder : {dir.File("program"), tmp, old})
    ASSERT_EQ(chmod(folder.c_str(), 0755), 0);
  for (const auto& name : FileNames(old)) ASSERT_EQ(chmod((old + name).c_str(), 0644), 0);
  const std::string state = dir.File("nobody-state");
  ASSERT_TRUE(std::filesystem::create_directory(state));
  // Mode 0777 lets nobody create its own history in this state folder.
  ASSERT_EQ(chmod(state.c_str(), 0777), 0);
  const auto report = RunAsNobody([&] {
    ScopedEnv xdg("XDG_STATE_HOME", state.c_str());
    std::string first, second;
    // The first call gives a notice about the old folder, yet the Record after it still succeeds.
    auto history = UserHistory(tmp, &first);
    const bool recorded =
        history.Record(HistoryAction::Read, WithMsn("4"), "2.5", "COM1", {}, nullptr);
    const size_t events = UserHistory(tmp, &second).Events().size();
    // The report has the form recorded|number of events|second notice|first notice. The second
    // notice is checked to be empty, so the user is told only once.
    return std::to_string(recorded) + "|" + std::to_string(events) + "|" + second + "|" + first;
  });
  ASSERT_TRUE(report);
  // Three events: the two old ones and the new read. The first notice starts with "Der alte
  // Verlauf in " followed by the old path.
  EXPECT_EQ(report->rfind("1|3||Der alte Verlauf in " + old, 0), 0u) << *report;
  EXPECT_TRUE(Contains(*report, "bleibt stehen")) << *report;
  // Two records, the index and the lock: root's old folder is left as it was.
  EXPECT_EQ(FileNames(old).size(), 4u) << "root's old folder is left as it was";
}

TEST(Verify, AByteStoredDifferentlyIsNamedInWords) {
  sim::SimOptions options;
  // The simulator stores one byte changed at the first subscriber digit of administrator 3, so the
  // read-back differs from what was sent there only.
  options.storeFlipOffset = static_cast<int>(Admin3Subscriber);
  TransferRig rig(options);
  rig.Connect();
  const TDeviceConfig sent = FullConfig();
  rig.link.Config = sent;
  ASSERT_TRUE(rig.link.WriteConfiguration(rig.progress, rig.lines, rig.logs.Path()));
  std::vector<std::string> report;
  // DifferenceLines turns the differences into words, which go into report.
  EXPECT_EQ(rig.link.VerifyConfiguration(sent, rig.progress, rig.lines, rig.logs.Path(),
                                         DifferenceLines, &report),
            TRuvolt::VerifyResult::Differs);
  // The report begins with VerifyDiffersLine, followed by one line for each difference. Here the
  // one byte shows up as a changed digit in the number.
  const std::vector<std::string> expected = {
      TRuvolt::VerifyDiffersLine, "Administrator 3: Rufnummer +43-32-555012 → +43-32-Ê55012"};
  EXPECT_EQ(report, expected);
  // VerifyConfiguration leaves link.Config as the record that was written, not the bytes read
  // back.
  EXPECT_TRUE(rig.link.Config == sent) << "the record in memory is what was written";
  const auto log = rig.LogFile("config_write.txt");
  ASSERT_GE(log.size(), 2u);
  // The same two lines end the log of the write.
  EXPECT_EQ(std::vector<std::string>(log.end() - 2, log.end()), expected);
  rig.link.Disconnect();
}

TEST(Verify, AnEqualReadBackIsConfirmedAndAFailedOneIsNotTakenAsEqual) {
  TransferRig rig;
  rig.Connect();
  const TDeviceConfig sent = FullConfig();
  rig.link.Config = sent;
  ASSERT_TRUE(rig.link.WriteConfiguration(rig.progress, rig.lines, rig.logs.Path()));
  EXPECT_EQ(rig.link.VerifyConfiguration(sent, rig.progress, rig.lines, rig.logs.Path()),
            TRuvolt::VerifyResult::Equal);
  EXPECT_EQ(rig.lines.Lines().back(), TRuvolt::VerifiedLine);
  size_t reads = 0;
  // Requests starting with 0x03 are counted as reads. Twelve of them cover the whole image.
  for (const auto& r : rig.Requests()) reads += !r.empty() && r[0] == 0x03;
  EXPECT_EQ(reads, 12u) << "the whole image was read back";

  // The device stops answering reads: not verified, and the bytes are not compared.
  rig.sim.Device([](sim::SimDevice& d) { d.Options().noConfig = true; });
  rig.lines.Clear();
  std::vector<std::string> report;
  // No formatter is passed. On a failed read there are no differences to put into words anyway.
  EXPECT_EQ(
      rig.link.VerifyConfiguration(sent, rig.progress, rig.lines, rig.logs.Path(), {}, &report),
      TRuvolt::VerifyResult::ReadFailed);
  // The report holds only the read-failed line, because no bytes were compared.
  EXPECT_EQ(report, std::vector<std::string>{TRuvolt::VerifyReadFailedLine});
  EXPECT_TRUE(rig.link.Config == sent);
  rig.link.Disconnect();
}

namespace {

// varnexctl with a program folder of its own, so that its history is the test's.
struct CliRig {
  explicit CliRig(sim::SimOptions options = {}) : sim(std::move(options)) {}
  // The environment given to the command puts varnexctl's history under this rig's home/state.
  // --device points it at the simulator's terminal.
  CommandResult Run(const std::string& args) {
    return RunCommand("VARNEX_HOME=" + home.Path() + " XDG_STATE_HOME=" + state + " " +
                      ProgramPath("varnexctl") + " --device " + sim.Server().TerminalPath() + " " +
                      args);
  }
  // Writes the raw ConfigSize bytes of the record and returns its path. The result of the write is
  // not checked.
  std::string File(const std::string& name, const TDeviceConfig& config) {
    WriteFileAtomic(files.File(name),
                    std::string_view(reinterpret_cast<const char*>(config.Data()), ConfigSize));
    return files.File(name);
  }
  // The count covers every run since the simulator started, so an unchanged count shows that a
  // later run read nothing.
  size_t ReadRequests() {
    size_t reads = 0;
    for (const auto& r : sim.Device([](sim::SimDevice& d) { return d.Requests(); }))
      reads += !r.empty() && r[0] == 0x03;
    return reads;
  }
  // Opens the same folder that varnexctl uses, given the state path set in Run.
  DeviceHistory History() { return DeviceHistory(home.File("state/varnex/history/"), 0); }

  TempDir home, files;
  // state is initialised from home, so home has to be declared first: members are built in the
  // order they are declared.
  std::string state = home.File("state");
  SimFixture sim;
};

}  // namespace

TEST(CliVerify, WriteIsCheckedUnlessTurnedOffAndRecorded) {
  sim::SimOptions options;
  options.storeFlipOffset = static_cast<int>(Admin3Subscriber);
  CliRig rig(options);
  const std::string file = rig.File("full.vnx", FullConfig());
  const std::string logs = " --log-dir " + rig.files.Path();

  // A check after writing that finds a difference gives exit status 1, prints the difference in
  // words and gives "verify failed" on stderr.
  const auto checked = rig.Run("write " + file + logs);
  EXPECT_EQ(checked.status, 1) << checked.out << checked.err;
  EXPECT_TRUE(Contains(checked.out, "Administrator 3: Rufnummer +43-32-555012 → +43-32-Ê55012"))
      << checked.out;
  EXPECT_TRUE(Contains(checked.err, "verify failed")) << checked.err;
  EXPECT_FALSE(Contains(checked.out, "verified"));
  EXPECT_EQ(rig.ReadRequests(), 12u);

  // With --no-verify the write ends with status 0, and the read count stays at the 12 of the first
  // run.
  const auto unchecked = rig.Run("write " + file + " --no-verify" + logs);
  EXPECT_EQ(unchecked.status, 0) << unchecked.err;
  EXPECT_EQ(rig.ReadRequests(), 12u) << "no read-back without the check";
  EXPECT_FALSE(Contains(unchecked.out, "Verifying"));

  // The read-back that differs is an event of its own beside what was sent.
  const auto events = rig.History().Events();
  // Oldest first: the write that failed its check, the read-back stored as its own VerifyFailed
  // event, and the unchecked write, which has no verified value.
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].verified, std::optional<bool>(false));
  EXPECT_EQ(events[1].action, HistoryAction::VerifyFailed);
  EXPECT_EQ(events[2].verified, std::nullopt);
  EXPECT_EQ(events[0].firmware, "2.5");
  EXPECT_EQ(events[0].msn, "123456789012345");
  // The port recorded is the node path given with --device.
  EXPECT_EQ(events[0].port, rig.sim.Server().TerminalPath()) << "--device: the node's path";
  TDeviceConfig sent, stored;
  ASSERT_TRUE(rig.History().Load(events[0], sent));
  ASSERT_TRUE(rig.History().Load(events[1], stored));
  EXPECT_TRUE(sent == FullConfig());
  // The VerifyFailed event holds what the device stored, which is not what was sent.
  EXPECT_TRUE(stored == rig.sim.Device([](sim::SimDevice& d) { return d.StoredConfig(); }));
  EXPECT_FALSE(stored == sent);
}

TEST(CliHistory, ReadsAreListedAndCanBeSavedAgain) {
  CliRig rig;
  const std::string logs = " --log-dir " + rig.files.Path();
  // --force: a default record only warns, and nobody is there to answer.
  ASSERT_EQ(rig.Run("write " + rig.File("a.vnx", WithMsn("111")) + " --force" + logs).status, 0);
  // A read after the write gives the history two events.
  ASSERT_EQ(rig.Run("read " + rig.files.File("out.vnx") + logs).status, 0);
  const auto list = rig.Run("history");
  ASSERT_EQ(list.status, 0) << list.err;
  // The list is numbered newest first, so "1 " is the read and "2 " the write. The leading newline
  // keeps matches inside other text out.
  const size_t read = list.out.find("\n1 ");
  const size_t write = list.out.find("\n2 ");
  ASSERT_NE(read, std::string::npos) << list.out;
  ASSERT_NE(write, std::string::npos) << list.out;
  // Only the text between the two entries is searched, so "Ausgelesen" has to belong to entry 1.
  EXPECT_TRUE(Contains(list.out.substr(read, write - read), "Ausgelesen")) << "newest first";
  EXPECT_TRUE(Contains(list.out.substr(write), "Geschrieben"));
  // "yes" is the verified column of the checked write.
  EXPECT_TRUE(Contains(list.out.substr(write), "yes"));

  // --get 2 saves the record of event 2, the write, to a new file.
  const auto get = rig.Run("history --get 2 " + rig.files.File("again.vnx"));
  EXPECT_EQ(get.status, 0) << get.err;
  std::string again, original;
  ASSERT_TRUE(ReadFileBytes(rig.files.File("again.vnx"), again));
  ASSERT_TRUE(ReadFileBytes(rig.files.File("a.vnx"), original));
  TDeviceConfig sent;
  // The bytes of the file that was written are copied into a record, to be compared after the same
  // conversion the write applies.
  std::copy(original.begin(), original.end(), sent.Bytes.begin());
  sent = AsWindowStores(sent);  // the write sends what the window sends
  EXPECT_TRUE(again == std::string(sent.Bytes.begin(), sent.Bytes.end()));
  // An event past the end, event 0, a number that is not a number and a missing file name all give
  // status 2.
  for (const char* bad : {"--get 3 x.vnx", "--get 0 x.vnx", "--get two x.vnx", "--get 1"})
    EXPECT_EQ(rig.Run(std::string("history ") + bad).status, 2) << bad;
}

// A read or write that cannot be recorded has still happened: its file is saved, and the
// warning and exit status 5 say that only the history lacks it.
TEST(CliHistory, AnEventThatCannotBeRecordedIsToldWithItsOwnStatus) {
  CliRig rig;
  // A normal read is recorded along with the firmware and the port of that connection.
  ASSERT_EQ(rig.Run("read " + rig.files.File("first.vnx")).status, 0);
  const auto events = rig.History().Events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].firmware, "2.5") << "the version the device reported in that connection";
  EXPECT_EQ(events[0].port, rig.sim.Server().TerminalPath());

  // The state path now names a regular file, so the history folder cannot be created below it.
  rig.state = rig.files.File("state-is-a-file");
  ASSERT_TRUE(WriteFileAtomic(rig.state, "x"));
  const auto read = rig.Run("read " + rig.files.File("out.vnx"));
  // The read itself succeeds and its file is saved. Only the history fails, and that gives status
  // 5 and a warning.
  EXPECT_EQ(read.status, 5) << read.err;
  EXPECT_TRUE(Contains(read.err, "warning: not recorded in the history")) << read.err;
  EXPECT_TRUE(std::filesystem::exists(rig.files.File("out.vnx")));
  // A write with --force is still checked and verified; the missing history again gives status 5.
  const auto write = rig.Run("write " + rig.files.File("out.vnx") + " --force");
  EXPECT_EQ(write.status, 5) << write.err;
  EXPECT_TRUE(Contains(write.out, "verified")) << write.out;
}

TEST(CliDiff, ExitStatusSaysEqualDifferentOrBad) {
  CliRig rig;
  TDeviceConfig changed = WithMsn("4711");
  // Byte 2900 lies in the reserved range 2745–3000, which the diff reports as one line for the
  // whole range.
  changed.Bytes[2900] = 1;
  const std::string a = rig.File("a.vnx", WithMsn("0815"));
  const std::string b = rig.File("b.vnx", changed);
  // 3000 bytes, fewer than a record needs.
  ASSERT_TRUE(WriteFileAtomic(rig.files.File("short.vnx"), std::string(3000, '\0')));

  // Identical files give status 0 and no output.
  const auto same = rig.Run("diff " + a + " " + a);
  EXPECT_EQ(same.status, 0);
  EXPECT_EQ(same.out, "");
  const auto differ = rig.Run("diff " + a + " " + b);
  EXPECT_EQ(differ.status, 1);
  // One line for each difference: the MSN by its field name with the old and new values, then the
  // reserved range.
  EXPECT_EQ(differ.out,
            "Geräterufnummer (MSN): 0815 → 4711\nreservierte Bytes 2745–3000 verschieden\n");
  const auto json = rig.Run("diff --json " + a + " " + b);
  EXPECT_EQ(json.status, 1);
  // One difference a line: the show --json name, the words, the values and the bytes in hex.
  EXPECT_EQ(json.out.substr(0, json.out.find(",\n") + 2),
            "[\n  {\"key\": \"msn\", \"field\": \"Geräterufnummer (MSN)\", \"before\": \"0815\", "
            "\"after\": \"4711\", \"old\": \"0815\", \"new\": \"4711\", \"old_raw\": "
            "\"30383135000000000000000000000000\", \"new_raw\": "
            "\"34373131000000000000000000000000\"},\n");
  EXPECT_TRUE(Contains(json.out,
                       "\n  {\"key\": \"reserved.2745-3000\", \"field\": \"reservierte "
                       "Bytes 2745–3000\", \"before\": \"\", \"after\": \"\", \"old\": \"00"))
      << json.out;
  // The output ends by closing the last object and then the array.
  EXPECT_EQ(json.out.substr(json.out.size() - 5), "\"}\n]\n");
  // Equal files give an empty JSON array.
  EXPECT_EQ(rig.Run("diff --json " + a + " " + a).out, "[]\n");
  // A file of the wrong length gives status 2, and the error names its size.
  const auto bad = rig.Run("diff " + a + " " + rig.files.File("short.vnx"));
  EXPECT_EQ(bad.status, 2);
  EXPECT_TRUE(Contains(bad.err, "3000 bytes long")) << bad.err;
  // A diff needs two files, so a single argument gives status 2.
  EXPECT_EQ(rig.Run("diff " + a).status, 2);
}
