// Text conversions and registry reading for the Windows backend.
#include "Win32.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

namespace varnex {

// The first call passes no buffer and only returns the number of UTF-16 units needed; the second
// fills the string. Empty input returns early, and a failed conversion gives an empty string.
std::wstring Widen(const std::string& text) {
  if (text.empty()) return {};
  const int n =
      MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(n > 0 ? n : 0), L'\0');
  if (n > 0)
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
  return wide;
}

// The same two-pass pattern towards UTF-8; text that fails to convert comes back empty.
std::string Narrow(const std::wstring& text) {
  if (text.empty()) return {};
  const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr,
                                    0, nullptr, nullptr);
  std::string narrow(static_cast<size_t>(n > 0 ? n : 0), '\0');
  if (n > 0)
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), narrow.data(), n,
                        nullptr, nullptr);
  return narrow;
}

std::string GenericPath(const std::wstring& path) {
  std::string text = Narrow(path);
  std::replace(text.begin(), text.end(), '\\', '/');
  return text;
}

std::string EnvPath(const char* name) {
  // The name is passed in UTF-16; a null result (unset) and an empty value both give an empty
  // string.
  const wchar_t* value = _wgetenv(Widen(name).c_str());
  return value && *value ? GenericPath(value) : std::string();
}

std::string Win32ErrorText(DWORD error) {
  wchar_t* buffer = nullptr;
  // FORMAT_MESSAGE_ALLOCATE_BUFFER makes the system allocate the text and store its address
  // through the cast pointer, which is why it is freed with LocalFree.
  const DWORD n = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::wstring text = n && buffer ? std::wstring(buffer, n) : std::wstring();
  if (buffer) LocalFree(buffer);
  // Strips trailing line breaks, blanks and periods, so "Access is denied.\r\n" becomes "Access is
  // denied"; when nothing remains, a fixed German word with the number is returned.
  while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ' ||
                           text.back() == L'.'))
    text.pop_back();
  return text.empty() ? "Fehler " + std::to_string(error) : Narrow(text);
}

RegKey::RegKey(HKEY root, const std::string& path, REGSAM access) {
  error_ = RegOpenKeyExW(root, Widen(path).c_str(), 0, access, &key_);
  // key_ is reset on failure so operator bool reports false, while error_ keeps the status.
  if (error_ != ERROR_SUCCESS) key_ = nullptr;
}

RegKey::~RegKey() {
  if (key_) RegCloseKey(key_);
}

std::optional<std::string> RegKey::String(const std::string& name) const {
  if (!key_) return std::nullopt;
  const std::wstring wname = Widen(name);
  DWORD type = 0, size = 0;
  if (RegQueryValueExW(key_, wname.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
      (type != REG_SZ && type != REG_EXPAND_SZ))
    return std::nullopt;
  // The first query only reads the size in bytes; one extra wide character is reserved for a value
  // stored without a terminator. A 10-byte value gets a buffer of 6 characters.
  std::wstring value(size / sizeof(wchar_t) + 1, L'\0');
  DWORD bytes = static_cast<DWORD>(value.size() * sizeof(wchar_t));
  if (RegQueryValueExW(key_, wname.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(value.data()),
                       &bytes) != ERROR_SUCCESS)
    return std::nullopt;
  // The stored string need not end in a null, and may hold one before its end.
  value.resize(std::min<size_t>(value.size(), bytes / sizeof(wchar_t)));
  if (const size_t end = value.find(L'\0'); end != std::wstring::npos) value.resize(end);
  return Narrow(value);
}

std::optional<DWORD> RegKey::Dword(const std::string& name) const {
  if (!key_) return std::nullopt;
  DWORD type = 0, value = 0, size = sizeof value;
  // Accepts only a REG_DWORD of exactly four bytes; a missing value, another type or another size
  // gives nullopt.
  if (RegQueryValueExW(key_, Widen(name).c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&value),
                       &size) != ERROR_SUCCESS ||
      type != REG_DWORD || size != sizeof value)
    return std::nullopt;
  return value;
}

std::vector<std::pair<std::string, std::string>> RegKey::StringValues() const {
  std::vector<std::pair<std::string, std::string>> values;
  if (!key_) return values;
  for (DWORD i = 0;; ++i) {
    // Value names are at most 16383 characters.
    wchar_t name[16384];
    // length is in characters and is reset each round because the call overwrites it with the
    // name's length.
    DWORD length = static_cast<DWORD>(std::size(name));
    const LONG r = RegEnumValueW(key_, i, name, &length, nullptr, nullptr, nullptr, nullptr);
    if (r == ERROR_NO_MORE_ITEMS) break;
    // An entry that cannot be read is skipped and enumeration continues at the next index;
    // non-string values get "" because String refuses them.
    if (r != ERROR_SUCCESS) continue;
    const std::string narrowName = Narrow(std::wstring(name, length));
    values.emplace_back(narrowName, String(narrowName).value_or(""));
  }
  return values;
}

std::vector<std::string> RegKey::SubkeyNames() const {
  std::vector<std::string> names;
  if (!key_) return names;
  for (DWORD i = 0;; ++i) {
    // Registry key names are limited to 255 characters, so 256 fits any name with its terminator.
    wchar_t name[256];
    DWORD length = static_cast<DWORD>(std::size(name));
    const LONG r = RegEnumKeyExW(key_, i, name, &length, nullptr, nullptr, nullptr, nullptr);
    if (r == ERROR_NO_MORE_ITEMS) break;
    if (r == ERROR_SUCCESS) names.push_back(Narrow(std::wstring(name, length)));
  }
  return names;
}

}  // namespace varnex
