// The chart bar along the top of the chart tab view: the full-chart button, the seven overlay
// buttons (one radio group: exactly one checked, the overlay the stored LineType reads as), the
// event button (a check tool) and the data, period, colour and multi-screen buttons; with the
// stored Bar on, each button carries its label beside the picture. A wxAuiToolBar without a
// manager: its parent places it. Its clicks rise to the main frame as the main tool bar's do,
// the bar as their event object (the gate knows the bar by its name); their checks and enables
// come from the frame's update at idle. Which tools and sizes there are is
// chart/core/ChartBarTools.h. A right click on the bar opens the chart copies' menu (202).
//
// Threads: UI thread only.
#pragma once

#include <functional>

#include <wx/aui/auibar.h>

#include "gui/KeptAttributes.h"

class CRegData;

class CWinChartBar : public CKeptAttributes<wxAuiToolBar> {
public:
    CWinChartBar(wxWindow* parent, CRegData& settings);

    // Drops every tool and adds the sixteen again at the density's size, with their labels or
    // without; the overlay of the stored LineType and the event button of ChartEvent checked.
    void BuildButtons(bool labels);
    bool HasLabels() const { return labels_; }
    // Moves the overlay check to line type 0-6 and stores it when it differs from the stored
    // reading; other types change nothing.
    void CheckLineTypeButton(int lineType);
    // The event button checked (on) or not; enabled either way.
    void CheckEventButton(bool on);
    // What a click on the bar does first: the chart view takes the keys (the bar never does).
    void SetFocusTarget(std::function<void()> focus) { focusTarget_ = std::move(focus); }
    // The command of the checked overlay button, 0 when none.
    int CheckedLineTypeCommand() const;

    bool AcceptsFocus() const override { return false; }
    bool AcceptsFocusFromKeyboard() const override { return false; }

private:
    CRegData& settings_;
    bool labels_ = false;
    std::function<void()> focusTarget_;
};
