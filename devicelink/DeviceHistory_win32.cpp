// The history folder on Windows: %LOCALAPPDATA%\varnex\history\, private by the rights the user's
// profile hands down. Nothing is opened through a link (reparse point); the lock is a byte range
// lock on the lock file, held while the folder object lives.
#include <cerrno>
#include <cstdint>
#include <utility>

#include "DeviceHistory.h"
#include "DeviceHistoryFolder.h"
#include "Win32.h"
#include "misc_functions.h"

namespace varnex {

namespace {

// The errno the shared code tells the user and decides by.
int ErrnoOf(DWORD error) {
  // Windows errors are mapped to the few errno values the shared code tests and prints. Codes not
  // listed become EIO.
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return ENOENT;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return EEXIST;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return EACCES;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_WRITE_PROTECT:
      return EROFS;
    case ERROR_DIRECTORY:
      return ENOTDIR;
    case ERROR_DIR_NOT_EMPTY:
      return ENOTEMPTY;
    default:
      return EIO;
  }
}

// Always returns false, so callers can write `return FailWith(...)` in a bool function.
bool FailWith(DWORD error) {
  errno = ErrnoOf(error);
  return false;
}

// Owns a Win32 handle and treats INVALID_HANDLE_VALUE as none. Move assignment swaps, so the
// earlier handle is closed with the moved-from object.
class Handle {
 public:
  explicit Handle(HANDLE h = INVALID_HANDLE_VALUE) : h_(h) {}
  ~Handle() {
    if (Ok()) CloseHandle(h_);
  }
  Handle(Handle&& other) noexcept : h_(std::exchange(other.h_, INVALID_HANDLE_VALUE)) {}
  Handle& operator=(Handle&& other) noexcept {
    std::swap(h_, other.h_);
    return *this;
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  HANDLE Get() const { return h_; }
  bool Ok() const { return h_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE h_;
};

// Other processes may read, write and delete the file while it is open here.
constexpr DWORD ShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// A regular file, never through a link; errno tells why not (EINVAL: something else).
Handle OpenFile(const std::string& path, DWORD access, DWORD disposition) {
  // FILE_FLAG_OPEN_REPARSE_POINT opens a link itself rather than its target. The attribute check
  // below then sees the reparse point and refuses it, along with folders and devices.
  Handle h(CreateFileW(Widen(path).c_str(), access, ShareAll, nullptr, disposition,
                       FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (!h.Ok()) {
    FailWith(GetLastError());
    return Handle();
  }
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(h.Get(), &info)) {
    FailWith(GetLastError());
    return Handle();
  }
  if (info.dwFileAttributes &
      (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE)) {
    errno = EINVAL;
    return Handle();
  }
  return h;
}

bool WriteAll(HANDLE h, std::string_view bytes) {
  while (!bytes.empty()) {
    // WriteFile takes a DWORD count, so the bytes go out in chunks of at most 1 GiB. A write that
    // reports 0 bytes becomes EIO instead of looping.
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size(), 1u << 30));
    DWORD n = 0;
    if (!WriteFile(h, bytes.data(), chunk, &n, nullptr)) return FailWith(GetLastError());
    if (n == 0) {
      errno = EIO;
      return false;
    }
    bytes.remove_prefix(n);
  }
  return true;
}

bool WriteNew(const std::string& path, std::string_view bytes, DWORD* error) {
  // CREATE_NEW fails on an existing name, which is how StoreRecord finds a free name. Share mode 0
  // keeps others out while the file is written.
  Handle h(CreateFileW(Widen(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                       FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!h.Ok()) {
    *error = GetLastError();
    return false;
  }
  if (!WriteAll(h.Get(), bytes) || !FlushFileBuffers(h.Get())) {
    *error = GetLastError() != ERROR_SUCCESS ? GetLastError() : ERROR_WRITE_FAULT;
    // The handle is closed before DeleteFileW, because a file opened without delete sharing cannot
    // be deleted while it is open.
    h = Handle();
    DeleteFileW(Widen(path).c_str());
    return false;
  }
  return true;
}

// What the name is: a real folder (no link), missing, or something else.
enum class Kind { HistoryDir, Missing, Other };
// A folder that is a reparse point counts as Other with ENOTDIR, just like a file. Only a missing
// name gives Missing.
Kind KindOf(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(Widen(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = GetLastError();
    errno = ErrnoOf(error);
    return errno == ENOENT ? Kind::Missing : Kind::Other;
  }
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
    return Kind::HistoryDir;
  errno = ENOTDIR;
  return Kind::Other;
}

}  // namespace

namespace history_io {

// On Windows the folder is held only as its path. Each file is opened by joining the path and its
// name, and the link checks happen per file in OpenFile.
struct HistoryDir::Impl {
  std::string path;  // ends in "/"
  Handle lock;
};

HistoryDir::HistoryDir() = default;
HistoryDir::HistoryDir(std::unique_ptr<Impl> opened) : impl(std::move(opened)) {}
HistoryDir::HistoryDir(HistoryDir&&) noexcept = default;
HistoryDir::~HistoryDir() = default;

// Ok only tells whether a folder was opened, since no folder handle is kept.
bool HistoryDir::Ok() const {
  return impl != nullptr;
}

namespace {

// The path must not be empty (back() is read). The slash is added so that PathIn can simply append
// a file name.
HistoryDir Opened(std::string path) {
  if (path.back() != '/') path += '/';
  auto impl = std::make_unique<HistoryDir::Impl>();
  impl->path = std::move(path);
  return HistoryDir(std::move(impl));
}

std::string PathIn(const HistoryDir& folder, const std::string& name) {
  return folder.impl->path + name;
}

}  // namespace

HistoryDir OpenFolder(const std::string& folder, bool create, std::string* errorText) {
  auto fail = [&](const std::string& why) {
    if (errorText) *errorText = "Verlauf: " + folder + ": " + why;
    return HistoryDir();
  };
  if (folder.empty())
    return fail("kein lokaler Anwendungsdatenordner (LOCALAPPDATA) für den Verlauf");
  if (create) {
    // Starting at 3 skips a drive prefix: for "C:/Users/u/varnex/history/" the first part is
    // "C:/Users". Parts that cannot be created are accepted when KindOf finds them to be real
    // folders.
    for (size_t end = folder.find('/', 3);; end = folder.find('/', end + 1)) {
      const std::string part = folder.substr(0, end);
      if (!part.empty() && !CreateDirectoryW(Widen(part).c_str(), nullptr)) {
        const DWORD error = GetLastError();
        // A share's or drive's root cannot be made, but is there.
        if (error != ERROR_ALREADY_EXISTS && KindOf(part) != Kind::HistoryDir)
          return fail(Win32ErrorText(error));
      }
      if (end == std::string::npos || end + 1 == folder.size()) break;
    }
  }
  // The final check after creation also refuses a reparse point or a file at the folder's own
  // name.
  switch (KindOf(folder)) {
    case Kind::HistoryDir:
      return Opened(folder);
    case Kind::Missing:
      if (!create) return HistoryDir();
      return fail(ErrnoText(ENOENT));
    case Kind::Other:
      break;
  }
  // errno here was set by KindOf.
  return fail(errno == ENOTDIR ? "ist kein Ordner (Verknüpfung?)" : ErrnoText(errno));
}

HistoryDir OpenOldFolder(const std::string& path) {
  if (KindOf(path) != Kind::HistoryDir) return HistoryDir();
  return Opened(path);
}

// Locks one byte at offset 0. Without LOCKFILE_FAIL_IMMEDIATELY, LockFileEx waits until another
// holder releases it. The lock ends when impl->lock's handle is closed.
bool LockFolder(HistoryDir& folder, const std::string& name, std::string* errorText) {
  Handle lock(CreateFileW(Widen(PathIn(folder, DeviceHistory::LockName)).c_str(),
                          GENERIC_READ | GENERIC_WRITE, ShareAll, nullptr, OPEN_ALWAYS,
                          FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  OVERLAPPED whole{};
  if (!lock.Ok() || !LockFileEx(lock.Get(), LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &whole)) {
    if (errorText)
      *errorText =
          "Verlauf: " + name + DeviceHistory::LockName + ": " + Win32ErrorText(GetLastError());
    return false;
  }
  folder.impl->lock = std::move(lock);
  return true;
}

// A file of exactly `limit` bytes passes, and reading stops at the first buffer that goes beyond
// it.
bool ReadIn(const HistoryDir& folder, const std::string& name, std::string& bytes, size_t limit) {
  const Handle h = OpenFile(PathIn(folder, name), GENERIC_READ, OPEN_EXISTING);
  if (!h.Ok()) return false;
  bytes.clear();
  char buffer[8192];
  for (;;) {
    DWORD n = 0;
    if (!ReadFile(h.Get(), buffer, sizeof buffer, &n, nullptr)) return FailWith(GetLastError());
    if (n == 0) return true;
    bytes.append(buffer, n);
    if (bytes.size() > limit) {
      errno = EFBIG;
      return false;
    }
  }
}

// The new file is written and flushed under NewIndexName, then moved over `name`.
// MOVEFILE_WRITE_THROUGH returns only once the move has reached the disk. A failed move removes
// the temporary file.
bool ReplaceIn(const HistoryDir& folder, const std::string& name, std::string_view bytes) {
  const std::wstring fresh = Widen(PathIn(folder, NewIndexName));
  DeleteFileW(fresh.c_str());  // left by a crash
  DWORD error = ERROR_SUCCESS;
  if (!WriteNew(PathIn(folder, NewIndexName), bytes, &error)) return FailWith(error);
  if (!MoveFileExW(fresh.c_str(), Widen(PathIn(folder, name)).c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    error = GetLastError();
    DeleteFileW(fresh.c_str());
    return FailWith(error);
  }
  return true;
}

// Tries base.vnx, then base-2.vnx up to base-1000.vnx. Only the "exists" errors move on to the
// next name; any other failure stops with its errno. When all names are taken, the result is
// EEXIST.
std::string StoreRecord(const HistoryDir& folder, const std::string& base, std::string_view bytes,
                        int* error) {
  for (int n = 1; n <= MaxNameTries; ++n) {
    const std::string name = base + (n == 1 ? "" : "-" + std::to_string(n)) + ".vnx";
    DWORD failure = ERROR_SUCCESS;
    if (WriteNew(PathIn(folder, name), bytes, &failure)) return name;
    if (failure == ERROR_FILE_EXISTS || failure == ERROR_ALREADY_EXISTS) continue;
    *error = ErrnoOf(failure);
    return {};
  }
  *error = EEXIST;
  return {};
}

// There is no append mode here. The size read at open gives both the byte to inspect and the
// offset to write at. The second seek is needed because ReadFile moved the file pointer.
bool AppendIndex(const HistoryDir& folder, const std::string& lines) {
  const Handle h =
      OpenFile(PathIn(folder, DeviceHistory::IndexName), GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS);
  if (!h.Ok()) return false;
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(h.Get(), &size)) return FailWith(GetLastError());
  std::string text = lines;
  char last = '\n';
  if (size.QuadPart > 0) {
    LARGE_INTEGER at{};
    at.QuadPart = size.QuadPart - 1;
    DWORD n = 0;
    if (!SetFilePointerEx(h.Get(), at, nullptr, FILE_BEGIN) ||
        !ReadFile(h.Get(), &last, 1, &n, nullptr) || n != 1)
      return FailWith(GetLastError());
  }
  if (last != '\n') text.insert(0, "\n");
  if (!SetFilePointerEx(h.Get(), size, nullptr, FILE_BEGIN)) return FailWith(GetLastError());
  if (!WriteAll(h.Get(), text) || !FlushFileBuffers(h.Get())) {
    const int e = errno;
    // On failure the index is cut back to its size at open, so no half-written lines remain. The
    // write's errno is kept.
    if (SetFilePointerEx(h.Get(), size, nullptr, FILE_BEGIN) && SetEndOfFile(h.Get()))
      FlushFileBuffers(h.Get());
    errno = e;
    return false;
  }
  return true;
}

bool RemoveIn(const HistoryDir& folder, const std::string& name) {
  // DeleteFileW succeeding gives true. Otherwise FailWith sets errno and gives false.
  return DeleteFileW(Widen(PathIn(folder, name)).c_str()) || FailWith(GetLastError());
}

bool RemoveFolder(const std::string& path) {
  // RemoveDirectoryW only removes an empty folder; otherwise ERROR_DIR_NOT_EMPTY becomes
  // ENOTEMPTY.
  return RemoveDirectoryW(Widen(path).c_str()) || FailWith(GetLastError());
}

}  // namespace history_io

std::string HistoryFolder() {
  const std::string local = EnvPath("LOCALAPPDATA");
  // Empty when EnvPath gives nothing for LOCALAPPDATA. Callers then get no history folder.
  if (local.empty()) return {};
  return local + "/varnex/history/";
}

}  // namespace varnex
