// The update commands and the stop go to the document's update engine; the reset of the chart
// shown empties its store before it is fetched again. Their rules: app/core/UpdateCommands.cpp.
#include "app/CommandHandlers.h"

#include "app/MainFrame.h"
#include "app/core/ChartActions.h"
#include "doc/IUpdateEngine.h"
#include "doc/QuoDoc.h"

using namespace cmd;

namespace {

void UpdateCommand(CCommandHandlers& h, int id) {
    h.Doc().UpdateEngine().RunCommand(id);
}

// The chart shown is emptied and then fetched again.
void ResetSelectedChart(CCommandHandlers& h, int) {
    if (chartact::ResetSelectedChart(h.Doc())) h.Frame().PostCommand(kUpdateSelectedChart);
}

}  // namespace

void RegisterUpdateHandlers(CCommandHandlers& h, CommandHandlerTable& table) {
    table.Add(UpdateCommandArea(),
              {kUpdateFolder, kUpdateWatch, kUpdateAll, kUpdateErrorStocks, kCancelUpdate,
               kUpdateFolderCharts, kUpdateWatchCharts, kUpdateAllCharts, kUpdateSelected,
               kUpdateSelectedChart, kUpdateFundamentals},
              With(h, UpdateCommand));
    table.Add(UpdateCommandArea(), kResetSelectedChart, With(h, ResetSelectedChart));
}
