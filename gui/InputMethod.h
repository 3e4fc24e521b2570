// The input method of the program's text fields. The program runs in the Japanese locale
// (gui/JapaneseTexts.h), for which GTK opens the X input method (XIM) when nothing else is
// chosen. With no XIM server named (XMODIFIERS empty) XIM has nobody to talk to: it only
// composes dead keys and Compose sequences, which GTK's own input context does as well, and
// opening it parses the locale's whole Compose table at the first window (~15 ms of the start).
// So in that case, and only then, the program's windows use GTK's own context.
//
// Contract: ChooseInputMethod runs once on the UI thread after UseJapaneseTexts and before the
// first window is shown. An input method the user or the desktop chose (GTK_IM_MODULE, the
// toolkit's gtk-im-module setting), an XIM server (XMODIFIERS "@im=..."), a display other than
// X11 and a locale for which GTK would not pick XIM all leave the toolkit's choice as it is.
#pragma once

#include <string>

// What the choice depends on, read from the environment and the toolkit.
struct InputMethodSetting {
    bool x11 = false;         // the display is an X11 one
    std::string locale;       // LC_CTYPE as set, such as "ja_JP.UTF-8"
    std::string gtkImModule;  // the GTK_IM_MODULE variable
    std::string imSetting;    // GtkSettings' gtk-im-module
    std::string xModifiers;   // the XMODIFIERS variable
};

// The context id to set as gtk-im-module, or empty to leave the toolkit's choice.
std::string InputMethodToChoose(const InputMethodSetting& setting);

// Reads the setting from the environment and the toolkit and applies InputMethodToChoose.
// Returns the context id set, or empty when the toolkit's choice stays.
std::string ChooseInputMethod();
