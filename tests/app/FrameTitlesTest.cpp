/*
 * Replays sequences of started, progress and finished calls against CFrameTitles and checks what
 * the main and dual windows would show after each. Each call returns a ProgressView with one
 * TitleChange per window, which Shown condenses into a short text. The object remembers which
 * progresses run, so a step's result depends on the steps before it and their order matters.
 */
#include "app/core/FrameTitles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One call and what each window shows after it: "-" unchanged, else the suffix followed by
// " #busy" or " #idle" when the icon changes too.
struct Step {
    char op;  // 'S' started, 'P' progress, 'F' finished
    int kind;
    const char* main;
    const char* dual;
};

struct Sequence {
    const char* name;
    int layout;
    bool developer;
    std::vector<Step> steps;
};

// When set is false the other fields are ignored and the window counts as unchanged. The icon mark
// is added only if the change carries an icon, so an icon set during a mere progress step would
// fail the comparison.
std::string Shown(const TitleChange& c) {
    if (!c.set) return "-";
    if (!c.setIcon) return c.suffix;
    return c.suffix + (c.busyIcon ? " #busy" : " #idle");
}

// Progress steps are 5 of 20 with 3 stocks in error; finishes at 15:07 with the same count.
ProgressView Apply(CFrameTitles& titles, const Step& s) {
    // The counts and the time are fixed, so the expected texts can be shared by all sequences. An
    // op other than 'S' or 'P' is treated as finished.
    if (s.op == 'S') return titles.Started(s.kind);
    if (s.op == 'P') return titles.Progress(s.kind, 5, 20, 3);
    return titles.Finished(s.kind, 15, 7, 3);
}

}  // namespace

TEST(FrameTitles, TitlesAndIconsForEachLayoutWhenProgressesOverlap) {
    const char* busy = "[更新中] #busy";
    const char* step = "[更新中 5/20]";
    const char* doneQuotes = "15:07 更新 (エラー 3銘柄) #idle";
    // Apply passes 3 errors for each kind, yet the chart text has no count: only the end of a
    // quote kind reports errors.
    const char* doneCharts = "15:07 更新 #idle";
    // In the first sequence the chart (kind 3) starts while quotes (kind 1) run, so the title is
    // already busy and stays unchanged. The chart's end changes nothing either, since quotes still
    // run. Only the last finish writes the time and sets the idle icon. In layout 3 the two no
    // longer wait for each other, as each has its own window.
    const Sequence sequences[] = {
        {"one window: the chart starts and ends inside the quote update",
         0,
         false,
         {{'S', 1, busy, "-"},
          {'S', 3, "-", "-"},
          {'P', 3, step, "-"},
          {'F', 3, "-", "-"},
          {'P', 1, step, "-"},
          {'F', 1, doneQuotes, "-"}}},
        {"one window: the quotes end first, the chart ends it",
         0,
         false,
         {{'S', 3, busy, "-"},
          {'S', 1, "-", "-"},
          {'F', 1, "-", "-"},
          {'P', 3, step, "-"},
          {'F', 3, doneCharts, "-"}}},
        {"one window in layout 4 too, with the notice mail as a quote kind",
         4,
         false,
         {{'S', 2, busy, "-"}, {'S', 3, "-", "-"}, {'F', 2, "-", "-"}, {'F', 3, doneCharts, "-"}}},
        {"dual: each window follows its own pane",
         3,
         false,
         {{'S', 1, busy, "-"},
          {'S', 3, "-", busy},
          {'P', 3, "-", step},
          {'P', 1, step, "-"},
          {'F', 1, doneQuotes, "-"},
          {'F', 3, "-", doneCharts}}},
        {"dual: a second quote kind while quotes run leaves the title",
         3,
         false,
         {{'S', 1, busy, "-"}, {'S', 2, "-", "-"}, {'F', 2, doneQuotes, "-"}}},
        {"developer: quote steps count the errors, other kinds do not",
         0,
         true,
         {{'S', 1, busy, "-"},
          {'P', 1, "[更新中 5/20] (エラー 3銘柄)", "-"},
          {'P', 2, step, "-"},
          {'P', 3, step, "-"},
          {'F', 1, doneQuotes, "-"}}},
        {"developer in the dual layout: the chart steps go to the dual window",
         3,
         true,
         {{'S', 3, "-", busy}, {'P', 3, "-", step}, {'F', 3, "-", doneCharts}}},
    };
    for (const Sequence& seq : sequences) {
        // A fresh object for each sequence keeps a progress left running by one from affecting the
        // next.
        CFrameTitles titles(seq.layout, seq.developer);
        for (size_t i = 0; i < seq.steps.size(); ++i) {
            const Step& s = seq.steps[i];
            const ProgressView view = Apply(titles, s);
            EXPECT_EQ(Shown(view.main), s.main) << seq.name << ", step " << i;
            EXPECT_EQ(Shown(view.dual), s.dual) << seq.name << ", step " << i;
        }
        // One dual sequence starts kinds 1 and 2 but finishes only 2, and must still end idle. The
        // quote kinds therefore share one running state and are not counted.
        EXPECT_FALSE(titles.QuoteRunning() || titles.ChartRunning()) << seq.name;
    }
}

TEST(FrameTitles, FinishedTextHasTwoDigitTimeAndNoCountWithoutErrors) {
    CFrameTitles titles(0, false);
    titles.Started(1);
    EXPECT_EQ(titles.Finished(1, 9, 5, 0).main.suffix, "09:05 更新");
    titles.Started(1);
    // Seven errors are passed in, but the object was built with developer mode off.
    EXPECT_EQ(titles.Progress(1, 0, 345, 7).main.suffix, "[更新中 0/345]")
        << "the count shows only in developer mode";
    EXPECT_TRUE(titles.QuoteRunning());
    // Midnight checks the padding of both fields: 0 and 0 become "00:00". A single error is enough
    // to bring the count back.
    EXPECT_EQ(titles.Finished(1, 0, 0, 1).main.suffix, "00:00 更新 (エラー 1銘柄)");
}
