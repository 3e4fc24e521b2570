// The user folders of the tree with the real watch list, portfolio and history: deleting and
// moving folders renumbers their rows, the asset folders follow the portfolio's, the folder
// files are saved file by file; and the tree's selection, navigation and ShowStock choices.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/lists/ListDocsFixture.h"
#include "doc/FolderTree.h"
#include "platform/TextFile.h"
#include "views/core/TreePane.h"

namespace fs = std::filesystem;

namespace {

using Names = std::vector<std::string>;

// What the window would be told, as text.
class RecordingObserver : public IFolderTreeObserver {
public:
    void OnTreeCleared() override { events.push_back("cleared"); }
    void OnTreeRebuilt() override { events.push_back("rebuilt"); }
    void OnFolderAdded(CTreeFolder& f) override { events.push_back("added " + Id(f)); }
    void OnFolderRemoved(CTreeFolder& f) override { events.push_back("removed " + Id(f)); }
    void OnFolderRenamed(CTreeFolder& f) override { events.push_back("renamed " + Id(f)); }
    void OnFolderMoved(CTreeFolder& f, CTreeFolder& after) override {
        events.push_back("moved " + Id(f) + " after " + Id(after));
    }
    static std::string Id(const CTreeFolder& f) {
        return std::to_string(f.kind) + ":" + std::to_string(f.number) + ":" + f.name;
    }
    std::vector<std::string> events;
};

class FolderTreeTest : public ListDocsTest {
protected:
    void SetUp() override {
        ListDocsTest::SetUp();
        // After the fixture's set-up, which gives the history account names of its own.
        tree_ =
            std::make_unique<CFolderTree>(&universe_, FolderDocuments{&select_, &folio_, &hist_});
        tree_->SetObserver(&observer_);
    }
    void TearDown() override {
        plat::SetSafeWriteStepHookForTest(nullptr);
        ListDocsTest::TearDown();
    }
    // Writes the three folder files with these names and builds the tree from them.
    void Build(const Names& watch, const Names& folio, const Names& accounts) {
        WriteTree("STREE.DAT", watch);
        WriteTree("PTREE.DAT", folio);
        WriteTree("HTREE.DAT", accounts);
        tree_->BuildTree(folder_, false);
        observer_.events.clear();
    }
    void WriteTree(const std::string& name, const Names& names) {
        std::string text;
        for (const auto& n : names) text += n + "\t0\n";
        WriteCp932(name, text);
    }
    Names UserNames(int kind) const {
        Names out;
        const FolderList& list = *tree_->GetFolderList(kind);
        for (size_t n = 1; n < list.size(); ++n) {
            EXPECT_EQ(list[n]->number, static_cast<int>(n));
            out.push_back(list[n]->name);
        }
        return out;
    }
    CTreeFolder* Folder(int kind, int number) { return tree_->FindFolder(kind, number); }
    // The folder of each row, by the row's stock code (watch list, portfolio) or amount.
    template <class Doc>
    std::map<std::string, int> RowFolders(const Doc& doc) {
        std::map<std::string, int> out;
        for (const auto& r : doc.Rows()) {
            const std::string key = r->code == "0" ? std::to_string(r->amount) : r->code;
            out[key] = r->folder;
        }
        return out;
    }
    // One row per folder 1-4 in each document: stocks 1301, 6758, 7203, 9984 in that order;
    // history deposits of 1000 x folder.
    void AddRows() {
        const char* codes[] = {"1301", "6758", "7203", "9984"};
        for (int n = 1; n <= 4; ++n) {
            ASSERT_NE(select_.AddCode(n, codes[n - 1]), nullptr);
            CQuote t;
            t.folder = n;
            t.code = codes[n - 1];
            t.kind = FolioKind::kCashBuy;
            t.buyPrice = 10000;
            t.shares = 100;
            t.taxType = 9;
            t.buyTax.Load(plans_.FindFees("旧手数料"), 0);
            t.sellTax.Load(plans_.FindFees("旧手数料"), 0);
            ASSERT_NE(folio_.AddPosition(t), nullptr);
            ASSERT_NE(hist_.AddEntry(n, "0", 2024, 3, n, HistKind::kDeposit, 1000 * n, 0, nullptr),
                      nullptr);
        }
    }

    RecordingObserver observer_;
    std::unique_ptr<CFolderTree> tree_;
};

}  // namespace

TEST_F(FolderTreeTest, FolderFilesGiveTheUserFolders) {
    WriteCp932("STREE.DAT", "監視 A\t0\n消えた\t1\n長期\t0\n");
    tree_->BuildTree(folder_, false);
    EXPECT_EQ(UserNames(0), (Names{"A", "長期"}));
    EXPECT_EQ(observer_.events, (std::vector<std::string>{"rebuilt"}));
    tree_->BuildTree(folder_, false);
    EXPECT_EQ(observer_.events, (std::vector<std::string>{"rebuilt", "cleared", "rebuilt"}));

    Build({"w1"}, {"p1", "p2"}, {"証券A", "証券B"});
    EXPECT_EQ(UserNames(6), (Names{"p1", "p2"}));
    EXPECT_EQ(UserNames(5), (Names{"p1", "p2"}));
    EXPECT_EQ(UserNames(7), (Names{"証券A", "証券B"}));
    for (const auto& f : *tree_->GetFolderList(5)) EXPECT_EQ(f->imageBase, 5);
    ASSERT_NE(tree_->GetFolderName(2), nullptr);
    EXPECT_EQ(*tree_->GetFolderName(2), "証券B");
    EXPECT_EQ(tree_->GetFolderName(3), nullptr);
    // The history names its rows' accounts from the tree.
    CQuote* entry = hist_.AddEntry(2, "0", 2024, 3, 1, HistKind::kDeposit, 500, 0, nullptr);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->Texts().accountText, "証券B");
}

TEST_F(FolderTreeTest, DeletingWatchFolderTwoOfFourRenumbersTreeAndRows) {
    Build({"w1", "w2", "w3", "w4"}, {"p1", "p2", "p3", "p4"}, {"h1", "h2", "h3", "h4"});
    AddRows();
    tree_->OnFolderSelected(Folder(0, 2));

    EXPECT_TRUE(tree_->DeleteFolder(Folder(0, 2)));
    EXPECT_EQ(UserNames(0), (Names{"w1", "w3", "w4"}));
    EXPECT_EQ(RowFolders(select_),
              (std::map<std::string, int>{{"1301", 1}, {"7203", 2}, {"9984", 3}}));
    EXPECT_EQ(Stock("7203")->watchFolder, 2);
    EXPECT_EQ(Stock("9984")->watchFolder, 3);
    EXPECT_FALSE(Stock("6758")->HasFlag(StockFlag::kWatch));
    // The deleted folder was shown: nothing is shown until the window selects another, and
    // the kind remembers its root.
    EXPECT_EQ(tree_->ShownFolder(), nullptr);
    EXPECT_EQ(tree_->Remembered(0), tree_->Root(0));
    EXPECT_EQ(observer_.events, (std::vector<std::string>{"removed 0:2:w2"}));
    EXPECT_TRUE(tree_->IsDirty(CFolderTree::kWatchFile));
    EXPECT_FALSE(tree_->IsDirty(CFolderTree::kFolioFile));

    observer_.events.clear();
    EXPECT_TRUE(tree_->DeleteFolder(Folder(6, 2)));
    EXPECT_EQ(UserNames(6), (Names{"p1", "p3", "p4"}));
    EXPECT_EQ(UserNames(5), (Names{"p1", "p3", "p4"}));
    EXPECT_EQ(RowFolders(folio_),
              (std::map<std::string, int>{{"1301", 1}, {"7203", 2}, {"9984", 3}}));
    // Asset folders keep their items: they are renamed, the extra one goes.
    EXPECT_EQ(observer_.events, (std::vector<std::string>{"removed 6:2:p2", "renamed 5:2:p3",
                                                          "renamed 5:3:p4", "removed 5:4:p4"}));

    EXPECT_TRUE(tree_->DeleteFolder(Folder(7, 2)));
    EXPECT_EQ(UserNames(7), (Names{"h1", "h3", "h4"}));
    EXPECT_EQ(RowFolders(hist_),
              (std::map<std::string, int>{{"1000", 1}, {"3000", 2}, {"4000", 3}}));
    // The rows name their account by the renumbered tree.
    for (const auto& r : hist_.Rows())
        EXPECT_EQ(r->Texts().accountText, "h" + std::to_string(r->amount / 1000));

    // Roots and fixed folders are not deleted.
    EXPECT_FALSE(tree_->DeleteFolder(tree_->Root(0)));
    EXPECT_FALSE(tree_->DeleteFolder(Folder(2, 3)));
    EXPECT_FALSE(tree_->DeleteFolder(nullptr));

    ASSERT_TRUE(tree_->SaveTree(folder_, false));
    EXPECT_EQ(ReadUtf8("STREE.DAT"), "w1\t0\r\nw3\t0\r\nw4\t0\r\n");
    EXPECT_EQ(ReadUtf8("PTREE.DAT"), "p1\t0\r\np3\t0\r\np4\t0\r\n");
    EXPECT_EQ(ReadUtf8("HTREE.DAT"), "h1\t0\r\nh3\t0\r\nh4\t0\r\n");
}

TEST_F(FolderTreeTest, MovingFoldersRenumbersTreeAndRows) {
    const Names five = {"w1", "w2", "w3", "w4", "w5"};
    const struct {
        const char* name;
        int dragged, target;
        Names after;
        std::vector<std::string> events;
    } cases[] = {
        {"5 onto 2 becomes 3", 5, 2, {"w1", "w2", "w5", "w3", "w4"}, {"moved 0:3:w5 after 0:2:w2"}},
        {"2 onto 5 becomes 5", 2, 5, {"w1", "w3", "w4", "w5", "w2"}, {"moved 0:5:w2 after 0:4:w5"}},
        {"3 onto 2 changes nothing", 3, 2, five, {}},
        {"onto itself changes nothing", 3, 3, five, {}},
        {"onto the root becomes 1",
         4,
         0,
         {"w4", "w1", "w2", "w3", "w5"},
         {"moved 0:1:w4 after 0:0:注目銘柄"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<CQuote*> left;  // no rows left from the case before
        for (const auto& r : select_.Rows()) left.push_back(r.get());
        select_.RemoveRows(left);
        tree_.reset();  // the history names its accounts from one tree at a time
        tree_ =
            std::make_unique<CFolderTree>(&universe_, FolderDocuments{&select_, &folio_, &hist_});
        tree_->SetObserver(&observer_);
        Build(five, {}, {});
        const char* codes[] = {"1301", "6758", "7203", "9984"};
        std::map<std::string, std::string> folderOf;  // stock -> folder name
        for (int n = 1; n <= 4; ++n) {
            ASSERT_NE(select_.AddCode(n + 1, codes[n - 1]), nullptr);  // folders 2 to 5
            folderOf[codes[n - 1]] = five[n];
        }
        EXPECT_TRUE(tree_->MoveFolder(Folder(0, c.dragged), Folder(0, c.target)));
        EXPECT_EQ(UserNames(0), c.after);
        EXPECT_EQ(observer_.events, c.events);
        // Every row is still in the folder of the same name.
        for (const auto& r : select_.Rows()) {
            EXPECT_EQ(Folder(0, r->folder)->name, folderOf[r->code]) << r->code;
            EXPECT_EQ(r->stock->watchFolder, r->folder);
        }
        EXPECT_EQ(tree_->IsDirty(CFolderTree::kWatchFile), !c.events.empty());
    }
    // Across kinds, a root, or from a fixed kind: refused or nothing.
    Build({"w1", "w2"}, {"p1", "p2"}, {});
    EXPECT_FALSE(tree_->MoveFolder(Folder(0, 1), Folder(6, 2)));
    EXPECT_FALSE(tree_->MoveFolder(Folder(2, 14), Folder(2, 13)));
    EXPECT_TRUE(tree_->MoveFolder(tree_->Root(0), Folder(0, 2)));
    EXPECT_EQ(UserNames(0), (Names{"w1", "w2"}));
    // A portfolio move renames the asset folders to match.
    EXPECT_TRUE(tree_->MoveFolder(Folder(6, 2), tree_->Root(6)));
    EXPECT_EQ(UserNames(6), (Names{"p2", "p1"}));
    EXPECT_EQ(UserNames(5), (Names{"p2", "p1"}));
}

TEST_F(FolderTreeTest, AssetFoldersFollowCreateRenameAndDelete) {
    Build({}, {"p1"}, {});
    CTreeFolder* created = tree_->CreateFolder(Folder(6, 1));  // a user folder: under the root
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->number, 2);
    EXPECT_EQ(created->parent, tree_->Root(6));
    EXPECT_EQ(UserNames(6), (Names{"p1", "新しいフォルダ"}));
    EXPECT_EQ(UserNames(5), (Names{"p1", "新しいフォルダ"}));
    EXPECT_EQ(observer_.events,
              (std::vector<std::string>{"added 6:2:新しいフォルダ", "added 5:2:新しいフォルダ"}));
    EXPECT_TRUE(tree_->IsDirty(CFolderTree::kFolioFile));

    // Renaming: leading blanks go, the rest is cut at the first blank and to 31 bytes; an
    // empty name is refused and the old one stays.
    const struct {
        const char* text;
        bool ok;
        const char* name;
    } renames[] = {
        {"  長期 保有", true, "長期"},
        {"", false, "長期"},
        {" \t ", false, "長期"},
        {"ａｂｃｄｅｆｇｈｉｊｋｌｍｎｏｐ", true, "ａｂｃｄｅｆｇｈｉｊｋｌｍｎｏ"},
        {"x\r\ny", true, "x"},
    };
    for (const auto& r : renames) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(tree_->RenameFolder(created, r.text), r.ok);
        EXPECT_EQ(created->name, r.name);
        EXPECT_EQ(Folder(5, 2)->name, r.name);
    }
    // Only user folders are renamed.
    EXPECT_FALSE(tree_->RenameFolder(tree_->Root(6), "x"));
    EXPECT_FALSE(tree_->RenameFolder(Folder(5, 1), "x"));
    EXPECT_FALSE(tree_->RenameFolder(Folder(1, 1), "x"));
    EXPECT_EQ(tree_->CreateFolder(Folder(2, 1)), nullptr);
    EXPECT_EQ(tree_->CreateFolder(nullptr), nullptr);

    // The asset folder shown goes with its portfolio folder: nothing points at it after.
    tree_->OnFolderSelected(Folder(5, 2));
    EXPECT_TRUE(tree_->DeleteFolder(created));
    EXPECT_EQ(UserNames(5), (Names{"p1"}));
    EXPECT_EQ(tree_->Remembered(5), tree_->Root(5));
    EXPECT_EQ(tree_->ShownFolder(), nullptr);

    ASSERT_TRUE(tree_->SaveTree(folder_, false));
    EXPECT_EQ(ReadUtf8("PTREE.DAT"), "p1\t0\r\n");
}

namespace {
int g_opens = 0;
int g_failOpen = 0;
void FailNthOpen(plat::SafeWriteFault step) {
    if (step != plat::SafeWriteFault::Open) return;
    ++g_opens;
    plat::SetSafeWriteFaultForTest(g_opens == g_failOpen ? plat::SafeWriteFault::Open
                                                         : plat::SafeWriteFault::None);
}
}  // namespace

TEST_F(FolderTreeTest, SaveTreeWithAFailureAtEachStep) {
    Build({"w1"}, {"p1"}, {"h1"});
    // Backups in place, so that every step of the rewrite runs.
    ASSERT_TRUE(tree_->SaveTree(folder_, true));
    ASSERT_TRUE(tree_->SaveTree(folder_, true));
    tree_->RenameFolder(Folder(0, 1), "w2");
    tree_->RenameFolder(Folder(6, 1), "p2");
    tree_->RenameFolder(Folder(7, 1), "h2");
    const std::pair<std::string, std::string> files[] = {
        {"STREE", "w"}, {"PTREE", "p"}, {"HTREE", "h"}};
    for (auto fault :
         {plat::SafeWriteFault::Open, plat::SafeWriteFault::Write, plat::SafeWriteFault::Sync,
          plat::SafeWriteFault::Close, plat::SafeWriteFault::SetBackupAside,
          plat::SafeWriteFault::Backup, plat::SafeWriteFault::RenameTmp}) {
        SCOPED_TRACE(static_cast<int>(fault));
        messages_.shown.clear();
        plat::SetSafeWriteFaultForTest(fault);
        EXPECT_FALSE(tree_->SaveTree(folder_, false));
        // Each file failed and was reported; old files and backups as they were.
        ASSERT_EQ(messages_.shown.size(), 3u);
        for (const auto& m : messages_.shown) EXPECT_EQ(m.text, "ファイルの書き込みに失敗しました");
        for (const auto& [file, prefix] : files) {
            EXPECT_EQ(ReadUtf8(file + ".DAT"), prefix + "1\t0\r\n");
            EXPECT_EQ(ReadUtf8(file + ".BAK"), prefix + "1\t0\r\n");
            EXPECT_FALSE(fs::exists(Path(file + ".TMP")));
        }
    }
    // A fault after the data is in place changes nothing.
    plat::SetSafeWriteFaultForTest(plat::SafeWriteFault::SyncFolder);
    messages_.shown.clear();
    EXPECT_TRUE(tree_->SaveTree(folder_, false));
    EXPECT_TRUE(messages_.shown.empty());
    EXPECT_EQ(ReadUtf8("PTREE.DAT"), "p2\t0\r\n");

    // One file fails, the next ones are still written, and the save says it failed.
    tree_->RenameFolder(Folder(0, 1), "w3");
    tree_->RenameFolder(Folder(6, 1), "p3");
    tree_->RenameFolder(Folder(7, 1), "h3");
    plat::SetSafeWriteFaultForTest(plat::SafeWriteFault::None);
    g_opens = 0;
    g_failOpen = 1;
    plat::SetSafeWriteStepHookForTest(&FailNthOpen);
    EXPECT_FALSE(tree_->SaveTree(folder_, false));
    plat::SetSafeWriteStepHookForTest(nullptr);
    EXPECT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(ReadUtf8("STREE.DAT"), "w2\t0\r\n");
    EXPECT_EQ(ReadUtf8("PTREE.DAT"), "p3\t0\r\n");
    EXPECT_EQ(ReadUtf8("HTREE.DAT"), "h3\t0\r\n");
}

TEST_F(FolderTreeTest, SavesOnlyDirtyFilesUnlessForcedAndAReloadMarksAll) {
    // Never built: an unforced save writes nothing.
    EXPECT_TRUE(tree_->SaveTree(folder_, false));
    EXPECT_FALSE(fs::exists(Path("STREE.DAT")));

    tree_->BuildTree(folder_, false);  // no files: only the fixed folders
    EXPECT_EQ(tree_->FolderCount(0), 1);
    EXPECT_TRUE(tree_->SaveTree(folder_, false));
    EXPECT_FALSE(fs::exists(Path("STREE.DAT")));
    tree_->CreateFolder(tree_->Root(7));
    EXPECT_TRUE(tree_->SaveTree(folder_, false));
    EXPECT_FALSE(fs::exists(Path("STREE.DAT")));
    EXPECT_EQ(ReadUtf8("HTREE.DAT"), "新しいフォルダ\t0\r\n");

    // The import reloads from its folder, and the next save writes all three files into the
    // data folder; an import folder without files gives empty ones.
    const std::string import = home_.Path("import");
    fs::create_directories(import);
    testenv::WriteFileBytes(import + "/STREE.DAT", "i1\t0\r\ni2\t0\r\n");
    tree_->BuildTree(import, true);
    for (int file = 0; file < CFolderTree::kTreeFiles; ++file)
        EXPECT_TRUE(tree_->IsDirty(CFolderTree::TreeFile(file)));
    EXPECT_TRUE(tree_->SaveTree(folder_, false));
    EXPECT_EQ(ReadUtf8("STREE.DAT"), "i1\t0\r\ni2\t0\r\n");
    EXPECT_EQ(ReadUtf8("PTREE.DAT"), "");
    EXPECT_EQ(ReadUtf8("HTREE.DAT"), "");
    EXPECT_EQ(ReadUtf8("HTREE.BAK"), "新しいフォルダ\t0\r\n");
    EXPECT_TRUE(messages_.shown.empty());

    // The export writes every file into its folder, dirty or not.
    const std::string exportFolder = home_.Path("export");
    fs::create_directories(exportFolder);
    EXPECT_TRUE(tree_->SaveTree(exportFolder, true));
    EXPECT_EQ(testenv::ReadFileBytes(exportFolder + "/STREE.DAT"), "i1\t0\r\ni2\t0\r\n");
    EXPECT_TRUE(fs::exists(exportFolder + "/PTREE.DAT"));
    // No folder to save into: each file fails and is reported.
    EXPECT_FALSE(tree_->SaveTree("", true));
    EXPECT_EQ(messages_.shown.size(), 3u);
}

TEST_F(FolderTreeTest, SelectionAndNavigation) {
    Build({"w1", "w2"}, {}, {});
    CFolderTree::Selection s = tree_->OnFolderSelected(tree_->Root(0));
    EXPECT_TRUE(s.show);
    EXPECT_TRUE(s.kindChanged);
    EXPECT_EQ(tree_->CurrentKind(), 0);
    EXPECT_EQ(tree_->CurrentFolderNumber(), 0);
    // The shown folder again: nothing.
    s = tree_->OnFolderSelected(tree_->Root(0));
    EXPECT_FALSE(s.show);
    s = tree_->OnFolderSelected(Folder(0, 2));
    EXPECT_TRUE(s.show);
    EXPECT_FALSE(s.kindChanged);
    EXPECT_EQ(tree_->Remembered(0), Folder(0, 2));
    EXPECT_FALSE(tree_->OnFolderSelected(nullptr).show);

    // Within the kind's list, nothing past either end.
    EXPECT_TRUE(tree_->IsLastFolder());
    EXPECT_FALSE(tree_->IsFirstFolder());
    EXPECT_EQ(tree_->SelectNextFolder(), nullptr);
    EXPECT_EQ(tree_->SelectPrevFolder(), Folder(0, 1));
    tree_->OnFolderSelected(tree_->Root(0));
    EXPECT_TRUE(tree_->IsFirstFolder());
    EXPECT_EQ(tree_->SelectPrevFolder(), nullptr);
    EXPECT_EQ(tree_->SelectNextFolder(), Folder(0, 1));
    // Market groups are walked in list order: the groups first, then the sectors.
    tree_->OnFolderSelected(Folder(2, 12));
    EXPECT_EQ(tree_->SelectNextFolder(), Folder(2, 13));

    // Kinds in display order 0, 8, 9, 1, 5, 6, 7, 2, 3, 4, each at its remembered folder.
    tree_->OnFolderSelected(Folder(0, 1));
    EXPECT_EQ(tree_->SelectPrevKind(), nullptr);
    EXPECT_EQ(tree_->SelectNextKind(), tree_->Root(8));
    tree_->OnFolderSelected(Folder(8, 2));
    EXPECT_EQ(tree_->SelectPrevKind(), Folder(0, 1));
    tree_->OnFolderSelected(tree_->Root(6));
    EXPECT_EQ(tree_->SelectNextKind(), tree_->Root(7));
    EXPECT_EQ(tree_->SelectPrevKind(), tree_->Root(5));
    tree_->OnFolderSelected(tree_->Root(4));
    EXPECT_EQ(tree_->SelectNextKind(), nullptr);
    EXPECT_EQ(tree_->SelectPrevKind(), Folder(3, 0));
    tree_->OnFolderSelected(Folder(2, 20));
    EXPECT_EQ(tree_->SelectNextKind(), tree_->Root(3));
    EXPECT_EQ(tree_->SelectPrevKind(), tree_->Root(7));

    // While the find pane shows, all of it is off.
    tree_->SetFindShown(true);
    EXPECT_EQ(tree_->SelectNextFolder(), nullptr);
    EXPECT_EQ(tree_->SelectPrevFolder(), nullptr);
    EXPECT_EQ(tree_->SelectNextKind(), nullptr);
    EXPECT_EQ(tree_->SelectPrevKind(), nullptr);
    EXPECT_FALSE(tree_->IsFirstFolder());
    EXPECT_FALSE(tree_->IsLastFolder());
}

TEST_F(FolderTreeTest, ShowFindAndShowTree) {
    Build({}, {}, {});
    CQuote stockRow;
    stockRow.stock = Stock("7203");
    CQuote summary;
    summary.flags = RowFlag::kSumOpen;
    summary.stock = Stock("7203");
    CQuote placeholder;
    placeholder.flags = RowFlag::kPlaceholder | RowFlag::kPosition;
    placeholder.stock = Stock("7203");

    EXPECT_FALSE(ShowTree(*tree_));  // the tree shows: nothing
    // A summary row: the pane switches, no stock, the focus goes into the find view.
    ShowFindSteps steps = ShowFind(*tree_, &summary);
    EXPECT_TRUE(steps.switchToFind);
    EXPECT_EQ(steps.stock, nullptr);
    EXPECT_TRUE(steps.focusFind);
    EXPECT_TRUE(tree_->IsFindShown());
    // Again while shown: no switch (the results folder is not reselected); the stock is
    // handed over, and the focus stays.
    steps = ShowFind(*tree_, &stockRow);
    EXPECT_FALSE(steps.switchToFind);
    EXPECT_EQ(steps.stock, Stock("7203"));
    EXPECT_FALSE(steps.focusFind);
    EXPECT_EQ(ShowFind(*tree_, &placeholder).stock, nullptr);
    EXPECT_EQ(ShowFind(*tree_, nullptr).stock, nullptr);

    EXPECT_TRUE(ShowTree(*tree_));
    EXPECT_FALSE(tree_->IsFindShown());
    EXPECT_FALSE(ShowTree(*tree_));
    EXPECT_TRUE(ShowFind(*tree_, &stockRow).switchToFind);
}

TEST_F(FolderTreeTest, ShowStockChoosesTheFolder) {
    Build({"w1", "w2"}, {}, {});
    std::vector<CTreeFolder*> selected;
    bool rowThere = false;
    const auto run = [&](CStock* stock) {
        selected.clear();
        tree_->ShowStock(
            stock,
            [&](CTreeFolder* f) {
                selected.push_back(f);
                tree_->OnFolderSelected(f);
            },
            [&](CStock*) { return rowThere; });
    };
    ASSERT_NE(select_.AddCode(2, "7203"), nullptr);

    // On the watch list: its watch folder, unless a market folder is shown.
    tree_->OnFolderSelected(tree_->Root(8));
    run(Stock("7203"));
    EXPECT_EQ(selected, (std::vector<CTreeFolder*>{Folder(0, 2)}));
    tree_->OnFolderSelected(Folder(2, 3));
    rowThere = true;
    run(Stock("7203"));
    EXPECT_EQ(selected, (std::vector<CTreeFolder*>{Folder(2, 3)}));

    // Not listed in the remembered folder: its sector folder under 全市場.
    rowThere = false;
    tree_->OnFolderSelected(Folder(1, 4));
    run(Stock("6758"));  // sector 16
    EXPECT_EQ(selected, (std::vector<CTreeFolder*>{Folder(1, 4), Folder(2, 13 + 16)}));

    // Index, world index and delisted stocks have their market groups.
    const struct {
        int sector, market, group;
    } markets[] = {{38, 0, 1}, {39, 15, 2}, {5, 16, 12}, {5, 17, 12}};
    for (const auto& m : markets) {
        CStock stock;
        stock.sector = m.sector;
        stock.market = m.market;
        tree_->OnFolderSelected(Folder(4, 1));
        run(&stock);
        ASSERT_EQ(selected.size(), 2u);
        EXPECT_EQ(selected[1], Folder(2, m.group)) << m.sector << "/" << m.market;
    }
}
