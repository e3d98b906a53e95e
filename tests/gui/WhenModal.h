// Acting on a modal window from a test while the code under test waits in its exec().
#pragma once

#include <QApplication>
#include <QStringList>
#include <QTimer>

#include <functional>

namespace varnex::test {

// Runs `act` on the next modal window of type W once it is on screen (it must appear within
// a few seconds, else the failure is noted).
template <typename W>
void WhenModal(QStringList& failures, std::function<void(W*)> act) {
  auto* timer = new QTimer;
  auto* waited = new int(0);
  QObject::connect(timer, &QTimer::timeout, [timer, waited, act, &failures] {
    if (auto* w = qobject_cast<W*>(QApplication::activeModalWidget()); w && w->isVisible()) {
      timer->stop();
      timer->deleteLater();
      delete waited;
      act(w);
    } else if (++*waited > 500) {
      timer->stop();
      timer->deleteLater();
      delete waited;
      failures << "no modal window appeared";
    }
  });
  timer->start(10);
}

}  // namespace varnex::test
