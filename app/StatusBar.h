// The main window's status bar: the message pane, the list's counts with their icons, and the
// quote and chart progress gauges at the right end of the message pane.
#pragma once

#include <wx/wx.h>

struct ListRowCounts;

class CWinStatusBar : public wxStatusBar {
public:
    explicit CWinStatusBar(wxWindow* parent);
    ~CWinStatusBar() override;

    void StartQuoteProgress(int kind);
    void StartChartProgress();
    void SetQuoteProgress(int done, int total);
    void SetChartProgress(int done, int total);
    void EndQuoteProgress();
    void EndChartProgress();
    // Icons of the rising and falling panes again from Window\ListView ColorSet.
    void UpdateColorIcons();
    // The count panes; null (no list registered) leaves them blank. `kind` is the tree's
    // current folder kind (5-7 show "---" for stocks without trade).
    void ShowCounts(const ListRowCounts* counts, int kind);
    // The message pane's text (pane 0).
    void SetMessage(const wxString& text);
};
