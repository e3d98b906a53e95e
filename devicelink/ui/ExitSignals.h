// SIGTERM, SIGINT and SIGHUP as a call in the event loop, so that a program ended from outside
// tidies up as on quitting. The handler only writes the signal's number into a pipe (all that a
// handler may safely do); a QSocketNotifier reads it and calls back.
#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

namespace varnex {

class ExitSignals final : public QObject {
 public:
  // One object at a time; the signals take their default actions again when it goes.
  explicit ExitSignals(std::function<void(int signal)> onSignal);
  ~ExitSignals() override;
  ExitSignals(const ExitSignals&) = delete;
  ExitSignals& operator=(const ExitSignals&) = delete;

  // The signal that came (0: none yet), taken now when the event loop has not run yet.
  int Received();

 private:
  void Take();

  std::function<void(int)> onSignal_;
  QSocketNotifier* notifier_ = nullptr;
  int received_ = 0;
};

}  // namespace varnex
