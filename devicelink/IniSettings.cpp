/*
 * Reads and writes INI text the way QSettings does. ParseIni cuts the text into logical lines with
 * ReadIniLine and turns section headers and key names through UnescapeKey into flat "section/key"
 * names. Each value keeps its raw escaped text, in both directions. FormatIni groups flat keys at
 * their first '/' and escapes names with EscapeKey, and each value passes only through Standalone.
 * IniUnescapeValue and IniEscapeValue convert between a raw value text and the string it stands
 * for, and IniIntValue reads a whole number from one.
 */
#include "IniSettings.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "Cp1252.h"
#include "misc_functions.h"

namespace varnex {

namespace {

// QSettings' character classes of its INI reader.
bool IsIniSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}
bool IsIniSpecial(char c) {
  return c == '\n' || c == '\r' || c == '"' || c == ';' || c == '=' || c == '\\';
}

// One logical line: leading blanks and comment lines skipped, continued over escaped line ends
// and quoted line ends, ended before an unquoted ';'. equalsPos: the first unquoted '=' or npos.
bool ReadIniLine(std::string_view d, size_t& pos, size_t& lineStart, size_t& lineLen,
                 size_t& equalsPos) {
  const size_t n = d.size();
  bool inQuotes = false;
  equalsPos = std::string_view::npos;
  lineStart = pos;
  while (lineStart < n && IsIniSpace(d[lineStart])) ++lineStart;
  size_t i = lineStart;
  while (i < n) {
    char ch = d[i];
    // Ordinary characters are run over; reaching the end of the data ends the line there.
    while (!IsIniSpecial(ch)) {
      if (++i == n) goto done;
      ch = d[i];
    }
    ++i;
    if (ch == '=') {
      if (!inQuotes && equalsPos == std::string_view::npos) equalsPos = i - 1;
    } else if (ch == '\n' || ch == '\r') {
      if (i == lineStart + 1) {
        ++lineStart;
      } else if (!inQuotes) {
        --i;
        goto done;
      }
    } else if (ch == '\\') {
      // The backslash and the character after it stay in the line. A CR LF or LF CR pair after it
      // counts as one escaped break, so the line goes on.
      if (i < n) {
        const char c = d[i++];
        if (i < n && ((c == '\n' && d[i] == '\r') || (c == '\r' && d[i] == '\n'))) ++i;
      }
    } else if (ch == '"') {
      inQuotes = !inQuotes;
    } else {  // ';'
      // A ';' that opens a line makes a comment, skipped with the blanks after it. Elsewhere an
      // unquoted ';' ends the line before it: "k=1;x" gives "k=1", and the next call reads ";x" as
      // a comment.
      if (i == lineStart + 1) {
        while (i < n && d[i] != '\n' && d[i] != '\r') ++i;
        while (i < n && IsIniSpace(d[i])) ++i;
        lineStart = i;
      } else if (!inQuotes) {
        --i;
        goto done;
      }
    }
  }
done:
  pos = i;
  lineLen = i - lineStart;
  // An empty remainder (end of data, or only blanks and comments left) returns false and ends
  // ParseIni's loop.
  return lineLen > 0;
}

std::string_view TrimAscii(std::string_view s) {
  // Blank here is ' ' or any of tab, LF, VT, FF and CR.
  const auto space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return s;
}

// "%XX", "%UXXXX" and "\" (for "/") in a key or section name.
std::string UnescapeKey(std::string_view key) {
  std::string out;
  for (size_t i = 0; i < key.size();) {
    const char c = key[i];
    if (c == '\\') {
      out += '/';
      ++i;
      continue;
    }
    // A '%' as the last character stays literal.
    if (c != '%' || i + 1 == key.size()) {
      out += c;
      ++i;
      continue;
    }
    size_t first = i + 1, digits = 2;
    if (key[first] == 'U') {
      ++first;
      digits = 4;
    }
    uint32_t value = 0;
    // Too few characters or a non-hex digit keeps the '%' literal, and scanning resumes right
    // after it. "a%41b" gives "aAb".
    bool ok = first + digits <= key.size();
    for (size_t k = 0; ok && k < digits; ++k) {
      const int v = HexDigitValue(key[first + k]);
      ok = v >= 0;
      // std::max keeps a bad digit from adding a negative; such a value is dropped anyway.
      value = value * 16 + static_cast<uint32_t>(std::max(v, 0));
    }
    if (!ok) {
      out += '%';
      ++i;
      continue;
    }
    AppendUtf8(out, value);
    i = first + digits;
  }
  return out;
}

// One UTF-8 sequence (U+FFFD and one byte when it is malformed).
char32_t DecodeOne(std::string_view s, size_t* length) {
  const auto lead = static_cast<unsigned char>(s[0]);
  // The lead byte sets the number of continuation bytes. For "é" (C3 A9): extra 1, cp 0x03, then
  // (0x03 << 6) | 0x29 = 0xE9.
  const size_t extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
  char32_t cp = extra == 3 ? lead & 0x07 : extra == 2 ? lead & 0x0F : lead & 0x1F;
  *length = 1;
  // A lone continuation byte, a lead of 0xF8 or above, or a sequence cut short by the end gives
  // U+FFFD with length 1.
  if (extra == 0 || lead >= 0xF8 || s.size() <= extra) return 0xFFFD;
  for (size_t k = 1; k <= extra; ++k) {
    const auto c = static_cast<unsigned char>(s[k]);
    if ((c & 0xC0) != 0x80) return 0xFFFD;
    cp = (cp << 6) | (c & 0x3F);
  }
  *length = extra + 1;
  return cp;
}

std::string EscapeKey(const std::string& key) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (size_t i = 0; i < key.size();) {
    const unsigned char c = static_cast<unsigned char>(key[i]);
    // '/' is written as a backslash, which UnescapeKey turns back into '/'.
    if (c == '/') {
      out += '\\';
    } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '-' || c == '.') {
      out += static_cast<char>(c);
    } else if (c < 0x80) {
      // Other ASCII becomes %XX, so a space becomes "%20".
      out += {'%', hex[c >> 4], hex[c & 0xF]};
    } else {
      // A character beyond ASCII: its code as %XX (up to U+00FF) or %UXXXX per UTF-16 unit.
      size_t length = 1;
      const char32_t cp = DecodeOne(std::string_view(key).substr(i), &length);
      auto unit = [&](uint32_t u) {
        if (u <= 0xFF) {
          out += {'%', hex[u >> 4], hex[u & 0xF]};
        } else {
          out += "%U";
          for (int shift = 12; shift >= 0; shift -= 4) out += hex[(u >> shift) & 0xF];
        }
      };
      // Above U+FFFF the code is split into a UTF-16 pair. U+1F600: 0xF600 >> 10 = 0x3D gives
      // %UD83D, and 0xF600 & 0x3FF = 0x200 gives %UDE00.
      if (cp > 0xFFFF) {
        unit(0xD800 + ((cp - 0x10000) >> 10));
        unit(0xDC00 + ((cp - 0x10000) & 0x3FF));
      } else {
        unit(cp);
      }
      i += length;
      continue;
    }
    ++i;
  }
  return out;
}

// A value text that reads the same when other lines follow it: a backslash that escapes the end
// of the file, or a quote left open there, would otherwise swallow the next line.
std::string Standalone(std::string_view raw) {
  std::string out(raw);
  bool quoted = false;
  for (size_t i = 0; i < out.size(); ++i) {
    if (out[i] == '\\') {
      // A backslash at the very end is dropped.
      if (i + 1 == out.size()) {
        out.pop_back();
        break;
      }
      // The escaped character is skipped, so an escaped quote does not toggle quoting.
      ++i;
    } else if (out[i] == '"') {
      quoted = !quoted;
    }
  }
  if (quoted) out += '"';
  return out;
}

struct Unescaped {
  std::string text;
  // Each unquoted ',' adds one.
  size_t items = 1;  // more than one: a list
};

void ChopTrailingBlanks(std::string& s, size_t limit) {
  while (s.size() > limit && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
}

// QSettings' reading of a value text: quotes, escapes (a \x or octal escape takes every digit
// that follows, as a 16-bit code), ',' outside quotes makes a list, unquoted blanks at the ends
// dropped.
Unescaped UnescapeValue(std::string_view s) {
  Unescaped r;
  bool inQuotes = false, quoted = false;
  size_t i = 0;
  const auto skipBlanks = [&] {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  };
  skipBlanks();
  // Trailing blanks are cut only back to this length, so blanks from an escape or a closing quote
  // survive. For "x\t " the text is "x", a tab and a space, and the chop leaves "x" and the tab.
  size_t chopLimit = 0;
  while (i < s.size()) {
    const char c = s[i];
    if (c == '\\') {
      if (++i >= s.size()) break;
      const char e = s[i++];
      static const char codes[][2] = {{'a', '\a'}, {'b', '\b'},  {'f', '\f'}, {'n', '\n'},
                                      {'r', '\r'}, {'t', '\t'},  {'v', '\v'}, {'"', '"'},
                                      {'?', '?'},  {'\'', '\''}, {'\\', '\\'}};
      bool named = false;
      for (const auto& code : codes) {
        if (e == code[0]) {
          r.text += code[1];
          named = true;
        }
      }
      if (!named) {
        const bool hex = e == 'x' && i < s.size() && HexDigitValue(s[i]) >= 0;
        const bool octal = e >= '0' && e <= '7';
        if (hex || octal) {
          // Digits gather into 16 bits, so longer runs wrap: "\x41" and "\101" both give 'A'.
          uint16_t value = octal ? static_cast<uint16_t>(e - '0') : 0;
          while (i < s.size() && (hex ? HexDigitValue(s[i]) >= 0 : s[i] >= '0' && s[i] <= '7')) {
            value = static_cast<uint16_t>(hex ? (value << 4) + HexDigitValue(s[i])
                                              : (value << 3) + (s[i] - '0'));
            ++i;
          }
          AppendUtf8(r.text, value);
        } else if (e == 'x') {
          // A "\x" with no hex digit after it adds nothing. At the end of the text it stops the
          // reading.
          if (i >= s.size()) break;
        } else if ((e == '\n' || e == '\r') && i < s.size() && (s[i] == '\n' || s[i] == '\r') &&
                   s[i] != e) {
          // Any other unknown escape is dropped together with its backslash.
          ++i;  // an escaped CR LF or LF CR
        }
      }
      chopLimit = r.text.size();
    } else if (c == '"') {
      ++i;
      quoted = true;
      // Closing a quote skips the blanks after it and moves chopLimit, so the quoted text keeps
      // its own trailing blanks.
      inQuotes = !inQuotes;
      if (!inQuotes) {
        skipBlanks();
        chopLimit = r.text.size();
      }
    } else if (c == ',' && !inQuotes) {
      if (!quoted) ChopTrailingBlanks(r.text, chopLimit);
      ++r.items;
      r.text.clear();  // only a single string is ever handed on
      quoted = false;
      ++i;
      skipBlanks();
      chopLimit = 0;
    } else {
      size_t j = i + 1;
      while (j < s.size() && s[j] != '\\' && s[j] != '"' && s[j] != ',') ++j;
      r.text.append(s.substr(i, j - i));
      i = j;
    }
  }
  // Once any quote was seen, no trailing blanks are cut at all.
  if (!quoted) ChopTrailingBlanks(r.text, chopLimit);
  return r;
}

bool StartsWith(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

}  // namespace

std::map<std::string, std::string> ParseIni(std::string_view text) {
  // A leading UTF-8 byte order mark is dropped.
  if (StartsWith(text, "\xEF\xBB\xBF")) text.remove_prefix(3);
  struct Entry {
    std::string section;
    size_t order;
    std::string key, value;
  };
  std::vector<Entry> entries;
  std::string section;
  size_t pos = 0, lineStart = 0, lineLen = 0, equalsPos = 0;
  while (ReadIniLine(text, pos, lineStart, lineLen, equalsPos)) {
    const std::string_view line = text.substr(lineStart, lineLen);
    // A header with no ']' takes the rest of the line as its name; front() is safe because
    // ReadIniLine returns only non-empty lines.
    if (line.front() == '[') {
      const size_t close = line.find(']');
      std::string name(
          TrimAscii(close == std::string_view::npos ? line.substr(1) : line.substr(1, close - 1)));
      std::string lower = name;
      std::transform(lower.begin(), lower.end(), lower.begin(),
                     [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
      // "General" in any case is the top level, whose keys get no prefix. "%General" names a real
      // group called "General", with the case of what follows the '%' kept.
      if (lower == "general")
        section.clear();
      else if (lower == "%general")
        section = name.substr(1) + "/";
      else
        section = UnescapeKey(name) + "/";
      continue;
    }
    // Lines without an unquoted '=' are ignored.
    if (equalsPos == std::string_view::npos) continue;
    // The key is trimmed and unescaped; the value is kept raw to the line end, blanks and quotes
    // included.
    const std::string key =
        section + UnescapeKey(TrimAscii(text.substr(lineStart, equalsPos - lineStart)));
    entries.push_back(
        {section, entries.size(), key,
         std::string(text.substr(equalsPos + 1, lineStart + lineLen - equalsPos - 1))});
  }
  // QSettings takes the groups in the order of their names, each group's lines in file order;
  // of duplicates the one taken last stays.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const Entry& a, const Entry& b) { return a.section < b.section; });
  std::map<std::string, std::string> keys;
  // Later entries overwrite earlier ones. A section that appears twice has both blocks merged in
  // file order, so the last duplicate wins.
  for (auto& e : entries) keys[e.key] = std::move(e.value);
  return keys;
}

std::string FormatIni(const std::map<std::string, std::string>& keys) {
  // Group "" ([General]) first, then the others by name; keys in order within each.
  std::map<std::string, std::map<std::string, std::string>> groups;
  for (const auto& [key, value] : keys) {
    // Only the first '/' splits, so "a/b/c" becomes key "b/c" in group "a", and its '/' is written
    // as a backslash.
    const size_t slash = key.find('/');
    if (slash == std::string::npos)
      groups[""][key] = value;
    else
      groups[key.substr(0, slash)][key.substr(slash + 1)] = value;
  }
  std::string out;
  for (const auto& [group, entries] : groups) {
    if (!out.empty()) out += '\n';
    std::string lower = group;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const std::string escaped = EscapeKey(group);
    // An empty group is written as [General]. A group named general in any case becomes
    // [%General], so ParseIni does not read it as the top level.
    out += escaped.empty()      ? "[General]\n"
           : lower == "general" ? "[%General]\n"
                                : "[" + escaped + "]\n";
    // Leading blanks and tabs of the raw value are dropped before Standalone closes any open quote
    // or escape.
    for (const auto& [key, value] : entries)
      out += EscapeKey(key) + "=" +
             Standalone(value.substr(value.find_first_not_of(" \t") == std::string::npos
                                         ? value.size()
                                         : value.find_first_not_of(" \t"))) +
             "\n";
  }
  return out;
}

std::optional<std::string> IniUnescapeValue(std::string_view raw) {
  Unescaped u = UnescapeValue(raw);
  if (u.items > 1) return std::string();  // a list: no text of its own
  const std::string& s = u.text;
  if (!s.empty() && s.front() == '@') {
    if (s.back() == ')') {
      // The prefix lengths are cut off with the closing ')': "@ByteArray(abc)" gives "abc".
      if (StartsWith(s, "@ByteArray(")) return s.substr(11, s.size() - 12);
      if (StartsWith(s, "@String(")) return s.substr(8, s.size() - 9);
      if (StartsWith(s, "@Rect(") || StartsWith(s, "@Size(") || StartsWith(s, "@Point("))
        return std::string();
      if (StartsWith(s, "@Variant(") || StartsWith(s, "@DateTime(") || s == "@Invalid()")
        return std::nullopt;  // binary forms of other programs' values
    }
    // "@@x" gives "@x", undoing IniEscapeValue's doubling. Any other '@' text stays as it is.
    if (StartsWith(s, "@@")) return s.substr(1);
  }
  return std::move(u.text);
}

std::string IniEscapeValue(const std::string& text) {
  // QSettings wraps a string with a NUL in "@String(...)" and marks one that starts with '@' by
  // doubling it.
  const std::string value = text.find('\0') != std::string::npos   ? "@String(" + text + ")"
                            : !text.empty() && text.front() == '@' ? "@" + text
                                                                   : text;
  std::string out;
  bool quote = false, escapeNextIfHex = false;
  static const char* hex = "0123456789abcdef";
  for (const char c : value) {
    const unsigned char u = static_cast<unsigned char>(c);
    // A ';', ',' or '=' anywhere quotes the whole result, so it is not read as a comment, a list
    // or a key end.
    if (c == ';' || c == ',' || c == '=') quote = true;
    // After a \x or \0 escape a hexadecimal digit would be read as part of it.
    if (escapeNextIfHex && HexDigitValue(c) >= 0) {
      out += "\\x";
      if (u >= 16) out += hex[u >> 4];
      out += hex[u & 0xF];
      continue;
    }
    escapeNextIfHex = false;
    switch (c) {
      case '\0':
        out += "\\0";
        escapeNextIfHex = true;
        break;
      case '\a':
        out += "\\a";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\v':
        out += "\\v";
        break;
      case '"':
      case '\\':
        out += '\\';
        out += c;
        break;
      default:
        // Other control characters become \x with one or two hex digits.
        if (u <= 0x1F) {
          out += "\\x";
          if (u >= 16) out += hex[u >> 4];
          out += hex[u & 0xF];
          escapeNextIfHex = true;
        } else {
          out += c;
        }
    }
  }
  // Leading or trailing spaces are quoted, so that UnescapeValue's blank trimming keeps them.
  if (quote || (!out.empty() && (out.front() == ' ' || out.back() == ' '))) out = "\"" + out + "\"";
  return out;
}

std::optional<int> IniIntValue(const std::string& text) {
  const std::string_view t = TrimAscii(text);
  if (t.empty()) return std::nullopt;
  // An optional sign, then digits only; a bare sign or inner blanks give nothing.
  size_t i = t.front() == '+' || t.front() == '-' ? 1 : 0;
  if (i == t.size()) return std::nullopt;
  for (size_t k = i; k < t.size(); ++k)
    if (!IsDigit(t[k])) return std::nullopt;
  errno = 0;
  const long long value = std::strtoll(std::string(t).c_str(), nullptr, 10);
  // Text beyond the range of long long gives nothing. Other values keep their low 32 bits, so
  // "4294967295" gives -1.
  if (errno == ERANGE) return std::nullopt;
  return static_cast<int>(static_cast<uint32_t>(static_cast<unsigned long long>(value)));
}

}  // namespace varnex
