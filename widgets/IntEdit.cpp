#include "IntEdit.h"

#include <QApplication>
#include <QKeyEvent>

namespace varnex {

namespace {
std::function<void()>& ErrorSound() {
  static std::function<void()> sound = [] { QApplication::beep(); };
  return sound;
}
}  // namespace

TIntEdit::TIntEdit(QWidget* parent) : QLineEdit(parent) {
  resize(33, height());
  connect(this, &QLineEdit::textChanged, this, &TIntEdit::OnTextChanged);
}

void TIntEdit::SetErrorSound(std::function<void()> sound) { ErrorSound() = std::move(sound); }

void TIntEdit::SetAllowLeadingZeroes(bool allow) {
  allowLeadingZeroes_ = allow;
  if (!allow) OnTextChanged(text());
}

int32_t TIntEdit::Value() const {
  bool ok = false;
  const int32_t v = text().toInt(&ok);
  return ok ? v : 0;
}

void TIntEdit::SetValue(int32_t value) { setText(QString::number(value)); }

namespace {

// Ctrl or Alt held: a shortcut of the menu or dialog, or one of the editor's own (copy, paste,
// undo, word moves), never a character to type.
bool IsChord(const QKeyEvent* event) {
  return (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) != 0;
}

bool IsStandardKey(QKeyEvent* event) {
  for (int key = QKeySequence::HelpContents; key <= QKeySequence::Cancel; ++key)
    if (event->matches(static_cast<QKeySequence::StandardKey>(key))) return true;
  return false;
}

}  // namespace

void TIntEdit::keyPressEvent(QKeyEvent* event) {
  if (IsChord(event)) {
    if (IsStandardKey(event)) {
      QLineEdit::keyPressEvent(event);
    } else {
      // Passed on, so that the window's shortcuts and page keys see it.
      event->ignore();
    }
    return;
  }
  const QString typed = event->text();
  // Keys without printable text (arrows, Delete, Backspace, Escape, Enter, Tab, function keys)
  // are editing or belong to the dialog; the line edit passes on what it does not use.
  if (typed.isEmpty() || !typed.front().isPrint() ||
      (typed.front() >= '0' && typed.front() <= '9')) {
    QLineEdit::keyPressEvent(event);
    return;
  }
  event->accept();
  if (Sound && ErrorSound()) ErrorSound()();
}

void TIntEdit::OnTextChanged(const QString& text) {
  if (stripping_) return;
  if (!allowLeadingZeroes_ && text.startsWith('0')) {
    QString stripped = text;
    while (stripped.startsWith('0')) stripped.remove(0, 1);
    stripping_ = true;
    setText(stripped);
    stripping_ = false;
    emit Changed(stripped);
    return;
  }
  emit Changed(text);
}

}  // namespace varnex
