// The helpers that reach the system, for Windows: tick count, the per-user folder, files.
#include <io.h>
#include <share.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "Win32.h"
#include "misc_functions.h"

namespace varnex {

uint32_t GetTickCount() {
  return static_cast<uint32_t>(::GetTickCount64());
}

bool IsWinNT() {
  return true;
}

namespace {

std::string ErrorOf(const std::string& path, DWORD error) {
  return path + ": " + Win32ErrorText(error);
}

// A file name beside `path` that no other writer picks: the process and a counter.
std::string SiblingName(const std::string& path, const char* tag) {
  static unsigned counter = 0;
  return path + "." + tag + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++counter);
}

}  // namespace

std::string GetTempDir(std::string* errorText) {
  auto fail = [errorText](const std::string& why) {
    if (errorText) *errorText = why;
    return std::string();
  };
  const std::string local = EnvPath("LOCALAPPDATA");
  if (local.empty())
    return fail(
        "Es gibt keinen lokalen Anwendungsdatenordner (LOCALAPPDATA) für den Ordner "
        "varnex.");
  const std::string base = local + "/varnex";
  std::error_code ec;
  std::filesystem::create_directories(Widen(base), ec);
  if (ec || !std::filesystem::is_directory(Widen(base), ec))
    return fail("Der Ordner '" + base + "' kann nicht angelegt werden: " + ec.message());
  return base + "/";
}

bool CanWriteInFolder(const std::string& folder, std::string* errorText) {
  const std::string probe =
      SiblingName(folder + (folder.empty() || folder.back() == '/' ? "" : "/") + ".write-test", "");
  HANDLE h = CreateFileW(Widen(probe).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                         FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    if (errorText) *errorText = Win32ErrorText(GetLastError());
    return false;
  }
  CloseHandle(h);
  return true;
}

bool WriteFileAtomic(const std::string& path, std::string_view bytes, std::string* errorText) {
  auto fail = [&](DWORD error) {
    if (errorText) *errorText = ErrorOf(path, error);
    return false;
  };
  const std::string tmp = SiblingName(path, "tmp");
  const std::wstring wtmp = Widen(tmp);
  HANDLE h = CreateFileW(wtmp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                         nullptr);
  if (h == INVALID_HANDLE_VALUE) return fail(GetLastError());
  size_t done = 0;
  DWORD error = ERROR_SUCCESS;
  while (done < bytes.size() && error == ERROR_SUCCESS) {
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 30));
    DWORD n = 0;
    if (!WriteFile(h, bytes.data() + done, chunk, &n, nullptr) || n == 0)
      error = GetLastError() ? GetLastError() : ERROR_WRITE_FAULT;
    done += n;
  }
  if (error == ERROR_SUCCESS && !FlushFileBuffers(h)) error = GetLastError();
  if (!CloseHandle(h) && error == ERROR_SUCCESS) error = GetLastError();
  if (error == ERROR_SUCCESS && !MoveFileExW(wtmp.c_str(), Widen(path).c_str(),
                                             MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    error = GetLastError();
  if (error != ERROR_SUCCESS) {
    DeleteFileW(wtmp.c_str());
    return fail(error);
  }
  return true;
}

FileLock::FileLock(const std::string& file) {
  if (_wsopen_s(&fd_, Widen(file + ".lock").c_str(), _O_RDWR | _O_CREAT | _O_NOINHERIT, _SH_DENYNO,
                _S_IREAD | _S_IWRITE) != 0) {
    fd_ = -1;
    return;
  }
  OVERLAPPED whole{};
  LockFileEx(reinterpret_cast<HANDLE>(_get_osfhandle(fd_)), LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD,
             MAXDWORD, &whole);
}

FileLock::~FileLock() {
  if (fd_ >= 0) _close(fd_);
}

bool CanWriteFile(const std::string& path, std::string* errorText) {
  std::error_code ec;
  if (std::filesystem::is_directory(Widen(path), ec)) {
    if (errorText) *errorText = ErrorOf(path, ERROR_DIRECTORY);
    return false;
  }
  const std::string probe = SiblingName(path, "probe");
  HANDLE h = CreateFileW(Widen(probe).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                         FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    if (errorText) *errorText = ErrorOf(path, GetLastError());
    return false;
  }
  CloseHandle(h);
  return true;
}

bool ReadFileBytes(const std::string& path, std::string& bytes, std::string* errorText) {
  HANDLE h = CreateFileW(Widen(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                         nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    if (errorText) *errorText = ErrorOf(path, GetLastError());
    return false;
  }
  bytes.clear();
  char buffer[65536];
  for (;;) {
    DWORD n = 0;
    if (!ReadFile(h, buffer, sizeof buffer, &n, nullptr)) {
      if (errorText) *errorText = ErrorOf(path, GetLastError());
      CloseHandle(h);
      return false;
    }
    if (n == 0) break;
    bytes.append(buffer, n);
  }
  CloseHandle(h);
  return true;
}

}  // namespace varnex
