#include "app/core/DataFolderCommands.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "app/core/CommandArea.h"
#include "data/DataFolder.h"
#include "data/common/MessageBox.h"
#include "doc/CommandIds.h"
#include "doc/DataFolderSync.h"
#include "doc/FolderTree.h"
#include "doc/QuoDoc.h"
#include "platform/Cp932.h"
#include "platform/Messages.h"

namespace {

// The documents take the chosen folder as their base folder for their lifetime, and the data
// folder again afterwards, whatever happened in between. No save as the user goes runs
// meanwhile: it would write into the chosen folder.
class BaseFolderSwap {
public:
    BaseFolderSwap(CQuoDoc& doc, const std::string& folder)
        : hold_(doc), data_(doc.Data()), chosen_(doc.Settings(), folder) {
        Point(&chosen_);
    }
    ~BaseFolderSwap() { Point(&data_.DataFolder()); }
    BaseFolderSwap(const BaseFolderSwap&) = delete;
    BaseFolderSwap& operator=(const BaseFolderSwap&) = delete;

private:
    void Point(const CDataFolder* folder) {
        data_.Universe().SetDataFolder(folder);
        data_.WatchList().SetDataFolder(folder);
        data_.History().SetDataFolder(folder);
        data_.Portfolio().SetDataFolder(folder);
    }
    CQuoDoc::AutoSaveHold hold_;
    CDataDoc& data_;
    CDataFolder chosen_;
};

class BusyGuard {
public:
    explicit BusyGuard(IDataFolderShell& shell) : shell_(shell) { shell_.SetBusy(true); }
    ~BusyGuard() { shell_.SetBusy(false); }
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;

private:
    IDataFolderShell& shell_;
};

// A folder the process could make its current directory: it exists, is a folder (a link to
// one counts) and may be entered.
bool CanEnter(const std::string& folder) {
    struct stat st {};
    return stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
           access(folder.c_str(), X_OK) == 0;
}

enum class Direction { kExport, kImport };

// The shared start of export and import: the stored and data folders checked, the chooser, the
// question (import), the chosen folder checked and remembered. The data folder and the chosen
// one, or false when the command ends here.
bool ChooseFolder(CQuoDoc& doc, IDataFolderShell& shell, Direction direction, std::string& data,
                  std::string& chosen) {
    if (doc.UpdateEngine().IsUpdating()) return false;
    CRegData& settings = doc.Settings();
    const bool exporting = direction == Direction::kExport;
    std::string documents, stored;
    settings.GetDocumentFolder(documents, CDataFolder::kPathBytes);
    if (exporting) {
        settings.GetExportFolder(stored, CDataFolder::kPathBytes, documents.c_str());
    } else {
        settings.GetImportFolder(stored, CDataFolder::kPathBytes, documents.c_str());
    }
    if (IsFolderPathTooLong(stored)) {
        MessageBoxOk(stored);
        return false;
    }
    // Without a data folder there is nothing to copy from or into.
    if (doc.Data().DataFolder().Get(data) <= 0) return false;
    if (IsFolderPathTooLong(data)) {
        MessageBoxOk(data);
        return false;
    }
    if (!shell.ChooseFolder(exporting ? kExportTitle : kImportTitle,
                            exporting ? kExportCaption : kImportCaption, stored, chosen) ||
        chosen.empty())
        return false;
    // The data folder under another name ("/x/data/", a link to it) is the data folder:
    // copying it onto itself could only lose files.
    std::error_code ec;
    if (std::filesystem::equivalent(chosen, data, ec)) return false;
    if (!exporting && MessageBoxYesNo(kImportQuestion) != plat::kIdYes) return false;
    if (!CanEnter(chosen)) return false;
    // A share's path is used this once; the next choice starts from the folder stored before.
    if (!doc.IsOnNetworkShare(chosen)) {
        if (IsFolderPathTooLong(chosen)) {
            MessageBoxOk(chosen);
            return false;
        }
        if (exporting) {
            settings.SetExportFolder(chosen);
        } else {
            settings.SetImportFolder(chosen);
        }
    }
    return true;
}

}  // namespace

// ---- The shell over the tree's model ----

bool CTreeModelShell::ChooseFolder(const std::string& title, const std::string& caption,
                                   const std::string& initial, std::string& chosen) {
    return chooser_ && chooser_(title, caption, initial, chosen);
}

bool CTreeModelShell::SaveTree(const std::string& folder, bool force) {
    return tree_.SaveTree(folder, force);
}

void CTreeModelShell::BuildTree(const std::string& folder, bool reload) {
    tree_.BuildTree(folder, reload);
}

void CTreeModelShell::SetBusy(bool busy) {
    if (busy_) busy_(busy);
}

// ---- The commands ----

void DataSaveCommand(CQuoDoc& doc) {
    if (doc.UpdateEngine().IsUpdating()) return;
    doc.FlushAutoSave();
    doc.SaveDataFiles(false);
    doc.SyncOutToOutsideFolder();
}

void DataExportCommand(CQuoDoc& doc, IDataFolderShell& shell) {
    std::string data, chosen;
    if (!ChooseFolder(doc, shell, Direction::kExport, data, chosen)) return;
    BusyGuard busy(shell);
    {
        // Each write goes on after a failed one (each has told the user).
        BaseFolderSwap swap(doc, chosen);
        shell.SaveTree(chosen, true);
        doc.Portfolio().Save(true);
        doc.History().Save(true);
        doc.WatchList().Save(true);
        doc.Universe().SaveUserMarks(1);
    }
    CopyMemoFiles(data, chosen);
    CopyZaimuFiles(data, chosen);
    CopyGetujiFiles(data, chosen);
    CopyEventFiles(data, chosen);
    CopyHaishiFiles(data, chosen);
}

void DataImportCommand(CQuoDoc& doc, IDataFolderShell& shell) {
    std::string data, chosen;
    if (!ChooseFolder(doc, shell, Direction::kImport, data, chosen)) return;
    BusyGuard busy(shell);
    if (IListView* list = doc.ListView()) list->ResetList(0);
    {
        BaseFolderSwap swap(doc, chosen);
        // Each reload discards what was held before: the marks, the watch rows and their
        // stocks' watch marks, the folders, the history and the portfolio.
        doc.Universe().LoadUserMarks(1);
        doc.WatchList().Load(true);
        // Changed even when the chosen folder had no SLIST.DAT: the next save writes what is
        // shown, the empty list too.
        SetWatchListDirty();
        shell.BuildTree(chosen, true);
        doc.History().Load(true);
        doc.Portfolio().Load(true);
    }
    CopyMemoFiles(chosen, data);
    CopyZaimuFiles(chosen, data);
    CopyGetujiFiles(chosen, data);
    CopyEventFiles(chosen, data);
    CopyHaishiFiles(chosen, data);
}

// ---- Rules ----
// Save, export and import wait for every update; the time-series import only for the charts'.
// Their handlers: app/DataFolderHandlers.cpp.

namespace {

CommandStatus NoUpdate(int, const CommandState& s) {
    return cmdrule::Enabled(!s.Busy());
}
CommandStatus NoChartUpdate(int, const CommandState& s) {
    return cmdrule::Enabled(!s.chartUpdating);
}

}  // namespace

const CommandArea& DataFolderCommandArea() {
    using namespace cmd;
    static const CommandArea area = [] {
        CommandArea a("data folder");
        a.Add({kSave, kImport, kExport}, NoUpdate);
        a.Add(kImportChartCsv, NoChartUpdate);
        return a;
    }();
    return area;
}
