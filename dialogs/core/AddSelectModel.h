// The models of the two watch-list entry dialogs: one stock at a time with its targets and
// comment (CAddSelectModel, an entry loop), or every selected row of the stock list into one
// folder (CAddSelect2Model). Both show the watch-list folders as a tree and change data only
// through the document.
//
// Contract: a code that matches no stock, or no folder chosen, adds nothing and says nothing;
// an add clears the entry fields either way and keeps the chosen folder. Targets are passed to
// the document lower first, in yen. The universe is read under the record lock held shared;
// a lookup that may load a stored quote holds it exclusively. Texts are UTF-8. UI thread only.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "dialogs/core/FieldCheck.h"
#include "dialogs/core/TradeKit.h"

class CFolderTree;
class CQuoDoc;
class CQuote;
class CStock;

namespace addselect {
constexpr int kCode = CStockFinder::kCodeEdit;       // 1001
constexpr int kResults = CStockFinder::kResultList;  // 1079
constexpr int kBasePrice = 1224;
constexpr int kUpperTarget = 1152;
constexpr int kSetTargets = 1413;
constexpr int kLowerTarget = 1021;
constexpr int kMemo = 1104;
constexpr int kStatus = 1108;
constexpr int kAdd = 1002;
constexpr int kEnd = 1003;
constexpr int kFolderTree = 1324;

constexpr const char* kPrompt = "銘柄コード、または銘柄名を入力してください。";
constexpr const char* kAdded = "注目銘柄を追加しました。";
// Refusals, in the status text; what was typed stays to be corrected.
constexpr const char* kNoStock = "該当する銘柄がありません。";
constexpr const char* kAlreadyThere = "この銘柄はすでに追加先のフォルダにあります。";
constexpr const char* kNoFolder = "追加先のフォルダを選択してください。";
constexpr const char* kDelisted = "上場廃止銘柄";
constexpr size_t kCodeChars = 31;  // characters of 1001 an add looks up
}  // namespace addselect

// One item of the watch-folder tree: the first is the root, the others its children.
struct WatchFolderItem {
    int folder = 0;  // the folder's index in the watch list
    std::string name;
};
// The watch-list folders in list order, and the index among them of the tree's current
// watch-list folder (-1 when there is none).
std::vector<WatchFolderItem> WatchFolderItems(const CFolderTree* tree);
int CurrentWatchFolderItem(const CFolderTree* tree);

// The base price 504 shows for a stock: the notification base price when set, else the
// current price in the target unit (whole yen, half away from zero, for ordinary codes).
int AddSelectBasePrice(const CStock& stock);

class CAddSelectModel {
public:
    // `current` is the list's current row (null for none): its stock's code opens the dialog.
    CAddSelectModel(CQuoDoc& doc, const CFolderTree* tree, const CQuote* current);
    CAddSelectModel(const CAddSelectModel&) = delete;
    CAddSelectModel& operator=(const CAddSelectModel&) = delete;

    CDialogFields& Fields() { return fields_; }
    const CDialogFields& Fields() const { return fields_; }
    const std::string& Text(int id) const { return fields_.Text(id); }
    void SetText(int id, std::string text) { fields_.SetText(id, std::move(text)); }
    const std::vector<WatchFolderItem>& Folders() const { return folders_; }
    // The chosen item of the folder tree (-1 none).
    int FolderItem() const { return folderItem_; }
    void SelectFolderItem(int item);
    const std::vector<CStock*>& Results() const { return finder_.Results(); }
    // Set by an add: the window moves the focus to 1001.
    bool TakeFocusRequest();

    // ---- Handlers ----
    void OnCodeChange(std::string text);
    void OnResultClick(int row);
    void OnSetTargets();
    // Adds the stock of 1001 to the chosen folder; an unknown code, no folder or a stock the
    // folder holds already adds nothing and says why in 1108.
    void OnAdd();
    // What the add checks before it runs: the two targets and the comment.
    static std::vector<FieldCheck> Checks();

private:
    bool FolderHolds(int folder, const CStock* stock) const;
    void ShowStockInfo(const CStock& stock);
    void ClearStockFields();

    CQuoDoc& doc_;
    CStockFinder finder_;
    std::vector<WatchFolderItem> folders_;
    int folderItem_ = -1;
    bool focusRequest_ = false;
    CDialogFields fields_;
};

class CAddSelect2Model {
public:
    // The records of the list's selected rows (summary rows left out by the list).
    CAddSelect2Model(CQuoDoc& doc, const CFolderTree* tree, std::vector<CQuote*> rows);

    const std::vector<WatchFolderItem>& Folders() const { return folders_; }
    int FolderItem() const { return folderItem_; }
    void SelectFolderItem(int item);
    // The display texts of the rows' stocks whose codes have 4 characters.
    const std::vector<std::string>& RowTexts() const { return texts_; }
    const std::vector<CQuote*>& Rows() const { return rows_; }
    // Every collected row (also those not listed) into the chosen folder, when one is.
    void OnAddAll();

private:
    CQuoDoc& doc_;
    std::vector<WatchFolderItem> folders_;
    int folderItem_ = -1;
    std::vector<CQuote*> rows_;
    std::vector<std::string> texts_;
};
