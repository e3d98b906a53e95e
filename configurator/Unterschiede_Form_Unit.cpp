/*
 * A modal dialog that lists how one configuration differs from another. Two labels name the "from"
 * and "to" sides, a read-only text box shows one line per difference, and a default close button
 * accepts the dialog. Shown reads the box back as the user sees it.
 */
#include "Unterschiede_Form_Unit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "FormHelpers.h"
#include "QtHost.h"

namespace varnex {

TUnterschiede_Form::TUnterschiede_Form(const QString& beforeName, const QString& afterName,
                                       const std::vector<TShownText>& lines, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint) {
  setObjectName("Unterschiede_Form");
  UseFormFont(this);
  setWindowTitle(tr("Unterschiede"));
  resize(560, 340);

  auto* layout = new QVBoxLayout(this);
  Label1 = new QLabel(tr("Von: %1").arg(beforeName), this);
  Label1->setObjectName("Label1");
  Label2 = new QLabel(tr("Nach: %1").arg(afterName), this);
  Label2->setObjectName("Label2");
  for (QLabel* label : {Label1, Label2}) {
    label->setWordWrap(true);
    layout->addWidget(label);
  }
  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName("Memo1");
  Memo1->setReadOnly(true);
  Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  QStringList shown;
  for (const auto& line : lines) shown << varnex::Shown(line);
  // When the list is empty, the box holds the translated no-differences sentence instead of being
  // blank. Each shown text is otherwise its own line, joined in the order given.
  Memo1->setPlainText(lines.empty() ? tr(NoDifferences) : shown.join("\n"));
  layout->addWidget(Memo1, 1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  Button1 = new QPushButton(tr("&Schließen"), this);
  Button1->setObjectName("Button1");
  // As the default button it also takes Enter, so Enter closes the dialog through accept.
  Button1->setDefault(true);
  buttons->addWidget(Button1);
  layout->addLayout(buttons);
  connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
}

// Returns the box's whole text, so for an empty list it gives the no-differences sentence rather
// than an empty string.
QString TUnterschiede_Form::Shown() const {
  return Memo1->toPlainText();
}

}  // namespace varnex
