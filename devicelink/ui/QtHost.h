// The Qt side of the core's host interfaces: message boxes, file dialogs, the event pump,
// QSettings, progress bars and memo lines.
#pragma once

#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QString>
#include <QTranslator>

#include <functional>
#include <string>

#include "Host.h"
#include "LogLines.h"
#include "ShownText.h"

class QWidget;

namespace varnex {

inline QString Q(const std::string& utf8) {
  return QString::fromUtf8(utf8.c_str(), static_cast<qsizetype>(utf8.size()));
}
inline std::string S(const QString& text) {
  return text.toUtf8().toStdString();
}
// A text of the core or the windows in the user's language where it has a translation in the
// context "Host" (whole or line by line); what the core keeps or saves stays German.
QString Shown(const std::string& text);
// A text put together from parts in the user's language, the parts where the translation puts
// them (names and values as they are).
QString Shown(const TShownText& text);
// Lets the Qt-free code's boxes (ShownString) speak the windows' language; German stays byte for
// byte.
void UseShownTexts();

class QtPump final : public IUiPump {
 public:
  void ProcessMessages() override;
};

// QMessageBox and QFileDialog, owned by the active window.
class QtPrompter final : public IPrompter {
 public:
  MsgResult Message(const std::string& text, const std::string& caption, MsgIcon icon,
                    MsgButtons buttons) override;
  std::optional<std::string> OpenFileName(const FileDialogRequest& request) override;
  std::optional<std::string> SaveFileName(const FileDialogRequest& request) override;
  std::optional<std::string> InputQuery(const std::string& caption, const std::string& prompt,
                                        const std::string& value) override;
};

// Settings under organisation "Brelmo", application "Varnex".
class QSettingsStore final : public ISettingsStore {
 public:
  std::optional<int> ReadInt(SettingsScope scope, const std::string& name) override;
  std::optional<std::string> ReadString(SettingsScope scope, const std::string& name) override;
  void WriteInt(SettingsScope scope, const std::string& name, int value) override;
  void WriteString(SettingsScope scope, const std::string& name, const std::string& value) override;
};

class ProgressBarSink final : public IProgress {
 public:
  explicit ProgressBarSink(QProgressBar* bar) : bar_(bar) {}
  void SetRange(int minimum, int maximum) override;
  void SetPosition(int position) override;

 private:
  QPointer<QProgressBar> bar_;
};

// Lines kept in memory and mirrored into a memo as they change.
class MemoLines final : public LogLines {
 public:
  explicit MemoLines(QPlainTextEdit* memo);

 private:
  QPointer<QPlainTextEdit> memo_;
};

// German for the texts Qt's own dialogs show beyond what the prompter sets (the file dialog's
// columns, tool tips and questions, the standard buttons), for a desktop without Qt's
// translation files. An installed translation of Qt is asked first.
class GermanQtTexts final : public QTranslator {
 public:
  QString translate(const char* context, const char* sourceText, const char* disambiguation,
                    int n) const override;
  bool isEmpty() const override { return false; }
};

// Installs the Qt prompter, pump and settings for the program's lifetime, and GermanQtTexts.
class QtHost {
 public:
  QtHost();
  ~QtHost();
  QtHost(const QtHost&) = delete;
  QtHost& operator=(const QtHost&) = delete;

 private:
  GermanQtTexts texts_;
  QtPrompter prompter_;
  QtPump pump_;
  QSettingsStore settings_;
  ScopedHost scope_;
};

// Hands a file or address to the desktop's associated program without waiting for it. `verdict`
// (when given) hears later whether it was opened: false when the file does not exist or the
// desktop's opener reports that it failed.
void OpenDocument(const std::string& pathOrUrl, std::function<void(bool)> verdict = {});
// OpenDocument; when the desktop cannot open it, a box (with the given caption) names the full
// path or address so that the user can open it by hand, as soon as that is known.
void OpenDocumentOrTell(const std::string& pathOrUrl, const std::string& caption);
// Replaces what OpenDocument does (tests record instead of starting a browser); an empty
// function restores the desktop.
void SetDocumentOpener(std::function<bool(const std::string&)> opener);

// Moves a top-level window to the middle of its screen (the primary one before it has one).
void CenterOnScreen(QWidget* window);

// "Text (*.vnx)|*.vnx|All (*)|*" as a Qt name filter list.
QString QtFilter(const std::string& filter);

}  // namespace varnex
