// The find pane: CWinFindView takes the tree's place in the tree pane while its tab "銘柄検索"
// shows. From the top: the text search, the similar search, the ten filter lists with their
// button, the screening preset, the nine ranges with their button, and "閉じる". Its controls
// carry the dialog ids of the program's find form; sizes are given at 96 DPI and scaled, and
// every control takes the UI font. The pane scrolls when it is shorter than its controls.
//
// What the searches decide is in views/core/FindSearch.h; this window reads its controls into
// it, shows what a preset gives, and hands the results to the document's list. The screening
// record is read when the pane is made and written when it goes.
//
// UI thread only.
#pragma once

#include <functional>

#include <wx/scrolwin.h>

#include "views/core/FindSearch.h"

class CQuoDoc;
class wxButton;
class wxCheckBox;
class wxChoice;
class wxTextCtrl;

class CWinFindView : public wxScrolledWindow, private IFindList {
public:
    // Control ids of the find form.
    enum : int {
        kIdText = 1008,
        kIdSimilar = 1396,
        kIdFilter = 1107,
        kIdScreen = 1160,
        kIdPreset = 1292,
        kIdClose = 1290,
    };

    CWinFindView(wxWindow* parent, CQuoDoc& doc);
    ~CWinFindView() override;

    // The list's current row (and ShowFind) hand over a stock; never fills the list.
    void SetReferenceStock(CStock* stock) { search_.SetReferenceStock(stock); }
    CStock* ReferenceStock() const { return search_.ReferenceStock(); }
    // The similar search when there is a reference (ShowFind).
    void RefreshSimilar() { search_.RefreshSimilar(); }
    // "閉じる": the pane goes back to the tree.
    void SetCloseHandler(std::function<void()> handler) { close_ = std::move(handler); }

    // The controls, for the pane's keys and the tests.
    wxTextCtrl* TextField() const { return text_; }
    wxChoice* FilterList(int list) const { return lists_[list]; }
    wxChoice* PresetList() const { return preset_; }
    wxCheckBox* Switch(int criterion) const { return switches_[criterion]; }
    wxTextCtrl* LowerBound(int criterion) const { return lower_[criterion]; }
    wxTextCtrl* UpperBound(int criterion) const { return upper_[criterion]; }
    CFindSearch& Search() { return search_; }

    // What the form shows now.
    FindConditions ReadConditions() const;
    ScreeningRanges ReadRanges() const;

private:
    // IFindList: the document's list.
    void ShowStockList(const StockList& stocks) override;
    void SelectStock(CStock* stock) override;

    void BuildControls();
    void ShowRanges(const ScreeningRanges& ranges);
    void OnText(wxCommandEvent& event);
    void OnBoundText(wxCommandEvent& event);
    void OnFilterList(wxCommandEvent& event);
    void OnPreset(wxCommandEvent& event);

    CQuoDoc& doc_;
    CFindSearch search_;
    std::function<void()> close_;
    wxTextCtrl* text_ = nullptr;
    wxChoice* lists_[kFindLists] = {};
    wxChoice* preset_ = nullptr;
    wxCheckBox* switches_[kScreenCriteria] = {};
    wxTextCtrl* lower_[kScreenCriteria] = {};
    wxTextCtrl* upper_[kScreenCriteria] = {};
    bool writing_ = false;  // the view writes a field itself: no search, no filtering
};
