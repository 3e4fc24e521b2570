// The options sheet, opened at the command's page, with what its pages change applied to the
// document and the windows. Their rule: app/core/OptionsCommands.cpp.
#include "app/CommandHandlers.h"

#include "app/MainFrame.h"
#include "data/settings/RegData.h"
#include "dialogs/DlgOption.h"
#include "dialogs/core/OptionsEffects.h"
#include "doc/QuoDoc.h"
#include "views/ListButton.h"

using namespace cmd;

namespace {

void Options(CCommandHandlers& h, int id) {
    CDocOptionsEffects effects(&h.Doc(), &h.Frame());
    h.WireOptionsEffects(effects);
    RunOptionsSheet(&h.Frame(), id - kOptionFirst, effects, h.Settings());
}

}  // namespace

void CCommandHandlers::WireOptionsEffects(CDocOptionsEffects& effects) {
    if (auto* base = ListPane())
        effects.SetListSheetQuery([base](int kind) {
            return base->Button() ? base->Button()->RememberedSheet(kind) : 0u;
        });
    effects.SetExtractRefresher([this] { frame_.RefreshExtractOptions(); });
}

void RegisterOptionsHandlers(CCommandHandlers& h, CommandHandlerTable& table) {
    for (int page = kOptionFirst; page <= kOptionLast; ++page)
        table.Add(OptionsCommandArea(), page, With(h, Options));
}
