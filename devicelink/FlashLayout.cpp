/*
 * Checks that a voice flash file is exactly as long as its header says. FlashImageLength reads the
 * header's 1024 six-byte sample directory entries and takes the furthest sample end.
 * CheckFlashImage compares that with the file's size, and CheckFlashFile reads the file first.
 * FlashImageRefusal turns a failed check into the log line.
 */
#include "FlashLayout.h"

#include <algorithm>

#include "TextMark.h"
#include "misc_functions.h"

namespace varnex {

namespace {

// Builds a little-endian number: the loop starts at the last byte, so {0x34, 0x12} gives 0x12,
// then 0x1234.
uint32_t Le(const uint8_t* p, size_t bytes) {
  uint32_t v = 0;
  for (size_t i = bytes; i-- > 0;) v = (v << 8) | p[i];
  return v;
}

}  // namespace

// Positions count from the end of the header. An entry at 0x1000 with length 0x200 ends at 0x1200,
// so the image is 65536 + 4608 = 70144 bytes.
size_t FlashImageLength(const uint8_t* header) {
  size_t end = 0;
  for (size_t k = 0; k < SampleDirectoryEntries; ++k) {
    const uint8_t* entry = header + k * SampleEntryBytes;
    // The 32-bit position is widened to size_t before the 16-bit length is added, so the sum is
    // taken in size_t.
    end = std::max<size_t>(end, size_t{Le(entry, 4)} + Le(entry + 4, 2));
  }
  return FlashHeaderBytes + end;
}

FlashImageCheck CheckFlashImage(std::string_view bytes) {
  FlashImageCheck check;
  check.fileBytes = bytes.size();
  // A file shorter than the header leaves describedBytes at 0 and is never read as a header.
  if (bytes.size() >= FlashHeaderBytes)
    check.describedBytes = FlashImageLength(reinterpret_cast<const uint8_t*>(bytes.data()));
  return check;
}

FlashImageCheck CheckFlashFile(const std::string& path) {
  std::string bytes;
  std::string error;
  if (!ReadFileBytes(path, bytes, &error)) {
    FlashImageCheck check;
    check.readError = error;
    return check;
  }
  return CheckFlashImage(bytes);
}

std::string FlashImageRefusal(const std::string& path, const FlashImageCheck& check) {
  // A read error is reported on its own, without the path.
  if (!check.readError.empty()) return check.readError;
  const std::string why =
      check.fileBytes < FlashHeaderBytes
          ? Compose(VX_TRANSLATE_NOOP("Host", "%1 bytes, shorter than the %2-byte header"),
                    {std::to_string(check.fileBytes), std::to_string(FlashHeaderBytes)})
          : Compose(VX_TRANSLATE_NOOP("Host", "%1 bytes, but its sample directory describes %2"),
                    {std::to_string(check.fileBytes), std::to_string(check.describedBytes)});
  return Compose(VX_TRANSLATE_NOOP("Host", "%1 is no voice flash image (%2); nothing was sent !"),
                 {path, why});
}

}  // namespace varnex
