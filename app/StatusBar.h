// The main window's status bar: the message pane, the list's counts with their icons, and the
// quote and chart progress gauges at the right end of the message pane.
//
// The progress operations follow app/core/StatusProgress.h: pane 0 changes only when that
// model says so (it may hold another message meanwhile). A run's start and end show at once;
// the counts between them (one per stock) reach the pane and the gauges at the next tick of a
// refresh timer (kRefreshMs), the latest count only, and are painted at the next idle time:
// an update of thousands of stocks must not repaint the bar for each. UI thread only; workers
// reach these through the frame's UI bridge.
#pragma once

#include <wx/gauge.h>
#include <wx/timer.h>
#include <wx/wx.h>

#include <optional>
#include <string>

#include "app/core/StatusProgress.h"
#include "gui/KeptAttributes.h"

struct ListRowCounts;

class CWinStatusBar : public CKeptAttributes<wxStatusBar> {
public:
    static constexpr int kPanes = 7;
    static constexpr int kRefreshMs = 66;  // about 15 refreshes a second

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

    const CStatusProgress& Progress() const { return progress_; }
    // The gauges are made when a run first needs them (or when asked for here).
    wxGauge& QuoteGauge() { return MadeGauge(quoteGauge_); }
    wxGauge& ChartGauge() { return MadeGauge(chartGauge_); }
    // The image cache position of a count pane's icon (3-6), -1 for the other panes.
    int IconPosition(int pane) const;

protected:
    void DrawFieldText(wxDC& dc, const wxRect& rc, int i, int textHeight) override;

private:
    void ShowText(const std::optional<std::string>& text);
    // A count: kept for the refresh timer's next tick.
    void Defer(std::optional<std::string> text);
    // Shows what the counts left for the timer, now.
    void ShowDeferred();
    void SyncGauges();
    void PlaceGauges();
    wxGauge& MadeGauge(wxGauge*& gauge);

    CStatusProgress progress_;
    wxGauge* quoteGauge_ = nullptr;
    wxGauge* chartGauge_ = nullptr;
    bool colorSet_ = false;
    wxTimer refresh_;
    std::optional<std::string> deferredText_;
    bool deferred_ = false;  // a count waits for the timer
};
