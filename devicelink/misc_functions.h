// Small helpers shared by all programs.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "SafeFile.h"  // the file helpers that lived here

namespace varnex {

// Waits the given milliseconds while letting the window system process messages. Sleeps in
// slices of a few milliseconds instead of spinning.
void Delay(uint16_t milliseconds);

// Milliseconds since the system started (wraps like a 32-bit tick count); log line prefixes.
uint32_t GetTickCount();

// The private per-user folder for reports and exports, which survives a logout:
// $XDG_CACHE_HOME/varnex, by default ~/.cache/varnex (mode 0700, with trailing "/"). Empty when
// it cannot be made; errorText then says why, in German for the user's box.
std::string GetTempDir(std::string* errorText = nullptr);

// Collapses runs of blanks into one blank.
std::string RemoveDoubleSpaces(std::string_view text);

bool IsDigit(char c);

// Decimal with a leading "0" below 10.
std::string TwoDigits(int value);

// Two upper-case hexadecimal digits.
std::string HexByte(uint8_t value);
// The value of a hexadecimal digit (either case), -1 for any other character.
int HexDigitValue(char c);

// The older programs asked for the Windows NT family; on Linux there is none.
bool IsWinNT();

// The system's text for an errno value.
std::string ErrnoText(int error);
// The German reason for the usual errno values of files, folders and devices; empty for others.
std::string GermanErrnoReason(int error);
// The German reason of a system's reason text (strerror) that has one, else empty.
std::string GermanReasonOfSystemText(const std::string& systemText);
// `text` with every system reason (ErrnoText) that has a German one replaced by it: for what a
// window shows, while logs keep the system's words.
std::string WithGermanReasons(std::string text);

}  // namespace varnex
