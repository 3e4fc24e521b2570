// The notification commands (the notified-stocks window, the signal checks and resets, the
// watch list's base prices and targets): always enabled. Their handlers:
// app/NotifyHandlers.cpp.
#include "app/core/CommandArea.h"
#include "doc/CommandIds.h"

const CommandArea& NotifyCommandArea() {
    using namespace cmd;
    static const CommandArea area = [] {
        CommandArea a("notification");
        a.Add({kShowExtract, kSetBasePrices, kResetBasePrices, kSetTargets, kResetTargets,
               kCheckWatch, kCheckAll, kResetSignals},
              cmdrule::Always);
        return a;
    }();
    return area;
}
