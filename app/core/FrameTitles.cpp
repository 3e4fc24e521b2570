/*
 * Turns the start, steps and end of an update into title changes for two windows and makes no
 * window calls itself. Started and Finished keep one running flag for charts and one for the other
 * kinds, and use them to decide whether a shared window changes; Progress reads neither. Each call
 * returns a fresh view, in which a window left unset keeps its title.
 */
#include "app/core/FrameTitles.h"

#include <cstdio>

namespace {

const char kUpdating[] = "[更新中]";

std::string ErrorCountText(int errorCount) {
    char text[64];
    std::snprintf(text, sizeof text, " (エラー %d銘柄)", errorCount);
    return text;
}

TitleChange Change(std::string suffix, bool busy, bool setIcon = true) {
    TitleChange change;
    change.set = true;
    change.suffix = std::move(suffix);
    change.busyIcon = busy;
    change.setIcon = setIcon;
    return change;
}

}  // namespace

CFrameTitles::CFrameTitles(int layout, bool developer) : layout_(layout), developer_(developer) {}

TitleChange& CFrameTitles::WindowOf(ProgressView& view, int kind) const {
    return Dual() && kind == kChartKind ? view.dual : view.main;
}

ProgressView CFrameTitles::Started(int kind) {
    ProgressView view;
    const bool chart = kind == kChartKind;
    // A window already busy with another progress keeps its title until that one steps on.
    const bool windowIdle =
        Dual() ? !(chart ? chartRunning_ : quoteRunning_) : !quoteRunning_ && !chartRunning_;
    // windowIdle was read before the flag below is set; in the other order a start would find its
    // own pane running and leave the title alone.
    if (windowIdle) WindowOf(view, kind) = Change(kUpdating, true);
    (chart ? chartRunning_ : quoteRunning_) = true;
    return view;
}

ProgressView CFrameTitles::Progress(int kind, int done, int total, int errorCount) {
    ProgressView view;
    char text[64];
    std::snprintf(text, sizeof text, "[更新中 %d/%d]", done, total);
    std::string suffix = text;
    if (developer_ && kind == 1) suffix += ErrorCountText(errorCount);
    WindowOf(view, kind) = Change(std::move(suffix), true, false);
    return view;
}

ProgressView CFrameTitles::Finished(int kind, int hour, int minute, int errorCount) {
    ProgressView view;
    const bool chart = kind == kChartKind;
    (chart ? chartRunning_ : quoteRunning_) = false;
    char text[64];
    std::snprintf(text, sizeof text, "%02d:%02d 更新", hour, minute);
    std::string suffix = text;
    // Kinds 1 and 2 both show their errors here, with or without developer mode; a count of 0 adds
    // nothing.
    if (!chart && errorCount > 0) suffix += ErrorCountText(errorCount);
    // Outside the dual layout the shared window stays busy while the other pane still runs.
    if (Dual() || !(chart ? quoteRunning_ : chartRunning_))
        WindowOf(view, kind) = Change(std::move(suffix), false);
    return view;
}
