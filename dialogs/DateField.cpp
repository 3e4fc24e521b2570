/*
 * Shows a date in a read-only text field and lets the user change it in a drop-down calendar. The
 * button, F4 or Alt+Down calls DropCalendar, which opens a new CalendarPopup on the current value
 * and range. The popup writes each pick straight into the field through SetValue, which checks the
 * range and refreshes the text, so the field follows the calendar while it is still open.
 */
#include "dialogs/DateField.h"

#include <wx/button.h>
#include <wx/calctrl.h>
#include <wx/generic/calctrlg.h>
#include <wx/popupwin.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

namespace {

// Indexed by wxDateTime::GetWeekDay, which counts from Sunday as 0, so the order must stay.
constexpr const char* kWeekdays[] = {"日", "月", "火", "水", "木", "金", "土"};

// The calendar under the field: the arrows and a click pick a day; a double click or Enter
// closes it, Esc closes it with the date it dropped with, and so does a click outside.
class CalendarPopup : public wxPopupTransientWindow {
public:
    CalendarPopup(CDateField* field, const wxDateTime& value, const wxDateTime& lo,
                  const wxDateTime& hi)
        : wxPopupTransientWindow(field, wxBORDER_SIMPLE), field_(field), dropped_(value) {
        calendar_ = new wxGenericCalendarCtrl(this, wxID_ANY, value, wxDefaultPosition,
                                              wxDefaultSize, wxCAL_SHOW_HOLIDAYS);
        // The same bounds as the field's, so the calendar does not offer days that SetValue would
        // refuse.
        calendar_->SetDateRange(lo, hi);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(calendar_, 0, wxALL, 2);
        SetSizerAndFit(sizer);
        calendar_->Bind(wxEVT_CALENDAR_SEL_CHANGED,
                        [this](wxCalendarEvent& e) { field_->SetValue(e.GetDate()); });
        calendar_->Bind(wxEVT_CALENDAR_DOUBLECLICKED, [this](wxCalendarEvent& e) {
            field_->SetValue(e.GetDate());
            Dismiss();
        });
        calendar_->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& e) {
            if (e.GetKeyCode() == WXK_RETURN || e.GetKeyCode() == WXK_NUMPAD_ENTER) {
                field_->SetValue(calendar_->GetDate());
                Dismiss();
                return;
            }
            if (e.GetKeyCode() == WXK_ESCAPE) {  // the date of the drop, and the dialog stays
                field_->SetValue(dropped_);
                Dismiss();
                return;
            }
            // Other keys must pass on, or the arrows would no longer move the selection in the
            // calendar.
            e.Skip();
        });
    }

    void Popup(wxWindow* focus = nullptr) override {
        wxPopupTransientWindow::Popup(focus != nullptr ? focus : calendar_);
        // The key handler is bound to the calendar, so Enter, Esc and the arrows work only while
        // it has the focus.
        calendar_->SetFocus();
    }

private:
    void OnDismiss() override {
        // Back to the field once the popup is gone (GTK gives the focus to nobody meanwhile).
        CDateField* field = field_;
        // The call runs later, when the popup may already be destroyed, so the lambda captures the
        // field pointer and not this.
        field->CallAfter([field] { field->SetFocus(); });
        Destroy();  // one popup per drop
    }

    CDateField* field_;
    // A copy taken at the drop: the field's own value changes with each pick, and Esc needs the
    // earlier one.
    const wxDateTime dropped_;
    wxGenericCalendarCtrl* calendar_ = nullptr;
};

}  // namespace

// Returns UTF-8, which callers convert with FromUTF8; an invalid date gives an empty string.
// GetMonth counts from 0, hence the + 1: 1 April 2024 reads 2024年4月1日 (月).
std::string FormatJapaneseDate(const wxDateTime& date) {
    if (!date.IsValid()) return std::string();
    return std::to_string(date.GetYear()) + "年" + std::to_string(date.GetMonth() + 1) + "月" +
           std::to_string(date.GetDay()) + "日 (" + kWeekdays[date.GetWeekDay()] + ")";
}

CDateField::CDateField(wxWindow* parent, wxWindowID id, const wxDateTime& lo, const wxDateTime& hi)
    : wxPanel(parent, id), value_(wxDateTime::Today()), lo_(lo), hi_(hi) {
    // Today may lie outside the range; the field then starts at the nearer bound, so that it never
    // opens on a date SetValue would refuse.
    if (value_.IsEarlierThan(lo_)) value_ = lo_;
    if (value_.IsLaterThan(hi_)) value_ = hi_;
    // Wide enough for the longest date, 「2099年12月31日 (木)」.
    text_ =
        new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
    const wxSize extent = text_->GetTextExtent(wxString::FromUTF8("2099年12月31日 (木)  "));
    text_->SetInitialSize(wxSize(extent.x + FromDIP(12), -1));
    button_ = new wxButton(this, wxID_ANY, wxString::FromUTF8("▼"), wxDefaultPosition,
                           wxDefaultSize, wxBU_EXACTFIT);
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(text_, 1, wxALIGN_CENTER_VERTICAL);
    sizer->Add(button_, 0, wxEXPAND | wxLEFT, FromDIP(2));
    SetSizerAndFit(sizer);
    text_->ChangeValue(wxString::FromUTF8(FormatJapaneseDate(value_)));
    button_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { DropCalendar(); });
    text_->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& e) {
        if ((e.GetKeyCode() == WXK_DOWN && e.AltDown()) || e.GetKeyCode() == WXK_F4) {
            DropCalendar();
            return;
        }
        // Plain Down and the other keys go on to the text control.
        e.Skip();
    });
}

// An invalid or out-of-range date is ignored and the old one stays; the bounds themselves are
// accepted. ChangeValue, unlike the text control's SetValue, sends no text event.
void CDateField::SetValue(const wxDateTime& date) {
    if (!date.IsValid() || date.IsEarlierThan(lo_) || date.IsLaterThan(hi_)) return;
    value_ = date;
    value_.ResetTime();
    text_->ChangeValue(wxString::FromUTF8(FormatJapaneseDate(value_)));
}

wxString CDateField::GetShownText() const {
    return text_->GetValue();
}

void CDateField::DropCalendar() {
    auto* popup = new CalendarPopup(this, value_, lo_, hi_);
    // This is already the lower left corner of the text in screen coordinates, so Position gets a
    // zero size and adds no further offset.
    const wxPoint below = text_->ClientToScreen(wxPoint(0, text_->GetSize().y));
    popup->Position(below, wxSize(0, 0));
    popup->Popup();
}
