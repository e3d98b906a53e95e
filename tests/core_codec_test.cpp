// Checksums, command building, framing on the line and unescaping.
#include <gtest/gtest.h>

#include <vector>

#include "FrameCodec.h"
#include "Ruvolt_Support.h"
#include "TestPaths.h"

using namespace varnex;
using namespace varnex::test;
using Bytes = std::vector<uint8_t>;

namespace {

// A case's bytes as its name ("03_00_FD") and as gtest prints it ("03 00 FD").
std::string HexWords(const Bytes& bytes, char separator) {
  // Each byte becomes two digits, high nibble first, so 0xFD gives "FD". The separator goes only
  // between bytes, never after the last.
  static const char digits[] = "0123456789ABCDEF";
  std::string text;
  for (uint8_t b : bytes) {
    if (!text.empty()) text += separator;
    text += digits[b >> 4];
    text += digits[b & 0x0F];
  }
  return text;
}

}  // namespace

// The checksum is the byte that brings the low eight bits of the sum to zero: 0x03 + 0x00 + 0xFD =
// 0x100. Counts 2 and 4 agree because trailing zeros add nothing. ChecksumOk applies the same
// rule: 0x84 + 0x7C = 0x100.
TEST(Checksum, MakesTheSumZeroAndIgnoresTrailingZeros) {
  const Bytes msg{0x03, 0x00, 0x00, 0x00};
  EXPECT_EQ(TRuvolt::ComputeChecksum(msg.data(), msg.size(), 2), 0xFD);
  EXPECT_EQ(TRuvolt::ComputeChecksum(msg.data(), msg.size(), 4), 0xFD);
  EXPECT_EQ(TRuvolt::ComputeChecksum(msg.data(), msg.size(), 5), 0) << "count above capacity";
  const Bytes zero{0x00};
  EXPECT_EQ(TRuvolt::ComputeChecksum(zero.data(), 1, 1), 0);
  EXPECT_TRUE(TRuvolt::ChecksumOk(Bytes{0x84, 0x00, 0x7C}.data(), 3));
  EXPECT_FALSE(TRuvolt::ChecksumOk(Bytes{0x84, 0x00, 0x7D}.data(), 3));
}

TEST(BuildCommand, PutsCommandAndChecksumIntoAZeroedBuffer) {
  // The 9s show what BuildCommand clears. 03 00 gets FD behind it and the fourth byte becomes 0.
  // Four command bytes leave no slot for the checksum, so the whole buffer is zeroed.
  uint8_t buffer[4] = {9, 9, 9, 9};
  TRuvolt::BuildCommand(buffer, 4, {0x03, 0x00});
  EXPECT_EQ(Bytes(buffer, buffer + 4), (Bytes{0x03, 0x00, 0xFD, 0x00}));
  TRuvolt::BuildCommand(buffer, 4, {1, 2, 3, 4});
  EXPECT_EQ(Bytes(buffer, buffer + 4), (Bytes{0, 0, 0, 0})) << "no room for the checksum";
}

struct FrameCase {
  Bytes message;
  Bytes line;
};
void PrintTo(const FrameCase& c, std::ostream* os) { *os << HexWords(c.message, ' '); }

class FrameOnTheLine : public ::testing::TestWithParam<FrameCase> {};

TEST_P(FrameOnTheLine, IsWrittenExactly) {
  RawLine line;
  TRuvolt link;
  line.Attach(link);
  ASSERT_TRUE(link.Port.Open());
  const Bytes& msg = GetParam().message;
  ASSERT_TRUE(link.SendFrame(msg.data(), msg.size(), msg.size()));
  EXPECT_EQ(line.Received(500, GetParam().line.size()), GetParam().line);
}

// Each frame starts and ends with FA. Inside it, FA is sent as FB 7A and FB as FB 7B, so FA FB FA
// becomes six bytes plus the two delimiters. Test names are the message's hex words, such as
// 03_00_FD.
INSTANTIATE_TEST_SUITE_P(
    Examples, FrameOnTheLine,
    ::testing::Values(FrameCase{{0x03, 0x00, 0xFD}, {0xFA, 0x03, 0x00, 0xFD, 0xFA}},
                      FrameCase{{0x01, 0xFF}, {0xFA, 0x01, 0xFF, 0xFA}},
                      FrameCase{{0x05, 0xFB, 0x00}, {0xFA, 0x05, 0xFB, 0x7B, 0x00, 0xFA}},
                      FrameCase{{0xFA, 0xFB, 0xFA}, {0xFA, 0xFB, 0x7A, 0xFB, 0x7B, 0xFB, 0x7A, 0xFA}}),
    [](const ::testing::TestParamInfo<FrameCase>& p) { return HexWords(p.param.message, '_'); });

TEST(SendFrame, EscapesHundredsOfBytesAndRefusesWhatDoesNotFit) {
  Bytes msg(300);
  // Every byte is FA or FB, so each one needs escaping: 300 bytes become 600 on the line plus two
  // delimiters.
  for (size_t i = 0; i < msg.size(); ++i) msg[i] = i % 2 ? 0xFA : 0xFB;
  const Bytes frame = EncodeFrame(msg);
  EXPECT_EQ(frame.size(), 600u + 2u);

  RawLine line;
  TRuvolt link;
  line.Attach(link);
  EXPECT_FALSE(link.SendFrame(msg.data(), msg.size(), msg.size())) << "port closed";
  ASSERT_TRUE(link.Port.Open());
  ASSERT_TRUE(link.SendFrame(msg.data(), msg.size(), msg.size()));
  EXPECT_EQ(line.Received(500, frame.size()), frame);

  const Bytes tooMany(600, 0xFA);  // 1202 line bytes do not fit the 1024-byte frame buffer
  EXPECT_FALSE(link.SendFrame(tooMany.data(), tooMany.size(), tooMany.size()));
}

struct UnescapeCase {
  Bytes in;
  Bytes out;
  size_t pairs;
};
void PrintTo(const UnescapeCase& c, std::ostream* os) { *os << HexWords(c.in, ' '); }

class Unescape : public ::testing::TestWithParam<UnescapeCase> {};

TEST_P(Unescape, UndoesPairsInPlace) {
  Bytes buffer = GetParam().in;
  // The 0xEE padding is compared against a tail of zeros. This shows that UnescapeFrame clears
  // everything behind the shortened frame, up to the buffer's capacity.
  buffer.resize(16, 0xEE);
  EXPECT_EQ(TRuvolt::UnescapeFrame(buffer.data(), buffer.size(), GetParam().in.size()),
            GetParam().pairs);
  Bytes expected = GetParam().out;
  expected.resize(16, 0x00);
  EXPECT_EQ(buffer, expected);
}

// FB 7A becomes FA and FB 7B becomes FB. FB followed by another byte, as in FB 33, is expected to
// become 00 and still counts as a pair.
INSTANTIATE_TEST_SUITE_P(
    Pairs, Unescape,
    ::testing::Values(UnescapeCase{{0x84, 0x00, 0x7C}, {0x84, 0x00, 0x7C}, 0},
                      UnescapeCase{{0x01, 0xFB, 0x7A, 0x02}, {0x01, 0xFA, 0x02}, 1},
                      UnescapeCase{{0xFB, 0x7B, 0xFB, 0x7A}, {0xFB, 0xFA}, 2},
                      UnescapeCase{{0x05, 0xFB, 0x33, 0x07}, {0x05, 0x00, 0x07}, 1}),
    [](const ::testing::TestParamInfo<UnescapeCase>& p) { return HexWords(p.param.in, '_'); });

TEST(Unescape, CountAboveCapacityLeavesTheBufferAlone) {
  Bytes buffer{0xFB, 0x7A, 0x01};
  // A count of 4 above the capacity of 3 returns 0 and leaves even the FB 7A pair undone.
  EXPECT_EQ(TRuvolt::UnescapeFrame(buffer.data(), buffer.size(), 4), 0u);
  EXPECT_EQ(buffer, (Bytes{0xFB, 0x7A, 0x01}));
}
