/*
 * Acts as the device end of the serial link, one byte at a time. An ENQ puts it into command mode.
 * In that mode a delimited frame is unescaped, checked by its byte sum and handed to
 * HandleRequest, which chooses a handler by code and length. Uploads share one rule: a prepare
 * resets the Upload, blocks must then arrive in sequence, and any refused block clears `prepared`,
 * so the PC has to prepare again. UploadBlock and ApplyBlockFault wrap every block so that a
 * configured fault can rewrite the answer and undo what the block changed, and SendReply turns
 * each answer into a timed SimChunk for the caller.
 */
#include "SimDevice.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string_view>

#include "FlashLayout.h"
#include "FrameCodec.h"
#include "Protocol.h"
#include "misc_functions.h"

namespace varnex::sim {

using namespace protocol;

namespace {

// Reads a little-endian value from the highest byte down; for p = {0x34, 0x12} and bytes = 2, v
// becomes 0x12 and then 0x1234.
uint32_t Le(const uint8_t* p, size_t bytes) {
  uint32_t v = 0;
  for (size_t i = bytes; i-- > 0;) v = (v << 8) | p[i];
  return v;
}

// Reply codes the PC does not examine; a device answers with the command's code + 0x80.
constexpr uint8_t ReplyReadBlock = 0x83;
constexpr uint8_t ReplyWriteBlock = 0x85;
constexpr uint8_t ReplyFirmwareBlock = 0xF1;
constexpr uint8_t ReplyVersion = 0x81;

// Used for administrators and call-list entries alike; the country is always "49" and the entry is
// marked active.
void SetPhone(const TPhoneEntry& entry, const char* name, const char* area,
              const char* subscriber) {
  entry.SetName(name);
  entry.Phone().SetCountry("49");
  entry.Phone().SetArea(area);
  entry.Phone().SetSubscriber(subscriber);
  entry.SetActive(true);
}

void SaveImage(const std::string& path, const std::vector<uint8_t>& bytes) {
  // An empty path means no file was named, so the image stays in memory only.
  if (path.empty()) return;
  WriteFileAtomic(path,
                  std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// The firmware length a file names: decimal digits, nothing else but a line end; 0 when the
// file is missing, too long or holds anything else.
size_t FirmwareLengthIn(const std::string& path) {
  std::string text;
  // The 16-byte cap keeps the digits well under the 20 that a uint64 can need, so stoull below
  // cannot overflow; for "3072\r\n" the line end is stripped and the result is 3072, while "30x"
  // or a file holding only line ends gives 0.
  if (path.empty() || !ReadFileBytes(path, text) || text.size() > 16) return 0;
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  if (text.empty() || !std::all_of(text.begin(), text.end(), IsDigit)) return 0;
  return static_cast<size_t>(std::stoull(text));
}

}  // namespace

// The defaults come first, then SampleConfig when asked, then the file's bytes when the file
// exists and has the right size. A read or size failure sets configFileError_ and keeps whatever
// was there before.
SimDevice::SimDevice(SimOptions options) : options_(std::move(options)) {
  config_.ApplyDefaults();
  if (options_.sampleConfig) config_ = SampleConfig();
  if (options_.configFile.empty()) return;
  std::error_code ec;
  if (!std::filesystem::exists(options_.configFile, ec)) return;  // created by the first write
  std::string bytes;
  if (!ReadFileBytes(options_.configFile, bytes, &configFileError_)) return;
  // The file holds the bare record, without header or checksum, which is the same form that
  // UploadBlock saves after a complete write, so a file written by one run loads in the next.
  if (bytes.size() != ConfigSize) {
    configFileError_ = options_.configFile + " is " + std::to_string(bytes.size()) +
                       " bytes long, not " + std::to_string(ConfigSize);
    return;
  }
  std::copy(bytes.begin(), bytes.end(), config_.Bytes.begin());
}

TDeviceConfig SampleConfig() {
  TDeviceConfig c;
  c.ApplyDefaults();
  c.SetMsn("4711230");
  c.SetRingTime(30);
  SetPhone(c.Admin(0), "Hausmeister Braun", "30", "98765432");
  SetPhone(c.Admin(1), "Wachdienst Nord", "40", "5556677");
  const TAlarmInput input = c.Input(0);
  input.SetTrigger(1);  // "Öffner"
  input.SetAlarmDelay(5);
  input.SetPasses(3);
  SetPhone(input.Call(0), "Hausmeister Braun", "30", "98765432");
  SetPhone(input.Call(1), "Wachdienst Nord", "40", "5556677");
  // "Achtung" pause "Einbruch" pause "im" "Erdgeschoss" pause
  const uint8_t message[] = {1, 50, 210, 50, 39, 84, 50};
  // The text is zeroed first, so every byte after the seven message bytes is 0.
  std::fill_n(input.AlarmText(), alarm_input::AlarmTextSize, 0);
  std::copy(std::begin(message), std::end(message), input.AlarmText());
  c.InputSwitch(0).SetOutputs(1);
  return c;
}

// PtyServer calls this after each byte and, when it returns true, closes the terminal.
bool SimDevice::TakeHangUp() {
  return std::exchange(hangUp_, false);
}

void SimDevice::OnByte(uint8_t byte, std::vector<SimChunk>& out) {
  // Inside a frame, an escape byte followed by one of the two escaped forms gives back the
  // original byte; any other byte after an escape is stored as 0x00.
  if (inFrame_) {
    if (byte == FrameDelimiter) {
      inFrame_ = false;
      OnFrame(out);
    } else if (escape_) {
      escape_ = false;
      frame_.push_back(byte == EscapedDelimiter ? FrameDelimiter
                       : byte == EscapedEscape  ? FrameEscape
                                                : 0x00);
    } else if (byte == FrameEscape) {
      escape_ = true;
    } else {
      frame_.push_back(byte);
    }
    return;
  }
  // Outside command mode a delimiter is ignored, so a frame sent before the handshake is lost and
  // gets no answer.
  if (byte == FrameDelimiter && commandMode_) {
    inFrame_ = true;
    escape_ = false;
    frame_.clear();
    return;
  }
  // Each ENQ is counted, even when silent. A silent device returns before command mode is set, so
  // its later frames are ignored too. With noise and a gap, the noise and the answer leave as two
  // chunks noiseGapMs apart; otherwise they go as one chunk.
  if (byte == ENQ) {
    ++enqCount_;
    if (options_.silent) return;
    if (!options_.noise.empty() && options_.noiseGapMs > 0) {
      out.push_back({0, options_.noise});
      out.push_back({options_.noiseGapMs, {options_.busy ? NAK : ACK}});
    } else {
      std::vector<uint8_t> answer = options_.noise;
      answer.push_back(options_.busy ? NAK : ACK);
      out.push_back({0, answer});
    }
    // A busy device still takes commands from a PC that accepts it busy.
    commandMode_ = true;
    return;
  }
  // After EOT, frames are ignored until the next ENQ.
  if (byte == EOT) {
    ++eotCount_;
    commandMode_ = false;
  }
}

void SimDevice::OnFrame(std::vector<SimChunk>& out) {
  // The check byte makes the sum of all message bytes 0 modulo 256; {0x01, 0xFF} sums to 0x100 and
  // passes. Only frames that pass are logged in requests_.
  unsigned sum = 0;
  for (uint8_t b : frame_) sum += b;
  // A garbled request gets no answer, as on the real line: the PC times out.
  if (frame_.empty() || (sum & 0xFF) != 0) return;
  requests_.push_back(frame_);
  const Reply reply = HandleRequest(frame_);
  if (!reply.silent) SendReply(reply, out);
  // The new firmware runs once its last block has been confirmed.
  if (firmware_.complete && firmware_.prepared) Restart();
}

SimDevice::Reply SimDevice::HandleRequest(const std::vector<uint8_t>& request) {
  // Message bytes between the code (and block number) and the checksum.
  const uint8_t code = request[0];
  const size_t size = request.size();
  // Request sizes include the check byte, so size 2 is the code alone. The reply is the code,
  // major, minor, three little-endian words and six zeros, 12 bytes in all, and versionQueries_
  // numbers each query as a fault block.
  if (code == CmdVersion && size == 2 && !versionSilent_) {
    Reply r;
    auto word = [&](int16_t v) {
      r.message.push_back(static_cast<uint8_t>(v & 0xFF));
      r.message.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
    };
    r.message = {ReplyVersion, options_.major, options_.minor};
    word(options_.value1);
    word(options_.value2);
    word(options_.value3);
    r.message.insert(r.message.end(), 6, 0);
    ApplyBlockFault(SimTransfer::Version, versionQueries_++, r);
    return r;
  }
  if (code == CmdReadConfigBlock && size == 3) return ReadBlock(request[1]);
  if (code == CmdWritePrepare && size == 2)
    return Prepare(ReplyWritePrepare, &configWrite_, SimTransfer::ConfigWrite);
  if (code == CmdWriteConfigBlock && size >= 3)
    return UploadBlock(SimTransfer::ConfigWrite, configWrite_, request[1],
                       [&] { return WriteBlock(request[1], request.data() + 2, size - 3); });
  if (code == CmdFirmwarePrepare && size == 2)
    return Prepare(ReplyFirmwarePrepare, &firmware_, SimTransfer::Firmware);
  // The firmware fault block is the running count and not request[1], because the request carries
  // only the low byte of the block number.
  if (code == CmdFirmwareBlock && size >= 3)
    return UploadBlock(SimTransfer::Firmware, firmware_, firmware_.blocks,
                       [&] { return FirmwareBlock(request[1], request.data() + 2, size - 3); });
  if (code == CmdFlashPrepare && size == 2)
    return Prepare(ReplyFlashPrepare, &flash_, SimTransfer::Flash);
  // Flash blocks carry a 16-bit little-endian number in bytes 1 and 2, so their data starts at
  // byte 3 and holds size - 4 bytes.
  if (code == CmdFlashBlock && size >= 4) {
    const auto k = static_cast<uint16_t>(request[1] | (request[2] << 8));
    return UploadBlock(SimTransfer::Flash, flash_, k,
                       [&] { return FlashBlock(k, request.data() + 3, size - 4); });
  }
  // Unknown codes and wrong lengths are not answered, so the PC times out.
  Reply unknown;
  unknown.silent = true;
  return unknown;
}

// The header is four little-endian words, then the record, then a byte that makes the sum 0; a sum
// of 0x1234 gives 0x100 - 0x34 = 0xCC. The resize to imageLength cuts off the end, checksum
// included, or pads with zeros.
std::vector<uint8_t> SimDevice::StoredImage() const {
  // Built by appending: header, record, checksum byte.
  std::vector<uint8_t> image;
  image.reserve(ConfigImageSize);
  const uint16_t header[4] = {ConfigMagic, static_cast<uint16_t>(options_.compat), 0,
                              options_.imageLength};
  for (uint16_t word : header) {
    image.push_back(static_cast<uint8_t>(word & 0xFF));
    image.push_back(static_cast<uint8_t>(word >> 8));
  }
  image.insert(image.end(), config_.Bytes.begin(), config_.Bytes.end());
  unsigned sum = 0;
  for (uint8_t b : image) sum += b;
  image.push_back(static_cast<uint8_t>(0x100 - (sum & 0xFF)));
  image.resize(options_.imageLength, 0);
  return image;
}

// With noConfig every byte is zero except the code and the block number at index 2, so the
// reported last block is 0. Otherwise, with 256-byte blocks and an image of 3010 bytes, there are
// 12 blocks and block 11 holds 194 bytes; a block past the end gets the header only.
SimDevice::Reply SimDevice::ReadBlock(uint8_t k) {
  Reply r;
  if (options_.noConfig) {
    r.message.assign(ReadBlockReplyLength - 1, 0);
    r.message[0] = ReplyReadBlock;
    r.message[2] = k;
  } else {
    const std::vector<uint8_t> image = StoredImage();
    const size_t blocks =
        std::max<size_t>(1, (image.size() + TransferBlockSize - 1) / TransferBlockSize);
    const size_t lastBlock = blocks - 1;
    const size_t offset = std::min(image.size(), size_t{k} * TransferBlockSize);
    const size_t count = std::min(TransferBlockSize, image.size() - offset);
    r.message = {ReplyReadBlock, static_cast<uint8_t>(lastBlock), k};
    r.message.insert(r.message.end(), image.begin() + static_cast<long>(offset),
                     image.begin() + static_cast<long>(offset + count));
  }
  ApplyBlockFault(SimTransfer::ConfigRead, k, r);
  return r;
}

// The upload is reset even when refused or silent, so a failed prepare also throws away an earlier
// complete image. The delay travels in the Reply to SendReply's chunk.
SimDevice::Reply SimDevice::Prepare(uint8_t code, Upload* upload, SimTransfer transfer) {
  const SimFault& f = options_.fault;
  const bool faulted = f.on == transfer;
  Reply r;
  r.message = {code, static_cast<uint8_t>(faulted && f.prepareRefused ? 1 : 0)};
  r.delayMs = faulted ? f.prepareDelayMs : 0;
  r.silent = faulted && f.prepareSilent;
  *upload = Upload{};
  upload->prepared = !r.silent && r.message[1] == 0;
  return r;
}

SimDevice::Reply SimDevice::WriteBlock(uint8_t k, const uint8_t* data, size_t count) {
  Upload& u = configWrite_;
  // Every block but the last must be full, the last holds the rest of ConfigImageSize, and blocks
  // past the end expect 0 bytes and so fail as bad size.
  const size_t expectedCount =
      std::min(TransferBlockSize,
               ConfigImageSize - std::min(ConfigImageSize, size_t{k} * TransferBlockSize));
  uint8_t status = BlockStored;
  if (!u.prepared) {
    status = BlockNotPrepared;
  } else if (k != u.blocks) {
    status = BlockBadSequence;
  } else if (count != expectedCount || count == 0) {
    status = BlockBadSize;
  } else {
    u.bytes.insert(u.bytes.end(), data, data + count);
    ++u.blocks;
    if (u.bytes.size() == ConfigImageSize) {
      unsigned sum = 0;
      for (uint8_t b : u.bytes) sum += b;
      // The length word at offset 6 must equal ConfigImageSize; only the record between header and
      // checksum is stored.
      const bool valid = (sum & 0xFF) == 0 && Le(u.bytes.data(), 2) == ConfigMagic &&
                         Le(u.bytes.data() + 6, 2) == ConfigImageSize;
      status = valid ? BlockComplete : BlockBadImage;
      if (valid) {
        std::copy(u.bytes.begin() + ConfigHeaderSize,
                  u.bytes.begin() + ConfigHeaderSize + ConfigSize, config_.Bytes.begin());
        const int flip = options_.storeFlipOffset;
        if (flip >= 0 && flip < static_cast<int>(ConfigSize)) config_.Bytes[flip] ^= 0xFF;
        u.complete = true;
      }
    }
  }
  // Complete also clears prepared, so writing again needs a new prepare.
  if (status != BlockStored) u.prepared = false;
  Reply r;
  r.message = {ReplyWriteBlock, k, status};
  return r;
}

SimDevice::Reply SimDevice::FirmwareBlock(uint8_t k, const uint8_t* data, size_t count) {
  Upload& u = firmware_;
  uint8_t status = BlockStored;
  const size_t index = u.blocks;
  if (!u.prepared || u.complete) {
    status = BlockNotPrepared;
  } else if (k != (index & 0xFF)) {
    status = BlockBadSequence;
  } else if (count == 0 || count > TransferBlockSize) {
    status = BlockBadSize;
  } else if (index == 0 && data[0] != FirmwareFileMark) {
    status = BlockBadImage;
  } else {
    if (index == 0) {
      const size_t announced = FirmwareLengthIn(options_.firmwareLengthFile);
      u.expected = announced ? announced : options_.firmwareLength;
    }
    u.bytes.insert(u.bytes.end(), data, data + count);
    ++u.blocks;
    // If expected were 300, a second full 256-byte block would bring 512 bytes, more than 300, and
    // be refused as bad size. If expected were 512, the same block would complete the upload.
    const bool last =
        count < TransferBlockSize || (u.expected != 0 && u.bytes.size() >= u.expected);
    if (u.expected && u.bytes.size() > u.expected) {
      status = BlockBadSize;
    } else if (last) {
      status = BlockComplete;
      u.complete = true;
    }
  }
  Reply r;
  r.message = {ReplyFirmwareBlock, k, status};
  if (status != BlockStored && status != BlockComplete) u.prepared = false;
  return r;
}

SimDevice::Reply SimDevice::FlashBlock(uint16_t k, const uint8_t* data, size_t count) {
  Upload& u = flash_;
  uint8_t status = BlockStored;
  if (!u.prepared || u.complete) {
    status = BlockNotPrepared;
  } else if (k != u.blocks) {
    status = BlockBadSequence;
  } else if (count == 0 || count > TransferBlockSize) {
    status = BlockBadSize;
  } else {
    u.bytes.insert(u.bytes.end(), data, data + count);
    ++u.blocks;
    // The length is taken from the header only when the bytes so far end exactly at
    // FlashHeaderBytes; a block that crosses that point leaves expected at 0.
    if (u.bytes.size() == FlashHeaderBytes) u.expected = FlashImageLength(u.bytes.data());
    const bool last = count < TransferBlockSize || (u.expected && u.bytes.size() >= u.expected);
    if (last) {
      status = BlockComplete;
      u.complete = true;
    }
  }
  if (status != BlockStored && status != BlockComplete) u.prepared = false;
  Reply r;
  r.message = {ReplyFlashBlock, static_cast<uint8_t>(k & 0xFF), static_cast<uint8_t>(k >> 8),
               status};
  return r;
}

SimDevice::Reply SimDevice::UploadBlock(SimTransfer transfer, Upload& upload, size_t block,
                                        const std::function<Reply()>& handle) {
  // The snapshot lets a faulted answer undo the block: counters and byte count go back, and the
  // record goes back, so a valid final write that is answered wrongly does not replace the stored
  // configuration.
  const Upload before{upload.prepared, upload.complete, upload.blocks, upload.expected, {}};
  const size_t size = upload.bytes.size();
  const TDeviceConfig config = config_;
  Reply r = handle();
  if (ApplyBlockFault(transfer, block, r)) {
    // A block answered wrongly was not taken, and the transfer is broken off.
    upload.prepared = false;
    upload.complete = before.complete;
    upload.blocks = before.blocks;
    upload.expected = before.expected;
    upload.bytes.resize(size);
    config_ = config;
  } else if (upload.complete && !before.complete) {
    const std::string& path = transfer == SimTransfer::ConfigWrite ? options_.configFile
                              : transfer == SimTransfer::Firmware  ? options_.firmwareOut
                                                                   : options_.flashOut;
    if (transfer == SimTransfer::ConfigWrite)
      SaveImage(path, std::vector<uint8_t>(config_.Bytes.begin(), config_.Bytes.end()));
    else
      SaveImage(path, upload.bytes);
  }
  return r;
}

// A fault matches only when both the transfer and the block index are equal, so block = -1 never
// matches.
bool SimDevice::ApplyBlockFault(SimTransfer transfer, size_t block, Reply& reply) {
  const SimFault& f = options_.fault;
  if (f.on != transfer || f.block < 0 || static_cast<size_t>(f.block) != block) return false;
  std::vector<uint8_t>& m = reply.message;
  // Flash replies have a two-byte block number, which moves the status to index 3. Read and
  // version replies have no status byte, so `status` does not apply to them.
  const size_t statusAt = transfer == SimTransfer::Flash ? 3 : 2;
  const bool hasStatus = transfer != SimTransfer::ConfigRead && transfer != SimTransfer::Version;
  if (f.status >= 0 && hasStatus) m[statusAt] = static_cast<uint8_t>(f.status);
  if (transfer == SimTransfer::Flash && f.replyBlock >= 0) {
    m[1] = static_cast<uint8_t>(f.replyBlock & 0xFF);
    m[2] = static_cast<uint8_t>((f.replyBlock >> 8) & 0xFF);
  }
  if (transfer == SimTransfer::Flash && f.replyCode >= 0) m[0] = static_cast<uint8_t>(f.replyCode);
  if (f.silent) reply.silent = true;
  // A hang-up also silences the answer; PtyServer learns of it through TakeHangUp.
  if (f.hangUp) {
    reply.silent = true;
    hangUp_ = true;
  }
  reply.cutBytes = f.cutBytes;
  reply.badChecksum = f.badChecksum;
  reply.extraByte = f.extraByte;
  reply.noise = f.noise;
  return true;
}

// complete stays true and prepared becomes false, so later firmware blocks are answered
// BlockNotPrepared until a new prepare. Leaving command mode also drops any half-read frame.
void SimDevice::Restart() {
  ++restarts_;
  firmware_.prepared = false;
  commandMode_ = false;
  inFrame_ = false;
  if (options_.silentAfterUpdate) options_.silent = true;
  if (options_.noVersionAfterUpdate) versionSilent_ = true;
  if (options_.versionAfterUpdate) {
    options_.major = options_.versionAfterUpdate->first;
    options_.minor = options_.versionAfterUpdate->second;
  }
}

void SimDevice::SendReply(const Reply& reply, std::vector<SimChunk>& out) {
  // The checksum is appended before badChecksum raises it by one, so 0xFF becomes 0x00. The extra
  // zero comes after the checksum and adds nothing to the sum, which stays right.
  std::vector<uint8_t> message = reply.message;
  AppendChecksum(message);
  if (reply.badChecksum) ++message.back();
  if (options_.replyExtraByte || reply.extraByte) message.push_back(0x00);
  std::vector<uint8_t> frame = EncodeFrame(message);
  // The cut counts encoded bytes, delimiters included, so a 10-byte frame with a cut of 3 keeps 7,
  // and a cut as long as the frame leaves it empty. Both noises are inserted at the front, fault
  // noise first, so options_.replyNoise ends up ahead of it on the line.
  const size_t cut = static_cast<size_t>(std::max(0, options_.cutReplyBytes + reply.cutBytes));
  frame.resize(cut >= frame.size() ? 0 : frame.size() - cut);
  frame.insert(frame.begin(), reply.noise.begin(), reply.noise.end());
  frame.insert(frame.begin(), options_.replyNoise.begin(), options_.replyNoise.end());
  out.push_back({reply.delayMs, std::move(frame)});
}

}  // namespace varnex::sim
