/*
 * Shows the time-series import window and keeps at most one registered with the document.
 * OpenChartCsvImport raises the window the document holds or creates and registers a new one, and
 * the destructor withdraws the registration. SetStock sets the stock text and the history button
 * together, at construction and later through IImportDialog. The import does not use that stock:
 * it goes to ImportChartCsv with a shell that lends it this window's file chooser and wait cursor.
 */
#include "dialogs/DlgLoadChartCSV.h"

#include "app/core/ChartCsvImport.h"
#include "data/stock/Stock.h"
#include "doc/QuoDoc.h"
#include "platform/UrlOpener.h"
#include "platform/gui/FileChoosers.h"
#include "update/SiteConfig.h"

namespace {

constexpr const char* kCaption = "時系列CSVデータの読み込み";
constexpr const char* kAskForStock = "　【読み込む銘柄を選択してください】";
constexpr const char* kChosenStock = "　【選択銘柄】　";

// The import's file chooser and wait cursor, owned by the window.
class WxChartCsvShell : public IChartCsvShell {
public:
    explicit WxChartCsvShell(wxWindow* parent) : parent_(parent) {}
    bool ChooseCsvFile(const std::string& initialFolder, std::string& path) override {
        return ChooseFileWx(parent_, kChartCsvFilter, "*.csv", initialFolder, path);
    }
    void SetBusy(bool busy) override { SetBusyCursorWx(busy); }

private:
    wxWindow* parent_;
};

// The parent window owns the returned control, so callers can hand it straight to a sizer.
wxStaticText* Text(wxWindow* parent, const std::string& text) {
    return new wxStaticText(parent, wxID_ANY, wxString::FromUTF8(text));
}

}  // namespace

CDlgLoadChartCSV::CDlgLoadChartCSV(CQuoDoc* document, wxWindow* parent)
    : CDlgMeiryo(parent, wxID_ANY, wxString::FromUTF8(kCaption)), document_(document) {
    // Copied while the window is built, so its texts keep this name for as long as it is open.
    const std::string service = CurrentSiteConfig().brand;
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    const int gap = Dip96(6);
    sizer->Add(Text(this, service + "の時系列データを読み込んで、「日足」「週足」「月足」の"
                                    "チャートを作成します。"),
               0, wxLEFT | wxRIGHT | wxTOP, Dip96(12));
    sizer->Add(Text(this, "※" + service + "の有料会員へのログインが必要です。"), 0,
               wxLEFT | wxRIGHT | wxTOP, gap * 2);
    sizer->Add(Text(this, "① 時系列ページからCSVファイルをダウンロードしてください。"), 0,
               wxLEFT | wxRIGHT | wxTOP, gap * 2);
    sizer->Add(Text(this, "② CSVファイルが用意できたら「読み込み」を選択してください。"), 0,
               wxLEFT | wxRIGHT | wxTOP, gap);
    stockText_ = new wxStaticText(this, dlgid::kChartCsvStock, wxString::FromUTF8(kAskForStock));
    sizer->Add(stockText_, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, Dip96(12));

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    historyButton_ =
        new wxButton(this, dlgid::kChartCsvHistoryPage, wxString::FromUTF8("時系列ページ(&H)..."));
    auto* import = new wxButton(this, wxID_OK, wxString::FromUTF8("読み込み(&L)..."));
    auto* close = new wxButton(this, wxID_CANCEL, wxString::FromUTF8("閉じる"));
    buttons->Add(historyButton_, 0, wxRIGHT, Dip96(8));
    buttons->Add(import, 0, wxRIGHT, Dip96(8));
    buttons->Add(close, 0);
    sizer->Add(buttons, 0, wxALIGN_RIGHT | wxALL, Dip96(12));
    SetSizer(sizer);

    historyButton_->Bind(wxEVT_BUTTON, &CDlgLoadChartCSV::OnHistoryPage, this);
    import->Bind(wxEVT_BUTTON, &CDlgLoadChartCSV::OnImport, this);
    // None of the three button handlers skips its event, so wx's own handling of wxID_OK and
    // wxID_CANCEL does not run and the window stays open after an import.
    close->Bind(wxEVT_BUTTON, &CDlgLoadChartCSV::OnClose, this);
    // Esc and the close box end the modeless window as "閉じる" does.
    SetEscapeId(wxID_CANCEL);
    // Destroy leads to the destructor, which clears the document's pointer. A window that was only
    // hidden would stay registered.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { Destroy(); });

    InitDialog();
    historyButton_->SetDefault();
    IListView* list = document_ != nullptr ? document_->ListView() : nullptr;
    // Without a document, a list view or a current stock the window opens with the request to
    // choose one.
    SetStock(list != nullptr ? list->GetCurrentStock() : nullptr);
    CentreOnParent();
}

CDlgLoadChartCSV::~CDlgLoadChartCSV() {
    // The document forgets the window once it is gone, so the next kImportChartCsv makes a new one.
    if (document_ != nullptr && document_->ImportDialog() == this)
        document_->SetImportDialog(nullptr);
}

// The stock is kept even when it is not accepted. IsChartCsvStock must be false for null, because
// an accepted stock is dereferenced for its name.
void CDlgLoadChartCSV::SetStock(CStock* stock) {
    stock_ = stock;
    const bool accepted = IsChartCsvStock(stock);
    // A name is shown as it is, "&" included (SetLabel would take it for a mnemonic).
    stockText_->SetLabelText(wxString::FromUTF8(accepted ? kChosenStock + stock->displayName
                                                         : std::string(kAskForStock)));
    historyButton_->Enable(accepted);
}

// With the code "1234" the path after the service's base address is "/quote/1234.T/history".
std::string CDlgLoadChartCSV::HistoryPageUrl(const CStock& stock) {
    // The code is an ordinary stock code (IsChartCsvStock): digits and capitals only.
    return CurrentSiteConfig().quote + "/quote/" + stock.code + ".T/history";
}

void CDlgLoadChartCSV::OnHistoryPage(wxCommandEvent&) {
    // Checked again because stock_ may hold null or a stock that SetStock did not accept.
    if (!IsChartCsvStock(stock_)) return;
    plat::OpenUrl(HistoryPageUrl(*stock_));
}

void CDlgLoadChartCSV::OnImport(wxCommandEvent&) {
    if (document_ == nullptr) return;
    // The shell lives on the stack for this one call, so the import must not keep a reference to
    // it.
    WxChartCsvShell shell(this);
    ImportChartCsv(*document_, shell);
}

void CDlgLoadChartCSV::OnClose(wxCommandEvent&) {
    // wx delays the deletion of a top-level window, so the button still exists when its handler
    // returns.
    Destroy();
}

CDlgLoadChartCSV* OpenChartCsvImport(wxWindow* parent, CQuoDoc& doc) {
    // The cast also fails on null, so an empty registration leads to a new window. When one is
    // open, the parent argument goes unused.
    if (auto* open = dynamic_cast<CDlgLoadChartCSV*>(doc.ImportDialog())) {
        open->Show();
        open->Raise();
        return open;
    }
    auto* dialog = new CDlgLoadChartCSV(&doc, parent);
    doc.SetImportDialog(dialog);
    dialog->Show();
    return dialog;
}
