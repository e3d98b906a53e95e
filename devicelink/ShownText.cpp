#include "ShownText.h"

namespace varnex {

std::string TShownText::German() const {
  if (verbatim) return text;
  std::vector<std::string> filled;
  filled.reserve(parts.size());
  for (const TShownText& part : parts) filled.push_back(part.German());
  return FillParts(text, filled);
}

TShownText Composed(std::string text, std::vector<TShownText> parts) {
  return {std::move(text), std::move(parts), false};
}

TShownText Verbatim(std::string text) {
  return {std::move(text), {}, true};
}

namespace {
ShownTextRenderer renderer = nullptr;
}  // namespace

std::string ShownString(const TShownText& text) {
  return renderer ? renderer(text) : text.German();
}

void SetShownTextRenderer(ShownTextRenderer shown) {
  renderer = shown;
}

std::string FillParts(std::string_view text, const std::vector<std::string>& parts) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const bool placeholder = text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '1' &&
                             text[i + 1] <= '9' &&
                             static_cast<size_t>(text[i + 1] - '1') < parts.size();
    if (!placeholder) {
      out += text[i];
      continue;
    }
    out += parts[static_cast<size_t>(text[i + 1] - '1')];
    ++i;
  }
  return out;
}

}  // namespace varnex
