// Check mode (--quit-after-start): no box or dialog waits for a person. Each one is printed to
// stderr and answered as if closed, and the event loop ends with exit code 1 as soon as it runs.
#pragma once

#include <string>

namespace varnex {

void SetUnattended(bool on);
bool Unattended();
// How many boxes and dialogs were answered so far.
int UnattendedBoxes();
// Prints a box ("caption: text", one line per line of the text) to stderr and ends the event
// loop with exit code 1.
void TellUnattended(const std::string& caption, const std::string& text);

}  // namespace varnex
