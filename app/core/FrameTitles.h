// What the main window and the dual window show while updates run: the title suffix, the
// title-bar icon and which status-bar progress moves, for each start, step and end of an
// update (kind 1 quotes, 2 notice mail, 3 charts), with the dual layout's own rules.
#pragma once

#include <string>

struct TitleChange {
    bool set = false;    // false: this window's title and icon stay as they are
    std::string suffix;  // "[更新中]", "[更新中 12/345]", "15:07 更新 (エラー 3銘柄)"
    bool busyIcon = false;  // image cache position 45 when true, else 44
};

struct ProgressView {
    TitleChange main;  // the main window
    TitleChange dual;  // the dual window (layout 3 only)
};

class CFrameTitles {
public:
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
    int layout_;
    bool developer_;
    bool quoteRunning_ = false;
    bool chartRunning_ = false;
};
