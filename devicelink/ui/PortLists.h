// What the port drop-downs share: each port's device file beside its name, and a refresh when
// an adapter is plugged in or out.
#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>

#include "ComPort.h"

class QComboBox;

namespace varnex {

// Shows each "COM<n>" item's device file and kind (TComPort::NodeOf) in a second column of the
// drop-down's list; the items' own texts, which the windows compare, stay as they are. The
// combo box must keep its items in a QStandardItemModel (its default).
void ShowPortNodes(QComboBox* combo, const TComPort& port);

// Says once, a moment after things settle, that a device node appeared in or vanished from
// <dev> or <dev>/serial/by-id. Change notices from the kernel, no polling. Listeners refresh
// with TComPort::ListPorts, which opens no port.
class PortWatcher : public QObject {
  Q_OBJECT

 public:
  static constexpr int SettleMs = 150;

  explicit PortWatcher(const std::string& devRoot, QObject* parent = nullptr);

 signals:
  void PortsChanged();

 private:
  void Watch();

  QString dev_;
  QFileSystemWatcher watcher_;
  QTimer settle_;
};

}  // namespace varnex
