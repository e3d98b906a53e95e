/*
 * A Qt dialog lists a device history's events newest first and lets the user take one event's
 * stored configuration into the window or compare it with the window's. The constructor copies the
 * events in reverse into events_, so a row's index is also its index there. SelectedConfig turns
 * the selected row into a loaded configuration, and both button handlers go through it. The
 * history is held by reference, so it must outlive the dialog. windowConfig_ is called only when a
 * comparison is asked for.
 */
#include "Verlauf_Form_Unit.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "ConfigCompare.h"
#include "FormHelpers.h"
#include "Host.h"
#include "QtHost.h"
#include "Unterschiede_Form_Unit.h"

namespace varnex {

std::string HistoryEventTime(const HistoryEvent& event) {
  const std::string& t = event.time;  // "YYYY-MM-DD HH:MM:SS"
  // Any text not in the expected shape comes back unchanged: wrong length, or no '-' at positions
  // 4 and 7, or no space at 10.
  if (t.size() != 19 || t[4] != '-' || t[7] != '-' || t[10] != ' ') return t;
  // Reorders by position: characters 8–9, a dot, 5–6, a dot, 0–3, then everything from position
  // 10, which brings the space and the clock time along.
  return t.substr(8, 2) + "." + t.substr(5, 2) + "." + t.substr(0, 4) + t.substr(10);
}

QString HistoryEventName(const HistoryEvent& event) {
  return TVerlauf_Form::tr("Verlauf: %1, %2")
      .arg(Q(HistoryEventTime(event)), Shown(HistoryActionText(event.action)));
}

TVerlauf_Form::TVerlauf_Form(const DeviceHistory& history,
                             std::function<TDeviceConfig()> windowConfig, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      history_(history),
      windowConfig_(std::move(windowConfig)) {
  setObjectName("Verlauf_Form");
  UseFormFont(this);
  setWindowTitle(tr("Verlauf"));
  resize(560, 320);

  auto* layout = new QVBoxLayout(this);
  ListView1 = new QTreeWidget(this);
  ListView1->setObjectName("ListView1");
  ListView1->setRootIsDecorated(false);
  ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
  ListView1->setHeaderLabels({tr("Datum"), tr("Aktion"), tr("Firmware"), tr("MSN"), tr("Geprüft")});
  const auto events = history_.Events();
  // Reversed so that row i of the tree and events_[i] name the same event; SelectedConfig and
  // Button2Click index events_ by the row.
  events_.assign(events.rbegin(), events.rend());
  for (const auto& e : events_) {
    // An event with no verification result gets an empty cell, otherwise "ja" or "nein".
    const QString verified = !e.verified ? "" : *e.verified ? tr("ja") : tr("nein");
    ListView1->addTopLevelItem(
        new QTreeWidgetItem({Q(HistoryEventTime(e)), Shown(HistoryActionText(e.action)),
                             Q(e.firmware), Q(e.msn), verified}));
  }
  // Runs after all rows are added, so each column fits its widest cell.
  for (int c = 0; c < ListView1->columnCount(); ++c) ListView1->resizeColumnToContents(c);
  layout->addWidget(ListView1, 1);

  auto* buttons = new QHBoxLayout;
  Button1 = new QPushButton(tr("Ö&ffnen"), this);
  Button1->setObjectName("Button1");
  Button2 = new QPushButton(tr("&Vergleichen"), this);
  Button2->setObjectName("Button2");
  Button3 = new QPushButton(tr("&Schließen"), this);
  Button3->setObjectName("Button3");
  buttons->addWidget(Button1);
  buttons->addWidget(Button2);
  buttons->addStretch();
  buttons->addWidget(Button3);
  layout->addLayout(buttons);

  connect(Button1, &QPushButton::clicked, this, &TVerlauf_Form::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TVerlauf_Form::Button2Click);
  // Closing rejects without touching chosen_.
  connect(Button3, &QPushButton::clicked, this, &QDialog::reject);
  connect(ListView1, &QTreeWidget::itemSelectionChanged, this, &TVerlauf_Form::SelectionChanged);
  connect(ListView1, &QTreeWidget::itemDoubleClicked, this, &TVerlauf_Form::Button1Click);
  // Preselects the newest event. SelectionChanged is then called directly so the buttons start in
  // the right state even for an empty list, where no selection signal fires.
  if (!events_.empty()) ListView1->setCurrentItem(ListView1->topLevelItem(0));
  SelectionChanged();
}

void TVerlauf_Form::SelectionChanged() {
  const bool selected = !ListView1->selectedItems().isEmpty();
  Button1->setEnabled(selected);
  Button2->setEnabled(selected);
}

std::optional<TDeviceConfig> TVerlauf_Form::SelectedConfig() {
  const QList<QTreeWidgetItem*> selected = ListView1->selectedItems();
  if (selected.isEmpty()) return {};
  const int row = ListView1->indexOfTopLevelItem(selected.front());
  if (row < 0 || static_cast<size_t>(row) >= events_.size()) return {};
  TDeviceConfig config;
  std::string why;
  // On a failed load the user sees the reason Load put in why, and the caller gets nothing.
  if (!history_.Load(events_[static_cast<size_t>(row)], config, &why)) {
    MessageBox(
        S(tr("Die Konfiguration dieses Eintrags kann nicht gelesen werden:\r\n%1").arg(Q(why))),
        "Varnex - Error", MsgIcon::Error);
    return {};
  }
  return config;
}

void TVerlauf_Form::Button1Click() {
  // chosen_ is overwritten on each attempt, and the dialog accepts only when a configuration was
  // read, so after an error it stays open.
  chosen_ = SelectedConfig();
  if (chosen_) accept();
}

void TVerlauf_Form::Button2Click() {
  const auto config = SelectedConfig();
  if (!config) return;
  const int row = ListView1->indexOfTopLevelItem(ListView1->selectedItems().front());
  // windowConfig_ is called now, so the comparison uses the window's current content, with the
  // window as "before" and the history event as "after".
  TUnterschiede_Form form(TUnterschiede_Form::tr("Konfiguration im Fenster"),
                          HistoryEventName(events_[static_cast<size_t>(row)]),
                          DifferenceTexts(windowConfig_(), *config), this);
  form.exec();
}

}  // namespace varnex
