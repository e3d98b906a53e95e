/*
 * Loads an INI voice catalogue into process-wide tables: categories from the Kategorien section,
 * each category's samples from the section named by that category's value, the short-pause id from
 * the generic section, and fixed messages from FIXMSGS. The tables are used from index 1, so a
 * finder result of 0 means not found. Every load starts from a cleared catalogue; an aborted load
 * leaves whatever was read up to that point. Errors go through one LoadErrors per load, which
 * shows only the first ordinary report but every invalid number and every duplicate text.
 */
#include "VoiceCatalogue.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>

#include "Host.h"
#include "IniFile.h"

namespace varnex {

// Entries 1..SampleCount are used; the extra slot lets the position equal the index that
// FindSampleById returns.
std::array<TAlarm_struct, MaxCatalogueEntries + 1> Samples;
int32_t SampleCount = 0;
std::array<std::string, MaxCatalogueEntries + 1> CategoryNames;
// 1 where the category's key name occurs in the generic sichtbar value.
std::array<uint8_t, MaxCatalogueEntries + 1> CategoryVisible{};
int32_t CategoryCount = 0;
int32_t ShortPauseId = DefaultShortPauseId;
std::vector<TFixNachricht> FixMessages;
uint16_t FixMessageCount = 0;
uint16_t FixMessageLength = 0;
int32_t FixMessageBytes = 0;

namespace {

constexpr std::string_view CategoriesSection = "Kategorien";
constexpr std::string_view GenericSection = "generic";
constexpr std::string_view FixMessagesSection = "FIXMSGS";
constexpr std::string_view CategoryKeyPrefix = "kategorie";
constexpr std::string_view SampleKeyPrefix = "sample_";
constexpr std::string_view SyntaxErrorText = "Syntax Error in INI File, Section 'Kategorien'! ";

// One load's error state: only the first reported error is shown.
class LoadErrors {
 public:
  // Later reports are not shown, but they still mark the load as failed.
  void Report(const std::string& text) {
    if (!failed_) MessageBox(text, CatalogueCaption, MsgIcon::Error);
    failed_ = true;
  }
  // Shown whatever was reported before (duplicates, the aborting number).
  void ReportAlways(const std::string& text) {
    MessageBox(text, CatalogueCaption, MsgIcon::Error);
    failed_ = true;
  }
  bool Failed() const { return failed_; }

 private:
  bool failed_ = false;
};

// A whole decimal integer with an optional sign, as a 32-bit value; nothing otherwise.
std::optional<int32_t> ParseInteger(std::string_view s) {
  // The magnitude may reach INT32_MAX + 1 in the loop so that "-2147483648" parses; "2147483648"
  // is rejected after the sign is applied. A lone sign or an empty string fails the digit check.
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  if (!IsDecimalNumber(s)) return std::nullopt;
  int64_t value = 0;
  for (char c : s) {
    value = value * 10 + (c - '0');
    if (value > int64_t{INT32_MAX} + 1) return std::nullopt;
  }
  if (negative) value = -value;
  if (value > INT32_MAX) return std::nullopt;
  return static_cast<int32_t>(value);
}

// The decimal digits' value modulo 2^bits (the digits are known to be decimal).
uint32_t LowBits(std::string_view digits, int bits) {
  // Reducing at every step keeps the sum small: with 16 bits, "70000" goes 7, 70, 700, 7000, then
  // 70000 % 65536 = 4464.
  const uint32_t modulus = 1u << bits;
  uint32_t value = 0;
  for (char c : digits) value = (value * 10 + static_cast<uint32_t>(c - '0')) % modulus;
  return value;
}

std::string InvalidIntegerText(std::string_view value, std::string_view section,
                               std::string_view key) {
  return "'" + std::string(value) + "' ist keine gültige ganze Zahl (Abschnitt '" +
         std::string(section) + "', Eintrag '" + std::string(key) +
         "'). Der Katalog wurde nur bis hierhin gelesen!";
}

void ClearCatalogue() {
  std::fill(Samples.begin(), Samples.end(), TAlarm_struct{});
  std::fill(CategoryNames.begin(), CategoryNames.end(), std::string());
  CategoryVisible.fill(0);
  SampleCount = 0;
  CategoryCount = 0;
  ShortPauseId = DefaultShortPauseId;
  FixMessages.clear();
  FixMessageCount = 0;
  FixMessageLength = 0;
  FixMessageBytes = 0;
}

// The samples of one category section. False when a sample number is no integer (the load
// ends there).
bool ReadCategorySamples(const IniFile& ini, int category, std::set<std::string>& textsSeen,
                         LoadErrors& errors) {
  // A category's value names the section that holds its samples.
  const std::string& section = CategoryNames[static_cast<size_t>(category)];
  for (const auto& [key, value] : ini.ReadSectionValues(section)) {
    if (!StartsWithTextAscii(key, SampleKeyPrefix)) {
      errors.Report(std::string(SyntaxErrorText));
      continue;
    }
    const std::string_view digits = std::string_view(key).substr(SampleKeyPrefix.size());
    const auto number = ParseInteger(digits);
    // A key such as "sample_x" aborts the whole load, with a message shown whatever was reported
    // before.
    if (!number) {
      errors.ReportAlways(InvalidIntegerText(digits, section, key));
      return false;
    }
    // Numbers of zero or less, and those above MaxSampleKeyNumber, are skipped silently; only the
    // range between the two limits is reported.
    if (*number <= 0 || *number > MaxSampleKeyNumber) continue;
    if (*number > MaxCatalogueEntries) {
      errors.Report("Sample-Nummer " + std::to_string(*number) + " im Abschnitt '" + section +
                    "' ist zu groß: Sample-Nummern gehen von 1 bis 255. '" + key +
                    "' wird übergangen!");
      continue;
    }
    // continue rather than break: later keys are still scanned, so a later non-integer number
    // still aborts the load.
    if (SampleCount >= MaxCatalogueEntries) {
      errors.Report("Zu viele Samples: der Katalog fasst höchstens 255. '" + key +
                    "' im Abschnitt '" + section + "' und alle folgenden werden übergangen!");
      continue;
    }
    // Pre-increment puts the first sample at index 1, keeping slot 0 unused.
    TAlarm_struct& sample = Samples[static_cast<size_t>(++SampleCount)];
    sample.id = static_cast<uint8_t>(*number);
    sample.category = static_cast<uint8_t>(category);
    // The value splits at its first comma into text and file name; without a comma the text stays
    // empty, so a second sample without a text is also reported as used twice.
    const size_t comma = value.find(',');
    if (comma == std::string::npos) {
      sample.filename = value;
    } else {
      sample.text = value.substr(0, comma);
      sample.filename = value.substr(comma + 1);
    }
    // Every duplicate is shown, whatever was reported before.
    if (!textsSeen.insert(sample.text).second)
      errors.ReportAlways("Syntax Error in INI File : '" + sample.text + "' used twice!");
  }
  return true;
}

// Parses one [FIXMSGS] value into `message`, marking the samples it speaks. False at the first
// entry that is empty, holds anything but digits and blanks, or names no possible sample id.
bool ParseFixMessageList(std::string_view value, TFixNachricht& message) {
  // An empty value leaves the list all zeros and counts as success.
  if (value.empty()) return true;
  size_t stored = 0;
  std::string entry;
  // Running to i == size flushes the last entry. Blanks are dropped anywhere, so "1 2" reads as
  // 12, while an empty entry in "1,,2" fails the digit check.
  for (size_t i = 0; i <= value.size(); ++i) {
    if (i < value.size() && value[i] != ',') {
      if (value[i] != ' ') entry += value[i];
      continue;
    }
    if (!IsDecimalNumber(entry)) return false;
    // An id above 255 would wrap onto another sample.
    uint32_t id = 0;
    // Clamping keeps a long digit string from overflowing; the clamped value then fails the range
    // check.
    for (char c : entry)
      id = std::min<uint32_t>(id * 10 + static_cast<uint32_t>(c - '0'), MaxCatalogueEntries + 1);
    if (id > MaxCatalogueEntries || stored >= message.nachricht.size()) return false;
    message.nachricht[stored++] = static_cast<uint8_t>(id);
    // An id that no sample has is still stored but marks nothing.
    if (const uint8_t index = FindSampleById(static_cast<uint8_t>(id)))
      Samples[index].in_fix_message = 1;
    entry.clear();
  }
  return true;
}

void ReadFixMessages(const IniFile& ini, LoadErrors& errors) {
  const auto entries = ini.ReadSectionValues(FixMessagesSection);
  size_t longest = 0;
  // Entries per message are commas + 1, so an empty value counts as one.
  for (const auto& entry : entries)
    longest = std::max<size_t>(
        longest,
        static_cast<size_t>(std::count(entry.second.begin(), entry.second.end(), ',')) + 1);
  // Example: three messages, the longest with 4 entries, give length 5 and (5 + 2) * 3 = 21 bytes.
  const int64_t length = static_cast<int64_t>(longest) + 1;
  const int64_t bytes = (length + 2) * static_cast<int64_t>(entries.size());
  // The stored figures are clamped; the checks below use the unclamped ones.
  FixMessageCount = static_cast<uint16_t>(std::min<size_t>(entries.size(), UINT16_MAX));
  FixMessageLength = static_cast<uint16_t>(std::min<int64_t>(length, UINT16_MAX));
  FixMessageBytes = static_cast<int32_t>(std::min<int64_t>(bytes, INT32_MAX));

  // Zero bytes only when the section has no entries.
  if (bytes == 0) {
    errors.Report("keine Fixnachrichten definiert ?!?");
    return;
  }
  // Only the first key with the longest list is named.
  if (longest > MaxFixMessageEntries) {
    for (const auto& [key, value] : entries) {
      const auto count = static_cast<size_t>(std::count(value.begin(), value.end(), ',')) + 1;
      if (count == longest) {
        errors.Report("Fixnachricht '" + key + "' hat " + std::to_string(count) +
                      " Einträge, höchstens 255 sind möglich!");
        break;
      }
    }
    return;
  }
  if (bytes > FixMessageAreaBytes) {
    errors.Report("zu viel speicher fur die fixnachrichten benötigt!");
    return;
  }

  FixMessages.assign(entries.size(), TFixNachricht{0, std::vector<uint8_t>(FixMessageLength, 0)});
  for (size_t i = 0; i < entries.size(); ++i) {
    const auto& [key, value] = entries[i];
    // "msg_12" gives "12", a key without an underscore is read whole, and a non-decimal number
    // leaves the slot zeroed.
    const size_t underscore = key.find('_');
    const std::string_view number = underscore == std::string::npos
                                        ? std::string_view(key)
                                        : std::string_view(key).substr(underscore + 1);
    if (!IsDecimalNumber(number)) continue;  // stays number 0 with an all-zero list
    // Ids wrap modulo 65536, so "70000" becomes 4464.
    FixMessages[i].fixnachricht_id = static_cast<uint16_t>(LowBits(number, 16));
    // On a parse error the entries stored before the error stay in the message.
    if (!ParseFixMessageList(value, FixMessages[i])) errors.Report("Error at " + key + "!");
  }
}

}  // namespace

bool LoadVoiceCatalogue(const std::string& path) {
  ClearCatalogue();
  std::error_code ec;
  // A missing file returns false without a message, after the catalogue has been cleared.
  if (!std::filesystem::exists(path, ec)) return false;

  LoadErrors errors;
  IniFile ini;
  std::string reason;
  if (!ini.Load(path, &reason)) {
    errors.Report("Die Datei '" + path + "' kann nicht gelesen werden: " + reason);
    return false;
  }

  // Substring matching: a value of "kategorie12" also marks category 1 visible.
  const std::string visible = ini.ReadString(GenericSection, "sichtbar", "kategorie1");
  std::set<std::string> textsSeen;
  // Categories are numbered by the order of their keys, not by the digits in the key names.
  for (const auto& [key, value] : ini.ReadSectionValues(CategoriesSection)) {
    if (!StartsWithTextAscii(key, CategoryKeyPrefix)) {
      errors.Report(std::string(SyntaxErrorText));
      continue;
    }
    if (CategoryCount >= MaxCatalogueEntries) {
      errors.Report("Zu viele Kategorien: der Katalog fasst höchstens 255. '" + key +
                    "' und alle folgenden werden übergangen!");
      break;
    }
    const int n = ++CategoryCount;
    if (visible.find(std::string(CategoryKeyPrefix) + std::to_string(n)) != std::string::npos)
      CategoryVisible[static_cast<size_t>(n)] = 1;
    CategoryNames[static_cast<size_t>(n)] = value;
    // Each category's samples are read right after it, so SampleCount runs on across categories.
    if (!ReadCategorySamples(ini, n, textsSeen, errors)) return false;
  }

  const std::string shortPause =
      ini.ReadString(GenericSection, "kurzpause", std::to_string(DefaultShortPauseId));
  const auto pauseId = ParseInteger(shortPause);
  if (!pauseId) {
    errors.ReportAlways(InvalidIntegerText(shortPause, GenericSection, "kurzpause"));
    return false;
  }
  // Any integer: 0, or a number no sample has, means that no sample is the short pause.
  ShortPauseId = *pauseId;

  // Read after the samples, so that FindSampleById can mark the samples that the fixed messages
  // use.
  ReadFixMessages(ini, errors);
  // True only if nothing at all was reported, including errors that did not abort the load.
  return !errors.Failed();
}

// Linear scan from 1; with duplicate ids, the first match wins.
uint8_t FindSampleById(uint8_t id) {
  for (int i = 1; i <= SampleCount; ++i)
    if (Samples[static_cast<size_t>(i)].id == id) return static_cast<uint8_t>(i);
  return 0;
}

uint8_t FindSampleByText(std::string_view text) {
  for (int i = 1; i <= SampleCount; ++i)
    if (Samples[static_cast<size_t>(i)].text == text) return static_cast<uint8_t>(i);
  return 0;
}

bool IsShortPause(uint8_t id) {
  // Id 0 never counts even if ShortPauseId is 0, and a negative ShortPauseId matches no id.
  return id != 0 && id == ShortPauseId;
}

bool IsPauseSample(uint8_t id) {
  const uint8_t index = FindSampleById(id);
  // The "pause_" test is case-sensitive, and the short pause is excluded even when its file name
  // matches.
  return index != 0 && Samples[index].filename.find("pause_") != std::string::npos &&
         !IsShortPause(id);
}

bool IsDecimalNumber(std::string_view s) {
  // No sign is allowed, and an empty string is not a number.
  return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace varnex
