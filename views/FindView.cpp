#include "views/FindView.h"

#include <algorithm>
#include <string>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>
#include <wx/valtext.h>

#include "doc/QuoDoc.h"
#include "gui/UiFont.h"

namespace {

// The filter lists' control ids, in the order of FindList.
const int kListIds[kFindLists] = {1112, 1153, 1332, 1114, 1353, 1354, 1355, 1356, 1111, 1357};

// The nine ranges: the switch, its bounds and what the bounds count in.
struct RangeRow {
    int switchId, lowerId, upperId;
    const char* label;
    const char* unit;
};
const RangeRow kRanges[kScreenCriteria] = {
    {1312, 1017, 1345, "株価:", "円"},         {1321, 1322, 1352, "単位額:", "円"},
    {1313, 1309, 1346, "時価総額:", "百万円"}, {1314, 1064, 1351, "利回り:", "0.01%"},
    {1326, 1362, 1363, "資本比率:", "0.1%"},   {1315, 1098, 1347, "ＰＢＲ:", "0.01倍"},
    {1316, 1097, 1348, "ＰＥＲ:", "0.01倍"},   {1318, 1311, 1350, "ＲＯＡ:", "0.01%"},
    {1317, 1310, 1349, "ＲＯＥ:", "0.01%"},
};

// Sizes at 96 DPI.
constexpr int kMargin = 6;
constexpr int kGap = 4;
constexpr int kListWidth = 60;   // least width of a drop-down list; it grows with the pane
constexpr int kBoundWidth = 44;  // least width of a bound field
constexpr int kIndent = 20;      // the bounds under their switch

wxString Utf8(const std::string& text) {
    return wxString::FromUTF8(text);
}

}  // namespace

CWinFindView::CWinFindView(wxWindow* parent, CQuoDoc& doc)
    : wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                       wxVSCROLL | wxTAB_TRAVERSAL | wxBORDER_NONE, wxASCII_STR("FindView")),
      doc_(doc),
      search_(doc.Universe(), *this) {
    search_.SetBusyHook([](bool busy) {
        if (busy)
            wxBeginBusyCursor();
        else
            wxEndBusyCursor();
    });
    search_.LoadRecord(doc_.Settings());
    BuildControls();
    const ScreeningRanges shown = search_.Presets().Apply(search_.Record().type, ReadRanges());
    preset_->SetSelection(search_.Presets().Selection());
    ShowRanges(shown);
}

CWinFindView::~CWinFindView() {
    search_.SaveRecord(doc_.Settings(), ReadRanges());
}

void CWinFindView::BuildControls() {
    // The controls take the UI font from the view as they are made, so that their sizes are
    // measured in it.
    if (TheUiFont().IsOk()) SetFont(TheUiFont());
    const int margin = FromDIP(kMargin), gap = FromDIP(kGap);
    auto* top = new wxBoxSizer(wxVERTICAL);
    const auto addButton = [&](int id, const char* label) {
        auto* button = new wxButton(this, id, wxString::FromUTF8(label));
        top->Add(button, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, margin);
        return button;
    };
    const auto addLine = [&] {
        top->Add(new wxStaticLine(this), 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, margin);
    };

    // Text and similar search.
    top->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8("文字検索(&K):")), 0,
             wxLEFT | wxRIGHT | wxTOP, margin);
    text_ = new wxTextCtrl(this, kIdText);
    text_->SetToolTip(wxString::FromUTF8("銘柄コードか銘柄名の一部 (2バイト以上で検索)"));
    top->Add(text_, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, margin);
    addButton(kIdSimilar, "類似検索(&N)")->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        search_.SearchSimilar();
    });
    addLine();

    // The ten filter lists.
    auto* grid = new wxFlexGridSizer(2, gap, gap);
    grid->AddGrowableCol(1);
    for (int list = 0; list < kFindLists; ++list) {
        grid->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8(FindListLabel(list))), 0,
                  wxALIGN_CENTER_VERTICAL);
        wxArrayString entries;
        for (const std::string& entry : FindListEntries(list)) entries.Add(Utf8(entry));
        lists_[list] = new wxChoice(this, kListIds[list], wxDefaultPosition,
                                    wxSize(FromDIP(kListWidth), -1), entries);
        lists_[list]->SetMinSize(wxSize(FromDIP(kListWidth), -1));
        lists_[list]->SetSelection(0);
        lists_[list]->Bind(wxEVT_CHOICE, &CWinFindView::OnFilterList, this);
        // The wheel scrolls the pane; it does not step a list the pointer passes over (GTK's
        // drop-down lists change their value on a wheel turn).
        lists_[list]->Bind(wxEVT_MOUSEWHEEL, [this](wxMouseEvent& event) {
            wxMouseEvent forwarded(event);
            forwarded.SetEventObject(this);
            GetEventHandler()->ProcessEvent(forwarded);
        });
        grid->Add(lists_[list], 1, wxEXPAND);
    }
    top->Add(grid, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, margin);
    addButton(kIdFilter, "フィルタリングの実行(&F)")->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        search_.RunFilter(ReadConditions());
    });
    addLine();

    // The preset and the nine ranges.
    auto* presetRow = new wxBoxSizer(wxHORIZONTAL);
    presetRow->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8("設定:")), 0,
                   wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
    wxArrayString presets;
    for (int p = 0; p < kPresetCount; ++p) presets.Add(wxString::FromUTF8(PresetName(p)));
    preset_ =
        new wxChoice(this, kIdPreset, wxDefaultPosition, wxSize(FromDIP(kListWidth), -1), presets);
    preset_->SetMinSize(wxSize(FromDIP(kListWidth), -1));
    preset_->Bind(wxEVT_CHOICE, &CWinFindView::OnPreset, this);
    presetRow->Add(preset_, 1, wxEXPAND);
    top->Add(presetRow, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, margin);

    // Each range: its switch on one line, its bounds under it (the pane is narrow).
    auto* ranges = new wxBoxSizer(wxVERTICAL);
    wxTextValidator digits(wxFILTER_DIGITS);
    for (int k = 0; k < kScreenCriteria; ++k) {
        const RangeRow& row = kRanges[k];
        const wxString unit = wxString::FromUTF8(std::string("単位: ") + row.unit);
        switches_[k] = new wxCheckBox(this, row.switchId, wxString::FromUTF8(row.label));
        switches_[k]->SetToolTip(unit);
        lower_[k] = new wxTextCtrl(this, row.lowerId, wxEmptyString, wxDefaultPosition,
                                   wxSize(FromDIP(kBoundWidth), -1), wxTE_RIGHT, digits);
        upper_[k] = new wxTextCtrl(this, row.upperId, wxEmptyString, wxDefaultPosition,
                                   wxSize(FromDIP(kBoundWidth), -1), wxTE_RIGHT, digits);
        auto* bounds = new wxBoxSizer(wxHORIZONTAL);
        for (wxTextCtrl* bound : {lower_[k], upper_[k]}) {
            bound->SetMinSize(wxSize(FromDIP(kBoundWidth), -1));
            bound->SetToolTip(unit);
            bound->Bind(wxEVT_TEXT, &CWinFindView::OnBoundText, this);
            bounds->Add(bound, 1, wxEXPAND);
            if (bound == lower_[k])
                bounds->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8("～")), 0,
                            wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, gap);
        }
        ranges->Add(switches_[k], 0, k ? wxTOP : 0, gap);
        ranges->AddSpacer(gap / 2);
        ranges->Add(bounds, 0, wxEXPAND | wxLEFT, FromDIP(kIndent));
    }
    top->Add(ranges, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, margin);
    addButton(kIdScreen, "スクリーニングの実行(&S)")->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        search_.Screen(ReadRanges());
    });
    addLine();
    addButton(kIdClose, "閉じる")->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if (close_) close_();
    });
    top->AddSpacer(margin);

    text_->Bind(wxEVT_TEXT, &CWinFindView::OnText, this);

    SetSizer(top);
    SetScrollRate(0, FromDIP(12));
    FitInside();
}

FindConditions CWinFindView::ReadConditions() const {
    FindConditions conditions;
    for (int list = 0; list < kFindLists; ++list)
        conditions.selection[list] = std::max(0, lists_[list]->GetSelection());
    return conditions;
}

ScreeningRanges CWinFindView::ReadRanges() const {
    ScreeningRanges ranges;
    for (int k = 0; k < kScreenCriteria; ++k) {
        ranges.enabled[k] = switches_[k]->GetValue() ? 1 : 0;
        ranges.lower[k] = ReadBound(lower_[k]->GetValue().utf8_string());
        ranges.upper[k] = ReadBound(upper_[k]->GetValue().utf8_string());
    }
    return ranges;
}

void CWinFindView::ShowRanges(const ScreeningRanges& ranges) {
    writing_ = true;
    for (int k = 0; k < kScreenCriteria; ++k) {
        switches_[k]->SetValue(ranges.enabled[k] != 0);
        // A field holds digits only: a negative stored bound shows as 0.
        lower_[k]->ChangeValue(Utf8(std::to_string(std::max(0, ranges.lower[k]))));
        upper_[k]->ChangeValue(Utf8(std::to_string(std::max(0, ranges.upper[k]))));
    }
    writing_ = false;
}

void CWinFindView::ShowStockList(const StockList& stocks) {
    doc_.ShowStockList(stocks);
    // The found stocks' texts fit their columns as a folder's do.
    if (IListView* list = doc_.ListView()) list->AutoSizeColumns();
}

void CWinFindView::SelectStock(CStock* stock) {
    if (IListView* list = doc_.ListView()) list->SelectStock(stock);
}

void CWinFindView::OnText(wxCommandEvent&) {
    if (writing_) return;
    const std::string typed = text_->GetValue().utf8_string();
    const std::string cut = CutFindText(typed);
    if (cut != typed) {
        // GTK counts characters: the field holds 259 CP932 bytes.
        writing_ = true;
        text_->ChangeValue(Utf8(cut));
        text_->SetInsertionPointEnd();
        writing_ = false;
    }
    search_.SearchText(cut);
}

void CWinFindView::OnBoundText(wxCommandEvent& event) {
    if (writing_) return;
    auto* field = dynamic_cast<wxTextCtrl*>(event.GetEventObject());
    if (!field) return;
    // A paste or the input method can bring more than digits; full-width digits count.
    const std::string typed = field->GetValue().utf8_string();
    const std::string digits = BoundDigits(typed);
    if (digits == typed) return;
    writing_ = true;
    field->ChangeValue(Utf8(digits));
    field->SetInsertionPointEnd();
    writing_ = false;
}

void CWinFindView::OnFilterList(wxCommandEvent&) {
    search_.ConditionsChanged(ReadConditions());
}

void CWinFindView::OnPreset(wxCommandEvent&) {
    ShowRanges(search_.Presets().Apply(preset_->GetSelection(), ReadRanges()));
}
