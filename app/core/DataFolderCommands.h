// The data folder's commands: save (kSave), export (kExport) and import (kImport); their rules and
// the time-series import's are at the end of the .cpp (DataFolderCommandArea).
//
// Export writes a complete copy of the user data into a chosen folder; import replaces the
// user data by the copy in a chosen folder. Neither changes the current directory: for the
// time of the forced writes or the reloads the documents and the folder tree take the chosen
// folder as their base folder, and the data folder again afterwards, whatever happened. The
// chosen folder must be an existing folder that can be entered, and not the data folder itself
// under another name (std::filesystem::equivalent); else the command ends without a word. A
// folder on an SMB/CIFS share is used but never stored as the next start's choice.
//
// Each command tests the busy flags again (a command posted before an update began still
// arrives). Threads: UI thread.
#pragma once

#include <functional>
#include <string>

class CFolderTree;
class CQuoDoc;

inline constexpr const char* kExportTitle = "[保存先]のフォルダを選択してください。";
inline constexpr const char* kExportCaption = "エクスポート";
inline constexpr const char* kImportTitle = "[取り込み先]のフォルダを選択してください。";
inline constexpr const char* kImportCaption = "インポート";
inline constexpr const char* kImportQuestion =
    "既存の注目銘柄、ポートフォリオ、取引履歴は削除されます\nよろしいですか？";

// What the commands ask of the windows: the folder chooser, the folder tree's files and the
// wait cursor.
class IDataFolderShell {
public:
    virtual ~IDataFolderShell() = default;
    // Shows the folder chooser with the title text (and the window caption where the toolkit
    // shows one), the initial folder preselected; false on cancel.
    virtual bool ChooseFolder(const std::string& title, const std::string& caption,
                              const std::string& initial, std::string& chosen) = 0;
    // Writes the folder files into the folder (only the changed ones unless forced); false
    // when one failed (the user has been told).
    virtual bool SaveTree(const std::string& folder, bool force) = 0;
    // Builds the folders again from the folder files in the folder; reload marks them changed.
    // Loads no list: the command loads the history and the portfolio after it.
    virtual void BuildTree(const std::string& folder, bool reload) = 0;
    // The wait cursor on or off.
    virtual void SetBusy(bool busy) = 0;
};

// The shell over the tree's model, with the chooser and the wait cursor given as functions
// (the windows pass wxDirDialog and wxBusyCursor).
class CTreeModelShell : public IDataFolderShell {
public:
    using Chooser = std::function<bool(const std::string& title, const std::string& caption,
                                       const std::string& initial, std::string& chosen)>;
    CTreeModelShell(CFolderTree& tree, Chooser chooser, std::function<void(bool)> busy = {})
        : tree_(tree), chooser_(std::move(chooser)), busy_(std::move(busy)) {}
    bool ChooseFolder(const std::string& title, const std::string& caption,
                      const std::string& initial, std::string& chosen) override;
    bool SaveTree(const std::string& folder, bool force) override;
    void BuildTree(const std::string& folder, bool reload) override;
    void SetBusy(bool busy) override;

private:
    CFolderTree& tree_;
    Chooser chooser_;
    std::function<void(bool)> busy_;
};

// kSave: what changed of the data files is saved (SaveDataFiles), then copied out to the
// outside folder. Nothing while an update runs.
void DataSaveCommand(CQuoDoc& doc);
// kExport: the forced writes into the chosen folder (folder files, portfolio, history, watch
// list, user marks), then the memo, zaimu, getuji, event and haishi folders copied there. The
// changed marks stay, so the next save still writes the data folder.
void DataExportCommand(CQuoDoc& doc, IDataFolderShell& shell);
// kImport: after the question, the list emptied and, from the chosen folder, the user marks, the
// watch list, the folder tree with the history and the portfolio read again (each marked
// changed, a missing file leaving its document empty), then the five folders copied in.
void DataImportCommand(CQuoDoc& doc, IDataFolderShell& shell);
