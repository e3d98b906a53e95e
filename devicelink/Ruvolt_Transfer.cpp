// The long device operations of TRuvolt: configuration read and write, firmware update, voice
// flash upload, and the configuration file.
#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>

#include "FlashLayout.h"
#include "Host.h"
#include "Messages.h"
#include "Protocol.h"
#include "Ruvolt_Support.h"
#include "misc_functions.h"

namespace varnex {

using namespace protocol;

namespace {

using Clock = std::chrono::steady_clock;

const char* NotConnected = VX_TRANSLATE_NOOP("Host", "Varnex not connected.");
const char* SerialTimeout = VX_TRANSLATE_NOOP("Host", "Timeout on serial interface !");

// Rounds up: with 256-byte blocks, 600 bytes give (600 + 255) / 256 = 3 blocks, the last holding
// 88 bytes; an empty file gives 0.
size_t BlockCount(size_t bytes) {
  return (bytes + TransferBlockSize - 1) / TransferBlockSize;
}

// The reply bytes as hex pairs: "F1 03 00 0B" (separator " ") or "E1 05 00 00 15" (" 0x").
std::string HexList(const uint8_t* bytes, size_t count, const std::string& separator) {
  std::string text;
  for (size_t i = 0; i < count; ++i) {
    if (i) text += separator;
    text += HexByte(bytes[i]);
  }
  return text;
}

// Comma-separated decimals with no spaces, for example "1,0" for the bytes 1 and 0.
std::string DecimalList(const uint8_t* bytes, size_t count) {
  std::string text;
  for (size_t i = 0; i < count; ++i) {
    if (i) text += ",";
    text += std::to_string(bytes[i]);
  }
  return text;
}

// Bytes per second over the blocks sent since start (never a division by zero).
uint64_t Speed(size_t blocks, uint32_t bytesPerBlock, Clock::time_point start) {
  // Example: 10 blocks of 256 bytes over 500 ms give 10 * 256 * 1000 / 500 = 5120 bytes/s; less
  // than a millisecond counts as 1 ms.
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
  return static_cast<uint64_t>(blocks) * bytesPerBlock * 1000 /
         static_cast<uint64_t>(std::max<int64_t>(ms.count(), 1));
}

std::string VersionText(const TVersionInfo& v) {
  return std::to_string(v.Major) + "." + std::to_string(v.Minor);
}

// A block message: command, block number bytes, up to 256 data bytes, checksum.
size_t BuildBlock(uint8_t* message, std::initializer_list<uint8_t> head, const uint8_t* data,
                  size_t count) {
  // The caller's message buffer must hold the head, the data and one checksum byte; a two-byte
  // head with 256 data bytes returns 259, and those bytes sum to 0 modulo 256.
  std::copy(head.begin(), head.end(), message);
  std::memcpy(message + head.size(), data, count);
  const size_t length = head.size() + count;
  // Capacity equals count here, so ComputeChecksum never takes its count > capacity branch that
  // yields 0.
  message[length] = TRuvolt::ComputeChecksum(message, length, length);
  return length + 1;
}

std::string WrongConfigSize(const std::string& path, uintmax_t size) {
  return Compose(
      VX_TRANSLATE_NOOP("Host", "%1 is %2 bytes long; a configuration file has exactly %3 bytes."),
      {path, std::to_string(size), std::to_string(ConfigSize)});
}

}  // namespace

// The request's own size is passed as the capacity. A failed send is remembered in sendFailed_ for
// NoteLineFault. The reply, always taken as ReplyBufferSize bytes, is zeroed, so a caller reading
// status bytes finds no earlier reply there.
bool TRuvolt::Exchange(const uint8_t* request, size_t count, uint8_t* reply, size_t expected,
                       uint32_t timeoutMs) {
  sendFailed_ = !SendFrame(request, count, count);
  if (sendFailed_) {
    std::memset(reply, 0, ReplyBufferSize);
    return false;
  }
  return ReceiveBurst(reply, ReplyBufferSize, expected, timeoutMs);
}

TRuvolt::PrepareResult TRuvolt::Prepare(uint8_t command, uint8_t readyCode, uint32_t timeoutMs,
                                        uint8_t* reply) {
  // The command and its checksum fill two of the four bytes; the rest stay zero, and only two
  // bytes are sent.
  uint8_t request[4];
  BuildCommand(request, sizeof request, {command});
  if (!Exchange(request, 2, reply, PrepareReplyLength, timeoutMs)) return PrepareResult::NoAnswer;
  // Ready needs the expected reply code in byte 0 and a status of 0 in byte 1. Any other answer is
  // Refused and stays in reply for the caller's error line.
  return reply[0] == readyCode && reply[1] == 0 ? PrepareResult::Ready : PrepareResult::Refused;
}

// An answered query fills the member Version. On failure the line-fault note also goes to
// versionLines, and because NoteLineFault clears sendFailed_, a later call by the caller can only
// report a hung-up line.
bool TRuvolt::QueryVersion(ILogLines& lines, ILogLines& versionLines) {
  if (!Port.IsOpen()) {
    lines.Add(NotConnected);
    return false;
  }
  if (ReadVersionInfo(Version, versionLines)) return true;
  NoteLineFault(versionLines);
  return false;
}

// A hung-up line is named before a failed send. Either way sendFailed_ is cleared, so the same
// send failure is not reported twice.
void TRuvolt::NoteLineFault(ILogLines& lines) {
  if (Port.HungUp())
    lines.Add(VX_TRANSLATE_NOOP("Host",
                                "Das Gerät ist nicht mehr erreichbar: die serielle Leitung wurde "
                                "getrennt (Adapter abgezogen?)."));
  else if (sendFailed_)
    lines.Add(VX_TRANSLATE_NOOP("Host", "Das Senden an das Gerät ist fehlgeschlagen."));
  sendFailed_ = false;
}

// Block 0 is asked for first: its reply gives the last block number and the image header. Blocks 1
// up to that number follow, each landing TransferBlockSize bytes further into ImageBuffer. Config
// changes only once the record and the checksum byte behind it have all arrived.
bool TRuvolt::ReadConfiguration(IProgress& progress, ILogLines& lines,
                                const std::string& logFolder) {
  progress.SetPosition(0);
  UiPump().ProcessMessages();
  auto run = [&]() -> bool {
    if (!Port.IsOpen()) {
      lines.Add(NotConnected);
      return false;
    }
    std::array<uint8_t, FrameBufferSize> request{};
    std::array<uint8_t, ReplyBufferSize> reply{};
    uint8_t first[4];
    BuildCommand(first, sizeof first, {CmdReadConfigBlock, 0});
    UiPump().ProcessMessages();
    if (!Exchange(first, 3, reply.data(), ReadBlockReplyLength, ReadFirstBlockTimeoutMs)) {
      lines.Add(VX_TRANSLATE_NOOP("Host", "'Write Prepare' ist fehlgeschlagen"));
      NoteLineFault(lines);
      return false;
    }
    // Byte 1 of block 0's reply is the number of the last block; 0 means the device holds no
    // configuration.
    const uint8_t lastBlock = reply[1];
    if (lastBlock == 0) {
      lines.Add(VX_TRANSLATE_NOOP("Host", "Keine Konfiguration geladen !"));
      return false;
    }
    // Header words are little-endian: bytes 3 and 4 give HeaderMagic, and bytes 9 and 10 give
    // HeaderLength.
    auto word = [&](size_t at) { return static_cast<uint16_t>(reply[at] | (reply[at + 1] << 8)); };
    HeaderMagic = static_cast<int16_t>(word(3));
    HeaderCompat = static_cast<int16_t>(word(5));
    HeaderReserved = static_cast<int16_t>(word(7));
    HeaderLength = word(9);
    // The buffer is cleared before the copies, so bytes that no block fills stay zero.
    ImageBuffer.fill(0);
    // The read goes on only when the compatibility word is 0; the header members keep what the
    // device sent either way.
    if (HeaderCompat != 0) {
      lines.Add(VX_TRANSLATE_NOOP("Host", "Konfiguration mit Firmware nicht mehr kompatibel !"));
      return false;
    }
    constexpr size_t FirstData = TransferBlockSize - ConfigHeaderSize;  // 248
    std::memcpy(ImageBuffer.data(), reply.data() + ReadReplyDataOffset + ConfigHeaderSize,
                FirstData);
    size_t p = FirstData;  // where the next block's bytes go in ImageBuffer
    size_t received = FirstData;
    progress.SetRange(0, lastBlock);
    for (unsigned k = 1; k <= lastBlock; ++k) {
      UiPump().ProcessMessages();
      // A full block expects ReadBlockReplyLength bytes, and the last one expects its remaining
      // data plus 4. For a HeaderLength of 3010 with 11 as the last block, p is 248 + 10 * 256 =
      // 2808, so there are 3010 - 8 - 2808 = 194 data bytes and the length is 198.
      const size_t length =
          k < lastBlock ? ReadBlockReplyLength
                        : static_cast<uint16_t>(HeaderLength - ConfigHeaderSize - p) % 256 + 4;
      BuildCommand(request.data(), request.size(), {CmdReadConfigBlock, static_cast<uint8_t>(k)});
      UiPump().ProcessMessages();
      if (!Exchange(request.data(), 3, reply.data(), length, ReadBlockTimeoutMs)) {
        lines.Add(SerialTimeout);
        NoteLineFault(lines);
        return false;
      }
      progress.SetPosition(static_cast<int>(k));
      // Each reply carries 4 bytes besides its data, and the data starts at ReadReplyDataOffset.
      const size_t data = length - 4;
      // The copy is clipped at ImageBuffer's end, so the image checksum byte past the record
      // counts in received but is not stored.
      if (p < ImageBuffer.size())
        std::memcpy(ImageBuffer.data() + p, reply.data() + ReadReplyDataOffset,
                    std::min(data, ImageBuffer.size() - p));
      // In the example above, 2808 + 194 = 3002, which is ConfigSize + 1 for the 3001-byte record,
      // so the completeness check passes.
      received = p + data;
      p += TransferBlockSize;
    }
    // The record and the image checksum behind it must both have come: a shorter image would
    // leave part of the old record standing as if it were the device's.
    if (received < ConfigSize + 1) {
      // The count is capped at ConfigSize, so the line never claims more than the record holds.
      lines.Add(Compose(
          VX_TRANSLATE_NOOP("Host", "Configuration incomplete: the device sent %1 of %2 bytes."),
          {std::to_string(std::min(received, ConfigSize)), std::to_string(ConfigSize)}));
      return false;
    }
    Config.Bytes = ImageBuffer;
    lines.Add("OK");
    return true;
  };
  const bool ok = run();
  // Every return of run lands here, so the log file is written on success and on failure alike.
  SaveLinesToFile(lines, logFolder + "config_read.txt");
  return ok;
}

// The image is an 8-byte header, Config's bytes and a closing checksum. After a prepare it goes
// out in ConfigWriteBlocks blocks. The device must answer each block with BlockStored in byte 2,
// and the last with BlockComplete.
bool TRuvolt::WriteConfiguration(IProgress& progress, ILogLines& lines,
                                 const std::string& logFolder) {
  progress.SetPosition(0);
  auto run = [&]() -> bool {
    if (!QueryVersion(lines, lines)) return false;
    std::array<uint8_t, FrameBufferSize> request{};
    std::array<uint8_t, ReplyBufferSize> reply{};
    UiPump().ProcessMessages();
    if (Prepare(CmdWritePrepare, ReplyWritePrepare, WritePrepareTimeoutMs, reply.data()) !=
        PrepareResult::Ready) {
      lines.Add("CONFIG_WRITE_PREPARE_ERROR");
      NoteLineFault(lines);
      return false;
    }
    UiPump().ProcessMessages();
    // ImageBuffer and the header members now describe the image being written, not what an earlier
    // read left there.
    ImageBuffer = Config.Bytes;
    HeaderMagic = static_cast<int16_t>(ConfigMagic);
    HeaderCompat = 0;
    HeaderReserved = 0;
    HeaderLength = ConfigImageSize;
    std::array<uint8_t, ConfigImageSize> image{};
    const uint16_t header[4] = {static_cast<uint16_t>(HeaderMagic),
                                static_cast<uint16_t>(HeaderCompat),
                                static_cast<uint16_t>(HeaderReserved), HeaderLength};
    // Each word goes low byte first, the order ReadConfiguration decodes.
    for (size_t i = 0; i < 4; ++i) {
      image[2 * i] = static_cast<uint8_t>(header[i] & 0xFF);
      image[2 * i + 1] = static_cast<uint8_t>(header[i] >> 8);
    }
    std::copy(ImageBuffer.begin(), ImageBuffer.end(), image.begin() + ConfigHeaderSize);
    // The last byte makes the whole image sum to 0 modulo 256.
    image[ConfigImageSize - 1] = ComputeChecksum(image.data(), image.size(), image.size() - 1);

    progress.SetRange(0, static_cast<int>(ConfigWriteBlocks));
    for (size_t k = 0; k < ConfigWriteBlocks; ++k) {
      UiPump().ProcessMessages();
      const size_t offset = k * TransferBlockSize;
      // Only the last block is short: in a 3010-byte image, block 11 starts at 2816 and carries
      // 194 bytes.
      const size_t count = std::min(TransferBlockSize, ConfigImageSize - offset);
      const size_t length =
          BuildBlock(request.data(), {CmdWriteConfigBlock, static_cast<uint8_t>(k)},
                     image.data() + offset, count);
      const bool answered = Exchange(request.data(), length, reply.data(), WriteBlockReplyLength,
                                     WriteBlockTimeoutMs);
      if (!answered) lines.Add(SerialTimeout);
      const uint8_t expected = k + 1 < ConfigWriteBlocks ? BlockStored : BlockComplete;
      // An unanswered block is not checked for its status; a wrong status ends the write at that
      // block.
      if (!answered || reply[2] != expected) {
        lines.Add(
            Compose(VX_TRANSLATE_NOOP("Host", "Error occured at Block %1"), {std::to_string(k)}));
        // Only a missing answer can come from a line fault; a wrong status is the device's own
        // verdict.
        if (!answered) NoteLineFault(lines);
        return false;
      }
      progress.SetPosition(static_cast<int>(k + 1));
    }
    lines.Add("OK");
    return true;
  };
  const bool ok = run();
  SaveLinesToFile(lines, logFolder + "config_write.txt");
  return ok;
}

// The file is checked in full before the device is touched. Then come the version query, the
// prepare and the blocks, and finally a reconnect and a second version read, which show the device
// running after its restart.
bool TRuvolt::UpdateFirmware(const std::string& fileName, ILogLines& lines,
                             const std::string& logFolder, IProgress& progress) {
  auto run = [&]() -> bool {
    const FileContents file = ReadWholeFile(fileName);
    // A file that could not be opened only goes to the log; one that opened but is not ok stops
    // the update with a message box instead.
    if (!file.opened) {
      lines.Add(Compose(VX_TRANSLATE_NOOP("Host", "%1 could not opened (%2) ! "),
                        {fileName, std::to_string(file.error)}));
      return false;
    }
    if (!file.ok) {
      MessageBox(Compose(VX_TRANSLATE_NOOP(
                             "Host", "Unexpected Error: File '%1' could not be opened (%2) !"),
                         {fileName, std::to_string(file.error)}),
                 "Varnex - Error", MsgIcon::Error);
      return false;
    }
    // A file shorter than one full block, or whose first byte is not FirmwareFileMark, is refused
    // before the device is asked anything.
    if (file.bytes.size() < TransferBlockSize ||
        static_cast<uint8_t>(file.bytes[0]) != FirmwareFileMark) {
      lines.Add(Compose(
          VX_TRANSLATE_NOOP(
              "Host",
              "%1 is no firmware file (it must begin with 'G' and hold at least %2 bytes) !"),
          {fileName, std::to_string(TransferBlockSize)}));
      return false;
    }
    if (!QueryVersion(lines, lines)) return false;
    lines.Add(Compose(VX_TRANSLATE_NOOP("Host", "Actual version : %1"), {VersionText(Version)}));
    lines.Add(VX_TRANSLATE_NOOP("Host", "Preparing device for firmware update ..."));

    std::array<uint8_t, FrameBufferSize> request{};
    std::array<uint8_t, ReplyBufferSize> reply{};
    const auto prepared =
        Prepare(CmdFirmwarePrepare, ReplyFirmwarePrepare, FirmwarePrepareTimeoutMs, reply.data());
    if (prepared == PrepareResult::NoAnswer) {
      lines.Add(VX_TRANSLATE_NOOP("Host", "Firmware write prepare failed ..."));
      NoteLineFault(lines);
      return false;
    }
    if (prepared == PrepareResult::Refused) {
      // The first three reply bytes are shown as, for example, "0xAB 0x01 0x00".
      lines.Add(Compose(VX_TRANSLATE_NOOP("Host", "Firmware write prepare refused (0x%1) !"),
                        {HexList(reply.data(), 3, " 0x")}));
      return false;
    }

    const auto* data = reinterpret_cast<const uint8_t*>(file.bytes.data());
    const size_t blocks = BlockCount(file.bytes.size());
    // The clock starts after the prepare, so the reported speed leaves the prepare's time out.
    const auto start = Clock::now();
    progress.SetRange(0, static_cast<int>(blocks));
    lines.Add(VX_TRANSLATE_NOOP("Host", "Update in Progress ..."));
    for (size_t k = 0; k < blocks; ++k) {
      const size_t offset = k * TransferBlockSize;
      const size_t count = std::min(TransferBlockSize, file.bytes.size() - offset);
      const size_t length = BuildBlock(
          request.data(), {CmdFirmwareBlock, static_cast<uint8_t>(k & 0xFF)}, data + offset, count);
      if (!Exchange(request.data(), length, reply.data(), FirmwareBlockReplyLength,
                    FirmwareBlockTimeoutMs)) {
        lines.Add(SerialTimeout);
        NoteLineFault(lines);
        return false;
      }
      const uint8_t status = reply[2];
      const uint8_t expected = k + 1 < blocks ? BlockStored : BlockComplete;
      // The reply text is built before the status check, so both the error line and the success
      // line carry the device's answer.
      const std::string replyText = HexList(reply.data(), FirmwareBlockReplyLength, " ");
      if (status != expected) {
        lines.Add(Compose(VX_TRANSLATE_NOOP("Host", "Error writing Block %1) %2,  %3"),
                          {std::to_string(k), BlockStatusText(status), replyText}));
        lines.Add(VX_TRANSLATE_NOOP("Host", "Firmware Update canceled ..."));
        return false;
      }
      lines.Add(Compose(VX_TRANSLATE_NOOP("Host", "Block %1) %2"), {std::to_string(k), replyText}));
      progress.SetPosition(static_cast<int>(k));
      UiPump().ProcessMessages();
    }

    // The device restarts into the new firmware and must be woken again.
    Disconnect();
    // Messages are shown here, and a NAK counts as connected because busy is accepted; only no
    // answer or no port ends the update.
    if (Connect(true, true) != 1) {
      NoteLineFault(lines);
      return false;
    }
    // The version read after the restart goes straight into Version; on failure its dump lines
    // land in the firmware log.
    if (!ReadVersionInfo(Version, lines)) {
      lines.Add(VX_TRANSLATE_NOOP("Host", "Error while verifying firmware version!"));
      return false;
    }
    lines.Add(Compose(
        VX_TRANSLATE_NOOP("Host",
                          "\r\nSuccessfully updated firmware to\r\nversion %1 (%2 bytes/s) !"),
        {VersionText(Version), std::to_string(Speed(blocks, FirmwareSpeedBlockBytes, start))}));
    return true;
  };
  const bool ok = run();
  SaveLinesToFile(lines, logFolder + "firmware.txt");
  return ok;
}

// Every check that can refuse the file runs before the prepare that erases the flash. Each block
// carries a 16-bit number, and the device echoes the reply code, the block number and a status.
// Any mismatch stops the upload.
bool TRuvolt::WriteFlash(const std::string& fileName, ILogLines& lines,
                         const std::string& logFolder, IProgress& progress) {
  auto run = [&]() -> bool {
    std::error_code ec;
    // The error_code overload keeps exists from throwing; an error there reads as a missing file.
    if (!std::filesystem::exists(fileName, ec)) {
      lines.Add(Compose(VX_TRANSLATE_NOOP("Host", "%1 not found !"), {fileName}));
      return false;
    }
    // Read before the prepare: an unreadable file must not leave the flash erased.
    const FileContents file = ReadWholeFile(fileName);
    if (!file.ok) {
      lines.Add(Compose(VX_TRANSLATE_NOOP("Host", "%1 could not be read (%2) !"),
                        {fileName, ErrnoText(file.error)}));
      return false;
    }
    // The prepare erases the device's voice flash: only an image may follow it.
    if (const FlashImageCheck check = CheckFlashImage(file.bytes); !check.Ok()) {
      lines.Add(FlashImageRefusal(fileName, check));
      return false;
    }
    LogLines versionDump;  // the upload's log leaves a failed version query's dump out
    if (!QueryVersion(lines, versionDump)) {
      // When the port is closed, QueryVersion has already logged NotConnected, so this line is
      // added only for a device that stays silent.
      if (Port.IsOpen())
        lines.Add(VX_TRANSLATE_NOOP("Host", "The device did not answer the version query."));
      NoteLineFault(lines);
      return false;
    }
    lines.Add(
        Compose(VX_TRANSLATE_NOOP("Host", "Actual Firmware Version : %1"), {VersionText(Version)}));
    lines.Add(VX_TRANSLATE_NOOP("Host",
                                "Preparing device for writing flash, please wait (max. 25s) ..."));

    std::array<uint8_t, FrameBufferSize> request{};
    std::array<uint8_t, ReplyBufferSize> reply{};
    const auto prepared =
        Prepare(CmdFlashPrepare, ReplyFlashPrepare, FlashPrepareTimeoutMs, reply.data());
    if (prepared == PrepareResult::NoAnswer) {
      lines.Add(VX_TRANSLATE_NOOP(
          "Host", "FlashWrite write prepare failed (no Answer to PrepareCommand...) !"));
      NoteLineFault(lines);
      return false;
    }
    // The prepare reply bytes are logged in decimal whether the prepare was refused or accepted.
    const std::string prepareBytes = DecimalList(reply.data(), PrepareReplyLength);
    if (prepared == PrepareResult::Refused) {
      lines.Add(
          Compose(VX_TRANSLATE_NOOP("Host", "FlashWrite write prepare failed (ErrorCode : %1) !"),
                  {prepareBytes}));
      return false;
    }
    lines.Add(Compose(VX_TRANSLATE_NOOP("Host", "Prepare successfull (%1), writing block 1 ..."),
                      {prepareBytes}));

    const auto* data = reinterpret_cast<const uint8_t*>(file.bytes.data());
    const size_t blocks = BlockCount(file.bytes.size());
    const auto start = Clock::now();
    progress.SetRange(0, static_cast<int>(blocks));
    bool failed = false;
    for (size_t k = 0; k < blocks && !failed; ++k) {
      const size_t offset = k * TransferBlockSize;
      const size_t count = std::min(TransferBlockSize, file.bytes.size() - offset);
      // Block 300 goes out as low 0x2C and high 0x01, after the command byte.
      const auto low = static_cast<uint8_t>(k & 0xFF);
      const auto high = static_cast<uint8_t>((k >> 8) & 0xFF);
      const size_t length =
          BuildBlock(request.data(), {CmdFlashBlock, low, high}, data + offset, count);
      const std::string block = std::to_string(k);
      if (!Exchange(request.data(), length, reply.data(), FlashBlockReplyLength,
                    FlashBlockTimeoutMs)) {
        lines.Add(SerialTimeout);
        NoteLineFault(lines);
        failed = true;
        break;
      }
      // The reply holds the reply code in byte 0, the echoed block number in bytes 1 and 2, and
      // the status in byte 3.
      const uint8_t status = reply[3];
      const uint8_t expected = k + 1 < blocks ? BlockStored : BlockComplete;
      const bool wrongCode = reply[0] != ReplyFlashBlock;
      const bool wrongBlock = reply[1] != low || reply[2] != high;
      const std::string replyText = "0x" + HexList(reply.data(), FlashBlockReplyLength, " 0x");
      // The raw reply is logged first, then one line for each kind of mismatch found.
      if (status != expected || wrongBlock || wrongCode) {
        lines.Add("");
        lines.Add(
            Compose(VX_TRANSLATE_NOOP("Host", "Block %1 NOT written : %2"), {block, replyText}));
        if (wrongCode)
          lines.Add(
              Compose(VX_TRANSLATE_NOOP("Host", "Error writing Block %1) wrong answer '0x%2'"),
                      {block, HexByte(reply[0])}));
        if (wrongBlock)
          lines.Add(Compose(
              VX_TRANSLATE_NOOP("Host", "Error writing Block %1) block number mismatch"), {block}));
        if (status != BlockStored)
          lines.Add(Compose(VX_TRANSLATE_NOOP("Host", "Error writing Block %1) %2"),
                            {block, BlockStatusText(status)}));
        failed = true;
        break;
      }
      // Once the log holds more than FlashLogKeepLines lines, the oldest line is dropped for each
      // block added. A long upload thus keeps the log near that size, and the version and prepare
      // lines at its top are the first to go.
      if (lines.Count() > FlashLogKeepLines) lines.Delete(0);
      lines.Add(Compose(VX_TRANSLATE_NOOP("Host", "Block %1 written : %2"), {block, replyText}));
      progress.SetPosition(static_cast<int>(k));
      UiPump().ProcessMessages();
    }
    if (failed) {
      lines.Add(VX_TRANSLATE_NOOP("Host", "Error writing Flash file !"));
      return false;
    }
    lines.Add(
        Compose(VX_TRANSLATE_NOOP("Host", "\r\nSuccessfully updated FlashFile (%1 bytes/s) !"),
                {std::to_string(Speed(blocks, FlashSpeedBlockBytes, start))}));
    return true;
  };
  const bool ok = run();
  SaveLinesToFile(lines, logFolder + "flash_write.txt");
  return ok;
}

// Exactly ConfigSize bytes of Config are handed to WriteFileAtomic.
bool TRuvolt::SaveConfig(const std::string& path, std::string* errorText, FilePrivacy privacy) {
  const std::string_view bytes(reinterpret_cast<const char*>(Config.Data()), ConfigSize);
  return WriteFileAtomic(path, bytes, errorText, privacy);
}

// The length is checked before reading when the size can be learned, and again on the bytes read.
// Config and ConfigFileName change only after every check has passed.
bool TRuvolt::LoadConfig(const std::string& path, std::string* errorText) {
  auto fail = [&](const std::string& why) {
    if (errorText) *errorText = why;
    return false;
  };
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (!std::filesystem::exists(status))
    return fail(Compose(VX_TRANSLATE_NOOP("Host", "%1: no such file"), {path}));
  if (!std::filesystem::is_regular_file(status))
    return fail(Compose(VX_TRANSLATE_NOOP("Host", "%1 is not a file"), {path}));
  const auto size = std::filesystem::file_size(path, ec);
  // When file_size fails, ec is set and this check is skipped; the length test on the bytes
  // actually read still refuses a wrong size.
  if (!ec && size != ConfigSize) return fail(WrongConfigSize(path, size));
  std::string bytes;
  std::string readError;
  if (!ReadFileBytes(path, bytes, &readError)) return fail(readError);
  if (bytes.size() != ConfigSize) return fail(WrongConfigSize(path, bytes.size()));
  // The copy runs only after the length matched, so a refused file leaves Config as it was.
  std::copy(bytes.begin(), bytes.end(), Config.Bytes.begin());
  ConfigFileName = path;
  return true;
}

}  // namespace varnex
