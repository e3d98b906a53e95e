/*
 * Turns composed texts into lines: each part's German is filled into its parent's placeholders,
 * and a window program may install its own renderer for what ShownString returns. A mutex-guarded
 * map keeps the latest composed texts by their German line, so a window can get back the structure
 * of a line it only received as German.
 */
#include "ShownText.h"

#include <map>
#include <mutex>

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

// Null until SetShownTextRenderer sets it; ShownString then returns German().
ShownTextRenderer renderer = nullptr;

// Enough for every line of a transfer's report; a longer run starts afresh.
constexpr size_t RememberedMost = 512;

struct Remembered {
  std::mutex mutex;
  std::map<std::string, TShownText> texts;
};

Remembered& Memory() {
  static Remembered memory;
  return memory;
}

}  // namespace

void RememberComposed(const TShownText& text) {
  Remembered& memory = Memory();
  const std::lock_guard lock(memory.mutex);
  // At 512 entries the whole map is cleared rather than trimmed, so the next insert starts a fresh
  // run.
  if (memory.texts.size() >= RememberedMost) memory.texts.clear();
  // Keyed by the German line: a later text with the same German replaces the earlier one.
  memory.texts.insert_or_assign(text.German(), text);
}

std::optional<TShownText> RememberedComposed(const std::string& german) {
  Remembered& memory = Memory();
  const std::lock_guard lock(memory.mutex);
  const auto it = memory.texts.find(german);
  if (it == memory.texts.end()) return std::nullopt;
  return it->second;
}

std::string ShownString(const TShownText& text) {
  return renderer ? renderer(text) : text.German();
}

void SetShownTextRenderer(ShownTextRenderer shown) {
  renderer = shown;
}

}  // namespace varnex
