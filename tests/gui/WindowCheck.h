// What a person sees wrong in a shown window, checked alike for every window of the suite.
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace varnex::test {

// The faults of a shown window and its visible controls, one line each (empty when none):
// a control outside the window, a text its control cuts, two sibling controls covering each
// other, a text too faint against its background in the palette's colours.
QStringList WindowFaults(QWidget& window, const QString& name);

// Saves a picture of the window as <name>.png into the folder $VARNEX_SHOTS, when it is set.
void SaveShot(QWidget& window, const QString& name);

// With VARNEX_THEME=dark the application takes the palette of a dark desktop theme, with
// VARNEX_LANGUAGE=en or it the windows speak English or Italian; the windows of a test that calls
// this at its start are then checked in them.
void UseThemeOfEnvironment();

// A German source text as the windows show it in the language of the environment.
QString InLanguage(const char* context, const char* german);

}  // namespace varnex::test
