// The stock form's handlers, through its interface on the document: the code entry's focus and
// the calendar. Their rules: app/core/FormCommands.cpp.
#include "app/CommandHandlers.h"

#include "doc/QuoDoc.h"
#include "doc/ViewInterfaces.h"

using namespace cmd;

namespace {

void FocusCodeEntry(CCommandHandlers& h, int) {
    if (IFormView* form = h.Doc().FormView()) form->FocusCodeEntry();
}

void Calendar(CCommandHandlers& h, int) {
    if (IFormView* form = h.Doc().FormView()) form->ShowCalendar(!form->IsCalendarShown());
}

}  // namespace

void RegisterFormHandlers(CCommandHandlers& h, CommandHandlerTable& table) {
    const CommandArea& area = FormCommandArea();
    table.Add(area, kFocusCode, With(h, FocusCodeEntry));
    table.Add(area, kCalendar, With(h, Calendar));
}
