// Configuration read and write, firmware update and voice flash upload against the simulated
// device on a pseudo-terminal.
#include <gtest/gtest.h>

#include <chrono>

#include "FlashLayout.h"
#include "Protocol.h"
#include "TransferRig.h"

using namespace varnex;
using namespace varnex::test;
using Bytes = std::vector<uint8_t>;

namespace {

// The checksum box is expected only in read cases whose reply bytes are damaged.
const char* ChecksumBox = "Checksum error while receiving data burst!";
// This message is logged after the timeout line in every case where the simulator hangs up the
// line.
const char* Gone =
    "Das Gerät ist nicht mehr erreichbar: die serielle Leitung wurde getrennt (Adapter "
    "abgezogen?).";

// A record that no device sends: shows whether a failed read touched Config.
TDeviceConfig Sentinel() {
  // No device sends all 0x5A bytes, so finding this pattern still in Config after a failed read
  // means the read did not write any part of the record.
  TDeviceConfig c;
  c.Bytes.fill(0x5A);
  return c;
}

// The fault applies only to the transfer named by on. The callback then sets the block, status and
// other fault fields.
sim::SimOptions WithFault(sim::SimTransfer on, std::function<void(sim::SimFault&)> set) {
  sim::SimOptions o;
  o.fault.on = on;
  set(o.fault);
  return o;
}

}  // namespace

// --- Configuration -------------------------------------------------------------------------------

TEST(ConfigWrite, SendsThePrepareAndTwelveBlocksOfTheImage) {
  // The expected requests are a version query, a prepare, and twelve blocks. Every request's bytes
  // add up to 0 mod 256; for example, 0x01+0xFF and 0x04+0xFC are each 0x100.
  TransferRig rig;
  rig.link.Config = FullConfig();
  rig.Connect();
  ASSERT_TRUE(rig.link.WriteConfiguration(rig.progress, rig.lines, rig.logs.Path()));
  rig.ExpectLog("config_write.txt", {"OK"});

  const auto requests = rig.Requests();
  ASSERT_EQ(requests.size(), 14u);  // version, prepare, twelve blocks
  EXPECT_EQ(requests[0], (Bytes{0x01, 0xFF}));
  EXPECT_EQ(requests[1], (Bytes{0x04, 0xFC}));
  Bytes image;
  for (size_t k = 0; k < 12; ++k) {
    const Bytes& block = requests[2 + k];
    // Eleven full blocks carry 256 data bytes and the last carries 194, plus a command byte, an
    // index and a checksum each: 11·256+194 = 3010 image bytes.
    ASSERT_EQ(block.size(), k < 11 ? 259u : 197u) << "block " << k;
    EXPECT_EQ(block[0], 0x05);
    EXPECT_EQ(block[1], k);
    // The command byte, the block index and the trailing checksum are dropped, so only the data is
    // joined into the image.
    image.insert(image.end(), block.begin() + 2, block.end() - 1);
  }
  // The header is magic 0x2948 and length 0x0BC2 = 3010, both little-endian. The ConfigRead test
  // reads back the same HeaderMagic and HeaderLength.
  EXPECT_EQ(Bytes(image.begin(), image.begin() + 8),
            (Bytes{0x48, 0x29, 0x00, 0x00, 0x00, 0x00, 0xC2, 0x0B}));
  // The 8-byte header, the 3001-byte record and one final byte make up the 3010 bytes.
  EXPECT_EQ(Bytes(image.begin() + 8, image.end() - 1),
            Bytes(rig.link.Config.Bytes.begin(), rig.link.Config.Bytes.end()));
  EXPECT_TRUE(TRuvolt::ChecksumOk(image.data(), image.size())) << "image checksum";
  EXPECT_EQ(rig.sim.Device([](sim::SimDevice& d) { return d.StoredConfig(); }), FullConfig());
  EXPECT_EQ(rig.link.Config, FullConfig()) << "a write leaves Config as it was";
  // The write reports a maximum of 12, while the read reports 11.
  EXPECT_EQ(rig.progress.maximum, 12);
  EXPECT_EQ(rig.progress.positions.back(), 12);
}

// The saved file becomes the simulator's stored configuration, so the read can be compared with
// FullConfig.
TEST(ConfigRead, TakesTwelveBlocksIntoConfig) {
  TempDir dir;
  TRuvolt source;
  source.Config = FullConfig();
  ASSERT_TRUE(source.SaveConfig(dir.File("device.vnx")));
  sim::SimOptions options;
  options.configFile = dir.File("device.vnx");
  TransferRig rig(options);
  rig.Connect();
  ASSERT_TRUE(rig.link.ReadConfiguration(rig.progress, rig.lines, rig.logs.Path()));
  rig.ExpectLog("config_read.txt", {"OK"});
  EXPECT_EQ(rig.link.Config, FullConfig());
  EXPECT_EQ(rig.link.HeaderMagic, 0x2948);
  EXPECT_EQ(rig.link.HeaderLength, 3010);
  const auto requests = rig.Requests();
  // A read sends only the twelve block requests, with no version query first. For block 5 the
  // request is {0x03, 0x05, 0xF8}, since 0x100−3−5 = 0xF8.
  ASSERT_EQ(requests.size(), 12u);
  for (uint8_t k = 0; k < 12; ++k) {
    Bytes expected = {0x03, k};
    expected.push_back(static_cast<uint8_t>(0x100 - 0x03 - k));
    EXPECT_EQ(requests[k], expected);
  }
  EXPECT_EQ(rig.progress.maximum, 11);
  EXPECT_EQ(rig.progress.positions.back(), 11);
}

// Both ASSERTs confirm that FullConfig holds non-ASCII names, so the round trip covers them.
// Sentinel in between makes the read replace every byte.
TEST(ConfigRead, WriteThenReadGivesTheSameBytes) {
  const TDeviceConfig full = FullConfig();
  ASSERT_EQ(full.Admin(9).Name(), "Admin Müller-Lüdenscheidt úû 9");
  ASSERT_EQ(full.Input(1).Call(9).Name(), "Ruf€ Müller-Lüdenscheidt úû 9");
  TransferRig rig;
  rig.link.Config = full;
  rig.Connect();
  ASSERT_TRUE(rig.link.WriteConfiguration(rig.progress, rig.lines, rig.logs.Path()));
  rig.link.Config = Sentinel();
  ASSERT_TRUE(rig.link.ReadConfiguration(rig.progress, rig.lines, rig.logs.Path()));
  EXPECT_EQ(rig.link.Config, full);
}

// Every case starts with a fresh rig and a Sentinel Config, and Config must still equal Sentinel
// after the failed read.
TEST(ConfigRead, FailuresLeaveConfigUntouched) {
  using sim::SimTransfer;
  struct Case {
    const char* name;
    sim::SimOptions options;
    bool connected;
    bool checksumBox;
    std::vector<std::string> log;
  };
  sim::SimOptions noConfig, incompatible, shortImage;
  noConfig.noConfig = true;
  incompatible.compat = 1;
  // An image of 2000 bytes, less the 8-byte header, leaves 1992 record bytes, which the log
  // compares with 3001.
  shortImage.imageLength = 2000;
  const Case cases[] = {
      {"port not open", {}, false, false, {"Varnex not connected."}},
      {"no configuration", noConfig, true, false, {"Keine Konfiguration geladen !"}},
      {"incompatible",
       incompatible,
       true,
       false,
       {"Konfiguration mit Firmware nicht mehr kompatibel !"}},
      {"first block missing",
       WithFault(SimTransfer::ConfigRead, [](sim::SimFault& f) { f.block = 0, f.silent = true; }),
       true,
       false,
       {"'Write Prepare' ist fehlgeschlagen"}},
      {"block 5 missing",
       WithFault(SimTransfer::ConfigRead, [](sim::SimFault& f) { f.block = 5, f.silent = true; }),
       true,
       false,
       {"Timeout on serial interface !"}},
      {"block 11 cut short",
       WithFault(SimTransfer::ConfigRead, [](sim::SimFault& f) { f.block = 11, f.cutBytes = 3; }),
       true,
       true,
       {"Timeout on serial interface !"}},
      {"noise before block 3",
       WithFault(SimTransfer::ConfigRead,
                 [](sim::SimFault& f) {
                   // Two stray bytes arrive before block 3, so the reply fails its checksum and
                   // the box appears, as with a cut block.
                   f.block = 3, f.noise = {0x06, 0x13};
                 }),
       true,
       true,
       {"Timeout on serial interface !"}},
      {"hung up at block 4",
       WithFault(SimTransfer::ConfigRead, [](sim::SimFault& f) { f.block = 4, f.hangUp = true; }),
       true,
       false,
       {"Timeout on serial interface !", Gone}},
      {"image too short for the record",
       shortImage,
       true,
       false,
       {"Configuration incomplete: the device sent 1992 of 3001 bytes."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TransferRig rig(c.options);
    // Only the cut and noise cases expect the checksum box. A missing block ends in a timeout with
    // no box.
    if (c.checksumBox) rig.prompter.Expect(ChecksumBox, "receive");
    rig.link.Config = Sentinel();
    // The "port not open" case skips Connect and must log the not-connected message.
    if (c.connected) rig.Connect();
    EXPECT_FALSE(rig.link.ReadConfiguration(rig.progress, rig.lines, rig.logs.Path()));
    rig.ExpectLog("config_read.txt", c.log);
    EXPECT_EQ(rig.link.Config, Sentinel());
  }
}

// A status of 1 on block 3 and a status of 0 on block 11 are both errors, so the status expected
// depends on where the block is. The device's stored record must stay as it was before each write.
TEST(ConfigWrite, FailuresAreLoggedAndStopTheWrite) {
  using sim::SimTransfer;
  // The helper sets the faulty block and then applies the extra fault fields the case passes in.
  auto block = [](int k, std::function<void(sim::SimFault&)> more) {
    return WithFault(SimTransfer::ConfigWrite, [=](sim::SimFault& f) {
      f.block = k;
      more(f);
    });
  };
  struct Case {
    const char* name;
    sim::SimOptions options;
    bool connected;
    std::vector<std::string> log;
  };
  const Case cases[] = {
      {"port not open", {}, false, {"Varnex not connected."}},
      {"prepare refused",
       WithFault(SimTransfer::ConfigWrite, [](sim::SimFault& f) { f.prepareRefused = true; }),
       true,
       {"CONFIG_WRITE_PREPARE_ERROR"}},
      {"prepare unanswered",
       WithFault(SimTransfer::ConfigWrite, [](sim::SimFault& f) { f.prepareSilent = true; }),
       true,
       {"CONFIG_WRITE_PREPARE_ERROR"}},
      {"status 1 on block 3",
       block(3, [](sim::SimFault& f) { f.status = 1; }),
       true,
       {"Error occured at Block 3"}},
      {"status 0 on the last block",
       block(11, [](sim::SimFault& f) { f.status = 0; }),
       true,
       {"Error occured at Block 11"}},
      {"block 4 unanswered",
       block(4, [](sim::SimFault& f) { f.silent = true; }),
       true,
       {"Timeout on serial interface !", "Error occured at Block 4"}},
      {"hung up at block 6",
       block(6, [](sim::SimFault& f) { f.hangUp = true; }),
       true,
       {"Timeout on serial interface !", "Error occured at Block 6", Gone}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TransferRig rig(c.options);
    // The snapshot is taken before the write, to prove that a failed write stores nothing.
    const TDeviceConfig before = rig.sim.Device([](sim::SimDevice& d) { return d.StoredConfig(); });
    rig.link.Config = FullConfig();
    if (c.connected) rig.Connect();
    EXPECT_FALSE(rig.link.WriteConfiguration(rig.progress, rig.lines, rig.logs.Path()));
    rig.ExpectLog("config_write.txt", c.log);
    EXPECT_EQ(rig.sim.Device([](sim::SimDevice& d) { return d.StoredConfig(); }), before);
  }
}

// The line is hung up after connecting, so the first request, the version query, receives nothing.
// Its dump lines and Gone are logged.
TEST(ConfigWrite, VersionQueryOnAVanishedLine) {
  TransferRig rig;
  rig.Connect();
  rig.sim.Server().HangUp();
  EXPECT_FALSE(rig.link.WriteConfiguration(rig.progress, rig.lines, rig.logs.Path()));
  rig.ExpectLog("config_write.txt", {"got 0 bytes: ", "0x00 ", Gone});
}

// --- Firmware
// --------------------------------------------------------------------------------------

TEST(Firmware, UploadsEveryBlockAndReadsTheNewVersion) {
  // Firmware blocks carry up to 256 bytes. 1000 bytes give 3·256 plus 232, in 4 blocks, and 70000
  // bytes give 273·256 plus 112, in 274 blocks.
  struct Case {
    size_t size;
    std::vector<size_t> blockSizes;  // of the first blocks; the rest are full except the last
    size_t blocks;
  };
  const Case cases[] = {
      {1000, {256, 256, 256, 232}, 4},
      {512, {256, 256}, 2},
      {70000, {256}, 274},  // block numbers wrap from 255 to 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    sim::SimOptions options;
    options.versionAfterUpdate = std::make_pair(uint8_t{3}, uint8_t{1});
    // A size that is a multiple of 256 ends with a full block, so the simulator is told the length
    // instead of relying on a short last block.
    if (c.size % 256 == 0) options.firmwareLength = c.size;  // no short block marks the end
    TransferRig rig(options);
    const std::string file = FirmwareFile(c.size);
    ASSERT_TRUE(WriteFileAtomic(rig.logs.File("fw.bin"), file));
    rig.Connect();
    ASSERT_TRUE(
        rig.link.UpdateFirmware(rig.logs.File("fw.bin"), rig.lines, rig.logs.Path(), rig.progress));

    const auto requests = rig.Requests();
    // The sequence is a version query, the prepare {0x70, 0x90}, one request per block, and a
    // final version query after the restart.
    ASSERT_EQ(requests.size(), 1 + 1 + c.blocks + 1);  // version, prepare, blocks, version
    EXPECT_EQ(requests[1], (Bytes{0x70, 0x90}));
    for (size_t k = 0; k < c.blocks; ++k) {
      const Bytes& m = requests[2 + k];
      EXPECT_EQ(m[0], 0x71);
      EXPECT_EQ(m[1], k % 256) << "block " << k;
      // For 1000 bytes, block 3 is the last one and carries 1000 − 256·3 = 232 bytes. Each request
      // adds 3 bytes: command, block number and checksum.
      const size_t expected = k < c.blockSizes.size() ? c.blockSizes[k]
                              : k + 1 < c.blocks      ? 256
                                                      : c.size - 256 * (c.blocks - 1);
      EXPECT_EQ(m.size(), expected + 3) << "block " << k;
    }
    const auto image = rig.sim.Device([](sim::SimDevice& d) { return d.FirmwareImage(); });
    EXPECT_EQ(std::string(image.begin(), image.end()), file);
    EXPECT_EQ(rig.sim.Device([](sim::SimDevice& d) { return d.EnqCount(); }), 2)
        << "woken again after the restart";

    const auto& lines = rig.lines.Lines();
    ASSERT_EQ(lines.size(), 3 + c.blocks + 1);
    EXPECT_EQ(lines[0], "Actual version : 2.5");
    EXPECT_EQ(lines[1], "Preparing device for firmware update ...");
    EXPECT_EQ(lines[2], "Update in Progress ...");
    // The device's four reply bytes are logged in hex, and they add up to 0x100, for example
    // F1+00+00+0F.
    EXPECT_EQ(lines[3], "Block 0) F1 00 00 0F");
    const std::string last = lines.back();
    EXPECT_EQ(last.rfind("\r\nSuccessfully updated firmware to\r\nversion 3.1 (", 0), 0u) << last;
    EXPECT_EQ(last.substr(last.size() - 11), " bytes/s) !");
    // The final line holds two CR LF pairs, so in the file it splits into three lines, hence the
    // +2.
    EXPECT_EQ(rig.LogFile("firmware.txt").size(), lines.size() + 2) << "two CR LF inside";
    EXPECT_EQ(rig.progress.maximum, static_cast<int>(c.blocks));
  }
}

TEST(Firmware, FailuresAreLoggedAndStopTheUpdate) {
  using sim::SimTransfer;
  auto fault = [](std::function<void(sim::SimFault&)> set) {
    return WithFault(SimTransfer::Firmware, set);
  };
  const std::string good = FirmwareFile(1000);
  std::string notG = good;
  // Only the first byte is changed, so the file keeps its length of 1000 and fails just the 'G'
  // rule.
  notG[0] = 'F';
  struct Case {
    const char* name;
    sim::SimOptions options;
    // An empty file string means no file is written, which is the "file missing" case.
    std::string file;  // empty: no file
    std::string box;
    std::vector<std::string> log;
  };
  sim::SimOptions silentAfter, noVersionAfter;
  silentAfter.silentAfterUpdate = true;
  noVersionAfter.noVersionAfterUpdate = true;
  const std::vector<std::string> head = {"Actual version : 2.5",
                                         "Preparing device for firmware update ..."};
  auto withHead = [&](std::vector<std::string> tail) {
    std::vector<std::string> all = head;
    all.insert(all.end(), tail.begin(), tail.end());
    return all;
  };
  const std::vector<std::string> blocksOk = {"Update in Progress ...", "Block 0) F1 00 00 0F",
                                             "Block 1) F1 01 00 0E", "Block 2) F1 02 00 0D",
                                             "Block 3) F1 03 01 0B"};
  auto afterBlocks = [&](const std::string& line) {
    auto all = withHead(blocksOk);
    all.push_back(line);
    return all;
  };
  // '@' at the start of an expected line stands for the upload path and is replaced in the loop
  // below. The status cases show that 0 is wrong on the last block and 1 is wrong before it.
  const Case cases[] = {
      {"file missing", {}, "", "", {"@ could not opened (2) ! "}},
      {"file too short",
       {},
       good.substr(0, 255),
       "",
       {"@ is no firmware file (it must begin with 'G' and hold at least 256 bytes) !"}},
      {"file not starting with G",
       {},
       notG,
       "",
       {"@ is no firmware file (it must begin with 'G' and hold at least 256 bytes) !"}},
      {"prepare refused", fault([](sim::SimFault& f) { f.prepareRefused = true; }), good, "",
       withHead({"Firmware write prepare refused (0xF0 0x01 0x0F) !"})},
      {"status 4 on block 2", fault([](sim::SimFault& f) { f.block = 2, f.status = 4; }), good, "",
       withHead({"Update in Progress ...", "Block 0) F1 00 00 0F", "Block 1) F1 01 00 0E",
                 "Error writing Block 2) block sequence number error (4),  F1 02 04 09",
                 "Firmware Update canceled ..."})},
      {"status 1 before the last block", fault([](sim::SimFault& f) { f.block = 0, f.status = 1; }),
       good, "",
       withHead({"Update in Progress ...",
                 "Error writing Block 0) firmware write complete (auto detected, no error, set on "
                 "last block) (1),  F1 00 01 0E",
                 "Firmware Update canceled ..."})},
      {"status 0 on the last block", fault([](sim::SimFault& f) { f.block = 3, f.status = 0; }),
       good, "",
       withHead({"Update in Progress ...", "Block 0) F1 00 00 0F", "Block 1) F1 01 00 0E",
                 "Block 2) F1 02 00 0D",
                 "Error writing Block 3) no error, block write successful (0),  F1 03 00 0C",
                 "Firmware Update canceled ..."})},
      {"status 9", fault([](sim::SimFault& f) { f.block = 0, f.status = 9; }), good, "",
       withHead({"Update in Progress ...",
                 "Error writing Block 0) unknown block status (9),  F1 00 09 06",
                 "Firmware Update canceled ..."})},
      {"block unanswered", fault([](sim::SimFault& f) { f.block = 1, f.silent = true; }), good, "",
       withHead(
           {"Update in Progress ...", "Block 0) F1 00 00 0F", "Timeout on serial interface !"})},
      {"hung up at block 1", fault([](sim::SimFault& f) { f.block = 1, f.hangUp = true; }), good,
       "",
       withHead({"Update in Progress ...", "Block 0) F1 00 00 0F", "Timeout on serial interface !",
                 Gone})},
      {"silent after the update", silentAfter, good, "No answer from device !", withHead(blocksOk)},
      {"no version after the update", noVersionAfter, good, "",
       afterBlocks("Error while verifying firmware version!")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TransferRig rig(c.options);
    const std::string path = rig.logs.File("fw.bin");
    if (!c.file.empty()) {
      ASSERT_TRUE(WriteFileAtomic(path, c.file));
    }
    // The box is expected only for the case where the device stays silent after the update.
    if (!c.box.empty()) rig.prompter.Expect(c.box, "Connect v24");
    rig.Connect();
    EXPECT_FALSE(rig.link.UpdateFirmware(path, rig.lines, rig.logs.Path(), rig.progress));
    std::vector<std::string> log = c.log;
    for (auto& line : log) {
      if (line[0] == '@') line = path + line.substr(1);
    }
    // The dump lines of the failed version query are inserted before the final verdict line.
    if (c.name == std::string("no version after the update")) {
      // The failed version query's dump lines come before the verdict.
      ASSERT_GE(rig.lines.Count(), 3);
      log.insert(log.end() - 1, {"got 0 bytes: ", "0x00 "});
    }
    rig.ExpectLog("firmware.txt", log);
    // A missing file and a 255-byte file are both under 256 bytes, so no request may be sent for
    // them.
    if (c.file.size() < 256) {
      EXPECT_TRUE(rig.Requests().empty()) << "nothing sent for a file that is no firmware";
    }
  }
}

// The logs directory is passed as the file. Opening it fails with errno 21, EISDIR on Linux, which
// shows a box and logs nothing.
TEST(Firmware, UnreadableFileIsAnUnexpectedError) {
  TransferRig rig;
  rig.prompter.Expect("Unexpected Error: File '" + rig.logs.Path() + "' could not be opened (21) !",
                      "Varnex - Error");
  rig.Connect();
  EXPECT_FALSE(rig.link.UpdateFirmware(rig.logs.Path(), rig.lines, rig.logs.Path(), rig.progress));
  rig.ExpectLog("firmware.txt", {});
  EXPECT_TRUE(rig.Requests().empty());
}

// An unanswered firmware prepare must give up in under 6 s.
TEST(Firmware, UnansweredPrepare) {
  sim::SimOptions options;
  options.fault.on = sim::SimTransfer::Firmware;
  options.fault.prepareSilent = true;
  TransferRig rig(options);
  ASSERT_TRUE(WriteFileAtomic(rig.logs.File("fw.bin"), FirmwareFile(300)));
  rig.Connect();
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(
      rig.link.UpdateFirmware(rig.logs.File("fw.bin"), rig.lines, rig.logs.Path(), rig.progress));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(6000));
  rig.ExpectLog("firmware.txt", {"Actual version : 2.5", "Preparing device for firmware update ...",
                                 "Firmware write prepare failed ..."});
}

// --- Voice flash
// -----------------------------------------------------------------------------------

// An image whose sample data ends 300 bytes after the header: its last block carries 44 bytes.
TEST(Flash, ImageEndsWithItsShortBlock) {
  // 65536 header bytes plus 300 data bytes is 65836 bytes. That makes 257 full blocks of 256 and a
  // last block of 44, so 258 block requests follow the version query and the prepare {0x60, 0xA0}.
  TransferRig rig;
  const std::string file = FlashFile(65536 + 300);
  ASSERT_TRUE(WriteFileAtomic(rig.logs.File("flash.bin"), file));
  rig.Connect();
  ASSERT_TRUE(
      rig.link.WriteFlash(rig.logs.File("flash.bin"), rig.lines, rig.logs.Path(), rig.progress));
  const auto requests = rig.Requests();
  ASSERT_EQ(requests.size(), 2u + 258);
  EXPECT_EQ(requests[1], (Bytes{0x60, 0xA0}));
  // Flash blocks carry a two-byte little-endian block number, so block 257 is 0x01 0x01, and the
  // requests are 4 bytes longer than their data.
  EXPECT_EQ(Bytes(requests[2].begin(), requests[2].begin() + 3), (Bytes{0x61, 0x00, 0x00}));
  EXPECT_EQ(requests[2].size(), 256u + 4);
  EXPECT_EQ(Bytes(requests.back().begin(), requests.back().begin() + 3), (Bytes{0x61, 0x01, 0x01}));
  EXPECT_EQ(requests.back().size(), 44u + 4);
  const auto image = rig.sim.Device([](sim::SimDevice& d) { return d.FlashImage(); });
  EXPECT_TRUE(std::string(image.begin(), image.end()) == file) << "image differs";
  // 258 blocks: the log has dropped its first lines (see ThousandsOfBlocks...).
  const auto& lines = rig.lines.Lines();
  ASSERT_GE(lines.size(), 2u);
  // The reply bytes again add up to 0x100, for example E1+01+01+01+1C. The success line comes
  // last.
  EXPECT_EQ(lines[lines.size() - 2], "Block 257 written : 0xE1 0x01 0x01 0x01 0x1C");
  EXPECT_EQ(lines.back().rfind("\r\nSuccessfully updated FlashFile (", 0), 0u) << lines.back();
}

// The prepare erases the voice flash: a file that is no image is refused before anything is sent.
TEST(Flash, RefusesWhatIsNoImage) {
  // The 4 appended bytes give 65840 against the 65836 the directory describes. The resize below
  // drops one byte, giving 68535 against 68536.
  std::string foreignTail = FlashFile(65536 + 300);
  foreignTail += "tail";
  std::string shortData = FlashFile(65536 + 3000);
  shortData.resize(65536 + 2999);
  struct Case {
    const char* name;
    std::string file;
    std::string why;
  };
  const Case cases[] = {
      {"empty", "", "0 bytes, shorter than the 65536-byte header"},
      {"a configuration file", std::string(3001, '\x01'),
       "3001 bytes, shorter than the 65536-byte header"},
      {"one byte short of the header", std::string(65535, '\0'),
       "65535 bytes, shorter than the 65536-byte header"},
      {"bytes behind the described data", foreignTail,
       "65840 bytes, but its sample directory describes 65836"},
      {"described data missing", shortData, "68535 bytes, but its sample directory describes 68536"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TransferRig rig;
    const std::string path = rig.logs.File("upload.bin");
    ASSERT_TRUE(WriteFileAtomic(path, c.file));
    rig.Connect();
    EXPECT_FALSE(rig.link.WriteFlash(path, rig.lines, rig.logs.Path(), rig.progress));
    rig.ExpectLog("flash_write.txt",
                  {path + " is no voice flash image (" + c.why + "); nothing was sent !"});
    EXPECT_TRUE(rig.Requests().empty());
  }
  // The header alone, with an empty sample directory, is an image.
  const FlashImageCheck header = CheckFlashImage(FlashFile(65536));
  EXPECT_TRUE(header.Ok());
}

// 3000 full blocks of 256 bytes; the log keeps only its last lines, about 250.
TEST(Flash, ThousandsOfBlocksKeepTheLogNear250Lines) {
  TransferRig rig;
  const size_t blocks = 3000;
  const std::string file = FlashFile(blocks * 256);
  ASSERT_TRUE(WriteFileAtomic(rig.logs.File("flash.bin"), file));
  rig.Connect();
  ASSERT_TRUE(
      rig.link.WriteFlash(rig.logs.File("flash.bin"), rig.lines, rig.logs.Path(), rig.progress));
  const auto image = rig.sim.Device([](sim::SimDevice& d) { return d.FlashImage(); });
  EXPECT_TRUE(std::string(image.begin(), image.end()) == file) << "image differs";
  const auto requests = rig.Requests();
  ASSERT_EQ(requests.size(), 2 + blocks);
  // Block 300 is 0x012C, so it is sent low byte first as 0x2C 0x01.
  EXPECT_EQ(requests[2 + 300][1], 0x2C);
  EXPECT_EQ(requests[2 + 300][2], 0x01);
  EXPECT_LE(rig.lines.Count(), 253);
  EXPECT_GE(rig.lines.Count(), 250);
  // Block 2999 is 0x0BB7, sent as 0xB7 0x0B. It is the second-to-last line, before the success
  // line.
  EXPECT_EQ(rig.lines.At(rig.lines.Count() - 2), "Block 2999 written : 0xE1 0xB7 0x0B 0x01 0x5C");
  // The file has one line more than the kept lines, from the CR LF inside the success line.
  EXPECT_EQ(rig.LogFile("flash_write.txt").size(), static_cast<size_t>(rig.lines.Count()) + 1);
  EXPECT_EQ(rig.progress.maximum, static_cast<int>(blocks));
  // Progress positions run from 0, so the last position is 2999 while the maximum is 3000.
  EXPECT_EQ(rig.progress.positions.back(), static_cast<int>(blocks - 1));
}

// Every case except "prepare refused" ends with the head lines, the case's own lines, and "Error
// writing Flash file !".
TEST(Flash, FailuresAreLoggedAndStopTheUpload) {
  using sim::SimTransfer;
  auto fault = [](std::function<void(sim::SimFault&)> set) {
    return WithFault(SimTransfer::Flash, set);
  };
  const std::vector<std::string> head = {
      "Actual Firmware Version : 2.5",
      "Preparing device for writing flash, please wait (max. 25s) ...",
      "Prepare successfull (224,0,32), writing block 1 ..."};
  auto withHead = [&](std::vector<std::string> tail) {
    std::vector<std::string> all = head;
    all.insert(all.end(), tail.begin(), tail.end());
    all.push_back("Error writing Flash file !");
    return all;
  };
  struct Case {
    const char* name;
    sim::SimOptions options;
    std::vector<std::string> log;
  };
  const Case cases[] = {
      {"prepare refused",
       fault([](sim::SimFault& f) { f.prepareRefused = true; }),
       {head[0], head[1], "FlashWrite write prepare failed (ErrorCode : 224,1,31) !"}},
      {"block number mismatch", fault([](sim::SimFault& f) { f.block = 4, f.replyBlock = 5; }),
       withHead({"Block 0 written : 0xE1 0x00 0x00 0x00 0x1F",
                 "Block 1 written : 0xE1 0x01 0x00 0x00 0x1E",
                 "Block 2 written : 0xE1 0x02 0x00 0x00 0x1D",
                 "Block 3 written : 0xE1 0x03 0x00 0x00 0x1C", "",
                 "Block 4 NOT written : 0xE1 0x05 0x00 0x00 0x1A",
                 "Error writing Block 4) block number mismatch"})},
      {"wrong reply code and status 1 early",
       fault([](sim::SimFault& f) { f.block = 0, f.replyCode = 0xE2, f.status = 1; }),
       withHead({"", "Block 0 NOT written : 0xE2 0x00 0x00 0x01 0x1D",
                 "Error writing Block 0) wrong answer '0xE2'",
                 "Error writing Block 0) firmware write complete (auto detected, no error, set on "
                 "last block) (1)"})},
      {"block unanswered", fault([](sim::SimFault& f) { f.block = 1, f.silent = true; }),
       withHead({"Block 0 written : 0xE1 0x00 0x00 0x00 0x1F", "Timeout on serial interface !"})},
      {"hung up at block 0", fault([](sim::SimFault& f) { f.block = 0, f.hangUp = true; }),
       withHead({"Timeout on serial interface !", Gone})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TransferRig rig(c.options);
    ASSERT_TRUE(WriteFileAtomic(rig.logs.File("flash.bin"), FlashFile(65536 + 1500)));
    rig.Connect();
    EXPECT_FALSE(
        rig.link.WriteFlash(rig.logs.File("flash.bin"), rig.lines, rig.logs.Path(), rig.progress));
    rig.ExpectLog("flash_write.txt", c.log);
  }
}

// Three failing calls in a row: a missing file, a directory, and a closed port. The expected log
// holds their three messages in call order, and nothing is sent for any of them.
TEST(Flash, MissingOrUnreadableFileOrClosedPort) {
  TransferRig rig;
  const std::string path = rig.logs.File("none.bin");
  rig.Connect();
  EXPECT_FALSE(rig.link.WriteFlash(path, rig.lines, rig.logs.Path(), rig.progress));
  EXPECT_FALSE(rig.link.WriteFlash(rig.logs.Path(), rig.lines, rig.logs.Path(), rig.progress));
  ASSERT_TRUE(WriteFileAtomic(path, FlashFile(65536 + 300)));
  rig.link.Disconnect();
  EXPECT_FALSE(rig.link.WriteFlash(path, rig.lines, rig.logs.Path(), rig.progress));
  rig.ExpectLog("flash_write.txt",
                {path + " not found !", rig.logs.Path() + " could not be read (Is a directory) !",
                 "Varnex not connected."});
  EXPECT_EQ(rig.Requests().size(), 0u);
}

// The prepare may take the device up to 25 s (a flash erase): a slow answer is waited for, a
// missing one gives up after the 25 s.
TEST(Flash, SlowAndUnansweredPrepare) {
  // A prepare answered after 3000 ms must succeed. A silent prepare must fail after about 25 s,
  // checked within 25 to 27 s.
  for (bool answered : {true, false}) {
    SCOPED_TRACE(answered ? "slow" : "unanswered");
    sim::SimOptions options;
    options.fault.on = sim::SimTransfer::Flash;
    options.fault.prepareDelayMs = answered ? 3000 : 0;
    options.fault.prepareSilent = !answered;
    TransferRig rig(options);
    ASSERT_TRUE(WriteFileAtomic(rig.logs.File("flash.bin"), FlashFile(65536 + 300)));
    rig.Connect();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(
        rig.link.WriteFlash(rig.logs.File("flash.bin"), rig.lines, rig.logs.Path(), rig.progress),
        answered);
    const auto took = std::chrono::steady_clock::now() - start;
    if (answered) {
      EXPECT_GE(took, std::chrono::milliseconds(3000));
      // A late answer is no sign of a 9600-baud line: the unpaced upload is not slept through
      // at line speed, which would take about 70 s.
      EXPECT_LT(took, std::chrono::milliseconds(30000));
      EXPECT_EQ(rig.lines.Lines().back().rfind("\r\nSuccessfully updated FlashFile (", 0), 0u);
    } else {
      EXPECT_GE(took, std::chrono::milliseconds(25000));
      EXPECT_LT(took, std::chrono::milliseconds(27000));
      // Index 2 is the line after the version line and the "please wait" prepare line.
      EXPECT_EQ(rig.lines.At(2),
                "FlashWrite write prepare failed (no Answer to PrepareCommand...) !");
    }
  }
}
