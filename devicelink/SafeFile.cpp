// The platform-free part of SafeFile: its texts and the plain read.
#include "SafeFile.h"

namespace varnex {

std::string NotRegularFileText(const std::string& path) {
  return path + " ist keine gewöhnliche Datei; nichts geschrieben";
}

std::string NotRegularReadText(const std::string& path) {
  return path + " ist keine gewöhnliche Datei; nichts gelesen";
}

std::string TooLargeText(const std::string& path, size_t maxBytes) {
  return path + " ist größer als " + std::to_string(maxBytes) + " Bytes; nichts gelesen";
}

bool ReadFileBytes(const std::string& path, std::string& bytes, std::string* errorText,
                   size_t maxBytes) {
  FileContents file = ReadWholeFile(path, maxBytes);
  if (!file.ok) {
    if (errorText) *errorText = file.errorText;
    return false;
  }
  bytes = std::move(file.bytes);
  return true;
}

}  // namespace varnex
