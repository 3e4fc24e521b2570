// The stock form's per-stock files: what the text field loads, what a save writes, deletes and
// keeps, the memo flag and MEMO.TXT's mark.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/settings/RegData.h"
#include "data/stock/Stock.h"
#include "data/universe/UserMarks.h"
#include "platform/Cp932.h"
#include "platform/TextFile.h"
#include "support/TestEnv.h"
#include "views/core/StockTextEdit.h"

namespace fs = std::filesystem;
using testenv::ReadFileBytes;
using testenv::WriteFileBytes;

namespace {

// The heading as the field shows it, in UTF-8; expected file contents pass it through Sjis.
const std::string kHeader = stockfile::kEventHeader;

// Turns the UTF-8 literals of the tests into the CP932 bytes that the files hold.
std::string Sjis(const std::string& utf8) {
    return plat::Utf8ToCp932(utf8);
}

// Gives each test a registered settings object, a save folder, a stock with a valid code and a
// recorder for the messages shown. Googletest builds a new fixture object per test, but the
// registration, the dirty marks and the write fault are global state, so SetUp and TearDown handle
// those explicitly.
class StockTextEditTest : public testenv::TempHomeTest {
protected:
    void SetUp() override {
        // The settings are opened before they are registered, and the folder is fetched last
        // because Path builds every file name on data_.
        ASSERT_NE(reg_.Open(kProductKey), 0);
        RegisterRegData(&reg_);
        ASSERT_GT(reg_.GetSaveFolder(data_, 260), 0);
        ResetUserMarksDirtyForTest();
        stock_.code = "7203";
    }
    void TearDown() override {
        // TearDown also runs after a failed ASSERT, so a test that stops early cannot leave the
        // simulated write failure on for the next one.
        plat::SetSafeWriteFaultForTest(plat::SafeWriteFault::None);
        // The registration holds the address of reg_, which dies with the fixture, so it is
        // withdrawn first.
        RegisterRegData(nullptr);
    }
    std::string Path(const std::string& rel) const { return data_ + "/" + rel; }
    void Put(const std::string& rel, const std::string& bytes) {
        // The folders may not exist yet, and LoadAndSaveRules removes them before each case.
        fs::create_directories(fs::path(Path(rel)).parent_path());
        WriteFileBytes(Path(rel), bytes);
    }
    // The file's bytes, or nullopt when it is missing.
    std::optional<std::string> Get(const std::string& rel) const {
        // Keeps a missing file apart from an empty one, which a plain string could not do; the
        // tables rely on it to check deletions.
        if (!fs::exists(Path(rel))) return std::nullopt;
        return ReadFileBytes(Path(rel));
    }

    CRegData reg_;
    std::string data_;
    CStock stock_;
    testenv::CaptureMessages messages_;
};

}  // namespace

TEST_F(StockTextEditTest, PathsTakeOnlyCheckedCodes) {
    EXPECT_EQ(stockfile::EventFilePath("7203"), Path("event/e7203.csv"));
    // Both functions must name the same file, or the form and the stock would work on different
    // memos.
    EXPECT_EQ(stockfile::MemoFilePath("7203"), stock_.MemoFilePath());
    // Length alone is not enough: "../x" and "72/3" have four characters but would lead out of the
    // folder or into another one. A refused code yields an empty path.
    for (const char* bad : {"", "72", "../x", "72/3", "7203x", "abcd"}) {
        EXPECT_EQ(stockfile::EventFilePath(bad), "") << bad;
        EXPECT_EQ(stockfile::MemoFilePath(bad), "") << bad;
        // The old content shows that a refused read still clears the output.
        std::string out = "stale";
        EXPECT_EQ(stockfile::ReadEventFile(bad, &out, 100), 0u) << bad;
        EXPECT_EQ(out, "");
    }
    EXPECT_EQ(stockfile::GetEventFileSize("7203"), 0u);
    Put("event/e7203.csv", "0123456789");
    EXPECT_EQ(stockfile::GetEventFileSize("7203"), 10u);
    std::string out;
    // The size passed in caps the read, so four of the ten bytes arrive, while GetEventFileSize
    // above reports the full length.
    EXPECT_EQ(stockfile::ReadEventFile("7203", &out, 4), 4u);
    EXPECT_EQ(out, "0123");
    Put("memo/m7203.txt", "memo");
    EXPECT_EQ(stockfile::GetMemoFileSize("7203"), 4u);
    EXPECT_EQ(stockfile::ReadMemoFile("7203", &out, 100), 4u);
    EXPECT_EQ(out, "memo");
}

// One table of the load and save rules: files before, the field's text as loaded, the user's
// edit (none: not typed), then files, memo flag and MEMO.TXT's mark after, and the messages.
TEST_F(StockTextEditTest, LoadAndSaveRules) {
    // Long enough to show that neither loading nor saving cuts a large memo.
    const std::string big(40000, 'a');
    struct Case {
        const char* name;
        // 1 is the event page and 0 the memo page.
        int page;
        std::map<std::string, std::string> before;
        bool flagBefore;
        // What Load returns: UTF-8 with bare line feeds, whatever the file uses.
        std::string shown;
        std::function<std::string(const std::string&)> edit;  // null: the user did not type
        // nullopt means the file must be missing. Files not listed here are not checked.
        std::map<std::string, std::optional<std::string>> after;
        bool flagAfter;
        // Whether MEMO.TXT is marked as needing a write; event saves leave the mark alone.
        bool marked;
        std::vector<std::string> messages;
    };
    // An event text ending in a line feed is written without that last line end, and a text of
    // just the heading and blank lines counts as empty. In the undecodable memo 0x20 cannot follow
    // the lead byte 0x81, so one ? replaces 0x81 and the blank survives. That literal is split
    // because "def" would otherwise be read as part of the hex escape. The NUL case passes its
    // length, 6, since a plain C string would end at the NUL.
    const std::vector<Case> cases = {
        {"no event file shows the header and a new line",
         1,
         {},
         false,
         kHeader + "\n",
         nullptr,
         {{"event/e7203.csv", std::nullopt}},
         false,
         false,
         {}},
        {"leaving without typing writes nothing",
         1,
         {{"event/e7203.csv", Sjis(kHeader + "\r\n2024/01/05,1,決算\r\n")}},
         false,
         kHeader + "\n2024/01/05,1,決算\n",
         nullptr,
         {{"event/e7203.csv", Sjis(kHeader + "\r\n2024/01/05,1,決算\r\n")}},
         false,
         false,
         {}},
        {"an event line is written in CP932 with CRLF",
         1,
         {},
         false,
         kHeader + "\n",
         [](const std::string& t) { return t + "2024/02/01,2,増配\n"; },
         {{"event/e7203.csv", Sjis(kHeader + "\r\n2024/02/01,2,増配")}},
         false,
         false,
         {}},
        {"a header-only text deletes the file",
         1,
         {{"event/e7203.csv", Sjis(kHeader) + "\r\n2024/01/05,1,x\r\n"}},
         false,
         kHeader + "\n2024/01/05,1,x\n",
         [](const std::string&) { return kHeader + "\n\n\r\n"; },
         {{"event/e7203.csv", std::nullopt}},
         false,
         false,
         {}},
        {"clearing a memo deletes it, clears the flag and marks MEMO.TXT",
         0,
         {{"memo/m7203.txt", "old memo"}},
         true,
         "old memo",
         [](const std::string&) { return std::string(); },
         {{"memo/m7203.txt", std::nullopt}},
         false,
         true,
         {}},
        {"clearing with no file leaves the flag",
         0,
         {},
         true,
         "",
         [](const std::string&) { return std::string(); },
         {{"memo/m7203.txt", std::nullopt}},
         true,
         false,
         {}},
        {"a memo line is written and sets the flag",
         0,
         {},
         false,
         "",
         [](const std::string&) { return "買い\n候補"; },
         {{"memo/m7203.txt", Sjis("買い\r\n候補")}},
         true,
         true,
         {}},
        {"characters CP932 lacks are written as ?",
         0,
         {},
         false,
         "",
         [](const std::string&) { return "\xF0\x9F\x98\x80"; },
         {{"memo/m7203.txt", "?"}},
         true,
         true,
         {}},
        {"a 40,000-byte memo survives an edit whole",
         0,
         {{"memo/m7203.txt", big}},
         true,
         big,
         [](const std::string& t) { return t + "b"; },
         {{"memo/m7203.txt", big + "b"}},
         true,
         true,
         {}},
        {"an undecodable memo shows ? and is kept as .ERR",
         0,
         {{"memo/m7203.txt",
           "abc\x81\x20"
           "def"}},
         true,
         "abc? def",
         [](const std::string& t) { return t + "!"; },
         {{"memo/m7203.txt", "abc? def!"},
          {"memo/m7203.ERR",
           "abc\x81\x20"
           "def"}},
         true,
         true,
         {}},
        // The field's toolkit ends its text at a NUL, so the rest would be saved away.
        {"a NUL byte shows as ? and the memo is kept as .ERR",
         0,
         {{"memo/m7203.txt", std::string("a\0b\r\nc", 6)}},
         true,
         "a?b\nc",
         [](const std::string& t) { return t + "!"; },
         {{"memo/m7203.txt", "a?b\r\nc!"}, {"memo/m7203.ERR", std::string("a\0b\r\nc", 6)}},
         true,
         true,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One fixture serves all cases, so files, marks and messages of the previous case are
        // cleared first.
        fs::remove_all(Path("event"));
        fs::remove_all(Path("memo"));
        ResetUserMarksDirtyForTest();
        messages_.shown.clear();
        for (const auto& [rel, bytes] : c.before) Put(rel, bytes);
        // With false as second argument the flag changes without marking MEMO.TXT; the cases that
        // expect no mark depend on it.
        stock_.SetHasMemo(c.flagBefore, false);

        CStockTextEdit edit;
        const std::string shown = edit.Load(&stock_, c.page);
        EXPECT_EQ(shown, c.shown);
        std::string text = shown;
        if (c.edit) {
            text = c.edit(shown);
            // Stands for the user's typing. Without it Save must write nothing, even though it is
            // called in every case.
            edit.MarkChanged();
        }
        edit.Save(text);
        for (const auto& [rel, bytes] : c.after) EXPECT_EQ(Get(rel), bytes) << rel;
        EXPECT_EQ(stock_.HasFlag(StockFlag::kHasMemo), c.flagAfter);
        EXPECT_EQ(IsUserMarksDirty(UserMarkFile::Memo), c.marked);
        std::vector<std::string> shownMessages;
        // Reduced to their texts so that the whole list can be compared at once.
        for (const auto& m : messages_.shown) shownMessages.push_back(m.text);
        EXPECT_EQ(shownMessages, c.messages);
        // Holds whether or not anything was written: a finished save leaves no pending change.
        EXPECT_FALSE(edit.Changed());
    }
}

// Typing may not grow the text past the larger of the limit and the loaded size; deleting is
// always allowed.
TEST_F(StockTextEditTest, TheLimitIsTheLargerOfTheFieldAndTheLoadedFile) {
    CStockTextEdit edit;
    edit.Load(&stock_, stockfile::kMemoPage);
    // With no file loaded, the field's own limit applies.
    EXPECT_EQ(edit.Limit(), stockfile::kEditLimit);
    Put("memo/m7203.txt", std::string(40000, 'a'));
    edit.Load(&stock_, stockfile::kMemoPage);
    EXPECT_EQ(edit.Limit(), 40000u);
    // The arguments are the new size, the old size and the limit. Reaching 40000 exactly is
    // allowed and growing to 40001 is not, yet shrinking from 40002 to 40001 passes although the
    // text is still over the limit.
    EXPECT_TRUE(stockfile::EditAllowed(40000, 39999, edit.Limit()));
    EXPECT_FALSE(stockfile::EditAllowed(40001, 40000, edit.Limit()));
    EXPECT_TRUE(stockfile::EditAllowed(40001, 40002, edit.Limit()));  // a deletion
    // The file form counts: a line end is two bytes, a kanji two.
    EXPECT_EQ(stockfile::FieldToFile("a\n漢").size(), 5u);
}

// A failed write is reported and leaves the old file; an undecodable file is kept as .ERR
// before the first write, and a .ERR that cannot be made stops the write.
TEST_F(StockTextEditTest, AFailedWriteIsShownAndLeavesTheOldFile) {
    Put("memo/m7203.txt", "old");
    stock_.SetHasMemo(true, false);
    CStockTextEdit edit;
    edit.Load(&stock_, stockfile::kMemoPage);
    edit.MarkChanged();
    plat::SetSafeWriteFaultForTest(plat::SafeWriteFault::Write);
    EXPECT_EQ(edit.Save("new"), CStockTextEdit::Saved::kFailed);
    // Switched off before the next step, so that the second failure below has its own cause.
    plat::SetSafeWriteFaultForTest(plat::SafeWriteFault::None);
    EXPECT_EQ(Get("memo/m7203.txt"), "old");
    // Has to stop the test on a mismatch, because the next line reads the first element.
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].text, stockfile::kWriteFailed);

    // The .ERR name taken by a folder: the copy fails, the bad file stays as it was.
    Put("memo/m7203.txt", "x\x82");
    // The inner folder makes m7203.ERR a directory that is not empty, so no file can take its
    // name. The memo itself ends in a lone lead byte, 0x82, which makes it undecodable.
    fs::create_directories(Path("memo/m7203.ERR/in"));
    edit.Load(&stock_, stockfile::kMemoPage);
    EXPECT_TRUE(edit.LoadedUndecodable());
    edit.MarkChanged();
    // An empty text would delete the memo. Without the .ERR copy that would destroy the only
    // original, so the save fails and the flag stays set.
    EXPECT_EQ(edit.Save(""), CStockTextEdit::Saved::kFailed);
    EXPECT_EQ(Get("memo/m7203.txt"), "x\x82");
    EXPECT_TRUE(stock_.HasFlag(StockFlag::kHasMemo));
}

// A file that is there but cannot be read shows an empty field that takes no typing, and nothing
// is ever saved over it; once it reads again it loads as before.
TEST_F(StockTextEditTest, AFileThatCannotBeReadIsNeverSavedOver) {
    const std::string events = Sjis(kHeader + "\r\n2024/01/05,1,決算\r\n");
    Put("memo/m7203.txt", "keep me");
    Put("event/e7203.csv", events);
    stock_.SetHasMemo(true, false);
    for (int page : {stockfile::kMemoPage, stockfile::kEventPage}) {
        SCOPED_TRACE(page);
        CStockTextEdit edit;
        // The failure covers only the load. Save runs with reading restored, so its refusal must
        // come from what Load remembered.
        stockfile::SetReadFailureForTest(true);
        EXPECT_EQ(edit.Load(&stock_, page), "");
        stockfile::SetReadFailureForTest(false);
        EXPECT_TRUE(edit.LoadFailed());
        // The stock stays bound after a failed read, unlike the case of an invalid code.
        EXPECT_EQ(edit.Stock(), &stock_);
        // The call is ignored after a failed load, so no change is pending.
        edit.MarkChanged();
        EXPECT_FALSE(edit.Changed());
        // On a normal load "" would delete the memo and the bare heading would delete the event
        // file, so both deleting and writing are tried.
        for (const char* typed : {"", "typed", kHeader.c_str()})
            EXPECT_EQ(edit.Save(typed), CStockTextEdit::Saved::kNothing);
    }
    EXPECT_EQ(Get("memo/m7203.txt"), "keep me");
    EXPECT_EQ(Get("event/e7203.csv"), events);
    EXPECT_TRUE(stock_.HasFlag(StockFlag::kHasMemo));
    EXPECT_TRUE(messages_.shown.empty());

    // A new object loads the same memo normally, which shows that the failure left nothing behind
    // in the file.
    CStockTextEdit edit;
    EXPECT_EQ(edit.Load(&stock_, stockfile::kMemoPage), "keep me");
    EXPECT_FALSE(edit.LoadFailed());
}

TEST_F(StockTextEditTest, NothingIsBoundWithoutAStockOfAFourCharacterCode) {
    CStockTextEdit edit;
    EXPECT_EQ(edit.Load(nullptr, stockfile::kEventPage), "");
    edit.MarkChanged();
    EXPECT_FALSE(edit.Changed());
    CStock summary;
    // Three characters, so not a code that can name a file; Load treats this stock like a null one
    // and binds nothing.
    summary.code = "---";
    EXPECT_EQ(edit.Load(&summary, stockfile::kEventPage), "");
    EXPECT_EQ(edit.Stock(), nullptr);
    EXPECT_EQ(edit.Save("anything"), CStockTextEdit::Saved::kNothing);
    // Not even the folder may be created when there is no stock to save for.
    EXPECT_FALSE(fs::exists(Path("event")));
}

// ---- Folder copies ----
