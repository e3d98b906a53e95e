// What the device link knows of a voice flash image: a 65,536-byte header whose sample directory
// tells where the sample data after it ends. An upload erases the device's voice flash first, so
// only a file of this shape may be sent.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace varnex {

// Header layout; numbers are little-endian.
constexpr size_t FlashHeaderBytes = 65536;
constexpr size_t SampleDirectoryEntries = 1024;  // entry k describes the sample with id k
constexpr size_t SampleEntryBytes = 6;           // 32-bit position, 16-bit length

// The image length the sample directory of a complete header (FlashHeaderBytes) describes: the
// header plus the end of the sample that ends last.
size_t FlashImageLength(const uint8_t* header);

// Whether a file is a voice flash image.
struct FlashImageCheck {
  std::string readError;      // why the file could not be read; empty when it was
  size_t fileBytes = 0;
  size_t describedBytes = 0;  // what its sample directory describes; 0 below FlashHeaderBytes
  bool Ok() const {
    return readError.empty() && fileBytes >= FlashHeaderBytes && describedBytes == fileBytes;
  }
};
FlashImageCheck CheckFlashImage(std::string_view bytes);
FlashImageCheck CheckFlashFile(const std::string& path);

// The log line for a file that is no voice flash image.
std::string FlashImageRefusal(const std::string& path, const FlashImageCheck& check);

}  // namespace varnex
