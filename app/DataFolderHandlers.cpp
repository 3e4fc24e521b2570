// The data folder's handlers: save, export and import (app/core/DataFolderCommands.h, with a
// folder chooser and the busy cursor of the window side) and the time-series import window.
// Their rules: app/core/DataFolderCommands.cpp.
#include "app/CommandHandlers.h"

#include <string>

#include "app/MainFrame.h"
#include "app/core/DataFolderCommands.h"
#include "dialogs/DlgLoadChartCSV.h"
#include "doc/FolderTree.h"
#include "doc/QuoDoc.h"
#include "doc/TreeFolderOps.h"
#include "platform/gui/FileChoosers.h"

using namespace cmd;

namespace {

void DataFolder(CCommandHandlers& h, int id) {
    if (id == kSave) {
        DataSaveCommand(h.Doc());
        return;
    }
    ITreeFolderOps* ops = h.TreeOps();
    if (ops == nullptr) return;  // export and import write and read the tree's folder files
    CTreeModelShell shell(
        ops->FolderModel(),
        [&h](const std::string& title, const std::string& caption, const std::string& initial,
             std::string& chosen) {
            return ChooseFolderWx(&h.Frame(), title, caption, initial, chosen);
        },
        SetBusyCursorWx);
    if (id == kExport)
        DataExportCommand(h.Doc(), shell);
    else
        DataImportCommand(h.Doc(), shell);
    h.Refresh(true);
}

void ChartCsvImport(CCommandHandlers& h, int) {
    OpenChartCsvImport(&h.Frame(), h.Doc());
}

}  // namespace

void RegisterDataFolderHandlers(CCommandHandlers& h, CommandHandlerTable& table) {
    const CommandArea& area = DataFolderCommandArea();
    table.Add(area, {kSave, kImport, kExport}, With(h, DataFolder));
    table.Add(area, kImportChartCsv, With(h, ChartCsvImport));
}
