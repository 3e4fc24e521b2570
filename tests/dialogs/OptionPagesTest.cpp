// The options pages as models: lazy reading, the market bits, the checks, the order of writes
// and side effects, the proxy password, the Calc page on real fee plans and portfolio, and the
// chart reset.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/money/DocSec.h"
#include "data/money/Fees.h"
#include "data/settings/RegData.h"
#include "data/stock/Stock.h"
#include "dialogs/core/ChartReset.h"
#include "dialogs/core/FieldCheck.h"
#include "dialogs/core/OptionPages.h"
#include "dialogs/core/TaxTypes.h"
#include "doc/QuoDoc.h"
#include "platform/Cp932.h"
#include "support/TestEnv.h"
#include "tests/dialogs/OptionsRecorder.h"

namespace fs = std::filesystem;
using optionstest::DumpHive;
using optionstest::RecordingEffects;
using optionstest::Stored;

namespace {

// The members are built in declaration order, so reg_ and effects_ must stay above pages_, whose
// initializer uses both. The pages are even built before SetUp opens the settings, which works
// because a page reads nothing until Activate.
class OptionPages : public testenv::TempHomeTest {
protected:
    void SetUp() override { ASSERT_NE(reg_.Open(kProductKey), 0); }
    COptionPage& Page(int index) { return *pages_[index]; }

    CRegData reg_;
    RecordingEffects effects_;
    // Captures message boxes and answers them with OK. The checks test uses the captured list to
    // show that the page models report problems without displaying them.
    testenv::CaptureMessages messages_{plat::kIdOk};
    std::vector<std::unique_ptr<COptionPage>> pages_ = CreateOptionPages(reg_, effects_);
};

// Indices into the vector from CreateOptionPages. They must follow its order, since Page() and the
// static_casts to a concrete page class rely on it.
enum { kFile, kTimer, kUpdate, kChart, kAlarm, kINet, kLink, kCalc };

}  // namespace

// A page that was never shown reads and writes nothing; one shown page writes only its own.
TEST_F(OptionPages, OnlyShownPagesReadAndWrite) {
    // Taken after SetUp has opened the settings, so whatever opening writes is not blamed on the
    // pages.
    const auto empty = DumpHive();
    SaveOptionPages(pages_);
    EXPECT_EQ(DumpHive(), empty);
    EXPECT_TRUE(effects_.log.empty());

    // Showing a page is not free of writes: reading the three missing chart modes stores their
    // defaults. That is why a second dump is taken here as the baseline for the save.
    Page(kChart).Activate();
    const auto read = DumpHive();
    EXPECT_EQ(
        optionstest::Changed(empty, read),
        (std::vector<std::string>{"\\Option\\Chart\\DailyMode", "\\Option\\Chart\\MonthlyMode",
                                  "\\Option\\Chart\\WeeklyMode"}));
    // Only the second mode is changed, so the save may alter the weekly value alone. The charts
    // are closed once.
    Page(kChart).SetState(optid::kChartModes[1], 2);
    SaveOptionPages(pages_);
    EXPECT_EQ(optionstest::Changed(read, DumpHive()),
              std::vector<std::string>{"\\Option\\Chart\\WeeklyMode"});
    EXPECT_EQ(effects_.log, std::vector<std::string>{"close charts"});
}

// The page has twelve boxes, whose bits together make 0x801370D3. Saving rebuilds the value from
// the boxes, so bits that belong to none are dropped: 0x801373DF comes back as 0x801370D3, and
// 0x0000000C ticks nothing and is stored as 0.
TEST_F(OptionPages, MarketBoxesKeepOnlyTheirBits) {
    struct Case {
        const char* name;
        bool stored;
        uint32_t select;
        int ticked;
        uint32_t saved;
    } cases[] = {
        {"all bits", true, 0xFFFFFFFFu, 12, 0x801370D3u},
        {"the default", true, 0x801373DFu, 12, 0x801370D3u},
        {"missing reads the default", false, 0, 12, 0x801370D3u},
        {"none", true, 0x0000000Cu, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRegData reg;
        reg.Open(kProductKey);
        // The case before has saved a value, so it is removed first. Otherwise the row with the
        // missing value would read that one and not the default.
        plat::Hive::Get(plat::HiveRoot::User)
            .DeleteValue(optionstest::kRoot + "\\Option\\Market", "Select");
        if (c.stored) reg.SetSelect(static_cast<int>(c.select));
        COptionPageFile page(reg, effects_);
        page.Activate();
        int ticked = 0;
        // A ticked box has state 1 and an empty one 0, so the sum is the number of ticked boxes.
        for (int id : optid::kMarkets) ticked += page.State(id);
        EXPECT_EQ(ticked, c.ticked);
        EXPECT_TRUE(page.SaveOptions());
        EXPECT_EQ(static_cast<uint32_t>(reg.GetSelect(0)), c.saved);
    }
}

TEST_F(OptionPages, FilePageShowsTheApplicationDataFolderAndStoresItAsTyped) {
    COptionPage& file = Page(kFile);
    file.Activate();
    std::string appData;
    reg_.GetAppDataFolder(appData, 260);
    EXPECT_EQ(file.Text(optid::kDataFolder), appData);
    EXPECT_EQ(file.Text(optid::kOutsideFolder), "");
    // Stored gives "-" for a value that does not exist, which tells it apart from an empty string
    // that was written.
    EXPECT_EQ(Stored("Option\\Market", "OutsideFolder"), "-");  // no default written
    // Only the outside folder and its write box are touched. The save must still store the data
    // folder as shown and the untouched read box as 0.
    file.SetText(optid::kOutsideFolder, home_.Path("外部"));
    file.SetState(optid::kOutsideWrite, 1);
    ASSERT_TRUE(file.SaveOptions());
    EXPECT_EQ(Stored("Option\\Market", "SaveFolder"), appData);
    EXPECT_EQ(Stored("Option\\Market", "OutsideFolder"), home_.Path("外部"));
    EXPECT_EQ(Stored("Option\\Market", "OutsideWrite"), "1");
    EXPECT_EQ(Stored("Option\\Market", "OutsideRead"), "0");
}

// Every check of the eight pages at and beyond its bounds, disabled fields included.
TEST_F(OptionPages, ChecksNameTheBoundsAndRefuseTheSave) {
    // One byte more than the 250 that the host and link fields accept.
    const std::string long251(251, 'h');
    std::string kana16;  // 16 two-byte characters: 32 CP932 bytes
    // The limit counts CP932 bytes. These 16 characters take 48 bytes in UTF-8, so a check on the
    // UTF-8 length would wrongly refuse a password that just fits; one more character makes 34
    // CP932 bytes and is refused.
    for (int i = 0; i < 16; ++i) kana16 += "パ";
    struct Case {
        const char* name;
        // The page's index in the vector and the id of the field that receives the text. The same
        // id is expected back in the problem.
        int page, id;
        std::string text;
        const char* message;  // null: passes
    } cases[] = {
        {"interval low", kTimer, optid::kInterval, "0", "1 から 59 までの整数を入力してください。"},
        {"interval high", kTimer, optid::kInterval, "60",
         "1 から 59 までの整数を入力してください。"},
        {"interval bounds", kTimer, optid::kInterval, " 59 ", nullptr},
        {"interval not a number", kTimer, optid::kInterval, "1a", "整数を入力してください。"},
        {"interval empty", kTimer, optid::kInterval, "", "整数を入力してください。"},
        {"sleep", kTimer, optid::kSleep, "99", "100 から 2000 までの整数を入力してください。"},
        {"retry", kTimer, optid::kRetry, "151", "15 から 150 までの整数を入力してください。"},
        {"ratio", kAlarm, optid::kRatio, "101", "1 から 100 までの整数を入力してください。"},
        {"basis", kAlarm, optid::kBasis, "500", nullptr},
        {"basis high", kAlarm, optid::kBasis, "501", "1 から 500 までの整数を入力してください。"},
        {"ratio2", kAlarm, optid::kRatio2, "0", "1 から 100 までの整数を入力してください。"},
        {"port", kINet, optid::kProxyPort, "65536", "0 から 65535 までの整数を入力してください。"},
        {"port zero", kINet, optid::kProxyPort, "0", nullptr},
        {"port beyond 64 bits", kINet, optid::kProxyPort, "99999999999999999999",
         "0 から 65535 までの整数を入力してください。"},
        {"host", kINet, optid::kProxyHost, long251,
         "250 バイト (全角 125 文字) 以内で入力してください。"},
        {"password 33", kINet, optid::kProxyPassword, std::string(33, 'p'),
         "32 バイト (全角 16 文字) 以内で入力してください。"},
        {"password 16 double-byte", kINet, optid::kProxyPassword, kana16, nullptr},
        {"user 17 double-byte", kINet, optid::kProxyUser, kana16 + "パ",
         "32 バイト (全角 16 文字) 以内で入力してください。"},
        {"user link", kLink, optid::kUserLink, long251,
         "250 バイト (全角 125 文字) 以内で入力してください。"},
        {"data folder", kFile, optid::kDataFolder, "/" + std::string(259, 'd'),
         "259 バイト (全角 129 文字) 以内で入力してください。"},
        {"syohi", kCalc, optid::kSyohiZei, "100001",
         "0 から 100000 までの整数を入力してください。"},
        {"reverse", kCalc, optid::kReverse, "-1", "0 から 1000 までの整数を入力してください。"},
        {"eat", kCalc, optid::kEat, "101", "0 から 100 までの整数を入力してください。"},
        {"cut", kCalc, optid::kCut, "100", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // New pages for each row, so a bad text left by one row cannot fail the next. Every other
        // field keeps what Activate read, and the problem can only come from the field under test.
        auto pages = CreateOptionPages(reg_, effects_);
        COptionPage& page = *pages[c.page];
        page.Activate();
        // Dumped after Activate, because showing a page may itself store defaults. From here on a
        // difference could only come from the refused save.
        const auto before = DumpHive();
        page.SetText(c.id, c.text);
        const auto problem = page.Check();
        if (c.message == nullptr) {
            EXPECT_FALSE(problem) << problem->message;
            continue;
        }
        ASSERT_TRUE(problem);
        EXPECT_EQ(problem->id, c.id);
        EXPECT_EQ(problem->message, c.message);
        EXPECT_FALSE(page.SaveOptions());
        // A refused save must leave the settings as they were, so the check has to run before the
        // first write and not between writes.
        EXPECT_EQ(DumpHive(), before);
    }
    EXPECT_TRUE(messages_.shown.empty());  // the models show nothing themselves
}

TEST_F(OptionPages, TimerModeZeroDisablesTheIntervalButStillChecksIt) {
    // Both values are stored before Activate, which reads them. The interval 0 lies outside 1 to
    // 59, so the check must fail on it although mode 0 has disabled its field.
    reg_.SetMode(0);
    reg_.SetAutoTime(0);
    COptionPage& timer = Page(kTimer);
    timer.Activate();
    for (int id : {2015, 1101, 1102, 2004, 1037, 1038, 3006})
        EXPECT_FALSE(timer.IsEnabled(id)) << id;
    EXPECT_TRUE(timer.IsEnabled(optid::kSleep));
    ASSERT_TRUE(timer.Check());
    EXPECT_EQ(timer.Check()->id, optid::kInterval);
    EXPECT_FALSE(timer.SaveOptions());
    // Changing the mode updates the enabled fields at once, without showing the page again.
    timer.SetState(optid::kTimerMode, 3);
    EXPECT_TRUE(timer.IsEnabled(optid::kInterval));
    timer.SetText(optid::kInterval, "5");
    EXPECT_TRUE(timer.SaveOptions());
    // The argument is the value returned when nothing is stored. With -1, which differs from the
    // expected 3, a save that wrote nothing would be noticed; the other getters called with -1
    // work the same way.
    EXPECT_EQ(reg_.GetMode(-1), 3);
}

// The timer is armed after the interval and before the sleep is stored.
TEST_F(OptionPages, TimerArmsBetweenIntervalAndSleep) {
    COptionPage& timer = Page(kTimer);
    timer.Activate();
    timer.SetText(optid::kInterval, "7");
    timer.SetText(optid::kSleep, "1000");
    timer.SetText(optid::kRetry, "30");
    timer.SetState(optid::kTarget, 1);
    ASSERT_TRUE(timer.SaveOptions());
    // The recorder notes the settings as they are at the moment of arming. It sees the new
    // interval 7 but still the sleep 550, although 1000 was typed, which proves the order. Storing
    // the sleep earlier would change this line to 1000.
    EXPECT_EQ(effects_.log, std::vector<std::string>{"arm time=7 sleep=550"});
    EXPECT_EQ(reg_.GetSleep(-1), 1000);
    EXPECT_EQ(reg_.GetStockTime(-1), 30);
    EXPECT_EQ(reg_.GetTarget(-1), 1);
}

// The log shows the order as well as the calls: "alarms mail=1" can only appear if the mail option
// was stored before the alarms were refreshed. Without a document only the notified-stocks window
// is refreshed, whatever the sheet.
TEST_F(OptionPages, AlarmRefreshesAfterItsWritesAndTheListOnlyOnTheBasePriceSheet) {
    struct Case {
        const char* name;
        bool document;
        uint32_t sheet;
        std::vector<std::string> log;
    } cases[] = {
        {"base-price sheet", true, 0x10, {"alarms mail=1", "list rows", "extract"}},
        {"another sheet", true, 0x1, {"alarms mail=1", "extract"}},
        {"no document", false, 0x10, {"extract"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingEffects effects(c.document);
        effects.sheet = c.sheet;
        COptionPageAlarm alarm(reg_, effects);
        alarm.Activate();
        // Nothing has been stored for these two, so the page shows their defaults.
        EXPECT_EQ(alarm.Text(optid::kRatio), "10");
        EXPECT_EQ(alarm.State(optid::kReplace), 2);
        alarm.SetState(optid::kMail, 1);
        alarm.SetText(optid::kBasis, "120");
        ASSERT_TRUE(alarm.SaveOptions());
        EXPECT_EQ(effects.log, c.log);
        EXPECT_EQ(reg_.GetBasis(-1), 120);
        // The settings outlive the loop pass. Without this reset the next row would start with
        // mail already 1, and its log would no longer prove that the save wrote it first.
        reg_.SetMail(0);
    }
}

TEST_F(OptionPages, INetDefaultsChangeFieldsOnlyAndThePasswordIsNeverInClear) {
    reg_.SetProxy(1);
    reg_.SetProxyName("cache.example");
    // SetDefaults is called on the concrete page class. The cast is valid only while kINet is the
    // index of that page.
    COptionPageINet& inet = static_cast<COptionPageINet&>(Page(kINet));
    inet.Activate();
    EXPECT_TRUE(inet.IsEnabled(optid::kProxyHost));
    const auto before = DumpHive();
    inet.SetDefaults();
    // Resetting the mode to 0 also disables the fields that depend on it, while the proxy user
    // stays editable.
    EXPECT_EQ(inet.State(optid::kProxyMode), 0);
    EXPECT_EQ(inet.Text(optid::kProxyHost), "proxy");
    EXPECT_EQ(inet.Text(optid::kProxyPort), "80");
    for (int id : {2002, 1044, 1043, 2003}) EXPECT_FALSE(inet.IsEnabled(id)) << id;
    EXPECT_TRUE(inet.IsEnabled(optid::kProxyUser));
    EXPECT_EQ(DumpHive(), before);  // not saved: nothing changed

    // Mixes ASCII and double-byte characters to prove that the text survives storing and reading.
    // It needs 15 CP932 bytes, well under the limit of 32.
    const std::string secret = "Zq7-secret-パス";
    inet.SetText(optid::kProxyPassword, secret);
    inet.SetText(optid::kProxyUser, "someone");
    ASSERT_TRUE(inet.SaveOptions());
    EXPECT_EQ(effects_.log, std::vector<std::string>{"close quotes"});
    std::string back;
    ASSERT_GT(reg_.GetProxyUserPassword(back, 256), 0);
    EXPECT_EQ(back, secret);
    // The search below reads files from disk, so the hive is checkpointed first; otherwise the
    // stored password might not have reached them yet.
    plat::Hive::Get(plat::HiveRoot::User).Checkpoint();
    for (const auto& entry : fs::recursive_directory_iterator(home_.Root())) {
        if (!entry.is_regular_file()) continue;
        // Each regular file under the test's home is searched as raw bytes. Only the ASCII part is
        // looked for, because it has the same bytes in UTF-8 and CP932 and so would be found in
        // either encoding.
        const std::string bytes = testenv::ReadFileBytes(entry.path().string());
        EXPECT_EQ(bytes.find("Zq7-secret"), std::string::npos) << entry.path();
    }
    // The next sheet shows it again.
    COptionPageINet again(reg_, effects_);
    again.Activate();
    EXPECT_EQ(again.Text(optid::kProxyPassword), secret);
}

TEST_F(OptionPages, LinkListsStoreIndicesAndNothingSelectedIsMinusOne) {
    // An index past the end of the list is not clamped to the last entry. The list shows no
    // selection, state -1, and the save then stores -1 in place of the 5.
    reg_.SetProfile(5);  // beyond its two entries
    COptionPage& link = Page(kLink);
    link.Activate();
    EXPECT_EQ(link.Entries(1199).size(), 7u);
    EXPECT_EQ(link.Entries(1204),
              (std::vector<std::string>{"理論株価サービス", "理論株価10年チャート"}));
    EXPECT_EQ(link.State(1200), 1);
    EXPECT_EQ(link.State(1202), -1);
    // With no link stored the page shows the default address. Its %s is kept as plain text here
    // and is not filled in.
    EXPECT_EQ(link.Text(optid::kUserLink), MIREL_MAKER_WEB "/tv/tv_stock.php?c=%s");
    link.SetState(1373, 3);
    link.SetText(optid::kUserLink, "https://example.org/?c=%s");
    ASSERT_TRUE(link.SaveOptions());
    EXPECT_EQ(reg_.GetProfile(), -1);
    EXPECT_EQ(reg_.GetIR(), 3);
    EXPECT_EQ(reg_.GetChart2(), 1);
    EXPECT_EQ(Stored("Option\\Link", "UserLink"), "https://example.org/?c=%s");
}

// The consumption tax is stored before the portfolio is re-based; the plan by name.
TEST_F(OptionPages, CalcStoresTheRateBeforeReloadingTaxes) {
    // The plan is stored by name and found again by it, here as entry 2 of the list. The tax type
    // is stored one lower than its list index, so -1 selects entry 0.
    reg_.SetFee("楽天証券超割");
    reg_.SetTaxType(-1);
    COptionPageCalc& calc = static_cast<COptionPageCalc&>(Page(kCalc));
    calc.Activate();
    EXPECT_EQ(calc.State(optid::kFeePlan), 2);
    EXPECT_EQ(calc.State(optid::kTaxType), 0);
    EXPECT_EQ(calc.Entries(optid::kTaxType).front(), "非課税");
    EXPECT_EQ(calc.Entries(optid::kTaxType).back(), "申告(20.315%)");
    calc.SetText(optid::kSyohiZei, "8000");
    calc.SetText(optid::kReverse, "5");
    calc.SetState(optid::kFeePlan, 1);
    ASSERT_TRUE(calc.SaveOptions());
    // The log dates the reload: the new plan and the rate 8000 are already stored, but reverse
    // still reads 100 although 5 was typed. It is stored only after the reload, as the check on
    // GetReverse below confirms.
    EXPECT_EQ(effects_.log,
              std::vector<std::string>{"reload 1 fee=SBI証券スタンダード syohi=8000 reverse=100"});
    EXPECT_EQ(reg_.GetTaxType(), -1);
    EXPECT_EQ(reg_.GetReverse(), 5);

    // The defaults select the first plan and list entry 10, which the save below stores as tax
    // type 9.
    calc.SetDefaults();
    EXPECT_EQ(calc.State(optid::kFeePlan), 0);
    EXPECT_EQ(calc.State(optid::kTaxType), 10);
    EXPECT_EQ(calc.Text(optid::kSyohiZei), "10000");
    ASSERT_TRUE(calc.SaveOptions());
    EXPECT_EQ(Stored("Option\\Calc", "Fee"), "旧手数料");
    EXPECT_EQ(reg_.GetTaxType(), 9);
}

TEST_F(OptionPages, WithoutADocumentCalcListsNoPlansAndWritesNoFee) {
    RecordingEffects effects(false);
    auto pages = CreateOptionPages(reg_, effects);
    // All pages are shown, since a page that was not would be skipped by the save and prove
    // nothing about running without a document.
    for (auto& page : pages) page->Activate();
    EXPECT_TRUE(pages[kCalc]->Entries(optid::kFeePlan).empty());
    EXPECT_EQ(pages[kCalc]->State(optid::kFeePlan), -1);
    SaveOptionPages(pages);
    // With no plans to list, nothing is selected and there is no name to store. The save must
    // leave the value absent and not write an empty one.
    EXPECT_EQ(Stored("Option\\Calc", "Fee"), "-");
    // Only the document-free effects: the timer and the notified-stocks window.
    EXPECT_EQ(effects.log, (std::vector<std::string>{"arm time=15 sleep=550", "extract"}));
}

// The stored value is the list index minus one, from -1 to 9. Note the two meanings of -1: as a
// stored type it is the first entry, but as a list index it means no entry, the result for types
// outside that range such as 10 or -2.
TEST(TaxTypes, ListAndStoredValuesAndWithholdingRates) {
    EXPECT_EQ(TaxTypeOfListIndex(0), -1);
    EXPECT_EQ(TaxTypeOfListIndex(10), 9);
    EXPECT_EQ(ListIndexOfTaxType(-1), 0);
    EXPECT_EQ(ListIndexOfTaxType(9), 10);
    EXPECT_EQ(ListIndexOfTaxType(10), -1);
    EXPECT_EQ(ListIndexOfTaxType(-2), -1);
    // In list order, one text for each of the eleven entries. The index just past them, 11, gives
    // "---".
    const char* texts[kTaxTypeCount] = {"非課税",    "源泉(みなし)",  "申告(26%)",    "源泉(20%)",
                                        "源泉(15%)", "源泉(10%)",     "源泉(7%)",     "申告(20%)",
                                        "申告(10%)", "源泉(20.315%)", "申告(20.315%)"};
    for (int i = 0; i < kTaxTypeCount; ++i) EXPECT_STREQ(TaxTypeListText(i), texts[i]) << i;
    EXPECT_STREQ(TaxTypeListText(11), "---");
    // Pairs of list index and rate in thousandths of a percent, so 20315 is 20.315%. The remaining
    // entries must give no rate at all, not 0; that includes entry 1, although its text also
    // begins with 源泉.
    const std::pair<int, int> rates[] = {{3, 20000}, {4, 15000}, {5, 10000}, {6, 7000}, {9, 20315}};
    for (int i = 0; i < kTaxTypeCount; ++i) {
        std::optional<int> expected;
        for (auto [index, rate] : rates)
            if (index == i) expected = rate;
        EXPECT_EQ(WithholdingRate(i), expected) << i;
    }
}

// The real document: the shipped plans and an open position that takes the new rate.
TEST_F(OptionPages, CalcSaveRebasesAnOpenPositionOnTheNewRateAndPlan) {
    // The save folder has to be set and the master file written there before LoadMaster runs,
    // because the test needs stock 7203 from it for the price and the position.
    const std::string data = home_.Path("data");
    fs::create_directories(data);
    ASSERT_EQ(TheRegData().SetSaveFolder(data), 1);
    testenv::WriteFileBytes(
        data + "/MARKET.CSV",
        plat::Utf8ToCp932("-3,0,0,version,0,x\r\n7203,1,17,トヨタ自動車,0,x\r\n"));
    CQuoDoc doc(reg_);
    ASSERT_EQ(doc.Universe().LoadMaster(), 1);
    doc.FeePlans().LoadFromFolder(MIREL_SOURCE_DIR "/resources");
    ASSERT_EQ(doc.FeePlans().Count(), 6);
    doc.Universe().FindStock("7203", kNoRefresh)->SetPrice(20000);
    CQuote trade;
    trade.code = "7203";
    trade.kind = 1;
    trade.buyPrice = 10000;
    trade.shares = 100;
    trade.taxType = 9;
    // Both sides start with plan 0 and its rate. The save is expected to replace only the selling
    // side, so equal starting values make the difference visible at the end.
    trade.buyTax.Load(doc.FeePlans().GetFees(0), 0);
    trade.sellTax.Load(doc.FeePlans().GetFees(0), 0);
    CQuote* row = doc.Portfolio().AddPosition(trade);
    ASSERT_NE(row, nullptr);
    // Confirms the old rate first, so that the 8000 found after the save must come from the
    // re-basing.
    ASSERT_EQ(row->sellTax.SyohiZei, 10000);

    // The real effects on the document take the recorder's place, so this save goes through to the
    // portfolio.
    CDocOptionsEffects effects(&doc, nullptr);
    COptionPageCalc calc(reg_, effects);
    calc.Activate();
    ASSERT_EQ(calc.Entries(optid::kFeePlan).size(), 6u);
    EXPECT_EQ(calc.Entries(optid::kFeePlan)[0], "旧手数料");
    EXPECT_EQ(calc.State(optid::kFeePlan), 0);
    const int chosen = 3;
    const std::string name = calc.Entries(optid::kFeePlan)[chosen];
    calc.SetState(optid::kFeePlan, chosen);
    calc.SetText(optid::kSyohiZei, "8000");
    ASSERT_TRUE(calc.SaveOptions());
    EXPECT_EQ(Stored("Option\\Calc", "Fee"), name);
    // Read through the pointer obtained before the save: the open position is updated in place,
    // and the row must not be replaced by the reload.
    EXPECT_EQ(row->sellTax.SyohiZei, 8000);
    EXPECT_EQ(row->sellTax.fees->Name(), name);
    EXPECT_EQ(row->buyTax.SyohiZei, 10000);  // the traded side keeps its snapshot
}

// ---- The chart reset ----

namespace {

// Message boxes are answered with Yes by default, so ResetAllCharts goes past its question unless
// a test changes the answer.
class ChartResetTest : public testenv::TempHomeTest {
protected:
    // The content is a single letter and no real database. That is enough because the reset picks
    // its files by folder, name and kind.
    void Touch(const std::string& path) { testenv::WriteFileBytes(path, "x"); }
    testenv::CaptureMessages messages_{plat::kIdYes};
};

}  // namespace

TEST_F(ChartResetTest, DeletesDbEntriesOfThreePeriodsOnly) {
    const std::string data = home_.Path("d");
    const std::string root = data + "/stock_chart";
    for (const char* p : {"daily", "weekly", "monthly", "yearly"})
        fs::create_directories(root + "/" + p);
    Touch(root + "/daily/7203d.db");
    Touch(root + "/daily/7203d.db-journal");  // the empty journal the store keeps
    Touch(root + "/daily/6758d.db");
    Touch(root + "/daily/notes.txt");
    Touch(root + "/weekly/7203w.db");
    Touch(root + "/yearly/7203y.db");
    Touch(root + "/yearly/7203y.db-journal");
    // This folder and the two links below carry the .db ending to show that the name alone does
    // not decide. Real folders and links to folders must stay, while a link to a file is removed
    // as an entry of its own.
    fs::create_directories(root + "/monthly/x.db");  // a folder named like a store
    Touch(root + "/monthly/x.db/inner.db");
    const std::string outside = home_.Path("outside");
    fs::create_directories(outside);
    Touch(outside + "/target.db");
    fs::create_directory_symlink(outside, root + "/monthly/dirlink.db");
    fs::create_symlink(outside + "/target.db", root + "/monthly/filelink.db");

    // The journal next to 7203d.db is deleted too but not counted, so the result is the number of
    // stores and not of files removed. The yearly folder is not one of the three periods and keeps
    // both its files.
    EXPECT_EQ(DeleteChartStores(data), 4);  // two daily, one weekly, the file link
    EXPECT_FALSE(fs::exists(root + "/daily/7203d.db"));
    EXPECT_FALSE(fs::exists(root + "/daily/7203d.db-journal"));
    EXPECT_FALSE(fs::exists(root + "/weekly/7203w.db"));
    EXPECT_TRUE(fs::exists(root + "/yearly/7203y.db-journal"));
    EXPECT_TRUE(fs::exists(root + "/daily/notes.txt"));
    EXPECT_TRUE(fs::exists(root + "/yearly/7203y.db"));
    EXPECT_TRUE(fs::exists(root + "/monthly/x.db/inner.db"));
    EXPECT_TRUE(fs::is_symlink(root + "/monthly/dirlink.db"));
    EXPECT_FALSE(fs::is_symlink(root + "/monthly/filelink.db"));
    EXPECT_TRUE(fs::exists(outside + "/target.db"));  // the link went, not its target
    // A data folder that does not exist counts as nothing to delete and is no error.
    EXPECT_EQ(DeleteChartStores(home_.Path("missing")), 0);
}

TEST_F(ChartResetTest, ResetsADefaultInstallAndReportsTheCount) {
    CRegData reg;
    reg.Open(kProductKey);
    std::string appData;
    // No save folder has been set, so the charts are expected under the application data folder.
    // Only the daily folder is created; the missing weekly and monthly ones must not stop the
    // reset.
    reg.GetAppDataFolder(appData, 260);
    fs::create_directories(appData + "/stock_chart/daily");
    Touch(appData + "/stock_chart/daily/7203d.db");

    EXPECT_EQ(ResetAllCharts(reg), 1);
    // The first box asks and the second reports the count.
    ASSERT_EQ(messages_.shown.size(), 2u);
    EXPECT_EQ(messages_.shown[0].text, kResetChartsQuestion);
    EXPECT_EQ(messages_.shown[0].buttons, plat::MessageButtons::YesNo);
    EXPECT_EQ(messages_.shown[1].text, "チャート1件を初期化しました。");
    EXPECT_FALSE(fs::exists(appData + "/stock_chart/daily/7203d.db"));

    // Nothing left: the count 0. Answering No ends before anything.
    EXPECT_EQ(ResetAllCharts(reg), 0);
    EXPECT_EQ(messages_.shown.back().text, "チャート0件を初期化しました。");
    // The file is put back so that answering No has something to spare. The result -1 then tells a
    // refusal from a reset that found nothing, which gives 0.
    Touch(appData + "/stock_chart/daily/7203d.db");
    messages_.answer = plat::kIdNo;
    EXPECT_EQ(ResetAllCharts(reg), -1);
    // Two boxes for each of the two finished resets and one for the refused question, which is
    // followed by no report.
    EXPECT_EQ(messages_.shown.size(), 5u);
    EXPECT_TRUE(fs::exists(appData + "/stock_chart/daily/7203d.db"));
}
