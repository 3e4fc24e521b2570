// How the document runs the trading dialogs: the window layer registers an implementation
// (CQuoDoc::SetTradeDialogs) that shows the real dialogs modally; tests register fakes that
// fill the models as a user would. Without one the document opens nothing.
//
// Threads: UI thread only.
#pragma once

class CQuote;
class CSettleModel;

class ITradeDialogs {
public:
    virtual ~ITradeDialogs() = default;
    // Runs the settle dialog on the filled model; true for OK, with the model holding what was
    // entered (CSettleModel::OnOK has run).
    virtual bool RunSettle(CSettleModel& model) = 0;
    // The position and history dialogs for a folder (-1: the dialog's own default) and a
    // preselected row (null: the list's current row unless it is a summary row).
    virtual void RunAddFolio(int folder, CQuote* row) = 0;
    virtual void RunAddHist(int folder, CQuote* row) = 0;
};
