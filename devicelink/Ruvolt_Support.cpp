#include "Ruvolt_Support.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>
#include <utility>

#include "FrameCodec.h"
#include "FrameReceiver.h"
#include "Host.h"
#include "Protocol.h"
#include "TextMark.h"
#include "misc_functions.h"

namespace varnex {

using namespace protocol;

namespace {

using Clock = std::chrono::steady_clock;

// Longest time a wait blocks in poll() before the windows get served again.
constexpr int PollSliceMs = 5;
// A read of fewer bytes than this means they come at line speed, one a millisecond.
constexpr int32_t TrickleBytes = 16;
// Longest sleep for the bytes of a frame still due when no window needs serving.
constexpr double LongestFrameWaitUs = 500000;
// Slack after a reply's computed end: the device takes the request a little after it was
// written, and a wake-up just before the last byte would cost a second one.
constexpr auto ReplySlack = std::chrono::milliseconds(2);
// A reply's pace is judged only from bytes that need at least this long on the line.
constexpr auto ShortestJudgedWire = std::chrono::milliseconds(5);

Clock::duration WireTime(size_t bytes) {
  return std::chrono::duration_cast<Clock::duration>(
      std::chrono::duration<double, std::micro>(static_cast<double>(bytes) * ByteTimeUs9600));
}

int MsLeft(Clock::time_point end) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
  return left < 0 ? 0 : static_cast<int>(left);
}

// With windows to serve, a wait wakes every slice; without them (the command line) only when the
// line or the time-out calls for it.
bool WindowsToServe() {
  return dynamic_cast<NullPump*>(&UiPump()) == nullptr;
}

int WaitSliceMs(Clock::time_point end) {
  return WindowsToServe() ? std::min(PollSliceMs, MsLeft(end)) : MsLeft(end);
}

}  // namespace

TRuvolt::TRuvolt() {
  Port.Baudrate = 9600;
  Port.Bytesize = 8;
  Port.Stopbits = 0;
  Port.Parity = 0;
}

uint8_t TRuvolt::ComputeChecksum(const uint8_t* buffer, size_t capacity, size_t count) {
  if (count > capacity) return 0;
  unsigned sum = 0;
  for (size_t i = 0; i < count; ++i) sum += buffer[i];
  return static_cast<uint8_t>(256u - (sum & 0xFFu));
}

bool TRuvolt::ChecksumOk(const uint8_t* buffer, size_t count) {
  unsigned sum = 0;
  for (size_t i = 0; i < count; ++i) sum += buffer[i];
  return (sum & 0xFFu) == 0;
}

void TRuvolt::BuildCommand(uint8_t* buffer, size_t capacity, const uint8_t* command, size_t count) {
  std::memset(buffer, 0, capacity);
  if (count >= capacity) return;
  std::memcpy(buffer, command, count);
  buffer[count] = ComputeChecksum(buffer, capacity, capacity);
}

void TRuvolt::BuildCommand(uint8_t* buffer, size_t capacity,
                           std::initializer_list<uint8_t> command) {
  BuildCommand(buffer, capacity, command.begin(), command.size());
}

size_t TRuvolt::UnescapeFrame(uint8_t* buffer, size_t capacity, size_t count) {
  if (count > capacity) return 0;
  size_t pairs = 0;
  size_t out = 0;
  // Writing behind the reading position is safe: output never overtakes input.
  for (size_t i = 0; i < count; ++i) {
    if (buffer[i] == FrameEscape && i + 1 < count) {
      const uint8_t second = buffer[++i];
      buffer[out++] = second == EscapedDelimiter ? FrameDelimiter
                      : second == EscapedEscape  ? FrameEscape
                                                 : 0x00;
      ++pairs;
    } else {
      buffer[out++] = buffer[i];
    }
  }
  std::memset(buffer + out, 0, capacity - out);
  return pairs;
}

bool TRuvolt::SendFrame(const uint8_t* buffer, size_t capacity, size_t count) {
  if (!Port.IsOpen() || count > capacity) return false;
  const std::vector<uint8_t> frame = EncodeFrame(buffer, count);
  if (frame.size() > FrameBufferSize) return false;
  if (!Port.Write(frame.data(), static_cast<uint32_t>(FrameBufferSize),
                  static_cast<uint32_t>(frame.size())))
    return false;
  requestSent_ = Clock::now();
  requestBytes_ = frame.size();
  return true;
}

bool TRuvolt::WaitForInput(uint32_t milliseconds) {
  const auto end = Clock::now() + std::chrono::milliseconds(milliseconds);
  for (;;) {
    const WaitResult r = Port.WaitReadable(WaitSliceMs(end));
    UiPump().ProcessMessages();
    if (r == WaitResult::HungUp) return false;
    if (r == WaitResult::Readable || Clock::now() >= end) return true;
  }
}

bool TRuvolt::ReceiveBurst(uint8_t* buffer, size_t capacity, size_t expected, uint32_t timeoutMs,
                           uint32_t* rawCount) {
  if (rawCount) *rawCount = 0;
  if (expected > capacity) return false;

  std::memset(buffer, 0, capacity);
  FrameReceiver receiver(expected);
  std::array<uint8_t, FrameBufferSize> chunk{};
  bool overflow = false;
  const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
  const size_t request = std::exchange(requestBytes_, 0);
  // On a line at 9600 baud the reply cannot be complete before the request and the reply's own
  // bytes have crossed it: one sleep instead of a wake-up at its first byte and another for the
  // rest. The command line only; the windows want serving every few milliseconds.
  const bool sleptThrough = pacedLine_ && request > 0 && !WindowsToServe();
  if (sleptThrough)
    std::this_thread::sleep_until(
        std::min(requestSent_ + WireTime(request + expected + 2) + ReplySlack, end));
  Clock::time_point firstAt{};
  size_t firstCount = 0;

  while (receiver.WantsMore() && Clock::now() < end) {
    const WaitResult waited = Port.WaitReadable(WaitSliceMs(end));
    if (waited == WaitResult::TimedOut) {
      UiPump().ProcessMessages();
      continue;
    }
    const int32_t n = Port.Read(chunk.data(), static_cast<uint32_t>(chunk.size()));
    if (n == -1 || (n > 0 && !receiver.Take(chunk.data(), static_cast<size_t>(n)))) {
      overflow = true;
      break;
    }
    UiPump().ProcessMessages();
    if (n < -1 || (waited == WaitResult::HungUp && n <= 0)) break;  // the device is gone
    if (n > 0 && firstCount == 0) {
      firstAt = Clock::now();
      firstCount = static_cast<size_t>(n);
    }
    if (n > 0 && n < TrickleBytes) {
      // A wake-up per byte would keep the processor busy for the whole transfer: sleep while
      // the bytes surely still due come in (never past the frame's end), as long as no window
      // waits to be served.
      const double dueUs = static_cast<double>(receiver.BytesStillDue()) * ByteTimeUs9600;
      const double sleepUs =
          std::min({dueUs, WindowsToServe() ? PollSliceMs * 1000.0 : LongestFrameWaitUs,
                    MsLeft(end) * 1000.0});
      if (sleepUs >= 1000)
        std::this_thread::sleep_for(std::chrono::microseconds(static_cast<long>(sleepUs)));
    }
  }
  if (rawCount) *rawCount = static_cast<uint32_t>(receiver.RawCount());
  if (overflow) return false;
  if (request > 0 && !sleptThrough && !receiver.WantsMore())
    JudgePace(request, firstAt, firstCount, receiver.RawCount());

  switch (receiver.Finish(buffer, capacity)) {
    case FrameReceiver::Verdict::Accepted:
      return true;
    case FrameReceiver::Verdict::ChecksumError:
      MessageBox("Checksum error while receiving data burst!", "receive", MsgIcon::None);
      return false;
    case FrameReceiver::Verdict::Malformed:
      return false;
  }
  return false;
}

// A reply whose first byte came before the request could have crossed the line came over no
// 9600-baud line; one whose later bytes took their wire time to come did. A device that answers
// late tells neither: its reply comes whole, whatever the line.
void TRuvolt::JudgePace(size_t request, Clock::time_point firstAt, size_t firstCount,
                        size_t replyBytes) {
  if (firstAt - requestSent_ < WireTime(request) / 2) {
    pacedLine_ = false;
  } else if (const auto rest = WireTime(replyBytes - firstCount);
             rest >= ShortestJudgedWire && Clock::now() - firstAt >= rest * 9 / 10) {
    pacedLine_ = true;
  }
}

int TRuvolt::Connect(bool showMessages, bool acceptBusy) {
  int answer = -1;
  pacedLine_ = false;  // the line may be another one now; its first reply tells
  if (Port.PortNumber == 0) {
    if (showMessages)
      MessageBox(VX_TRANSLATE_NOOP("Host", "Sie müssen einen ComPort festlegen ! "), "Connect v24",
                 MsgIcon::Error);
    return -1;
  }
  if (!Port.IsOpen()) Port.Open();
  if (!Port.IsOpen()) {
    if (showMessages) {
      std::string text = VX_TRANSLATE_NOOP("Host", "Could not connect to ComPort !");
      if (!Port.ErrorDetail.empty()) text += "\n\n" + Port.ErrorDetail;
      MessageBox(text, "Connect v24", MsgIcon::Error);
    }
    return -1;
  }

  Port.SetControlLines(false, true);
  Port.SetControlLines(true, false);

  std::array<uint8_t, 101> reply{};
  for (int attempt = 0; attempt < HandshakeAttempts && answer != ACK && answer != NAK; ++attempt) {
    Port.WriteByte(ENQ);
    // Bytes other than ACK or NAK do not count as a poll, but the attempt still ends in time.
    const auto deadline =
        Clock::now() + std::chrono::milliseconds(HandshakePolls * HandshakePollMs + 100);
    int emptyPolls = 0;
    while (emptyPolls < HandshakePolls && Clock::now() < deadline && !Port.HungUp()) {
      const int32_t n = Port.Read(reply.data(), static_cast<uint32_t>(reply.size()));
      if (n >= 1) {
        answer = reply[0];
        if (answer == ACK || answer == NAK) break;
        continue;
      }
      // Waiting ends early when input comes; the poll still counts, as after a fixed pause.
      if (!WaitForInput(HandshakePollMs)) break;
      ++emptyPolls;
    }
  }

  if (answer != ACK && answer != NAK) {
    if (showMessages)
      MessageBox(VX_TRANSLATE_NOOP("Host", "No answer from device !"), "Connect v24",
                 MsgIcon::Error);
    Disconnect();
    return -1;
  }
  if (answer == NAK && !acceptBusy) {
    if (showMessages)
      MessageBox(
          VX_TRANSLATE_NOOP("Host",
                            "Der Varnex führt gerade ein ISDN-Telefonat.\r\nBitte versuchen Sie "
                            "es zu einen späteren Zeitpunkt noch einmal."),
          "Connect v24", MsgIcon::Error);
    Port.Close();
    return 0;
  }
  return 1;
}

bool TRuvolt::Disconnect() {
  if (!Port.IsOpen()) return false;
  Port.WriteByte(EOT);
  Port.Close();
  std::this_thread::sleep_for(std::chrono::milliseconds(DisconnectPauseMs));
  // Opening leaves DTR and RTS low: the device sees the wake-up lines dropped. The port was ours
  // a moment ago, so there are no other holders to look for.
  Port.HoldersChecked = Port.PortPath();
  Port.Open();
  return Port.Close();
}

bool TRuvolt::ReadVersionInfo(TVersionInfo& version, ILogLines& lines) {
  std::array<uint8_t, FrameBufferSize> request{};
  BuildCommand(request.data(), request.size(), {CmdVersion});
  std::array<uint8_t, ReplyBufferSize> reply{};
  uint32_t raw = 0;
  const bool sent = SendFrame(request.data(), request.size(), 2);
  if (sent &&
      ReceiveBurst(reply.data(), reply.size(), VersionReplyLength, VersionTimeoutMs, &raw)) {
    version.Major = reply[1];
    version.Minor = reply[2];
    version.Value1 = static_cast<int16_t>(reply[3] | (reply[4] << 8));
    version.Value2 = static_cast<int16_t>(reply[5] | (reply[6] << 8));
    version.Value3 = static_cast<int16_t>(reply[7] | (reply[8] << 8));
    std::copy(reply.begin() + 9, reply.begin() + 15, version.Tail.begin());
    return true;
  }
  lines.Add("got " + std::to_string(raw) + " bytes: ");
  std::string dump;
  const size_t shown = std::min<size_t>(raw + 1, reply.size());
  for (size_t i = 0; i < shown; ++i) dump += "0x" + HexByte(reply[i]) + " ";
  lines.Add(dump);
  return false;
}

}  // namespace varnex
