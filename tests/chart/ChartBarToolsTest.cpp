// The chart bar's decisions apart from its window: the overlay check's moves (a stored LineType
// read as the menu reads it), and the radio group the bar's overlay buttons form.
#include <gtest/gtest.h>

#include <optional>

#include "chart/core/ChartBarTools.h"
#include "doc/CommandIds.h"

namespace {

TEST(ChartBarTools, TheCheckMovesOnlyToAnotherOverlay) {
    const struct {
        const char* name;
        int stored, type;
        std::optional<int> change;
    } cases[] = {
        {"none to Bollinger", 0, 4, 4},
        {"the same type: nothing", 4, 4, std::nullopt},
        {"stored 9 reads as 1: moving averages change nothing", 9, 1, std::nullopt},
        {"stored 9 to none", 9, 0, 0},
        {"a type above 6 changes nothing", 0, 7, std::nullopt},
        {"a negative type changes nothing", 2, -1, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(chartbar::LineTypeChange(c.stored, c.type), c.change);
    }
}

// The toolkit's radio group is a run of radio tools: the seven overlays must stand together,
// in value order, with nothing else of their kind on the bar.
TEST(ChartBarTools, TheOverlaysAreOneRunInValueOrder) {
    int first = -1, count = 0, checks = 0;
    const auto& tools = chartbar::Tools();
    for (int i = 0; i < chartbar::kToolCount; ++i) {
        if (tools[i].kind == chartbar::ToolKind::kCheck) ++checks;
        if (tools[i].kind != chartbar::ToolKind::kLineType) continue;
        if (first < 0) first = i;
        EXPECT_EQ(i, first + count);
        EXPECT_EQ(tools[i].command, cmd::kLineTypes[count]);
        ++count;
    }
    EXPECT_EQ(count, 7);
    EXPECT_EQ(checks, 1);
}

}  // namespace
