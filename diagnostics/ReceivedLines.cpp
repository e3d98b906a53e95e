/*
 * Turns a device's received bytes into display lines. Take walks the bytes one at a time and emits
 * handshake answers as lines at once. It collects all other bytes in the pending line_, and a line
 * feed converts that line from Windows-1252 to UTF-8. ControlByteEscape supplies the readable form
 * for bytes that would not show.
 */
#include "ReceivedLines.h"

#include <array>
#include <cstdio>

#include "Cp1252.h"
#include "Protocol.h"

namespace varnex::diag {

namespace {

constexpr std::array<const char*, 32> AsciiControlNames = {
    "NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS",  "HT",  "LF",
    "VT",  "FF",  "CR",  "SO",  "SI",  "DLE", "DC1", "DC2", "DC3", "DC4", "NAK",
    "SYN", "ETB", "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};

constexpr uint8_t LineFeed = 0x0A;
constexpr uint8_t CarriageReturn = 0x0D;
constexpr uint8_t Delete = 0x7F;

bool UndefinedInCp1252(uint8_t byte) {
  return byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D;
}

}  // namespace

std::string ControlByteEscape(uint8_t byte) {
  // Bytes 0x00 to 0x1F index the name table directly, so 0x1B gives "<ESC>".
  if (byte < AsciiControlNames.size()) return std::string("<") + AsciiControlNames[byte] + ">";
  if (byte == Delete) return "<DEL>";
  if (UndefinedInCp1252(byte)) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "<%02X>", byte);
    return hex;
  }
  return {};
}

std::vector<std::string> ReceivedLines::Take(const uint8_t* bytes, size_t count) {
  std::vector<std::string> lines;
  for (size_t i = 0; i < count; ++i) {
    const uint8_t byte = bytes[i];
    // ACK and NAK are tested before the control-byte branch, so they are never escaped into line_,
    // and the text line pending around them is kept.
    if (byte == protocol::ACK) {
      lines.push_back("Received ACK");
    } else if (byte == protocol::NAK) {
      lines.push_back("Received NAK");
    } else if (byte == LineFeed) {
      lines.push_back(Cp1252ToUtf8(line_));
      line_.clear();
    } else if (byte == CarriageReturn) {
      // Dropping CR lets a CR LF ending produce one line with no trailing escape.
      continue;
    } else if (const std::string escape = ControlByteEscape(byte); !escape.empty()) {
      line_ += escape;
    } else {
      line_ += static_cast<char>(byte);
    }
  }
  return lines;
}

}  // namespace varnex::diag
