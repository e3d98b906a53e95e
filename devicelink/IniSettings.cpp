#include "IniSettings.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "Cp1252.h"
#include "misc_functions.h"

namespace varnex {

namespace {

constexpr const char* GeneralGroup = "[General]";

std::string Trim(const std::string& s) {
  const size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

std::vector<std::string> Lines(const std::string& path) {
  std::string text;
  std::vector<std::string> lines;
  if (!ReadFileBytes(path, text)) return lines;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = std::min(text.find('\n', start), text.size());
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

// Index of the key's line within the [General] group, or of the group's end (negative when the
// group is missing: -1).
struct Place {
  long group = -1;  // line of "[General]"
  long key = -1;    // line of the key
  long end = -1;    // first line after the group
};

Place Find(const std::vector<std::string>& lines, const std::string& name) {
  Place p;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string line = Trim(lines[i]);
    if (!line.empty() && line.front() == '[') {
      if (p.group >= 0 && p.end < 0) p.end = static_cast<long>(i);
      if (line == GeneralGroup && p.group < 0) p.group = static_cast<long>(i);
      continue;
    }
    if (p.group < 0 || p.end >= 0 || p.key >= 0) continue;
    const size_t eq = line.find('=');
    if (eq != std::string::npos && Trim(line.substr(0, eq)) == name) p.key = static_cast<long>(i);
  }
  if (p.group >= 0 && p.end < 0) p.end = static_cast<long>(lines.size());
  return p;
}

}  // namespace

std::string UserConfigDir() {
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) return xdg;
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.config";
  return {};
}

IniSettingsStore::IniSettingsStore(std::string configDir) : configDir_(std::move(configDir)) {
  while (configDir_.size() > 1 && configDir_.back() == '/') configDir_.pop_back();
}

std::string IniSettingsStore::FilePath(SettingsScope scope) const {
  return configDir_ + (scope == SettingsScope::Organisation ? "/Brelmo.conf" : "/Brelmo/Varnex.conf");
}

std::optional<std::string> IniSettingsStore::ReadString(SettingsScope scope,
                                                        const std::string& name) {
  if (configDir_.empty()) return std::nullopt;
  const auto lines = Lines(FilePath(scope));
  const Place p = Find(lines, name);
  if (p.key < 0) return std::nullopt;
  const std::string& line = lines[static_cast<size_t>(p.key)];
  return IniUnescapeValue(Trim(line.substr(line.find('=') + 1)));
}

std::optional<int> IniSettingsStore::ReadInt(SettingsScope scope, const std::string& name) {
  const auto text = ReadString(scope, name);
  if (!text || text->empty()) return std::nullopt;
  errno = 0;
  char* end = nullptr;
  const long value = std::strtol(text->c_str(), &end, 10);
  if (errno || *end || value < INT32_MIN || value > INT32_MAX) return std::nullopt;
  return static_cast<int>(value);
}

void IniSettingsStore::WriteString(SettingsScope scope, const std::string& name,
                                   const std::string& value) {
  lastError_.clear();
  if (configDir_.empty()) {
    lastError_ = "no configuration folder (neither XDG_CONFIG_HOME nor HOME is set)";
    return;
  }
  const std::string path = FilePath(scope);
  auto lines = Lines(path);
  const Place p = Find(lines, name);
  const std::string line = name + "=" + IniEscapeValue(value);
  if (p.key >= 0) {
    lines[static_cast<size_t>(p.key)] = line;
  } else if (p.group >= 0) {
    // After the group's last non-empty line.
    long at = p.end;
    while (at > p.group + 1 && Trim(lines[static_cast<size_t>(at - 1)]).empty()) --at;
    lines.insert(lines.begin() + at, line);
  } else {
    std::vector<std::string> head = {GeneralGroup, line};
    if (!lines.empty()) head.emplace_back();
    lines.insert(lines.begin(), head.begin(), head.end());
  }
  std::string text;
  for (const auto& l : lines) text += l + "\n";
  const auto folder = std::filesystem::path(path).parent_path();
  std::error_code ec;
  if (!std::filesystem::create_directories(folder, ec) && ec) {
    lastError_ = "cannot create the folder " + folder.string() + ": " + ec.message();
    return;
  }
  if (!WriteFileAtomic(path, text, &lastError_)) lastError_ = "cannot write " + lastError_;
}

void IniSettingsStore::WriteInt(SettingsScope scope, const std::string& name, int value) {
  WriteString(scope, name, std::to_string(value));
}

std::string IniEscapeValue(const std::string& value) {
  std::string out;
  const bool quote = !value.empty() && (value.front() == ' ' || value.back() == ' ' ||
                                        value.find_first_of(",;=") != std::string::npos);
  if (!value.empty() && value.front() == '@') out += '@';
  for (char c : value) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '"': out += "\\\""; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\0': out += "\\0"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          static const char* hex = "0123456789abcdef";
          out += "\\x";
          out += hex[(c >> 4) & 0xF];
          out += hex[c & 0xF];
        } else {
          out += c;
        }
    }
  }
  return quote ? "\"" + out + "\"" : out;
}

std::optional<std::string> IniUnescapeValue(const std::string& raw) {
  std::string out;
  bool quoted = false;
  for (size_t i = 0; i < raw.size(); ++i) {
    const char c = raw[i];
    if (c == '"') {
      quoted = !quoted;
      continue;
    }
    if (c == ',' && !quoted) return std::nullopt;  // a list to QSettings
    if (c == ';' && !quoted) break;                  // a comment
    if (c != '\\' || i + 1 == raw.size()) {
      out += c;
      continue;
    }
    const char e = raw[++i];
    switch (e) {
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case 'a': out += '\a'; break;
      case 'b': out += '\b'; break;
      case 'f': out += '\f'; break;
      case 'v': out += '\v'; break;
      case '0': out += '\0'; break;
      case 'x': {
        // QSettings writes characters as UTF-16 code units of up to four hexadecimal digits.
        char32_t cp = 0;
        for (size_t n = 0; n < 4 && i + 1 < raw.size() && HexDigitValue(raw[i + 1]) >= 0; ++n)
          cp = cp * 16 + static_cast<char32_t>(HexDigitValue(raw[++i]));
        AppendUtf8(out, cp);
        break;
      }
      default:
        out += e;  // \\ \" \; \, and anything else stand for the character itself
    }
  }
  if (out.rfind("@@", 0) == 0) out.erase(0, 1);
  else if (!out.empty() && out.front() == '@') return std::nullopt;  // @Variant(...) and the like
  // Unquoted text loses its surrounding blanks, as QSettings reads it.
  return out;
}

}  // namespace varnex
