/*
 * Builds JsonValue values, writes them back as text and parses text into them with a
 * recursive-descent JsonParser. ParseJson makes a parser over the whole text. Document first
 * checks that the text is UTF-8, then Value dispatches on the next character to ObjectValue,
 * ArrayValue, StringText or NumberValue. Each of these moves the one shared read position pos_ and
 * returns nothing on failure, keeping only the first reason. Document turns that reason into a
 * line and column. Numbers keep the text they were written as, and the writer emits them
 * unchanged.
 */
#include "Json.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "Cp1252.h"
#include "misc_functions.h"

namespace varnex {

JsonValue JsonValue::Bool(bool on) {
  JsonValue v;
  v.kind_ = Kind::Bool;
  v.flag_ = on;
  return v;
}

// The text comes from std::to_string, so AsInteger reads the same value back.
JsonValue JsonValue::Number(long long value) {
  JsonValue v;
  v.kind_ = Kind::Number;
  v.text_ = std::to_string(value);
  return v;
}

JsonValue JsonValue::String(std::string text) {
  JsonValue v;
  v.kind_ = Kind::String;
  v.text_ = std::move(text);
  return v;
}

JsonValue JsonValue::Array(std::vector<JsonValue> items) {
  JsonValue v;
  v.kind_ = Kind::Array;
  v.items_ = std::move(items);
  return v;
}

JsonValue JsonValue::Object() {
  JsonValue v;
  v.kind_ = Kind::Object;
  return v;
}

// Anything with a point or an exponent is refused even when it is whole, so "1.5e2" gives nothing
// rather than 150. errno is cleared first so that ERANGE can only come from this strtoll:
// "9223372036854775808" overflows and gives nothing, while "-12" gives -12.
std::optional<long long> JsonValue::AsInteger() const {
  if (kind_ != Kind::Number || text_.find_first_of(".eE") != std::string::npos) return {};
  errno = 0;
  char* end = nullptr;
  const long long value = std::strtoll(text_.c_str(), &end, 10);
  if (errno == ERANGE || end != text_.c_str() + text_.size()) return {};
  return value;
}

std::string JsonQuote(std::string_view utf8) {
  std::string out = "\"";
  for (char c : utf8) {
    const auto u = static_cast<unsigned char>(c);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (u < 0x20) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", u);
          out += escaped;
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

namespace {

// With indent 2 at depth 1, inner is a line break and 4 spaces (the members' indent) and outer a
// line break and 2 spaces (the closing brace's). With indent 0 both are empty, and the members are
// joined by ", ", as in {"a": 1, "b": 2}.
void WriteValue(const JsonValue& v, int indent, int depth, std::string& out) {
  const std::string inner = indent ? "\n" + std::string(static_cast<size_t>(indent * (depth + 1)), ' ') : "";
  const std::string outer = indent ? "\n" + std::string(static_cast<size_t>(indent * depth), ' ') : "";
  switch (v.kind()) {
    case JsonValue::Kind::Null: out += "null"; break;
    case JsonValue::Kind::Bool: out += v.AsBool() ? "true" : "false"; break;
    case JsonValue::Kind::Number: out += v.NumberText(); break;
    case JsonValue::Kind::String: out += JsonQuote(v.AsString()); break;
    case JsonValue::Kind::Array: {
      // Arrays of plain values stay on one line: they are short (voice message codes).
      out += "[";
      for (size_t i = 0; i < v.Items().size(); ++i) {
        if (i) out += ", ";
        // Items are written with indent 0, so an object inside an array is also written on that
        // one line.
        WriteValue(v.Items()[i], 0, 0, out);
      }
      out += "]";
      break;
    }
    case JsonValue::Kind::Object: {
      out += "{";
      for (size_t i = 0; i < v.Members().size(); ++i) {
        out += (i ? "," : "") + (indent ? inner : std::string(i ? " " : ""));
        out += JsonQuote(v.Members()[i].first) + ": ";
        WriteValue(v.Members()[i].second, indent, depth + 1, out);
      }
      // An empty object stays "{}" in both forms; otherwise the brace goes on its own line at the
      // parent's indent.
      if (!v.Members().empty()) out += outer;
      out += "}";
      break;
    }
  }
}

}  // namespace

std::string JsonValue::Write(int indent) const {
  std::string out;
  WriteValue(*this, indent, 0, out);
  return out;
}

class JsonParser {
 public:
  explicit JsonParser(std::string_view text) : text_(text) {}

  std::optional<JsonValue> Document(std::string* errorText) {
    // JSON text is UTF-8; a stray byte would be handed on into names and values.
    const size_t wellFormed = Utf8Prefix(text_);
    std::optional<JsonValue> value;
    if (wellFormed < text_.size()) {
      pos_ = wellFormed;
      value = Fail("a byte that is not UTF-8");
    } else {
      value = Value(0);
    }
    // Whitespace after the value is allowed; anything else, such as "1 2", fails.
    if (value && wellFormed == text_.size()) {
      SkipBlanks();
      if (pos_ != text_.size()) value = Fail("unexpected text after the value");
    }
    if (!value && errorText)
      *errorText = error_ + " at line " + std::to_string(Line()) + ", column " +
                   std::to_string(Column());
    return value;
  }

 private:
  static constexpr int MaxDepth = 64;

  // Only the first reason is kept, so later calls cannot replace the reason for the failure that
  // stopped the parse.
  std::optional<JsonValue> Fail(std::string why) {
    if (error_.empty()) error_ = std::move(why);
    return std::nullopt;
  }
  size_t Line() const {
    size_t line = 1;
    for (size_t i = 0; i < pos_ && i < text_.size(); ++i) line += text_[i] == '\n';
    return line;
  }
  // Gives a 1-based column. For "a\nbc" with pos_ 3, start is 1 and the column is 3 - 2 + 1 = 2.
  // The start >= pos_ test covers a line break at pos_ 0, which would otherwise be taken as the
  // start of the line.
  size_t Column() const {
    const size_t start = text_.rfind('\n', pos_ ? pos_ - 1 : 0);
    return pos_ - (start == std::string_view::npos || start >= pos_ ? 0 : start + 1) + 1;
  }
  // Only the four JSON whitespace characters count; a form feed or a non-breaking space is
  // unexpected text.
  void SkipBlanks() {
    while (pos_ < text_.size() &&
           (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\n' || text_[pos_] == '\r'))
      ++pos_;
  }
  // substr stops at the end of the text, so a word cut short by the end compares unequal and pos_
  // stays where it was.
  bool Literal(std::string_view word) {
    if (text_.substr(pos_, word.size()) != word) return false;
    pos_ += word.size();
    return true;
  }

  // depth counts the arrays and objects around the value, so at most 65 levels are read before
  // "nested too deeply". The literals match as prefixes: "trueX" reads true, and the X then fails
  // in the caller.
  std::optional<JsonValue> Value(int depth) {
    if (depth > MaxDepth) return Fail("nested too deeply");
    SkipBlanks();
    if (pos_ >= text_.size()) return Fail("a value is missing");
    const char c = text_[pos_];
    if (c == '{') return ObjectValue(depth);
    if (c == '[') return ArrayValue(depth);
    if (c == '"') {
      auto s = StringText();
      if (!s) return std::nullopt;
      return JsonValue::String(std::move(*s));
    }
    if (Literal("true")) return JsonValue::Bool(true);
    if (Literal("false")) return JsonValue::Bool(false);
    if (Literal("null")) return JsonValue();
    if (c == '-' || (c >= '0' && c <= '9')) return NumberValue();
    return Fail(std::string("unexpected character '") + c + "'");
  }

  // A leading 0 takes that single digit, so in "012" the number is "0" and the "12" left over
  // fails later. "-", "1." and "1e" each fail here.
  std::optional<JsonValue> NumberValue() {
    const size_t start = pos_;
    auto digits = [&] {
      const size_t from = pos_;
      while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') ++pos_;
      return pos_ > from;
    };
    if (text_[pos_] == '-') ++pos_;
    if (pos_ < text_.size() && text_[pos_] == '0') {
      ++pos_;
    } else if (!digits()) {
      return Fail("a number needs digits");
    }
    if (pos_ < text_.size() && text_[pos_] == '.') {
      ++pos_;
      if (!digits()) return Fail("a number needs digits after the point");
    }
    if (pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
      ++pos_;
      if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-')) ++pos_;
      if (!digits()) return Fail("a number needs digits in its exponent");
    }
    // The fields are set directly, through friendship, to keep the exact text, which
    // JsonValue::Number could not do for "1.5e2".
    JsonValue v;
    v.kind_ = JsonValue::Kind::Number;
    v.text_ = std::string(text_.substr(start, pos_ - start));
    return v;
  }

  // pos_ moves past each digit as it is read, so after a bad digit it stands just past that digit.
  std::optional<unsigned> Hex4() {
    if (pos_ + 4 > text_.size()) return std::nullopt;
    unsigned value = 0;
    for (int i = 0; i < 4; ++i) {
      const int digit = HexDigitValue(text_[pos_++]);
      if (digit < 0) return std::nullopt;
      value = value << 4 | static_cast<unsigned>(digit);
    }
    return value;
  }

  // Called with pos_ on the opening quote and returns with pos_ just past the closing one. Other
  // bytes are copied unchanged, since Document has already checked that they are UTF-8.
  std::optional<std::string> StringText() {
    ++pos_;  // the opening quote
    std::string out;
    while (pos_ < text_.size()) {
      const char c = text_[pos_++];
      if (c == '"') return out;
      if (static_cast<unsigned char>(c) < 0x20) {
        // Steps back so that the error's column points at the control character itself.
        --pos_;
        Fail("a control character in a string");
        return std::nullopt;
      }
      if (c != '\\') {
        out += c;
        continue;
      }
      // A backslash as the last byte ends the loop and is reported as an unclosed string.
      if (pos_ >= text_.size()) break;
      const char e = text_[pos_++];
      switch (e) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
          auto cp = Hex4();
          if (!cp) {
            Fail("a \\u escape needs four hexadecimal digits");
            return std::nullopt;
          }
          if (*cp >= 0xD800 && *cp < 0xDC00) {
            std::optional<unsigned> low;
            if (Literal("\\u")) low = Hex4();
            if (!low || *low < 0xDC00 || *low >= 0xE000) {
              Fail("a lone surrogate in a \\u escape");
              return std::nullopt;
            }
            *cp = 0x10000 + ((*cp - 0xD800) << 10) + (*low - 0xDC00);
          } else if (*cp >= 0xDC00 && *cp < 0xE000) {
            Fail("a lone surrogate in a \\u escape");
            return std::nullopt;
          }
          AppendUtf8(out, static_cast<char32_t>(*cp));
          break;
        }
        default:
          // Steps back so that the column points at the letter after the backslash.
          --pos_;
          Fail(std::string("unknown escape '\\") + e + "'");
          return std::nullopt;
      }
    }
    Fail("a string is not closed");
    return std::nullopt;
  }

  // A trailing comma, as in "[1,]", reaches Value at ']' and fails with "unexpected character
  // ']'".
  std::optional<JsonValue> ArrayValue(int depth) {
    ++pos_;
    JsonValue array = JsonValue::Array();
    SkipBlanks();
    if (Literal("]")) return array;
    while (true) {
      auto item = Value(depth + 1);
      if (!item) return std::nullopt;
      array.Append(std::move(*item));
      SkipBlanks();
      if (Literal("]")) return array;
      if (!Literal(",")) return Fail("expected ',' or ']'");
    }
  }

  // Duplicate names are both kept, in order, through Add. "{,}" fails with "expected a member
  // name".
  std::optional<JsonValue> ObjectValue(int depth) {
    ++pos_;
    JsonValue object = JsonValue::Object();
    SkipBlanks();
    if (Literal("}")) return object;
    while (true) {
      SkipBlanks();
      if (pos_ >= text_.size() || text_[pos_] != '"') return Fail("expected a member name");
      auto name = StringText();
      if (!name) return std::nullopt;
      SkipBlanks();
      if (!Literal(":")) return Fail("expected ':'");
      auto value = Value(depth + 1);
      if (!value) return std::nullopt;
      object.Add(std::move(*name), std::move(*value));
      SkipBlanks();
      if (Literal("}")) return object;
      if (!Literal(",")) return Fail("expected ',' or '}'");
    }
  }

  std::string_view text_;
  size_t pos_ = 0;
  std::string error_;
};

// Asks for at most MaxJsonInput + 1 bytes in all, so one byte over the limit shows the input is
// too large without reading the rest of the stream. Text that is too large is cleared; after a
// read error, text keeps the part already read.
bool ReadJsonInput(std::FILE* in, const std::string& what, std::string& text,
                   std::string* errorText) {
  text.clear();
  char buffer[65536];
  while (text.size() <= MaxJsonInput) {
    const size_t n =
        std::fread(buffer, 1, std::min(sizeof buffer, MaxJsonInput + 1 - text.size()), in);
    if (n == 0) break;
    text.append(buffer, n);
  }
  if (text.size() > MaxJsonInput) {
    if (errorText)
      *errorText = what + " is larger than 1 MiB (the fields of a record are a few kilobytes)";
    text.clear();
    return false;
  }
  if (std::ferror(in)) {
    if (errorText) *errorText = what + ": " + ErrnoText(errno);
    return false;
  }
  return true;
}

std::optional<JsonValue> ParseJson(std::string_view text, std::string* errorText) {
  return JsonParser(text).Document(errorText);
}

}  // namespace varnex
