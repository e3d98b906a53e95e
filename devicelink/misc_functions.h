// Small helpers shared by all programs.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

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

// True when a file can be made in the folder (tried with a probe file that is removed again);
// otherwise errorText says why.
bool CanWriteInFolder(const std::string& folder, std::string* errorText = nullptr);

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

// Writes the file whole or not at all: a temporary file in the same folder, flushed, then
// renamed over the target. On failure the old file is untouched and errorText says why.
bool WriteFileAtomic(const std::string& path, std::string_view bytes,
                     std::string* errorText = nullptr);

// Serialises read-modify-write of a file between programs: an exclusive flock of file + ".lock",
// held while the object lives.
class FileLock {
 public:
  explicit FileLock(const std::string& file);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

 private:
  int fd_ = -1;
};

// Reads a whole file; false when it cannot be read.
// Whether WriteFileAtomic could replace `path` now: its folder takes a new file and the path is
// no folder. Leaves nothing behind. errorText: the path and the system's reason.
bool CanWriteFile(const std::string& path, std::string* errorText = nullptr);

bool ReadFileBytes(const std::string& path, std::string& bytes, std::string* errorText = nullptr);

// The system's text for an errno value.
std::string ErrnoText(int error);
// The German reason for the usual errno values of files, folders and devices; empty for others.
std::string GermanErrnoReason(int error);
// `text` with every system reason (ErrnoText) that has a German one replaced by it: for what a
// window shows, while logs keep the system's words.
std::string WithGermanReasons(std::string text);

}  // namespace varnex
