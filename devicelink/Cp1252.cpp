/*
 * Converts between Windows-1252 bytes and UTF-8 text. Decoding maps each byte directly: bytes 0x80
 * to 0x9F go through the High table, and the others become the code point of equal value, which
 * AppendUtf8 encodes. The other direction and the checks share NextCodePoint, which decodes one
 * sequence or refuses it. ValidUtf8 replaces the refused bytes, Utf8Prefix stops at the first one,
 * and Utf8ToCp1252 refuses the whole text, also when ByteOf has no byte for a code point.
 */
#include "Cp1252.h"

#include <array>
#include <cstdint>

namespace varnex {

namespace {

// Code points of the bytes 0x80 to 0x9F; the rest of the code page equals Latin-1.
constexpr std::array<char32_t, 32> High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Below 0x80 and from 0xA0 to 0xFF the byte equals the code point. Otherwise a linear search of
// the 32 table entries gives byte 0x80 plus the index. A code point in 0x80 to 0x9F has a byte
// only if the table holds it.
std::optional<uint8_t> ByteOf(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<uint8_t>(c);
  for (size_t i = 0; i < High.size(); ++i)
    if (High[i] == c) return static_cast<uint8_t>(0x80 + i);
  return std::nullopt;
}

// Decodes one UTF-8 sequence at pos (advancing it); nothing when malformed or overlong.
std::optional<char32_t> NextCodePoint(std::string_view s, size_t& pos) {
  const auto lead = static_cast<uint8_t>(s[pos]);
  size_t extra = 0;
  char32_t c = 0;
  if (lead < 0x80) {
    ++pos;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    extra = 1;
    c = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    c = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
    c = lead & 0x07;
  } else {
    return std::nullopt;
  }
  // pos + extra is the index of the last continuation byte, so it must be below the size; a
  // sequence cut off by the end of the text is refused.
  if (pos + extra >= s.size()) return std::nullopt;
  for (size_t i = 1; i <= extra; ++i) {
    const auto b = static_cast<uint8_t>(s[pos + i]);
    if ((b & 0xC0) != 0x80) return std::nullopt;
    c = (c << 6) | (b & 0x3F);
  }
  constexpr char32_t Smallest[] = {0, 0x80, 0x800, 0x10000};
  // Rejects overlong forms, values beyond U+10FFFF and surrogates. For example, C0 80 decodes to
  // 0, which is below the two-byte minimum 0x80.
  if (c < Smallest[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
  // pos moves only on success, so on failure callers still hold the start of the bad sequence.
  pos += extra + 1;
  return c;
}

}  // namespace

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string Cp1252ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char ch : bytes) {
    const auto b = static_cast<uint8_t>(ch);
    // Example: byte 0x85 takes High[5], and byte 0xE9 becomes U+00E9, written as the two bytes C3
    // A9.
    AppendUtf8(out, b >= 0x80 && b < 0xA0 ? High[b - 0x80] : char32_t{b});
  }
  return out;
}

std::string ValidUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t pos = 0; pos < text.size();) {
    const size_t start = pos;
    if (NextCodePoint(text, pos)) {
      out.append(text.substr(start, pos - start));
    } else {
      AppendUtf8(out, 0xFFFD);
      // Skips only the one bad byte, so a valid sequence right after it is kept; each bad byte
      // yields its own U+FFFD.
      pos = start + 1;
    }
  }
  return out;
}

size_t Utf8Prefix(std::string_view text) {
  size_t pos = 0;
  for (size_t start = 0; start < text.size(); start = pos)
    if (!NextCodePoint(text, pos)) return start;
  return text.size();
}

std::optional<std::string> Utf8ToCp1252(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t pos = 0; pos < utf8.size();) {
    const auto c = NextCodePoint(utf8, pos);
    // A malformed sequence or a character with no byte refuses the whole text; no partial result
    // is returned.
    if (!c) return std::nullopt;
    const auto b = ByteOf(*c);
    if (!b) return std::nullopt;
    out += static_cast<char>(*b);
  }
  return out;
}

}  // namespace varnex
