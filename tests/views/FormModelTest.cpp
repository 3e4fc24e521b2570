// The stock form's decisions apart from its windows: the change icon, the event rows' dates,
// the code entry's byte rules and search, the price line and the information rows (also read
// beside a worker applying quotes), the market-event rows, the layout with its divider, and the
// calendar day the workers read.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "data/settings/RegData.h"
#include "data/stock/Stock.h"
#include "data/stock/StockQuote.h"
#include "data/universe/DocCom.h"
#include "data/universe/KabuEvent.h"
#include "doc/CalendarDateHolder.h"
#include "doc/QuoDoc.h"
#include "platform/RecordLock.h"
#include "support/ReadersBesideWriter.h"
#include "support/TestEnv.h"
#include "support/UniverseFixture.h"
#include "tests/doc/QuoDocFakes.h"
#include "views/core/FormLayout.h"
#include "views/core/FormModel.h"

TEST(FormModel, ChangeIconPositions) {
    struct Case {
        const char* name;
        int change, ratio, volume;
        const char* code;
        int colorSet, position;
    };
    const Case cases[] = {
        {"unchanged", 0, 0, 100, "7203", 0, 2},
        {"unchanged without trade", 0, 0, 0, "7203", 0, 3},
        {"unchanged index without volume", 0, 0, 0, "1001", 0, 2},
        {"unchanged in colour set 1", 0, 0, 0, "7203", 1, 3},
        {"+0.99 %", 1, 99, 1, "7203", 0, 4},
        {"+1 % exactly", 1, 100, 1, "7203", 0, 5},
        {"+4.99 %", 1, 499, 1, "7203", 0, 8},
        {"+5 %", 1, 500, 1, "7203", 0, 9},
        {"+10 %", 1, 1000, 1, "7203", 0, 10},
        {"-0.5 %", -1, -50, 1, "7203", 0, 11},
        {"-1 % exactly", -1, -100, 1, "7203", 0, 12},
        {"-9.99 %", -1, -999, 1, "7203", 0, 16},
        {"-10 % exactly", -1, -1000, 1, "7203", 0, 17},
        {"a rise in colour set 1", 1, 100, 1, "7203", 1, 19},
        {"a fall in colour set 2", -1, -1000, 1, "7203", 2, 31},
    };
    for (const Case& c : cases)
        EXPECT_EQ(form::ChangeIconPosition(c.change, c.ratio, c.volume, c.code, c.colorSet),
                  c.position)
            << c.name;
}

TEST(FormModel, EventRowDates) {
    struct Case {
        const char* text;
        int year, month, day;  // 0: none
    };
    const Case cases[] = {
        {"2024/03/15", 2024, 3, 15},   {"1900/01/01", 1900, 1, 1},
        {"2200/12/31", 2200, 12, 31},  {"2024/02/29", 2024, 2, 29},
        {"2023/02/29", 0, 0, 0},  // a day the month lacks
        {"2024/04/31", 0, 0, 0},       {"1899/12/31", 0, 0, 0},
        {"2201/01/01", 0, 0, 0},       {"2024/13/01", 0, 0, 0},
        {"2024/00/10", 0, 0, 0},       {"2024/01/32", 0, 0, 0},
        {"2024/1/5", 0, 0, 0},  // under 10 characters
        {"今日の出来事です", 0, 0, 0}, {"", 0, 0, 0},
        {"2024-03-15", 2024, 3, 15},  // only positions 0, 5 and 8 are read
    };
    for (const Case& c : cases) {
        const auto date = form::EventRowDate(c.text);
        if (c.year == 0) {
            EXPECT_FALSE(date) << c.text;
        } else {
            ASSERT_TRUE(date) << c.text;
            EXPECT_EQ(*date, (CalendarDate{c.year, c.month, c.day})) << c.text;
        }
    }
}

TEST(FormModel, CodeEntryByteRules) {
    EXPECT_FALSE(form::Searches("7"));  // one ASCII character searches nothing
    EXPECT_TRUE(form::Searches("72"));
    EXPECT_TRUE(form::Searches("車"));  // one kanji is two bytes
    EXPECT_FALSE(form::Searches("ｱ"));  // a half-width kana is one
    EXPECT_FALSE(form::Searches(""));
    // 31 bytes at most, cut on a whole character.
    EXPECT_EQ(form::EntryText(std::string(40, 'a')), std::string(31, 'a'));
    std::string kanji;
    for (int i = 0; i < 16; ++i) kanji += "漢";
    std::string fifteen;
    for (int i = 0; i < 15; ++i) fifteen += "漢";
    EXPECT_EQ(form::EntryText(kanji), fifteen);
    EXPECT_EQ(form::EntryText("a" + fifteen), "a" + fifteen);
}

TEST(FormModel, SignalGradeTexts) {
    const char* const expected[] = {"－", "Ｅ", "Ｄ", "Ｃ", "Ｂ", "Ａ", "除外"};
    for (int g = 0; g <= 6; ++g) EXPECT_STREQ(form::SignalGradeText(g), expected[g]);
    EXPECT_STREQ(form::SignalGradeText(7), "");
    EXPECT_STREQ(form::SignalGradeText(-1), "");
}

TEST(FormModel, InformationRowsFollowTheFormColumns) {
    const auto empty = form::InfoRows(nullptr);
    ASSERT_EQ(empty.size(), 52u);
    EXPECT_EQ(empty.front().first, "Sig.");
    EXPECT_EQ(empty[2].first, "市場");
    EXPECT_EQ(empty.back().first, "規模");
    for (const auto& row : empty) EXPECT_EQ(row.second, "") << row.first;

    CStock stock;
    stock.code = "7203";
    stock.market = 1;
    stock.funda.signalGrade = 6;
    const auto rows = form::InfoRows(&stock);
    EXPECT_EQ(rows[0].second, "除外");
    EXPECT_EQ(rows[2].second, stock.GetColumnText(4));

    stock.SetFlags(StockFlag::kSummary1);  // a summary record shows no texts
    for (const auto& row : form::InfoRows(&stock)) EXPECT_EQ(row.second, "") << row.first;
}

TEST(FormModel, MarketEventRowsRunNewestFirstUnderToday) {
    std::vector<CKabuEvent> events(4);
    events[0].SetDate("2024/1/5");
    events[0].SetRank(1);
    events[0].SetText("大発会");
    events[1].SetDate("2024/3/15");
    events[1].SetRank(2);
    events[1].SetText("SQ");
    events[2].SetDate("2024/1/5");
    events[2].SetRank(0);
    events[2].SetText("second");
    events[3].SetDate("2023/12/29");
    events[3].SetRank(3);
    events[3].SetText("大納会");
    const auto rows = form::MarketEventRows(events, CalendarDate{2024, 6, 7});
    using Row = std::pair<std::string, std::string>;
    EXPECT_EQ(rows, (std::vector<Row>{{"2024/06/07", "0 今日"},
                                      {"2024/03/15", "2 SQ"},
                                      {"2024/01/05", "1 大発会"},
                                      {"2024/01/05", "0 second"},
                                      {"2023/12/29", "3 大納会"}}));
}

TEST(FormLayout, HiddenCalendarPutsTheCodeEntryAtTheTop) {
    form::FormMetrics m;
    m.width = 240;
    m.height = 700;
    m.calendarHeight = 180;
    const form::FormGeometry shown = form::LayoutForm(m);
    EXPECT_EQ(shown.calendar.y, m.margin);
    EXPECT_GT(shown.entry.y, shown.calendar.Bottom());
    EXPECT_EQ(shown.separator.x, m.margin);
    EXPECT_EQ(shown.separator.width, m.width - 2 * m.margin);
    m.calendarShown = false;
    const form::FormGeometry hidden = form::LayoutForm(m);
    EXPECT_EQ(hidden.entry.y, m.margin);
    EXPECT_EQ(hidden.shift, 0);
    EXPECT_EQ(shown.entry.y - hidden.entry.y, shown.shift);
    EXPECT_EQ(shown.area.y - hidden.area.y, shown.shift);
    // The caption sits at the bottom edge; the area fills the space above it.
    EXPECT_EQ(hidden.caption.Bottom(), m.height);
    EXPECT_EQ(hidden.area.Bottom(), hidden.caption.y);
}

TEST(FormLayout, TheDividerStaysAwayFromBothEnds) {
    EXPECT_EQ(form::DraggedDivider(5, 300), 20);
    EXPECT_EQ(form::DraggedDivider(-40, 300), 20);
    EXPECT_EQ(form::DraggedDivider(295, 300), 280);
    EXPECT_EQ(form::DraggedDivider(150, 300), 150);
    EXPECT_EQ(form::EffectiveDivider(0, 300), 150);
    EXPECT_EQ(form::EffectiveDivider(301, 300), 150);
    EXPECT_EQ(form::EffectiveDivider(100, 300), 100);

    form::FormMetrics m;
    m.width = 200;
    m.height = 600;
    m.calendarShown = false;
    m.dividerPos = 100;
    const form::FormGeometry g = form::LayoutForm(m);
    EXPECT_EQ(g.divider, 100);
    EXPECT_EQ(g.list.y, g.area.y);
    EXPECT_EQ(g.list.height, 100 - m.frame / 2);
    EXPECT_EQ(g.text.y, g.area.y + 100 + m.frame / 2);
    EXPECT_EQ(g.text.Bottom(), g.area.Bottom());
    EXPECT_EQ(form::IconSizeForDpi(96), 16);
    EXPECT_EQ(form::IconSizeForDpi(120), 20);
    EXPECT_EQ(form::IconSizeForDpi(144), 24);
    EXPECT_EQ(form::IconSizeForDpi(192), 32);
}

// The form reads a stock under the shared lock while a worker applies quotes under the exclusive
// lock: its price line and every information row are those of one quote, whichever reader makes
// the ratio and computed texts first (ThreadSanitizer checks the access).
TEST(FormModel, TextsAreThoseOfOneQuoteWhileAWorkerAppliesQuotes) {
    // Two quotes, in a quote page's order, that turn every ratio and the computed figures that
    // follow the price (PER, PBR, yield, ...).
    const auto apply = [](CStock& s, bool up) {
        CStockQuote q(s.code);
        q.ParsePrice(up ? "1,234" : "1,180");
        q.ParseChange(up ? "+34" : "-20");
        q.ParseOpen(up ? "1,200" : "1,210");
        q.ParseHigh(up ? "1,250" : "1,215");
        q.ParseLow(up ? "1,190" : "1,175");
        q.ParseVolume(up ? "12,300" : "8,100");
        s.ApplyQuote(q);
        s.funda.Recalc();
    };
    const auto make = [](CStock& s) {
        s.code = "7203";
        s.displayName = "7203 トヨタ自動車";
        s.market = 1;
        s.funda.SetShares(1000000);
        s.funda.SetEps(5000);
        s.funda.SetBps(80000);
        s.funda.SetDividend(3000);
    };
    const auto read = [](const CStock& s) {
        const form::StockTexts t = form::TextsOf(s, 0);
        std::string all = t.price + "|" + std::to_string(t.iconPosition);
        for (const auto& [title, text] : form::InfoRows(&s)) all += "|" + title + "=" + text;
        return all;
    };

    plat::RecordLock lock;
    std::string expected[2];
    for (int up = 0; up < 2; ++up) {
        CStock s;
        make(s);
        plat::ExclusiveRecordLock writing(lock);
        apply(s, up == 1);
        expected[up] = read(s);
    }
    ASSERT_NE(expected[0], expected[1]);
    ASSERT_NE(expected[1].find("(+2.83%)"), std::string::npos) << expected[1];

    constexpr int kStocks = 100;
    std::vector<std::unique_ptr<CStock>> stocks;
    for (int i = 0; i < kStocks; ++i) {
        stocks.push_back(std::make_unique<CStock>());
        make(*stocks.back());
        plat::ExclusiveRecordLock writing(lock);
        apply(*stocks.back(), true);
    }
    const auto worker = [&] {
        for (int round = 0; round < 8; ++round)
            for (auto& s : stocks) {
                plat::ExclusiveRecordLock writing(lock);
                apply(*s, round % 2 == 1);
            }
    };
    const auto form = [&] {
        int mismatched = 0;
        for (const auto& s : stocks) {
            std::string texts;
            {
                plat::SharedRecordLock reading(lock);
                texts = read(*s);
            }
            mismatched += texts == expected[0] || texts == expected[1] ? 0 : 1;
            std::this_thread::yield();  // the worker's turn, as between two paints
        }
        return mismatched;
    };
    EXPECT_EQ(testenv::MismatchesBesideAWriter(worker, form), 0);
    for (const auto& s : stocks) EXPECT_EQ(read(*s), expected[1]);
}

// The workers read the calendar's day from the holder while the UI thread writes it: each read
// is one whole day that was written (ThreadSanitizer checks the access).
TEST(FormCalendar, TheDaySnapshotIsReadWhileTheUiWritesIt) {
    CalendarDateHolder holder;
    std::atomic<bool> stop{false};
    std::atomic<int> torn{0}, reads{0};
    std::thread worker([&] {
        while (!stop.load(std::memory_order_relaxed)) {
            // One read: two reads in a row may straddle a write.
            const std::optional<CalendarDate> d = holder.Get();
            if (d && *d != CalendarDate{2024, 1, 31} && *d != CalendarDate{2025, 12, 1}) ++torn;
            (void)holder.ReferenceDate();  // the reader the chart workers use, under the same lock
            ++reads;
        }
    });
    for (int i = 0; i < 20000; ++i) {
        if (i % 2)
            holder.Set(2024, 1, 31);
        else
            holder.Set(2025, 12, 1);
        if (i % 1000 == 999) holder.Clear();
    }
    while (reads.load() < 100) std::this_thread::yield();
    stop = true;
    worker.join();
    EXPECT_EQ(torn.load(), 0);
}

// ---- The code entry's search over a generated universe ----

namespace {

class FormSearchTest : public quodoctest::QuoDocFixture {
protected:
    void SetUp() override {
        QuoDocFixture::SetUp();
        std::string folder;
        TheRegData().GetSaveFolder(folder, 260);
        testenv::WriteGeneratedMaster(folder, 40);
        ASSERT_TRUE(doc_.Universe().LoadMaster());
        doc_.SetListView(&list_);
        doc_.SetTreeView(&tree_);
    }
    void TearDown() override {
        doc_.SetListView(nullptr);
        doc_.SetTreeView(nullptr);
        QuoDocFixture::TearDown();
    }
    std::vector<std::string> Codes(const std::vector<CStock*>& stocks) const {
        std::vector<std::string> out;
        for (CStock* s : stocks) out.push_back(s->code);
        return out;
    }

    CQuoDoc doc_;
};

}  // namespace

TEST_F(FormSearchTest, OneHitIsSelectedMarkedAndListed) {
    const form::CodeSearch r = form::RunCodeSearch(doc_, "銘柄1工業");
    ASSERT_TRUE(r.searched);
    ASSERT_EQ(r.found.size(), 1u);
    EXPECT_EQ(r.select, r.found[0]);
    EXPECT_TRUE(r.found[0]->HasFlag(StockFlag::kFound));
    EXPECT_EQ(list_.stocks, r.found);
    EXPECT_EQ(tree_.kind, FolderKind::kFound);
    EXPECT_EQ(tree_.number, 0);
}

TEST_F(FormSearchTest, SeveralHitsSelectTheFirstExactName) {
    const form::CodeSearch none = form::RunCodeSearch(doc_, "工業");
    EXPECT_GT(none.found.size(), 1u);
    EXPECT_EQ(none.select, nullptr);
    for (CStock* s : none.found) EXPECT_TRUE(s->HasFlag(StockFlag::kFound));

    CStock* exact = none.found[1];
    exact->displayName = exact->code + " 工業";
    exact->name = "工業";
    const form::CodeSearch r = form::RunCodeSearch(doc_, "工業");
    EXPECT_EQ(r.select, exact);
}

TEST_F(FormSearchTest, OneAsciiCharacterSearchesNothingAndOneKanjiSearches) {
    const form::CodeSearch one = form::RunCodeSearch(doc_, "1");
    EXPECT_FALSE(one.searched);
    EXPECT_TRUE(log_.empty());
    EXPECT_TRUE(form::RunCodeSearch(doc_, "業").searched);
    // A code prefix of two characters searches the codes.
    const form::CodeSearch codes = form::RunCodeSearch(doc_, "13");
    EXPECT_TRUE(codes.searched);
    ASSERT_FALSE(codes.found.empty());
    for (CStock* s : codes.found) EXPECT_EQ(s->code.substr(0, 2), "13");
}
