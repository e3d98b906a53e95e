// Texts from files, devices and command lines as a terminal or a message may show them.
#pragma once

#include <string>
#include <string_view>

namespace varnex {

// The text with control characters (C0, DEL, C1) written as \r, \n, \t or \xNN and every byte
// outside well-formed UTF-8 as \xNN, so that a hostile text cannot steer the terminal.
std::string Printable(std::string_view text);

// Printable(text) in single quotes, cut to at most `limit` characters with "..." and the
// text's length in bytes when it is longer.
std::string Quoted(std::string_view text, size_t limit = 80);

// The length in bytes of the text's first `characters` UTF-8 characters (all of it when shorter).
size_t Utf8PrefixSize(std::string_view text, size_t characters);

// False when the text is not well-formed UTF-8.
bool IsUtf8(std::string_view text);

}  // namespace varnex
