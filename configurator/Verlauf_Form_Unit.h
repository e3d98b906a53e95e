// "Verlauf": the device history, newest first; an event's configuration can be taken into the
// window or compared with the window's.
#pragma once

#include <QDialog>

#include <functional>
#include <optional>
#include <vector>

#include "DeviceConfig.h"
#include "DeviceHistory.h"

class QPushButton;
class QTreeWidget;

namespace varnex {

class TVerlauf_Form : public QDialog {
  Q_OBJECT

 public:
  // windowConfig gives the window's configuration for "Vergleichen".
  TVerlauf_Form(const DeviceHistory& history, std::function<TDeviceConfig()> windowConfig,
                QWidget* parent = nullptr);

  // After "Öffnen" (the dialog accepted): the chosen event's configuration.
  const std::optional<TDeviceConfig>& Chosen() const { return chosen_; }

 private slots:
  void Button1Click();  // "Ö&ffnen"
  void Button2Click();  // "&Vergleichen"
  void SelectionChanged();

 private:
  // The selected event's record; nothing (after telling the user) when it cannot be read.
  std::optional<TDeviceConfig> SelectedConfig();

  const DeviceHistory& history_;
  std::function<TDeviceConfig()> windowConfig_;
  std::vector<HistoryEvent> events_;  // newest first, as listed
  std::optional<TDeviceConfig> chosen_;

  QTreeWidget* ListView1;
  QPushButton* Button1;
  QPushButton* Button2;
  QPushButton* Button3;  // "&Schließen"
};

// An event's time as the dialog shows it: "12.12.2026 13:54:53".
std::string HistoryEventTime(const HistoryEvent& event);
// How an event is named in the comparison: "Verlauf: 12.12.2026 13:54:53, Ausgelesen".
QString HistoryEventName(const HistoryEvent& event);

}  // namespace varnex
