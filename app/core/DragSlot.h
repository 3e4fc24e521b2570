// The one drag in progress inside this process. Drag data that leaves the source carries only
// a random token; the rows, folder or stocks being dragged stay here, so a drop never reads a
// pointer out of data that another program could have offered under the same format name.
// A drop is accepted only while the drag that made its token is still live and of the kind
// the target asks for.
//
// Threads: the UI thread starts, reads and ends drags; the slot is guarded all the same so a
// stray call from elsewhere cannot tear it.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CQuote;
class CStock;

// The private drag formats, by the names the program has always registered.
enum class DragKind { kQuote, kFolder, kDialog };
const char* DragFormatName(DragKind kind);

struct DragPayload {
    std::vector<CQuote*> rows;  // kQuote: row records dragged from the stock list
    int folderKind = -1;        // kFolder: the dragged tree folder
    int folderNumber = -1;
    std::vector<CStock*> stocks;  // kDialog: stocks dragged out of the notified-stocks window
};

class CDragSlot {
public:
    // Starts a drag, replacing any earlier one; returns the token to put in the drag data
    // (32 hex digits from the system's random source).
    std::string Begin(DragKind kind, DragPayload payload);
    // The live drag's payload when `token` is its token and `kind` its kind; else nothing.
    std::optional<DragPayload> Accept(DragKind kind, std::string_view token) const;
    // The live drag's payload when it is of `kind`, without its token: what a target shows
    // while the pointer moves over it (GTK gives the data only at the drop). The drop itself
    // goes through Accept.
    std::optional<DragPayload> Peek(DragKind kind) const;
    // Ends the drag of `token` (a stale token leaves a newer drag alone).
    void End(std::string_view token);
    bool Live() const;

private:
    mutable std::mutex mutex_;
    std::string token_;  // empty: no drag
    DragKind kind_ = DragKind::kQuote;
    DragPayload payload_;
};

// The process's slot (set up at start-up).
CDragSlot& TheDragSlot();
