/*
 * Checks how a fee plan turns a trade amount into a commission, from a single bracket up to the
 * plans installed with the program. Brackets are tried directly, then added by hand or parsed from
 * text, then read from plan files that a set lists from a folder and opens only when a price is
 * first asked for. The built-in plan is one shared object: it holds slot 0 of every set and is the
 * answer to an unknown name or index, so many tests compare addresses with it. The last tests tie
 * plans to the settings store, through the install folder and the tax snapshot.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "data/money/DocSec.h"
#include "data/money/Fees.h"
#include "data/money/Tax.h"
#include "data/settings/RegData.h"
#include "platform/Cp932.h"
#include "support/TestEnv.h"

namespace {

// A plan built from the text of a ".fee" file.
struct ParsedPlan {
    std::vector<CFee> brackets;
    // The minimum and maximum come from special rows of the text and are not counted among the
    // brackets.
    int minimum, maximum;
};

// The results are copied out, since the plan itself ends with this function.
ParsedPlan Parse(const std::string& text) {
    CFees plan;
    plan.ParseFeeText(text);
    return {plan.Brackets(), plan.Minimum(), plan.Maximum()};
}

// Order counts: the same rows in another sequence are not equal.
bool SameBrackets(const std::vector<CFee>& a, const std::vector<CFee>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].rate != b[i].rate || a[i].fixed != b[i].fixed || a[i].upper != b[i].upper ||
            a[i].lower != b[i].lower) {
            return false;
        }
    }
    return true;
}

}  // namespace

TEST(FeePlan, BuiltInSchedule) {
    CFees plan;
    plan.LoadBuiltIn();
    EXPECT_EQ(plan.Name(), "旧手数料");
    EXPECT_TRUE(plan.IsBuiltIn());
    struct Case {
        int64_t amount;
        int fee;
    } cases[] = {
        {0, 0},
        {100000, 2500},    // 1.15 % is 1 150, raised to the minimum
        {1000000, 11500},  // upper bound of the first bracket is inclusive
        {1000001, 11500},  // 2 500 + 9 000.009 truncated
        {5000000, 47500},
        {50000000, 272500},
        {80000000, 272500},
        {3000000000LL, 272500},  // beyond 32 bits
        {-1, CFees::kNoFee},
    };
    for (const Case& c : cases) EXPECT_EQ(plan.GetFee(c.amount), c.fee) << c.amount;
}

// A CFee takes rate, fixed part, upper and lower bound. The rate is in millionths of the amount,
// so 1000 on 1 000 001 yen gives 1 000 and the fixed 10 yen make 1 010. A bound of -1 is open, and
// an amount outside the bounds gives -1.
TEST(FeePlan, BracketBoundsAndRate) {
    const CFee open(0, 100, -1, -1);
    EXPECT_EQ(open.Compute(-5), 100);
    const CFee bracket(1000, 10, 2000000, 1000000);  // 0.1 % + 10 yen
    EXPECT_EQ(bracket.Compute(1000000), -1);         // lower bound is exclusive
    EXPECT_EQ(bracket.Compute(1000001), 1010);
    EXPECT_EQ(bracket.Compute(2000000), 2010);
    EXPECT_EQ(bracket.Compute(2000001), -1);
    const CFee negative(1000, 0, 0, -1);
    EXPECT_EQ(negative.Compute(-1999), -1);  // -1.999 truncates toward zero
}

// Rows no broker writes but a plan file can hold, priced on amounts a stored trade can reach:
// the commission stays at the limits of an int instead of overflowing on the way.
TEST(FeePlan, AbsurdRowsHoldAtTheLimits) {
    // The amounts sit at the edge of 64 bits. 4 294 967 298 whole millions times INT_MAX is 2^63 -
    // 2, one below INT64_MAX, so that product still fits, but adding the part for the remaining
    // 999 999 yen or a fixed fee of INT_MAX would overflow. The negative row comes as close to
    // INT64_MIN before its fixed fee is added.
    struct Case {
        const char* what;
        CFee fee;
        int64_t amount;
        int expected;
    } cases[] = {
        {"scaled fee just inside the guard, plus the remainder's part", CFee(INT_MAX, 0, -1, -1),
         4294967298999999, INT_MAX},
        {"fixed fee added to a near-maximum scaled fee", CFee(INT_MAX, INT_MAX, -1, -1),
         4294967298000000, INT_MAX},
        {"negative rate and fixed fee", CFee(INT_MIN, INT_MIN, -1, -1), 4294967295999999, INT_MIN},
        {"product beyond the guard", CFee(INT_MAX, INT_MAX, -1, -1), INT64_MAX, INT_MAX},
        {"negative amount beyond the guard", CFee(INT_MAX, INT_MIN, -1, -1), INT64_MIN, INT_MIN},
    };
    for (const Case& c : cases) EXPECT_EQ(c.fee.Compute(c.amount), c.expected) << c.what;
}

// The program-wide plan is priced before any set of plans is loaded (a snapshot made at start
// points at it): checked in a fresh process, where nothing has filled it yet.
TEST(FeePlanDeathTest, BuiltInPlanHoldsItsScheduleFromFirstUse) {
    // The "threadsafe" style runs the test binary again for the child. A plain fork would inherit
    // a plan that an earlier test had already filled.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            CFees& plan = BuiltInFees();
            const bool filled = plan.IsLoaded() && plan.IsBuiltIn() && plan.Name() == "旧手数料" &&
                                plan.GetFee(100000) == 2500 && plan.GetFee(1000001) == 11500;
            std::exit(filled ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// AddBracket sorts rows by their bounds: 0 and 0 make the fixed part the minimum, -1 and -1 make
// it the maximum, and neither is kept as a bracket. At 1 %, 1 000 yen gives 10, raised to 300, and
// 10 000 000 yen gives 100 000, cut to 5 000.
TEST(FeePlan, MaximumAndMinimumRows) {
    CFees plan;
    plan.AddBracket(10000, 0, -1, 0);  // 1 %
    plan.AddBracket(0, 300, 0, 0);     // minimum
    plan.AddBracket(0, 5000, -1, -1);  // maximum
    EXPECT_EQ(plan.Brackets().size(), 1u);
    EXPECT_EQ(plan.GetFee(1000), 300);
    EXPECT_EQ(plan.GetFee(100000), 1000);
    EXPECT_EQ(plan.GetFee(10000000), 5000);
}

TEST(FeePlan, FileTextForms) {
    // Columns stand in the order of the CFee constructor: rate, fixed part, upper bound, lower
    // bound.
    const std::string rows = "11500\t0\t1000000\t0\r\n9000\t2500\t-1\t1000000\r\n";
    const std::vector<CFee> expected = {CFee(11500, 0, 1000000, 0), CFee(9000, 2500, -1, 1000000)};
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"rows alone", rows},
        {"address and title", "https://example.jp/fee.html\r\n-1\t手数料\r\n" + rows},
        {"title alone", "-1\tplan\r\n" + rows},
        {"address alone", "http://x\r\n" + rows},
        {"LF line ends, blanks between numbers", "-1 t\n11500 0\n1000000 0\n9000 2500 -1 1000000"},
        {"text after the rows ends reading", rows + "memo\t1\t2\t3\t4\r\n"},
        {"a row of three integers ends reading", rows + "1\t2\t3\r\n"},
        {"over-long title word", "-1\t" + std::string(5000, 'x') + "\r\n" + rows},
        {"C number forms", "0x2ceC\t0\t0x0F4240\t00\r\n021450\t04704\t-1\t+1000000\r\n"},
    };
    // All forms must give the same two brackets. Numbers are taken four at a time across any white
    // space, so a row may span lines. They follow C notation: 0x2ceC is 11500, and 021450, being
    // octal, is 9000.
    for (const Case& c : cases) {
        EXPECT_TRUE(SameBrackets(Parse(c.text).brackets, expected)) << c.what;
    }
    // A first number that is not -1 is the first row's rate.
    EXPECT_EQ(Parse("5\t6\t7\t8\r\n").brackets.size(), 1u);
    // Only a leading -1 announces a title, so the 5 here must not be swallowed as one.
    EXPECT_EQ(Parse("5\t6\t7\t8\r\n").brackets[0].rate, 5);
    // Numbers beyond an int end the reading like text does.
    EXPECT_EQ(Parse("1\t2\t3\t4\r\n99999999999\t0\t0\t0\r\n1\t2\t3\t4\r\n").brackets.size(), 1u);
    EXPECT_TRUE(Parse("").brackets.empty());
    EXPECT_TRUE(Parse("h").brackets.empty());

    // The special rows work from text as they do through AddBracket: only the 1 % row stays a
    // bracket.
    const ParsedPlan capped =
        Parse("-1\tcap\r\n10000\t0\t-1\t0\r\n0\t900\t-1\t-1\r\n0\t50\t0\t0\r\n");
    EXPECT_EQ(capped.brackets.size(), 1u);
    EXPECT_EQ(capped.maximum, 900);
    EXPECT_EQ(capped.minimum, 50);
}

class FeePlanFiles : public testenv::TempHomeTest {
protected:
    std::string Install() const { return home_.Path("install"); }
    std::string FeeFolder() const { return home_.Path("install/fee"); }
    // The content is converted because plan files are kept in CP932. Tests that need other bytes
    // write the file themselves.
    void WritePlan(const std::string& name, const std::string& utf8Text) {
        testenv::WriteFileBytes(FeeFolder() + "/" + name, plat::Utf8ToCp932(utf8Text));
    }
};

TEST_F(FeePlanFiles, SetOfPlansInNameOrder) {
    // A folder whose name ends in ".fee" must not be listed as a plan.
    std::filesystem::create_directories(FeeFolder() + "/dir.fee");
    WritePlan("b.fee", "0\t100\t-1\t0\r\n");
    WritePlan("A.FEE", "0\t200\t-1\t0\r\n");
    WritePlan("c.txt", "0\t300\t-1\t0\r\n");
    WritePlan("ネット証券.Fee", "-1\tネット\r\n0\t400\t-1\t0\r\n");
    const std::string longName = "とても長い名前の証券会社の手数料プラン";  // 38 CP932 bytes
    WritePlan(longName + ".fee", "0\t500\t-1\t0\r\n");

    CDocSec set;
    set.LoadFromFolder(Install());
    // The built-in plan and four files: the extension matches in any case, while "c.txt" and the
    // folder are left out.
    ASSERT_EQ(set.Count(), 5);
    // Names come from the file name without its extension, not from the title inside: the last
    // plan is not called "ネット". The long name keeps 15 double-byte characters, 30 bytes, and no
    // character is split.
    const char* names[] = {"旧手数料", "A", "b", "とても長い名前の証券会社の手数", "ネット証券"};
    const int fees[] = {2500, 200, 100, 500, 400};
    for (int i = 0; i < 5; ++i) {
        CFees* plan = set.GetFees(i);
        EXPECT_EQ(plan->Index(), i);
        EXPECT_EQ(plan->Name(), names[i]);
        EXPECT_LE(plat::Cp932Length(plan->Name()), CFees::kMaxNameBytes);
        // This must come before GetFee, which is what makes the plan read its file. Index and name
        // are known without reading.
        EXPECT_EQ(plan->IsLoaded(), i == 0) << "files are read at first use";
        EXPECT_EQ(plan->GetFee(10000), fees[i]) << names[i];
        EXPECT_TRUE(plan->IsLoaded());
    }
    EXPECT_EQ(set.FindFees("b"), set.GetFees(2));
    EXPECT_EQ(set.FindFees("B"), &BuiltInFees());  // names compare byte for byte
    EXPECT_EQ(set.FindFees("none"), &BuiltInFees());
    EXPECT_EQ(set.GetFees(5), &BuiltInFees());
    EXPECT_EQ(set.GetFees(-1), &BuiltInFees());
}

TEST_F(FeePlanFiles, MissingFoldersLeaveTheBuiltInPlanAlone) {
    CDocSec set;
    set.LoadFromFolder("");
    EXPECT_EQ(set.Count(), 1);
    set.LoadFromFolder(Install());  // no fee folder
    EXPECT_EQ(set.Count(), 1);
    // Slot 0 is the shared object itself, not a copy of it.
    EXPECT_EQ(set.GetFees(0), &BuiltInFees());
    EXPECT_EQ(set.GetFees(0)->GetFee(100000), 2500);
}

TEST_F(FeePlanFiles, UnreadableFileIsTriedAgain) {
    WritePlan("late.fee", "0\t700\t-1\t0\r\n");
    CDocSec set;
    set.LoadFromFolder(Install());
    CFees* plan = set.GetFees(1);
    // The file goes away after the set has listed it, so the plan exists but cannot be read.
    std::filesystem::rename(FeeFolder() + "/late.fee", FeeFolder() + "/away");
    // An amount of 0 costs 0 even while the plan has no rows, whereas any real amount has no known
    // fee.
    EXPECT_EQ(plan->GetFee(0), 0);
    EXPECT_EQ(plan->GetFee(10000), CFees::kNoFee);
    // A failed read must not mark the plan as loaded, or the next GetFee would not try the file
    // again.
    EXPECT_FALSE(plan->IsLoaded());
    std::filesystem::rename(FeeFolder() + "/away", FeeFolder() + "/late.fee");
    EXPECT_EQ(plan->GetFee(10000), 700);
    EXPECT_TRUE(plan->IsLoaded());
}

TEST_F(FeePlanFiles, UndecodableLineEndsTheRows) {
    // 0x81 opens a double-byte character that 0xFF cannot complete. Reading stops there, so the
    // row for amounts above 1 000 is lost and 5 000 finds no bracket.
    testenv::WriteFileBytes(FeeFolder() + "/bad.fee",
                            "0\t100\t1000\t0\r\n\x81\xFF\r\n0\t200\t-1\t1000\r\n");
    CFees plan(FeeFolder() + "/bad.fee");
    EXPECT_EQ(plan.GetFee(500), 100);
    EXPECT_EQ(plan.GetFee(5000), CFees::kNoFee);
    EXPECT_EQ(plan.Brackets().size(), 1u);
}

// Only the numbers of a plan file are read: a title saved as UTF-8, or holding bytes no CP932
// table knows, is skipped like any title word and the rows after it still count.
TEST_F(FeePlanFiles, TitleInAnotherEncodingKeepsTheRows) {
    const std::string rows = "0\t50\t50000\t0\r\n0\t90\t-1\t50000\r\n";
    const std::string titles[] = {
        "-1\t楽天証券超割\r\n",                    // UTF-8
        "-1\tplan\x85\x40\xFD\r\n",                // unassigned CP932 bytes
        "https://example.jp/手数料\r\n-1\tx\r\n",  // a UTF-8 address line
    };
    for (const std::string& title : titles) {
        testenv::WriteFileBytes(FeeFolder() + "/t.fee", title + rows);
        CFees plan(FeeFolder() + "/t.fee");
        // 60 000 yen lies in the second bracket, so the answer 90 shows that reading went on past
        // the first row.
        EXPECT_EQ(plan.GetFee(60000), 90) << title;
        EXPECT_EQ(plan.Brackets().size(), 2u) << title;
    }
}

// The plans shipped with the program read as the brokers publish them (commission before
// consumption tax).
TEST(ShippedFeePlans, ReadAsPublished) {
    CDocSec set;
    set.LoadFromFolder(MIREL_SOURCE_DIR "/resources");
    struct Case {
        const char* plan;
        int64_t amount;
        int fee;
    } cases[] = {
        {"SBI証券スタンダード", 50000, 50},
        {"SBI証券スタンダード", 50001, 90},
        {"SBI証券スタンダード", 1000000, 487},
        {"SBI証券スタンダード", 30000000, 921},
        {"SBI証券スタンダード", 30000001, 973},
        {"楽天証券超割", 200000, 105},
        {"楽天証券超割", 1500000, 582},
        {"楽天証券超割", 100000000, 973},
        {"SBI証券ゼロ革命", 100000000, 0},
        {"楽天証券ゼロコース", 300000, 0},
        {"eスマート証券ワンショット", 500000, 250},
        {"eスマート証券ワンショット", 2000000, 1890},   // 0.09 % + 90
        {"eスマート証券ワンショット", 10000000, 3690},  // the maximum
    };
    for (const Case& c : cases) {
        CFees* plan = set.FindFees(c.plan);
        // An unknown name yields the built-in plan, so without this check a missing file would
        // show up only as wrong fees.
        ASSERT_NE(plan, &BuiltInFees()) << c.plan;
        EXPECT_EQ(plan->GetFee(c.amount), c.fee) << c.plan << " " << c.amount;
    }
    // Starts at 1 because slot 0 is the built-in plan, which has no shipped file to check.
    for (int i = 1; i < set.Count(); ++i) {
        const std::string bytes = testenv::ReadFileBytes(set.GetFees(i)->Path());
        EXPECT_TRUE(plat::Cp932ToUtf8(bytes).has_value()) << set.GetFees(i)->Path();
        size_t lf = 0, crlf = 0;
        // Each pass steps one byte past the line feed it found, and the test of at keeps the
        // look-back inside the text when a file begins with a line feed.
        for (size_t at = 0; (at = bytes.find('\n', at)) != std::string::npos; ++at) {
            ++lf;
            if (at > 0 && bytes[at - 1] == '\r') ++crlf;
        }
        EXPECT_GT(lf, 0u);
        EXPECT_EQ(crlf, lf) << "CRLF line ends";
        EXPECT_FALSE(set.GetFees(i)->Brackets().empty());
    }
}

TEST_F(FeePlanFiles, LoadTakesTheInstallFolderOfTheSettingsStore) {
    std::string folder;
    ASSERT_NE(TheRegData().GetInstallFolder(folder, 260), 0);
    CDocSec set, direct;
    set.Load();
    direct.LoadFromFolder(folder);
    ASSERT_EQ(set.Count(), direct.Count());
    // With the built-in plan alone in both sets, the comparison below would prove nothing.
    EXPECT_GT(set.Count(), 1) << "the shipped plans of " << folder;
    for (int i = 0; i < set.Count(); ++i)
        EXPECT_EQ(set.GetFees(i)->Path(), direct.GetFees(i)->Path());
}

TEST_F(FeePlanFiles, TaxSnapshotReadsTheCalculationSettings) {
    // Tax rates are in thousandths of a percent, unlike the millionths of a fee row: 10000 is 10 %
    // here but 1 % there.
    CTax tax;
    EXPECT_EQ(tax.fees, &BuiltInFees());
    EXPECT_EQ(tax.SyohiZei, 10000);
    EXPECT_EQ(tax.JotoZei, 1050);

    TheRegData().SetSyohiZei(8000);
    // A fixed fee is set first to show that Load clears it.
    tax.fixedFeeFlag = 1;
    tax.fixedFee = 500;
    tax.Load(nullptr, 1);  // a null plan keeps the current one
    EXPECT_EQ(tax.fees, &BuiltInFees());
    EXPECT_EQ(tax.SyohiZei, 8000);
    EXPECT_EQ(tax.TorihikiZei, 0);
    EXPECT_EQ(tax.JotoZei, 1050);
    EXPECT_EQ(tax.JotoZei2, 10000);
    EXPECT_EQ(tax.fixedFeeFlag, 0);
    EXPECT_EQ(tax.fixedFee, 0);
    EXPECT_EQ(tax.ownPlan, 1);
    // The argument is a default of 0, so the answer 10000 can only come from the store, where Load
    // left it.
    EXPECT_EQ(TheRegData().GetJotoZei2(0), 10000) << "the default is stored on first read";

    // The snapshot keeps the plan's address, not a copy, so the plan has to live as long as the
    // snapshot uses it.
    CFees other;
    tax.Load(&other, 0);
    EXPECT_EQ(tax.fees, &other);
    EXPECT_EQ(tax.ownPlan, 0);

    TheRegData().SetSyohiZei(5000);
    tax.fixedFeeFlag = 1;
    // A null plan again keeps the current one while the second argument is taken over, and both
    // outlast the Reload that fetches the new rate.
    tax.Set(nullptr, 1);
    tax.Reload();
    EXPECT_EQ(tax.SyohiZei, 5000);
    EXPECT_EQ(tax.fixedFeeFlag, 0);
    EXPECT_EQ(tax.fees, &other);
    EXPECT_EQ(tax.ownPlan, 1);
}
