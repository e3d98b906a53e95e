/*
 * Holds the process-wide prompter, pump and settings store behind three pointers. They start at
 * built-in silent, do-nothing and in-memory defaults. Prompter, UiPump and Settings hand out
 * whatever is installed, and ScopedHost swaps them for its lifetime. MemorySettings keeps its
 * values in a flat vector that is searched linearly.
 */
#include "Host.h"

namespace varnex {

std::optional<std::string> IPrompter::InputQuery(const std::string&, const std::string&,
                                                 const std::string&) {
  // The base answers as if cancelled, so a prompter that does not override this never asks.
  return std::nullopt;
}

namespace {
SilentPrompter defaultPrompter;
NullPump defaultPump;
MemorySettings defaultSettings;
IPrompter* currentPrompter = &defaultPrompter;
IUiPump* currentPump = &defaultPump;
ISettingsStore* currentSettings = &defaultSettings;
}  // namespace

MsgResult SafeDefault(MsgButtons buttons) {
  switch (buttons) {
    case MsgButtons::Ok: return MsgResult::Ok;
    case MsgButtons::OkCancel: return MsgResult::Cancel;
    case MsgButtons::YesNo: return MsgResult::No;
    case MsgButtons::YesNoCancel: return MsgResult::Cancel;
  }
  // Reached only for a value outside the four named ones, which then gets Cancel.
  return MsgResult::Cancel;
}

MsgResult SilentPrompter::Message(const std::string& text, const std::string& caption, MsgIcon icon,
                                  MsgButtons buttons) {
  history_.push_back({text, caption, icon, buttons});
  return SafeDefault(buttons);
}

MemorySettings::Value* MemorySettings::Find(SettingsScope scope, const std::string& name) {
  for (auto& v : values_)
    if (v.scope == scope && v.name == name) return &v;
  return nullptr;
}

std::optional<int> MemorySettings::ReadInt(SettingsScope scope, const std::string& name) {
  const Value* v = Find(scope, name);
  // Only entries written by WriteInt count as numbers; their text came from to_string, so stoi
  // reads it back. ReadString, by contrast, returns the text of either kind.
  if (!v || !v->isInt) return {};
  return std::stoi(v->text);
}

std::optional<std::string> MemorySettings::ReadString(SettingsScope scope,
                                                      const std::string& name) {
  const Value* v = Find(scope, name);
  if (!v) return {};
  return v->text;
}

void MemorySettings::WriteInt(SettingsScope scope, const std::string& name, int value) {
  // A write over an existing scope and name replaces the whole entry. A string written over an int
  // therefore makes ReadInt return nothing afterwards.
  if (Value* v = Find(scope, name)) {
    *v = {scope, name, std::to_string(value), true};
    return;
  }
  values_.push_back({scope, name, std::to_string(value), true});
}

void MemorySettings::WriteString(SettingsScope scope, const std::string& name,
                                 const std::string& value) {
  if (Value* v = Find(scope, name)) {
    *v = {scope, name, value, false};
    return;
  }
  values_.push_back({scope, name, value, false});
}

IPrompter& Prompter() { return *currentPrompter; }
IUiPump& UiPump() { return *currentPump; }
ISettingsStore& Settings() { return *currentSettings; }

ScopedHost::ScopedHost(IPrompter* prompter, IUiPump* pump, ISettingsStore* settings)
    : oldPrompter_(currentPrompter), oldPump_(currentPump), oldSettings_(currentSettings) {
  // A null argument keeps the current one, so a test can replace just the prompter.
  if (prompter) currentPrompter = prompter;
  if (pump) currentPump = pump;
  if (settings) currentSettings = settings;
}

ScopedHost::~ScopedHost() {
  // Puts back what was installed at construction; nested ScopedHosts must end in reverse order for
  // each to restore the right host.
  currentPrompter = oldPrompter_;
  currentPump = oldPump_;
  currentSettings = oldSettings_;
}

MsgResult MessageBox(const std::string& text, const std::string& caption, MsgIcon icon,
                     MsgButtons buttons) {
  return Prompter().Message(text, caption, icon, buttons);
}

}  // namespace varnex
