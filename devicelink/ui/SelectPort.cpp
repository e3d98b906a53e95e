#include "SelectPort.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QStandardItemModel>

#include "PortLists.h"
#include "QtHost.h"

namespace varnex {

namespace {

// What the last dialog chose; -1 = nothing.
int selectPortResult = -1;

// Larger numbers are no port; counting stops there so that long digit runs cannot overflow.
constexpr int NoPortNumber = 256;

constexpr int DialogWidth = 185;
constexpr int DialogHeight = 81;
// The reasons below the group box when no port is usable.
constexpr int ReasonsWidth = 440;
constexpr int ReasonsMargin = 8;

// Enter presses OK and Escape presses Cancel while the list has the focus.
class ListKeys : public QObject {
 public:
  ListKeys(QPushButton* ok, QPushButton* cancel, QObject* parent)
      : QObject(parent), ok_(ok), cancel_(cancel) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        ok_->click();  // does nothing while OK is disabled
        return true;
      }
      if (key == Qt::Key_Escape) {
        cancel_->click();
        return true;
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QPushButton* ok_;
  QPushButton* cancel_;
};

}  // namespace

bool SelectPortOkEnabled(const QString& text, const QStringList& items) {
  return !text.isEmpty() && items.contains(text, Qt::CaseSensitive);
}

int SelectPortNumberFromText(const QString& text) {
  int number = 0;
  for (int i = 3; i < text.size() && text[i].isDigit() && number < NoPortNumber; ++i)
    number = number * 10 + text[i].digitValue();
  return std::min(number, NoPortNumber);
}

bool SelectPort(TComPort& port, QWidget* parent) {
  selectPortResult = -1;

  QDialog dialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
  dialog.setObjectName("SelectPortDialog");
  dialog.setWindowTitle(QCoreApplication::translate("varnex::SelectPort", "Select ComPort"));
  dialog.setFixedSize(DialogWidth, DialogHeight);
  const QRect screen =
      (parent ? parent->screen() : QGuiApplication::primaryScreen())->availableGeometry();

  auto* group = new QGroupBox(&dialog);
  group->setObjectName("GroupBox1");
  group->setGeometry(4, 0, 177, 77);

  QStringList items;
  auto* model = new QStandardItemModel(0, 1, &dialog);
  auto* combo = new QComboBox(group);
  combo->setObjectName("ComboBox1");
  combo->setGeometry(8, 16, 161, 21);
  combo->setEditable(true);
  combo->setInsertPolicy(QComboBox::NoInsert);
  // What the user types stays as typed: OK follows the typed text, not a guess at an item.
  combo->setCompleter(nullptr);
  combo->setModel(model);

  // Shown only when no port can be used: why, port by port.
  auto* reasons = new QLabel(&dialog);
  reasons->setObjectName("ReasonsLabel");
  reasons->setWordWrap(true);
  reasons->setTextInteractionFlags(Qt::TextSelectableByMouse);
  reasons->hide();

  auto* ok = new QPushButton(QCoreApplication::translate("varnex::SelectPort", "OK"), group);
  ok->setObjectName("OkButton");
  ok->setGeometry(8, 44, 77, 25);
  auto* cancel =
      new QPushButton(QCoreApplication::translate("varnex::SelectPort", "Abbrechen"), group);
  cancel->setObjectName("CancelButton");
  cancel->setGeometry(92, 44, 77, 25);
  ok->setAutoDefault(false);
  cancel->setAutoDefault(false);

  auto update = [&items, ok](const QString& text) {
    ok->setEnabled(SelectPortOkEnabled(text, items));
  };
  // Fills the list from the last scan, keeping what the user typed.
  auto fill = [&] {
    const QString text = combo->currentText();
    const QSignalBlocker quiet(combo);
    items.clear();
    model->clear();
    for (const auto& name : port.PortList) {
      items << QString::fromStdString(name);
      model->appendRow(new QStandardItem(QString::fromStdString(name)));
    }
    ShowPortNodes(combo, port);
    combo->setCurrentIndex(combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
    combo->setEditText(text);
    update(text);
    if (items.isEmpty()) {
      const std::string why = port.UnusablePortsText("\n");
      reasons->setText(
          why.empty() ? QCoreApplication::translate(
                            "varnex::SelectPort", "Es wurde keine serielle Schnittstelle gefunden.")
                      : Shown(why));
      reasons->setGeometry(ReasonsMargin, DialogHeight, ReasonsWidth, 0);
      reasons->setFixedHeight(reasons->heightForWidth(ReasonsWidth));
      reasons->show();
      dialog.setFixedSize(ReasonsWidth + 2 * ReasonsMargin,
                          DialogHeight + reasons->height() + ReasonsMargin);
    } else {
      reasons->hide();
      dialog.setFixedSize(DialogWidth, DialogHeight);
    }
  };

  QString initial;
  if (port.PortNumber != 0)
    initial = "COM" + QString::number(port.PortNumber);
  else
    initial = QString::fromStdString(port.FirstVirtualPort);
  combo->setEditText(initial);
  fill();
  dialog.move(screen.center() - dialog.rect().center());
  QObject::connect(combo, &QComboBox::editTextChanged, &dialog, update);

  // An adapter plugged in while the dialog is open is offered at once, without opening a port.
  PortWatcher watcher(port.DiscoveryRoots.dev);
  QObject::connect(&watcher, &PortWatcher::PortsChanged, &dialog, [&] {
    port.ListPorts();
    fill();
  });

  auto* keys = new ListKeys(ok, cancel, &dialog);
  combo->installEventFilter(keys);
  combo->lineEdit()->installEventFilter(keys);
  QObject::connect(ok, &QPushButton::clicked, &dialog, [&] {
    selectPortResult = SelectPortNumberFromText(combo->currentText());
    dialog.accept();
  });
  QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
  combo->setFocus();

  dialog.exec();
  // "COM256" and beyond name no port a COM number can hold.
  if (selectPortResult > 0 && selectPortResult <= 255) {
    port.PortNumber = static_cast<uint8_t>(selectPortResult);
    return true;
  }
  return false;
}

}  // namespace varnex
