// <windows.h> for the Windows backend files, and the text conversions they share. Only *_win32.cpp
// files include it.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

// <windows.h> turns MessageBox into MessageBoxW, which would rename the host's message box.
#undef MessageBox

namespace varnex {

// UTF-8 to the UTF-16 of the W calls, and back.
std::wstring Widen(const std::string& text);
std::string Narrow(const std::wstring& text);
// A path with forward slashes, as the shared code joins them ("C:/Users/a/AppData/Roaming").
std::string GenericPath(const std::wstring& path);
// An environment variable that names a folder, as GenericPath; empty when unset.
std::string EnvPath(const char* name);
// The system's text for a Win32 error code, without the trailing line break.
std::string Win32ErrorText(DWORD error);

// An open registry key, closed with the object.
class RegKey {
 public:
  RegKey() = default;
  RegKey(HKEY root, const std::string& path, REGSAM access = KEY_READ);
  ~RegKey();
  RegKey(const RegKey&) = delete;
  RegKey& operator=(const RegKey&) = delete;
  explicit operator bool() const { return key_ != nullptr; }
  HKEY Get() const { return key_; }
  LONG Error() const { return error_; }

  std::optional<std::string> String(const std::string& name) const;
  std::optional<DWORD> Dword(const std::string& name) const;
  // Every value's name and string data, in the order the registry returns them.
  std::vector<std::pair<std::string, std::string>> StringValues() const;
  std::vector<std::string> SubkeyNames() const;

 private:
  HKEY key_ = nullptr;
  LONG error_ = ERROR_SUCCESS;
};

}  // namespace varnex
