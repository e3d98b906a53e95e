#include "FormHelpers.h"

#include <QApplication>
#include <QFontInfo>
#include <QToolTip>
#include <QWidget>

#include "Cp1252.h"
#include "IntEdit.h"
#include "QtHost.h"

namespace varnex {

TIntEdit* DigitBox(const char* name, int maxLength, bool sound, QWidget* parent) {
  auto* box = new TIntEdit(parent);
  box->setObjectName(name);
  box->setMaxLength(maxLength);
  box->Sound = sound;
  return box;
}

void UseFormFont(QWidget* window) {
  // The German texts were laid out for a narrow 8-point face: one of the usual narrow faces, or
  // else the desktop's own face a little condensed.
  const QStringList narrow = {"Liberation Sans", "Nimbus Sans", "Arial", "Helvetica"};
  QFont font = window->font();
  font.setFamilies(narrow);
  font.setPointSize(8);
  if (!narrow.contains(QFontInfo(font).family())) {
    font = window->font();
    font.setPointSize(8);
    font.setStretch(QFont::SemiCondensed);
  }
  window->setFont(font);
}

void PaintField(QWidget* box, const QColor& background, const QColor& text) {
  QPalette palette = box->palette();
  for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    palette.setColor(group, QPalette::Base, background);
    palette.setColor(group, QPalette::Text, text);
  }
  box->setPalette(palette);
}

void MarkField(QWidget* box, bool failing) {
  if (failing) {
    PaintField(box, FailedFieldColor, Qt::white);
  } else {
    // The theme's own field colours, light or dark; a switched-off field that passes keeps the
    // button face of a switched-off box.
    const QPalette theme = QApplication::palette(box);
    QPalette palette = box->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
      palette.setColor(group, QPalette::Base, theme.color(group, QPalette::Base));
      palette.setColor(group, QPalette::Text, theme.color(group, QPalette::Text));
    }
    palette.setColor(QPalette::Disabled, QPalette::Base, theme.color(QPalette::Button));
    box->setPalette(palette);
  }
}

QValidator::State Cp1252Validator::validate(QString& input, int&) const {
  if (Utf8ToCp1252(S(input))) return Acceptable;
  // Refused with a word, not dropped silently: the first character the record cannot hold.
  auto* field = qobject_cast<QWidget*>(parent());
  for (const char32_t c : input.toUcs4()) {
    const QString character = QString::fromUcs4(&c, 1);
    if (Utf8ToCp1252(S(character))) continue;
    if (field && field->isVisible())
      QToolTip::showText(
          field->mapToGlobal(QPoint(0, field->height())),
          QCoreApplication::translate("varnex::Cp1252Validator",
                                      "Das Zeichen „%1“ kann der Varnex nicht speichern.")
              .arg(character),
          field);
    break;
  }
  return Invalid;
}

}  // namespace varnex
