// The lines of the user's list files: SLIST.DAT (watch list), PLIST.DAT (portfolio) and
// HLIST.DAT (account history). Each line is tab-separated numbers and texts ending in a memo.
// The parsers take one decoded line (UTF-8, without its line end), read it field by field
// with bounds, and also accept the shorter lines written by older versions. A line they
// cannot read is refused as a whole, so that the loader can skip it and keep the file.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Cp932.h"
#include "platform/TextFile.h"

namespace listfile {

// The memo text written for a row without memo.
inline constexpr const char* kNoMemo = "なし";
// A snapshot that follows the default fee plan ("undecided").
inline constexpr const char* kUndecidedPlan = "未定";
// Memos are at most this many CP932 bytes.
inline constexpr size_t kMemoBytes = 127;
// Longest line the loaders read, in file bytes. A valid line is far shorter: numbers, two plan
// names of at most 31 bytes and a memo of at most 127 bytes.
inline constexpr size_t kMaxLineBytes = 4096;

// The memo field of a line: the text after its last tab, cut to kMemoBytes on a whole
// character. A line without a tab has an empty memo.
std::string MemoField(std::string_view line);
// The memo as written: kNoMemo for none; tabs and line breaks become blanks so that a memo
// can never split a record.
std::string MemoText(std::string_view memo);

// True for a code of exactly `length` CP932 bytes holding no blank, tab or control byte.
bool IsCodeOfLength(std::string_view code, size_t length);

// ---- SLIST.DAT ----
struct WatchRecord {
    std::string code;
    int folder = 0;
    int lowerTarget = 0;  // whole yen for ordinary codes, hundredths for others; 0 = none
    int upperTarget = 0;
    int year = 0, month = 0, day = 0;  // base date; 0, 0, 0 = today (older lines)
    int basePrice = 0;
    std::string memo;  // the memo field as read (kNoMemo = leave the stock's memo alone)
    bool oldForm = false;

    bool operator==(const WatchRecord&) const = default;
};
bool ParseWatchLine(std::string_view line, WatchRecord& out);
// memo: the stock's memo, empty when it has none.
std::string FormatWatchLine(const WatchRecord& rec);

// ---- PLIST.DAT ----
struct FolioRecord {
    std::string code;
    int folder = 0;
    int kind = 0;       // 1 cash buy, 2 margin buy, 3 margin sell, 4 settled
    int buyPrice = 0;   // tenths of a yen (a whole-yen line is converted when read)
    int sellPrice = 0;  // tenths of a yen
    int shares = 0;
    int taxType = 7;
    // Buy snapshot; buyJotoZei is not in older lines (oldForm).
    int buySyohiZei = 0, buyJotoZei = 0, buyTorihikiZei = 0;
    std::string buyPlan;
    int buyFixedFlag = 0, buyFixedFee = 0;
    // Sell snapshot; sellGainsRate is JotoZei or JotoZei2 by tax type (see the documents).
    int sellSyohiZei = 0, sellGainsRate = 0, sellTorihikiZei = 0;
    std::string sellPlan;
    int sellFixedFlag = 0, sellFixedFee = 0;
    int buyYear = 0, buyMonth = 0, buyDay = 0;
    int sellYear = 0, sellMonth = 0, sellDay = 0;
    int takeProfit = 0;  // tenths of a yen
    int stopLoss = 0;
    std::string memo;  // as read
    // Older 19-field lines carry the sell snapshot's JotoZei on its own; -1 when not given.
    int oldSellJotoZei = -1;
    bool oldForm = false;

    bool operator==(const FolioRecord&) const = default;
};
bool ParseFolioLine(std::string_view line, FolioRecord& out);
// Always writes the 28-field form with the price marker 10.
std::string FormatFolioLine(const FolioRecord& rec);

// ---- HLIST.DAT ----
struct HistRecord {
    std::string code;  // 4 characters, or "0" for a cash entry
    int folder = 0;
    int year = 0, month = 0, day = 0;
    int kind = 0;
    int amount = 0;  // signed yen
    int shares = 0;
    std::string memo;  // as read
    bool oldForm = false;

    bool operator==(const HistRecord&) const = default;
};
bool ParseHistLine(std::string_view line, HistRecord& out);
std::string FormatHistLine(const HistRecord& rec);

}  // namespace listfile

namespace listfile {

// Reads a data file that the program rewrites safely (CP932), restoring it when a save had
// stopped between its renames (plat::ReadSavedTextFile; lineOk judges the lines of the work
// file); the user is then told once which file it came from.
plat::SavedFileContent ReadSavedFile(const std::string& path, size_t maxLineBytes,
                                     const std::function<bool(std::string_view)>& lineOk);

// Reads a list file (CP932, CRLF or LF) line by line into parse, through ReadSavedFile with
// check (parse without its effects) as the judge of a work file. Lines that cannot be read
// (over-long, not CP932, or refused by parse) are skipped; when there were any the user is
// told once and the file as it was read is kept beside it as NAME.ERR, so that the next save
// loses nothing. False when the file is missing or cannot be read.
bool LoadListFile(const std::string& path, const std::function<bool(std::string_view)>& check,
                  const std::function<bool(std::string_view)>& parse);

// Rewrites a list file safely with the given bytes (CP932 lines, each ending in CRLF). On any
// failure the old file and its .BAK stay as they were, the user is told, and the result is
// false.
bool SaveListBytes(const std::string& path, std::string&& bytes);

// A list file's lines as its last save wrote them (CP932, each with its CRLF), beside the
// record each was formatted from, so that a save formats and converts only the records that
// differ. A record is compared whole with the one its line was made from, so a reused line is
// always the line formatting the record gives: the bytes are those of a save that formats
// every row, whichever way a row was changed.
// Reuse follows the file's order: an edited, added or removed row costs its own line; rows
// that moved (a sort) are formatted again.
// Threads: saves of one list are serialized by its own lock.
template <class Record, std::string (*Format)(const Record&)>
class SavedLines {
public:
    // Saves one line per row into path (SaveListBytes). fill(row, rec) sets every field of
    // rec from the row (rec holds the previous row's fields) and returns false for a row the
    // file does not hold.
    template <class Rows, class Fill>
    bool Save(const std::string& path, const Rows& rows, Fill&& fill) {
        std::lock_guard<std::mutex> lock(mutex_);
        std::string bytes;
        bytes.reserve(lastBytes_);
        current_.clear();
        current_.reserve(rows.size());
        size_t cursor = 0;  // the previous save's line where this one stands
        Record rec;
        for (const auto& row : rows) {
            if (!fill(row, rec)) continue;
            if (cursor < previous_.size() && previous_[cursor]->rec == rec) {
                current_.push_back(std::move(previous_[cursor++]));
            } else if (cursor + 1 < previous_.size() && previous_[cursor + 1]->rec == rec) {
                // The row at the cursor was changed or removed.
                current_.push_back(std::move(previous_[cursor + 1]));
                cursor += 2;
            } else {
                // A changed or an added row: the cursor stays for the rows after it.
                std::string line = plat::Utf8ToCp932(Format(rec));
                line += "\r\n";
                current_.push_back(std::make_unique<Line>(Line{rec, std::move(line)}));
            }
            bytes += current_.back()->bytes;
        }
        previous_.swap(current_);
        current_.clear();
        lastBytes_ = bytes.size();
        return SaveListBytes(path, std::move(bytes));
    }

    // The next save formats every line.
    void Forget() {
        std::lock_guard<std::mutex> lock(mutex_);
        previous_.clear();
    }

private:
    struct Line {
        Record rec;
        std::string bytes;
    };
    std::mutex mutex_;
    // Held by pointer so that a save moves pointers, not records.
    std::vector<std::unique_ptr<Line>> previous_;  // the last save's lines, in file order
    std::vector<std::unique_ptr<Line>> current_;   // kept for its capacity
    size_t lastBytes_ = 0;
};

using SavedWatchLines = SavedLines<WatchRecord, FormatWatchLine>;
using SavedFolioLines = SavedLines<FolioRecord, FormatFolioLine>;
using SavedHistLines = SavedLines<HistRecord, FormatHistLine>;

// The number a folder gets when folder `from` moves to position `to` of the tree.
int MovedFolderNumber(int folder, int from, int to);

}  // namespace listfile
