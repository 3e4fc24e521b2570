// The link rules: a stock's page needs a row a link can use; the help pages and the product
// home always open. Their handlers: app/LinkHandlers.cpp.
#include "app/core/CommandArea.h"
#include "data/lists/Quote.h"
#include "doc/CommandIds.h"

namespace {

// A row a link can use: no summary row, no placeholder stock, no history row whose code is not
// a stock code.
CommandStatus LinkableRow(int, const CommandState& s) {
    if (!s.hasCurrentRow) return cmdrule::Enabled(false);
    if (s.currentRowFlags & (RowFlag::kSummaryMask | RowFlag::kPlaceholder))
        return cmdrule::Enabled(false);
    return cmdrule::Enabled(!(s.currentRowFlags & RowFlag::kHistory) ||
                            s.currentRowCodeLength == 4);
}

}  // namespace

const CommandArea& LinkCommandArea() {
    using namespace cmd;
    static const CommandArea area = [] {
        CommandArea a("link");
        a.Add(
            {kLinkHome, kLinkSearch, kLinkMap, kLinkChart1, kLinkChart2, kLinkQuote, kLinkHistory,
             kLinkProfile, kLinkNews, kLinkIr, kLinkBenefits, kLinkResearch, kLinkBoard, kLinkUser},
            LinkableRow);
        a.Add({kHelpManual, kHelpQuick, kHelpWindow, kHelpCommands, kHelpFaq, kHelpErrors,
               kProductHome},
              cmdrule::Always);
        return a;
    }();
    return area;
}
