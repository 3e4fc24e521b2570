// The trading rules: a position is not added while the accounts are shown; a history entry
// always may be; the calculators always open. Their handlers: app/TradeHandlers.cpp.
#include "app/core/CommandArea.h"
#include "doc/CommandIds.h"

namespace {

CommandStatus FolioAdd(int, const CommandState& s) {
    return cmdrule::Enabled(s.shownKind != 7);
}

}  // namespace

const CommandArea& TradeCommandArea() {
    using namespace cmd;
    static const CommandArea area = [] {
        CommandArea a("trading");
        a.Add(kFolioAdd, FolioAdd);
        a.Add(kHistAdd, cmdrule::Always);
        a.Add({kCalcProfit, kCalcRatios, kCalcStop}, cmdrule::Always);
        return a;
    }();
    return area;
}
