/*
 * Keeps log lines in a vector, and calls the observer, if any, after each Add, each Delete of an
 * existing line and each Clear. SaveLinesToFile writes any ILogLines to a file, turning the lines'
 * own CR or CRLF breaks into LF.
 */
#include "LogLines.h"

#include "misc_functions.h"

namespace varnex {

void LogLines::Add(const std::string& line) {
  lines_.push_back(line);
  if (observer_) observer_(*this);
}

// An index out of range gives an empty string and no error.
std::string LogLines::At(int index) const {
  if (index < 0 || index >= Count()) return {};
  return lines_[static_cast<size_t>(index)];
}

// An index out of range changes nothing and does not notify the observer.
void LogLines::Delete(int index) {
  if (index < 0 || index >= Count()) return;
  lines_.erase(lines_.begin() + index);
  if (observer_) observer_(*this);
}

void LogLines::Clear() {
  lines_.clear();
  if (observer_) observer_(*this);
}

// A CR followed by LF is dropped, and a lone CR becomes LF: "a\r\nb\rc" is saved as "a\nb\nc\n".
bool SaveLinesToFile(const ILogLines& lines, const std::string& path) {
  std::string text;
  for (int i = 0; i < lines.Count(); ++i) {
    // A line may hold line breaks of its own ("\r\nSuccessfully ..."): the file keeps LF alone.
    const std::string line = lines.At(i);
    for (size_t k = 0; k < line.size(); ++k) {
      if (line[k] != '\r') {
        text += line[k];
      } else if (k + 1 == line.size() || line[k + 1] != '\n') {
        text += '\n';
      }
    }
    text += '\n';
  }
  return WriteFileAtomic(path, text, nullptr, FilePrivacy::Usual, FileFlush::Cached);
}

}  // namespace varnex
