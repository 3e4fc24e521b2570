// The notified-stocks window's model: the stocks whose notification signals fired (the hit
// list), the rows it lists of them with their icons and texts, the display-once, pop-up and
// sound options of Option\Alarm, the program-wide sort state, and the closing mark (bit 0x8000,
// already shown) that the display-once option reads.
//
// Contract: Update keeps the stocks with any of the signal bits 0x7f and refills the rows from
// them; mode 1 lists every hit and always shows the window, mode 0 (after an update) leaves out
// the stocks already shown while display-once is on, and shows only with hits and pop-up on.
// Every refill forgets the sort state; an Update that shows the window sorts by the turnover
// ratio, largest first. The sort is a strict weak order, stable for equal keys.
//
// Threads: UI thread only. The rows' texts and the sort read stock records: Refill and Sort
// take the universe's record lock shared (nothing is written under it); the signal words are
// atomic and marked without the lock.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CRegData;
class CStock;
class ITextMeasurer;
namespace plat {
class RecordLock;
}

namespace extract {
// Controls of the window.
constexpr int kList = 1079;
constexpr int kDisplayOnce = 1040;
constexpr int kStatus = 1108;
constexpr int kAlarmOptions = 1410;
constexpr int kCheckWatch = 1399;
constexpr int kCheckAll = 1400;
constexpr int kReset = 1401;
constexpr int kColumnCount = 10;
// The list-column table's rows marked for this window, in table order.
const std::array<int, kColumnCount>& Columns();
// A column's width: Window\ListView\Width of its key, by default its sample's width plus 28.
int ColumnWidth(CRegData& settings, int position, const ITextMeasurer& measurer);

// The row icon of a stock by its change and change ratio (1/10 000); colour set 1 takes the
// second set of the arrow icons.
int RowIcon(int change, int changeRatio, int volume, bool equity, int colorSet);

// What a row sorts by at a column position: its code, the column's value, and for Trade and
// Change whether its code lies above "9Y9Y". The code views the record's text: use the key
// while the record lives.
struct SortKey {
    std::string_view code;
    int64_t value = 0;
    bool outside = false;
};
SortKey MakeSortKey(const CStock& stock, int position);
// <0 when a lists before b at the position's column and direction, 0 for equal keys. Codes
// above "9Y9Y" have no comparable price or change: by Trade and Change they go after the others
// in both directions, among themselves by code.
int CompareSortKeys(const SortKey& a, const SortKey& b, int position, int direction);
int CompareRows(const CStock& a, const CStock& b, int position, int direction);
}  // namespace extract

// One listed stock. The row stands for its stock alone (what a drag or a focus change hands on),
// so it holds the stock itself rather than a row record of its own.
struct ExtractRow {
    CStock* stock = nullptr;  // not owned
    int icon = 2;
    bool bold = false;  // held or watched: bold when the painter's bold style is on
    std::array<std::string, extract::kColumnCount> texts;
};

class CExtractModel {
public:
    CExtractModel(CRegData& settings, plat::RecordLock& lock);
    CExtractModel(const CExtractModel&) = delete;
    CExtractModel& operator=(const CExtractModel&) = delete;

    // Option\Alarm OnceMode, Popup and Sound again (each by default 1). No refill.
    void LoadSettings();
    bool DisplayOnce() const { return displayOnce_; }
    bool Popup() const { return popup_; }
    bool Sound() const { return sound_; }

    struct UpdateResult {
        int count = 0;
        bool playSound = false;
        bool show = false;  // move to Window\Extract, show, raise: the rows are sorted already
    };
    UpdateResult Update(const std::vector<CStock*>& stocks, int mode);
    // The rows again from the hit list; skipSeen leaves out stocks marked shown. The number of
    // rows.
    int Refill(bool skipSeen);
    // Refill by the display-once option (the colour-set and bold changes).
    int RefillOnce() { return Refill(displayOnce_); }
    // The check box: the option stored in OnceMode, then the rows again.
    void SetDisplayOnce(bool on);

    // The sort state shared by every window of the program: column position -1 (none) to 9,
    // direction 1 or -1.
    static int SortColumn();
    static int SortDirection();
    static void SetSortState(int position, int direction);
    // The same column again reverses it; another one sorts by that column, direction 1.
    void ColumnClick(int position);
    void Sort();

    // Closing: every stock of the hit list is marked as shown.
    void MarkShown();

    const std::vector<CStock*>& Hits() const { return hits_; }
    int RowCount() const { return static_cast<int>(rows_.size()); }
    const ExtractRow& Row(int index) const { return *rows_[static_cast<size_t>(index)]; }
    CStock* StockOf(int row) const;
    // "%d 銘柄ヒットしました" of the last refill.
    const std::string& StatusText() const { return status_; }

private:
    void FillRow(ExtractRow& row, CStock* stock, int colorSet);

    CRegData& settings_;
    plat::RecordLock& lock_;
    bool displayOnce_ = false;
    bool popup_ = true;
    bool sound_ = true;
    std::vector<CStock*> hits_;  // not owned: the universe's records
    std::vector<std::unique_ptr<ExtractRow>> rows_;
    std::string status_;
};
