// The trading dialogs the document runs (ITradeDialogs): the settle, position and history
// dialogs, modal over the main window. The command handlers own it and register it with the
// document while the frame lives.
#pragma once

#include <wx/wx.h>

#include "dialogs/core/TradeKit.h"
#include "doc/TradeDialogs.h"

class CQuoDoc;

class CDlgTradeRunner : public ITradeDialogs {
public:
    CDlgTradeRunner(wxWindow* parent, CQuoDoc& doc);
    bool RunSettle(CSettleModel& model) override;
    void RunAddFolio(int folder, CQuote* row) override;
    void RunAddHist(int folder, CQuote* row) override;

private:
    wxWindow* parent_;
    CQuoDoc& doc_;
    CQuoDocTrade access_;
};
