// The fixtures every platform's core tests share: a scratch folder and a gtest-reporting
// prompter.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "ScriptedPrompter.h"

namespace varnex::test {

// A fresh folder below the system's temporary folder, removed with everything in it.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& Path() const { return path_; }  // with trailing "/"
  std::string File(const std::string& name) const { return path_ + name; }

 private:
  std::string path_;
};

inline ScriptedPrompter::FailureFn GTestFailure() {
  return [](const std::string& message) { ADD_FAILURE() << message; };
}

}  // namespace varnex::test
