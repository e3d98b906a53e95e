// Small path and sysfs helpers the Linux serial backend files share.
#pragma once

#include <string>

namespace varnex {

// A sysfs attribute's text without its trailing line break and blanks; empty when unreadable.
std::string ReadAttr(const std::string& path);
// The path with every link resolved; the path itself when it cannot be resolved.
std::string RealPath(const std::string& path);
// The last component of a path.
std::string Basename(const std::string& path);
// Whether a device number is a pseudo-terminal's slave side (/dev/pts/N), and its N (else -1).
bool IsPtySlave(unsigned long long rdev);
int PtySlaveIndex(unsigned long long rdev);

}  // namespace varnex
