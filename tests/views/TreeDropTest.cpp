// Drops onto the tree: the effect table, what each drop asks of the document, the drag token,
// and the auto-scroll's timing.
#include "views/core/TreeDrop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/lists/Quote.h"
#include "doc/FolderTree.h"
#include "support/TestEnv.h"

using namespace std::chrono_literals;

namespace {

// Checks where a drag onto the folder tree may land and what the drop then does. The recording
// document turns requests into lines of text and the fixture builds a tree from three small folder
// files, so a test picks the shown folder, drops onto another and compares the returned effect and
// the recorded lines. A folder drag changes the tree itself and asks nothing of the document. The
// drag's token must match the live drag before a drop counts. The auto-scroll is tested apart from
// the tree, on a clock the test moves by hand.
class RecordingDocument : public IDropDocument {
public:
    void AddItemsToWatchFolder(int f, const std::vector<CQuote*>& rows) override {
        Record("add", f, rows);
    }
    void MoveWatchRows(int f, const std::vector<CQuote*>& rows) override {
        Record("moveWatch", f, rows);
    }
    void MoveFolioRows(int f, const std::vector<CQuote*>& rows) override {
        Record("moveFolio", f, rows);
    }
    void MoveHistoryRows(int f, const std::vector<CQuote*>& rows) override {
        Record("moveHist", f, rows);
    }
    // The one row goes through the same list form, so a null row is recorded as " -" and not as an
    // empty list.
    void DoAddFolioDialog(int f, CQuote* row) override { Record("folioDialog", f, {row}); }
    void DoAddHistDialog(int f, CQuote* row) override { Record("histDialog", f, {row}); }

    // Joins the request, the folder number and the row codes in the order given: "add", 2 and the
    // rows 7203 and 6758 give "add 2 7203 6758". The order of the rows is therefore part of what
    // the tests compare.
    void Record(const std::string& what, int folder, const std::vector<CQuote*>& rows) {
        std::string text = what + " " + std::to_string(folder);
        for (const CQuote* r : rows) text += r ? " " + r->code : " -";
        calls.push_back(text);
    }
    // Only grows; a test that checks several drops clears it in between.
    std::vector<std::string> calls;
};

class TreeDropTest : public testenv::TempHomeTest {
protected:
    // The files must be written before BuildTree. Folders count from 1 in line order and 0 is the
    // root of the kind, so w3 is folder 3 of kind 0.
    void SetUp() override {
        testenv::WriteFileBytes(home_.Path("STREE.DAT"), "w1\t0\r\nw2\t0\r\nw3\t0\r\n");
        testenv::WriteFileBytes(home_.Path("PTREE.DAT"), "p1\t0\r\np2\t0\r\n");
        testenv::WriteFileBytes(home_.Path("HTREE.DAT"), "h1\t0\r\nh2\t0\r\n");
        tree_.BuildTree(home_.Root(), false);
        rowA_.code = "7203";
        rowB_.code = "6758";
    }
    CTreeFolder* F(int kind, int number) { return tree_.FindFolder(kind, number); }
    // The tree shows this folder.
    void Show(int kind, int number) { tree_.OnFolderSelected(F(kind, number)); }

    CFolderTree tree_;  // no universe: markets have their 12 groups only
    RecordingDocument doc_;
    CQuote rowA_, rowB_;
};

}  // namespace

// A dragged folder lands right behind its target, which explains the zeros: folder 3 onto folder
// 2, or folder 1 onto the root, would leave the order as it is. Folder 3 onto the root does move,
// to the first place.
TEST_F(TreeDropTest, EffectTable) {
    const auto L = DragSource::kListRows;
    const auto D = DragSource::kDialogRows;
    const auto Fo = DragSource::kFolder;
    const struct {
        const char* name;
        DragSource source;
        int shownKind, shownNumber;  // the folder the list shows (and the dragged one)
        // The kinds as the case names use them: 0 watch, 1 alert, 2 market, 3 ranking, 4 memo, 5
        // asset, 6 portfolio, 7 account history, 8 sticky note, 9 search.
        int kind, number;            // the target; -1: on no folder
        bool ctrl;
        // 0 refuses the drop, 1 is a copy and 2 a move.
        int effect;
    } cases[] = {
        {"folder onto an earlier one", Fo, 0, 3, 0, 1, false, 2},
        {"folder onto the one just before it", Fo, 0, 3, 0, 2, false, 0},
        {"folder onto itself", Fo, 0, 3, 0, 3, false, 0},
        {"folder onto a later one", Fo, 0, 1, 0, 3, false, 2},
        {"folder onto the root", Fo, 0, 3, 0, 0, false, 2},
        {"first folder onto the root", Fo, 0, 1, 0, 0, false, 0},
        {"folder onto another kind", Fo, 0, 3, 6, 1, false, 0},
        {"a root is not dragged", Fo, 0, 0, 0, 2, false, 0},
        {"watch rows onto another watch folder", L, 0, 2, 0, 3, false, 2},
        {"watch rows with Ctrl", L, 0, 2, 0, 3, true, 1},
        {"watch rows onto their own folder", L, 0, 2, 0, 2, false, 0},
        {"watch rows onto the root", L, 0, 2, 0, 0, false, 2},
        {"ranking rows onto a watch folder", L, 3, 0, 0, 1, false, 1},
        {"alert rows", L, 1, 0, 0, 1, false, 1},
        {"market rows", L, 2, 4, 0, 1, true, 1},
        {"memo rows", L, 4, 0, 0, 1, false, 1},
        {"sticky-note rows", L, 8, 1, 0, 1, false, 1},
        {"search rows", L, 9, 0, 0, 1, false, 1},
        {"asset rows onto a watch folder", L, 5, 0, 0, 1, false, 0},
        {"portfolio rows onto a watch folder", L, 6, 1, 0, 1, false, 0},
        {"history rows onto a watch folder", L, 7, 1, 0, 1, false, 0},
        {"ranking rows onto a portfolio folder", L, 3, 0, 6, 1, false, 0},
        {"portfolio rows onto another portfolio folder", L, 6, 1, 6, 2, false, 2},
        {"portfolio rows onto their own folder", L, 6, 1, 6, 1, false, 0},
        {"portfolio rows onto an account", L, 6, 1, 7, 1, false, 1},
        {"history rows onto another account", L, 7, 1, 7, 2, false, 2},
        {"history rows onto their own account", L, 7, 1, 7, 1, false, 2},
        {"history rows onto a portfolio folder", L, 7, 1, 6, 1, false, 0},
        {"watch rows onto an account", L, 0, 1, 7, 1, false, 0},
        {"any rows onto a sticky note", L, 5, 0, 8, 2, false, 1},
        {"onto an alert folder", L, 0, 1, 1, 3, false, 0},
        {"onto a market folder", L, 0, 1, 2, 3, false, 0},
        {"onto a ranking folder", L, 0, 1, 3, 2, false, 0},
        {"onto a memo folder", L, 0, 1, 4, 1, false, 0},
        {"onto an asset folder", L, 6, 1, 5, 1, false, 0},
        {"onto the search results", L, 0, 1, 9, 0, false, 0},
        {"onto no folder", L, 0, 1, -1, 0, false, 0},
        {"window rows onto a watch folder", D, 2, 4, 0, 1, false, 1},
        {"window rows onto a portfolio folder", D, 2, 4, 6, 1, false, 0},
        {"window rows onto an account", D, 6, 1, 7, 2, false, 1},
        {"no drag", DragSource::kNone, 0, 1, 0, 2, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A tree of its own for the case, so that no selection carries over from the one before.
        CFolderTree tree;
        tree.BuildTree(home_.Root(), false);
        CTreeFolder* shown = tree.FindFolder(c.shownKind, c.shownNumber);
        ASSERT_NE(shown, nullptr);
        tree.OnFolderSelected(shown);
        CTreeFolder* target = c.kind < 0 ? nullptr : tree.FindFolder(c.kind, c.number);
        // A target missing from the tree would otherwise reach GetDropEffect as null and pass for
        // the "onto no folder" case.
        ASSERT_TRUE(c.kind < 0 || target);
        EXPECT_EQ(GetDropEffect(tree, target, c.source, shown, c.ctrl), c.effect);
    }
}

TEST_F(TreeDropTest, DropsAskTheDocument) {
    const std::vector<CQuote*> rows = {&rowA_, &rowB_};
    const auto L = DragSource::kListRows;
    const auto D = DragSource::kDialogRows;
    const struct {
        const char* name;
        DragSource source;
        int shownKind, shownNumber, kind, number;
        bool ctrl;
        // For window rows a 2 does not mean that rows move: the portfolio and trade dialogs open
        // all the same.
        int effect;
        // The dialog requests carry only the first of the two dragged rows, hence 7203 alone.
        std::vector<std::string> calls;
    } cases[] = {
        {"watch rows move", L, 0, 1, 0, 2, false, 2, {"moveWatch 2 7203 6758"}},
        {"watch rows copy with Ctrl", L, 0, 1, 0, 2, true, 1, {"add 2 7203 6758"}},
        {"market rows copy", L, 2, 3, 0, 3, false, 1, {"add 3 7203 6758"}},
        {"portfolio rows move", L, 6, 1, 6, 2, false, 2, {"moveFolio 2 7203 6758"}},
        {"portfolio rows open the trade dialog", L, 6, 1, 7, 2, false, 1, {"histDialog 2 7203"}},
        {"history rows move", L, 7, 1, 7, 2, false, 2, {"moveHist 2 7203 6758"}},
        {"history rows onto the accounts' root", L, 7, 1, 7, 0, false, 2, {"moveHist 0 7203 6758"}},
        {"rows on a sticky note: accepted, nothing done", L, 3, 5, 8, 1, false, 1, {}},
        {"refused: nothing done", L, 3, 5, 6, 1, false, 0, {}},
        {"window rows into a watch folder", D, 1, 2, 0, 1, false, 1, {"add 1 7203 6758"}},
        {"window rows into the portfolio dialog", D, 6, 2, 6, 1, false, 2, {"folioDialog 1 7203"}},
        {"window rows into the trade dialog", D, 7, 2, 7, 1, false, 2, {"histDialog 1 7203"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        doc_.calls.clear();
        Show(c.shownKind, c.shownNumber);
        // The token 7 is also the one handed to Drop below, so no case is refused as stale.
        const LiveDrag live{7, c.source, rows};
        EXPECT_EQ(Drop(tree_, doc_, F(c.kind, c.number), 7, live, c.ctrl), c.effect);
        EXPECT_EQ(doc_.calls, c.calls);
    }

    // A dialog drop without rows opens the dialog with nothing preselected.
    doc_.calls.clear();
    DropDialogRows(doc_, F(7, 2), {});
    DropDialogRows(doc_, F(2, 1), rows);
    DropDialogRows(doc_, nullptr, rows);
    // The single line also proves that the market folder and the null folder asked for nothing.
    EXPECT_EQ(doc_.calls, (std::vector<std::string>{"histDialog 2 -"}));
}

TEST_F(TreeDropTest, FolderDropMovesTheFolder) {
    Show(0, 3);
    LiveDrag live;
    live.token = 42;
    live.source = DragSource::kFolder;
    // The dragged folder is named by kind and number; no pointer to it is set in the live drag.
    live.folderKind = 0;
    live.folderNumber = 3;
    EXPECT_EQ(DragOverEffect(tree_, F(0, 1), 42, live, false), 2);
    EXPECT_EQ(Drop(tree_, doc_, F(0, 1), 42, live, false), 2);
    std::vector<std::string> names;
    for (const auto& f : *tree_.GetFolderList(0)) names.push_back(f->name);
    // The root is entry 0 of the list. w3 was dropped on w1 and stands right behind it, which
    // pushes w2 back.
    EXPECT_EQ(names, (std::vector<std::string>{"注目銘柄", "w1", "w3", "w2"}));
    EXPECT_TRUE(doc_.calls.empty());
    // Directly: only within one user kind.
    EXPECT_FALSE(DropFolder(tree_, F(6, 1), F(0, 1)));
    // The same kind is not enough: market folders cannot be reordered.
    EXPECT_FALSE(DropFolder(tree_, F(2, 1), F(2, 3)));
    EXPECT_FALSE(DropFolder(tree_, nullptr, F(0, 1)));
}

TEST_F(TreeDropTest, AStaleTokenIsIgnored) {
    Show(0, 1);
    const std::vector<CQuote*> rows = {&rowA_};
    const LiveDrag live{5, DragSource::kListRows, rows};
    EXPECT_EQ(DragOverEffect(tree_, F(0, 2), 4, live, false), 0);
    EXPECT_EQ(Drop(tree_, doc_, F(0, 2), 4, live, false), 0);
    // No live drag: whatever the data carries.
    const LiveDrag none;
    EXPECT_EQ(Drop(tree_, doc_, F(0, 2), 0, none, false), 0);
    // Both tokens are 0 here and the rows are still present, yet 0 stands for no drag and must not
    // count as a match.
    LiveDrag ended{0, DragSource::kListRows, rows};
    EXPECT_EQ(Drop(tree_, doc_, F(0, 2), 0, ended, false), 0);
    EXPECT_TRUE(doc_.calls.empty());
    // The same drag with its proper token succeeds, so the refusal with token 4 came from the
    // token alone.
    EXPECT_EQ(Drop(tree_, doc_, F(0, 2), 5, live, false), 2);
    EXPECT_EQ(doc_.calls, (std::vector<std::string>{"moveWatch 2 7203"}));
}

TEST(TreeAutoScroll, OneLinePerStepInTheBand) {
    std::chrono::steady_clock::time_point now{};
    // The clock reads the local variable by reference, so changing it moves the scroller's time.
    CTreeAutoScroll scroll([&] { return now; });
    const int w = 200, h = 300;
    // Sets the time to an absolute number of milliseconds, not a step forward, so the calls must
    // come in rising order.
    const auto at = [&](int ms, int x, int y) {
        now = std::chrono::steady_clock::time_point{} + std::chrono::milliseconds(ms);
        const CTreeAutoScroll::Lines lines = scroll.Step(x, y, w, h);
        return std::to_string(lines.dx) + "," + std::to_string(lines.dy);
    };
    // Entering the top band: the first line after 151 ms, then at most one per 151 ms.
    EXPECT_EQ(at(1000, 100, 5), "0,0");
    EXPECT_EQ(at(1150, 100, 5), "0,0");
    // The band is 12 pixels deep, 0 to 11, so 11 still counts. The 151 ms have passed exactly,
    // where 1150 was one short.
    EXPECT_EQ(at(1151, 100, 11), "0,-1");
    EXPECT_EQ(at(1200, 100, 0), "0,0");
    // The wait runs from the last line, at 1151, so this is 150 ms and still too early.
    EXPECT_EQ(at(1301, 100, 0), "0,0");
    EXPECT_EQ(at(1302, 100, 0), "0,-1");
    // Leaving the band starts over.
    EXPECT_EQ(at(1500, 100, 12), "0,0");
    EXPECT_EQ(at(1501, 100, 5), "0,0");
    EXPECT_EQ(at(1651, 100, 5), "0,0");
    EXPECT_EQ(at(1652, 100, 5), "0,-1");
    // Bottom, left, right and a corner.
    EXPECT_EQ(at(1900, 100, 150), "0,0");
    // The bottom band starts at 300 - 12 = 288. This step only starts the wait.
    EXPECT_EQ(at(2000, 100, 288), "0,0");
    EXPECT_EQ(at(2151, 100, 299), "0,1");
    // Going straight from one band to another keeps the timing: 151 ms after the last line the
    // next one follows, now to the left.
    EXPECT_EQ(at(2302, 0, 150), "-1,0");
    EXPECT_EQ(at(2453, 188, 150), "1,0");
    EXPECT_EQ(at(2604, 199, 299), "1,1");
    EXPECT_EQ(at(2755, 11, 11), "-1,-1");
    // Inside the inner rectangle or outside the client area: no band.
    EXPECT_EQ(at(3000, 187, 287), "0,0");
    EXPECT_EQ(at(3200, 5, 5), "0,0");
    EXPECT_EQ(at(3400, -1, 5), "0,0");
    // 400 ms after the entry at 3200 there is still no line, because the step outside at 3400
    // restarted the wait.
    EXPECT_EQ(at(3600, 5, 5), "0,0");
    scroll.Reset();
    // Without Reset, the 200 ms since 3600 would have been enough for a line.
    EXPECT_EQ(at(3800, 5, 5), "0,0");
    EXPECT_EQ(at(3951, 5, 5), "-1,-1");
}
