// Windows: no runner of children per port yet. Port lists and provision are refused before any
// job is made (PortListsAvailable); the runner only keeps the refusal should one reach it.
#include "MultiPort.h"

namespace varnex::cli {

namespace {

constexpr const char* NotAvailable = "port lists are not available on Windows in this version";

}  // namespace

bool PortListsAvailable(std::string* why) {
  if (why) *why = NotAvailable;
  return false;
}

struct PortRunner::State {
  std::vector<PortOutcome> outcomes;
};

PortRunner::PortRunner(std::FILE*) : state_(std::make_unique<State>()) {}

PortRunner::~PortRunner() = default;

void PortRunner::Start(const PortJob& job) {
  state_->outcomes.push_back({job.label, ExitUsage, NotAvailable, {NotAvailable}});
}

bool PortRunner::Running() const {
  return false;
}

void PortRunner::AddPollFds(std::vector<pollfd>&) const {}

int PortRunner::TimeoutMs() const {
  return -1;
}

void PortRunner::Handle(const std::vector<pollfd>&, size_t) {}

std::vector<PortOutcome> PortRunner::Finish() {
  return state_->outcomes;
}

bool SendPortStatus(const std::string&) {
  return false;
}

}  // namespace varnex::cli
