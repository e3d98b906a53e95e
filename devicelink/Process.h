// Whether the process that left a record behind still runs: port map entries and demo folders
// name their owner, and a record whose owner is gone is dropped.
#pragma once

namespace varnex {

// True while the process runs, also when it belongs to another user; false for pid <= 0.
bool ProcessAlive(int pid);
// This process's id.
int OwnProcessId();

}  // namespace varnex
