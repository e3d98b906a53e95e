// "Unterschiede": how one configuration differs from another, one line per field.
#pragma once

#include <QDialog>

#include <vector>

#include "ShownText.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace varnex {

class TUnterschiede_Form : public QDialog {
  Q_OBJECT

 public:
  static constexpr const char* NoDifferences = QT_TR_NOOP("Keine Unterschiede.");

  // beforeName and afterName say what is compared ("Konfiguration im Fenster", a file, a
  // history event) as shown; lines are the comparison's lines in record order.
  TUnterschiede_Form(const QString& beforeName, const QString& afterName,
                     const std::vector<TShownText>& lines, QWidget* parent = nullptr);

  // The lines shown, as the user reads them.
  QString Shown() const;

 private:
  QLabel* Label1;  // "Von: ..."
  QLabel* Label2;  // "Nach: ..."
  QPlainTextEdit* Memo1;
  QPushButton* Button1;  // "&Schließen"
};

}  // namespace varnex
