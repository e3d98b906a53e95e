// Windows: each port's child is a varnexctl.exe started with CreateProcess, its standard output
// and error read by a thread each; their lines go out as they come ("COM3: ..."), then the table.
#include <deque>
#include <mutex>
#include <thread>

#include "MultiPort.h"
#include "Win32.h"

namespace varnex::cli {

namespace {

// One argument as CommandLineToArgvW and the C runtime split it again.
std::wstring Quoted(const std::string& arg) {
  const std::wstring w = Widen(arg);
  if (!w.empty() && w.find_first_of(L" \t\n\v\"") == std::wstring::npos) return w;
  std::wstring q = L"\"";
  size_t backslashes = 0;
  for (const wchar_t c : w) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    q.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    q += c;
  }
  q.append(backslashes * 2, L'\\');
  return q + L"\"";
}

std::wstring OwnProgram() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) return L"varnexctl.exe";
    if (n < path.size()) return path.substr(0, n);
    path.resize(path.size() * 2);
  }
}

struct Child {
  PortJob job;
  HANDLE process = nullptr;
  std::thread readers[2];  // standard output, standard error
  std::string lastOut, lastErr;
  std::vector<std::string> errorLines;
  int status = -1;
};

}  // namespace

struct PortRunner::State {
  explicit State(std::FILE* to) : out(to) {}
  std::FILE* out;
  std::deque<Child> children;
  std::mutex lines;  // the readers' lines and the children's last lines
  std::wstring program = OwnProgram();
};

PortRunner::PortRunner(std::FILE* out) : state_(std::make_unique<State>(out)) {}

PortRunner::~PortRunner() {
  Finish();
}

// No search for other holders here: Windows opens a port for one program only.
void PortRunner::StartAll(const std::vector<PortJob>& jobs) {
  for (const PortJob& job : jobs) Start(job);
}

void PortRunner::StartChecked(const PortJob& job, const std::string&) {
  Child& c = state_->children.emplace_back();
  c.job = job;
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE read[2] = {nullptr, nullptr}, write[2] = {nullptr, nullptr};
  HANDLE null = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                            OPEN_EXISTING, 0, nullptr);
  bool ok = null != INVALID_HANDLE_VALUE;
  for (int s = 0; s < 2 && ok; ++s)
    ok = CreatePipe(&read[s], &write[s], &inherit, 0) &&
         SetHandleInformation(read[s], HANDLE_FLAG_INHERIT, 0);
  std::wstring line = Quoted(Narrow(state_->program));
  for (const auto& a : job.args) line += L" " + Quoted(a);
  STARTUPINFOW si{};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdInput = null;
  si.hStdOutput = write[0];
  si.hStdError = write[1];
  PROCESS_INFORMATION pi{};
  // The children start one after the other from this thread: none inherits another's pipes.
  ok = ok && CreateProcessW(state_->program.c_str(), line.data(), nullptr, nullptr, TRUE, 0,
                            nullptr, nullptr, &si, &pi);
  const DWORD error = ok ? ERROR_SUCCESS : GetLastError();
  for (HANDLE h : {null, write[0], write[1]})
    if (h && h != INVALID_HANDLE_VALUE) CloseHandle(h);
  if (!ok) {
    for (HANDLE h : read)
      if (h) CloseHandle(h);
    c.lastErr = "varnexctl: cannot start: " + Win32ErrorText(error);
    c.errorLines.push_back(c.lastErr);
    return;
  }
  CloseHandle(pi.hThread);
  c.process = pi.hProcess;
  for (int s = 0; s < 2; ++s) {
    c.readers[s] = std::thread([this, &c, s, pipe = read[s]] {
      std::string pending;
      char buffer[4096];
      DWORD n = 0;
      auto take = [&](std::string text) {
        if (!text.empty() && text.back() == '\r') text.pop_back();
        const std::string shown = Printable(text);
        const std::lock_guard<std::mutex> hold(state_->lines);
        (s == 0 ? c.lastOut : c.lastErr) = shown;
        if (s == 1) c.errorLines.push_back(shown);
        std::fprintf(state_->out, "%s: %s\n", c.job.label.c_str(), shown.c_str());
        std::fflush(state_->out);
      };
      while (ReadFile(pipe, buffer, sizeof buffer, &n, nullptr) && n > 0) {
        pending.append(buffer, n);
        for (size_t end; (end = pending.find('\n')) != std::string::npos;) {
          take(pending.substr(0, end));
          pending.erase(0, end + 1);
        }
      }
      if (!pending.empty()) take(pending);
      CloseHandle(pipe);
    });
  }
}

bool PortRunner::Running() const {
  for (const Child& c : state_->children)
    if (c.process && WaitForSingleObject(c.process, 0) == WAIT_TIMEOUT) return true;
  return false;
}

// Nothing to poll: the reader threads take the children's lines.
void PortRunner::AddPollFds(std::vector<pollfd>&) const {}

int PortRunner::TimeoutMs() const {
  return -1;
}

void PortRunner::Handle(const std::vector<pollfd>&, size_t) {}

std::vector<PortOutcome> PortRunner::Finish() {
  std::vector<PortOutcome> outcomes;
  for (Child& c : state_->children) {
    if (c.process) {
      WaitForSingleObject(c.process, INFINITE);
      DWORD code = 0;
      if (GetExitCodeProcess(c.process, &code)) c.status = static_cast<int>(code);
      CloseHandle(c.process);
      c.process = nullptr;
    }
    for (auto& t : c.readers)
      if (t.joinable()) t.join();
    outcomes.push_back({c.job.label, c.status,
                        c.status == ExitOk || c.lastErr.empty() ? c.lastOut : c.lastErr,
                        c.errorLines});
  }
  if (!outcomes.empty()) PrintPortTable(outcomes, state_->out, false);
  state_->children.clear();
  return outcomes;
}

// The parent reads the children's own lines; there is no status channel on Windows.
std::string HoldersCheckedByParent() {
  return {};
}

// Windows has no fork: every child is started from the program file.
void SetPortChildEntry(PortChildEntry) {}

bool HasPortParent() {
  return false;
}

void SendPortStatus(const std::string&) {}

}  // namespace varnex::cli
