// The history's folder and files, per platform (DeviceHistory_unix.cpp, DeviceHistory_win32.cpp):
// nothing is followed through a link. A failure leaves its reason in errno.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "TextMark.h"

namespace varnex::history_io {

constexpr const char* NewIndexName = "index.txt.new";
constexpr int MaxNameTries = 1000;

// "Verlauf: <file or folder>: <reason>", as a failure of the history reaches the user.
inline std::string HistoryErrorText(const std::string& what, const std::string& why) {
  return Compose(VX_TRANSLATE_NOOP("Host", "Verlauf: %1: %2"), {what, why});
}

// An open folder, and the history's lock once LockFolder took it (released with the object).
class HistoryDir {
 public:
  struct Impl;
  HistoryDir();
  explicit HistoryDir(std::unique_ptr<Impl> impl);
  HistoryDir(HistoryDir&&) noexcept;
  ~HistoryDir();
  bool Ok() const;

  std::unique_ptr<Impl> impl;
};

// The history folder itself (not a link), the user's own and private (made so with `create`,
// which also makes the missing folders). Without `create` a missing folder gives no folder and
// no errorText.
HistoryDir OpenFolder(const std::string& folder, bool create, std::string* errorText);
// A folder of an older version's history, as it is (not a link); errno ENOENT when missing.
HistoryDir OpenOldFolder(const std::string& path);
// Serialises the writers of one history folder (the windows and varnexctl); `name` is the folder
// as the messages show it.
bool LockFolder(HistoryDir& folder, const std::string& name, std::string* errorText);

// A regular file inside the folder, at most `limit` bytes. errno tells why not (EFBIG: longer
// than the limit, EINVAL: no regular file).
bool ReadIn(const HistoryDir& folder, const std::string& name, std::string& bytes, size_t limit);
// Replaces a file of the folder whole: a new private file, flushed, renamed over it.
bool ReplaceIn(const HistoryDir& folder, const std::string& name, std::string_view bytes);
// Claims a new file name in the folder for `base` (base.vnx, base-2.vnx, ...) and writes the
// record into it; the name, or empty with *error set.
std::string StoreRecord(const HistoryDir& folder, const std::string& base, std::string_view bytes,
                        int* error);
// Appends lines to the index, ending a torn last line first; all or nothing.
bool AppendIndex(const HistoryDir& folder, const std::string& lines);
bool RemoveIn(const HistoryDir& folder, const std::string& name);
bool RemoveFolder(const std::string& path);

}  // namespace varnex::history_io
