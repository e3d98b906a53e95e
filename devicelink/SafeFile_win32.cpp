// SafeFile on Windows: whole-file reads and atomic writes with the Win32 file calls.
#include <algorithm>
#include <filesystem>
#include <system_error>

#include "SafeFile.h"
#include "Win32.h"

namespace varnex {

namespace {

// Joins the path and the system's text for the code, as "C:/a.cfg: " followed by whatever
// Win32ErrorText gives.
std::string ErrorOf(const std::string& path, DWORD error) {
  return path + ": " + Win32ErrorText(error);
}

// A file name beside `path` that no other writer picks: the process and a counter.
std::string SiblingName(const std::string& path, const char* tag) {
  // Shared by every call in the process and bumped before use, so names made one after another in
  // this process differ in the trailing number: for process 412, path "a.cfg" and tag "tmp", the
  // first name is "a.cfg.tmp412-1".
  static unsigned counter = 0;
  return path + "." + tag + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++counter);
}

// Missing means the system reported the file or its folder absent; Other covers folders, devices
// and any other lookup failure, such as denied access.
enum class Kind { Missing, Regular, Other };

// What the name is now, without opening it (a device name such as "COM1" or "NUL" is no file).
Kind KindOf(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(Widen(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = GetLastError();
    // Only the two not-found errors count as Missing, so callers refuse a name they cannot look up
    // rather than try to create it.
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? Kind::Missing
                                                                          : Kind::Other;
  }
  if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) return Kind::Other;
  return Kind::Regular;
}

// Makes and removes a file; the system's error, or ERROR_SUCCESS.
DWORD ProbeCreate(const std::string& probe) {
  // CREATE_NEW fails if the name already exists, so no existing file is touched;
  // FILE_FLAG_DELETE_ON_CLOSE removes the probe when the handle closes.
  HANDLE h = CreateFileW(Widen(probe).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                         FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (h == INVALID_HANDLE_VALUE) return GetLastError();
  CloseHandle(h);
  return ERROR_SUCCESS;
}

}  // namespace

bool WriteFileAtomic(const std::string& path, std::string_view bytes, std::string* errorText,
                     FilePrivacy, FileFlush flush) {
  const bool toDisk = flush == FileFlush::ToDisk;
  // Files below the user's profile are the user's alone by the folder's inherited rights; the
  // privacy choice changes nothing there.
  auto fail = [&](DWORD error) {
    if (errorText) *errorText = ErrorOf(path, error);
    return false;
  };
  // A missing target is allowed because the move creates it; only a name that exists as something
  // other than a regular file is refused, before anything is written.
  if (KindOf(path) == Kind::Other) {
    if (errorText) *errorText = NotRegularFileText(path);
    return false;
  }
  // The bytes go to a fresh sibling in the same folder, and the target is replaced by one move
  // only after every byte was written and the handle closed.
  const std::string tmp = SiblingName(path, "tmp");
  const std::wstring wtmp = Widen(tmp);
  HANDLE h = CreateFileW(wtmp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                         nullptr);
  if (h == INVALID_HANDLE_VALUE) return fail(GetLastError());
  size_t done = 0;
  DWORD error = ERROR_SUCCESS;
  while (done < bytes.size() && error == ERROR_SUCCESS) {
    // WriteFile takes a DWORD count, so at most 1 GiB (1 << 30 bytes) goes per call; a 3 GiB
    // buffer takes three calls.
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 30));
    DWORD n = 0;
    // A call that reports success but wrote nothing would loop forever, so it counts as a failure;
    // when the system set no code, ERROR_WRITE_FAULT is reported instead.
    if (!WriteFile(h, bytes.data() + done, chunk, &n, nullptr) || n == 0) {
      error = GetLastError();
      if (error == ERROR_SUCCESS) error = ERROR_WRITE_FAULT;
    }
    done += n;
  }
  // Only with FileFlush::ToDisk are the bytes forced to the device before the move, and
  // MOVEFILE_WRITE_THROUGH makes the move itself return only once it is on disk.
  if (toDisk && error == ERROR_SUCCESS && !FlushFileBuffers(h)) error = GetLastError();
  // The handle is closed in every case; a close error counts only when nothing failed earlier, so
  // the first failure is the one reported.
  if (!CloseHandle(h) && error == ERROR_SUCCESS) error = GetLastError();
  const DWORD moveFlags = MOVEFILE_REPLACE_EXISTING | (toDisk ? MOVEFILE_WRITE_THROUGH : 0);
  if (error == ERROR_SUCCESS && !MoveFileExW(wtmp.c_str(), Widen(path).c_str(), moveFlags))
    error = GetLastError();
  // On any failure the temporary file is deleted and the target keeps its old content.
  if (error != ERROR_SUCCESS) {
    DeleteFileW(wtmp.c_str());
    return fail(error);
  }
  return true;
}

bool CanWriteFile(const std::string& path, std::string* errorText) {
  if (KindOf(path) == Kind::Other) {
    if (errorText) *errorText = NotRegularFileText(path);
    return false;
  }
  // Probes with a sibling name beside the target instead of opening the target, so an existing
  // file is neither changed nor held open.
  const DWORD error = ProbeCreate(SiblingName(path, "probe"));
  if (error != ERROR_SUCCESS && errorText) *errorText = ErrorOf(path, error);
  return error == ERROR_SUCCESS;
}

bool CanWriteInFolder(const std::string& folder, std::string* errorText) {
  // A '/' is added unless the folder is empty or already ends in one; an empty folder yields a
  // relative name such as ".write-test.412-1" in the current folder.
  const DWORD error = ProbeCreate(SiblingName(
      folder + (folder.empty() || folder.back() == '/' ? "" : "/") + ".write-test", ""));
  // Unlike CanWriteFile, the text carries no path.
  if (error != ERROR_SUCCESS && errorText) *errorText = Win32ErrorText(error);
  return error == ERROR_SUCCESS;
}

FileContents ReadWholeFile(const std::string& path, size_t maxBytes) {
  FileContents file;
  auto fail = [&](DWORD error) {
    file.error = static_cast<int>(error);
    file.errorText = ErrorOf(path, error);
    return file;
  };
  // A missing file fails with ERROR_FILE_NOT_FOUND in error; a non-regular name sets only
  // errorText and leaves error and opened as they were.
  switch (KindOf(path)) {
    case Kind::Missing:
      return fail(ERROR_FILE_NOT_FOUND);
    case Kind::Other:
      file.errorText = NotRegularReadText(path);
      return file;
    case Kind::Regular:
      break;
  }
  // Sharing read and write lets the file be read while another process holds it open for writing.
  HANDLE h = CreateFileW(Widen(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                         nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return fail(GetLastError());
  file.opened = true;
  // Checks the opened handle itself, since the name may have changed after KindOf; a non-disk
  // handle is reported like a non-regular name, though opened is already true.
  if (GetFileType(h) != FILE_TYPE_DISK) {
    CloseHandle(h);
    file.errorText = NotRegularReadText(path);
    return file;
  }
  char buffer[65536];
  for (;;) {
    DWORD n = 0;
    if (!ReadFile(h, buffer, sizeof buffer, &n, nullptr)) {
      const DWORD error = GetLastError();
      CloseHandle(h);
      file.bytes.clear();
      return fail(error);
    }
    if (n == 0) break;
    // Checked before appending, so bytes never grows past maxBytes; with maxBytes 100000 the
    // second 65536-byte read (131072 in all) fails and the part already read is dropped.
    if (file.bytes.size() + n > maxBytes) {
      CloseHandle(h);
      file.bytes.clear();
      file.errorText = TooLargeText(path, maxBytes);
      return file;
    }
    file.bytes.append(buffer, n);
  }
  CloseHandle(h);
  file.ok = true;
  return file;
}

// Locks a sibling named file plus ".lock", created when missing; without
// LOCKFILE_FAIL_IMMEDIATELY, LockFileEx waits until no other handle holds the range of offset 0
// and length MAXDWORD in both halves.
FileLock::FileLock(const std::string& file) {
  const std::string name = file + ".lock";
  if (KindOf(name) == Kind::Other) return;
  HANDLE h = CreateFileW(Widen(name).c_str(), GENERIC_READ | GENERIC_WRITE,
                         FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return;
  OVERLAPPED whole{};
  LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &whole);
  handle_ = reinterpret_cast<std::intptr_t>(h);
}

// Closing the handle releases the lock.
FileLock::~FileLock() {
  if (handle_ != -1) CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

}  // namespace varnex
