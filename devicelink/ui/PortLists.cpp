/*
 * Puts each port's device node into a second column of a port drop-down, and reports changes to
 * the serial device folders. The first time, ShowPortNodes rewrites the combo's standard model and
 * swaps its list view for a header-less tree view. PortWatcher watches the dev root and its serial
 * folders; each change restarts a single-shot timer, so a burst of changes ends in one
 * PortsChanged.
 */
#include "PortLists.h"

#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTreeView>

namespace varnex {

void ShowPortNodes(QComboBox* combo, const TComPort& port) {
  auto* model = qobject_cast<QStandardItemModel*>(combo->model());
  if (!model) return;
  model->setColumnCount(2);
  for (int row = 0; row < model->rowCount(); ++row) {
    const QString name = model->item(row, 0)->text();
    const QString node = QString::fromStdString(port.NodeOf(name.toStdString()));
    model->item(row, 0)->setToolTip(node);
    auto* nodeItem = new QStandardItem(node);
    nodeItem->setForeground(QColor(90, 90, 90));
    // The node item takes the name item's flags, so a disabled port looks disabled in both
    // columns.
    nodeItem->setFlags(model->item(row, 0)->flags());
    model->setItem(row, 1, nodeItem);
  }
  auto* view = qobject_cast<QTreeView*>(combo->view());
  if (!view) {
    view = new QTreeView;
    view->setHeaderHidden(true);
    view->setRootIsDecorated(false);
    view->setAllColumnsShowFocus(true);
    view->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    view->header()->setStretchLastSection(false);
    combo->setView(view);
    combo->setModelColumn(0);
  }
  view->resizeColumnToContents(0);
  view->resizeColumnToContents(1);
  view->setMinimumWidth(view->header()->length() + 40);
}

PortWatcher::PortWatcher(const std::string& devRoot, QObject* parent)
    : QObject(parent), dev_(QString::fromStdString(devRoot)) {
  settle_.setSingleShot(true);
  settle_.setInterval(SettleMs);
  // A node comes with its links a moment later (udev); one refresh covers them all.
  connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, [this] {
    // Watch runs again on each change so that a serial folder created since the last call starts
    // being watched too.
    Watch();
    settle_.start();
  });
  connect(&settle_, &QTimer::timeout, this, &PortWatcher::PortsChanged);
  Watch();
}

void PortWatcher::Watch() {
  // The by-id folder comes and goes with the first and last USB adapter.
  for (const QString& folder : {dev_, dev_ + "/serial", dev_ + "/serial/by-id"})
    if (!watcher_.directories().contains(folder) && QDir(folder).exists())
      watcher_.addPath(folder);
}

}  // namespace varnex
