#include "IniSettings.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <thread>
#include <vector>

#include "Cp1252.h"
#include "misc_functions.h"

namespace varnex {

namespace {

// QSettings' character classes of its INI reader.
bool IsIniSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}
bool IsIniSpecial(char c) {
  return c == '\n' || c == '\r' || c == '"' || c == ';' || c == '=' || c == '\\';
}

// One logical line: leading blanks and comment lines skipped, continued over escaped line ends
// and quoted line ends, ended before an unquoted ';'. equalsPos: the first unquoted '=' or npos.
bool ReadIniLine(std::string_view d, size_t& pos, size_t& lineStart, size_t& lineLen,
                 size_t& equalsPos) {
  const size_t n = d.size();
  bool inQuotes = false;
  equalsPos = std::string_view::npos;
  lineStart = pos;
  while (lineStart < n && IsIniSpace(d[lineStart])) ++lineStart;
  size_t i = lineStart;
  while (i < n) {
    char ch = d[i];
    while (!IsIniSpecial(ch)) {
      if (++i == n) goto done;
      ch = d[i];
    }
    ++i;
    if (ch == '=') {
      if (!inQuotes && equalsPos == std::string_view::npos) equalsPos = i - 1;
    } else if (ch == '\n' || ch == '\r') {
      if (i == lineStart + 1) {
        ++lineStart;
      } else if (!inQuotes) {
        --i;
        goto done;
      }
    } else if (ch == '\\') {
      if (i < n) {
        const char c = d[i++];
        if (i < n && ((c == '\n' && d[i] == '\r') || (c == '\r' && d[i] == '\n'))) ++i;
      }
    } else if (ch == '"') {
      inQuotes = !inQuotes;
    } else {  // ';'
      if (i == lineStart + 1) {
        while (i < n && d[i] != '\n' && d[i] != '\r') ++i;
        while (i < n && IsIniSpace(d[i])) ++i;
        lineStart = i;
      } else if (!inQuotes) {
        --i;
        goto done;
      }
    }
  }
done:
  pos = i;
  lineLen = i - lineStart;
  return lineLen > 0;
}

std::string_view TrimAscii(std::string_view s) {
  const auto space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return s;
}

// "%XX", "%UXXXX" and "\" (for "/") in a key or section name.
std::string UnescapeKey(std::string_view key) {
  std::string out;
  for (size_t i = 0; i < key.size();) {
    const char c = key[i];
    if (c == '\\') {
      out += '/';
      ++i;
      continue;
    }
    if (c != '%' || i + 1 == key.size()) {
      out += c;
      ++i;
      continue;
    }
    size_t first = i + 1, digits = 2;
    if (key[first] == 'U') {
      ++first;
      digits = 4;
    }
    uint32_t value = 0;
    bool ok = first + digits <= key.size();
    for (size_t k = 0; ok && k < digits; ++k) {
      const int v = HexDigitValue(key[first + k]);
      ok = v >= 0;
      value = value * 16 + static_cast<uint32_t>(std::max(v, 0));
    }
    if (!ok) {
      out += '%';
      ++i;
      continue;
    }
    AppendUtf8(out, value);
    i = first + digits;
  }
  return out;
}

// One UTF-8 sequence (U+FFFD and one byte when it is malformed).
char32_t DecodeOne(std::string_view s, size_t* length) {
  const auto lead = static_cast<unsigned char>(s[0]);
  const size_t extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
  char32_t cp = extra == 3 ? lead & 0x07 : extra == 2 ? lead & 0x0F : lead & 0x1F;
  *length = 1;
  if (extra == 0 || lead >= 0xF8 || s.size() <= extra) return 0xFFFD;
  for (size_t k = 1; k <= extra; ++k) {
    const auto c = static_cast<unsigned char>(s[k]);
    if ((c & 0xC0) != 0x80) return 0xFFFD;
    cp = (cp << 6) | (c & 0x3F);
  }
  *length = extra + 1;
  return cp;
}

std::string EscapeKey(const std::string& key) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (size_t i = 0; i < key.size();) {
    const unsigned char c = static_cast<unsigned char>(key[i]);
    if (c == '/') {
      out += '\\';
    } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '-' || c == '.') {
      out += static_cast<char>(c);
    } else if (c < 0x80) {
      out += {'%', hex[c >> 4], hex[c & 0xF]};
    } else {
      // A character beyond ASCII: its code as %XX (up to U+00FF) or %UXXXX per UTF-16 unit.
      size_t length = 1;
      const char32_t cp = DecodeOne(std::string_view(key).substr(i), &length);
      auto unit = [&](uint32_t u) {
        if (u <= 0xFF) {
          out += {'%', hex[u >> 4], hex[u & 0xF]};
        } else {
          out += "%U";
          for (int shift = 12; shift >= 0; shift -= 4) out += hex[(u >> shift) & 0xF];
        }
      };
      if (cp > 0xFFFF) {
        unit(0xD800 + ((cp - 0x10000) >> 10));
        unit(0xDC00 + ((cp - 0x10000) & 0x3FF));
      } else {
        unit(cp);
      }
      i += length;
      continue;
    }
    ++i;
  }
  return out;
}

// A value text that reads the same when other lines follow it: a backslash that escapes the end
// of the file, or a quote left open there, would otherwise swallow the next line.
std::string Standalone(std::string_view raw) {
  std::string out(raw);
  bool quoted = false;
  for (size_t i = 0; i < out.size(); ++i) {
    if (out[i] == '\\') {
      if (i + 1 == out.size()) {
        out.pop_back();
        break;
      }
      ++i;
    } else if (out[i] == '"') {
      quoted = !quoted;
    }
  }
  if (quoted) out += '"';
  return out;
}

struct Unescaped {
  std::string text;
  size_t items = 1;  // more than one: a list
};

void ChopTrailingBlanks(std::string& s, size_t limit) {
  while (s.size() > limit && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
}

// QSettings' reading of a value text: quotes, escapes (a \x or octal escape takes every digit
// that follows, as a 16-bit code), ',' outside quotes makes a list, unquoted blanks at the ends
// dropped.
Unescaped UnescapeValue(std::string_view s) {
  Unescaped r;
  bool inQuotes = false, quoted = false;
  size_t i = 0;
  const auto skipBlanks = [&] {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  };
  skipBlanks();
  size_t chopLimit = 0;
  while (i < s.size()) {
    const char c = s[i];
    if (c == '\\') {
      if (++i >= s.size()) break;
      const char e = s[i++];
      static const char codes[][2] = {{'a', '\a'}, {'b', '\b'},  {'f', '\f'}, {'n', '\n'},
                                      {'r', '\r'}, {'t', '\t'},  {'v', '\v'}, {'"', '"'},
                                      {'?', '?'},  {'\'', '\''}, {'\\', '\\'}};
      bool named = false;
      for (const auto& code : codes) {
        if (e == code[0]) {
          r.text += code[1];
          named = true;
        }
      }
      if (!named) {
        const bool hex = e == 'x' && i < s.size() && HexDigitValue(s[i]) >= 0;
        const bool octal = e >= '0' && e <= '7';
        if (hex || octal) {
          uint16_t value = octal ? static_cast<uint16_t>(e - '0') : 0;
          while (i < s.size() && (hex ? HexDigitValue(s[i]) >= 0 : s[i] >= '0' && s[i] <= '7')) {
            value = static_cast<uint16_t>(hex ? (value << 4) + HexDigitValue(s[i])
                                              : (value << 3) + (s[i] - '0'));
            ++i;
          }
          AppendUtf8(r.text, value);
        } else if (e == 'x') {
          if (i >= s.size()) break;
        } else if ((e == '\n' || e == '\r') && i < s.size() && (s[i] == '\n' || s[i] == '\r') &&
                   s[i] != e) {
          ++i;  // an escaped CR LF or LF CR
        }
      }
      chopLimit = r.text.size();
    } else if (c == '"') {
      ++i;
      quoted = true;
      inQuotes = !inQuotes;
      if (!inQuotes) {
        skipBlanks();
        chopLimit = r.text.size();
      }
    } else if (c == ',' && !inQuotes) {
      if (!quoted) ChopTrailingBlanks(r.text, chopLimit);
      ++r.items;
      r.text.clear();  // only a single string is ever handed on
      quoted = false;
      ++i;
      skipBlanks();
      chopLimit = 0;
    } else {
      size_t j = i + 1;
      while (j < s.size() && s[j] != '\\' && s[j] != '"' && s[j] != ',') ++j;
      r.text.append(s.substr(i, j - i));
      i = j;
    }
  }
  if (!quoted) ChopTrailingBlanks(r.text, chopLimit);
  return r;
}

bool StartsWith(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

// What QSettings keeps its values in: text read without a lock (it replaces files whole), at most
// this much of a regular file.
constexpr size_t MaxSettingsBytes = 1 << 20;

bool ReadSettingsFile(const std::string& path, std::string& text, std::string* errorText) {
  text.clear();
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return true;  // no settings yet
    if (errorText) *errorText = path + ": " + ErrnoText(errno);
    return false;
  }
  struct stat st {};
  bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  if (!ok && errorText) *errorText = path + " is no regular file";
  char buffer[8192];
  while (ok) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n < 0 && errorText) *errorText = path + ": " + ErrnoText(errno);
      ok = n == 0;
      break;
    }
    text.append(buffer, static_cast<size_t>(n));
    if (text.size() > MaxSettingsBytes) {
      if (errorText) *errorText = path + " is larger than 1 MiB";
      ok = false;
    }
  }
  close(fd);
  return ok;
}

// QLockFile's protocol on "<file>.lock", so that QSettings in the windows and varnexctl never
// write over each other: the lock file is made exclusively and held with flock while it exists;
// its lines name the holder (pid, program, host, machine and boot id). A lock whose holder is gone
// (same host, process ended or another program) or that is older than 30 s is stale, and is
// removed only when no one holds its flock.
class SettingsLock {
 public:
  static constexpr int WaitMs = 10000;
  static constexpr int StaleSeconds = 30;

  explicit SettingsLock(std::string path) : path_(std::move(path)) {}
  ~SettingsLock() {
    if (fd_ >= 0) {
      unlink(path_.c_str());
      close(fd_);
    }
  }
  SettingsLock(const SettingsLock&) = delete;
  SettingsLock& operator=(const SettingsLock&) = delete;

  bool Acquire(std::string* errorText) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(WaitMs);
    int pauseMs = 1;
    for (;;) {
      fd_ = open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
      if (fd_ >= 0) {
        const std::string info = Info();
        if (flock(fd_, LOCK_EX | LOCK_NB) == 0 &&
            write(fd_, info.data(), info.size()) == static_cast<ssize_t>(info.size()))
          return true;
        const int e = errno;
        unlink(path_.c_str());
        close(fd_);
        fd_ = -1;
        if (errorText) *errorText = path_ + ": " + ErrnoText(e);
        return false;
      }
      if (errno != EEXIST) {
        if (errorText) *errorText = path_ + ": " + ErrnoText(errno);
        return false;
      }
      if (IsStale() && RemoveStale()) continue;
      if (std::chrono::steady_clock::now() >= end) {
        if (errorText)
          *errorText = "the settings are locked by another program (lock file " + path_ + ")";
        return false;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
      pauseMs = std::min(pauseMs * 2, 50);
    }
  }

 private:
  static std::string FirstLine(const char* file) {
    std::string text;
    ReadFileBytes(file, text);
    return text.substr(0, text.find('\n'));
  }
  static std::string HostName() {
    char host[256] = {};
    gethostname(host, sizeof host - 1);
    return host;
  }
  static std::string ProcessName(pid_t pid) {
    char exe[PATH_MAX];
    const std::string link = "/proc/" + std::to_string(pid) + "/exe";
    const ssize_t n = readlink(link.c_str(), exe, sizeof exe - 1);
    if (n <= 0) return {};
    std::string name(exe, static_cast<size_t>(n));
    return name.substr(name.rfind('/') + 1);
  }
  static std::string Info() {
    std::string machine = FirstLine("/etc/machine-id");
    return std::to_string(getpid()) + "\n" + ProcessName(getpid()) + "\n" + HostName() + "\n" +
           machine + "\n" + FirstLine("/proc/sys/kernel/random/boot_id") + "\n";
  }

  bool IsStale() const {
    const int fd = open(path_.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT;
    struct stat st {};
    char buffer[512] = {};
    ssize_t n = -1;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) n = read(fd, buffer, sizeof buffer - 1);
    close(fd);
    if (n < 0) return false;
    std::vector<std::string> lines;
    std::string text(buffer, static_cast<size_t>(n));
    for (size_t start = 0; start < text.size();) {
      const size_t end = std::min(text.find('\n', start), text.size());
      lines.push_back(text.substr(start, end - start));
      start = end + 1;
    }
    if (lines.size() >= 3) {
      char* end = nullptr;
      const long pid = std::strtol(lines[0].c_str(), &end, 10);
      if (*end == '\0' && pid > 0 && (lines[2].empty() || lines[2] == HostName())) {
        if (kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) return true;
        const std::string name = ProcessName(static_cast<pid_t>(pid));
        if (!lines[1].empty() && !name.empty() && name != lines[1]) return true;
      }
    }
    return std::time(nullptr) - st.st_mtime > StaleSeconds;
  }

  bool RemoveStale() const {
    const int fd = open(path_.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT;
    const bool removed = flock(fd, LOCK_EX | LOCK_NB) == 0 && unlink(path_.c_str()) == 0;
    close(fd);
    return removed;
  }

  std::string path_;
  int fd_ = -1;
};

// The file a write lands in: a symbolic link's target, as QSaveFile writes through it.
std::string WriteTarget(const std::string& path) {
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  char* real = realpath(path.c_str(), nullptr);
  if (!real) return path;
  std::string target = real;
  std::free(real);
  return target;
}

// Every missing folder of the path, private to the user.
bool MakeFolders(const std::string& folder) {
  for (size_t end = folder.find('/', 1);; end = folder.find('/', end + 1)) {
    const std::string part = folder.substr(0, end);
    if (!part.empty() && mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (end == std::string::npos) return true;
  }
}

// A key as QSettings looks it up: no empty parts between slashes, none at either end.
std::string NormalizedKey(const std::string& key) {
  std::string out;
  for (const char c : key)
    if (c != '/' || (!out.empty() && out.back() != '/')) out += c;
  if (!out.empty() && out.back() == '/') out.pop_back();
  return out;
}

}  // namespace

std::map<std::string, std::string> ParseIni(std::string_view text) {
  if (StartsWith(text, "\xEF\xBB\xBF")) text.remove_prefix(3);
  struct Entry {
    std::string section;
    size_t order;
    std::string key, value;
  };
  std::vector<Entry> entries;
  std::string section;
  size_t pos = 0, lineStart = 0, lineLen = 0, equalsPos = 0;
  while (ReadIniLine(text, pos, lineStart, lineLen, equalsPos)) {
    const std::string_view line = text.substr(lineStart, lineLen);
    if (line.front() == '[') {
      const size_t close = line.find(']');
      std::string name(
          TrimAscii(close == std::string_view::npos ? line.substr(1) : line.substr(1, close - 1)));
      std::string lower = name;
      std::transform(lower.begin(), lower.end(), lower.begin(),
                     [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
      if (lower == "general")
        section.clear();
      else if (lower == "%general")
        section = name.substr(1) + "/";
      else
        section = UnescapeKey(name) + "/";
      continue;
    }
    if (equalsPos == std::string_view::npos) continue;
    const std::string key =
        section + UnescapeKey(TrimAscii(text.substr(lineStart, equalsPos - lineStart)));
    entries.push_back(
        {section, entries.size(), key,
         std::string(text.substr(equalsPos + 1, lineStart + lineLen - equalsPos - 1))});
  }
  // QSettings takes the groups in the order of their names, each group's lines in file order;
  // of duplicates the one taken last stays.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const Entry& a, const Entry& b) { return a.section < b.section; });
  std::map<std::string, std::string> keys;
  for (auto& e : entries) keys[e.key] = std::move(e.value);
  return keys;
}

std::string FormatIni(const std::map<std::string, std::string>& keys) {
  // Group "" ([General]) first, then the others by name; keys in order within each.
  std::map<std::string, std::map<std::string, std::string>> groups;
  for (const auto& [key, value] : keys) {
    const size_t slash = key.find('/');
    if (slash == std::string::npos)
      groups[""][key] = value;
    else
      groups[key.substr(0, slash)][key.substr(slash + 1)] = value;
  }
  std::string out;
  for (const auto& [group, entries] : groups) {
    if (!out.empty()) out += '\n';
    std::string lower = group;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const std::string escaped = EscapeKey(group);
    out += escaped.empty()      ? "[General]\n"
           : lower == "general" ? "[%General]\n"
                                : "[" + escaped + "]\n";
    for (const auto& [key, value] : entries)
      out += EscapeKey(key) + "=" +
             Standalone(value.substr(value.find_first_not_of(" \t") == std::string::npos
                                         ? value.size()
                                         : value.find_first_not_of(" \t"))) +
             "\n";
  }
  return out;
}

std::optional<std::string> IniUnescapeValue(std::string_view raw) {
  Unescaped u = UnescapeValue(raw);
  if (u.items > 1) return std::string();  // a list: no text of its own
  const std::string& s = u.text;
  if (!s.empty() && s.front() == '@') {
    if (s.back() == ')') {
      if (StartsWith(s, "@ByteArray(")) return s.substr(11, s.size() - 12);
      if (StartsWith(s, "@String(")) return s.substr(8, s.size() - 9);
      if (StartsWith(s, "@Rect(") || StartsWith(s, "@Size(") || StartsWith(s, "@Point("))
        return std::string();
      if (StartsWith(s, "@Variant(") || StartsWith(s, "@DateTime(") || s == "@Invalid()")
        return std::nullopt;  // binary forms of other programs' values
    }
    if (StartsWith(s, "@@")) return s.substr(1);
  }
  return std::move(u.text);
}

std::string IniEscapeValue(const std::string& text) {
  // QSettings wraps a string with a NUL in "@String(...)" and marks one that starts with '@' by
  // doubling it.
  const std::string value = text.find('\0') != std::string::npos   ? "@String(" + text + ")"
                            : !text.empty() && text.front() == '@' ? "@" + text
                                                                   : text;
  std::string out;
  bool quote = false, escapeNextIfHex = false;
  static const char* hex = "0123456789abcdef";
  for (const char c : value) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (c == ';' || c == ',' || c == '=') quote = true;
    // After a \x or \0 escape a hexadecimal digit would be read as part of it.
    if (escapeNextIfHex && HexDigitValue(c) >= 0) {
      out += "\\x";
      if (u >= 16) out += hex[u >> 4];
      out += hex[u & 0xF];
      continue;
    }
    escapeNextIfHex = false;
    switch (c) {
      case '\0':
        out += "\\0";
        escapeNextIfHex = true;
        break;
      case '\a':
        out += "\\a";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\v':
        out += "\\v";
        break;
      case '"':
      case '\\':
        out += '\\';
        out += c;
        break;
      default:
        if (u <= 0x1F) {
          out += "\\x";
          if (u >= 16) out += hex[u >> 4];
          out += hex[u & 0xF];
          escapeNextIfHex = true;
        } else {
          out += c;
        }
    }
  }
  if (quote || (!out.empty() && (out.front() == ' ' || out.back() == ' '))) out = "\"" + out + "\"";
  return out;
}

std::optional<int> IniIntValue(const std::string& text) {
  const std::string_view t = TrimAscii(text);
  if (t.empty()) return std::nullopt;
  size_t i = t.front() == '+' || t.front() == '-' ? 1 : 0;
  if (i == t.size()) return std::nullopt;
  for (size_t k = i; k < t.size(); ++k)
    if (!IsDigit(t[k])) return std::nullopt;
  errno = 0;
  const long long value = std::strtoll(std::string(t).c_str(), nullptr, 10);
  if (errno == ERANGE) return std::nullopt;
  return static_cast<int>(static_cast<uint32_t>(static_cast<unsigned long long>(value)));
}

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
  std::string text;
  if (!ReadSettingsFile(FilePath(scope), text, nullptr)) return std::nullopt;
  const auto keys = ParseIni(text);
  const auto found = keys.find(NormalizedKey(name));
  if (found == keys.end()) return std::nullopt;
  return IniUnescapeValue(found->second);
}

std::optional<int> IniSettingsStore::ReadInt(SettingsScope scope, const std::string& name) {
  const auto text = ReadString(scope, name);
  return text ? IniIntValue(*text) : std::nullopt;
}

void IniSettingsStore::WriteString(SettingsScope scope, const std::string& name,
                                   const std::string& value) {
  lastError_.clear();
  if (configDir_.empty()) {
    lastError_ = "no configuration folder (neither XDG_CONFIG_HOME nor HOME is set)";
    return;
  }
  const std::string path = FilePath(scope);
  const std::string folder = path.substr(0, path.rfind('/'));
  if (!MakeFolders(folder)) {
    lastError_ = "cannot create the folder " + folder + ": " + ErrnoText(errno);
    return;
  }
  SettingsLock lock(path + ".lock");
  if (!lock.Acquire(&lastError_)) {
    lastError_ = "cannot lock " + lastError_;
    return;
  }
  const std::string target = WriteTarget(path);
  std::string text;
  if (!ReadSettingsFile(target, text, &lastError_)) {
    lastError_ = "cannot read " + lastError_;
    return;
  }
  auto keys = ParseIni(text);
  keys[NormalizedKey(name)] = IniEscapeValue(value);
  struct stat st {};
  const mode_t mode = stat(target.c_str(), &st) == 0 ? st.st_mode & 07777 : 0600;
  // The new file is private from its first byte; an existing one gets its mode back.
  const mode_t mask = umask(077);
  const bool written = WriteFileAtomic(target, FormatIni(keys), &lastError_);
  umask(mask);
  if (!written) {
    lastError_ = "cannot write " + lastError_;
    return;
  }
  if (mode != 0600 && chmod(target.c_str(), mode) != 0)
    lastError_ = "cannot keep the mode of " + target + ": " + ErrnoText(errno);
}

void IniSettingsStore::WriteInt(SettingsScope scope, const std::string& name, int value) {
  WriteString(scope, name, std::to_string(value));
}

}  // namespace varnex
