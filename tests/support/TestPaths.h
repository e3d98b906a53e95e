// Small fixtures for the core tests: a scratch folder, a gtest-reporting prompter, and a
// simulated device on a pseudo-terminal reachable as a COM number.
#pragma once

#include <gtest/gtest.h>

#include <sys/types.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "PortMap.h"
#include "PtyServer.h"
#include "Ruvolt_Support.h"
#include "ScriptedPrompter.h"
#include "TestFolder.h"

namespace varnex::test {

// A simulator on a pseudo-terminal, listed in a private port map; `link` is a device link whose
// port points at it.
class SimFixture {
 public:
  explicit SimFixture(sim::SimOptions options = {}, bool paced = false);
  ~SimFixture();

  sim::PtyServer& Server() { return *server_; }
  template <typename Fn>
  auto Device(Fn fn) {
    return server_->WithDevice(fn);
  }
  PortMap& Map() { return map_; }
  int ComNumber() const { return com_; }
  // Points a device link at the simulator.
  void Attach(TRuvolt& link);

 private:
  TempDir dir_;
  PortMap map_;
  std::unique_ptr<sim::PtyServer> server_;
  int com_ = 0;
};

// Path of a program built beside the tests (varnex_sim, varnexctl).
std::string ProgramPath(const std::string& name);

// Runs a command line through the shell; returns its exit status and standard output and error.
struct CommandResult {
  int status = -1;
  std::string out;
  std::string err;
};
CommandResult RunCommand(const std::string& commandLine);

// Runs `body` in a child process as the unprivileged user "nobody" (root may open and write
// anything; an unprivileged caller runs it as itself) and returns what it returned. Nothing when
// the child could not become "nobody", did not end normally or overran 30 s.
std::optional<std::string> RunAsNobody(const std::function<std::string()>& body);

}  // namespace varnex::test

namespace varnex::test {

// A bare pseudo-terminal: the test plays the device byte by byte on the master side, the code
// under test opens the terminal as COM number `Com()` of a private port map.
class RawLine {
 public:
  RawLine();
  ~RawLine();
  void Attach(TRuvolt& link);
  PortMap& Map() { return map_; }
  int Com() const { return com_; }
  const std::string& Path() const { return path_; }
  // Sends bytes to the PC side.
  void Send(const std::vector<uint8_t>& bytes);
  // What the PC side wrote, collected for up to waitMs (returns early once `atLeast` arrived).
  std::vector<uint8_t> Received(int waitMs = 200, size_t atLeast = SIZE_MAX);

 private:
  TempDir dir_;
  PortMap map_;
  int master_ = -1;
  int slave_ = -1;
  std::string path_;
  int com_ = 0;
};

// A child process "sleep" that holds `path` open (as its controlling terminal when asked), ended
// with the object.
class Holder {
 public:
  Holder(const std::string& path, bool controllingTerminal);
  ~Holder();
  int Pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
};

// Runs `body` in a child process as the user "nobody" (no groups) when this process is root, as
// this user otherwise, and hands back what it returned; a child that fails or overruns 30 s
// gives a text saying so.
std::string AsUnprivileged(const std::function<std::string()>& body);

// Sets an environment variable for one scope (unset when the value is null).
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// varnex_sim as a child process (no thread of ours in the test); reads the terminal path (and
// the COM line) it prints.
class SimProcess {
 public:
  explicit SimProcess(const std::string& args);
  ~SimProcess();
  SimProcess(const SimProcess&) = delete;
  SimProcess& operator=(const SimProcess&) = delete;
  // The next line the simulator printed, without its line end; empty at its end.
  std::string Line();
  const std::string& Path() const { return path_; }
  pid_t Pid() const { return pid_; }
  // Stops with the signal (SIGTERM by default); the exit status, -1 when the signal killed it.
  int Terminate(int signal = SIGTERM);

 private:
  pid_t pid_ = -1;
  FILE* stream_ = nullptr;
  std::string path_;
};

}  // namespace varnex::test
