// Marks a text of the Qt-free code that a window shows in the user's language: the text stays
// as it is here (files and the command line keep the German), the window translates it from its
// context. lupdate reads the mark as QT_TRANSLATE_NOOP.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#define VX_TRANSLATE_NOOP(context, text) text

namespace varnex {

// A text put together from a marked pattern and values: "%1" to "%9" in the pattern are replaced
// by the values in one pass (a "%1" inside a value stays). The result is the German text the
// pattern gives, byte for byte. While compositions are kept (a window program), the result
// remembers its pattern and values, so that a window can show the pattern's translation with the
// same values in their places.
std::string Compose(const char* pattern, const std::vector<std::string>& values);

// The pieces one after the other: a window translates each piece on its own.
std::string Joined(const std::vector<std::string>& pieces);
// The sentences with a blank between each two, each translated on its own.
std::string Sentences(const std::vector<std::string>& sentences);

// `text` with each "%n" (n from 1 to 9) replaced by parts[n-1] in one pass, so that a part's own
// "%n" stays as it is; a "%n" without its part stays too. The translating side uses the same.
std::string FillParts(std::string_view text, const std::vector<std::string>& parts);

struct Composition {
  std::string pattern;
  std::vector<std::string> values;
};
// The pattern and values a kept composition was made of.
std::optional<Composition> CompositionOf(const std::string& text);
// Whether Compose remembers its results (off by default: the command line shows no window).
void KeepCompositions(bool keep);

}  // namespace varnex
