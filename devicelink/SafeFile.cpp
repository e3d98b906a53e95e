// The platform-free part of SafeFile: its texts and the plain read.
#include "SafeFile.h"
#include "TextMark.h"

namespace varnex {

// The texts the platform parts give when they refuse a path; Compose puts the arguments in for %1
// and %2 in order.
std::string NotRegularFileText(const std::string& path) {
  return Compose(VX_TRANSLATE_NOOP("Host", "%1 ist keine gewöhnliche Datei; nichts geschrieben"),
                 {path});
}

std::string NotRegularReadText(const std::string& path) {
  return Compose(VX_TRANSLATE_NOOP("Host", "%1 ist keine gewöhnliche Datei; nichts gelesen"),
                 {path});
}

std::string TooLargeText(const std::string& path, size_t maxBytes) {
  return Compose(VX_TRANSLATE_NOOP("Host", "%1 ist größer als %2 Bytes; nichts gelesen"),
                 {path, std::to_string(maxBytes)});
}

// On failure bytes stays untouched and errorText, when given, receives ReadWholeFile's "<path>:
// <reason>" or refusal text; on success the read bytes are moved in.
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
