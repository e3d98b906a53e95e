/*
 * Gives serial device nodes small COM numbers that last. The map is kept as a tab-separated text
 * file, or in memory_ when there is no file name. Reads go through Load, which parses the file
 * afresh on every call and skips malformed lines, repeated numbers and entries whose owner has
 * exited; Entries then lays this process's transient entries over that result. Every change goes
 * through Update, which holds a FileLock on the file while it loads, applies a change function,
 * sorts by number and rewrites the whole file with WriteFileAtomic. Transient entries stay in
 * transient_ and are never stored.
 */
#include "PortMap.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "Process.h"
#include "misc_functions.h"

namespace varnex {

namespace {

// True when no entry holds this number. Load uses it to keep only the first line for each number,
// and Assign and AddTransient use it to scan for a free number.
bool IsFree(const std::vector<PortMapEntry>& entries, int number) {
  return std::none_of(entries.begin(), entries.end(),
                      [&](const PortMapEntry& e) { return e.number == number; });
}

// Creates each ancestor folder of file with mode 0700 and ignores failures such as a folder that
// already exists. For "/h/u/.config/Brelmo/x.conf" it tries "/h", "/h/u", "/h/u/.config" and
// "/h/u/.config/Brelmo". The search starts at index 1 so that a leading "/" never yields an empty
// name.
void MakeParents(const std::string& file) {
  for (size_t pos = file.find('/', 1); pos != std::string::npos; pos = file.find('/', pos + 1))
    mkdir(file.substr(0, pos).c_str(), 0700);
}

}  // namespace

PortMap::PortMap(std::string file) : file_(std::move(file)) {}

std::string PortMap::DefaultFile() {
  // A variable that is set but empty counts as unset, here and in the two checks below.
  if (const char* env = std::getenv("VARNEX_PORTMAP"); env && *env) return env;
  std::string base;
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    base = std::string(home) + "/.config";
  } else {
    return {};  // no home of its own: kept in memory, never under a fixed name in the shared /tmp
  }
  return base + "/Brelmo/varnex-ports.conf";
}

PortMap& PortMap::Default() {
  // Built once, on the first call, so the environment is read only at that point; every later call
  // shares this map and its transient entries.
  static PortMap map(DefaultFile());
  return map;
}

std::vector<PortMapEntry> PortMap::Load() const {
  // Without a file, memory_ is the whole map.
  if (file_.empty()) return memory_;
  std::vector<PortMapEntry> entries;
  std::string text;
  // A missing or unreadable file reads as an empty map.
  if (!ReadFileBytes(file_, text)) return entries;
  std::istringstream in(text);
  std::string line;
  // One entry a line: "COM<n>" TAB path TAB id TAB description [TAB owner PID]; anything else
  // is skipped.
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> fields;
    std::string field;
    std::istringstream ls(line);
    while (std::getline(ls, field, '\t')) fields.push_back(field);
    // A COM name and a path are enough: "COM3\t/dev/ttyUSB0" alone gives an entry whose id
    // defaults to its path.
    if (fields.size() < 2 || fields[0].rfind("COM", 0) != 0) continue;
    const std::string digits = fields[0].substr(3);
    // At most three digits keeps stoi in range. Leading zeros pass, so "COM007" is COM7, while
    // "COM0" and "COM300" fail the range check below.
    if (digits.empty() || digits.size() > 3 ||
        !std::all_of(digits.begin(), digits.end(), IsDigit))
      continue;
    PortMapEntry e;
    e.number = std::stoi(digits);
    if (e.number < 1 || e.number > MaxNumber || fields[1].empty()) continue;
    // Only the first line for a number counts; later lines with the same number are skipped.
    if (!IsFree(entries, e.number)) continue;
    e.path = fields[1];
    e.id = fields.size() > 2 && !fields[2].empty() ? fields[2] : e.path;
    e.description = fields.size() > 3 ? fields[3] : "";
    // An owner that is gone takes its entry with it; a field that is no PID names no owner.
    if (const std::string pid = fields.size() > 4 ? fields[4] : "";
        !pid.empty() && pid.size() <= 9 && std::all_of(pid.begin(), pid.end(), IsDigit))
      e.owner = std::stoi(pid);
    if (e.owner > 0 && !ProcessAlive(e.owner)) continue;
    entries.push_back(e);
  }
  return entries;
}

bool PortMap::Store(const std::vector<PortMapEntry>& entries) const {
  // Load skips this header because the line starts with '#'.
  std::string text = "# Varnex COM port map: COM number, device node, stable id, description\n";
  for (const auto& e : entries) {
    // A tab or newline inside a field would split it into extra fields or lines, so each becomes a
    // space.
    auto clean = [](std::string s) {
      std::replace(s.begin(), s.end(), '\t', ' ');
      std::replace(s.begin(), s.end(), '\n', ' ');
      return s;
    };
    // The transient flag is not written. The owner column appears only for an owner above 0, which
    // matches Load's optional fifth field.
    text += "COM" + std::to_string(e.number) + "\t" + clean(e.path) + "\t" + clean(e.id) + "\t" +
            clean(e.description) + (e.owner > 0 ? "\t" + std::to_string(e.owner) : "") + "\n";
  }
  MakeParents(file_);
  return WriteFileAtomic(file_, text);
}

template <typename Change>
bool PortMap::Update(Change change) {
  // In memory the change applies directly, and the entries are not sorted.
  if (file_.empty()) return change(memory_);
  MakeParents(file_);
  // The simulator registers while a window scans.
  FileLock lock(file_);
  // Loading while the lock is held picks up changes made by other processes, and drops entries of
  // exited owners before the list is written back.
  auto entries = Load();
  // A change that returns false skips the write, so the file stays as it was and Update returns
  // false.
  if (!change(entries)) return false;
  std::sort(entries.begin(), entries.end(),
            [](const PortMapEntry& a, const PortMapEntry& b) { return a.number < b.number; });
  return Store(entries);
}

std::vector<PortMapEntry> PortMap::Entries() const {
  auto entries = Load();
  // A transient entry replaces any stored entry with the same number; for example, a transient
  // COM2 hides the file's COM2.
  for (const auto& t : transient_) {
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [&](const PortMapEntry& e) { return e.number == t.number; }),
                  entries.end());
    entries.push_back(t);
  }
  std::sort(entries.begin(), entries.end(),
            [](const PortMapEntry& a, const PortMapEntry& b) { return a.number < b.number; });
  return entries;
}

std::optional<PortMapEntry> PortMap::Find(int number) const {
  // Each lookup reloads the file, and the first match in number order wins; FindById and
  // FindByPath work the same way.
  for (const auto& e : Entries())
    if (e.number == number) return e;
  return {};
}

std::optional<PortMapEntry> PortMap::FindById(const std::string& id) const {
  for (const auto& e : Entries())
    if (e.id == id) return e;
  return {};
}

std::optional<PortMapEntry> PortMap::FindByPath(const std::string& path) const {
  for (const auto& e : Entries())
    if (e.path == path) return e;
  return {};
}

std::string PortMap::DevicePathFor(int number) const {
  // For example, 3 with no entry gives "/dev/ttyS2". A number that has an entry, transient ones
  // included, gives that entry's path.
  if (number < 1 || number > MaxNumber) return {};
  if (auto e = Find(number)) return e->path;
  return "/dev/ttyS" + std::to_string(number - 1);
}

int PortMap::Assign(const std::string& id, const std::string& path, const std::string& description,
                    int preferred, int lowest, int owner) {
  int result = 0;
  // Numbers held by this process's transient entries count as taken, although they never reach the
  // file.
  auto taken = transient_;
  bool ok = Update([&](std::vector<PortMapEntry>& entries) {
    auto all = entries;
    all.insert(all.end(), taken.begin(), taken.end());
    // A known id keeps its number, and preferred and lowest are then ignored.
    for (auto& e : entries) {
      if (e.id == id) {
        e.path = path;
        e.description = description;
        e.owner = owner;
        result = e.number;
        return true;
      }
    }
    if (preferred >= 1 && preferred <= MaxNumber && IsFree(all, preferred)) {
      result = preferred;
    } else {
      // Example: stored 1 and 3, transient 2, lowest 1. Numbers 1, 2 and 3 are taken, so the
      // result is 4. A lowest below 1 starts the scan at 1.
      for (int n = std::max(1, lowest); n <= MaxNumber && result == 0; ++n)
        if (IsFree(all, n)) result = n;
    }
    if (result == 0) return false;
    // Fields in declaration order: number, path, id, description, transient, owner.
    entries.push_back({result, path, id, description, false, owner});
    return true;
  });
  // The result is also 0 when Update cannot store, even after a number was chosen.
  return ok ? result : 0;
}

bool PortMap::Put(int number, const std::string& id, const std::string& path,
                  const std::string& description, int owner) {
  if (number < 1 || number > MaxNumber) return false;
  return Update([&](std::vector<PortMapEntry>& entries) {
    // Dropping the same id as well moves a device instead of duplicating it: Put(3, id) for an id
    // held at COM5 leaves it only at COM3.
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [&](const PortMapEntry& e) {
                                   return e.number == number || e.id == id;
                                 }),
                  entries.end());
    entries.push_back({number, path, id, description, false, owner});
    return true;
  });
}

bool PortMap::Remove(int number) {
  return Update([&](std::vector<PortMapEntry>& entries) {
    auto before = entries.size();
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [&](const PortMapEntry& e) { return e.number == number; }),
                  entries.end());
    // Returns false when no stored entry had that number, so Update writes nothing. A transient
    // entry with that number stays.
    return entries.size() != before;
  });
}

int PortMap::AddTransient(const std::string& path, const std::string& description) {
  // Stored and transient entries are checked together, so a path already mapped in either keeps
  // its number.
  auto all = Entries();
  for (const auto& e : all)
    if (e.path == path) return e.number;
  for (int n = 1; n <= MaxNumber; ++n) {
    if (IsFree(all, n)) {
      // The id is the path and the owner stays 0; the entry exists only in this object.
      transient_.push_back({n, path, path, description, true});
      return n;
    }
  }
  return 0;
}

}  // namespace varnex
