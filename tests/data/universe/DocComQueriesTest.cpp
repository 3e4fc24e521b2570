#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "data/common/Helpers.h"
#include "data/lists/ListColumn.h"
#include "data/settings/RegData.h"
#include "data/stock/QuoteRecord.h"
#include "data/stock/Stock.h"
#include "data/store/QuoteDB.h"
#include "data/universe/DocCom.h"
#include "platform/Clock.h"
#include "platform/Cp932.h"
#include "support/TestEnv.h"
#include "support/UniverseFixture.h"

namespace {

std::vector<std::string> Codes(const StockList& list) {
    std::vector<std::string> out;
    for (const CStock* s : list) out.push_back(s->code);
    return out;
}

using Codeset = std::vector<std::string>;

// A small universe: indices, world and US quotes, stocks of each market group, an ETF, a REIT,
// a delisted stock. Quotes and fundamentals are set by the tests.
const char* kMaster =
    "-3,0,0,v,20260101,x\r\n"
    "1001,1,38,日経平均株価,0,x\r\n"
    "1050,15,39,ＮＹダウ,0,x\r\n"
    "1200,14,37,アップル,0,x\r\n"
    "1306,1,35,ＴＯＰＩＸ連動型上場投信,0,x\r\n"
    "2702,2,21,日本マクドナルドＨＤ,0,x\r\n"
    "285A,1,16,キオクシアＨＤ,0,x\r\n"
    "4592,5,8,サンバイオ,0,x\r\n"
    "6502,16,16,東芝,0,x\r\n"
    "7203,1,17,トヨタ自動車,0,x\r\n"
    "7267,1,17,本田技研工業,0,x\r\n"
    "7485,6,20,岡谷鋼機,0,x\r\n"
    "8951,1,36,日本ビルファンド,0,x\r\n"
    "9202,1,29,ＡＮＡＨＤ,0,x\r\n"
    "9203,7,29,ＡＮＡテスト,0,x\r\n";

}  // namespace

class DocComQueriesTest : public testenv::TempHomeTest {
protected:
    void SetUp() override {
        std::string folder;
        ASSERT_GT(TheRegData().GetSaveFolder(folder, 260), 0);
        testenv::WriteFileBytes(folder + "/MARKET.CSV", plat::Utf8ToCp932(kMaster));
        ASSERT_EQ(doc_.LoadMaster(), 1);
        // Read from the store already: the queries must not reload these values.
        for (const auto& s : doc_.Stocks()) s->SetFlags(StockFlag::kQuoteLooked);
    }
    CStock& S(const char* code) { return *doc_.FindStock(code, kNoRefresh); }
    // A quote with the given change ratio and volume, nothing else.
    void Quote(const char* code, int ratio, int volume) {
        S(code).changeRatio = ratio;
        S(code).volume = volume;
    }

    CDocCom doc_;
};

TEST_F(DocComQueriesTest, RankingsByScopeWithTiesInCodeOrder) {
    Quote("2702", 500, 10);
    Quote("285A", 300, 10);
    Quote("4592", 900, 10);
    Quote("6502", 5000, 10);  // delisted: never ranked
    Quote("7203", 300, 10);   // ties 285A: code order
    Quote("7267", -200, 10);
    Quote("7485", 100, 0);  // no volume
    Quote("9203", 700, 10);
    Quote("1001", 800, 10);  // an index: never ranked
    Quote("1306", -50, 10);

    struct Case {
        int folder;
        Codeset codes;
    } cases[] = {
        {5, {"4592", "9203", "2702", "285A", "7203"}},  // 上昇率, all markets
        {6, {"7267", "1306"}},                          // 下落率, ascending
        {5 + 13, {"285A", "7203"}},                     // Ｐ: neither Ｓ nor Ｇ markets
        {5 + 26, {"9203", "2702"}},                     // Ｓ: markets 2, 4, 7
        {5 + 39, {"4592"}},                             // Ｇ: markets 5, 8, 9
        {0, {}},
        {1, {}},
        {4, {}},
        {57, {}},
    };
    for (const auto& c : cases) {
        StockList list;
        EXPECT_EQ(doc_.GetRanking(c.folder, list), static_cast<int>(c.codes.size())) << c.folder;
        EXPECT_EQ(Codes(list), c.codes) << c.folder;
    }
    StockList list;
    doc_.GetRanking(5, list);
    EXPECT_EQ(std::string(S("4592").GetColumnText(ListCol::Rank)), "  1");
    EXPECT_EQ(std::string(S("7203").GetColumnText(ListCol::Rank)), "  5");
}

TEST_F(DocComQueriesTest, AlertLists) {
    for (const char* code : {"2702", "7203", "7267", "6502", "1001", "1306"})
        S(code).alarm.SetSignal(AlarmBit::kStopHigh | AlarmBit::kPatternHighRatio);
    S("2702").highRatio = -10;
    S("7203").highRatio = 0;
    S("7267").highRatio = 0;
    S("7203").changeRatio = 100;
    S("7267").changeRatio = 200;  // same first key: the second decides
    S("2702").highPrevRatio = 300;
    S("1306").highPrevRatio = 400;
    S("7485").memo = "買い増し";
    S("285A").memo = "注目";
    S("4592").funda.signalGrade = 5;
    S("9203").funda.signalGrade = 5;
    S("4592").funda.turnoverRatio = 10;
    S("9203").funda.turnoverRatio = 20;
    S("7203").alarm.SetUpperTarget(3000);

    struct Case {
        int entry;
        Codeset codes;
    } cases[] = {
        {12, {"7267", "7203", "2702"}},  // ストップ高: regular sectors only (not the ETF)
        {18, {"1306", "2702", "7203", "7267"}},  // 高値(率): any sector
        {21, {"9203", "4592"}},                  // 出来高異常Ａ by turnover ratio
        {22, {}},
        {27, {"7203"}},          // 上値目標
        {29, {"285A", "7485"}},  // コメント: universe order
        {30, {}},                // 特別気配: nobody in a special quote
        {0, {}},
        {11, {}},
        {31, {}},
    };
    for (const auto& c : cases) {
        StockList list;
        EXPECT_EQ(doc_.GetSignalRanking(c.entry, list), static_cast<int>(c.codes.size()))
            << c.entry;
        EXPECT_EQ(Codes(list), c.codes) << c.entry;
    }

    // The notified stocks: any of the notification bits, whatever the code's kind.
    S("9202").alarm.AddSignal(AlarmBit::kVolume);
    S("1001").alarm.AddSignal(AlarmBit::kHighRatio);
    StockList notified;
    EXPECT_EQ(doc_.GetSignalStocks(notified), 2);
    EXPECT_EQ(Codes(notified), (Codeset{"1001", "9202"}));
}

TEST_F(DocComQueriesTest, MarketFolders) {
    struct Case {
        int folder;
        Codeset codes;
    } cases[] = {
        {1, {"1001"}},  // 国内指標
        {2, {"1050"}},  // 海外指標
        {3, {}},        // 全市場 itself: its sector folders list the stocks
        {4, {}},
        {7, {"7485", "9203"}},                                                   // 地方市場
        {8, {"1306", "8951"}},                                                   // ETF・REIT
        {11, {"1200"}},                                                          // ナスダック
        {12, {"6502"}},                                                          // 上場廃止
        {13, {"2702", "285A", "4592", "7203", "7267", "7485", "9202", "9203"}},  // 全業種
        {13 + 17, {"7203", "7267"}},                     // 全市場・輸送用機器
        {13 + 37, {"1200"}},                             // 全市場・海外企業
        {51, {"285A", "7203", "7267", "7485", "9202"}},  // プライム・全業種
        {51 + 29, {"9202"}},                             // プライム・空運
        {89 + 29, {"9203"}},                             // スタンダード・空運
        {127 + 8, {"4592"}},                             // グロース・医薬品
        {127 + 16, {}},
        {0, {}},
        {165, {}},
    };
    for (const auto& c : cases) {
        StockList list;
        EXPECT_EQ(doc_.GetGroupStocks(c.folder, list), 0);
        EXPECT_EQ(Codes(list), c.codes) << c.folder;
    }
}

TEST_F(DocComQueriesTest, StickyNotesAndSearchResults) {
    S("7203").SetFlags(StockFlag::kFusen1);
    S("9202").SetFlags(StockFlag::kFusen3);
    S("7267").SetFlags(StockFlag::kFound);
    S("1001").SetFlags(StockFlag::kFound);
    StockList list;
    EXPECT_EQ(doc_.GetFusenStocks(0, list), 2);
    EXPECT_EQ(Codes(list), (Codeset{"7203", "9202"}));
    list.clear();
    EXPECT_EQ(doc_.GetFusenStocks(3, list), 1);
    EXPECT_EQ(doc_.GetFusenStocks(2, list), 0);
    list.clear();
    EXPECT_EQ(doc_.GetMarkedStocks(list), 2);
    EXPECT_EQ(Codes(list), (Codeset{"1001", "7267"}));

    // The update sets clear the result marks.
    list.clear();
    EXPECT_EQ(doc_.GetAllStocks(list, kNoRefresh), 14);
    EXPECT_FALSE(S("7267").HasFlag(StockFlag::kFound));
}

TEST_F(DocComQueriesTest, UpdateSets) {
    S("7203").SetError(3);
    S("9202").SetError(42);
    StockList list;
    EXPECT_EQ(doc_.GetErrorStocks(list), 2);
    EXPECT_EQ(doc_.CountErrorStocks(), 2);

    list.clear();
    EXPECT_EQ(doc_.GetDomesticStocks(&list, 0), 8);     // regular sectors of domestic markets
    EXPECT_EQ(doc_.GetDomesticStocks(nullptr, 1), 11);  // with the index, the ETF and REIT
}

TEST_F(DocComQueriesTest, Searches) {
    struct Case {
        const char* text;
        int result;
        Codeset codes;
    } cases[] = {
        {"72", 1, {"7203", "7267"}},
        {"720", 1, {"7203"}},
        {"*03", 1, {"7203", "9203"}},
        {"*02", 1, {"2702", "6502", "9202"}},
        {"*203", 1, {"7203", "9203"}},
        {"285a", 1, {"285A"}},
        {"*3", 0, {}},
        {"7", 0, {}},                  // one character: the name search, which finds nothing
        {"ana", 1, {"9202", "9203"}},  // ASCII finds full-width letters
        {"ＡＮＡＨＤ", 1, {"9202"}},
        {"トヨタ自動車株式会社", 1, {"7203"}},  // the name within the text
        {"ホンダ", 0, {}},
    };
    for (const auto& c : cases) {
        StockList list;
        EXPECT_EQ(doc_.SearchStocks(c.text, &list, kNoRefresh), c.result) << c.text;
        EXPECT_EQ(Codes(list), c.codes) << c.text;
    }
    StockList list;
    EXPECT_EQ(doc_.SearchStocks(nullptr, &list, kNoRefresh), 0);
    EXPECT_EQ(doc_.SearchStocks("72", nullptr, kNoRefresh), 0);
    EXPECT_EQ(doc_.SearchCodes(list, "72030", kNoRefresh), 0);
}

TEST_F(DocComQueriesTest, ScreeningAndSimilarStocks) {
    struct Values {
        const char* code;
        int price, per, marketValue;
    } values[] = {
        {"2702", 60000, 3500, 800000}, {"285A", 25000, -500, 2000000},
        {"4592", 5000, 0, 30000},      {"7203", 28000, 900, 45000000},
        {"7267", 15000, 800, 8000000}, {"9202", 30000, 1500, 1500000},
    };
    for (const auto& v : values) {
        S(v.code).price = v.price;
        S(v.code).funda.per = v.per;
        S(v.code).funda.marketValue = v.marketValue;
    }
    ScreeningRanges r;
    r.enabled[kScreenPer] = 1;  // high bound 0: only PER of 0 or below
    StockList list;
    EXPECT_EQ(doc_.Screen(r, list), 1);
    EXPECT_EQ(Codes(list).size(), 10u);  // every stock without a positive PER
    EXPECT_EQ(list[0]->code, "285A");    // by market value

    r.lower[kScreenPer] = 500;
    r.upper[kScreenPer] = 2000;
    r.enabled[kScreenPrice] = 1;
    r.lower[kScreenPrice] = 1000;  // whole yen against the price in tenths
    r.upper[kScreenPrice] = 2900;
    list.clear();
    EXPECT_EQ(doc_.Screen(r, list), 1);
    EXPECT_EQ(Codes(list), (Codeset{"7203", "7267"}));

    // Same five ratings, domestic regular stocks, the stock itself included.
    for (const char* code : {"2702", "7203", "7267", "1306", "6502"}) {
        S(code).funda.wariyasu = 3;
        S(code).funda.anzen = 4;
    }
    S("7267").funda.seicho = 1;
    list.clear();
    EXPECT_EQ(doc_.GetSimilarStocks(&S("7203"), list), 1);
    EXPECT_EQ(Codes(list), (Codeset{"7203", "2702"}));
}

// The generated universe at full scale: every ranking equals the candidates sorted by key
// (stable, so ties keep code order) and cut at 200.
TEST(DocComScale, RankingsMatchAStableSortCutAt200) {
    testenv::TempHome home;
    std::string folder;
    ASSERT_GT(TheRegData().GetSaveFolder(folder, 260), 0);
    testenv::WriteGeneratedMaster(folder, 4000);
    CDocCom doc;
    ASSERT_EQ(doc.LoadMaster(), 1);
    ASSERT_EQ(doc.Stocks().size(), 4004u);
    testenv::FillGeneratedQuotes(doc);

    struct Kind {
        int kind;
        bool descending;
        bool (*match)(const CStock*);
        int64_t (*key)(const CStock*);
    } kinds[] = {
        {0, true, [](const CStock* s) { return s->volume > 0 && s->changeRatio > 0; },
         [](const CStock* s) -> int64_t { return s->changeRatio; }},
        {1, false, [](const CStock* s) { return s->volume > 0 && s->changeRatio < 0; },
         [](const CStock* s) -> int64_t { return s->changeRatio; }},
        {5, true, [](const CStock* s) { return s->volume > 0; },
         [](const CStock* s) -> int64_t { return s->volume; }},
        {9, false, [](const CStock* s) { return s->price > 0; },
         [](const CStock* s) -> int64_t { return s->price; }},
        {12, true, [](const CStock* s) { return s->funda.dividendYield > 0; },
         [](const CStock* s) -> int64_t { return s->funda.dividendYield; }},
    };
    for (const auto& k : kinds) {
        std::vector<CStock*> expected;
        for (const auto& s : doc.Stocks())
            if (s->IsEquity() && s->market <= 15 && k.match(s)) expected.push_back(s);
        std::stable_sort(expected.begin(), expected.end(), [&](CStock* a, CStock* b) {
            return k.descending ? k.key(a) > k.key(b) : k.key(a) < k.key(b);
        });
        ASSERT_GT(expected.size(), 200u);
        expected.resize(200);
        StockList list;
        EXPECT_EQ(doc.GetRanking(5 + k.kind, list), 200) << k.kind;
        EXPECT_EQ(list, expected) << k.kind;
        EXPECT_EQ(std::string(list[199]->GetColumnText(ListCol::Rank)), "200");
        EXPECT_EQ(std::string(list[9]->GetColumnText(ListCol::Rank)), " 10");
    }
}

// Memo folders by the last write of the memo file, against a fixed today.
TEST_F(DocComQueriesTest, MemoListsByLastWrite) {
    plat::FixedClock today(plat::MakeLocalTime(2027, 1, 10, 9, 0));
    plat::SetClockForTest(&today);
    std::string folder;
    TheRegData().GetSaveFolder(folder, 260);
    auto memo = [&](const char* code, int y, unsigned m, unsigned d) {
        const std::string path = folder + "/memo/m" + code + ".txt";
        testenv::WriteFileBytes(path, "メモ");
        using namespace std::chrono;
        sys_seconds noon{sys_days{year{y} / month{m} / day{d}} + hours{12}};
        std::filesystem::last_write_time(path, file_clock::from_sys(noon));
        S(code).SetFlags(StockFlag::kHasMemo);
    };
    memo("7203", 2026, 12, 31);
    memo("9202", 2027, 1, 5);
    memo("2702", 2024, 6, 1);
    S("285A").SetFlags(StockFlag::kHasMemo);  // its file is gone: not listed

    struct Case {
        int period;
        Codeset codes;
    } cases[] = {
        {0, {"2702", "7203", "9202"}},
        {1, {"9202"}},
        {2, {"7203"}},
        {3, {"9202"}},
        {4, {"7203"}},
        {5, {"2702"}},
        {6, {}},
    };
    for (const auto& c : cases) {
        StockList list;
        EXPECT_EQ(doc_.GetMemoStocks(c.period, list), static_cast<int>(c.codes.size()));
        EXPECT_EQ(Codes(list), c.codes) << c.period;
    }
    EXPECT_FALSE(S("285A").HasFlag(StockFlag::kHasMemo));
    plat::SetClockForTest(nullptr);
}

// The start loads each stock's stored quote once; a query only reads what it loaded, and a
// record added later is loaded by the lookup that asks for it.
TEST(DocComRefresh, TheStartLoadsStoredQuotesOnceAndQueriesOnlyRead) {
    testenv::TempHome home;
    std::string folder;
    ASSERT_GT(TheRegData().GetSaveFolder(folder, 260), 0);
    CQuoteDB store;
    ASSERT_TRUE(store.Open(QuoteDbPath(folder)));
    testenv::WriteFileBytes(folder + "/MARKET.CSV", plat::Utf8ToCp932(kMaster));
    {
        CDocCom before;
        ASSERT_EQ(before.LoadMaster(), 1);
        CStock* s = before.FindStock("7203", kNoRefresh);
        s->SetPrice(28000);
        s->SetChange(500);
        s->SetVolume(1200000);
        s->SetFlags(StockFlag::kQuoteValid);
        ASSERT_TRUE(StoreQuoteRecord(s, store));
        // A code the next master does not hold, as a user list may still name it.
        CStock* gone = before.AddStock("9999");
        gone->SetPrice(5000);
        gone->SetVolume(300);
        gone->SetFlags(StockFlag::kQuoteValid);
        ASSERT_TRUE(StoreQuoteRecord(gone, store));
        // Stored after a greater code: the store gives its records in the order written.
        CStock* mac = before.FindStock("2702", kNoRefresh);
        mac->SetPrice(60000);
        mac->SetVolume(700);
        mac->SetFlags(StockFlag::kQuoteValid);
        ASSERT_TRUE(StoreQuoteRecord(mac, store));
    }
    CDocCom doc;
    doc.SetQuoteStore(&store);
    ASSERT_EQ(doc.LoadMaster(), 1);
    CStock* toyota = doc.FindStock("7203", kNoRefresh);
    EXPECT_FALSE(toyota->HasFlag(StockFlag::kQuoteLooked));
    EXPECT_EQ(toyota->volume, 0);

    EXPECT_EQ(doc.LoadStoredQuotes(), 2);
    EXPECT_EQ(toyota->volume, 1200000);
    EXPECT_EQ(toyota->changeRatio, RatioPermyriad(500, 27500));
    EXPECT_EQ(doc.FindStock("2702", kNoRefresh)->volume, 700);
    for (const CStock* s : doc.Stocks())
        EXPECT_TRUE(s->HasFlag(StockFlag::kQuoteLooked)) << s->code;

    StockList list;
    EXPECT_EQ(doc.GetRanking(5 + 5, list), 2);  // 出来高
    EXPECT_EQ(Codes(list), (Codeset{"7203", "2702"}));

    // Read once: a later change in memory is overwritten neither by a query nor by a second
    // load.
    toyota->SetVolume(5);
    list.clear();
    doc.GetRanking(5 + 5, list);
    EXPECT_EQ(doc.LoadStoredQuotes(), 0);
    EXPECT_EQ(toyota->volume, 5);

    // A record added after the start: a query leaves it as it is; a lookup with kRefresh
    // loads it.
    CStock* added = doc.AddStock("9999");
    list.clear();
    doc.GetAllStocks(list, kRefresh);
    EXPECT_EQ(added->volume, 0);
    EXPECT_FALSE(added->HasFlag(StockFlag::kQuoteLooked));
    EXPECT_EQ(doc.FindStock("9999", kRefresh), added);
    EXPECT_EQ(added->volume, 300);
    store.Close();

    // A closed store reads as an empty one: every record is looked up, none filled.
    CDocCom closed;
    closed.SetQuoteStore(&store);
    ASSERT_EQ(closed.LoadMaster(), 1);
    EXPECT_EQ(closed.LoadStoredQuotes(), 0);
    EXPECT_EQ(closed.FindStock("7203", kNoRefresh)->volume, 0);
    for (const CStock* s : closed.Stocks()) EXPECT_TRUE(s->HasFlag(StockFlag::kQuoteLooked));
}
