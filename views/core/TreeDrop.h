// Drops onto the folder tree: list rows, rows of the notified-stocks window, and the tree's own
// user folders. What a drop may do (GetDropEffect) and does (Drop and its three branches) is
// decided here against the tree model and a small document interface; the window only finds
// the folder under the pointer and takes the live drag from the drag slot.
//
// A drag carries a token, never a pointer: the rows or the folder stay in the drag slot of the
// process, with the source that started the drag (the focus window is no guide during a drag).
// A dropped token that is not the live drag's (a stale drag, another process's) is ignored.
//
// Threads: UI thread only.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class CFolderTree;
class CQuote;
struct CTreeFolder;

enum DropEffect { kDropNone = 0, kDropCopy = 1, kDropMove = 2 };

enum class DragSource {
    kNone,
    kFolder,      // a user folder of the tree ("VelmarClipFormatFolder")
    kListRows,    // rows of the stock list ("VelmarClipFormatQuote")
    kDialogRows,  // rows of the notified-stocks window ("VelmarClipFormatDialog")
};

// The live drag as the drag slot holds it.
struct LiveDrag {
    uint64_t token = 0;  // 0: no drag is live
    DragSource source = DragSource::kNone;
    std::vector<CQuote*> rows;  // the list's or the window's rows
    int folderKind = -1;        // the dragged folder
    int folderNumber = -1;
};

// What the drops ask of the document (CQuoDoc's operations of the same names).
class IDropDocument {
public:
    virtual ~IDropDocument() = default;
    virtual void AddItemsToWatchFolder(int folder, const std::vector<CQuote*>& rows) = 0;
    virtual void MoveWatchRows(int folder, const std::vector<CQuote*>& rows) = 0;
    virtual void MoveFolioRows(int folder, const std::vector<CQuote*>& rows) = 0;
    virtual void MoveHistoryRows(int folder, const std::vector<CQuote*>& rows) = 0;
    virtual void DoAddFolioDialog(int folder, CQuote* row) = 0;
    virtual void DoAddHistDialog(int folder, CQuote* row) = 0;
};

// The interface over any document with those operations (the program's CQuoDoc).
template <class Doc>
class DropDocumentOf : public IDropDocument {
public:
    explicit DropDocumentOf(Doc& doc) : doc_(doc) {}
    void AddItemsToWatchFolder(int f, const std::vector<CQuote*>& rows) override {
        doc_.AddItemsToWatchFolder(f, rows);
    }
    void MoveWatchRows(int f, const std::vector<CQuote*>& rows) override {
        doc_.MoveWatchRows(f, rows);
    }
    void MoveFolioRows(int f, const std::vector<CQuote*>& rows) override {
        doc_.MoveFolioRows(f, rows);
    }
    void MoveHistoryRows(int f, const std::vector<CQuote*>& rows) override {
        doc_.MoveHistoryRows(f, rows);
    }
    void DoAddFolioDialog(int f, CQuote* row) override { doc_.DoAddFolioDialog(f, row); }
    void DoAddHistDialog(int f, CQuote* row) override { doc_.DoAddHistDialog(f, row); }

private:
    Doc& doc_;
};

// The effect of dropping on target (null: the pointer is on no folder) while the tree shows
// its current kind: a folder (dragged) moves within its kind, not onto itself nor onto the
// folder just before it; rows are refused on the folder they are shown from (the accounts
// excepted), else by the table of target and shown kinds; ctrl turns a watch-row move into a
// copy.
int GetDropEffect(const CFolderTree& tree, const CTreeFolder* target, DragSource source,
                  const CTreeFolder* dragged, bool ctrl);

// Drag over: the effect for the drag whose token the data carries; none for a stale token.
int DragOverEffect(const CFolderTree& tree, const CTreeFolder* target, uint64_t droppedToken,
                   const LiveDrag& live, bool ctrl);

// The drop: when the token is the live drag's and the effect is not none, the branch of the
// drag's source runs. Returns the effect (none when nothing was done).
int Drop(CFolderTree& tree, IDropDocument& doc, CTreeFolder* target, uint64_t droppedToken,
         const LiveDrag& live, bool ctrl);

// The branches, by source. Rows of the list: copied into or moved between watch folders,
// moved between portfolio or account folders, or from the portfolio into the trade-add dialog
// of an account. Rows of the notified-stocks window: copied into a watch folder, or into the
// portfolio-add or trade-add dialog with the first row. A folder: MoveFolder within its kind.
void DropRows(const CFolderTree& tree, IDropDocument& doc, const CTreeFolder* target,
              const std::vector<CQuote*>& rows, bool ctrl);
void DropDialogRows(IDropDocument& doc, const CTreeFolder* target,
                    const std::vector<CQuote*>& rows);
bool DropFolder(CFolderTree& tree, CTreeFolder* target, CTreeFolder* dragged);

// Auto-scroll while a drag rests near the tree's edge: inside the outer kBand pixels of the
// client area the tree scrolls one line toward that edge, the first step kStep after the
// pointer entered the band and then at most one step per kStep. GTK sends no drag motion
// while the pointer rests, so the window calls Step from a timer as well as on motion.
class CTreeAutoScroll {
public:
    using TimePoint = std::chrono::steady_clock::time_point;
    using Clock = std::function<TimePoint()>;
    static constexpr int kBand = 12;
    static constexpr std::chrono::milliseconds kStep{151};

    explicit CTreeAutoScroll(Clock clock = &std::chrono::steady_clock::now)
        : clock_(std::move(clock)) {}

    struct Lines {
        int dx = 0;  // -1 one line left, +1 right
        int dy = 0;  // -1 one line up, +1 down
    };
    // The point in client coordinates of a client area of width x height.
    Lines Step(int x, int y, int width, int height);
    // The drag left or ended.
    void Reset() { last_.reset(); }

private:
    Clock clock_;
    std::optional<TimePoint> last_;  // the last step; none while outside the band
};
