// Tables in RFC 4180 form: fields separated by commas, quoted with '"' when they hold commas,
// quotes or line ends ("" stands for one quote), lines ended by CR LF or LF, UTF-8.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace varnex::cli {

struct CsvTable {
  std::vector<std::string> header;
  std::vector<std::vector<std::string>> rows;  // as many fields as the header each
  std::vector<size_t> rowLines;                // the line each row starts on (from 1)
};

// The table of `text` (a byte order mark first is skipped, empty lines are no rows). Nothing,
// with the line and the fault in errorText, for a quote left open, a stray quote, bytes that are
// no UTF-8, a row of another field count than the header, or no header at all.
std::optional<CsvTable> ParseCsv(std::string_view text, std::string* errorText);

// One field as RFC 4180 writes it: quoted only when it must be.
std::string CsvField(std::string_view value);

}  // namespace varnex::cli
