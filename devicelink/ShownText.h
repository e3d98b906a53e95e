// A text a window shows that is put together from parts (numbers, names, paths, other texts):
// a German text with "%1" … "%9" where the parts go. Files, logs and varnexctl keep German(); a
// window translates the text and its parts in the context "Host" and puts the parts in, so that a
// translation may reorder them. Names and values from outside are Verbatim and never translated.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TextMark.h"

namespace varnex {

struct TShownText {
  std::string text;  // the German text ("%n" for the parts), or the verbatim text
  std::vector<TShownText> parts;
  bool verbatim = false;

  // The text with its parts in place, all in German.
  std::string German() const;
  bool operator==(const TShownText&) const = default;
};

// A fixed German text (marked with VX_TRANSLATE_NOOP("Host", ...)) with its parts.
TShownText Composed(std::string text, std::vector<TShownText> parts = {});
// A name or value that reads the same in every language.
TShownText Verbatim(std::string text);

// The text as the user reads it: German, or in the windows' language once a window program has
// set its renderer. For the boxes the Qt-free code shows itself.
std::string ShownString(const TShownText& text);
using ShownTextRenderer = std::string (*)(const TShownText&);
void SetShownTextRenderer(ShownTextRenderer renderer);

// Remembers a composed text whose German goes into lines a window shows later (a log's lines
// mirrored in a memo), so that the window can show those lines in its language. Holds the
// latest few hundred.
void RememberComposed(const TShownText& text);
// The composed text remembered for this German line, if any.
std::optional<TShownText> RememberedComposed(const std::string& german);

}  // namespace varnex
