#include "Language.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMutex>
#include <QRegularExpression>
#include <QSettings>
#include <QTabBar>
#include <QTableWidget>
#include <QTranslator>

#include <memory>
#include <optional>
#include <vector>

#include "Messages.h"
#include "TextMark.h"
#include "misc_functions.h"

// The translations are compiled into a static library: their resources register by name.
static void InitTranslationResources() {
  Q_INIT_RESOURCE(varnex_translations);
}

namespace varnex {

namespace {

constexpr const char* LanguageSetting = "Language";

struct Source {
  QByteArray context;
  QByteArray text;
  QByteArray disambiguation;
  int n = -1;
};

// Our translation, and a memory of every text it was asked for as it was shown: on a change of
// language each shown text is looked up again from its German source.
class RememberingTranslator final : public QTranslator {
 public:
  QString translate(const char* context, const char* sourceText, const char* disambiguation,
                    int n) const override {
    if (!context || !sourceText) return {};
    const QString result =
        loaded_ ? texts_.translate(context, sourceText, disambiguation, n) : QString();
    QMutexLocker lock(&mutex_);
    const QString shown = result.isEmpty() ? QString::fromUtf8(sourceText) : result;
    if (!shown_.contains(shown)) shown_.insert(shown, {context, sourceText, disambiguation, n});
    return result;
  }
  bool isEmpty() const override { return false; }

  bool Load(Language language) {
    loaded_ = false;
    if (language == Language::German) return true;
    loaded_ = texts_.load(":/i18n/varnex_" + LanguageCode(language) + ".qm");
    return loaded_;
  }

  // The text in the current language when it was shown as a translated text, else unchanged.
  QString Again(const QString& shown) const {
    if (shown.isEmpty()) return shown;
    Source source;
    {
      QMutexLocker lock(&mutex_);
      const auto it = shown_.constFind(shown);
      if (it == shown_.constEnd()) return shown;
      source = *it;
    }
    return QCoreApplication::translate(
        source.context.constData(), source.text.constData(),
        source.disambiguation.isEmpty() ? nullptr : source.disambiguation.constData(), source.n);
  }

 private:
  QTranslator texts_;
  bool loaded_ = false;
  mutable QMutex mutex_;
  mutable QHash<QString, Source> shown_;
};

struct State {
  RememberingTranslator texts;
  QTranslator qtTexts;
  bool installed = false;
  bool qtInstalled = false;
  Language language = Language::German;
};

State& Current() {
  static State state;
  return state;
}

// Every text a widget shows that was translated when it was set, again in the new language.
void RetranslateWidgets(const RememberingTranslator& texts) {
  const auto again = [&texts](const QString& text) { return texts.Again(text); };
  for (QWidget* widget : QApplication::allWidgets()) {
    if (widget->isWindow()) widget->setWindowTitle(again(widget->windowTitle()));
    widget->setToolTip(again(widget->toolTip()));
    if (auto* label = qobject_cast<QLabel*>(widget)) {
      if (label->pixmap().isNull()) label->setText(again(label->text()));
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
      button->setText(again(button->text()));
    } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
      group->setTitle(again(group->title()));
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
      edit->setPlaceholderText(again(edit->placeholderText()));
    } else if (auto* tabs = qobject_cast<QTabBar*>(widget)) {
      for (int i = 0; i < tabs->count(); ++i) {
        tabs->setTabText(i, again(tabs->tabText(i)));
        tabs->setTabToolTip(i, again(tabs->tabToolTip(i)));
      }
    } else if (auto* list = qobject_cast<QComboBox*>(widget)) {
      for (int i = 0; i < list->count(); ++i) list->setItemText(i, again(list->itemText(i)));
    } else if (auto* table = qobject_cast<QTableWidget*>(widget)) {
      for (int i = 0; i < table->columnCount(); ++i)
        if (QTableWidgetItem* item = table->horizontalHeaderItem(i))
          item->setText(again(item->text()));
    } else if (auto* menu = qobject_cast<QMenu*>(widget)) {
      menu->setTitle(again(menu->title()));
    }
    for (QAction* action : widget->actions()) {
      action->setText(again(action->text()));
      action->setToolTip(again(action->toolTip()));
    }
  }
}

}  // namespace

QString LanguageCode(Language language) {
  switch (language) {
    case Language::English:
      return "en";
    case Language::Italian:
      return "it";
    case Language::German:
      break;
  }
  return "de";
}

Language LanguageOfName(const QString& name) {
  const QString lower = name.trimmed().toLower();
  if (lower.startsWith("de")) return Language::German;
  if (lower.startsWith("it")) return Language::Italian;
  return Language::English;
}

Language StartLanguage() {
  const QString chosen = QSettings("Brelmo", "Varnex").value(LanguageSetting).toString();
  if (chosen == "de" || chosen == "en" || chosen == "it") return LanguageOfName(chosen);
  // QLocale::system() reads LC_ALL, LC_MESSAGES and LANG as the desktop sets them.
  return LanguageOfName(QLocale::system().name());
}

void UseLanguage(Language language) {
  InitTranslationResources();
  State& state = Current();
  KeepCompositions(true);
  if (!state.installed) {
    QCoreApplication::installTranslator(&state.texts);
    state.installed = true;
  }
  state.texts.Load(language);
  // Qt's own dialogs and buttons speak the language where Qt's translation is installed.
  if (state.qtInstalled) QCoreApplication::removeTranslator(&state.qtTexts);
  state.qtInstalled =
      language != Language::English &&
      state.qtTexts.load(QLocale(language == Language::German ? QLocale::German : QLocale::Italian),
                         "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
      QCoreApplication::installTranslator(&state.qtTexts);
  state.language = language;
  LanguageIndex = static_cast<uint8_t>(language);
  RetranslateWidgets(state.texts);
}

void ChooseLanguage(Language language) {
  QSettings("Brelmo", "Varnex").setValue(LanguageSetting, LanguageCode(language));
  UseLanguage(language);
}

Language CurrentLanguage() {
  return Current().language;
}

namespace {

// Deep enough for a composed reason inside a composed line inside a box.
constexpr int MostCompositionDepth = 8;

QString TranslatedAt(const char* context, const QString& text, int depth);

// A text that has a translation, or that the core composed from a marked pattern (its
// translation with the values translated in turn); else nullopt.
std::optional<QString> TranslatedWhole(const char* context, const QString& text, int depth) {
  const QString whole = QCoreApplication::translate(context, text.toUtf8().constData());
  if (whole != text) return whole;
  if (depth >= MostCompositionDepth) return std::nullopt;
  const std::optional<Composition> composition = CompositionOf(text.toStdString());
  if (!composition) {
    // A system's reason (strerror) passed on by the core: the translation of its German name.
    const std::string german = GermanReasonOfSystemText(text.toStdString());
    const QString reason = QCoreApplication::translate(context, german.c_str());
    if (german.empty() || reason == QString::fromStdString(german)) return std::nullopt;
    return reason;
  }
  const QString pattern = QCoreApplication::translate(context, composition->pattern.c_str());
  std::vector<std::string> values;
  for (const std::string& value : composition->values)
    values.push_back(TranslatedAt(context, QString::fromStdString(value), depth + 1).toStdString());
  return QString::fromStdString(FillParts(pattern.toStdString(), values));
}

QString TranslatedAt(const char* context, const QString& text, int depth) {
  if (const std::optional<QString> whole = TranslatedWhole(context, text, depth)) return *whole;
  if (!text.contains('\n')) return text;
  // Line by line, keeping the line ends as they are ("\r\n" or "\n").
  QStringList lines = text.split('\n');
  for (QString& line : lines) {
    const qsizetype first = line.indexOf(QRegularExpression("[^\r]"));
    if (first < 0) continue;
    const qsizetype last = line.lastIndexOf(QRegularExpression("[^\r]"));
    const QString core = line.mid(first, last - first + 1);
    line = line.left(first) + TranslatedWhole(context, core, depth).value_or(core) +
           line.mid(last + 1);
  }
  return lines.join('\n');
}

}  // namespace

QString Translated(const char* context, const QString& text) {
  return TranslatedAt(context, text, 0);
}

std::string HelpPageOf(const std::string& germanPage) {
  if (CurrentLanguage() == Language::German) return germanPage;
  const QFileInfo page(QString::fromStdString(germanPage));
  const QString translated =
      page.absolutePath() + '/' + LanguageCode(CurrentLanguage()) + '/' + page.fileName();
  return QFileInfo::exists(translated) ? translated.toStdString() : germanPage;
}

}  // namespace varnex
