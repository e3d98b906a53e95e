/*
 * Makes arbitrary bytes showable. SequenceLength checks one UTF-8 sequence, and Printable walks
 * the text with it, escaping ill-formed bytes and control characters. Quoted cuts that escaped
 * form by characters through Utf8PrefixSize, and IsUtf8 applies the same check to the whole text.
 */
#include "SafeText.h"

#include <cstdio>

namespace varnex {

namespace {

// The length of the well-formed UTF-8 sequence at text[i], or 0.
size_t SequenceLength(std::string_view text, size_t i) {
  const auto c = static_cast<unsigned char>(text[i]);
  if (c < 0x80) return 1;
  size_t length = 0;
  // Only the second byte gets narrower bounds: E0 and F0 raise its floor to reject overlong forms,
  // ED caps it below the surrogates, and F4 caps it at U+10FFFF.
  unsigned char low = 0x80, high = 0xBF;
  if (c >= 0xC2 && c <= 0xDF) {
    length = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    length = 3;
    if (c == 0xE0) low = 0xA0;
    if (c == 0xED) high = 0x9F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    length = 4;
    if (c == 0xF0) low = 0x90;
    if (c == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // A sequence cut short by the end of the text is ill-formed, so Printable escapes just its lead
  // byte.
  if (i + length > text.size()) return 0;
  for (size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[i + k]);
    if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF)) return 0;
  }
  return length;
}

void AppendHex(std::string& out, unsigned char c) {
  char hex[8];
  std::snprintf(hex, sizeof hex, "\\x%02X", c);
  out += hex;
}

}  // namespace

std::string Printable(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    const size_t length = SequenceLength(text, i);
    if (length == 0) {
      AppendHex(out, c);
      ++i;
    } else if (c == '\r' || c == '\n' || c == '\t') {
      out += c == '\r' ? "\\r" : c == '\n' ? "\\n" : "\\t";
      ++i;
    } else if (c < 0x20 || c == 0x7F) {
      AppendHex(out, c);
      ++i;
    } else if (c == 0xC2 && static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
      AppendHex(out, static_cast<unsigned char>(text[i + 1]));  // a C1 control character
      i += 2;
    } else {
      out.append(text.substr(i, length));
      i += length;
    }
  }
  return out;
}

size_t Utf8PrefixSize(std::string_view text, size_t characters) {
  size_t count = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    // Continuation bytes start no character, so the result is the index of the lead byte of
    // character characters + 1: for "aéb" (61 C3 A9 62) and 2 it is 3.
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
    if (++count > characters) return i;
  }
  return text.size();
}

std::string Quoted(std::string_view text, size_t limit) {
  const std::string shown = Printable(text);
  const size_t cut = Utf8PrefixSize(shown, limit);
  if (cut == shown.size()) return "'" + shown + "'";
  return "'" + shown.substr(0, cut) + "'... (" + std::to_string(text.size()) + " bytes)";
}

bool IsUtf8(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    const size_t length = SequenceLength(text, i);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

}  // namespace varnex
