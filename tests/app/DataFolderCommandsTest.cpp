// The save, export and import commands over the real documents and folder tree, with a
// scripted folder chooser: what lands in the chosen folder, what the data folder keeps, what is
// remembered, and every way the command ends without a word.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>

#include "app/core/DataFolderCommands.h"
#include "data/stock/Stock.h"
#include "doc/DataFolderSync.h"
#include "doc/FolderTree.h"
#include "doc/QuoDoc.h"
#include "tests/doc/QuoDocFakes.h"

namespace fs = std::filesystem;
using namespace quodoctest;
using testenv::ReadFileBytes;
using testenv::WriteFileBytes;

namespace {

std::map<std::string, std::string> Snapshot(const std::string& folder) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
        if (e.is_regular_file())
            out[fs::relative(e.path(), folder).string()] = ReadFileBytes(e.path().string());
    }
    return out;
}

struct ChooserCall {
    std::string title, caption, initial;
};

class QuoteUpdating final : public IUpdateEngine {
public:
    bool IsQuoteUpdating() const override { return true; }
    bool IsChartUpdating() const override { return false; }
    void CancelUpdate() override {}
    bool WaitForWorkers(std::chrono::milliseconds) override { return true; }
    void UpdateWatchList() override {}
    void UpdateAllStocks() override {}
    void FetchAgain(int) override {}
    int FetchLatestVersion() override { return 0; }
};

const char* kWatchLine = "\t0\t0\t0\t-1\t-1\t-1\t2024\t3\t1\t0\tなし\r\n";

class DataFolderCommandsTest : public QuoDocFixture {
protected:
    void SetUp() override {
        QuoDocFixture::SetUp();
        data_ = AppData();
        fs::create_directories(data_);
        WriteCp932(data_ + "/SLIST.DAT", std::string("7203") + kWatchLine);
        for (const char* f : {"memo/m7203.txt", "zaimu/7203.csv", "getuji/g.csv", "event/e7203.csv",
                              "haishi/h.csv"}) {
            fs::create_directories(fs::path(data_ + "/" + f).parent_path());
            WriteFileBytes(data_ + "/" + f, f);
        }
        doc_ = std::make_unique<CQuoDoc>();
        ASSERT_TRUE(doc_->OnNewDocument());
        tree_ = std::make_unique<CFolderTree>(
            &doc_->Universe(),
            FolderDocuments{&doc_->WatchList(), &doc_->Portfolio(), &doc_->History()});
        tree_->BuildTree(data_, false);
        doc_->LoadHistoryAndPortfolio();
        doc_->SetListView(&list_);
        shell_ = std::make_unique<CTreeModelShell>(
            *tree_,
            [this](const std::string& title, const std::string& caption, const std::string& initial,
                   std::string& chosen) {
                calls_.push_back({title, caption, initial});
                chosen = chosen_;
                return !chosen_.empty();
            },
            [this](bool on) { log_.push_back(on ? "busy" : "idle"); });
        target_ = home_.Path("target");
        fs::create_directories(target_);
        messages_.shown.clear();
    }
    std::string Stored(bool exporting) {
        std::string out;
        if (exporting) {
            TheRegData().GetExportFolder(out, 260, "<default>");
        } else {
            TheRegData().GetImportFolder(out, 260, "<default>");
        }
        return out;
    }

    std::string data_, target_, chosen_;
    std::unique_ptr<CQuoDoc> doc_;
    std::unique_ptr<CFolderTree> tree_;
    std::unique_ptr<CTreeModelShell> shell_;
    std::vector<ChooserCall> calls_;
};

}  // namespace

// Export: the nine data files and the five folders in the chosen folder, the data folder byte
// for byte as it was, the folder remembered; the unsaved change is still saved later.
TEST_F(DataFolderCommandsTest, ExportWritesACompleteCopyAndLeavesTheDataFolder) {
    doc_->AddWatchEntry(0, "6758", 0, 0, nullptr);
    const auto before = Snapshot(data_);
    chosen_ = target_;
    DataExportCommand(*doc_, *shell_);

    ASSERT_EQ(calls_.size(), 1u);
    EXPECT_EQ(calls_[0].title, kExportTitle);
    EXPECT_EQ(calls_[0].caption, kExportCaption);
    std::string documents;
    TheRegData().GetDocumentFolder(documents, 260);
    EXPECT_EQ(calls_[0].initial, documents);
    for (const char* f : {"STREE.DAT", "PTREE.DAT", "HTREE.DAT", "SLIST.DAT", "PLIST.DAT",
                          "HLIST.DAT", "MEMO.TXT", "FUSEN.TXT", "FUNDA.TXT", "memo/m7203.txt",
                          "zaimu/7203.csv", "getuji/g.csv", "event/e7203.csv", "haishi/h.csv"})
        EXPECT_TRUE(fs::is_regular_file(target_ + "/" + f)) << f;
    EXPECT_NE(ReadFileBytes(target_ + "/SLIST.DAT").find("6758"), std::string::npos);
    EXPECT_EQ(ReadFileBytes(target_ + "/getuji/g.csv"), "getuji/g.csv");
    EXPECT_EQ(Snapshot(data_), before);
    EXPECT_EQ(Stored(true), target_);
    EXPECT_EQ((std::vector<std::string>{log_.front(), log_.back()}),
              (std::vector<std::string>{"busy", "idle"}));
    EXPECT_TRUE(messages_.shown.empty());

    DataSaveCommand(*doc_);
    EXPECT_NE(ReadFileBytes(data_ + "/SLIST.DAT").find("6758"), std::string::npos);
}

// Links planted in the export folder are replaced, never written through.
TEST_F(DataFolderCommandsTest, ExportWritesNothingThroughLinks) {
    const std::string victim = home_.Path("victim"), victimTmp = home_.Path("victim.tmp"),
                      victimDir = home_.Path("victimdir");
    WriteFileBytes(victim, "precious");
    WriteFileBytes(victimTmp, "precious too");
    fs::create_directories(victimDir);
    fs::create_symlink(victim, target_ + "/SLIST.DAT");
    fs::create_symlink(victimTmp, target_ + "/SLIST.TMP");
    fs::create_symlink(victimDir, target_ + "/getuji");
    chosen_ = target_;
    DataExportCommand(*doc_, *shell_);
    EXPECT_EQ(ReadFileBytes(victim), "precious");
    EXPECT_EQ(ReadFileBytes(victimTmp), "precious too");
    EXPECT_TRUE(fs::is_empty(victimDir));
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(target_ + "/SLIST.DAT")));
}

// The command ends without a word: the data folder under another name, a folder that is not
// there (import has asked its question by then), an update running, a cancelled chooser.
// Nothing is written or remembered.
TEST_F(DataFolderCommandsTest, EndsSilentlyWhereNothingMayBeDone) {
    fs::create_directory_symlink(data_, home_.Path("link-to-data"));
    struct Case {
        const char* name;
        std::string chosen;
        bool updating;
        size_t chooserCalls;
        bool importAsks;
    } cases[] = {
        {"the data folder with a '/'", data_ + "/", false, 1, false},
        {"a link to the data folder", home_.Path("link-to-data"), false, 1, false},
        {"a missing folder", home_.Path("missing"), false, 1, true},
        {"cancelled", "", false, 1, false},
        {"an update runs", target_, true, 0, false},
    };
    QuoteUpdating updating;
    std::string documents;
    TheRegData().GetDocumentFolder(documents, 260);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool exporting : {true, false}) {
            calls_.clear();
            messages_.shown.clear();
            chosen_ = c.chosen;
            doc_->SetUpdateEngine(c.updating ? &updating : nullptr);
            const auto data = Snapshot(data_), target = Snapshot(target_);
            if (exporting) {
                DataExportCommand(*doc_, *shell_);
            } else {
                DataImportCommand(*doc_, *shell_);
            }
            EXPECT_EQ(calls_.size(), c.chooserCalls);
            EXPECT_EQ(messages_.shown.size(), !exporting && c.importAsks ? 1u : 0u);
            EXPECT_EQ(Snapshot(data_), data);
            EXPECT_EQ(Snapshot(target_), target);
            const std::string stored = Stored(exporting);
            EXPECT_TRUE(stored == "<default>" || stored == documents) << stored;
            EXPECT_EQ(doc_->WatchList().Rows().size(), 1u);
        }
    }
    doc_->SetUpdateEngine(nullptr);
}

// A folder on an SMB share is used but not remembered; a remembered folder of 130 CP932 bytes
// is shown alone before any chooser opens.
TEST_F(DataFolderCommandsTest, AShareIsNotRememberedAndALongStoredFolderStops) {
    ASSERT_TRUE(TheRegData().SetExportFolder(home_.Path("before")));
    doc_->SetShareTest([this](const std::string& f) { return f == target_; });
    chosen_ = target_;
    DataExportCommand(*doc_, *shell_);
    EXPECT_TRUE(fs::is_regular_file(target_ + "/SLIST.DAT"));
    EXPECT_EQ(Stored(true), home_.Path("before"));

    std::string longFolder = home_.Root() + "/";
    while (plat::Cp932Length(longFolder) < 130) longFolder += "x";
    ASSERT_TRUE(TheRegData().SetImportFolder(longFolder));
    calls_.clear();
    DataImportCommand(*doc_, *shell_);
    EXPECT_TRUE(calls_.empty());
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].text, longFolder);
}

// Import: No changes nothing. Yes replaces the watch list and the marks from the chosen folder,
// copies the folders in, and a file the folder lacks leaves its document empty and changed, so
// that the next save writes what is shown.
TEST_F(DataFolderCommandsTest, ImportAsksThenReplacesTheUserData) {
    WriteCp932(target_ + "/SLIST.DAT", std::string("9984") + kWatchLine);
    fs::create_directories(target_ + "/memo");
    WriteFileBytes(target_ + "/memo/m9984.txt", "imported memo");
    chosen_ = target_;
    CStock* toyota = doc_->Universe().FindStock("7203", kNoRefresh);
    ASSERT_TRUE(toyota->HasFlag(StockFlag::kWatch));

    messages_.answer = plat::kIdNo;
    const auto before = Snapshot(data_);
    DataImportCommand(*doc_, *shell_);
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].text, kImportQuestion);
    EXPECT_EQ(Snapshot(data_), before);
    ASSERT_EQ(doc_->WatchList().Rows().size(), 1u);
    EXPECT_EQ(doc_->WatchList().Rows()[0]->code, "7203");

    messages_.answer = plat::kIdYes;
    log_.clear();
    DataImportCommand(*doc_, *shell_);
    EXPECT_NE(std::find(log_.begin(), log_.end(), "list.ResetList 0"), log_.end());
    ASSERT_EQ(doc_->WatchList().Rows().size(), 1u);
    EXPECT_EQ(doc_->WatchList().Rows()[0]->code, "9984");
    EXPECT_FALSE(toyota->HasFlag(StockFlag::kWatch));
    EXPECT_TRUE(doc_->Portfolio().Rows().empty());
    EXPECT_TRUE(doc_->Portfolio().IsDirty());
    EXPECT_EQ(ReadFileBytes(data_ + "/memo/m9984.txt"), "imported memo");
    EXPECT_EQ(Stored(false), target_);

    DataSaveCommand(*doc_);
    EXPECT_NE(ReadFileBytes(data_ + "/SLIST.DAT").find("9984"), std::string::npos);
    EXPECT_EQ(ReadFileBytes(data_ + "/SLIST.DAT").find("7203"), std::string::npos);
    EXPECT_TRUE(fs::is_regular_file(data_ + "/PLIST.DAT"));
}

// An import over a profile with notes, memo marks, own fundamentals and watch rows of its own:
// nothing of them stays beside the imported ones, in memory or in the next save; a stock in both
// watch lists takes the imported folder.
TEST_F(DataFolderCommandsTest, AnImportLeavesNothingOfTheOldMarksAndRows) {
    CDocCom& u = doc_->Universe();
    CStock* toyota = u.FindStock("7203", kNoRefresh);
    CStock* sony = u.FindStock("6758", kNoRefresh);
    CStock* softbank = u.FindStock("9984", kNoRefresh);
    // The profile's own: a sticky note and a memo mark on Sony, an own EPS on Toyota, and
    // Softbank in watch folder 2 beside Toyota in folder 0.
    WriteCp932(data_ + "/FUSEN.TXT", "6758\t2\r\n");
    WriteCp932(data_ + "/MEMO.TXT", "6758\r\n");
    WriteCp932(data_ + "/FUNDA.TXT", "7203\t-1\t-1\t12345\t-1\r\n");
    u.LoadUserMarks(0);
    doc_->AddWatchEntry(2, "9984", 0, 0, nullptr);
    ASSERT_TRUE(sony->HasFlag(StockFlag::kFusen2));
    ASSERT_TRUE(sony->HasFlag(StockFlag::kHasMemo));
    ASSERT_EQ(toyota->funda.userEps, 12345);
    ASSERT_EQ(softbank->watchFolder, 2);

    // The imported profile: a note on Toyota, a memo mark on Softbank, Softbank in folder 1.
    WriteCp932(target_ + "/FUSEN.TXT", "7203\t1\r\n");
    WriteCp932(target_ + "/MEMO.TXT", "9984\r\n");
    WriteCp932(target_ + "/SLIST.DAT", std::string("9984\t1") + (kWatchLine + 2));
    chosen_ = target_;
    DataImportCommand(*doc_, *shell_);

    EXPECT_FALSE(sony->HasFlag(StockFlag::kFusenMask));
    EXPECT_FALSE(sony->HasFlag(StockFlag::kHasMemo));
    EXPECT_TRUE(toyota->HasFlag(StockFlag::kFusen1));
    EXPECT_TRUE(softbank->HasFlag(StockFlag::kHasMemo));
    EXPECT_EQ(toyota->funda.userEps, -1);
    EXPECT_FALSE(toyota->HasFlag(StockFlag::kWatch));
    ASSERT_EQ(doc_->WatchList().Rows().size(), 1u);
    EXPECT_EQ(softbank->watchFolder, 1) << "the imported row's folder, not the old one";

    DataSaveCommand(*doc_);
    EXPECT_EQ(ReadFileBytes(data_ + "/FUSEN.TXT"), "7203\t1\r\n");
    EXPECT_EQ(ReadFileBytes(data_ + "/MEMO.TXT"), "9984\r\n");
    EXPECT_EQ(ReadFileBytes(data_ + "/FUNDA.TXT"), "");
    EXPECT_EQ(ReadFileBytes(data_ + "/SLIST.DAT"),
              plat::Utf8ToCp932("9984\t1" + std::string(kWatchLine + 2)));
}

// The save command writes what changed, then copies out; nothing while an update runs.
TEST_F(DataFolderCommandsTest, SaveWritesThenCopiesOut) {
    const std::string outside = home_.Path("outside");
    fs::create_directories(outside);
    ASSERT_TRUE(TheRegData().SetOutsideFolder(outside));
    ASSERT_TRUE(TheRegData().SetOutsideWrite(1));
    doc_->AddWatchEntry(0, "6758", 0, 0, nullptr);

    QuoteUpdating updating;
    doc_->SetUpdateEngine(&updating);
    DataSaveCommand(*doc_);
    EXPECT_EQ(ReadFileBytes(data_ + "/SLIST.DAT").find("6758"), std::string::npos);
    EXPECT_FALSE(fs::exists(outside + "/SLIST.DAT"));

    doc_->SetUpdateEngine(nullptr);
    DataSaveCommand(*doc_);
    EXPECT_NE(ReadFileBytes(data_ + "/SLIST.DAT").find("6758"), std::string::npos);
    EXPECT_EQ(ReadFileBytes(outside + "/SLIST.DAT"), ReadFileBytes(data_ + "/SLIST.DAT"));
    EXPECT_TRUE(fs::is_regular_file(outside + "/stock_price/stockquote.db"));
}
