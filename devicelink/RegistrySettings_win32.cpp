/*
 * Keeps settings as values under HKEY_CURRENT_USER, in one key for organisation scope and another
 * for application scope, and serves as the Windows user settings store. Each read opens the key
 * afresh through RegKey and accepts either a DWORD or a string value, converting one to the other.
 * Each write creates the key when needed and leaves lastError_ empty on success, or sets it to the
 * value's full name with the system's error text.
 */
#include "RegistrySettings.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>

#include "UserSettings.h"
#include "Win32.h"

namespace varnex {

std::unique_ptr<ISettingsStore> UserSettingsStore() {
  return std::make_unique<RegistrySettingsStore>();
}

RegistrySettingsStore::RegistrySettingsStore(std::string organisationKey,
                                             std::string applicationKey)
    : organisationKey_(std::move(organisationKey)), applicationKey_(std::move(applicationKey)) {}

const std::string& RegistrySettingsStore::Key(SettingsScope scope) const {
  return scope == SettingsScope::Organisation ? organisationKey_ : applicationKey_;
}

std::string RegistrySettingsStore::KeyName(SettingsScope scope) const {
  return "HKEY_CURRENT_USER\\" + Key(scope);
}

std::optional<int> RegistrySettingsStore::ReadInt(SettingsScope scope, const std::string& name) {
  const RegKey key(HKEY_CURRENT_USER, Key(scope));
  // A DWORD reads as a signed int, so 0xFFFFFFFF gives -1.
  if (auto value = key.Dword(name)) return static_cast<int>(*value);
  const auto text = key.String(name);
  if (!text || text->empty()) return std::nullopt;
  char* end = nullptr;
  // Clearing errno first means an ERANGE left over from earlier is not taken as this call's
  // overflow.
  errno = 0;
  const long value = std::strtol(text->c_str(), &end, 10);
  // The whole text must be a number: "42x" stops at 'x' and yields nothing, while "-5" gives -5.
  if (*end != '\0' || errno == ERANGE || value < INT32_MIN || value > INT32_MAX)
    return std::nullopt;
  return static_cast<int>(value);
}

std::optional<std::string> RegistrySettingsStore::ReadString(SettingsScope scope,
                                                             const std::string& name) {
  const RegKey key(HKEY_CURRENT_USER, Key(scope));
  if (auto text = key.String(name)) return text;
  // A DWORD is given in signed decimal, so 4294967295 reads as "-1".
  if (auto value = key.Dword(name)) return std::to_string(static_cast<int>(*value));
  return std::nullopt;
}

namespace {

// Creates the key when it is missing; the system's error code, or ERROR_SUCCESS.
LONG SetValue(const std::string& path, const std::string& name, DWORD type, const BYTE* data,
              DWORD size) {
  // KEY_SET_VALUE is the only right the key is opened with. The handle is closed whether or not
  // the write succeeds.
  HKEY key = nullptr;
  LONG r = RegCreateKeyExW(HKEY_CURRENT_USER, Widen(path).c_str(), 0, nullptr, 0, KEY_SET_VALUE,
                           nullptr, &key, nullptr);
  if (r != ERROR_SUCCESS) return r;
  r = RegSetValueExW(key, Widen(name).c_str(), 0, type, data, size);
  RegCloseKey(key);
  return r;
}

}  // namespace

void RegistrySettingsStore::WriteInt(SettingsScope scope, const std::string& name, int value) {
  // A negative int is stored as its 32-bit pattern, for example -1 as 0xFFFFFFFF, which ReadInt
  // turns back into -1.
  const DWORD data = static_cast<DWORD>(value);
  const LONG r =
      SetValue(Key(scope), name, REG_DWORD, reinterpret_cast<const BYTE*>(&data), sizeof data);
  lastError_ = r == ERROR_SUCCESS
                   ? std::string()
                   : KeyName(scope) + "\\" + name + ": " + Win32ErrorText(static_cast<DWORD>(r));
}

void RegistrySettingsStore::WriteString(SettingsScope scope, const std::string& name,
                                        const std::string& value) {
  const std::wstring data = Widen(value);
  const LONG r = SetValue(Key(scope), name, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                          static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
  lastError_ = r == ERROR_SUCCESS
                   ? std::string()
                   : KeyName(scope) + "\\" + name + ": " + Win32ErrorText(static_cast<DWORD>(r));
}

}  // namespace varnex
