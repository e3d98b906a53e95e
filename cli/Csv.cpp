/*
 * Parses and writes comma-separated tables. ParseCsv walks the text one byte at a time, tracking
 * whether it is inside quotes, just after a closing quote, or on a record with no content yet. It
 * gathers fields into a record that endRecord checks and files: the first non-blank record becomes
 * the header, and each later one must match its field count and becomes a row with its starting
 * line. CsvField is the writing side.
 */
#include "Csv.h"

#include "Cp1252.h"

namespace varnex::cli {

std::optional<CsvTable> ParseCsv(std::string_view text, std::string* errorText) {
  auto fail = [errorText](size_t line, const std::string& why) -> std::optional<CsvTable> {
    if (errorText) *errorText = "line " + std::to_string(line) + ": " + why;
    return std::nullopt;
  };
  // A leading UTF-8 byte order mark is dropped before parsing.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  CsvTable table;
  std::vector<std::string> record;
  std::string field;
  size_t line = 1, recordLine = 1;
  bool quoted = false;     // inside quotes
  bool wasQuoted = false;  // this field was quoted: only a separator may follow
  bool blank = true;       // nothing on this record yet
  // Blank means no byte and no comma on the record: an empty line is dropped, while a line holding
  // only "" or only "," is a record.
  auto endRecord = [&]() -> std::optional<std::string> {
    record.push_back(std::move(field));
    field.clear();
    wasQuoted = false;
    if (blank) {
      record.clear();
      return std::nullopt;
    }
    for (const auto& f : record)
      if (ValidUtf8(f) != f) return std::string("bytes that are no UTF-8");
    if (table.header.empty()) {
      table.header = std::move(record);
    } else if (record.size() != table.header.size()) {
      return std::to_string(record.size()) + " fields where the header has " +
             std::to_string(table.header.size());
    } else {
      table.rows.push_back(std::move(record));
      table.rowLines.push_back(recordLine);
    }
    record.clear();
    blank = true;
    return std::nullopt;
  };
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c == '"') {
        if (i + 1 < text.size() && text[i + 1] == '"') {
          field += '"';
          ++i;
        } else {
          quoted = false;
          wasQuoted = true;
        }
      } else {
        // A line end inside quotes advances `line` but not recordLine, so rowLines keeps the line
        // where the record began.
        if (c == '\n') ++line;
        field += c;
      }
      continue;
    }
    if (c == ',') {
      record.push_back(std::move(field));
      field.clear();
      wasQuoted = false;
      blank = false;
    } else if (c == '\n' || (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) {
      if (c == '\r') ++i;
      if (auto why = endRecord()) return fail(recordLine, *why);
      ++line;
      recordLine = line;
    } else if (wasQuoted) {
      return fail(line, "text after a closing quote (a quote inside a field is written \"\")");
    } else if (c == '"') {
      // A quote in the middle of an unquoted field, as in ab"c, is refused.
      if (!field.empty()) return fail(line, "a quote inside a field that does not start with one");
      quoted = true;
      blank = false;
    } else {
      field += c;
      blank = false;
    }
  }
  if (quoted) return fail(recordLine, "a quote that is never closed");
  // The last record needs no line end; text ending in "\n" leaves a blank record, which is
  // dropped.
  if (auto why = endRecord()) return fail(recordLine, *why);
  // Empty input, or input of only blank lines, has no header.
  if (table.header.empty()) return fail(1, "no header line");
  return table;
}

std::string CsvField(std::string_view value) {
  if (value.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(value);
  std::string out = "\"";
  for (char c : value) {
    // Doubles every quote, so a"b is written as "a""b".
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

}  // namespace varnex::cli
