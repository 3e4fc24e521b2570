// What the main window and the dual window show while updates run: the title suffix, the
// title-bar icon and which status-bar progress moves, for each start, step and end of an
// update (kind 1 quotes, 2 notice mail, 3 charts), with the dual layout's own rules.
//
// The quote pane's progress (kinds 1 and 2) and the chart pane's (kind 3) run side by side. In
// the dual layout (3) each pane has its own window: quotes the main window, charts the dual
// window, and each window follows its own pane alone. In the other layouts both panes share
// the main window: it turns busy when the first progress starts and idle only when the last
// one ends; steps of either progress show in its title.
//
// Invariant: QuoteRunning()/ChartRunning() are true between a pane's Started and its Finished.
// Used on the UI thread only (the UI bridge hands the workers' calls there).
#pragma once

#include <string>

struct TitleChange {
    bool set = false;    // false: this window's title and icon stay as they are
    std::string suffix;  // "[更新中]", "[更新中 12/345]", "15:07 更新 (エラー 3銘柄)"
    bool busyIcon = false;  // image cache position 45 when true, else 44
    // false: only the title changes (a progress step); busyIcon then tells the icon the window
    // already shows, so a frame that sets it anyway shows the same.
    bool setIcon = true;
};

struct ProgressView {
    TitleChange main;  // the main window
    TitleChange dual;  // the dual window (layout 3 only)
};

class CFrameTitles {
public:
    static constexpr int kDualLayout = 3;
    static constexpr int kChartKind = 3;

    // Layout 0-4; developer mode adds the error count to quote progress titles.
    CFrameTitles(int layout, bool developer);

    ProgressView Started(int kind);
    // errorCount: the universe's stocks in error (read only in developer mode for kind 1).
    ProgressView Progress(int kind, int done, int total, int errorCount);
    // hour, minute: the local time; errorCount: the universe's stocks in error.
    ProgressView Finished(int kind, int hour, int minute, int errorCount);

    bool QuoteRunning() const { return quoteRunning_; }
    bool ChartRunning() const { return chartRunning_; }

private:
    bool Dual() const { return layout_ == kDualLayout; }
    // The window a kind's title goes to: the dual window's for charts in the dual layout.
    TitleChange& WindowOf(ProgressView& view, int kind) const;

    int layout_;
    bool developer_;
    bool quoteRunning_ = false;
    bool chartRunning_ = false;
};
