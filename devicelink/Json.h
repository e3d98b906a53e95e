// A small JSON reader and writer for the command line's machine-readable forms. Numbers are
// kept as the text they were written as; objects keep their member order.
#pragma once

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace varnex {

class JsonValue {
 public:
  enum class Kind { Null, Bool, Number, String, Array, Object };

  JsonValue() = default;
  static JsonValue Bool(bool on);
  static JsonValue Number(long long value);
  static JsonValue String(std::string text);
  static JsonValue Array(std::vector<JsonValue> items = {});
  static JsonValue Object();

  Kind kind() const { return kind_; }
  bool IsNull() const { return kind_ == Kind::Null; }
  bool AsBool() const { return flag_; }
  // The number's text as written ("12", "-3", "1.5e2").
  const std::string& NumberText() const { return text_; }
  // The number when it is a whole number that fits; nothing otherwise.
  std::optional<long long> AsInteger() const;
  const std::string& AsString() const { return text_; }
  const std::vector<JsonValue>& Items() const { return items_; }
  const std::vector<std::pair<std::string, JsonValue>>& Members() const { return members_; }

  void Append(JsonValue item) { items_.push_back(std::move(item)); }
  // Adds a member (objects keep their order; a second member of a name is kept as well).
  void Add(std::string name, JsonValue value) {
    members_.emplace_back(std::move(name), std::move(value));
  }

  // Compact on one line (indent 0) or with members and items on lines of their own.
  std::string Write(int indent = 0) const;

 private:
  friend class JsonParser;
  Kind kind_ = Kind::Null;
  bool flag_ = false;
  std::string text_;  // number text or string
  std::vector<JsonValue> items_;
  std::vector<std::pair<std::string, JsonValue>> members_;
};

// Parses one JSON value (RFC 8259; whitespace around it allowed). Nothing, with the reason and
// position in errorText, when the text is not JSON.
std::optional<JsonValue> ParseJson(std::string_view text, std::string* errorText = nullptr);

// JSON input (a record's fields are a few kilobytes) is read up to this size and no further.
constexpr size_t MaxJsonInput = 1 << 20;

// Reads the whole of `in` into text, stopping at MaxJsonInput bytes: false, with errorText
// naming `what` and the limit, when there is more or it cannot be read.
bool ReadJsonInput(std::FILE* in, const std::string& what, std::string& text,
                   std::string* errorText = nullptr);

// A JSON string literal with its quotes.
std::string JsonQuote(std::string_view utf8);

}  // namespace varnex
