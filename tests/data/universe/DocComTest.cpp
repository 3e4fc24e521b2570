/*
 * Runs CDocCom against CP932 files that the tests write into a temporary data folder. LoadMaster
 * comes first: it builds the stock records from MARKET.CSV and reads the side files in the same
 * call, so those must be on disk by then. LoadUserMarks then attaches the marks to the loaded
 * records, and SaveUserMarks writes them back. The outcome is judged from the records, the
 * captured messages and the files left in the folder, among them the .ERR and .BAK copies.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "data/DataFolder.h"
#include "data/settings/RegData.h"
#include "data/stock/Stock.h"
#include "data/universe/DocCom.h"
#include "data/universe/UserMarks.h"
#include "platform/Cp932.h"
#include "platform/TextFile.h"
#include "support/TestEnv.h"

namespace fs = std::filesystem;

namespace {

std::string DataFolder() {
    std::string folder;
    TheRegData().GetSaveFolder(folder, 260);
    return folder;
}

void WriteCp932(const std::string& path, const std::string& utf8) {
    testenv::WriteFileBytes(path, plat::Utf8ToCp932(utf8));
}

std::string ReadCp932(const std::string& path) {
    return plat::Cp932ToUtf8(testenv::ReadFileBytes(path)).value_or("<not CP932>");
}

std::vector<std::string> Codes(const StockList& list) {
    std::vector<std::string> out;
    for (const CStock* s : list) out.push_back(s->code);
    return out;
}

std::vector<std::string> Codes(const CDocCom& doc) {
    std::vector<std::string> out;
    for (const auto& s : doc.Stocks()) out.push_back(s->code);
    return out;
}

const char* kVersion = "-3,0,0,v,20260101,x\r\n";

}  // namespace

class DocComTest : public testenv::TempHomeTest {
protected:
    void SetUp() override {
        // The dirty flags live outside CDocCom. A mark changed by an earlier test would otherwise
        // make SaveUserMarks(0) write files that this test expects to be absent.
        ResetUserMarksDirtyForTest();
        folder_ = DataFolder();
        // With an empty folder Path() would point at the root of the disk; a fatal failure in
        // SetUp keeps the test body from running.
        ASSERT_FALSE(folder_.empty());
    }
    std::string Path(const std::string& name) const { return folder_ + "/" + name; }
    int LoadMaster(const std::string& body) {
        WriteCp932(Path("MARKET.CSV"), body);
        return doc_.LoadMaster();
    }

    std::string folder_;
    CDocCom doc_;
    testenv::CaptureMessages messages_;
};

// ---- The shipped master and side files ----

TEST_F(DocComTest, ShippedFilesLoadIntoGroupsAndLookUps) {
    // Copied before LoadMaster, which also reads YUTAI.CSV and EVENT.CSV. copy_file throws when
    // the target exists, so the folder must start without these files.
    for (const char* name : {"MARKET.CSV", "YUTAI.CSV", "EVENT.CSV"})
        fs::copy_file(std::string(MIREL_SOURCE_DIR) + "/resources/" + name, Path(name));
    ASSERT_EQ(doc_.LoadMaster(), 1);
    // The streamed front() is evaluated only when the check fails, that is, when there is a
    // message to take.
    EXPECT_TRUE(messages_.shown.empty()) << messages_.shown.front().text;

    // Every line of the master loads with the default selection, after the blank record,
    // in code order.
    const auto& stocks = doc_.Stocks();
    ASSERT_GT(stocks.size(), 500u);
    EXPECT_EQ(stocks[0]->code, "");
    EXPECT_EQ(stocks[0]->displayName, "---- ");
    std::vector<std::string> codes = Codes(doc_);
    // Byte order: "" comes first and digits stand before letters, so 285A follows 2702 and
    // precedes 4592. Equal neighbours are allowed.
    EXPECT_TRUE(std::is_sorted(codes.begin(), codes.end()));
    int equities = 0;
    for (const auto& s : stocks) equities += s->IsEquity() ? 1 : 0;
    EXPECT_GE(equities, 300);

    struct Case {
        const char* code;
        const char* display;
        int market, sector, benefit;
    } cases[] = {
        {"1001", "1001 日経平均株価", 1, 38, 0},
        {"1050", "1050 ＮＹダウ", 15, 39, 0},
        {"1200", "1200 アップル", 14, 37, 0},
        {"7203", "7203 トヨタ自動車", 1, 17, 0},
        {"285A", "285A キオクシアＨＤ", 1, 16, 0},
        {"2702", "2702 日本マクドナルドＨＤ", 2, 21, 1},
        {"4592", "4592 サンバイオ", 5, 8, 0},
        {"7485", "7485 岡谷鋼機", 6, 20, 0},
        {"8398", "8398 筑邦銀行", 11, 22, 0},
        {"9085", "9085 北海道中央バス", 12, 27, 1},
        {"6502", "6502 東芝", 16, 16, 0},
        {"9205", "9205 日本航空", 17, 29, 0},
        {"1306", "1306 ＴＯＰＩＸ連動型上場投信", 1, 35, 0},
    };
    for (const auto& c : cases) {
        CStock* s = doc_.FindStock(c.code, 0);
        ASSERT_NE(s, nullptr) << c.code;
        EXPECT_EQ(s->displayName, c.display);
        EXPECT_EQ(s->market, c.market) << c.code;
        EXPECT_EQ(s->sector, c.sector) << c.code;
        EXPECT_EQ(s->benefit, c.benefit) << c.code;
    }
    EXPECT_EQ(doc_.FindStock("1002", 0), nullptr);  // never in the master
    EXPECT_EQ(doc_.FindStock("9142", 0)->listingDateText, "2016/10/25");
    EXPECT_EQ(doc_.FindStock("7203", 0)->name, "トヨタ自動車株式会社");

    // Names: whole names, ASCII typed for full-width letters, a trailing ＨＤ or ＦＧ.
    EXPECT_EQ(doc_.FindStockByName("toto")->code, "5332");
    EXPECT_EQ(doc_.FindStockByName("三井住友")->code, "8316");
    EXPECT_EQ(doc_.FindStockByName("ソフトバンクグループ")->code, "9984");
    EXPECT_EQ(doc_.FindStockByName("アサヒグループ")->code, "2502");
    EXPECT_EQ(doc_.FindStockByName("7974")->code, "7974");

    // Sector groups: lists 2 to 5 hold the 38 sectors, the others nothing.
    for (int g = 0; g < CDocCom::kGroupLists; ++g)
        EXPECT_EQ(doc_.Groups(g).size(), g >= 2 && g <= 5 ? 38u : 0u) << g;
    const auto& sectors = doc_.Groups(3);
    const auto sector17 =
        std::find_if(sectors.begin(), sectors.end(), [](const auto& g) { return g->id == 17; });
    ASSERT_NE(sector17, sectors.end());
    EXPECT_EQ((*sector17)->name, "輸送用機器");

    // Every shipped event loads, the pre-1970 ones with their true weekdays.
    ASSERT_EQ(doc_.Events().size(), 29u);
    EXPECT_EQ(doc_.Events()[1].DayKey(), "1964/10/12");
    EXPECT_EQ(doc_.Events()[1].MonthKey(), "1964/10");

    StockList list;
    doc_.GetGroupStocks(1, list);
    EXPECT_EQ(Codes(list), (std::vector<std::string>{"1001", "1003", "1004"}));
}

// ---- Master edge cases ----

TEST_F(DocComTest, MasterEdgeCases) {
    struct Case {
        const char* name;
        std::string body;
        int result;
        std::vector<std::string> codes;  // after the load, the blank record's "" included
        std::string message;             // the first line of the message shown, or ""
    } cases[] = {
        {"only the version record", kVersion, 1, {""}, ""},
        {"empty file", "", 1, {""}, ""},
        {"wrong version",
         "-2,0,0,v,0,x\r\n7203,1,17,トヨタ,0,x\r\n",
         0,
         {""},
         "銘柄データファイルのバージョンが違います"},
        {"sorted, duplicates in file order",
         std::string(kVersion) + "7203,1,17,B,0,x\r\n1332,1,1,A,0,x\r\n7203,1,17,C,0,x\r\n",
         1,
         {"", "1332", "7203", "7203"},
         ""},
        {"delisted and bankrupt load by default",
         std::string(kVersion) + "6502,16,16,東芝,0,x\r\n9205,17,29,日本航空,0,x\r\n",
         1,
         {"", "6502", "9205"},
         ""},
        {"skipped index codes",
         std::string(kVersion) + "1002,1,38,a,0,x\r\n1005,1,38,b,0,x\r\n1008,1,38,c,0,x\r\n"
                                 "1010,1,38,d,0,x\r\n1020,1,38,e,0,x\r\n1003,1,38,f,0,x\r\n",
         1,
         {"", "1003"},
         ""},
        {"market refused: records so far stay",
         std::string(kVersion) + "1332,1,1,ニッスイ,0,x\r\n1333,3,1,大証,0,x\r\n9999,1,1,z,0,x\r\n",
         0,
         {"", "1332"},
         "銘柄データファイルの市場設定が不正です"},
        {"code not four characters: nothing stays",
         std::string(kVersion) + "1332,1,1,ニッスイ,0,x\r\n13330,1,1,five,0,x\r\n",
         0,
         {},
         "銘柄データファイルの証券コードが不正です"},
        {"blank lines and white space in front of a record are passed over",
         std::string(kVersion) + "\r\n  7203,1,17,B,0,x\r\n\r\n\t9984,1,31,D,0,z\r\n \r\n",
         1,
         {"", "7203", "9984"},
         ""},
        {"malformed lines are skipped, the rest loads",
         std::string(kVersion) + "1332,1,1,A,0\r\n7203,1,17,B,0,x\r\n8306,x,22,C,0,y\r\n"
                                 "9984,1,31,D,0,z\r\n",
         1,
         {"", "7203", "9984"},
         "初期化に失敗しました"},
    };
    // A refusal stops the reading, and what remains depends on the reason. With market 3 on 1333
    // the list keeps "" and 1332, and 9999 behind it is not loaded. The five-character 13330
    // empties the list, blank record included. A market that is no number, such as the x of 8306,
    // costs just that line.
    for (const auto& c : cases) {
        testenv::CaptureMessages messages;
        CDocCom doc;
        WriteCp932(Path("MARKET.CSV"), c.body);
        EXPECT_EQ(doc.LoadMaster(), c.result) << c.name;
        EXPECT_EQ(Codes(doc), c.codes) << c.name;
        if (c.message.empty()) {
            EXPECT_TRUE(messages.shown.empty()) << c.name;
        } else {
            ASSERT_EQ(messages.shown.size(), 1u) << c.name;
            // Compares the beginning only, as the message may go on. substr clamps the length, so
            // a shorter text fails the check without throwing.
            EXPECT_EQ(messages.shown[0].text.substr(0, c.message.size()), c.message) << c.name;
        }
        // A refused master is removed (the shipped one comes back at the next start) and
        // kept for the user as MARKET.ERR.
        EXPECT_EQ(fs::exists(Path("MARKET.CSV")), c.result == 1) << c.name;
        if (c.result == 0) {
            EXPECT_EQ(ReadCp932(Path("MARKET.ERR")), c.body) << c.name;
        }
        // Otherwise a copy left by one case could satisfy the check of the next. remove reports no
        // error when an accepted case made no copy.
        fs::remove(Path("MARKET.ERR"));
    }
}

TEST_F(DocComTest, MasterRecordFields) {
    testenv::CaptureMessages messages;
    CDocCom doc;
    // The prefix chooses the base, as in C: 0x1 is 1 and 017 is 1 x 8 + 7 = 15, so a leading zero
    // changes the value of a number.
    WriteCp932(Path("MARKET.CSV"),
               std::string(kVersion) +
                   "1C3E,0x1,017,とても長い名前の銘柄株式会社,20120919,正式名称\r\n"
                   "1333,1,45,セクター外,0,x\r\n7203,1,17,トヨタ自動車,-1,トヨタ\r\n");
    ASSERT_EQ(doc.LoadMaster(), 1);
    CStock* s = doc.FindStock("1C3E", 0);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->market, 1);   // hexadecimal
    EXPECT_EQ(s->sector, 15);  // octal
    // The code and a blank take 5 bytes and each full-width character 2. Twelve characters make 5
    // + 24 = 29; a thirteenth would make 31, so the text ends one byte short of the limit.
    EXPECT_EQ(s->displayName,
              "1C3E とても長い名前の銘柄株式");  // 30 bytes at most, whole characters
    EXPECT_EQ(s->listingDate, 20120919);
    EXPECT_EQ(s->listingDateText, "2012/09/19");
    EXPECT_EQ(s->name, "正式名称");
    EXPECT_EQ(doc.FindStock("1333", 0)->sector, 0);
    EXPECT_EQ(doc.FindStock("7203", 0)->listingDate, 0);
    EXPECT_EQ(doc.FindStock("7203", 0)->listingDateText, "---");
    EXPECT_EQ(doc.FindStock("", 0), doc.Stocks()[0]);
}

TEST_F(DocComTest, MarketSelectionAndMissingMaster) {
    // Set before the load because the selection decides which records enter the list: 4592 in
    // market 5 and 6502 in market 16 are left out, and the result is still 1.
    TheRegData().SetSelect(0x1);  // Prime only
    ASSERT_EQ(LoadMaster(std::string(kVersion) + "1332,1,1,A,0,x\r\n4592,5,8,B,0,x\r\n"
                                                 "6502,16,16,C,0,x\r\n"),
              1);
    EXPECT_EQ(Codes(doc_), (std::vector<std::string>{"", "1332"}));

    const std::string elsewhere = home_.Path("elsewhere");
    fs::create_directories(elsewhere);
    TheRegData().SetSaveFolder(elsewhere);
    // Built after SetSaveFolder, so it resolves to the new folder. It is declared before doc,
    // which is handed its address, and therefore outlives it.
    CDataFolder next(TheRegData());  // the data folder of the next start
    ASSERT_EQ(next.Path(), elsewhere);
    CDocCom doc;
    doc.SetDataFolder(&next);
    testenv::CaptureMessages messages;
    EXPECT_EQ(doc.LoadMaster(), 0);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "銘柄データファイルが見つかりません");
    std::string saved;
    EXPECT_EQ(TheRegData().GetSaveFolderUnchecked(saved, 260), 1);  // the setting was cleared
}

TEST_F(DocComTest, SideFilesSkipBadLines) {
    // A line must begin with exactly four code characters. 27020 and the indented 9202 are passed
    // over, unlike in the master, where white space in front of a record is allowed; 9201 counts
    // without a text.
    WriteCp932(Path("YUTAI.CSV"), "2702 食事券\r\n27020 長すぎる\r\n 9202 前に空白\r\n9201\r\n");
    WriteCp932(Path("EVENT.CSV"), "no header\r\n2024/08/05,3,急落\r\n");
    ASSERT_EQ(LoadMaster(std::string(kVersion) + "2702,2,21,A,0,x\r\n9201,1,29,B,0,x\r\n"
                                                 "9202,1,29,C,0,x\r\n"),
              1);
    EXPECT_EQ(doc_.FindStock("2702", 0)->benefit, 1);
    EXPECT_EQ(doc_.FindStock("9201", 0)->benefit, 1);  // after a bad line
    EXPECT_EQ(doc_.FindStock("9202", 0)->benefit, 0);
    EXPECT_TRUE(doc_.Events().empty());
    EXPECT_FALSE(fs::exists(Path("EVENT.CSV")));  // refused for its header
}

// ---- Names ----

TEST_F(DocComTest, FindStockByName) {
    ASSERT_EQ(LoadMaster(std::string(kVersion) + "1111,1,1,サンプルＨＤ,0,x\r\n"
                                                 "2222,1,1,カブＡ,0,x\r\n"
                                                 "3333,1,1,東京,0,x\r\n"
                                                 "4444,1,1,ＡＢＣＤＥＦ,0,x\r\n"
                                                 "5555,1,1,三井住友ＦＧ,0,x\r\n"
                                                 "6666,16,1,廃止銘柄ＨＤ,0,x\r\n"
                                                 "7777,1,1,ＸＹ,0,x\r\n"),
              1);
    // Lower-case ASCII matches full-width capitals, so hd equals ＨＤ. An ending such as ＨＤ, ＦＧ or
    // the single Ａ of カブＡ may be left off, yet サン and ＡＢＣＤ find nothing, as a mere beginning is no
    // match. For 6666 in market 16 the ending is required. An empty text gives null here, while
    // FindStock("") gives the blank record.
    struct Case {
        const char* text;
        const char* code;  // nullptr: not found
    } cases[] = {
        {"サンプル", "1111"}, {"サンプルＨＤ", "1111"}, {"サンプルhd", "1111"},
        {"カブ", "2222"},     {"カブＡ", "2222"},       {"東京", "3333"},
        {"東", nullptr},      {"abcdef", "4444"},       {"ＡＢＣＤ", nullptr},
        {"三井住友", "5555"}, {"廃止銘柄", nullptr},    {"廃止銘柄ＨＤ", "6666"},
        {"xy", "7777"},       {"1111", "1111"},         {"9999", nullptr},
        {"", nullptr},        {"サン", nullptr},
    };
    for (const auto& c : cases) {
        CStock* s = doc_.FindStockByName(c.text);
        if (!c.code) {
            EXPECT_EQ(s, nullptr) << c.text;
        } else {
            ASSERT_NE(s, nullptr) << c.text;
            EXPECT_EQ(s->code, c.code) << c.text;
        }
    }
}

TEST_F(DocComTest, AddStockAppendsOutsideTheOrder) {
    ASSERT_EQ(LoadMaster(std::string(kVersion) + "7203,1,17,トヨタ,0,x\r\n"), 1);
    // With the blank record and 7203 in front, the first added stock gets number 2. It stays
    // behind 7203 although its code is smaller, so a lookup cannot rely on code order over the
    // whole list.
    CStock* a = doc_.AddStock("1332");
    CStock* b = doc_.AddStock("ABCDE");
    EXPECT_EQ(a->displayName, "1332 ERR");
    EXPECT_EQ(b->displayName, "---- ");
    EXPECT_EQ(a->recordNumber, 2);
    EXPECT_EQ(Codes(doc_), (std::vector<std::string>{"", "7203", "1332", "ABCDE"}));
    // Still the same address after the second AddStock: adding must not move records, since
    // callers hold pointers to them.
    EXPECT_EQ(doc_.FindStock("1332", 0), a);
    EXPECT_EQ(doc_.FindStock("7203", 0), doc_.Stocks()[1]);
}

// ---- User marks ----

TEST_F(DocComTest, UserMarksLoadSkippingBadLinesAndSaveBack) {
    ASSERT_EQ(LoadMaster(std::string(kVersion) + "1332,1,1,A,0,x\r\n7203,1,17,B,0,x\r\n"
                                                 "8306,1,22,C,0,x\r\n9984,1,31,D,0,x\r\n"),
              1);
    const std::string memo = "1332\r\n72030\r\n9984\r\n";
    WriteCp932(Path("MEMO.TXT"), memo);
    // The line with x is skipped and the next one gives 7203 its note 3. For 8306 the 2 sets note
    // 2 and the 9 ends up as note 1; notes add up on one stock.
    WriteCp932(Path("FUSEN.TXT"), "1332\t1\r\n7203\tx\r\n7203\t3\r\n8306\t2\r\n8306\t9\r\n");
    // The first three columns are equity ratio, BPS and EPS, with -1 for no value. 7203 without a
    // number is a bad line.
    WriteCp932(Path("FUNDA.TXT"), "1332\t405\t-1\t12345\t-1\r\n7203\r\n8306\t2500\r\n");
    doc_.LoadUserMarks(0);
    EXPECT_EQ(doc_.Loaded(), 1);

    CStock* a = doc_.FindStock("1332", 0);
    CStock* b = doc_.FindStock("7203", 0);
    CStock* c = doc_.FindStock("8306", 0);
    CStock* d = doc_.FindStock("9984", 0);
    EXPECT_TRUE(a->HasFlag(StockFlag::kHasMemo));
    EXPECT_TRUE(d->HasFlag(StockFlag::kHasMemo));  // after the bad line
    // Loading is not a change, even when lines were skipped. Were the flag set, the next save
    // would rewrite the file without the unread line.
    EXPECT_FALSE(IsUserMarksDirty(UserMarkFile::Memo));
    EXPECT_EQ(a->Flags() & StockFlag::kFusenMask, StockFlag::kFusen1);
    EXPECT_EQ(b->Flags() & StockFlag::kFusenMask, StockFlag::kFusen3);
    EXPECT_EQ(c->Flags() & StockFlag::kFusenMask, StockFlag::kFusen1 | StockFlag::kFusen2);
    EXPECT_EQ(a->funda.userEquityRatio, 405);
    EXPECT_EQ(a->funda.userBps, -1);
    EXPECT_EQ(a->funda.userEps, 12345);
    EXPECT_EQ(c->funda.userEps, 2500);  // a line of one number sets the EPS only
    EXPECT_EQ(c->funda.userEquityRatio, -1);

    // Told once; the files with bad lines are kept as they were read.
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_NE(messages_.shown[0].text.find("MEMO.TXT"), std::string::npos);
    EXPECT_EQ(ReadCp932(Path("MEMO.ERR")), memo);
    EXPECT_TRUE(fs::exists(Path("FUSEN.ERR")));
    EXPECT_TRUE(fs::exists(Path("FUNDA.ERR")));

    // Nothing changed: nothing is written.
    ASSERT_EQ(doc_.SaveUserMarks(0), 1);
    EXPECT_EQ(ReadCp932(Path("MEMO.TXT")), memo);
    EXPECT_FALSE(fs::exists(Path("ZAIMU.TXT")));

    // A changed sticky note rewrites FUSEN.TXT only.
    d->CycleFusen(true);
    ASSERT_EQ(doc_.SaveUserMarks(0), 1);
    // Written by stock and then by note number: the line with x is gone, the 9 of 8306 comes back
    // as note 1, and 9984 has its new note.
    EXPECT_EQ(ReadCp932(Path("FUSEN.TXT")),
              "1332\t1\r\n7203\t3\r\n8306\t1\r\n8306\t2\r\n9984\t1\r\n");
    EXPECT_TRUE(fs::exists(Path("FUSEN.BAK")));
    EXPECT_EQ(ReadCp932(Path("MEMO.TXT")), memo);

    // Forced (export): all four, ZAIMU.TXT empty.
    ASSERT_EQ(doc_.SaveUserMarks(1), 1);
    EXPECT_EQ(ReadCp932(Path("MEMO.TXT")), "1332\r\n9984\r\n");
    // The short line of 8306 is written in full, with 2500 in the third column and -1 in the
    // others. 7203 has no values and so no line.
    EXPECT_EQ(ReadCp932(Path("FUNDA.TXT")),
              "1332\t405\t-1\t12345\t-1\r\n8306\t-1\t-1\t2500\t-1\r\n");
    EXPECT_EQ(testenv::ReadFileBytes(Path("ZAIMU.TXT")), "");
}

TEST_F(DocComTest, ForcedLoadMakesTheNextSaveWriteAllFour) {
    ASSERT_EQ(LoadMaster(std::string(kVersion) + "1332,1,1,A,0,x\r\n"), 1);
    // A document without loaded marks must not write, even when forced, because it would replace
    // the user's files with empty ones. The result is still 1.
    CDocCom notLoaded;
    EXPECT_EQ(notLoaded.SaveUserMarks(1), 1);  // before a load nothing is written
    EXPECT_FALSE(fs::exists(Path("MEMO.TXT")));

    // There are no mark files to read. The argument 1 makes the four files due for writing, so the
    // unforced save below creates them.
    doc_.LoadUserMarks(1);
    ASSERT_EQ(doc_.SaveUserMarks(0), 1);
    for (const char* name : {"MEMO.TXT", "FUSEN.TXT", "FUNDA.TXT", "ZAIMU.TXT"})
        EXPECT_TRUE(fs::exists(Path(name))) << name;
    EXPECT_EQ(testenv::ReadFileBytes(Path("ZAIMU.TXT")), "");
}

TEST_F(DocComTest, AFailedSaveKeepsTheOldFileAndTellsTheUser) {
    ASSERT_EQ(LoadMaster(std::string(kVersion) + "1332,1,1,A,0,x\r\n"), 1);
    WriteCp932(Path("MEMO.TXT"), "1332\r\n");
    // Forced, so that SaveUserMarks(0) has something to write; otherwise nothing would be dirty
    // and the fault set below would not be reached.
    doc_.LoadUserMarks(1);
    plat::SetSafeWriteFaultForTest(plat::SafeWriteFault::Sync);
    // An ASSERT here would leave the test with the fault still set, and saves in later tests would
    // run into it.
    EXPECT_EQ(doc_.SaveUserMarks(0), 0);
    plat::SetSafeWriteFaultForTest(plat::SafeWriteFault::None);
    EXPECT_EQ(ReadCp932(Path("MEMO.TXT")), "1332\r\n");
    EXPECT_FALSE(messages_.shown.empty());
}

TEST_F(DocComTest, AnErrorCopyThatCouldNotBeMadeIsSaidSo) {
    // A folder in the way of the copy: the copy cannot be made, and the message says which.
    ASSERT_EQ(LoadMaster(std::string(kVersion) + "1332,1,1,A,0,x\r\n7203,1,17,B,0,x\r\n"), 1);
    WriteCp932(Path("MEMO.TXT"), "1332\r\n13320\r\n");
    WriteCp932(Path("FUSEN.TXT"), "1332\tx\r\n");
    // A folder that is not empty cannot simply be replaced by a file, so making MEMO.ERR fails
    // while FUSEN.ERR beside it succeeds.
    fs::create_directories(Path("MEMO.ERR/inside"));
    doc_.LoadUserMarks(0);
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].text,
              "MEMO.TXT、FUSEN.TXT に読めない行がありました。読めた行だけを使います。\n"
              "FUSEN.ERR に元のファイルを残しました。\nMEMO.ERR を作成できませんでした。");
    EXPECT_EQ(ReadCp932(Path("FUSEN.ERR")), "1332\tx\r\n");
    EXPECT_TRUE(doc_.FindStock("1332", 0)->HasFlag(StockFlag::kHasMemo));

    // A refused master is removed only once its copy is made.
    const std::string bad = "-2,0,0,v,0,x\r\n7203,1,17,B,0,x\r\n";
    fs::create_directories(Path("MARKET.ERR/inside"));
    messages_.shown.clear();
    CDocCom doc;
    WriteCp932(Path("MARKET.CSV"), bad);
    EXPECT_EQ(doc.LoadMaster(), 0);
    EXPECT_EQ(ReadCp932(Path("MARKET.CSV")), bad);
    ASSERT_EQ(messages_.shown.size(), 2u);
    EXPECT_EQ(messages_.shown[0].text, "銘柄データファイルのバージョンが違います");
    EXPECT_EQ(messages_.shown[1].text,
              "MARKET.ERR を作成できなかったため、MARKET.CSV をそのまま残しました。");
}

// A save that stops half way can leave a .TMP with the new text and a .BAK with the old one but no
// .TXT. Loading then prefers a .TMP whose lines can be read, falls back on the .BAK, and ignores a
// .BAK that has no .TMP beside it.
TEST_F(DocComTest, MarkFilesOfAStoppedSaveAreRestored) {
    ASSERT_EQ(LoadMaster(std::string(kVersion) + "1332,1,1,A,0,x\r\n7203,1,17,B,0,x\r\n"), 1);
    // FUSEN.TMP is whole; FUNDA.TMP holds a line that does not read, so FUNDA.BAK is used.
    WriteCp932(Path("FUSEN.TMP"), "1332\t2\r\n7203\t3\r\n");
    WriteCp932(Path("FUSEN.BAK"), "1332\t1\r\n");
    // One bad line rejects the whole .TMP: the good line for 1332 would have set an EPS of 3, but
    // the stock keeps -1.
    WriteCp932(Path("FUNDA.TMP"), "1332\t1\t2\t3\t4\r\n7203\tx\r\n");
    WriteCp932(Path("FUNDA.BAK"), "7203\t500\r\n");
    WriteCp932(Path("MEMO.BAK"), "1332\r\n");  // a backup alone: no memo marks
    doc_.LoadUserMarks(0);

    CStock* a = doc_.FindStock("1332", 0);
    CStock* b = doc_.FindStock("7203", 0);
    EXPECT_EQ(a->Flags() & StockFlag::kFusenMask, StockFlag::kFusen2);
    EXPECT_EQ(b->Flags() & StockFlag::kFusenMask, StockFlag::kFusen3);
    EXPECT_EQ(a->funda.userEps, -1);
    EXPECT_EQ(b->funda.userEps, 500);
    EXPECT_FALSE(a->HasFlag(StockFlag::kHasMemo));
    std::vector<std::string> texts;
    for (const auto& m : messages_.shown) texts.push_back(m.text);
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "前回の保存が完了していなかったため、FUSEN.TMP から復元しました",
                         "前回の保存が完了していなかったため、FUNDA.BAK から復元しました"}));
    // The restored text is also put back as FUSEN.TXT, so the file is in place again for the next
    // load.
    EXPECT_EQ(ReadCp932(Path("FUSEN.TXT")), "1332\t2\r\n7203\t3\r\n");
    EXPECT_FALSE(fs::exists(Path("MEMO.TXT")));
}
