// A wx control whose default colours and font are read from its GTK style once and kept until
// a desktop setting changes (the theme, its dark variant, the font: any GtkSettings property).
//
// wx asks a control without colours (or a font) of its own for its defaults each time they are
// needed, and each answer looks the widget's style up again (~0.2 M instructions): every DC made
// on the control (a paint, a tool bar's layout) asks for the text colour and the background,
// and the header renderer asks for the colour and the font at every button it draws. The answer
// depends only on the widget's style, which the desktop's settings change; colours and fonts
// set on the control itself are its own and never come from here.
//
// Use it as the control's base: class CWinX : public CKeptAttributes<wxAuiToolBar>. UI thread.
#pragma once

#include <optional>

#include <wx/window.h>

// Counts the changes of the desktop's GTK settings since the first call (which starts
// listening). UI thread only.
unsigned DesktopSettingsGeneration();

template <class Control>
class CKeptAttributes : public Control {
public:
    using Control::Control;

    wxVisualAttributes GetDefaultAttributes() const override {
        const unsigned generation = DesktopSettingsGeneration();
        if (!kept_ || generation_ != generation) {
            kept_ = Control::GetDefaultAttributes();
            generation_ = generation;
        }
        return *kept_;
    }

private:
    mutable std::optional<wxVisualAttributes> kept_;
    mutable unsigned generation_ = 0;
};
