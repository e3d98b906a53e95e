/*
 * Answers the message boxes, input boxes and file dialogs of the code under test from a
 * first-in-first-out script that the Expect calls fill. Each request takes the expectation at the
 * front, compares what is shown against it, and returns its answer. Every mismatch goes to the
 * failure callback rather than throwing, so the code under test continues with some answer.
 * Expectations still queued when VerifyAllShown runs, or when the object is destroyed, are each
 * reported once.
 */
#include "ScriptedPrompter.h"

namespace varnex::test {

namespace {

// Reports whether the scripted answer is one of the box's buttons. For example, YesNo with Cancel
// gives false. The final return covers values outside the listed enumerators.
bool Offers(MsgButtons buttons, MsgResult answer) {
  switch (buttons) {
    case MsgButtons::Ok: return answer == MsgResult::Ok;
    case MsgButtons::OkCancel: return answer == MsgResult::Ok || answer == MsgResult::Cancel;
    case MsgButtons::YesNo: return answer == MsgResult::Yes || answer == MsgResult::No;
    case MsgButtons::YesNoCancel:
      return answer == MsgResult::Yes || answer == MsgResult::No || answer == MsgResult::Cancel;
  }
  return false;
}

}  // namespace

ScriptedPrompter::ScriptedPrompter(FailureFn onFailure) : onFailure_(std::move(onFailure)) {}

// The destructor verifies the script, so a test that never calls VerifyAllShown still reports
// leftovers. An earlier call has cleared the script, so nothing is reported twice.
ScriptedPrompter::~ScriptedPrompter() { VerifyAllShown(); }

ScriptedPrompter& ScriptedPrompter::Expect(std::string text, std::string caption,
                                           MsgResult answer) {
  // The braces follow the order of Expectation's members: not a file dialog, exact text, text,
  // caption, answer, no file. isInput keeps its default of false.
  script_.push_back({false, false, std::move(text), std::move(caption), answer, {}});
  return *this;
}

ScriptedPrompter& ScriptedPrompter::ExpectContaining(std::string fragment, std::string caption,
                                                     MsgResult answer) {
  script_.push_back({false, true, std::move(fragment), std::move(caption), answer, {}});
  return *this;
}

ScriptedPrompter& ScriptedPrompter::ExpectFileDialog(std::optional<std::string> answer) {
  Expectation e;
  e.isFileDialog = true;
  e.file = std::move(answer);
  script_.push_back(std::move(e));
  return *this;
}

MsgResult ScriptedPrompter::Message(const std::string& text, const std::string& caption,
                                    MsgIcon icon, MsgButtons buttons) {
  // The box is recorded and passed to the watcher before the script is checked. This means History
  // also lists unexpected boxes.
  shown_.push_back({text, caption, icon, buttons});
  if (watch_) watch_(shown_.back());
  // When a file dialog or input expectation is at the front, it is left in the queue rather than
  // consumed.
  if (script_.empty() || script_.front().isFileDialog || script_.front().isInput) {
    onFailure_("unexpected message box [" + caption + "]: " + text);
    return SafeDefault(buttons);
  }
  // The front is copied before pop_front destroys it.
  Expectation e = script_.front();
  script_.pop_front();
  // A containing expectation matches any substring. For example, "saved" matches "File saved."
  // Otherwise the whole text must be equal.
  const bool textOk = e.containing ? text.find(e.text) != std::string::npos : text == e.text;
  if (!textOk)
    onFailure_("message box text: expected " + std::string(e.containing ? "containing " : "") +
               "\"" + e.text + "\", shown \"" + text + "\"");
  // An empty expected caption accepts any caption.
  if (!e.caption.empty() && caption != e.caption)
    onFailure_("message box caption: expected \"" + e.caption + "\", shown \"" + caption + "\"");
  // A wrong text or caption is reported but still answered as scripted. Only an answer the buttons
  // do not offer falls back to SafeDefault.
  if (!Offers(buttons, e.answer)) {
    onFailure_("the box \"" + text + "\" does not offer the scripted answer");
    return SafeDefault(buttons);
  }
  return e.answer;
}

// File dialogs are recorded in dialogs_, not in History, and are not passed to the watcher. Open
// and save requests share this path, so the script does not tell them apart.
std::optional<std::string> ScriptedPrompter::FileDialog(const FileDialogRequest& request) {
  dialogs_.push_back(request);
  if (script_.empty() || !script_.front().isFileDialog) {
    onFailure_("unexpected file dialog: " + request.title);
    return {};
  }
  auto answer = script_.front().file;
  script_.pop_front();
  return answer;
}

std::optional<std::string> ScriptedPrompter::OpenFileName(const FileDialogRequest& request) {
  return FileDialog(request);
}

std::optional<std::string> ScriptedPrompter::SaveFileName(const FileDialogRequest& request) {
  return FileDialog(request);
}

ScriptedPrompter& ScriptedPrompter::ExpectInput(std::string prompt,
                                                std::optional<std::string> answer,
                                                std::string caption) {
  Expectation e;
  e.isInput = true;
  e.text = std::move(prompt);
  e.caption = std::move(caption);
  e.file = std::move(answer);
  script_.push_back(std::move(e));
  return *this;
}

std::optional<std::string> ScriptedPrompter::InputQuery(const std::string& caption,
                                                        const std::string& prompt,
                                                        const std::string&) {
  // An input box is recorded as an OkCancel box with no icon. The initial value in the third
  // parameter is ignored.
  shown_.push_back({prompt, caption, MsgIcon::None, MsgButtons::OkCancel});
  if (script_.empty() || !script_.front().isInput) {
    onFailure_("unexpected input box [" + caption + "]: " + prompt);
    return {};
  }
  Expectation e = script_.front();
  script_.pop_front();
  // Unlike message boxes, the prompt has no containing form: it must match exactly.
  if (prompt != e.text)
    onFailure_("input box prompt: expected \"" + e.text + "\", shown \"" + prompt + "\"");
  if (!e.caption.empty() && caption != e.caption)
    onFailure_("input box caption: expected \"" + e.caption + "\", shown \"" + caption + "\"");
  // The file member carries the typed text. No value stands for Cancel.
  return e.file;
}

// Produces one failure per leftover expectation, in script order. A file dialog carries no text,
// so its report has none.
void ScriptedPrompter::VerifyAllShown() {
  for (const auto& e : script_)
    onFailure_(e.isFileDialog ? std::string("expected file dialog never shown")
               : e.isInput    ? "expected input box never shown: " + e.text
                              : "expected message box never shown: " + e.text);
  script_.clear();
}

}  // namespace varnex::test
