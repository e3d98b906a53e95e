// The one way the programs read and write whole files. Names come from outside (dialogs, the
// command line, settings): a write goes only onto a regular file or a new name, a read only from a
// regular file and never more than a bound. The platform's part lives in SafeFile_<platform>.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace varnex {

// Who may read a file the program makes. Usual: what the user's defaults allow. Private: only the
// user (new files 0600, an existing file loses the rights of group and others); for files that
// hold a whole configuration and that the program makes on its own (backups, history, settings).
enum class FilePrivacy { Usual, Private };

// Whether a write waits until the disk holds it. Cached: for logs, which a power cut may lose
// but nobody may ever read half written; waiting for the disk for each log slowed every transfer.
enum class FileFlush { ToDisk, Cached };

// Writes the file whole or not at all. A symbolic link is written through to its final target
// (the link stays a link) and an existing target keeps its mode; a device node, FIFO, socket or
// folder is refused (NotRegularFileText). A program killed meanwhile leaves the old file and no
// temporary one (or one the next write of that file removes). On failure errorText says why.
bool WriteFileAtomic(const std::string& path, std::string_view bytes,
                     std::string* errorText = nullptr, FilePrivacy privacy = FilePrivacy::Usual,
                     FileFlush flush = FileFlush::ToDisk);

// Whether WriteFileAtomic could write `path` now: the same kind check, and its folder takes a new
// file. Touches no device and leaves nothing behind. errorText: the path and the reason.
bool CanWriteFile(const std::string& path, std::string* errorText = nullptr);

// True when a file can be made in the folder (tried with a probe file that is removed again);
// otherwise errorText says why.
bool CanWriteInFolder(const std::string& folder, std::string* errorText = nullptr);

// Far above any file the programs read (configurations, catalogues, WAV prompts, flash images).
constexpr size_t DefaultReadLimit = size_t{64} << 20;

// What reading a whole file gave: either its bytes, or why not. `error` is the system's error
// number where there is one (the firmware log shows it).
struct FileContents {
  bool opened = false;  // the file could be opened (a read may still have failed)
  bool ok = false;
  int error = 0;
  std::string bytes;
  std::string errorText;  // "<path>: <reason>"; empty when ok
};

// Reads a whole regular file of at most maxBytes. Anything else (a FIFO, a device node, a folder)
// is refused without waiting and without opening it.
FileContents ReadWholeFile(const std::string& path, size_t maxBytes = DefaultReadLimit);
// The same for callers that only need the bytes; false when it cannot be read.
bool ReadFileBytes(const std::string& path, std::string& bytes, std::string* errorText = nullptr,
                   size_t maxBytes = DefaultReadLimit);

// Serialises read-modify-write of a file between programs: an exclusive lock of file + ".lock",
// held while the object lives. A lock name that is no regular file (a link, a FIFO) is not used.
class FileLock {
 public:
  explicit FileLock(const std::string& file);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

 private:
  std::intptr_t handle_ = -1;  // the platform's handle of the lock file
};

// The texts the platform parts share.
// "<path> ist keine gewöhnliche Datei; nichts geschrieben"
std::string NotRegularFileText(const std::string& path);
// "<path> ist keine gewöhnliche Datei; nichts gelesen"
std::string NotRegularReadText(const std::string& path);
// "<path> ist größer als <n> Bytes; nichts gelesen"
std::string TooLargeText(const std::string& path, size_t maxBytes);

}  // namespace varnex
