#include "QtHost.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

#include <cstring>
#include <memory>

#include "Language.h"
#include "misc_functions.h"

#include "Unattended.h"

namespace varnex {

QString Shown(const std::string& text) {
  // Lines put together from parts where they were made are shown from their parts.
  if (CurrentLanguage() != Language::German) {
    if (auto composed = RememberedComposed(text)) return Shown(*composed);
    if (text.find('\n') != std::string::npos) {
      QStringList lines = Q(text).split('\n');
      bool remembered = false;
      for (QString& line : lines) {
        // The line's own "\r" (of "\r\n" or "\n\r") stays where it is.
        const qsizetype first = line.startsWith('\r') ? 1 : 0;
        const qsizetype last = line.size() > first && line.endsWith('\r') ? 1 : 0;
        const QString core = line.mid(first, line.size() - first - last);
        QString shown;
        if (auto composed = RememberedComposed(S(core))) {
          shown = Shown(*composed);
          remembered = true;
        } else {
          shown = Translated("Host", core);
        }
        line = line.left(first) + shown + line.right(last);
      }
      if (remembered) return lines.join('\n');
    }
  }
  return Translated("Host", Q(text));
}

QString Shown(const TShownText& text) {
  if (text.verbatim) return Q(text.text);
  std::vector<std::string> parts;
  parts.reserve(text.parts.size());
  for (const TShownText& part : text.parts) parts.push_back(S(Shown(part)));
  return Q(FillParts(S(Shown(text.text)), parts));
}

void UseShownTexts() {
  SetShownTextRenderer([](const TShownText& text) {
    return CurrentLanguage() == Language::German ? text.German() : S(Shown(text));
  });
}

namespace {

// The system's reasons (strerror) come in English; the German windows show them in German.
std::string WithReasons(const std::string& text) {
  return CurrentLanguage() == Language::German ? WithGermanReasons(text) : text;
}

std::unique_ptr<QSettings> Open(SettingsScope scope) {
  return scope == SettingsScope::Organisation ? std::make_unique<QSettings>("Brelmo", "")
                                              : std::make_unique<QSettings>("Brelmo", "Varnex");
}

// The boxes' texts come from Windows: "\r\n" and the programs' "\n\r" are one line break each.
// The system's reasons in them are told in German.
QString BoxText(const std::string& text) {
  QString shown = Shown(WithReasons(text));
  shown.replace("\r\n", "\n");
  shown.replace("\n\r", "\n");
  shown.replace('\r', '\n');
  // A break at the very end would show as an empty line.
  while (shown.endsWith('\n')) shown.chop(1);
  return shown;
}

// Our own texts on the buttons, so that no box depends on Qt's translation files.
void GermanButtons(QMessageBox& box) {
  const std::pair<QMessageBox::StandardButton, const char*> texts[] = {
      {QMessageBox::Yes, QT_TRANSLATE_NOOP("Host", "&Ja")},
      {QMessageBox::No, QT_TRANSLATE_NOOP("Host", "&Nein")},
      {QMessageBox::Ok, QT_TRANSLATE_NOOP("Host", "OK")},
      {QMessageBox::Cancel, QT_TRANSLATE_NOOP("Host", "Abbrechen")}};
  for (const auto& [which, text] : texts)
    if (QAbstractButton* button = box.button(which))
      button->setText(QCoreApplication::translate("Host", text));
}

// Room a box needs beside its text: the icon, the margins and the spacing between them.
constexpr int BoxFrameAllowance = 100;
// Room a title bar needs beside its caption: the window's icon and buttons.
constexpr int TitleButtonsAllowance = 130;

// The box wraps lines longer than about 500 pixels at that width, which breaks the texts' own
// lines into uneven pieces; and it cuts whatever is wider than its own limit (the screen's width
// up to 1024 pixels, else 480 less, at most 1000). A label as wide as the longest line keeps
// the lines whole within that limit; longer lines wrap at their spaces. The box is at least as
// wide as its caption in the title bar. A text taller than half the screen keeps its first
// paragraph and shows the whole text in the box's detail area.
void FitText(QMessageBox& box, const QString& text, const QString& caption) {
  auto* label = box.findChild<QLabel*>("qt_msgbox_label");
  if (!label) return;
  const QScreen* screen = box.screen() ? box.screen() : QGuiApplication::primaryScreen();
  const QSize screenSize = screen ? screen->availableGeometry().size() : QSize(800, 600);
  const int limit =
      screenSize.width() <= 1024 ? screenSize.width() : std::min(screenSize.width() - 480, 1000);
  const int room = std::max(limit - BoxFrameAllowance, limit / 2);
  const QFontMetrics metrics(label->font());
  const QFontMetrics titleMetrics(QApplication::font("QMdiSubWindowTitleBar"));
  const int captionWidth = titleMetrics.horizontalAdvance(caption) + TitleButtonsAllowance;
  const auto widthFor = [&](const QString& shown) {
    int widest = 0;
    for (const QString& line : shown.split('\n'))
      widest = std::max(widest, metrics.horizontalAdvance(line));
    return std::min(std::max(widest + metrics.averageCharWidth(), captionWidth), room);
  };
  const int width = widthFor(text);
  label->setMinimumWidth(width);
  label->setWordWrap(true);
  if (label->heightForWidth(width) <= screenSize.height() / 2) return;
  const qsizetype paragraphEnd = text.indexOf("\n\n");
  const QString first = text.left(paragraphEnd > 0 ? paragraphEnd : text.indexOf('\n'));
  box.setText(first);
  box.setDetailedText(text);
  label->setMinimumWidth(widthFor(first));
}
}  // namespace

void QtPump::ProcessMessages() {
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

MsgResult QtPrompter::Message(const std::string& text, const std::string& caption, MsgIcon icon,
                              MsgButtons buttons) {
  if (Unattended()) {
    TellUnattended(caption, text);
    return SafeDefault(buttons);
  }
  QMessageBox box(QApplication::activeWindow());
  box.setWindowTitle(Shown(caption));
  const QString shown = BoxText(text);
  box.setTextFormat(Qt::PlainText);
  box.setText(shown);
  FitText(box, shown, Q(caption));
  switch (icon) {
    case MsgIcon::Error:
      box.setIcon(QMessageBox::Critical);
      break;
    case MsgIcon::Warning:
      box.setIcon(QMessageBox::Warning);
      break;
    case MsgIcon::Information:
      box.setIcon(QMessageBox::Information);
      break;
    case MsgIcon::Question:
      box.setIcon(QMessageBox::Question);
      break;
    case MsgIcon::None:
      box.setIcon(QMessageBox::NoIcon);
      break;
  }
  switch (buttons) {
    case MsgButtons::Ok:
      box.setStandardButtons(QMessageBox::Ok);
      break;
    case MsgButtons::OkCancel:
      box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
      break;
    case MsgButtons::YesNo:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
      break;
    case MsgButtons::YesNoCancel:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
      break;
  }
  GermanButtons(box);
  switch (box.exec()) {
    case QMessageBox::Ok:
      return MsgResult::Ok;
    case QMessageBox::Yes:
      return MsgResult::Yes;
    case QMessageBox::No:
      return MsgResult::No;
    default:
      return SafeDefault(buttons);
  }
}

std::optional<std::string> QtPrompter::InputQuery(const std::string& caption,
                                                 const std::string& prompt,
                                                 const std::string& value) {
  if (Unattended()) {
    TellUnattended(caption, prompt);
    return std::nullopt;
  }
  QInputDialog box(QApplication::activeWindow());
  box.setWindowTitle(Shown(caption));
  box.setLabelText(Shown(prompt));
  box.setTextValue(Q(value));
  box.setOkButtonText(QCoreApplication::translate("Host", "OK"));
  box.setCancelButtonText(QCoreApplication::translate("Host", "Abbrechen"));
  // The title bar shows the caption whole.
  const QFontMetrics titleMetrics(QApplication::font("QMdiSubWindowTitleBar"));
  box.setMinimumWidth(titleMetrics.horizontalAdvance(box.windowTitle()) + TitleButtonsAllowance);
  if (box.exec() != QDialog::Accepted) return std::nullopt;
  return S(box.textValue());
}

void CenterOnScreen(QWidget* window) {
  const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  QRect frame = window->frameGeometry();
  frame.moveCenter(screen->availableGeometry().center());
  window->move(frame.topLeft());
}

QString QtFilter(const std::string& filter) {
  const QStringList parts = Shown(filter).split('|');
  QStringList filters;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString patterns = parts[i + 1];
    patterns.replace(';', ' ');
    filters << (parts[i].contains('(') ? parts[i] : parts[i] + " (" + patterns + ")");
  }
  return filters.join(";;");
}

namespace {

// The locale of the chosen language: the desktop's own where it speaks that language (en_GB
// keeps its dates), else the language's usual one. German is always Germany's, as it was.
QLocale ChosenLocale() {
  const Language language = CurrentLanguage();
  if (language == Language::German) return QLocale(QLocale::German, QLocale::Germany);
  const QLocale::Language spoken =
      language == Language::Italian ? QLocale::Italian : QLocale::English;
  const QLocale system = QLocale::system();
  return system.language() == spoken ? system : QLocale(spoken);
}

// The file list's sizes and dates in the chosen language, whatever language the desktop's locale
// speaks ("1,5 kB", "13.12.26 10:45" in German).
class ChosenFileColumns final : public QIdentityProxyModel {
 public:
  explicit ChosenFileColumns(const QLocale& locale, QObject* parent)
      : QIdentityProxyModel(parent), locale_(locale) {}
  QVariant data(const QModelIndex& index, int role) const override {
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (role != Qt::DisplayRole || !files || (index.column() != 1 && index.column() != 3))
      return QIdentityProxyModel::data(index, role);
    const QModelIndex source = mapToSource(index);
    const QFileInfo info = files->fileInfo(source);
    if (index.column() == 3)
      return locale_.toString(files->lastModified(source), QLocale::ShortFormat);
    if (info.isDir()) return QIdentityProxyModel::data(index, role);
    return locale_.formattedDataSize(files->size(source), 1, QLocale::DataSizeTraditionalFormat);
  }

 private:
  QLocale locale_;
};

// Runs a file dialog with labels in the chosen language. A dialog of the desktop's own speaks the
// desktop's language; Qt's own dialog takes these labels whether or not a translation is
// installed.
std::optional<std::string> RunFileDialog(const FileDialogRequest& request, bool save) {
  if (Unattended()) {
    TellUnattended(request.title, save ? "(save dialog)" : "(open dialog)");
    return std::nullopt;
  }
  QFileDialog dialog(QApplication::activeWindow(), Shown(request.title), Q(request.initialDir),
                     QtFilter(request.filter));
  dialog.setObjectName("FileDialog");
  dialog.setLocale(ChosenLocale());
  dialog.setProxyModel(new ChosenFileColumns(dialog.locale(), &dialog));
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dialog.setLabelText(QFileDialog::LookIn, QCoreApplication::translate("Host", "Suchen in:"));
  dialog.setLabelText(QFileDialog::FileName, QCoreApplication::translate("Host", "Dateiname:"));
  dialog.setLabelText(QFileDialog::FileType, QCoreApplication::translate("Host", "Dateityp:"));
  dialog.setLabelText(QFileDialog::Accept, save ? QCoreApplication::translate("Host", "&Speichern")
                                                : QCoreApplication::translate("Host", "Ö&ffnen"));
  dialog.setLabelText(QFileDialog::Reject, QCoreApplication::translate("Host", "Abbrechen"));
  if (!request.defaultExt.empty()) dialog.setDefaultSuffix(Q(request.defaultExt));
  if (!request.fileName.empty()) dialog.selectFile(Q(request.fileName));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return S(dialog.selectedFiles().front());
}

}  // namespace

std::optional<std::string> QtPrompter::OpenFileName(const FileDialogRequest& request) {
  return RunFileDialog(request, false);
}

std::optional<std::string> QtPrompter::SaveFileName(const FileDialogRequest& request) {
  return RunFileDialog(request, true);
}

std::optional<int> QSettingsStore::ReadInt(SettingsScope scope, const std::string& name) {
  const QVariant v = Open(scope)->value(Q(name));
  bool ok = false;
  const int value = v.toInt(&ok);
  if (!v.isValid() || !ok) return {};
  return value;
}

std::optional<std::string> QSettingsStore::ReadString(SettingsScope scope,
                                                      const std::string& name) {
  const QVariant v = Open(scope)->value(Q(name));
  if (!v.isValid()) return {};
  return S(v.toString());
}

void QSettingsStore::WriteInt(SettingsScope scope, const std::string& name, int value) {
  Open(scope)->setValue(Q(name), value);
}

void QSettingsStore::WriteString(SettingsScope scope, const std::string& name,
                                 const std::string& value) {
  Open(scope)->setValue(Q(name), Q(value));
}

void ProgressBarSink::SetRange(int minimum, int maximum) {
  if (bar_) bar_->setRange(minimum, maximum);
}

void ProgressBarSink::SetPosition(int position) {
  if (bar_) bar_->setValue(position);
}

MemoLines::MemoLines(QPlainTextEdit* memo) : memo_(memo) {
  SetObserver([this](const LogLines& lines) {
    if (!memo_) return;
    // Appending is the common case; anything else redraws the memo.
    const int shown = memo_->document()->blockCount() - (memo_->document()->isEmpty() ? 1 : 0);
    // The memo tells the system's reasons in German; the lines (and their log files) keep them.
    if (lines.Count() == shown + 1) {
      memo_->appendPlainText(Shown(WithReasons(lines.Lines().back())));
    } else {
      QStringList all;
      for (const auto& line : lines.Lines()) all << Shown(WithReasons(line));
      memo_->setPlainText(all.join('\n'));
    }
    memo_->verticalScrollBar()->setValue(memo_->verticalScrollBar()->maximum());
  });
}

namespace {

struct QtText {
  const char* context;
  const char* source;
  const char* german;
};

// The strings of Qt 6's file dialog, its file model, the standard buttons and the menus a user
// reaches by right-clicking.
constexpr QtText QtTexts[] = {
    {"QFileSystemModel", "Name", "Name"},
    {"QFileSystemModel", "Size", "Größe"},
    {"QFileSystemModel", "Type", "Typ"},
    {"QFileSystemModel", "Date Modified", "Änderungsdatum"},
    {"QFileSystemModel", "Computer", "Computer"},
    {"QFileSystemModel", "My Computer", "Mein Computer"},
    {"QAbstractFileIconProvider", "Folder", "Ordner"},
    {"QAbstractFileIconProvider", "File", "Datei"},
    {"QAbstractFileIconProvider", "%1 File", "%1-Datei"},
    {"QAbstractFileIconProvider", "Drive", "Laufwerk"},
    {"QFileDialog", "Back", "Zurück"},
    {"QFileDialog", "Forward", "Vor"},
    {"QFileDialog", "Parent Directory", "Übergeordnetes Verzeichnis"},
    {"QFileDialog", "Create New Folder", "Neuen Ordner erstellen"},
    {"QFileDialog", "Create a New Folder", "Einen neuen Ordner erstellen"},
    {"QFileDialog", "List View", "Liste"},
    {"QFileDialog", "Detail View", "Details"},
    {"QFileDialog", "Go back", "Zurück"},
    {"QFileDialog", "Go forward", "Vor"},
    {"QFileDialog", "Go to the parent directory", "Zum übergeordneten Verzeichnis"},
    {"QFileDialog", "Change to list view mode", "Als Liste anzeigen"},
    {"QFileDialog", "Change to detail view mode", "Mit Details anzeigen"},
    {"QFileDialog", "Sidebar", "Seitenleiste"},
    {"QFileDialog", "List of places and bookmarks", "Orte und Lesezeichen"},
    {"QFileDialog", "Recent Places", "Zuletzt besucht"},
    {"QFileDialog", "&Rename", "&Umbenennen"},
    {"QFileDialog", "&Delete", "&Löschen"},
    {"QFileDialog", "Show &hidden files", "&Versteckte Dateien anzeigen"},
    {"QFileDialog", "&New Folder", "&Neuer Ordner"},
    {"QFileDialog", "New Folder", "Neuer Ordner"},
    {"QFileDialog", "All Files (*)", "Alle Dateien (*)"},
    {"QFileDialog", "Directory:", "Verzeichnis:"},
    {"QFileDialog", "Open", "Öffnen"},
    {"QFileDialog", "Save As", "Speichern unter"},
    {"QFileDialog", "&Open", "Ö&ffnen"},
    {"QFileDialog", "&Save", "&Speichern"},
    {"QFileDialog", "&Choose", "&Auswählen"},
    {"QFileDialog", "%1 already exists.\nDo you want to replace it?",
     "Die Datei %1 existiert bereits.\nSoll sie ersetzt werden?"},
    {"QFileDialog", "%1\nFile not found.\nPlease verify the correct file name was given.",
     "%1\nDie Datei wurde nicht gefunden.\nBitte prüfen Sie den Dateinamen."},
    {"QFileDialog", "%1\nDirectory not found.\nPlease verify the correct directory name was given.",
     "%1\nDas Verzeichnis wurde nicht gefunden.\nBitte prüfen Sie den Verzeichnisnamen."},
    {"QFileDialog", "Are you sure you want to delete '%1'?", "Soll '%1' wirklich gelöscht werden?"},
    {"QFileDialog", "'%1' is write protected.\nDo you want to delete it anyway?",
     "'%1' ist schreibgeschützt.\nSoll es trotzdem gelöscht werden?"},
    {"QFileDialog", "Could not delete directory.", "Das Verzeichnis konnte nicht gelöscht werden."},
    {"QPlatformTheme", "OK", "OK"},
    {"QPlatformTheme", "Save", "Speichern"},
    {"QPlatformTheme", "&Save", "&Speichern"},
    {"QPlatformTheme", "Open", "Öffnen"},
    {"QPlatformTheme", "Cancel", "Abbrechen"},
    {"QPlatformTheme", "&Cancel", "&Abbrechen"},
    {"QPlatformTheme", "Close", "Schließen"},
    {"QPlatformTheme", "&Close", "&Schließen"},
    {"QPlatformTheme", "Apply", "Anwenden"},
    {"QPlatformTheme", "Reset", "Zurücksetzen"},
    {"QPlatformTheme", "Help", "Hilfe"},
    {"QPlatformTheme", "Don't Save", "Nicht speichern"},
    {"QPlatformTheme", "Discard", "Verwerfen"},
    {"QPlatformTheme", "&Yes", "&Ja"},
    {"QPlatformTheme", "Yes to &All", "Ja, &alle"},
    {"QPlatformTheme", "&No", "&Nein"},
    {"QPlatformTheme", "N&o to All", "N&ein, keine"},
    {"QPlatformTheme", "Save All", "Alles speichern"},
    {"QPlatformTheme", "Abort", "Abbrechen"},
    {"QPlatformTheme", "Retry", "Wiederholen"},
    {"QPlatformTheme", "Ignore", "Ignorieren"},
    {"QPlatformTheme", "Restore Defaults", "Voreinstellungen"},
    // The context menus of line edits, spin boxes, memos and text fields.
    {"QLineEdit", "&Undo", "&Rückgängig"},
    {"QLineEdit", "&Redo", "Wieder&herstellen"},
    {"QLineEdit", "Cu&t", "&Ausschneiden"},
    {"QLineEdit", "&Copy", "&Kopieren"},
    {"QLineEdit", "&Paste", "Einf&ügen"},
    {"QLineEdit", "Delete", "Löschen"},
    {"QLineEdit", "Select All", "Alles auswählen"},
    {"QWidgetTextControl", "&Undo", "&Rückgängig"},
    {"QWidgetTextControl", "&Redo", "Wieder&herstellen"},
    {"QWidgetTextControl", "Cu&t", "&Ausschneiden"},
    {"QWidgetTextControl", "&Copy", "&Kopieren"},
    {"QWidgetTextControl", "Copy &Link Location", "&Link-Adresse kopieren"},
    {"QWidgetTextControl", "&Paste", "Einf&ügen"},
    {"QWidgetTextControl", "Delete", "Löschen"},
    {"QWidgetTextControl", "Select All", "Alles auswählen"},
    {"QAbstractSpinBox", "&Select All", "&Alles auswählen"},
    {"QAbstractSpinBox", "&Step up", "&Hochzählen"},
    {"QAbstractSpinBox", "Step &down", "&Herunterzählen"},
    {"QUnicodeControlCharacterMenu", "Insert Unicode control character",
     "Unicode-Steuerzeichen einfügen"},
    // The scroll bars' menus and the tab bar's arrows.
    {"QScrollBar", "Scroll here", "Hierher scrollen"},
    {"QScrollBar", "Left edge", "Linker Rand"},
    {"QScrollBar", "Top", "Anfang"},
    {"QScrollBar", "Right edge", "Rechter Rand"},
    {"QScrollBar", "Bottom", "Ende"},
    {"QScrollBar", "Page left", "Eine Seite nach links"},
    {"QScrollBar", "Page up", "Eine Seite nach oben"},
    {"QScrollBar", "Page right", "Eine Seite nach rechts"},
    {"QScrollBar", "Page down", "Eine Seite nach unten"},
    {"QScrollBar", "Scroll left", "Nach links scrollen"},
    {"QScrollBar", "Scroll up", "Nach oben scrollen"},
    {"QScrollBar", "Scroll right", "Nach rechts scrollen"},
    {"QScrollBar", "Scroll down", "Nach unten scrollen"},
    {"QTabBar", "Scroll Left", "Nach links scrollen"},
    {"QTabBar", "Scroll Right", "Nach rechts scrollen"},
    // The message box's detail button.
    {"QMessageBox", "Show Details...", "Details einblenden..."},
    {"QMessageBox", "Hide Details...", "Details ausblenden..."},
    // Key names behind the menu entries ("Strg+Z").
    {"QShortcut", "Ctrl", "Strg"},
    {"QShortcut", "Shift", "Umschalt"},
    {"QShortcut", "Alt", "Alt"},
    {"QShortcut", "Meta", "Meta"},
    {"QShortcut", "Del", "Entf"},
    {"QShortcut", "Delete", "Löschen"},
    {"QShortcut", "Ins", "Einfg"},
    {"QShortcut", "Backspace", "Rücktaste"},
    {"QShortcut", "Home", "Pos1"},
    {"QShortcut", "End", "Ende"},
    {"QShortcut", "PgUp", "Bild aufwärts"},
    {"QShortcut", "PgDown", "Bild abwärts"},
    {"QShortcut", "Up", "Hoch"},
    {"QShortcut", "Down", "Herunter"},
    {"QShortcut", "Left", "Links"},
    {"QShortcut", "Right", "Rechts"},
    {"QShortcut", "Space", "Leertaste"},
    {"QShortcut", "Esc", "Esc"},
    {"QShortcut", "Tab", "Tab"},
    {"QShortcut", "Return", "Return"},
    {"QShortcut", "Enter", "Enter"},
};

}  // namespace

QString GermanQtTexts::translate(const char* context, const char* sourceText, const char*,
                                 int) const {
  if (!context || !sourceText || CurrentLanguage() != Language::German) return {};
  for (const QtText& text : QtTexts)
    if (std::strcmp(text.context, context) == 0 && std::strcmp(text.source, sourceText) == 0)
      return QString::fromUtf8(text.german);
  return {};
}

QtHost::QtHost() : scope_(&prompter_, &pump_, &settings_) {
  // Asked before Qt's own German files (translators are asked newest first); it knows only the
  // texts above, everything else goes on to them when they are installed.
  QCoreApplication::installTranslator(&texts_);
}

QtHost::~QtHost() {
  QCoreApplication::removeTranslator(&texts_);
}

namespace {
std::function<bool(const std::string&)>& DocumentOpener() {
  static std::function<bool(const std::string&)> opener;
  return opener;
}
}  // namespace

void SetDocumentOpener(std::function<bool(const std::string&)> opener) {
  DocumentOpener() = std::move(opener);
}

namespace {

// How long the desktop's opener may take to say that it failed. An opener still running after
// that has handed the file to a program that is now showing it.
constexpr int OpenerVerdictMs = 2000;

// Starts the desktop's opener and returns at once; `verdict` is called exactly once, when the
// opener has ended or has run long enough to count as having handed the file over.
void RunDesktopOpener(const QUrl& url, std::function<void(bool)> verdict) {
  const QString opener = QStandardPaths::findExecutable("xdg-open");
  if (opener.isEmpty()) {
    verdict(QDesktopServices::openUrl(url));
    return;
  }
  // Without an owner: a program the opener started must not end with a window.
  auto* process = new QProcess;
  auto decided = std::make_shared<bool>(false);
  auto decide = [verdict = std::move(verdict), decided](bool opened) {
    if (*decided) return;
    *decided = true;
    if (verdict) verdict(opened);
  };
  QObject::connect(process, &QProcess::errorOccurred, process,
                   [process, decide](QProcess::ProcessError error) {
                     if (error != QProcess::FailedToStart) return;
                     decide(false);
                     process->deleteLater();
                   });
  QObject::connect(process, &QProcess::finished, process,
                   [process, decide](int code, QProcess::ExitStatus status) {
                     decide(status == QProcess::NormalExit && code == 0);
                     process->deleteLater();
                   });
  QTimer::singleShot(OpenerVerdictMs, process, [decide] { decide(true); });
  process->setProgram(opener);
  process->setArguments({url.toString()});
  process->setStandardInputFile(QProcess::nullDevice());
  process->start();
}

}  // namespace

void OpenDocument(const std::string& pathOrUrl, std::function<void(bool)> verdict) {
  if (!verdict) verdict = [](bool) {};
  if (DocumentOpener()) {
    verdict(DocumentOpener()(pathOrUrl));
    return;
  }
  const QString target = Q(pathOrUrl);
  if (target.contains("://")) {
    RunDesktopOpener(QUrl(target), std::move(verdict));
  } else if (!QFileInfo::exists(target)) {
    verdict(false);
  } else {
    RunDesktopOpener(QUrl::fromLocalFile(target), std::move(verdict));
  }
}

void OpenDocumentOrTell(const std::string& pathOrUrl, const std::string& caption) {
  OpenDocument(pathOrUrl, [pathOrUrl, caption](bool opened) {
    if (opened) return;
    std::string text;
    if (pathOrUrl.find("://") != std::string::npos) {
      text = QT_TRANSLATE_NOOP("Host", "Die Adresse konnte nicht im Browser geöffnet werden.");
      text += "\r\n";
      text += QT_TRANSLATE_NOOP("Host", "Bitte öffnen Sie sie von Hand:");
      text += "\r\n" + pathOrUrl;
    } else if (!QFileInfo::exists(Q(pathOrUrl))) {
      text = QT_TRANSLATE_NOOP("Host", "Die Datei gibt es nicht:");
      text += "\r\n" + pathOrUrl;
    } else {
      text = QT_TRANSLATE_NOOP("Host", "Der Desktop konnte die Datei nicht öffnen.");
      text += "\r\n";
      text += QT_TRANSLATE_NOOP("Host", "Bitte öffnen Sie sie von Hand:");
      text += "\r\n" + pathOrUrl;
    }
    MessageBox(text, caption, MsgIcon::Information);
  });
}

}  // namespace varnex
