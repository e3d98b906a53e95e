#include "WindowCheck.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QHash>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <algorithm>
#include <cmath>

#include "Language.h"

namespace varnex::test {

namespace {

// Room a push button's frame and a line edit's frame take beside the text.
constexpr int ButtonFramePx = 8;
constexpr int EditFramePx = 6;
// A drop-down list's frame and arrow.
constexpr int ComboFramePx = 24;
// A group box's title indent.
constexpr int GroupTitlePx = 16;
// Text against its background: at least 3:1 (relative luminance contrast, as for large text).
constexpr double MinimumContrast = 3.0;

// Controls of our own: named, and not one of the parts Qt builds inside its widgets.
bool Ours(const QWidget* w) {
  const QString name = w->objectName();
  return !name.isEmpty() && !name.startsWith("qt_");
}

// A bare frame drawn around or between controls (a bevel, a separator line) covers nothing.
bool Decoration(const QWidget* w) {
  return w->metaObject() == &QFrame::staticMetaObject && w->children().isEmpty();
}

bool InsideCompositeControl(const QWidget* w, const QWidget& window) {
  for (const QWidget* p = w->parentWidget(); p && p != &window; p = p->parentWidget())
    if (qobject_cast<const QComboBox*>(p) || p->inherits("QAbstractSpinBox")) return true;
  return false;
}

// The text a control shows and the width it needs for it; 0 when it shows none.
int NeededWidth(const QWidget* w, QString& text) {
  if (auto* l = qobject_cast<const QLabel*>(w)) {
    if (l->wordWrap() || l->text().isEmpty() || !l->pixmap().isNull()) return 0;
    text = l->text();
    return l->sizeHint().width();
  }
  if (auto* b = qobject_cast<const QPushButton*>(w)) {
    text = b->text().remove('&');
    return text.isEmpty() ? 0 : b->fontMetrics().horizontalAdvance(text) + ButtonFramePx;
  }
  if (auto* b = qobject_cast<const QAbstractButton*>(w)) {  // check, radio and tool buttons
    text = b->text().remove('&');
    return text.isEmpty() ? 0 : b->sizeHint().width();
  }
  if (auto* c = qobject_cast<const QComboBox*>(w)) {
    text = c->currentText();
    return text.isEmpty() ? 0 : c->fontMetrics().horizontalAdvance(text) + ComboFramePx;
  }
  if (auto* e = qobject_cast<const QLineEdit*>(w)) {
    text = e->text();
    return text.isEmpty() ? 0 : e->fontMetrics().horizontalAdvance(text) + EditFramePx;
  }
  if (auto* g = qobject_cast<const QGroupBox*>(w)) {
    text = g->title().remove('&');
    return text.isEmpty() ? 0 : g->fontMetrics().horizontalAdvance(text) + GroupTitlePx;
  }
  return 0;
}

double Luminance(const QColor& c) {
  auto channel = [](double v) {
    v /= 255.0;
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

double Contrast(const QColor& a, const QColor& b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The palette roles a control draws its text and background with; false for controls without
// text of their own.
bool TextRoles(const QWidget* w, QPalette::ColorRole& text, QPalette::ColorRole& background) {
  if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractScrollArea*>(w) ||
      (qobject_cast<const QComboBox*>(w) && qobject_cast<const QComboBox*>(w)->isEditable())) {
    text = QPalette::Text;
    background = QPalette::Base;
  } else if (qobject_cast<const QPushButton*>(w) || qobject_cast<const QToolButton*>(w) ||
             qobject_cast<const QComboBox*>(w)) {
    text = QPalette::ButtonText;
    background = QPalette::Button;
  } else if (qobject_cast<const QLabel*>(w) || qobject_cast<const QCheckBox*>(w) ||
             qobject_cast<const QRadioButton*>(w) || qobject_cast<const QGroupBox*>(w)) {
    text = QPalette::WindowText;
    background = QPalette::Window;
  } else {
    return false;
  }
  return true;
}

QString Describe(const QWidget* w) {
  return (w->objectName().isEmpty() ? QString("(unnamed)") : w->objectName()) + " " +
         w->metaObject()->className();
}

// The key after a single '&' ("&&" is a shown ampersand), in lower case; none when there is none.
QChar AccessKey(const QString& text) {
  for (qsizetype i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] == '&') {
      ++i;
      continue;
    }
    return text[i + 1].toLower();
  }
  return {};
}

// Two texts of one scope (a window's visible controls, one menu) with the same access key.
class AccessKeys {
 public:
  AccessKeys(QString scope, QStringList& faults) : scope_(std::move(scope)), faults_(faults) {}
  void Add(const QString& text) {
    const QChar key = AccessKey(text);
    if (key.isNull()) return;
    if (const auto it = seen_.constFind(key); it != seen_.constEnd())
      faults_ << scope_ + "access key " + key + " of \"" + text + "\" is that of \"" + *it + "\"";
    else
      seen_.insert(key, text);
  }

 private:
  QString scope_;
  QStringList& faults_;
  QHash<QChar, QString> seen_;
};

void MenuKeys(const QMenu& menu, const QString& prefix, QStringList& faults) {
  AccessKeys keys(prefix + "menu \"" + menu.title() + "\": ", faults);
  for (QAction* action : menu.actions()) {
    if (!action->isVisible()) continue;
    keys.Add(action->text());
    if (action->menu()) MenuKeys(*action->menu(), prefix, faults);
  }
}

// The access keys of a window's visible buttons, group boxes, labels of fields and menu bar are
// unique, and so are those of each menu's entries.
QStringList AccessKeyClashes(QWidget& window, const QString& prefix) {
  QStringList faults;
  AccessKeys keys(prefix, faults);
  for (QWidget* w : window.findChildren<QWidget*>()) {
    if (!w->isVisibleTo(&window) || w->window() != &window) continue;
    if (auto* button = qobject_cast<QAbstractButton*>(w))
      keys.Add(button->text());
    else if (auto* group = qobject_cast<QGroupBox*>(w))
      keys.Add(group->title());
    else if (auto* label = qobject_cast<QLabel*>(w); label && label->buddy())
      keys.Add(label->text());
    else if (auto* bar = qobject_cast<QMenuBar*>(w))
      for (QAction* action : bar->actions()) {
        if (!action->isVisible()) continue;
        keys.Add(action->text());
        if (action->menu()) MenuKeys(*action->menu(), prefix, faults);
      }
  }
  return faults;
}

}  // namespace

QStringList WindowFaults(QWidget& window, const QString& name) {
  QStringList faults;
  const QString prefix = name + ": ";
  for (QWidget* w : window.findChildren<QWidget*>()) {
    if (!w->isVisibleTo(&window) || w->window() != &window) continue;
    if (InsideCompositeControl(w, window)) continue;
    const QRect inWindow(w->mapTo(&window, QPoint(0, 0)), w->size());
    if (Ours(w) && !window.rect().contains(inWindow))
      faults << prefix + Describe(w) + " lies outside the window";

    QString text;
    if (const int needed = NeededWidth(w, text); needed > w->width())
      faults << prefix + "\"" + text + "\" is cut (" + QString::number(needed) + " > " +
                    QString::number(w->width()) + ")";

    // Sibling controls must not cover each other (a control on a list hides its lines).
    // Each pair once, named in the order the controls were made.
    const QList<QWidget*> siblings =
        w->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* other : siblings.mid(siblings.indexOf(w) + 1)) {
      if (!other->isVisibleTo(&window) || other->isWindow()) continue;
      if (Decoration(w) || Decoration(other)) continue;
      if (!Ours(w) && !Ours(other)) continue;
      if (w->geometry().intersects(other->geometry()))
        faults << prefix + Describe(w) + " and " + Describe(other) + " cover each other";
    }

    QPalette::ColorRole fg, bg;
    if (TextRoles(w, fg, bg) && (Ours(w) || qobject_cast<QLabel*>(w))) {
      const bool enabled = w->isEnabled();
      const QPalette::ColorGroup group = enabled ? QPalette::Active : QPalette::Disabled;
      // A disabled text may be as faint as the theme itself makes disabled texts.
      const QPalette theme = QApplication::palette();
      const double needed =
          enabled
              ? MinimumContrast
              : std::min(MinimumContrast, Contrast(theme.color(group, fg), theme.color(group, bg)));
      const double contrast =
          Contrast(w->palette().color(group, fg), w->palette().color(group, bg));
      if (contrast + 0.005 < needed)
        faults << prefix + Describe(w) + " draws its text " + w->palette().color(group, fg).name() +
                      " on " + w->palette().color(group, bg).name() + " (contrast " +
                      QString::number(contrast, 'f', 2) + ")";
    }
  }
  faults << AccessKeyClashes(window, prefix);
  return faults;
}

QString InLanguage(const char* context, const char* german) {
  return QCoreApplication::translate(context, german);
}

void SaveShot(QWidget& window, const QString& name) {
  const QString folder = qEnvironmentVariable("VARNEX_SHOTS");
  if (!folder.isEmpty()) window.grab().save(folder + "/" + name + ".png");
}

void UseThemeOfEnvironment() {
  // VARNEX_LANGUAGE=en or it: the windows speak that language (German otherwise).
  if (qEnvironmentVariableIsSet("VARNEX_LANGUAGE"))
    UseLanguage(LanguageOfName(qEnvironmentVariable("VARNEX_LANGUAGE")));
  if (qEnvironmentVariable("VARNEX_THEME") != "dark") return;
  const QColor window(53, 53, 53), base(35, 35, 35), text(230, 230, 230), faint(127, 127, 127);
  QPalette p;
  p.setColor(QPalette::Window, window);
  p.setColor(QPalette::WindowText, text);
  p.setColor(QPalette::Base, base);
  p.setColor(QPalette::AlternateBase, window);
  p.setColor(QPalette::ToolTipBase, base);
  p.setColor(QPalette::ToolTipText, text);
  p.setColor(QPalette::PlaceholderText, faint);
  p.setColor(QPalette::Text, text);
  p.setColor(QPalette::Button, window);
  p.setColor(QPalette::ButtonText, text);
  p.setColor(QPalette::BrightText, Qt::red);
  p.setColor(QPalette::Light, QColor(80, 80, 80));
  p.setColor(QPalette::Midlight, QColor(66, 66, 66));
  p.setColor(QPalette::Mid, QColor(40, 40, 40));
  p.setColor(QPalette::Dark, QColor(25, 25, 25));
  p.setColor(QPalette::Shadow, Qt::black);
  p.setColor(QPalette::Highlight, QColor(42, 130, 218));
  p.setColor(QPalette::HighlightedText, Qt::black);
  p.setColor(QPalette::Link, QColor(42, 130, 218));
  for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    p.setColor(QPalette::Disabled, role, faint);
  p.setColor(QPalette::Disabled, QPalette::Base, window);
  QApplication::setPalette(p);
}

}  // namespace varnex::test
