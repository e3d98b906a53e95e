// What the diagnostics window makes of the bytes a device sends on an open port: text lines, and
// the handshake answers on lines of their own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace varnex::diag {

// A byte that would not show as a character, written readably: "<SOH>", "<ESC>", "<DEL>" for
// the ASCII control bytes, "<81>" for the bytes Windows-1252 leaves undefined; empty for a
// byte that shows as itself.
std::string ControlByteEscape(uint8_t byte);

class ReceivedLines {
 public:
  // Takes the next bytes and returns the lines they complete, in UTF-8: ACK gives
  // "Received ACK" and NAK "Received NAK" (the text line around them goes on), LF ends the text
  // line, CR is dropped, other control bytes appear as their escapes and the rest as
  // Windows-1252 characters. A line may be split over several calls.
  std::vector<std::string> Take(const uint8_t* bytes, size_t count);
  // The text line received so far, not yet ended (Windows-1252 bytes and escapes).
  const std::string& Pending() const { return line_; }

 private:
  std::string line_;
};

}  // namespace varnex::diag
