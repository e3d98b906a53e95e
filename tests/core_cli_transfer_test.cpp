// varnexctl read, write, firmware, flash and show against the simulated device.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <filesystem>

#include "ProgramHome.h"
#include "TransferRig.h"

using namespace varnex;
using namespace varnex::test;

namespace {

std::string Ctl(SimFixture& sim, const std::string& args) {
  // One temporary folder for the whole process, created on the first call, holds the device
  // history of every run in this file.
  static const TempDir home;  // the device history of these runs stays out of the build folder
  return "VARNEX_HOME=" + home.Path() + " " + ProgramPath("varnexctl") + " --device " +
         sim.Server().TerminalPath() + " " + args;
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

}  // namespace

TEST(CliTransfer, WriteThenReadIsByteIdentical) {
  TempDir dir;
  sim::SimOptions options;
  // The simulator keeps its stored configuration in device.vnx, so the file can be compared after
  // the write.
  options.configFile = dir.File("device.vnx");
  SimFixture sim(options);
  TRuvolt link;
  link.Config = FullConfig();
  ASSERT_TRUE(link.SaveConfig(dir.File("a.vnx")));
  const std::string logs = " --log-dir " + dir.Path();

  const auto write = RunCommand(Ctl(sim, "write " + dir.File("a.vnx") + " --verify" + logs));
  EXPECT_EQ(write.status, 0) << write.err;
  // With --verify, write reads the record back and reports the match before printing "verified".
  EXPECT_EQ(write.out,
            "OK\nVerifying ...\nOK\nGeprüft: die Konfiguration im Varnex stimmt überein.\n"
            "verified\n");
  const auto read = RunCommand(Ctl(sim, "read " + dir.File("b.vnx") + logs));
  EXPECT_EQ(read.status, 0) << read.err;
  EXPECT_TRUE(Contains(read.out, "OK\n")) << read.out;

  std::string a, b, device;
  ASSERT_TRUE(ReadFileBytes(dir.File("a.vnx"), a));
  ASSERT_TRUE(ReadFileBytes(dir.File("b.vnx"), b));
  ASSERT_TRUE(ReadFileBytes(dir.File("device.vnx"), device)) << "the simulator keeps its file";
  // The file written, the file read back and the simulator's own file must be identical.
  EXPECT_TRUE(a == b) << "read back differs";
  EXPECT_TRUE(a == device);
  std::string log;
  // Only the existence of both transfer logs in the log folder is checked; their text is
  // overwritten and not looked at.
  EXPECT_TRUE(ReadFileBytes(dir.File("config_write.txt"), log));
  EXPECT_TRUE(ReadFileBytes(dir.File("config_read.txt"), log));
}

TEST(CliTransfer, FirmwareAndFlashArriveByteIdentical) {
  TempDir dir;
  sim::SimOptions options;
  options.firmwareOut = dir.File("firmware.out");
  options.flashOut = dir.File("flash.out");
  // After a firmware upload the simulator reports version 2.6, which the last line of output must
  // name.
  options.versionAfterUpdate = std::make_pair(uint8_t{2}, uint8_t{6});
  SimFixture sim(options);
  const std::string logs = " --log-dir " + dir.Path();
  struct Case {
    std::string command, content, out, lastLine;
  };
  const Case cases[] = {
      {"firmware", FirmwareFile(70000), "firmware.out", "version 2.6 ("},
      {"firmware", FirmwareFile(2000), "firmware.out", "version 2.6 ("},  // any file with a G
      {"flash", FlashFile(65536 + 5000), "flash.out", "Successfully updated FlashFile ("},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    ASSERT_TRUE(WriteFileAtomic(dir.File("in.bin"), c.content));
    const auto run = RunCommand(Ctl(sim, c.command + " " + dir.File("in.bin") + logs));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(Contains(run.out, c.lastLine)) << run.out.substr(run.out.size() - 200);
    std::string arrived;
    ASSERT_TRUE(ReadFileBytes(dir.File(c.out), arrived));
    EXPECT_TRUE(arrived == c.content) << "the upload differs";
  }
}

TEST(CliTransfer, EveryFailureExitsNonZero) {
  TempDir dir;
  // 3001 bytes is the record length these tests use; a 3000-byte file is refused and its length
  // named.
  ASSERT_TRUE(WriteFileAtomic(dir.File("short.vnx"), std::string(3000, '\0')));
  ASSERT_TRUE(WriteFileAtomic(dir.File("good.vnx"), std::string(3001, '\0')));
  ASSERT_TRUE(WriteFileAtomic(dir.File("notg.bin"), std::string(600, 'F')));
  ASSERT_TRUE(WriteFileAtomic(dir.File("voice.bin"), FlashFile(65536 + 900)));
  struct Case {
    const char* name;
    sim::SimOptions options;
    std::string args;
    int status;
    std::string out;  // a fragment of standard output or, failing that, of standard error
  };
  sim::SimOptions noConfig, busy, writeFault, flashRefused;
  noConfig.noConfig = true;
  busy.busy = true;
  // The simulator refuses block 2 of a configuration write with status 3.
  writeFault.fault.on = sim::SimTransfer::ConfigWrite;
  writeFault.fault.block = 2;
  writeFault.fault.status = 3;
  flashRefused.fault.on = sim::SimTransfer::Flash;
  flashRefused.fault.prepareRefused = true;
  // Each case gets its own simulator with its options; status 1 for transfer faults and refusals,
  // 2 for usage faults, 0 when --accept-busy lets the read go on.
  const Case cases[] = {
      {"no configuration", noConfig, "read @out.vnx", 1, "Keine Konfiguration geladen !"},
      {"file of 3000 bytes", {}, "write @short.vnx", 1, "3000 bytes long"},
      // An all-zero record fails the plausibility checks: --force sends it all the same.
      {"block refused", writeFault, "write @good.vnx --force", 1, "Error occured at Block 2"},
      {"no firmware file", {}, "firmware @notg.bin", 1, "is no firmware file"},
      {"flash prepare refused", flashRefused, "flash @voice.bin", 1, "ErrorCode : 224,1,31"},
      {"busy", busy, "read @out.vnx", 1, "busy with a call"},
      {"busy accepted", busy, "--accept-busy read @out.vnx", 0, "OK"},
      {"no file named", {}, "read", 2, "needs a file"},
      {"unknown option", {}, "write @good.vnx --overwrite", 2, "unknown option '--overwrite'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SimFixture sim(c.options);
    std::string args = c.args;
    // Every "@" in the arguments is replaced by the temporary folder, so the table stays free of
    // paths.
    for (size_t at; (at = args.find('@')) != std::string::npos;) args.replace(at, 1, dir.Path());
    const auto run = RunCommand(Ctl(sim, args + " --log-dir " + dir.Path()));
    EXPECT_EQ(run.status, c.status) << run.out << run.err;
    EXPECT_TRUE(Contains(run.out, c.out) || Contains(run.err, c.out)) << run.out << run.err;
  }
}

// A flash of a file that is no image would erase the voice flash; a read whose file cannot be
// saved would be for nothing: both stop before the device is woken.
TEST(CliTransfer, RefusalsComeBeforeTheDeviceIsWoken) {
  TempDir dir;
  ASSERT_TRUE(WriteFileAtomic(dir.File("haus.vnx"), std::string(3001, '\0')));
  ASSERT_TRUE(WriteFileAtomic(dir.File("empty.bin"), ""));
  const std::string noFolder = dir.File("no/such/folder.vnx");
  struct Case {
    std::string args;
    std::string err;
  };
  // The errors must match exactly, including the file length and the header size.
  const Case cases[] = {
      {"flash " + dir.File("haus.vnx"),
       "varnexctl flash: " + dir.File("haus.vnx") +
           " is no voice flash image (3001 bytes, shorter than the 65536-byte header); nothing "
           "was sent !\n"},
      {"flash " + dir.File("empty.bin"),
       "varnexctl flash: " + dir.File("empty.bin") +
           " is no voice flash image (0 bytes, shorter than the 65536-byte header); nothing was "
           "sent !\n"},
      {"read " + noFolder,
       "varnexctl read: cannot save " + noFolder + ": No such file or directory\n"},
      {"read " + dir.Path(), "varnexctl read: cannot save " + dir.Path() +
                                 " ist keine gewöhnliche Datei; nichts geschrieben\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    SimFixture sim;
    const auto run = RunCommand(Ctl(sim, c.args + " --log-dir " + dir.Path()));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, c.err);
    // EnqCount 0 shows the device was never woken for any of these refusals.
    EXPECT_EQ(sim.Device([](sim::SimDevice& d) { return d.EnqCount(); }), 0);
  }
  // No flash log is made for a refused flash.
  EXPECT_FALSE(std::filesystem::exists(dir.File("flash_write.txt")));
}

TEST(CliTransfer, ShowPrintsEveryField) {
  TempDir dir;
  TRuvolt link;
  link.Config = FullConfig();
  ASSERT_TRUE(link.SaveConfig(dir.File("full.vnx")));
  const auto run = RunCommand(ProgramPath("varnexctl") + " show " + dir.File("full.vnx"));
  ASSERT_EQ(run.status, 0) << run.err;
  // Each fragment checks one field's label, value and layout, including the names of list entries
  // and the counts of active entries and of nonzero reserved bytes.
  for (const char* part : {
           "Msn               : 123456789012345\n",
           "CountryCode       : 43\n",
           "PbxPrefix         : 0#\n",
           "RingTime          : 120 s\n",
           "DtmfCode          : 123456\n",
           "Admins (active: 6 of 10)\n",
           "  2  Admin Müller-Lüdenscheidt úû 1  49       31      555011           1\n",
           "  Trigger         : 2 (Schliesser)\n",
           "  AlarmDelay      : 20 s\n",
           "  Passes          : 4\n",
           "  InputSwitches   : 2 (Ausgang2)\n",
           "  CallList of input 2 (active: 6 of 10)\n",
           "  Action          : 3 (pulse)\n",
           "  Param           : 4\n",
           "Reserved 2745-3000: 255 of 256 bytes not zero\n",
           "Reserved 33-286   : all zero\n",
       }) {
    EXPECT_TRUE(Contains(run.out, part)) << part;
  }
  std::string message = "  AlarmText       : 200";
  // The alarm text of the full configuration holds codes 200 to 249, which must all appear in
  // order.
  for (int code = 201; code < 250; ++code) message += " " + std::to_string(code);
  EXPECT_TRUE(Contains(run.out, message + "\n")) << "all 50 codes, in order";

  const auto odd = RunCommand(ProgramPath("varnexctl") + " show " + dir.File("none.vnx"));
  EXPECT_EQ(odd.status, 1);
  EXPECT_TRUE(Contains(odd.err, "no such file")) << odd.err;
}

TEST(CliTransfer, ShowEscapesControlBytes) {
  TempDir dir;
  std::string record(3001, '\0');
  // Bytes 0 to 9 fill the MSN with an escape sequence, BEL, DEL and a byte above 0x7F; offset 287
  // is the first administrator's name.
  record.replace(0, 10, "\x1b]0;x\x07\x7f" "12\x81");  // Msn: a title escape, DEL, an unused byte
  record.replace(287, 6, "Ad\x1b[2J");                // first administrator's name
  ASSERT_TRUE(WriteFileAtomic(dir.File("hostile.vnx"), record));
  const auto run = RunCommand(ProgramPath("varnexctl") + " show " + dir.File("hostile.vnx"));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(Contains(run.out, "Msn               : \\x1B]0;x\\x07\\x7F12\\x81\n")) << run.out;
  EXPECT_TRUE(Contains(run.out, "  1  Ad\\x1B[2J")) << run.out;
  // Apart from newlines, only bytes of 0x20 and above except DEL may reach the terminal; bytes
  // above 0x7F are allowed by this check.
  EXPECT_TRUE(std::all_of(run.out.begin(), run.out.end(), [](char c) {
    return c == '\n' || (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F);
  })) << "no control byte reaches the terminal";
  // The byte 0x81 is escaped, not re-encoded as UTF-8.
  EXPECT_EQ(run.out.find("\xC2\x81"), std::string::npos);
}

TEST(CliTransfer, SimulatorRefusesFaultsWithoutATransferAndBadConfigFiles) {
  TempDir dir;
  ASSERT_TRUE(WriteFileAtomic(dir.File("bad.vnx"), "0123456789"));
  const std::string sim = ProgramPath("varnex_sim");
  // A fault block without a transfer, a 10-byte configuration file, an unknown transfer name and a
  // fault status of 256 are each refused with status 2 and a message.
  for (const std::string& args :
       {std::string("--fault-block 3"), "--config " + dir.File("bad.vnx"),
        std::string("--fault-on x"), std::string("--fault-on flash --fault-status 256")}) {
    SCOPED_TRACE(args);
    const auto run = RunCommand(sim + " " + args);
    EXPECT_EQ(run.status, 2);
    EXPECT_FALSE(run.err.empty());
  }
}

// Output names that are no regular file (a device node, a FIFO) are refused by every command
// that saves, before the device is woken, and stay what they were.
TEST(CliTransfer, TargetsThatAreNoRegularFileAreRefusedAndKept) {
  TempDir dir;
  const std::string config = dir.File("haus.vnx");
  ASSERT_TRUE(WriteFileAtomic(config, std::string(3001, '\0')));
  std::vector<std::string> targets{dir.File("fifo")};
  ASSERT_EQ(mkfifo(targets[0].c_str(), 0666), 0);
  // Creating a character device node may fail without privileges; then only the FIFO is tested.
  if (mknod(dir.File("null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0)
    targets.push_back(dir.File("null"));
  const std::string ini = ProgramPath(DefaultLanguageIni);
  SimFixture sim;
  // One event in the history, for "history --get".
  const std::string home = dir.File("home/");
  auto ctl = [&](const std::string& args) {
    return RunCommand("VARNEX_HOME=" + home + " XDG_STATE_HOME=" + home + " " +
                      ProgramPath("varnexctl") + " --device " + sim.Server().TerminalPath() + " " +
                      args);
  };
  std::filesystem::create_directories(home);
  // The read records one history event, so history --get 1 has an event to save, and sets the
  // count of wakes the commands below must not raise.
  const auto read = ctl("read " + dir.File("read.vnx") + " --log-dir " + dir.Path());
  ASSERT_EQ(read.status, 0) << read.err;
  const int wakes = sim.Device([](sim::SimDevice& d) { return d.EnqCount(); });
  for (const std::string& target : targets) {
    struct stat before {};
    // lstat looks at the node itself, so the type and device number are compared without following
    // it.
    ASSERT_EQ(lstat(target.c_str(), &before), 0);
    // Every command that saves, including history --get, must refuse the node with status 1 and
    // the same message.
    for (const std::string& args :
         {"read " + target + " --log-dir " + dir.Path(), "new --force -o " + target,
          "set " + config + " msn=123 -o " + target,
          "report " + config + " --ini " + ini + " -o " + target, "history --get 1 " + target}) {
      SCOPED_TRACE(args);
      const auto run = ctl(args);
      EXPECT_EQ(run.status, 1);
      EXPECT_TRUE(Contains(run.err, target + " ist keine gewöhnliche Datei; nichts geschrieben"))
          << run.err;
    }
    struct stat after {};
    ASSERT_EQ(lstat(target.c_str(), &after), 0);
    EXPECT_EQ(after.st_mode, before.st_mode) << target;
    EXPECT_EQ(after.st_rdev, before.st_rdev) << target;
  }
  // The device must not have been woken again for any of these refusals.
  EXPECT_EQ(sim.Device([](sim::SimDevice& d) { return d.EnqCount(); }), wakes)
      << "the device was woken for a file that cannot be saved";
}

// A configuration reached through a link (a dotfiles folder, say) is saved into the link's
// target; the link stays and the file stays private.
TEST(CliTransfer, ALinkedConfigurationIsWrittenThrough) {
  TempDir dir;
  const std::string real = dir.File("real.vnx"), link = dir.File("link.vnx");
  ASSERT_TRUE(WriteFileAtomic(real, std::string(3001, '\0')));
  ASSERT_EQ(chmod(real.c_str(), 0600), 0);
  std::filesystem::create_symlink(real, link);
  // set through the link must write the linked file while the link stays a link.
  const auto run = RunCommand(ProgramPath("varnexctl") + " set " + link + " msn=4711");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  const auto get = RunCommand(ProgramPath("varnexctl") + " get " + real + " msn");
  EXPECT_EQ(get.out, "4711\n");
  struct stat st {};
  ASSERT_EQ(stat(real.c_str(), &st), 0);
  // The file keeps its 0600 permissions after being rewritten.
  EXPECT_EQ(st.st_mode & 07777, 0600u);
}

// A file given as the device is no serial port: refused before a byte is written into it.
TEST(CliTransfer, ARegularFileAsTheDeviceIsLeftUnchanged) {
  TempDir dir;
  const std::string box = dir.File("box.vnx");
  const std::string content(3001, 'k');
  ASSERT_TRUE(WriteFileAtomic(box, content));
  // A regular file given as the device is refused with status 1 and a message that it is not a
  // serial port, not the busy message; its 3001 bytes must be left unchanged.
  const auto run = RunCommand("VARNEX_HOME=" + dir.Path() + " XDG_STATE_HOME=" + dir.Path() + " " +
                              ProgramPath("varnexctl") + " --device " + box + " version");
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(Contains(run.err, box + " ist keine serielle Schnittstelle")) << run.err;
  EXPECT_FALSE(Contains(run.err, "belegt")) << run.err;
  std::string bytes;
  ASSERT_TRUE(ReadFileBytes(box, bytes));
  EXPECT_EQ(bytes, content);
}
