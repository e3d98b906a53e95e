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
  const std::string folder = dir.File("history/");
  {
    DeviceHistory history(folder, 0);
    std::string error;
    ASSERT_TRUE(history.Record(HistoryAction::Read, WithMsn("1"), "", "COM3", {}, &error)) << error;
    ASSERT_TRUE(history.Record(HistoryAction::Write, WithMsn("2"), "2.5", "COM3", true));
    ASSERT_TRUE(history.Record(HistoryAction::BackupProgram, WithMsn("3"), "2.5", "COM4", {}));
    ASSERT_TRUE(history.Record(HistoryAction::BackupDevice, WithMsn("4"), "2.5", "COM4", {}));
    ASSERT_TRUE(history.Record(HistoryAction::Write, WithMsn("5"), "2.6", "COM4", false));
  }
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
    EXPECT_EQ(events[i].msn, std::to_string(i + 1));
    EXPECT_EQ(events[i].verified, verified[i]);
    EXPECT_EQ(events[i].time.size(), 19u) << events[i].time;
    TDeviceConfig loaded;
    ASSERT_TRUE(again.Load(events[i], loaded));
    EXPECT_TRUE(loaded == WithMsn(std::to_string(i + 1)));
    EXPECT_EQ(std::filesystem::file_size(folder + events[i].fileName), ConfigSize);
    files.insert(events[i].fileName);
  }
  EXPECT_EQ(files.size(), 5u) << "events of one second get files of their own";
  EXPECT_EQ(events[0].firmware, "");
  EXPECT_EQ(events[4].firmware, "2.6");
  EXPECT_EQ(events[4].port, "COM4");
  EXPECT_EQ(HistoryActionText(events[3].action), "Sicherung vor Update (Varnex)");

  // A damaged index line is skipped; the others stay readable.
  std::string index;
  ASSERT_TRUE(ReadFileBytes(folder + DeviceHistory::IndexName, index));
  ASSERT_TRUE(WriteFileAtomic(folder + DeviceHistory::IndexName, "garbage\n" + index));
  EXPECT_EQ(again.Events().size(), 5u);
  // A file that lost bytes is refused, not taken as a record.
  ASSERT_TRUE(WriteFileAtomic(folder + events[0].fileName, std::string(100, '\0')));
  TDeviceConfig loaded;
  std::string error;
  EXPECT_FALSE(again.Load(events[0], loaded, &error));
  EXPECT_TRUE(Contains(error, "100 bytes")) << error;
}

TEST(History, KeepsAtLeastTwoHundredAndDropsTheOldestBeyondTheLimit) {
  TempDir dir;
  const std::string folder = dir.File("history/");
  DeviceHistory history(folder, 50);  // below the minimum: 200 are kept anyway
  for (int i = 1; i <= 203; ++i)
    ASSERT_TRUE(history.Record(HistoryAction::Read, WithMsn(std::to_string(i)), "", "COM1", {}));
  const auto events = history.Events();
  ASSERT_EQ(events.size(), 200u);
  EXPECT_EQ(events.front().msn, "4");
  EXPECT_EQ(events.back().msn, "203");
  EXPECT_EQ(FileNames(folder).size(), 202u) << "200 records, the index and its lock";
  for (const auto& e : events) EXPECT_TRUE(std::filesystem::exists(folder + e.fileName));

  DeviceHistory larger(folder, 202);
  ASSERT_TRUE(larger.Record(HistoryAction::Read, WithMsn("204"), "", "COM1", {}));
  ASSERT_TRUE(larger.Record(HistoryAction::Read, WithMsn("205"), "", "COM1", {}));
  ASSERT_TRUE(larger.Record(HistoryAction::Read, WithMsn("206"), "", "COM1", {}));
  EXPECT_EQ(larger.Events().size(), 202u);
  EXPECT_EQ(larger.Events().front().msn, "5");
}

TEST(History, SettingsValues) {
  MemorySettings settings;
  ScopedHost host(nullptr, nullptr, &settings);
  EXPECT_EQ(HistoryLimitFromSettings(), HistoryMinimum);
  EXPECT_TRUE(VerifyAfterWriteFromSettings());
  const std::pair<int, size_t> limits[] = {{-5, 200}, {50, 200}, {200, 200}, {1000, 1000}};
  for (const auto& [value, limit] : limits) {
    settings.WriteInt(SettingsScope::Application, HistoryLimitSetting, value);
    EXPECT_EQ(HistoryLimitFromSettings(), limit) << value;
  }
  settings.WriteInt(SettingsScope::Application, VerifyAfterWriteSetting, 0);
  EXPECT_FALSE(VerifyAfterWriteFromSettings());
  settings.WriteInt(SettingsScope::Application, VerifyAfterWriteSetting, 1);
  EXPECT_TRUE(VerifyAfterWriteFromSettings());
}

// Root may write anywhere, so the refusal is seen as "nobody" in a child process.
TEST(History, AFolderTheUserMayNotWriteIsToldAndLeftAlone) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to become another user";
  TempDir dir;
  ASSERT_EQ(chmod(dir.Path().c_str(), 0755), 0);
  const std::string folder = dir.File("history/");
  ASSERT_TRUE(std::filesystem::create_directory(folder));
  ASSERT_TRUE(DeviceHistory(folder, 0).Record(HistoryAction::Read, WithMsn("1"), "", "COM1", {}));
  const auto report = RunAsNobody([&] {
    DeviceHistory history(folder, 0);
    std::string error;
    const bool recorded = history.Record(HistoryAction::Read, WithMsn("2"), "", "COM1", {}, &error);
    return std::string(recorded ? "recorded" : "refused") + "|" +
           std::to_string(history.Events().size()) + "|" + error;
  });
  ASSERT_TRUE(report);
  EXPECT_EQ(report->rfind("refused|1|Verlauf: " + folder, 0), 0u) << *report;
  EXPECT_TRUE(Contains(*report, "Permission denied")) << *report;
  EXPECT_EQ(FileNames(folder).size(), 3u) << "a record, the index and its lock: nothing more";
}

TEST(Verify, AByteStoredDifferentlyIsNamedInWords) {
  sim::SimOptions options;
  options.storeFlipOffset = static_cast<int>(Admin3Subscriber);
  TransferRig rig(options);
  rig.Connect();
  const TDeviceConfig sent = FullConfig();
  rig.link.Config = sent;
  ASSERT_TRUE(rig.link.WriteConfiguration(rig.progress, rig.lines, rig.logs.Path()));
  std::vector<std::string> report;
  EXPECT_EQ(rig.link.VerifyConfiguration(sent, rig.progress, rig.lines, rig.logs.Path(),
                                         DifferenceLines, &report),
            TRuvolt::VerifyResult::Differs);
  const std::vector<std::string> expected = {
      TRuvolt::VerifyDiffersLine, "Administrator 3: Rufnummer +43-32-555012 → +43-32-Ê55012"};
  EXPECT_EQ(report, expected);
  EXPECT_TRUE(rig.link.Config == sent) << "the record in memory is what was written";
  const auto log = rig.LogFile("config_write.txt");
  ASSERT_GE(log.size(), 2u);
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
  for (const auto& r : rig.Requests()) reads += !r.empty() && r[0] == 0x03;
  EXPECT_EQ(reads, 12u) << "the whole image was read back";

  // The device stops answering reads: not verified, and the bytes are not compared.
  rig.sim.Device([](sim::SimDevice& d) { d.Options().noConfig = true; });
  rig.lines.Clear();
  std::vector<std::string> report;
  EXPECT_EQ(
      rig.link.VerifyConfiguration(sent, rig.progress, rig.lines, rig.logs.Path(), {}, &report),
      TRuvolt::VerifyResult::ReadFailed);
  EXPECT_EQ(report, std::vector<std::string>{TRuvolt::VerifyReadFailedLine});
  EXPECT_TRUE(rig.link.Config == sent);
  rig.link.Disconnect();
}

namespace {

// varnexctl with a program folder of its own, so that its history is the test's.
struct CliRig {
  explicit CliRig(sim::SimOptions options = {}) : sim(std::move(options)) {}
  CommandResult Run(const std::string& args) {
    return RunCommand("VARNEX_HOME=" + home.Path() + " " + ProgramPath("varnexctl") + " --device " +
                      sim.Server().TerminalPath() + " " + args);
  }
  std::string File(const std::string& name, const TDeviceConfig& config) {
    WriteFileAtomic(files.File(name),
                    std::string_view(reinterpret_cast<const char*>(config.Data()), ConfigSize));
    return files.File(name);
  }
  size_t ReadRequests() {
    size_t reads = 0;
    for (const auto& r : sim.Device([](sim::SimDevice& d) { return d.Requests(); }))
      reads += !r.empty() && r[0] == 0x03;
    return reads;
  }
  DeviceHistory History() { return DeviceHistory(home.File("tmp/history/"), 0); }

  TempDir home, files;
  SimFixture sim;
};

}  // namespace

TEST(CliVerify, WriteIsCheckedUnlessTurnedOffAndRecorded) {
  sim::SimOptions options;
  options.storeFlipOffset = static_cast<int>(Admin3Subscriber);
  CliRig rig(options);
  const std::string file = rig.File("full.vnx", FullConfig());
  const std::string logs = " --log-dir " + rig.files.Path();

  const auto checked = rig.Run("write " + file + logs);
  EXPECT_EQ(checked.status, 1) << checked.out << checked.err;
  EXPECT_TRUE(Contains(checked.out, "Administrator 3: Rufnummer +43-32-555012 → +43-32-Ê55012"))
      << checked.out;
  EXPECT_TRUE(Contains(checked.err, "verify failed")) << checked.err;
  EXPECT_FALSE(Contains(checked.out, "verified"));
  EXPECT_EQ(rig.ReadRequests(), 12u);

  const auto unchecked = rig.Run("write " + file + " --no-verify" + logs);
  EXPECT_EQ(unchecked.status, 0) << unchecked.err;
  EXPECT_EQ(rig.ReadRequests(), 12u) << "no read-back without the check";
  EXPECT_FALSE(Contains(unchecked.out, "Verifying"));

  const auto events = rig.History().Events();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].verified, std::optional<bool>(false));
  EXPECT_EQ(events[1].verified, std::nullopt);
  EXPECT_EQ(events[0].firmware, "2.5");
  EXPECT_EQ(events[0].msn, "123456789012345");
}

TEST(CliHistory, ReadsAreListedAndCanBeSavedAgain) {
  CliRig rig;
  const std::string logs = " --log-dir " + rig.files.Path();
  // --force: a default record only warns, and nobody is there to answer.
  ASSERT_EQ(rig.Run("write " + rig.File("a.vnx", WithMsn("111")) + " --force" + logs).status, 0);
  ASSERT_EQ(rig.Run("read " + rig.files.File("out.vnx") + logs).status, 0);
  const auto list = rig.Run("history");
  ASSERT_EQ(list.status, 0) << list.err;
  const size_t read = list.out.find("\n1 ");
  const size_t write = list.out.find("\n2 ");
  ASSERT_NE(read, std::string::npos) << list.out;
  ASSERT_NE(write, std::string::npos) << list.out;
  EXPECT_TRUE(Contains(list.out.substr(read, write - read), "Ausgelesen")) << "newest first";
  EXPECT_TRUE(Contains(list.out.substr(write), "Geschrieben"));
  EXPECT_TRUE(Contains(list.out.substr(write), "yes"));

  const auto get = rig.Run("history --get 2 " + rig.files.File("again.vnx"));
  EXPECT_EQ(get.status, 0) << get.err;
  std::string again, original;
  ASSERT_TRUE(ReadFileBytes(rig.files.File("again.vnx"), again));
  ASSERT_TRUE(ReadFileBytes(rig.files.File("a.vnx"), original));
  TDeviceConfig sent;
  std::copy(original.begin(), original.end(), sent.Bytes.begin());
  sent = AsWindowStores(sent);  // the write sends what the window sends
  EXPECT_TRUE(again == std::string(sent.Bytes.begin(), sent.Bytes.end()));
  for (const char* bad : {"--get 3 x.vnx", "--get 0 x.vnx", "--get two x.vnx", "--get 1"})
    EXPECT_EQ(rig.Run(std::string("history ") + bad).status, 2) << bad;
}

TEST(CliDiff, ExitStatusSaysEqualDifferentOrBad) {
  CliRig rig;
  TDeviceConfig changed = WithMsn("4711");
  changed.Bytes[2900] = 1;
  const std::string a = rig.File("a.vnx", WithMsn("0815"));
  const std::string b = rig.File("b.vnx", changed);
  ASSERT_TRUE(WriteFileAtomic(rig.files.File("short.vnx"), std::string(3000, '\0')));

  const auto same = rig.Run("diff " + a + " " + a);
  EXPECT_EQ(same.status, 0);
  EXPECT_EQ(same.out, "");
  const auto differ = rig.Run("diff " + a + " " + b);
  EXPECT_EQ(differ.status, 1);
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
  EXPECT_EQ(json.out.substr(json.out.size() - 5), "\"}\n]\n");
  EXPECT_EQ(rig.Run("diff --json " + a + " " + a).out, "[]\n");
  const auto bad = rig.Run("diff " + a + " " + rig.files.File("short.vnx"));
  EXPECT_EQ(bad.status, 2);
  EXPECT_TRUE(Contains(bad.err, "3000 bytes long")) << bad.err;
  EXPECT_EQ(rig.Run("diff " + a).status, 2);
}
