// CWinFormView: the stock form beside the list. It shows the stock of the list's current row: a
// month calendar (the working day the charts and the updates read), a code entry that searches
// the universe, the stock's name and market, change icon, price and quote time, a list and a
// multi-line field over one another with a divider between them, and the field's caption.
// Page 0 "銘柄情報" lists the information items and edits the memo file; page 1 "イベント" lists
// the market events under today and edits the stock's own event CSV. What it decides is in
// views/core (FormModel.h, FormLayout.h, StockFiles.h); the files' rules are CStockTextEdit's.
//
// The calendar's day is kept in the document's CalendarDateHolder: written here on the UI
// thread when the calendar is made and at every change, emptied when it goes; the workers and
// the charts read only that snapshot.
//
// Threads: UI thread only; update workers reach it through the UI bridge (kFormRefresh).
#pragma once

#include <functional>
#include <optional>
#include <string>

#include <wx/calctrl.h>
#include <wx/panel.h>

#include "doc/CalendarDateHolder.h"
#include "doc/UiBridge.h"
#include "doc/ViewInterfaces.h"
#include "views/core/FormLayout.h"
#include "views/core/StockTextEdit.h"

class CQuoDoc;
class CStock;
class CWinListCtrl;
class wxStaticBitmap;
class wxStaticLine;
class wxStaticText;
class wxTextCtrl;

// The form's month calendar.
class CWinCalendar : public wxCalendarCtrl {
public:
    using wxCalendarCtrl::SetDate;
    CWinCalendar(wxWindow* parent, wxWindowID id);
    // Selects the day (no change event).
    void SetDate(int year, int month, int day);
    CalendarDate Selected() const;
};

class CWinFormView : public wxPanel, public IFormView, public IUpdateReceiver {
public:
    CWinFormView(wxWindow* parent, CQuoDoc& doc, CUiBridge* bridge);
    ~CWinFormView() override;

    // The windows around the form: Tab, Shift+Tab, Esc and Ctrl+Left/Right, and the commands
    // sent to the main window.
    struct Neighbours {
        std::function<void()> focusTreeOrFind;
        std::function<void()> focusPropertiesOrChart;
        std::function<void()> focusList;
        std::function<void(int)> stepSheet;  // -1 previous, +1 next sheet of the list
        std::function<void(int)> sendCommand;
    };
    void SetNeighbours(const Neighbours& n) { neighbours_ = n; }

    // ---- IFormView ----
    void SetStock(CStock* stock) override;
    bool IsCalendarShown() const override { return calendarShown_; }
    void ShowCalendar(bool show) override;
    void FocusCodeEntry() override;
    void FocusMemo() override;
    void RefreshColors() override;
    bool HasFocus() const override;

    // ---- IUpdateReceiver: a quote update ended ----
    void OnUpdateMessage(const UpdateMessage& message) override;

    // Page 0 "銘柄情報" or 1 "イベント" (stored as FormDisp).
    void SetPage(int page);
    int Page() const { return page_; }
    // Fills every control for the shown stock (or the empty form).
    void RefreshForm();
    // Saves the field's text when the user changed it (before the document's close).
    void SaveEditText();

    // ---- What tests and the screenshots look at ----
    CStock* Stock() const { return stock_; }
    CWinCalendar* Calendar() const { return calendar_; }
    wxTextCtrl* CodeEntry() const { return entry_; }
    wxTextCtrl* TextField() const { return text_; }
    CWinListCtrl* List() const { return list_; }
    wxStaticText* NameLabel() const { return name_; }
    const form::FormGeometry& Geometry() const { return geometry_; }
    int DividerPos() const { return divPos_; }
    bool Searching() const { return searching_; }

private:
    void FillStock();
    void FillInfoList();
    void FillMarketEvents();
    void LoadEditText();
    // The field takes typing only for a shown stock whose file could be read.
    void EnableText();
    void Relayout();
    void SelectEventRow(const CalendarDate& day);
    void CalendarMoved(const CalendarDate& day);
    void EventRowChosen(int row);
    int ColorSet() const;

    void OnSize(wxSizeEvent& event);
    void OnCharHook(wxKeyEvent& event);
    void OnEntryChanged(wxCommandEvent& event);
    void OnTextChanged(wxCommandEvent& event);
    void OnCalendarChanged(wxCalendarEvent& event);
    void OnMouse(wxMouseEvent& event);

    CQuoDoc& doc_;
    CUiBridge* bridge_;
    Neighbours neighbours_;

    CWinCalendar* calendar_ = nullptr;
    wxStaticLine* separator_ = nullptr;
    wxTextCtrl* entry_ = nullptr;
    wxStaticText* name_ = nullptr;
    wxStaticBitmap* icon_ = nullptr;
    wxStaticText* price_ = nullptr;
    wxStaticText* time_ = nullptr;
    CWinListCtrl* list_ = nullptr;
    wxTextCtrl* text_ = nullptr;
    wxStaticText* caption_ = nullptr;

    CStockTextEdit edit_;
    std::string fieldText_;  // the field as last accepted, and its file form's size
    size_t fieldBytes_ = 0;
    bool revertPending_ = false;  // a refused change is being undone

    CStock* stock_ = nullptr;
    int shownYear_ = 0, shownMonth_ = 0;
    int page_ = 1;
    bool searching_ = false;
    bool keepEntry_ = false;
    bool calendarShown_ = true;
    int divPos_ = 0;
    bool dragging_ = false;
    form::FormGeometry geometry_;
};
