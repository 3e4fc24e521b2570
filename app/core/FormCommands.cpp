// The stock form's rules: the code entry always takes the focus; the calendar's item shows
// whether the form shows it. Their handlers: app/FormHandlers.cpp.
#include "app/core/CommandArea.h"
#include "doc/CommandIds.h"

namespace {

CommandStatus CalendarShown(int, const CommandState& s) {
    return cmdrule::Checked(s.calendarShown);
}

}  // namespace

const CommandArea& FormCommandArea() {
    using namespace cmd;
    static const CommandArea area = [] {
        CommandArea a("form");
        a.Add(kFocusCode, cmdrule::Always);
        a.Add(kCalendar, CalendarShown);
        return a;
    }();
    return area;
}
