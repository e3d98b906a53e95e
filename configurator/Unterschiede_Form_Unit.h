// "Unterschiede": how one configuration differs from another, one line per field.
#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace varnex {

class TUnterschiede_Form : public QDialog {
  Q_OBJECT

 public:
  static constexpr const char* NoDifferences = "Keine Unterschiede.";

  // beforeName and afterName say what is compared ("Konfiguration im Fenster", a file, a
  // history event); lines are the comparison's lines in record order.
  TUnterschiede_Form(const std::string& beforeName, const std::string& afterName,
                     const std::vector<std::string>& lines, QWidget* parent = nullptr);

  // The lines shown, as the user reads them.
  QString Shown() const;

 private:
  QLabel* Label1;  // "Von: ..."
  QLabel* Label2;  // "Nach: ..."
  QPlainTextEdit* Memo1;
  QPushButton* Button1;  // "&Schließen"
};

}  // namespace varnex
