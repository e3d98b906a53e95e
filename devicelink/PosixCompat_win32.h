// The few POSIX names the shared core files use that mingw-w64 lacks. The Windows build includes
// this header before every source file (devicelink/CMakeLists.txt), so that shared files need no
// platform #ifdef.
#pragma once

#ifdef __cplusplus
#include <direct.h>
#include <fcntl.h>
#include <io.h>
#include <time.h>

#include <cstring>

// Every open() of the shared files asks for O_CLOEXEC. On Windows that also asks for binary
// mode, which POSIX files always have: the CRT's default text mode would write "\r\n".
#ifndef O_CLOEXEC
#define O_CLOEXEC (_O_NOINHERIT | _O_BINARY)
#endif

inline int fsync(int fd) {
  return _commit(fd);
}

inline struct tm* localtime_r(const time_t* clock, struct tm* result) {
  return localtime_s(result, clock) == 0 ? result : nullptr;
}

// A new folder of a unique name: the folder is made, never an existing one taken over.
inline char* mkdtemp(char* pattern) {
  if (_mktemp_s(pattern, std::strlen(pattern) + 1) != 0 || _mkdir(pattern) != 0) return nullptr;
  return pattern;
}

// Folders get the user's rights from their parent on Windows; the mode has no meaning there.
inline int mkdir(const char* path, int) {
  return _mkdir(path);
}
#endif
