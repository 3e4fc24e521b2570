/*
 * Drives the list model the way a view would, without a window: SetView picks kind, folder and
 * sheet, ResetList empties the rows and prepares the columns, records are added, and then
 * selection, sorting, stepping and update messages are checked. The model and the stocks come from
 * World. AddStock and AddHolding create records the model owns, while AddItem takes a raw pointer
 * to a record the test owns and must keep alive. Rows hold copies of texts and images, so a
 * changed stock shows only after its row is added again or a message refreshes it. The sorting
 * tests also call SortOrder and CompareItems directly, without a model.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ListTestSupport.h"
#include "data/lists/Quote.h"
#include "views/core/ListModel.h"
#include "views/core/ListSort.h"

using listtest::World;

namespace {

// Records what the model tells about rows going.
struct Listener : IListModelListener {
    int cleared = 0;
    // Use these pointers for comparing addresses only, since a record owned by the model is freed
    // along with its row.
    std::vector<CQuote*> deleted;
    void RowsCleared() override { ++cleared; }
    void RowDeleted(CQuote* record) override { deleted.push_back(record); }
};

// A document-owned row of a stock (a watch-list row) or a summary row.
std::unique_ptr<CQuote> Row(CStock* s, uint32_t flags) {
    // The caller must hold the result for as long as a model has a row for it. A null stock is
    // allowed, and the code then stays empty until the test sets it.
    auto r = std::make_unique<CQuote>();
    r->stock = s;
    if (s) r->code = s->code;
    r->flags = flags;
    return r;
}

// The codes in display order, so one comparison checks a whole sort.
std::vector<std::string> Codes(const CListModel& m) {
    std::vector<std::string> out;
    for (int i = 0; i < m.RowCount(); ++i) {
        const CQuote* r = m.Row(i).record;
        // IsSummary is asked first because a summary row may have no stock to read a code from.
        out.push_back(r->IsSummary() ? "sum" : r->stock->code);
    }
    return out;
}

// Copies each text into its own string, so the result does not depend on the block it came from.
std::vector<std::string> All(const ListRowTexts& t) {
    std::vector<std::string> out;
    for (size_t i = 0; i < t.size(); ++i) out.emplace_back(t[i]);
    return out;
}

}  // namespace

// A row's texts in one block: each text as given, and one replaced leaves the others as they
// were, also when the new text is another of the row's own.
TEST(ListRowTexts, KeepsEachTextAndReplacesOne) {
    struct Case {
        const char* name;
        std::vector<std::string> texts;
        size_t replace;
        std::string with;  // "@k": the row's own text k
        std::vector<std::string> want;
    };
    // The replacements cover a text growing, shrinking, becoming empty and being taken from the
    // row itself, at the first, middle and last place.
    const std::vector<Case> cases = {
        {"one text made longer", {"7203 トヨタ"}, 0, "7203 トヨタ自動車", {"7203 トヨタ自動車"}},
        {"empty texts kept apart", {"", "---", ""}, 2, "x", {"", "---", "x"}},
        {"the first shorter",
         {"1301 極洋", "1,234.5", "+12.0"},
         0,
         "1301",
         {"1301", "1,234.5", "+12.0"}},
        {"a middle one emptied", {"a", "bb", "ccc"}, 1, "", {"a", "", "ccc"}},
        {"another of its own texts", {"a", "bb", "ccc"}, 0, "@2", {"ccc", "bb", "ccc"}},
        {"itself", {"a", "bb", "ccc"}, 1, "@1", {"a", "bb", "ccc"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ListRowTexts t;
        // The views point into the case's own strings, which outlive the Assign call.
        std::vector<std::string_view> views(c.texts.begin(), c.texts.end());
        t.Assign(views.data(), views.size());
        EXPECT_EQ(All(t), c.texts);
        // For "@2" the new text is a view into the very block that Set changes. Going from "a" to
        // "ccc" also needs more room, so Set must not lose its source while it rebuilds. One digit
        // is read, so only texts 0 to 9 can be named.
        if (c.with.rfind("@", 0) == 0)
            t.Set(c.replace, t[static_cast<size_t>(c.with[1] - '0')]);
        else
            t.Set(c.replace, c.with);
        EXPECT_EQ(All(t), c.want);
    }
    ListRowTexts none;
    EXPECT_TRUE(none.empty());
    none.Assign({"a", "b"});
    // Assigning nothing must drop the two earlier texts rather than leave them in place.
    none.Assign({});
    EXPECT_EQ(none.size(), 0u);
}

TEST(ListModel, FillsExactlyTheHeaderColumnsFromTheRecords) {
    World w;
    CListModel& m = w.model;
    // Cleared before the columns are made up, so the optional common columns 2 and 4, which the
    // default mask shows on this sheet, are absent.
    m.Masks().stock = 0;
    m.SetView(0, 1, 0x8);
    m.ResetList(3);
    ASSERT_EQ(listtest::Columns(m), (std::vector<int>{0, 7, 12, 13, 34, 160}));
    // Set before AddStock, because the row takes its texts when it is added.
    w.stocks[0]->SetMemoLine("メモ");
    CQuote* a = m.AddStock(w.stocks[0]);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->flags, 0x3u);
    // A null record is refused and adds no row.
    EXPECT_FALSE(m.AddItem(nullptr));
    // This reference is good only until the next ResetList, which drops the rows.
    const ListRow& row = m.Row(0);
    // One text per header column. The test stops here on a mismatch, since the lines below index
    // up to 5.
    ASSERT_EQ(row.texts.size(), 6u);
    EXPECT_EQ(row.texts[0], w.stocks[0]->displayName);
    EXPECT_EQ(row.texts[1], w.stocks[0]->QuoteTexts().priceText);
    EXPECT_EQ(row.texts[2], w.stocks[0]->QuoteTexts().changeText);
    EXPECT_EQ(row.texts[4], "メモ");
    EXPECT_EQ(row.texts[5], "");

    // The history's texts on its sheet; a cash entry shows its memo in the first column.
    m.SetView(7, 0, 0x100000);
    m.ResetList(2);
    // A cash entry has no stock, so the first column cannot show a stock name and is built from
    // the memo instead.
    auto cash = Row(nullptr, RowFlag::kHistory);
    cash->code = "0";
    cash->kind = HistKind::kDeposit;
    cash->SetMemo(std::string_view("入金"));
    cash->MutableTexts().amountText = "100,000";
    ASSERT_TRUE(m.AddItem(cash.get()));
    EXPECT_EQ(m.CellText(0, 0), "---- 入金");
    // The position comes from the header's index map because the same column sits at different
    // places on different sheets.
    EXPECT_EQ(m.CellText(0, m.Header().index[ListCol::Bill]), "100,000");
    EXPECT_EQ(m.CellText(0, m.Header().index[ListCol::Comment]), "入金");
    EXPECT_EQ(m.Row(0).image, 5);

    // Summary captions.
    m.SetView(6, 0, 0x4000);
    m.ResetList(6);
    // Bits and captions are matched by position: 0x100 to 0x400 give the 合計 rows, 0x1000 to 0x4000
    // the 全体 rows.
    const uint32_t bits[] = {0x100, 0x200, 0x400, 0x1000, 0x2000, 0x4000};
    const char* captions[] = {"合計 【含み損益】", "合計 【実現損益】", "合計 【損益】",
                              "全体 【含み損益】", "全体 【実現損益】", "全体 【損益】"};
    // Keeps the summary records alive, as AddItem is given only the raw pointer.
    std::vector<std::unique_ptr<CQuote>> sums;
    for (int i = 0; i < 6; ++i) {
        sums.push_back(Row(nullptr, bits[i]));
        m.AddItem(sums.back().get());
        EXPECT_EQ(m.CellText(i, 0), captions[i]);
    }
}

TEST(ListModel, RowImagesFollowTheChangeTheStateAndTheColorSet) {
    World w;
    CListModel& m = w.model;
    m.SetView(0, 1, 0x1);
    m.ResetList(1);
    CStock* s = w.stocks[0];
    struct Case {
        const char* name;
        int change, ratio, volume;
        uint32_t flags;
        int colorSet, image;
    };
    // The ratio is in hundredths of a percent, so 99 is still below 1% and 100 reaches it. Rising
    // images go 7, 8 and 12 at 0%, 1% and 5%, then 13 at 10%. An error or state flag wins over the
    // change: a rise of 1% alone gives 8, but with 0x10 it gives 0. The second colour set adds 18,
    // turning 8 into 26, and leaves images 0 to 6 alone.
    const Case cases[] = {
        {"up below 1%", 10, 99, 100, 0, 0, 7},
        {"up 1%", 10, 100, 100, 0, 0, 8},
        {"up 5%", 10, 500, 100, 0, 0, 12},
        {"up 10%", 10, 1000, 100, 0, 0, 13},
        {"down below 1%", -1, -99, 100, 0, 0, 14},
        {"down 4.99%", -1, -499, 100, 0, 0, 18},
        {"down 10%", -1, -1000, 100, 0, 0, 20},
        {"unchanged", 0, 0, 100, 0, 0, 2},
        {"unchanged, no volume", 0, 0, 0, 0, 0, 3},
        {"error", 10, 100, 1, 0x8000, 0, 4},
        {"queued", 10, 100, 1, 0x10, 0, 0},
        {"chart busy", 10, 100, 1, 0x30, 0, 1},
        {"the unset state bit 0x40", 0, 0, 1, 0x40, 0, 1},
        {"second colour set shifts", 10, 100, 100, 0, 1, 26},
        {"second colour set leaves 0-6", 0, 0, 0, 0, 1, 3},
    };
    for (const Case& c : cases) {
        s->change = c.change;
        s->changeRatio = c.ratio;
        s->volume = c.volume;
        // SetFlags only adds bits, so the state of the case before must be cleared or it would
        // decide this image too.
        s->ClearFlags(0x8000 | 0x70);
        s->SetFlags(c.flags);
        // Empties the list, so row 0 is always the row of the current case.
        m.ResetList(1);
        m.SetColorSet(c.colorSet);
        m.AddStock(s);
        EXPECT_EQ(m.Row(0).image, c.image) << c.name;
    }
    // The update-state message sets only the images.
    s->ClearFlags(0x70);
    // The last case left the second colour set active.
    m.SetColorSet(0);
    m.ResetList(1);
    m.AddStock(s);
    s->SetFlags(0x10);
    // Changing the stock's flags leaves the row as it was until this call, which works out the
    // images again and returns the rows whose image changed.
    EXPECT_EQ(m.OnUpdateState(), std::vector<int>{0});
    EXPECT_EQ(m.Row(0).image, 0);
    s->ClearFlags(0x70);
}

TEST(ListModel, OwnedRecordsDieWithTheirRowsAndTheListenerHearsFirst) {
    World w;
    CListModel& m = w.model;
    Listener l;
    // Set before the first ResetList, which reports a clear even though there were no rows yet.
    m.SetListener(&l);
    m.SetView(5, 0, 0x20000);
    m.ResetList(2);
    EXPECT_EQ(l.cleared, 1);
    // The flags of a holding depend on the sheet: 0x23 here, and 0x13 on sheet 0x10000 further
    // down.
    CQuote* hold = m.AddHolding(w.stocks[1]);
    EXPECT_EQ(hold->flags, 0x23u);
    // A stock with this flag makes its holding a summary row, which adds 0x10000 to the record's
    // flags.
    w.stocks[2]->SetFlags(StockFlag::kSummary1);
    CQuote* sum = m.AddHolding(w.stocks[2]);
    EXPECT_EQ(sum->flags, 0x10023u);
    EXPECT_TRUE(m.Row(1).summary);
    m.SetView(5, 0, 0x10000);
    // Drops both rows along with the records the model owned, so hold and sum must not be read
    // after this.
    m.ResetList(1);
    EXPECT_EQ(m.AddHolding(w.stocks[1])->flags, 0x13u);
    // The test owns this record, so deleting its row must remove the row and nothing else.
    auto doc = Row(w.stocks[3], RowFlag::kStockRow | RowFlag::kWatch);
    m.AddItem(doc.get());
    CQuote* owned = m.AddStock(w.stocks[4]);
    EXPECT_TRUE(m.DeleteItem(owned));      // ASan checks it is freed once
    EXPECT_TRUE(m.DeleteItem(doc.get()));  // the document's record stays alive
    // Both deletions are reported, in order, whoever owned the record. From here on owned is only
    // an address to compare.
    EXPECT_EQ(l.deleted, (std::vector<CQuote*>{owned, doc.get()}));
    EXPECT_FALSE(m.DeleteItem(doc.get()));
    // Reads the record after its row is gone, which works only because the model did not free it.
    EXPECT_EQ(doc->stock, w.stocks[3]);
    // What remains is the holding added after the reset.
    EXPECT_EQ(m.RowCount(), 1);
    m.Clear();
    EXPECT_EQ(m.RowCount(), 0);
    EXPECT_TRUE(m.Header().columns.empty());
    // The flag was put on the stock itself, so dropping the rows does not take it off.
    w.stocks[2]->ClearFlags(StockFlag::kSummary1);
}

TEST(ListModel, SummaryRowsAreNeverSelectedCollectedOrCounted) {
    World w;
    CListModel& m = w.model;
    m.SetView(6, 0, 0x4000);
    m.ResetList(4);
    auto p1 = Row(w.stocks[0], RowFlag::kPosition);
    auto p2 = Row(w.stocks[0], RowFlag::kPosition);  // the same stock twice
    auto p3 = Row(w.stocks[1], RowFlag::kPosition);
    auto sum = Row(w.stocks[1], RowFlag::kSumOpen);
    auto placeholder = Row(w.stocks[2], RowFlag::kPlaceholder);
    p1->netProfit = 5;
    p2->netProfit = -5;
    // The order matters for the row numbers below: p1 is row 0, the summary row 1, p2 row 2, p3
    // row 3 and the placeholder row 4.
    for (CQuote* r : {p1.get(), sum.get(), p2.get(), p3.get(), placeholder.get()}) m.AddItem(r);
    m.SelectAll();
    m.SetFocusedRow(1);  // the summary row
    // With false the records come back in list order. The focused summary row is left out, while a
    // placeholder counts as an ordinary row here.
    EXPECT_EQ(m.GetSelectedItems(false),
              (std::vector<CQuote*>{p1.get(), p2.get(), p3.get(), placeholder.get()}));
    EXPECT_EQ(m.GetSelectedCount(), 4);
    EXPECT_EQ(m.GetRowCount(), 4);
    m.UpdateRowCounts();
    EXPECT_EQ(m.RowCounts().total, 4);
    // Rising and falling follow the sign of netProfit: 5 for p1 and -5 for p2. The other two
    // counted rows are the unchanged ones, and the summary row enters none of the counts.
    EXPECT_EQ(m.RowCounts().rising, 1);
    EXPECT_EQ(m.RowCounts().falling, 1);
    EXPECT_EQ(m.RowCounts().unchanged, 2);
    EXPECT_EQ(m.RowCounts().selected, 4);

    // Each stock once; summary rows and placeholders stand for none. A stock never looked up
    // is loaded first.
    w.stocks[0]->ClearFlags(StockFlag::kQuoteLooked);
    // stocks[0] has two rows but appears once, stocks[1] comes from p3 rather than from its
    // summary row, and stocks[2] has only a placeholder and is missing.
    EXPECT_EQ(m.CollectStocks(), (std::vector<CStock*>{w.stocks[0], w.stocks[1]}));
    EXPECT_TRUE(w.stocks[0]->HasFlag(StockFlag::kQuoteLooked));

    // A drag: the focused row first, never a summary row.
    m.ClearSelection();
    // Selecting a summary row directly has no effect, so there is nothing to drag.
    m.SetSelected(1, true);
    EXPECT_TRUE(m.GetSelectedItems(true).empty());
    m.SetSelected(0, true);
    m.SetSelected(3, true);
    m.SetFocusedRow(3);
    // With true the focused row leads: p3 in row 3 comes before p1 in row 0.
    EXPECT_EQ(m.GetSelectedItems(true), (std::vector<CQuote*>{p3.get(), p1.get()}));
}

TEST(ListModel, CurrentItemAndSelectionByRecordStockAndCode) {
    World w;
    CListModel& m = w.model;
    m.SetView(2, 13, 0x1);
    m.ResetList(4);
    for (int i = 0; i < 4; ++i) m.AddStock(w.stocks[static_cast<size_t>(i)]);
    m.SetSelected(0, true);
    m.SetSelected(2, true);
    m.SetFocusedRow(2);
    EXPECT_EQ(m.GetCurrentItem(), m.Row(2).record);  // two selected: the focused one
    m.ClearSelection();
    m.SetSelected(1, true);
    EXPECT_EQ(m.GetCurrentStock(), w.stocks[1]);  // one selected, focus elsewhere
    // SelectStock returns how many rows matched and moves the focus to the match. A stock that is
    // not in the list gives 0.
    EXPECT_EQ(m.SelectStock(w.stocks[3]), 1);
    EXPECT_EQ(m.FocusedRow(), 3);
    EXPECT_FALSE(m.IsSelected(2));  // the old focus lost its selection
    EXPECT_EQ(m.SelectStock(w.stocks[9]), 0);
    EXPECT_EQ(m.SelectItem(m.Row(1).record), 1);
    EXPECT_EQ(m.FindStockByCode(w.stocks[2]->code.c_str()), w.stocks[2]);
    EXPECT_EQ(m.FindStockByCode("0000"), nullptr);
}

TEST(ListModel, NextAndPreviousItemsCrossFoldersExceptInRankings) {
    World w;
    CListModel& m = w.model;
    m.SetView(0, 1, 0x1);
    m.ResetList(2);
    m.AddStock(w.stocks[0]);
    m.AddStock(w.stocks[1]);
    m.SelectOnly(0);
    EXPECT_EQ(m.SelectNextItem().action, ListStep::kSelectRow);
    // The step is only described, not carried out. A second call still answers row 1, and
    // SelectPrevItem still sees row 0 as the current one, so the caller has to do the selecting.
    EXPECT_EQ(m.SelectNextItem().row, 1);
    EXPECT_EQ(m.SelectPrevItem().action, ListStep::kPrevFolder);
    EXPECT_TRUE(m.UpAsksPrevFolder());
    EXPECT_FALSE(m.DownAsksNextFolder());
    m.SelectOnly(1);
    // At the last row there is nothing below, so the answer is the next folder.
    EXPECT_EQ(m.SelectNextItem().action, ListStep::kNextFolder);
    EXPECT_TRUE(m.DownAsksNextFolder());
    // Kind 3 is the rankings, where the same step gives kNone instead of leading to another
    // folder.
    m.SetView(3, 5, 0x1);
    EXPECT_EQ(m.SelectNextItem().action, ListStep::kNone);
    EXPECT_FALSE(m.DownAsksNextFolder());
}

TEST(ListModel, ChartShowsAWindowOfFourHoldingTheFocusedRow) {
    World w;
    CListModel& m = w.model;
    m.SetView(0, 1, 0x1);
    m.ResetList(6);
    std::vector<CQuote*> r;
    // Records in row order, so a case can name its expected rows by number.
    for (int i = 0; i < 6; ++i) r.push_back(m.AddStock(w.stocks[static_cast<size_t>(i)]));
    struct Case {
        const char* name;
        int selectedFrom, selectedTo, focus;
        std::vector<int> rows;
        int focused;
    };
    // The candidates are the selected rows plus the focused one, in list order. The window starts
    // at the focused row and moves back when fewer than four are left after it: with six rows and
    // row 4 focused it starts at 2, so the focused row has place 2 in the window.
    const Case cases[] = {
        {"six selected, third focused: third to sixth", 0, 5, 2, {2, 3, 4, 5}, 0},
        {"six selected, first focused", 0, 5, 0, {0, 1, 2, 3}, 0},
        {"six selected, fifth focused: the last four", 0, 5, 4, {2, 3, 4, 5}, 2},
        {"six selected, last focused", 0, 5, 5, {2, 3, 4, 5}, 3},
        {"three selected keep their places", 1, 3, 2, {1, 2, 3}, 1},
        {"the focused row counts when not selected", 0, 1, 4, {0, 1, 4}, 2},
    };
    for (const Case& c : cases) {
        m.ClearSelection();
        // selectedTo is included in the range.
        for (int i = c.selectedFrom; i <= c.selectedTo; ++i) m.SetSelected(i, true);
        m.SetFocusedRow(c.focus);
        const ListChartRows chart = m.ChartRows();
        std::vector<CQuote*> want;
        for (int i : c.rows) want.push_back(r[static_cast<size_t>(i)]);
        EXPECT_EQ(chart.rows, want) << c.name;
        EXPECT_EQ(chart.focused, c.focused) << c.name;
        // focused is a place within chart.rows, not a row number of the list, and this check ties
        // the two together.
        EXPECT_EQ(chart.rows[static_cast<size_t>(chart.focused)], r[static_cast<size_t>(c.focus)])
            << c.name;
    }
    m.ClearSelection();
    m.SetFocusedRow(-1);
    EXPECT_TRUE(m.ChartRows().rows.empty());
}

// ---- Sorting ----

TEST(ListSort, PortfolioSummaryRowsStayLastInTheirOrderBothWays) {
    World w;
    CListModel& m = w.model;
    m.SetView(6, 0, 0x4000);
    m.ResetList(8);
    std::vector<std::unique_ptr<CQuote>> rows;
    const int64_t profits[] = {30, -10, 50};
    for (int i = 0; i < 3; ++i) {
        rows.push_back(Row(w.stocks[static_cast<size_t>(i)], RowFlag::kPosition));
        rows.back()->netProfit = profits[i];
    }
    for (uint32_t bit : {0x100u, 0x200u, 0x400u, 0x1000u, 0x2000u, 0x4000u}) {
        rows.push_back(Row(nullptr, bit));
        // These values are far above the positions' profits (0x100 gives 256000), so a sort that
        // treated summary rows like the others would put them first on the first click.
        rows.back()->netProfit = 1000 * static_cast<int64_t>(bit);
    }
    // A summary row in the middle of the list too.
    std::swap(rows[1], rows[3]);
    // Added after the swap, so the list starts as 30, 256000, 50, -10 and then the other summary
    // rows.
    for (auto& r : rows) m.AddItem(r.get());
    const auto order = [&] {
        std::vector<int64_t> out;
        for (int i = 0; i < m.RowCount(); ++i) out.push_back(m.Row(i).record->netProfit);
        return out;
    };
    // HeaderClick takes the position in the header, not the column number.
    const int pos = m.Header().index[ListCol::Soneki];
    ASSERT_TRUE(m.HeaderClick(pos));
    EXPECT_EQ(order(), (std::vector<int64_t>{50, 30, -10, 256000, 512000, 1024000, 4096000, 8192000,
                                             16384000}));
    ASSERT_TRUE(m.HeaderClick(pos));
    EXPECT_EQ(order(), (std::vector<int64_t>{-10, 30, 50, 256000, 512000, 1024000, 4096000, 8192000,
                                             16384000}));
    EXPECT_EQ(m.RememberedSortColumn(6), ListCol::Soneki);
    // -1 marks the reversed order of the second click. For this column that is smallest first,
    // because its first click puts the largest first.
    EXPECT_EQ(m.RememberedSortDirection(6), -1);
    // A position past the last column sorts nothing and gives false.
    EXPECT_FALSE(m.HeaderClick(99));
}

TEST(ListSort, ClicksVolumeMarketAndTheQueryOrderAfterAReset) {
    World w;
    CListModel& m = w.model;
    m.SetView(1, 9, 0x1);
    m.ResetList(3);
    CStock* a = w.stocks[0];
    CStock* b = w.stocks[1];
    CStock* c = w.stocks[2];
    // Volume and market put the three stocks in different orders, so a check cannot pass on the
    // order left by the other column.
    a->volume = 500, b->volume = 900, c->volume = 100;
    a->market = 7, b->market = 1, c->market = 2;
    for (CStock* s : {a, b, c}) m.AddStock(s);
    EXPECT_TRUE(m.HeaderClick(m.Header().index[ListCol::Volume]));
    EXPECT_EQ(m.Row(0).record->stock, b);  // the largest volume first
    EXPECT_EQ(m.Row(2).record->stock, c);
    m.HeaderClick(m.Header().index[ListCol::Volume]);
    EXPECT_EQ(m.Row(0).record->stock, c);  // then the smallest
    // Each column has its own first direction: largest first for volume, smallest first for
    // market.
    m.HeaderClick(m.Header().index[ListCol::Market]);
    EXPECT_EQ(m.Row(0).record->stock, b);  // ascending market order
    EXPECT_EQ(m.Row(2).record->stock, a);
    // Notification lists remember nothing; after a reset they keep the query's order.
    EXPECT_EQ(m.RememberedSortColumn(1), -1);
    m.ResetListSort();
    m.ResetList(3);
    for (CStock* s : {a, b, c}) m.AddStock(s);
    // No sort is in force and kind 1 has none remembered, so SortItems must leave the rows as they
    // were added.
    m.SortItems();
    EXPECT_EQ(Codes(m), (std::vector<std::string>{a->code, b->code, c->code}));
    // A watch list takes its remembered sort.
    m.SetView(0, 1, 0x1);
    m.ResetList(3);
    for (CStock* s : {a, b, c}) m.AddStock(s);
    m.HeaderClick(m.Header().index[ListCol::Market]);
    m.ResetListSort();
    m.ResetList(3);
    for (CStock* s : {a, b, c}) m.AddStock(s);
    // The same steps for kind 0 bring the market sort back: markets 1, 2, 7 give b, c, a although
    // the rows were added as a, b, c.
    m.SortItems();
    EXPECT_EQ(Codes(m), (std::vector<std::string>{b->code, c->code, a->code}));
}

TEST(ListSort, IndicesCompareInTenthsOnThePrice) {
    World w;
    CListModel& m = w.model;
    m.SetView(2, 1, 0x1);
    m.ResetList(3);
    CStock* index = w.Find("1001");
    ASSERT_NE(index, nullptr);
    index->price = 20000;       // 200.00 in hundredths
    w.stocks[0]->price = 2500;  // 250.0 in tenths
    w.stocks[1]->price = 1500;
    // As raw numbers 20000 would lead. Brought to tenths it is 2000, which belongs between 2500
    // and 1500.
    for (CStock* s : {w.stocks[1], index, w.stocks[0]}) m.AddStock(s);
    m.HeaderClick(m.Header().index[ListCol::Trade]);
    EXPECT_EQ(Codes(m), (std::vector<std::string>{w.stocks[0]->code, "1001", w.stocks[1]->code}));
    // Two stocks at or above 1300 compare as they are.
    EXPECT_GT(CompareItems(*m.Row(2).record, *m.Row(0).record, ListCol::Trade, 1), 0);
}

TEST(ListSort, RowsWithoutMemoGoLastBothWays) {
    World w;
    CListModel& m = w.model;
    // This bit puts the comment column on the quote sheet. Without it the column's index would be
    // -1 and there would be nothing to click.
    m.Masks().stock = 0x40;
    m.SetView(0, 1, 0x1);
    m.ResetList(4);
    w.stocks[0]->SetMemoLine("");
    w.stocks[1]->SetMemoLine("いろは");
    w.stocks[2]->SetMemoLine("");
    w.stocks[3]->SetMemoLine("ABC");
    for (int i = 0; i < 4; ++i) m.AddStock(w.stocks[static_cast<size_t>(i)]);
    const int pos = m.Header().index[ListCol::Comment];
    m.HeaderClick(pos);
    // The two rows without a memo follow in the order they were added. The second click reverses
    // only the rows that have one.
    EXPECT_EQ(Codes(m), (std::vector<std::string>{w.stocks[3]->code, w.stocks[1]->code,
                                                  w.stocks[0]->code, w.stocks[2]->code}));
    m.HeaderClick(pos);
    EXPECT_EQ(Codes(m), (std::vector<std::string>{w.stocks[1]->code, w.stocks[3]->code,
                                                  w.stocks[0]->code, w.stocks[2]->code}));
}

TEST(ListSort, AStarredBuyDateSortsAsTheDateItself) {
    World w;
    CListModel& m = w.model;
    m.SetView(6, 0, 0x4000);
    m.ResetList(3);
    std::vector<std::unique_ptr<CQuote>> rows;
    // In ASCII the star comes before the digits, so a plain text comparison would put the starred
    // date last when the newest goes first. The expected place is second.
    for (const char* date : {"2024/04/30", "*2024/05/01", "2024/06/01", "2024/04/29"}) {
        rows.push_back(Row(w.stocks[0], RowFlag::kPosition));
        // Filled in before AddItem, so the row is made with its date.
        rows.back()->MutableTexts().buyDateText = date;
        m.AddItem(rows.back().get());
    }
    m.HeaderClick(m.Header().index[ListCol::BuyDate]);
    const auto dates = [&] {
        std::vector<std::string> out;
        for (int i = 0; i < m.RowCount(); ++i) out.push_back(m.Row(i).record->Texts().buyDateText);
        return out;
    };
    EXPECT_EQ(dates(),
              (std::vector<std::string>{"2024/06/01", "*2024/05/01", "2024/04/30", "2024/04/29"}));
}

TEST(ListSort, EqualKeysKeepTheirOrderAndTheOrderIsStrict) {
    World w;
    std::vector<std::unique_ptr<CQuote>> rows;
    std::vector<const CQuote*> raw;
    for (int i = 0; i < 30; ++i) {
        // Rows 0, 7, 14, 21 and 28 are summary rows, mixed in among the positions.
        rows.push_back(Row(w.stocks[static_cast<size_t>(i % 3)],
                           i % 7 == 0 ? RowFlag::kSumTotal : RowFlag::kPosition));
        // Gives just the four values -2, 1, 0 and -1 in turn, so thirty rows are bound to have
        // many equal keys.
        rows.back()->netProfit = (i * 7) % 4 - 2;
        raw.push_back(rows.back().get());
    }
    for (int dir : {1, -1}) {
        // The result holds indices into raw, and raw itself is not reordered.
        const std::vector<size_t> order = SortOrder(raw, ListCol::Soneki, dir);
        for (size_t i = 1; i < order.size(); ++i) {
            const int c = CompareItems(*raw[order[i - 1]], *raw[order[i]], ListCol::Soneki, dir);
            EXPECT_LE(c, 0);
            if (c == 0) {
                // This must hold in both directions: reversing the sort may not reverse rows with
                // equal keys.
                EXPECT_LT(order[i - 1], order[i]);  // stable
            }
            // Irreflexive and antisymmetric.
            EXPECT_EQ(CompareItems(*raw[order[i]], *raw[order[i]], ListCol::Soneki, dir), 0);
            EXPECT_EQ(CompareItems(*raw[order[i]], *raw[order[i - 1]], ListCol::Soneki, dir), -c);
        }
    }
}

// Summary rows go last for any column, whatever the order they came in: a column without a
// key and one outside the table keep the other rows' order.
TEST(ListSort, SummaryRowsGoLastEvenWithoutAKey) {
    World w;
    std::vector<std::unique_ptr<CQuote>> rows;
    std::vector<const CQuote*> raw;
    for (uint32_t flag : {RowFlag::kSumTotal, RowFlag::kPosition, RowFlag::kSumOpen,
                          RowFlag::kPosition, RowFlag::kPosition}) {
        rows.push_back(Row(w.stocks[0], flag));
        raw.push_back(rows.back().get());
    }
    // Looks for a column without a sort key instead of naming one, so the test keeps working when
    // the column table changes.
    int keyless = -1;
    for (int c = 0; c < kListColumnCount && keyless < 0; ++c) {
        if (SortOrderOfColumn(c) == ListSortOrder::kNone) keyless = c;
    }
    ASSERT_GE(keyless, 0);
    for (int column : {keyless, -1, kListColumnCount}) {
        SCOPED_TRACE(column);
        // Rows 0 and 2 are the summary rows. They move to the end in their own order, and 1, 3 and
        // 4 stay as they came.
        EXPECT_EQ(SortOrder(raw, column, 1), (std::vector<size_t>{1, 3, 4, 0, 2}));
    }
}

// The workers send a message per stock: a stored quote refills that stock's rows alone, found
// again after a sort or a delete moved them, and the update-state message names only the rows
// whose icon moved.
TEST(ListModel, PerStockMessagesTouchOnlyTheirRows) {
    World w;
    CListModel& m = w.model;
    m.SetView(1, 9, 0x1);
    m.ResetList(4);
    CStock* a = w.stocks[0];
    CStock* b = w.stocks[1];
    CStock* c = w.stocks[2];
    a->volume = 100, b->volume = 900, c->volume = 500;
    const int name = m.Header().index[ListCol::Name];
    ASSERT_GE(name, 0);
    for (CStock* s : {a, b, c}) m.AddStock(s);
    auto owned = Row(a, 0x2);  // a second row of a, the document's
    ASSERT_TRUE(m.AddItem(owned.get()));
    auto nameOf = [&](int row) { return m.Row(row).texts[static_cast<size_t>(name)]; };
    // Finds the rows by scanning the whole list, as an independent answer to compare the model's
    // own lookup with.
    auto rowsOf = [&](CStock* s) {
        std::vector<int> rows;
        for (int i = 0; i < m.RowCount(); ++i)
            if (m.Row(i).record->stock == s) rows.push_back(i);
        return rows;
    };

    a->displayName = "一";
    // Row 0 is the one AddStock made and row 3 the record added by the test. Both show the same
    // stock, so both are refilled and reported.
    EXPECT_EQ(m.OnStockStored(a, true, false), (std::vector<int>{0, 3}));
    EXPECT_EQ(nameOf(0), "一");
    EXPECT_EQ(nameOf(3), "一");
    EXPECT_NE(nameOf(1), "一");

    m.HeaderClick(m.Header().index[ListCol::Volume]);  // a's rows move
    // Makes sure the sort really moved the rows, or the next check would pass even with outdated
    // positions. By volume the order is now b, c and then both rows of a.
    ASSERT_NE(rowsOf(a), (std::vector<int>{0, 3}));
    a->displayName = "二";
    EXPECT_EQ(m.OnStockStored(a, true, false), rowsOf(a));
    for (int r : rowsOf(a)) EXPECT_EQ(nameOf(r), "二");

    // Leaves a with a single row, so a lookup that still held the deleted one would report too
    // many.
    ASSERT_TRUE(m.DeleteItem(owned.get()));
    c->displayName = "三";
    EXPECT_EQ(m.OnStockStored(c, true, false), rowsOf(c));
    EXPECT_EQ(m.OnStockStored(a, true, false), rowsOf(a));
    ASSERT_EQ(rowsOf(a).size(), 1u);
    EXPECT_TRUE(m.OnStockStored(w.stocks[3], true, false).empty());  // not in the list

    // Queued: every row's icon changes once; then only the row that turns busy.
    for (CStock* s : {a, b, c}) s->SetFlags(0x10);
    EXPECT_EQ(m.OnUpdateState().size(), 3u);
    // The images already match the flags after the first call, so nothing is reported the second
    // time.
    EXPECT_TRUE(m.OnUpdateState().empty());
    // Added to the 0x10 already set, this makes 0x30, for which the image is 1 instead of 0. The
    // other two rows keep theirs and are not named.
    b->SetFlags(0x20);
    EXPECT_EQ(m.OnUpdateState(), rowsOf(b));
    EXPECT_EQ(m.Row(rowsOf(b)[0]).image, 1);
    for (CStock* s : {a, b, c}) s->ClearFlags(0x70);
}
