// The options sheet's pages open only while no update runs (the pages change what the workers
// read). Their handler: app/OptionsHandlers.cpp.
#include "app/core/CommandArea.h"
#include "doc/CommandIds.h"

namespace {

CommandStatus NoUpdate(int, const CommandState& s) {
    return cmdrule::Enabled(!s.Busy());
}

}  // namespace

const CommandArea& OptionsCommandArea() {
    static const CommandArea area = [] {
        CommandArea a("options");
        for (int page = cmd::kOptionFirst; page <= cmd::kOptionLast; ++page) a.Add(page, NoUpdate);
        return a;
    }();
    return area;
}
