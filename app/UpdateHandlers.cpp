// The update commands and the stop go to the document's update engine. Their rules:
// app/core/UpdateCommands.cpp.
#include "app/CommandHandlers.h"

#include "doc/IUpdateEngine.h"
#include "doc/QuoDoc.h"

using namespace cmd;

namespace {

void UpdateCommand(CCommandHandlers& h, int id) {
    h.Doc().UpdateEngine().RunCommand(id);
}

}  // namespace

void RegisterUpdateHandlers(CCommandHandlers& h, CommandHandlerTable& table) {
    table.Add(UpdateCommandArea(),
              {kUpdateFolder, kUpdateWatch, kUpdateAll, kUpdateErrorStocks, kCancelUpdate,
               kUpdateFolderCharts, kUpdateWatchCharts, kUpdateAllCharts, kUpdateSelected,
               kUpdateSelectedChart, kUpdateFundamentals},
              With(h, UpdateCommand));
}
