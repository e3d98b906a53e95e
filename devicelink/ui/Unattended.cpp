#include "Unattended.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>

namespace varnex {

namespace {

bool unattended = false;
int boxes = 0;

}  // namespace

void SetUnattended(bool on) {
  unattended = on;
}

bool Unattended() {
  return unattended;
}

int UnattendedBoxes() {
  return boxes;
}

void TellUnattended(const std::string& caption, const std::string& text) {
  ++boxes;
  std::string shown;
  for (size_t i = 0; i < text.size(); ++i) {
    // "\r\n" and "\n\r" are one line break each, as in the boxes.
    if (text[i] == '\r' || text[i] == '\n') {
      if (i + 1 < text.size() && (text[i + 1] == '\r' || text[i + 1] == '\n') &&
          text[i + 1] != text[i])
        ++i;
      shown += "\n  ";
    } else {
      shown += text[i];
    }
  }
  std::fprintf(stderr, "%s: %s\n", caption.c_str(), shown.c_str());
  std::fflush(stderr);
  // Also a box shown before the event loop runs ends it at once: the call waits in the queue.
  if (auto* app = QCoreApplication::instance())
    QTimer::singleShot(0, app, [] { QCoreApplication::exit(1); });
}

}  // namespace varnex
