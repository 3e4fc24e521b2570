// The time-series import window: a small modeless window that explains how to get a stock's
// time-series CSV file from the quote service, opens the stock's history page there, and runs
// the document's import (app/core/ChartCsvImport.h). It follows the list's selection while it
// is open (CQuoDoc::NotifyImportDialogStock). The document holds it from its creation until its
// window is destroyed; wx deletes it then.
#pragma once

#include "dialogs/DlgBase.h"
#include "doc/ViewInterfaces.h"

class CQuoDoc;
class CStock;

namespace dlgid {
constexpr int kChartCsvStock = 1428;        // the chosen stock's text
constexpr int kChartCsvHistoryPage = 1427;  // "時系列ページ(&H)..."
}  // namespace dlgid

class CDlgLoadChartCSV : public CDlgMeiryo, public IImportDialog {
public:
    CDlgLoadChartCSV(CQuoDoc* document, wxWindow* parent);
    ~CDlgLoadChartCSV() override;

    // The stock the history page is for: accepted (IsChartCsvStock) it is shown and the page
    // button enabled, else the text asks for a stock and the button is disabled. The import
    // button stays: the import takes its stock from the file.
    void SetStock(CStock* stock) override;
    CStock* Stock() const { return stock_; }
    // The history page of the quote service for the accepted stock.
    static std::string HistoryPageUrl(const CStock& stock);

private:
    void OnHistoryPage(wxCommandEvent& event);
    void OnImport(wxCommandEvent& event);
    void OnClose(wxCommandEvent& event);

    CQuoDoc* document_;
    CStock* stock_ = nullptr;
    wxStaticText* stockText_ = nullptr;
    wxButton* historyButton_ = nullptr;
};

// kImportChartCsv: raises the open import window, or opens one for the document. The window.
CDlgLoadChartCSV* OpenChartCsvImport(wxWindow* parent, CQuoDoc& doc);
