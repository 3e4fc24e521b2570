// The user's watch list ("注目銘柄"): the stocks of the watch-list folders, one row per folder
// membership, kept in SLIST.DAT in the data folder. A stock's targets, base price and memo live
// in the stock record (its CAlarm and memo line), so they are the same in every folder.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/lists/ListRecords.h"
#include "data/lists/Quote.h"

class CDataFolder;
class CDocCom;
class CStock;

// The watch list's dirty flag: raised by every change of the rows and by whoever changes a
// watch-listed stock's targets or memo (also the quote workers); saving does not lower it.
void SetWatchListDirty();
bool IsWatchListDirty();
void ClearWatchListDirty();  // a new watch list starts clean

class CDocSelect {
public:
    static constexpr const char* kFileName = "SLIST.DAT";

    CDocSelect();
    virtual ~CDocSelect();
    CDocSelect(const CDocSelect&) = delete;
    CDocSelect& operator=(const CDocSelect&) = delete;

    void SetUniverse(CDocCom* universe) { universe_ = universe; }
    // The data folder of SLIST.DAT (the document's); unset, the running one (TheDataFolder).
    void SetDataFolder(const CDataFolder* folder) { dataFolder_ = folder; }
    std::string FilePath() const;

    // Reads SLIST.DAT; the number of rows (0 without universe or file). With clear the old
    // rows go first (the data import).
    int Load(bool clear);
    // Writes SLIST.DAT safely when loaded and dirty, or always with force. False when a
    // write was needed and failed (the user has been told).
    bool Save(bool force);
    // The next save formats every row, not only those that changed since the last.
    void ForgetSavedLines();

    // Adds the stock of a code; an unknown code is refused with a message (null).
    CQuote* AddCode(int folder, const std::string& code);
    CQuote* AddStock(int folder, CStock* stock);
    bool AddStocks(int folder, const std::vector<CStock*>& stocks);
    bool MoveRows(int folder, const std::vector<CQuote*>& rows);
    bool RemoveRows(const std::vector<CQuote*>& rows);
    bool RemoveStocks(const std::vector<CStock*>& stocks);
    void DeleteFolder(int folder);
    void MoveFolder(int from, int to);

    int GetRows(int folder, std::vector<CQuote*>& out) const;
    // The stocks of folders 0 to count - 1, folder by folder, each refreshed from the quote
    // store first (the update commands).
    void GetFolderStocks(std::vector<CStock*>& out, int folderCount) const;
    int GetAllStocks(std::vector<CStock*>& out) const;

    const std::vector<std::unique_ptr<CQuote>>& Rows() const { return rows_; }
    bool IsLoaded() const { return loaded_; }

private:
    // Clears the stock's watch state, then gives it the folder of another row that still
    // holds it (the first such row, skipping `except`).
    void ReleaseStock(CStock* stock, const CQuote* except);

    std::vector<std::unique_ptr<CQuote>> rows_;
    listfile::SavedWatchLines savedLines_;
    CDocCom* universe_ = nullptr;
    const CDataFolder* dataFolder_ = nullptr;
    bool loaded_ = false;
};
