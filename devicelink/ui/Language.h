// The language of the windows: German (the source texts), English or Italian from the
// translations compiled into the programs. The settings value "Language" keeps the user's choice;
// without it the system locale decides. LanguageIndex follows the language.
#pragma once

#include <QString>

#include <string>

namespace varnex {

enum class Language { German = 0, English = 1, Italian = 2 };

// "de", "en", "it" as kept in the settings.
QString LanguageCode(Language language);
// The language of a settings value or locale name ("it_IT.UTF-8", "de", ...): German for de*,
// Italian for it*, English otherwise.
Language LanguageOfName(const QString& name);

// At a program's start: the settings value "Language" when it names one, else the system locale.
Language StartLanguage();
// Switches every open window and the device-link messages to the language (nothing is stored).
void UseLanguage(Language language);
// UseLanguage, and keeps the choice in the settings.
void ChooseLanguage(Language language);
Language CurrentLanguage();

// A text shown to the user, translated in the given context where a translation exists: first
// the whole text, else line by line (texts composed of fixed lines and names).
QString Translated(const char* context, const QString& text);

// The help page's file in the chosen language: "<name>_en.html" beside "<name>.html" when it
// exists, the German page otherwise.
std::string HelpPageOf(const std::string& germanPage);

}  // namespace varnex
