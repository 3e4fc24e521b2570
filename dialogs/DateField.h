// A date field that shows its date as 「2026年12月17日 (木)」 on any locale (the weekday from
// our own table): a read-only text and a button that drops a calendar. The toolkit's date
// picker re-reads its own text in the locale's format and cannot show this one.
//
// Contract: the value is always a valid day within [lo, hi]; SetValue outside the range or
// with an invalid date leaves it as it was. The button, or Alt+Down or F4 on the text, drops
// the calendar: a click or the arrows pick a day, a double click or Enter closes it, Esc
// closes it with the date it dropped with.
#pragma once

#include <wx/datetime.h>
#include <wx/panel.h>

#include <string>

class wxTextCtrl;
class wxButton;

// 「yyyy年M月d日 (曜)」, e.g. 「2026年12月17日 (木)」.
std::string FormatJapaneseDate(const wxDateTime& date);

class CDateField : public wxPanel {
public:
    CDateField(wxWindow* parent, wxWindowID id, const wxDateTime& lo, const wxDateTime& hi);

    wxDateTime GetValue() const { return value_; }
    void SetValue(const wxDateTime& date);
    wxString GetShownText() const;
    void DropCalendar();
    wxButton* DropButton() const { return button_; }

private:
    wxTextCtrl* text_ = nullptr;
    wxButton* button_ = nullptr;
    wxDateTime value_;
    wxDateTime lo_, hi_;
};
