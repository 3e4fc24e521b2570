/*
 * Runs each trading dialog as a local object that lives for one modal call. The settle dialog
 * works on the caller's model and reports OK; the two add dialogs get folder and row before
 * ShowModal, and their result is dropped.
 */
#include "dialogs/DlgTradeRunner.h"

#include "dialogs/DlgAddFolio.h"
#include "dialogs/DlgAddHist.h"
#include "dialogs/DlgSettle.h"
#include "doc/QuoDoc.h"

CDlgTradeRunner::CDlgTradeRunner(wxWindow* parent, CQuoDoc& doc)
    : parent_(parent), doc_(doc), access_(doc) {}

bool CDlgTradeRunner::RunSettle(CSettleModel& model) {
    CDlgSettle dialog(&doc_, parent_, model);
    return dialog.ShowModal() == wxID_OK;
}

void CDlgTradeRunner::RunAddFolio(int folder, CQuote* row) {
    CDlgAddFolio dialog(&doc_, parent_, access_);
    dialog.Model().folder = folder;
    dialog.Model().row = row;
    dialog.ShowModal();
}

void CDlgTradeRunner::RunAddHist(int folder, CQuote* row) {
    CDlgAddHist dialog(&doc_, parent_, access_);
    dialog.Model().folder = folder;
    dialog.Model().row = row;
    dialog.ShowModal();
}
