// varnexctl on many boxes at once (--port lists, provision) against simulator processes.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <thread>

#include "ConfigFields.h"
#include "TransferRig.h"

using namespace varnex;
using namespace varnex::test;

namespace {

// Substring test used for every output check below; an empty part always matches.
bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Simulators listed under chosen COM numbers of a private port map, each keeping the record it
// is given in a file of its own.
struct Boxes {
  // Each pair is a COM number and the extra simulator arguments for that box; the simulators are
  // started in list order and all share one port map.
  explicit Boxes(const std::vector<std::pair<int, std::string>>& comAndFaults) {
    // The folder is made world-readable and searchable so that a run under another user can still
    // reach the map and records inside it.
    chmod(dir.Path().c_str(), 0755);  // the unprivileged test reads the map
    // The pair is taken by value, so the '@' replacement below changes only this copy of the
    // arguments.
    for (auto [com, faults] : comAndFaults) {
      // Each '@' becomes the folder path, so a simulator option such as "--flash-out @flash31.bin"
      // writes into this test's own folder.
      for (size_t at; (at = faults.find('@')) != std::string::npos;)
        faults.replace(at, 1, dir.Path());
      sims.push_back(std::make_unique<SimProcess>("--com " + std::to_string(com) + " --portmap " +
                                                  Map() + " --config " + Stored(com) + " " +
                                                  faults));
      // The simulator must first answer with its port name (COM21 for 21) before the next one
      // starts or any varnexctl run sees the map.
      EXPECT_EQ(sims.back()->Line(), "COM" + std::to_string(com));
    }
  }
  std::string Map() const { return dir.File("ports.conf"); }
  // One record file per box, e.g. box21.vnx for COM21; a box that was never written has no file,
  // which the tests check.
  std::string Stored(int com) const { return dir.File("box" + std::to_string(com) + ".vnx"); }
  // varnexctl with this map and a program folder (history) of its own.
  std::string Ctl(const std::string& args) const {
    // This builds a shell command string for RunCommand. VARNEX_HOME points at a folder of this
    // object's own, so history from one test never shows up in another.
    return "VARNEX_HOME=" + home.Path() + " " + ProgramPath("varnexctl") + " --portmap " + Map() +
           " " + args;
  }
  // dir holds the map, records, logs and inputs. Members are destroyed in reverse order, so sims
  // stop before both folders go away.
  TempDir dir, home;
  std::vector<std::unique_ptr<SimProcess>> sims;
};

// The raw ConfigSize bytes of the record are written under the given name. A failed write is only
// a non-fatal expectation, so the path is returned either way.
std::string RecordFile(const TempDir& dir, const TDeviceConfig& config, const std::string& name) {
  const std::string path = dir.File(name);
  EXPECT_TRUE(WriteFileAtomic(
      path, std::string_view(reinterpret_cast<const char*>(config.Data()), ConfigSize)));
  return path;
}

// Used to compare whole files byte for byte with ==.
std::string Bytes(const std::string& path) {
  std::string bytes;
  ReadFileBytes(path, bytes);
  return bytes;
}

// The record is loaded back through TRuvolt and one field is returned as text. A missing record or
// field yields a marker string instead, so a failed EXPECT_EQ shows why.
std::string Field(const std::string& path, const std::string& name) {
  TRuvolt link;
  if (!link.LoadConfig(path)) return "(no record " + path + ")";
  const auto value = GetConfigField(link.Config, name);
  return value ? FieldValueText(*value) : "(no field)";
}

}  // namespace

// One box of three fails in each way a box fails; the other two are written and verified, the
// status is 1 and the table names the failed port.
TEST(CliMany, OneFailingBoxDoesNotStopTheOthers) {
  struct Case {
    const char* name;
    std::string faults;
    std::string says;   // in the failed port's row of the table, or its error lines
    // Only this case sets no simulator faults; COM22 fails solely because another process holds
    // its device open.
    bool held = false;  // another program keeps the box's port open
  };
  const Case cases[] = {
      {"busy", "--busy", "busy with a call"},
      {"silent", "--silent", "no connection to the device"},
      {"refused block", "--fault-on write --fault-block 2 --fault-status 3", "failed (log: "},
      // The parent looks for other programs once for all ports: this one must still be seen.
      {"held", "", "von einem anderen Programm benutzt: sleep (PID ", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh set of three boxes per case keeps records and logs from one case out of the next.
    // Only COM22 gets the faults.
    Boxes boxes({{21, ""}, {22, c.faults}, {23, ""}});
    std::unique_ptr<Holder> holder;
    // The holder opens COM22's device path as resolved through the map and keeps it open for the
    // whole run.
    if (c.held) holder = std::make_unique<Holder>(DevicePath("COM22", PortMap(boxes.Map())), false);
    const std::string file = RecordFile(boxes.dir, FullConfig(), "full.vnx");
    const auto run = RunCommand(
        boxes.Ctl("--port 21,22,23 write " + file + " --verify --log-dir " + boxes.dir.Path()));
    // Status 1 means at least one box failed, not that the command was refused; refusals give 2.
    EXPECT_EQ(run.status, 1) << run.out << run.err;
    EXPECT_TRUE(Contains(run.out, "COM21  ok          verified\n")) << run.out;
    EXPECT_TRUE(Contains(run.out, "COM22  FAILED (1)  ")) << run.out;
    // The expected text is searched from COM22's row to the end of stdout plus all of stderr, so
    // it may sit in the row's detail or in the error lines.
    EXPECT_TRUE(Contains(run.out.substr(run.out.find("COM22  FAILED")) + run.err, c.says))
        << run.out << run.err;
    EXPECT_TRUE(Contains(run.out, "COM23  ok          verified\n")) << run.out;
    EXPECT_TRUE(Contains(run.out, "2 of 3 ok; failed: COM22\n")) << run.out;
    // The healthy boxes hold exactly the bytes of the file written, which shows the failing box
    // did not abort the others.
    EXPECT_TRUE(Bytes(boxes.Stored(21)) == Bytes(file));
    EXPECT_TRUE(Bytes(boxes.Stored(23)) == Bytes(file));
    // Each port's log in a folder of its own.
    EXPECT_TRUE(std::filesystem::exists(boxes.dir.File("COM21/config_write.txt")));
    EXPECT_TRUE(std::filesystem::exists(boxes.dir.File("COM23/config_write.txt")));
  }
}

TEST(CliMany, AllPortsReadIntoAFileEachAndReportTheirVersion) {
  // The '@' prefixes make each simulator write the flash image it receives into the test folder.
  Boxes boxes({{31, "--version 3.1 --sample-config --flash-out @flash31.bin"},
               {32, "--version 3.2 --sample-config --flash-out @flash32.bin"}});
  // "all" takes every port of the map, here COM31 and COM32.
  const auto version = RunCommand(boxes.Ctl("--port all version"));
  EXPECT_EQ(version.status, 0) << version.out << version.err;
  EXPECT_TRUE(Contains(version.out, "COM31  ok          Firmware Version : 3.1\n")) << version.out;
  EXPECT_TRUE(Contains(version.out, "COM32  ok          Firmware Version : 3.2\n")) << version.out;
  // Besides the table, each box also gets a plain "COMnn: ..." line, because stdout here is a pipe
  // and not a terminal.
  EXPECT_TRUE(Contains(version.out, "COM31: Firmware Version : 3.1\n"))
      << "plain lines off a terminal";

  // {port} in the name is replaced per box by its number, giving box-31.txt and box-32.txt.
  const auto read = RunCommand(boxes.Ctl("--port 31,32 read " + boxes.dir.File("box-{port}.txt") +
                                         " --log-dir " + boxes.dir.Path()));
  EXPECT_EQ(read.status, 0) << read.out << read.err;
  // The image is 65536 + 900 = 66436 bytes. Each simulator must end up with an identical copy.
  ASSERT_TRUE(WriteFileAtomic(boxes.dir.File("voice.bin"), FlashFile(65536 + 900)));
  const auto flash = RunCommand(boxes.Ctl("--port 31,32 flash " + boxes.dir.File("voice.bin") +
                                          " --log-dir " + boxes.dir.Path()));
  EXPECT_EQ(flash.status, 0) << flash.out << flash.err;
  for (const char* out : {"flash31.bin", "flash32.bin"})
    EXPECT_TRUE(Bytes(boxes.dir.File(out)) == Bytes(boxes.dir.File("voice.bin"))) << out;

  const std::string first = Bytes(boxes.dir.File("box-31.txt"));
  // A read saves exactly one record of ConfigSize bytes. Both boxes were started with
  // --sample-config, so both files must match.
  EXPECT_EQ(first.size(), ConfigSize);
  EXPECT_TRUE(first == Bytes(boxes.dir.File("box-32.txt"))) << "both hold the sample record";

  struct Case {
    std::string args;
    std::string says;
  };
  // Each line is refused with status 2 before any box is touched. A list of ports needs {port} in
  // an output name, because one file cannot take several boxes.
  const Case refused[] = {
      {"--port 31,32 read " + boxes.dir.File("one.vnx"), "needs {port} in its name"},
      {"--port 31,x version", "--port takes COM numbers 1 to 255"},
      {"--port 31,256 version", "--port takes COM numbers 1 to 255"},
      {"--port all show " + boxes.dir.File("one.vnx"), "--port takes a list only for"},
      {"--port 31,32 --device /dev/null version", "exclude each other"},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.args);
    const auto run = RunCommand(boxes.Ctl(c.args));
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(Contains(run.err, c.says)) << run.err;
  }
  // The refused reads must not have created their output file.
  EXPECT_FALSE(std::filesystem::exists(boxes.dir.File("one.vnx")));
}

// A user outside the port's group: the box it may not open fails, the other one is read.
TEST(CliMany, AnOrdinaryUserSeesWhichPortItMayNotOpen) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to hand a pseudo-terminal to another user";
  Boxes boxes({{41, "--sample-config"}, {42, "--sample-config"}});
  // Handing COM41's device to uid 65534 lets the unprivileged run open it, while COM42 stays
  // closed to that user.
  const std::string mine = boxes.sims[0]->Path();
  ASSERT_EQ(chown(mine.c_str(), 65534, static_cast<gid_t>(-1)), 0);
  // The history folder must be writable by the unprivileged run.
  ASSERT_EQ(chmod(boxes.home.Path().c_str(), 0777), 0);
  ASSERT_EQ(chmod(boxes.Map().c_str(), 0644), 0);
  // The lambda runs as the unprivileged user. Its report packs the status, stdout and which files
  // were saved into one string checked below.
  const std::string report = AsUnprivileged([&] {
    // The output folder is made inside the unprivileged run, so that user can write into it.
    TempDir out;
    const auto run = RunCommand(
        "HOME=" + out.Path() + " XDG_STATE_HOME=" + out.Path() + " " +
        boxes.Ctl("--port 41,42 read " + out.File("b{port}.vnx") + " --log-dir " + out.Path()));
    return std::to_string(run.status) + "\n" + run.out +
           (std::filesystem::exists(out.File("b41.vnx")) ? "b41 saved\n" : "") +
           (std::filesystem::exists(out.File("b42.vnx")) ? "b42 saved\n" : "");
  });
  // The report starts with the status, so "1\n" means status 1.
  EXPECT_EQ(report.substr(0, 2), "1\n") << report;
  EXPECT_TRUE(Contains(report, "COM41  ok ")) << report;
  EXPECT_TRUE(Contains(report, "COM42  FAILED (1)")) << report;
  EXPECT_TRUE(Contains(report, "b41 saved\n")) << report;
  EXPECT_FALSE(Contains(report, "b42 saved")) << report;
}

namespace {

// The record starts from the defaults and then sets msn and the first admin's name and phone. Rows
// that leave a field out must keep these values.
TDeviceConfig Template() {
  TDeviceConfig c;
  c.ApplyDefaults();
  std::string error;
  EXPECT_TRUE(SetConfigFields(c,
                              {{"msn", JsonValue::String("5550000")},
                               {"admins[0].name", JsonValue::String("Zentrale")},
                               {"admins[0].phone", JsonValue::String("+49-30-5550001")}},
                              &error))
      << error;
  return c;
}

}  // namespace

// CR LF lines, quoted commas and quotes, UTF-8: each row's box holds the template with the row's
// fields, verified and in the history; the results come per row.
TEST(CliMany, ProvisionWritesEveryRowsBox) {
  // COM53 is busy, so its row fails while the other two are written.
  Boxes boxes({{51, ""}, {52, ""}, {53, "--busy"}});
  const std::string base = RecordFile(boxes.dir, Template(), "template.vnx");
  const std::string csv = boxes.dir.File("sites.csv");
  ASSERT_TRUE(WriteFileAtomic(csv,
                              "\xEF\xBB\xBFport,msn,admins[0].name,ring_time\r\n"
                              "51,5550051,\"Müller, Hans\",\r\n"
                              "\r\n"
                              "COM52,5550052,\"Der \"\"Chef\"\"\",60\r\n"
                              "53,5550053,Eva,\r\n"));
  const std::string result = boxes.dir.File("result.json");
  const auto run =
      RunCommand(boxes.Ctl("provision --template " + base + " --csv " + csv + " --json --result " +
                           result + " --log-dir " + boxes.dir.Path()));
  // Status 1 because row 3's box was busy; rows 1 and 2 were still written.
  EXPECT_EQ(run.status, 1) << run.out << run.err;
  EXPECT_EQ(Field(boxes.Stored(51), "msn"), "5550051");
  EXPECT_EQ(Field(boxes.Stored(51), "admins[0].name"), "Müller, Hans");
  EXPECT_EQ(Field(boxes.Stored(51), "admins[0].phone"), "+49-30-5550001") << "from the template";
  EXPECT_EQ(Field(boxes.Stored(52), "admins[0].name"), "Der \"Chef\"");
  EXPECT_EQ(Field(boxes.Stored(52), "ring_time"), "60");
  // The busy box received nothing, not even part of a record.
  EXPECT_FALSE(std::filesystem::exists(boxes.Stored(53)));
  EXPECT_TRUE(Contains(run.err,
                       "2 of 3 boxes written, verified and recorded; not done: row 3 "
                       "COM53\n"))
      << run.err;
  std::string json;
  ASSERT_TRUE(ReadFileBytes(result, json));
  EXPECT_EQ(
      json,
      "[\n  {\"row\": 1, \"line\": 2, \"port\": \"COM51\", \"result\": \"ok\", \"exit\": 0, "
      "\"detail\": \"verified\"},\n  {\"row\": 2, \"line\": 4, \"port\": \"COM52\", \"result\": "
      "\"ok\", \"exit\": 0, \"detail\": \"verified\"},\n  {\"row\": 3, \"line\": 5, \"port\": "
      "\"COM53\", \"result\": \"failed\", \"exit\": 1, \"detail\": \"varnexctl: the device is "
      "busy with a call (use --accept-busy to go on anyway)\"}\n]\n");
  const auto history = RunCommand(boxes.Ctl("history"));
  EXPECT_TRUE(Contains(history.out, "COM51  5550051")) << history.out;
  EXPECT_TRUE(Contains(history.out, "COM52  5550052")) << history.out;

  // The same table as CSV on standard output once the busy box is free.
  boxes.sims[2] = nullptr;
  boxes.sims[2] = std::make_unique<SimProcess>("--com 53 --portmap " + boxes.Map() + " --config " +
                                               boxes.Stored(53));
  // Without --json or --result, the per-row table goes to stdout as CSV with CR LF line ends. All
  // three rows are written again, including the two already done.
  const auto again = RunCommand(boxes.Ctl("provision --template " + base + " --csv " + csv));
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(again.out,
            "row,line,port,result,exit,detail\r\n1,2,COM51,ok,0,verified\r\n"
            "2,4,COM52,ok,0,verified\r\n3,5,COM53,ok,0,verified\r\n");
  EXPECT_EQ(Field(boxes.Stored(53), "admins[0].name"), "Eva");
}

// Every fault of a table is told with its line, and no box is woken.
TEST(CliMany, ProvisionRefusesABadTableBeforeAnyBoxIsTouched) {
  Boxes boxes({{61, ""}, {62, ""}});
  const std::string base = RecordFile(boxes.dir, Template(), "template.vnx");
  // noMsn is the template with an empty msn. noAdmin has an msn but no admin. Each is used to draw
  // a plausibility error or a warning.
  TDeviceConfig noMsn = Template(), noAdmin;
  noMsn.SetMsn("");
  noAdmin.ApplyDefaults();
  noAdmin.SetMsn("5550000");
  const std::string withoutMsn = " --template " + RecordFile(boxes.dir, noMsn, "nomsn.vnx");
  const std::string withoutAdmin = " --template " + RecordFile(boxes.dir, noAdmin, "noadmin.vnx");
  struct Case {
    const char* name;
    std::string table;
    int status;
    std::string says;
    std::string options = "";
    std::string before = "";  // options before the command
  };
  // A valid row reused in many cases, so each case fails on its own later line.
  const std::string good = "61,5550061\r\n";
  const Case cases[] = {
      {"bad value", "port,msn\r\n" + good + "62,55x\r\n", 2, "sites.csv line 3: msn: '55x'"},
      {"a lone CR inside a value", "port,ring_time\n61,30\n62,2\r0\n", 2, "line 3: ring_time"},
      {"unknown column", "port,msn,colour\r\n61,1,red\r\n", 2, "the column \"colour\" is no field"},
      {"no port column", "msn\r\n5550061\r\n", 2, "needs a 'port' or a 'device' column"},
      {"port and --wait", "port,msn\r\n" + good, 2, "takes no 'port' or 'device' column", "--wait"},
      {"bad port", "port,msn\r\n" + good + "COM0,1\r\n", 2, "line 3: port \"COM0\" is no COM"},
      {"same port twice", "port,msn\r\n" + good + "61,2\r\n", 2, "line 3: COM61 is row 1's box"},
      {"relative device", "device,msn\r\nbox1,2\r\n", 2, "device \"box1\" is no absolute path"},
      {"quote never closed", "port,msn\r\n" + good + "62,\"555\r\n", 2,
       "line 3: a quote that is never closed"},
      {"stray quote", "port,msn\r\n61,55\"5\r\n", 2, "line 2: a quote inside a field"},
      {"short row", "port,msn\r\n" + good + "62\r\n", 2, "line 3: 1 fields where the header has 2"},
      {"no UTF-8", "port,admins[0].name\r\n61,M\xFCller\r\n", 2, "line 2: bytes that are no UTF-8"},
      {"no rows", "port,msn\r\n", 2, "no rows below the header"},
      {"a port outside the table", "port,msn\r\n" + good, 2, "not from --port", "", "--port 62 "},
      {"plausibility error", "port,msn\r\n" + good + "62,\r\n", 1, "line 3:\nerror: msn",
       withoutMsn},
      {"warning not accepted", "port,msn\r\n" + good, 4, "--yes accepts warnings", withoutAdmin},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(WriteFileAtomic(boxes.dir.File("sites.csv"), c.table));
    // Cases that bring their own template in options skip the shared one, so only one --template
    // is ever passed.
    const std::string templ =
        c.options.find("--template") != std::string::npos ? "" : " --template " + base;
    const auto run = RunCommand(boxes.Ctl(c.before + "provision" + templ + " --csv " +
                                          boxes.dir.File("sites.csv") + " " + c.options));
    // Table faults give 2, plausibility errors 1, and unaccepted warnings 4.
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_TRUE(Contains(run.err, c.says)) << run.err;
    // Any refusal must leave stdout empty and create no record for either box.
    EXPECT_TRUE(run.out.empty()) << run.out;
    EXPECT_FALSE(std::filesystem::exists(boxes.Stored(61)));
    EXPECT_FALSE(std::filesystem::exists(boxes.Stored(62)));
  }
}

// --wait: the rows go to the boxes as they appear, one after the other; boxes there before the
// start are left alone.
TEST(CliMany, ProvisionWaitsForEachBoxPluggedIn) {
  // COM71 is present before provision starts, so it must be treated as an old box and left alone.
  Boxes boxes({{71, ""}});
  const std::string base = RecordFile(boxes.dir, Template(), "template.vnx");
  const std::string csv = boxes.dir.File("line.csv");
  // The table has no port column because --wait assigns the rows in order to boxes as they appear.
  ASSERT_TRUE(WriteFileAtomic(csv, "msn\n5550072\n5550073\n"));
  CommandResult run;
  // provision --wait blocks until all rows are done, so it runs on its own thread while the boxes
  // are plugged in.
  std::thread provision([&] {
    run = RunCommand(boxes.Ctl("provision --wait --template " + base + " --csv " + csv +
                               " --log-dir " + boxes.dir.Path()));
  });
  // The pauses give provision time to take note of the ports present at its start, and then to
  // finish row 1 before COM73 appears.
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  // These simulators are not added to boxes.sims. The returned pointers keep them running until
  // the end of the test.
  auto plug = [&](int com) {
    return std::make_unique<SimProcess>("--com " + std::to_string(com) + " --portmap " +
                                        boxes.Map() + " --config " + boxes.Stored(com));
  };
  auto first = plug(72);
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  auto second = plug(73);
  // provision returns only after both rows have found a box.
  provision.join();
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_EQ(Field(boxes.Stored(72), "msn"), "5550072");
  EXPECT_EQ(Field(boxes.Stored(73), "msn"), "5550073");
  EXPECT_FALSE(std::filesystem::exists(boxes.Stored(71))) << "the box there before is not new";
  EXPECT_TRUE(Contains(run.out, "1,2,COM72,ok,0,verified\r\n2,3,COM73,ok,0,verified\r\n"))
      << run.out;
}
