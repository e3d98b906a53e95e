// Marks a text of the Qt-free code that a window shows in the user's language: the text stays
// as it is here (files and the command line keep the German), the window translates it from its
// context. lupdate reads the mark as QT_TRANSLATE_NOOP.
#pragma once

#define VX_TRANSLATE_NOOP(context, text) text
