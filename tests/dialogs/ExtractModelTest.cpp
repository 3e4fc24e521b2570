// The notified-stocks window's model: which stocks it lists in each mode, when it shows and
// sounds, display-once across a close, the row icons, the shared sort state and its order, and
// the closing mark.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/lists/ListColumn.h"
#include "data/settings/RegData.h"
#include "data/stock/Alarm.h"
#include "data/stock/Stock.h"
#include "dialogs/core/ExtractModel.h"
#include "platform/RecordLock.h"
#include "support/TestEnv.h"

namespace {

class ExtractModel : public testenv::TempHomeTest {
protected:
    void SetUp() override {
        ASSERT_NE(reg_.Open(kProductKey), 0);
        model_.LoadSettings();
    }

    CStock* Add(const char* code, int signal, int price = 10000, int change = 0) {
        auto stock = std::make_unique<CStock>();
        stock->code = code;
        stock->displayName = std::string(code) + " テスト";
        stock->price = price;
        stock->change = change;
        stock->volume = 1000;
        stock->alarm.SetSignal(signal);
        stocks_.push_back(std::move(stock));
        all_.push_back(stocks_.back().get());
        return stocks_.back().get();
    }
    std::vector<std::string> Codes() const {
        std::vector<std::string> out;
        for (int i = 0; i < model_.RowCount(); ++i) out.push_back(model_.StockOf(i)->code);
        return out;
    }

    CRegData reg_;
    plat::RecordLock lock_;
    CExtractModel model_{reg_, lock_};
    std::vector<std::unique_ptr<CStock>> stocks_;
    std::vector<CStock*> all_;
};

}  // namespace

// The ten marked columns of the table, in its order.
TEST(ExtractColumns, TheTenMarkedColumns) {
    using namespace ListCol;
    const std::array<int, 10> expected = {Name,  Signal, Score, Market, Sector,
                                          Trade, Change, Ratio, RatioM, VRatio};
    EXPECT_EQ(extract::Columns(), expected);
}

// Mode 1 always shows and lists seen stocks too; mode 0 shows only with hits and pop-up on.
// The sound needs a hit and the sound option, whatever the mode and pop-up.
TEST_F(ExtractModel, ModesShowAndSound) {
    struct Case {
        const char* name;
        int mode;
        bool hits;
        int popup, sound;
        int count;
        bool show, playSound;
    } cases[] = {
        {"explicit with hits", 1, true, 1, 1, 2, true, true},
        {"explicit without hits shows the empty window", 1, false, 1, 1, 0, true, false},
        {"explicit, pop-up off still shows", 1, true, 0, 0, 2, true, false},
        {"automatic with hits", 0, true, 1, 1, 1, true, true},
        {"automatic without hits", 0, false, 1, 1, 0, false, false},
        {"automatic, pop-up off: sound only", 0, true, 0, 1, 1, false, true},
        {"automatic, sound off", 0, true, 1, 0, 1, true, false},
    };
    CStock* fresh = Add("1301", AlarmBit::kHighRatio);
    CStock* seen = Add("1302", AlarmBit::kVolume | AlarmBit::kSeen);
    CStock* quiet = Add("1303", AlarmBit::kSeen | AlarmBit::kStopHigh);  // no notify bit
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reg_.SetPopup(c.popup);
        reg_.SetAlarmSound(c.sound);
        model_.LoadSettings();
        ASSERT_TRUE(model_.DisplayOnce());  // OnceMode's default
        std::vector<CStock*> given = {quiet};
        if (c.hits) given = {fresh, quiet, seen};
        const auto result = model_.Update(given, c.mode);
        EXPECT_EQ(result.count, c.count);
        EXPECT_EQ(result.show, c.show);
        EXPECT_EQ(result.playSound, c.playSound);
        EXPECT_EQ(model_.RowCount(), c.count);
        EXPECT_EQ(model_.StatusText(), std::to_string(c.count) + " 銘柄ヒットしました");
        EXPECT_EQ(model_.Hits().size(), c.hits ? 2u : 0u);  // never the stock without a signal
    }
}

// With display-once, a close marks the listed stocks and the next automatic update that fires
// them again lists only the newly fired one; switching display-once off lists all again and is
// stored.
TEST_F(ExtractModel, DisplayOnceAcrossAClose) {
    CStock* a = Add("1301", AlarmBit::kLowerTarget);
    CStock* b = Add("1302", AlarmBit::kBand);
    auto first = model_.Update({a, b}, 0);
    EXPECT_EQ(first.count, 2);
    model_.MarkShown();
    EXPECT_TRUE(a->alarm.Signal() & AlarmBit::kSeen);
    EXPECT_TRUE(b->alarm.Signal() & AlarmBit::kSeen);
    EXPECT_EQ(a->alarm.Signal() & AlarmBit::kNotifyMask, AlarmBit::kLowerTarget);

    auto again = model_.Update({a, b}, 0);
    EXPECT_EQ(again.count, 0);
    EXPECT_FALSE(again.show);
    EXPECT_FALSE(again.playSound);

    CStock* c = Add("1303", AlarmBit::kUpperTarget);
    auto next = model_.Update({a, b, c}, 0);
    EXPECT_EQ(next.count, 1);
    EXPECT_EQ(Codes(), std::vector<std::string>{"1303"});
    EXPECT_EQ(model_.StatusText(), "1 銘柄ヒットしました");

    model_.SetDisplayOnce(false);
    EXPECT_EQ(reg_.GetOnceMode(1), 0);
    EXPECT_EQ(model_.RowCount(), 3);
    // The refills of the colour set and bold follow the option.
    model_.SetDisplayOnce(true);
    EXPECT_EQ(model_.RefillOnce(), 1);
}

// Icons by change and change ratio, the unchanged ones by volume and code, the second colour
// set moving the arrows by 18.
TEST(ExtractIcons, ByChangeRatio) {
    struct Case {
        int change, ratio, volume;
        bool equity;
        int colorSet, icon;
    } cases[] = {
        {1, 0, 1, true, 0, 7},       {1, 99, 1, true, 0, 7},      {1, 100, 1, true, 0, 8},
        {1, 199, 1, true, 0, 8},     {1, 200, 1, true, 0, 9},     {1, 399, 1, true, 0, 10},
        {1, 400, 1, true, 0, 11},    {1, 500, 1, true, 0, 12},    {1, 999, 1, true, 0, 12},
        {1, 1000, 1, true, 0, 13},   {-1, 0, 1, true, 0, 14},     {-1, -99, 1, true, 0, 14},
        {-1, -100, 1, true, 0, 15},  {-1, -250, 1, true, 0, 16},  {-1, -300, 1, true, 0, 17},
        {-1, -499, 1, true, 0, 18},  {-1, -500, 1, true, 0, 19},  {-1, -999, 1, true, 0, 19},
        {-1, -1000, 1, true, 0, 20}, {0, 0, 0, true, 0, 3},       {0, 0, -5, true, 0, 3},
        {0, 0, 0, false, 0, 2},      {0, 0, 100, true, 0, 2},     {1, 0, 1, true, 1, 25},
        {1, 1000, 1, true, 1, 31},   {-1, -1000, 1, true, 1, 38}, {0, 0, 0, true, 1, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.change << " " << c.ratio << " set " << c.colorSet);
        EXPECT_EQ(extract::RowIcon(c.change, c.ratio, c.volume, c.equity, c.colorSet), c.icon);
    }
}

TEST_F(ExtractModel, RowsCarryIconTextsAndStock) {
    reg_.SetColorSet(1);
    CStock* up = Add("1301", AlarmBit::kHighRatio, 12000, 500);
    up->changeRatio = 434;
    CStock* flat = Add("1002", AlarmBit::kHighRatio, 0, 0);  // an index without volume
    flat->volume = 0;
    model_.Update({up, flat}, 1);
    ASSERT_EQ(model_.RowCount(), 2);
    model_.Refill(false);  // list order
    EXPECT_EQ(model_.Row(0).icon, 11 + 18);
    EXPECT_EQ(model_.Row(1).icon, 2);
    EXPECT_EQ(model_.Row(0).stock, up);
    EXPECT_EQ(model_.Row(0).texts[0], up->GetColumnText(ListCol::Name));
    EXPECT_EQ(model_.Row(0).texts[5], up->GetColumnText(ListCol::Trade));
    EXPECT_EQ(model_.Row(0).texts[9], up->GetColumnText(ListCol::VRatio));
}

// An Update that shows sorts by the turnover ratio, largest first; a click on that column
// reverses it, another column starts ascending or descending by its own rule; a refill forgets
// the state, which every model shares.
TEST_F(ExtractModel, SortStateAndOrder) {
    CStock* a = Add("1301", 1, 500, 10);
    CStock* b = Add("1302", 1, 900, -20);
    CStock* c = Add("1303", 1, 700, 30);
    a->funda.turnoverRatio = 20;
    b->funda.turnoverRatio = 90;
    c->funda.turnoverRatio = 50;
    a->market = 3, b->market = 1, c->market = 2;
    model_.Update({a, b, c}, 1);
    EXPECT_EQ(CExtractModel::SortColumn(), 9);
    EXPECT_EQ(Codes(), (std::vector<std::string>{"1302", "1303", "1301"}));
    model_.ColumnClick(9);
    EXPECT_EQ(CExtractModel::SortDirection(), -1);
    EXPECT_EQ(Codes(), (std::vector<std::string>{"1301", "1303", "1302"}));
    model_.ColumnClick(3);  // market: ascending
    EXPECT_EQ(Codes(), (std::vector<std::string>{"1302", "1303", "1301"}));
    model_.ColumnClick(0);
    EXPECT_EQ(Codes(), (std::vector<std::string>{"1301", "1302", "1303"}));
    model_.ColumnClick(0);
    EXPECT_EQ(Codes(), (std::vector<std::string>{"1303", "1302", "1301"}));

    CExtractModel other(reg_, lock_);
    EXPECT_EQ(CExtractModel::SortColumn(), 0);
    other.Refill(false);
    EXPECT_EQ(CExtractModel::SortColumn(), -1);
    EXPECT_EQ(CExtractModel::SortDirection(), 1);
}

// By price and change, codes above "9Y9Y" go after the others in both directions, among
// themselves by code; equal keys keep their order.
TEST_F(ExtractModel, TradeAndChangeOrderForeignCodesLast) {
    CStock* z2 = Add("9Z02", 1, 5, 5);
    CStock* s1 = Add("1301", 1, 300, 1);
    CStock* z1 = Add("9Z01", 1, 99999, 99);
    CStock* s2 = Add("1302", 1, 800, 3);
    CStock* s3 = Add("1303", 1, 300, 2);
    model_.Update({z2, s1, z1, s2, s3}, 1);
    model_.ColumnClick(5);
    EXPECT_EQ(Codes(), (std::vector<std::string>{"1302", "1301", "1303", "9Z01", "9Z02"}));
    model_.ColumnClick(5);
    EXPECT_EQ(Codes(), (std::vector<std::string>{"1301", "1303", "1302", "9Z01", "9Z02"}));
    model_.ColumnClick(6);
    EXPECT_EQ(Codes(), (std::vector<std::string>{"1302", "1303", "1301", "9Z01", "9Z02"}));
    // A strict weak order: irreflexive and consistent on every pair.
    for (CStock* x : all_)
        for (CStock* y : all_)
            for (int pos = 0; pos < 10; ++pos)
                for (int dir : {1, -1}) {
                    const int xy = extract::CompareRows(*x, *y, pos, dir);
                    const int yx = extract::CompareRows(*y, *x, pos, dir);
                    EXPECT_EQ(xy<0, yx> 0) << x->code << " " << y->code << " " << pos;
                    if (x == y) {
                        EXPECT_EQ(xy, 0);
                    }
                }
}
