/*
 * Presents a CTechLineModel as period radios and scroll bars and turns their events into model
 * calls. The controls hold no state of their own that counts: a radio or scroll event goes to the
 * model, then ShowModel writes the model's period, thumbs, values and units back to the controls.
 * A table entry per bar, BarOf, gives the ids and limits used both for building and for updating.
 * Bar positions start at 0 while model values start at the bar's low end, so the offset is added
 * on the way in and subtracted on the way out.
 */
#include "dialogs/DlgTechLine.h"

using namespace techline;

namespace {

constexpr int kDialogId = 530;
// The index is the period number given to OnPeriod and the offset from kPeriodFirst, so the order
// matters.
const char* const kPeriodTexts[] = {"日足", "週足", "月足"};
// In the order of the bar numbers BarOf takes. If kBarCount grew without a new title here, the
// added entries would be null pointers.
const char* const kBarTitles[kBarCount] = {
    "表示期間(&T):",
    "短期線:",
    "中期線:",
    "長期線:",
    "ボリンジャーバンド:",
    "エンベロープ1(短期乖離):",
    "エンベロープ2(長期乖離):",
};

}  // namespace

// The model and the base dialog each name these two button ids; the build stops if they drift
// apart.
static_assert(kReset == CDlgChartSetting::kResetButton && kEnd == CDlgChartSetting::kEndButton);

// The wx event types are not compile-time constants, so they cannot be case labels of a switch.
Scroll CDlgTechLine::ScrollCodeOf(wxEventType type) {
    if (type == wxEVT_SCROLL_LINEUP) return Scroll::kLineLeft;
    if (type == wxEVT_SCROLL_LINEDOWN) return Scroll::kLineRight;
    if (type == wxEVT_SCROLL_PAGEUP) return Scroll::kPageLeft;
    if (type == wxEVT_SCROLL_PAGEDOWN) return Scroll::kPageRight;
    if (type == wxEVT_SCROLL_THUMBTRACK) return Scroll::kThumbTrack;
    // The thumb let go where it was dragged.
    if (type == wxEVT_SCROLL_THUMBRELEASE) return Scroll::kThumbPosition;
    // Of the types bound in the constructor, TOP, BOTTOM and CHANGED end here.
    return Scroll::kOther;
}

CDlgTechLine::CDlgTechLine(wxWindow* parent, IChartView& chart, CRegData& settings)
    : CDlgChartSetting(parent, kDialogId, "期間・テクニカル設定"), model_(chart, settings) {
    const int gap = Dip96(4);

    auto* periods = new wxStaticBoxSizer(wxHORIZONTAL, this, wxString::FromUTF8("期間"));
    wxWindow* periodBox = periods->GetStaticBox();
    for (int i = 0; i < 3; ++i) {
        // Only the first radio opens a group; the later ones, the hidden one included, join it, so
        // checking one clears the others.
        auto* radio =
            new wxRadioButton(periodBox, kPeriodFirst + i, wxString::FromUTF8(kPeriodTexts[i]),
                              wxDefaultPosition, wxDefaultSize, i == 0 ? wxRB_GROUP : 0);
        periods->Add(radio, 0, wxALIGN_CENTER_VERTICAL | wxALL, gap);
        radio->Bind(wxEVT_RADIOBUTTON, [this, i](wxCommandEvent&) {
            model_.OnPeriod(i);
            ShowModel();
        });
    }
    // Never shown: the one checked while no period is (a group always has one checked).
    auto* yearly = new wxRadioButton(periodBox, kYearly, wxString::FromUTF8("年足"));
    yearly->Hide();
    periods->Add(yearly, 0);

    auto* grid = new wxFlexGridSizer(4, Dip96(6), Dip96(6));
    grid->AddGrowableCol(1);
    for (int bar = 0; bar < kBarCount; ++bar) {
        const TechBar& tb = BarOf(bar);
        grid->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8(kBarTitles[bar])), 0,
                  wxALIGN_CENTER_VERTICAL);
        auto* scroll = new wxScrollBar(this, tb.barId, wxDefaultPosition, wxSize(Dip96(220), -1),
                                       wxSB_HORIZONTAL);
        // The arguments are position, thumb size, range and page step. With a thumb of 1 the last
        // position is the range less 1: a bar from 5 to 200, say, has range 196 and positions 0 to
        // 195.
        scroll->SetScrollbar(0, 1, tb.barMax - tb.barMin + 1, tb.page);
        for (const auto& type :
             {wxEVT_SCROLL_TOP, wxEVT_SCROLL_BOTTOM, wxEVT_SCROLL_LINEUP, wxEVT_SCROLL_LINEDOWN,
              wxEVT_SCROLL_PAGEUP, wxEVT_SCROLL_PAGEDOWN, wxEVT_SCROLL_THUMBTRACK,
              wxEVT_SCROLL_THUMBRELEASE, wxEVT_SCROLL_CHANGED})
            scroll->Bind(type, &CDlgTechLine::OnScroll, this);
        grid->Add(scroll, 1, wxEXPAND | wxALIGN_CENTER_VERTICAL);
        grid->Add(new wxStaticText(this, tb.valueId, wxString(), wxDefaultPosition,
                                   wxSize(Dip96(30), -1), wxALIGN_RIGHT | wxST_NO_AUTORESIZE),
                  0, wxALIGN_CENTER_VERTICAL);
        // A unit with id 0 is fixed: it gets its text here and ShowModel passes over it.
        grid->Add(new wxStaticText(this, tb.unitId != 0 ? tb.unitId : wxID_ANY,
                                   wxString::FromUTF8(model_.UnitText(bar)), wxDefaultPosition,
                                   wxSize(Dip96(30), -1), wxST_NO_AUTORESIZE),
                  0, wxALIGN_CENTER_VERTICAL);
    }

    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(periods, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, Dip96(10));
    outer->Add(grid, 1, wxEXPAND | wxALL, Dip96(10));
    model_.OnInitDialog();
    Finish(outer, [this] { model_.OnReset(); });
}

void CDlgTechLine::OnScroll(wxScrollEvent& event) {
    for (int bar = 0; bar < kBarCount; ++bar) {
        const TechBar& tb = BarOf(bar);
        if (tb.barId != event.GetId()) continue;
        // The position counts from 0, so with a low end of 5, position 20 is passed as value 25.
        model_.OnHScroll(bar, ScrollCodeOf(event.GetEventType()), event.GetPosition() + tb.barMin);
        break;
    }
    // Runs for kOther events too, so a bar the toolkit has moved goes back to the model's thumb.
    ShowModel();
}

void CDlgTechLine::ShowModel() {
    const int period = model_.HasPeriod() ? kPeriodFirst + model_.Period() : kYearly;
    // SetValue sends no radio event, so OnPeriod is not called again from here.
    if (auto* radio = dynamic_cast<wxRadioButton*>(FindWindow(period))) radio->SetValue(true);
    for (int bar = 0; bar < kBarCount; ++bar) {
        const TechBar& tb = BarOf(bar);
        if (auto* scroll = dynamic_cast<wxScrollBar*>(FindWindow(tb.barId))) {
            const int position = model_.Thumb(bar) - tb.barMin;
            // Thumbs and texts are written only when they differ, so an event on one bar leaves
            // unaffected controls untouched.
            if (scroll->GetThumbPosition() != position) scroll->SetThumbPosition(position);
        }
        const wxString value = wxString::FromUTF8(model_.ValueText(bar));
        if (wxWindow* text = FindWindow(tb.valueId); text && text->GetLabel() != value)
            text->SetLabel(value);
        if (tb.unitId == 0) continue;
        const wxString unit = wxString::FromUTF8(model_.UnitText(bar));
        if (wxWindow* text = FindWindow(tb.unitId); text && text->GetLabel() != unit)
            text->SetLabel(unit);
    }
}
