/*
 * Fills "%1" to "%9" in a pattern and, while a window program has switched keeping on, records for
 * each result the pattern and values it came from, so CompositionOf can hand them back for
 * translation. The record is a mutex-guarded map plus a queue of first-insertion order that evicts
 * the oldest text beyond 4096 entries. Joined and Sentences build patterns of placeholders only,
 * so each piece stays a separate value.
 */
#include "TextMark.h"

#include <atomic>
#include <deque>
#include <mutex>
#include <unordered_map>

namespace varnex {

namespace {

// Enough for every line of a long memo; the oldest compositions are forgotten first.
constexpr size_t KeptCompositions = 4096;

struct Kept {
  std::mutex mutex;
  std::unordered_map<std::string, Composition> byText;
  std::deque<std::string> order;
};

Kept& KeptTexts() {
  static Kept kept;
  return kept;
}

std::atomic<bool>& Keeping() {
  static std::atomic<bool> keeping{false};
  return keeping;
}

}  // namespace

std::string FillParts(std::string_view text, const std::vector<std::string>& parts) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // A '%' with a following digit 1 to 9 that has a part is a placeholder; "%0", a digit past the
    // parts or a trailing '%' is copied as is. With parts {"a"}, "%1%2" gives "a%2".
    const bool placeholder = text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '1' &&
                             text[i + 1] <= '9' &&
                             static_cast<size_t>(text[i + 1] - '1') < parts.size();
    if (!placeholder) {
      out += text[i];
      continue;
    }
    out += parts[static_cast<size_t>(text[i + 1] - '1')];
    // Skips the digit; the inserted part is never scanned again, so its own "%1" survives.
    ++i;
  }
  return out;
}

std::string Compose(const char* pattern, const std::vector<std::string>& values) {
  std::string text = FillParts(pattern, values);
  if (!Keeping().load(std::memory_order_relaxed)) return text;
  // A text that is one of its own values would lead a window in a circle.
  for (const std::string& value : values)
    if (value == text) return text;
  Kept& kept = KeptTexts();
  std::lock_guard lock(kept.mutex);
  // Only a new text enters the order queue; composing an existing text again updates its pattern
  // and values without moving it, so eviction follows first insertion.
  if (kept.byText.insert_or_assign(text, Composition{pattern, values}).second) {
    kept.order.push_back(text);
    if (kept.order.size() > KeptCompositions) {
      kept.byText.erase(kept.order.front());
      kept.order.pop_front();
    }
  }
  return text;
}

std::string Joined(const std::vector<std::string>& pieces) {
  // A pattern has nine places; the ninth takes the rest as a join of its own.
  constexpr size_t Places = 9;
  // With 12 pieces the first 8 stay and pieces 9 to 12 are joined on their own into the ninth
  // value, giving the pattern "%1%2…%9".
  if (pieces.size() > Places) {
    std::vector<std::string> first(pieces.begin(), pieces.begin() + Places - 1);
    first.push_back(Joined({pieces.begin() + Places - 1, pieces.end()}));
    return Joined(first);
  }
  std::string pattern;
  for (size_t i = 0; i < pieces.size(); ++i) pattern += "%" + std::to_string(i + 1);
  return Compose(pattern.c_str(), pieces);
}

std::string Sentences(const std::vector<std::string>& sentences) {
  std::vector<std::string> pieces;
  for (const std::string& sentence : sentences) {
    // The blank is a piece of its own, so two sentences give the pattern "%1%2%3" with " " as the
    // middle value.
    if (!pieces.empty()) pieces.push_back(" ");
    pieces.push_back(sentence);
  }
  return Joined(pieces);
}

std::optional<Composition> CompositionOf(const std::string& text) {
  Kept& kept = KeptTexts();
  std::lock_guard lock(kept.mutex);
  const auto it = kept.byText.find(text);
  if (it == kept.byText.end()) return std::nullopt;
  return it->second;
}

void KeepCompositions(bool keep) {
  Keeping().store(keep);
}

}  // namespace varnex
