#include "views/FormView.h"

#include <algorithm>

#include <wx/dcclient.h>
#include <wx/settings.h>
#include <wx/statbmp.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>
#include <wx/wupdlock.h>

#include "data/settings/RegData.h"
#include "data/stock/Stock.h"
#include "data/universe/DocCom.h"
#include "doc/CommandIds.h"
#include "doc/QuoDoc.h"
#include "gui/ImageCache.h"
#include "gui/UiFont.h"
#include "platform/Clock.h"
#include "platform/RecordLock.h"
#include "views/ListCtrl.h"
#include "views/core/FormModel.h"

namespace {

constexpr int kCalendarId = 1325;
constexpr int kEntryId = 1001;
constexpr int kListId = 1079;
constexpr int kTextId = 1161;
// The children's size at creation: Relayout places every one, so the best size wx would ask
// each native widget for (a style and a text layout) is not needed.
const wxSize kPlaced(1, 1);

// A label of the form. wxStaticText's SetFont first reads the label's current font to see
// whether underlining changes; a new label has none of its own, so that read builds and styles
// a GTK label for the theme's default (~1 M instructions, at each label's creation when it
// inherits the form's font). These labels are never underlined or struck through.
class CFormLabel : public wxStaticText {
public:
    CFormLabel(wxWindow* parent, wxWindowID id, const wxString& label, long style) {
        Create(parent, id, label, wxDefaultPosition, kPlaced, style);
        SetMinSize(wxDefaultSize);
    }
    bool SetFont(const wxFont& font) override { return wxControl::SetFont(font); }
};

wxString Ui(const std::string& utf8) {
    return wxString::FromUTF8(utf8);
}

std::string Utf8(const wxString& text) {
    return text.utf8_string();
}

CalendarDate Today() {
    const plat::LocalTime now = plat::Clock().Now();
    return {now.year, now.month, now.day};
}

std::string DayText(const CalendarDate& d) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d/%02d/%02d", d.year, d.month, d.day);
    return text;
}

}  // namespace

// ---- The calendar ----

CWinCalendar::CWinCalendar(wxWindow* parent, wxWindowID id)
    : wxCalendarCtrl(parent, id, wxDefaultDateTime, wxDefaultPosition, wxDefaultSize,
                     wxCAL_SHOW_HOLIDAYS | wxCAL_SEQUENTIAL_MONTH_SELECTION) {}

void CWinCalendar::SetDate(int year, int month, int day) {
    wxCalendarCtrl::SetDate(wxDateTime(static_cast<wxDateTime::wxDateTime_t>(day),
                                       static_cast<wxDateTime::Month>(month - 1), year));
}

CalendarDate CWinCalendar::Selected() const {
    const wxDateTime d = GetDate();
    if (!d.IsValid()) return Today();
    return {d.GetYear(), static_cast<int>(d.GetMonth()) + 1, d.GetDay()};
}

// ---- The form ----

CWinFormView::CWinFormView(wxWindow* parent, CQuoDoc& doc, CUiBridge* bridge)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
              wxTAB_TRAVERSAL | wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE, wxASCII_STR("FormView")),
      doc_(doc),
      bridge_(bridge) {
    SetFont(TheUiFont());
    CRegData& reg = TheRegData();
    page_ = reg.GetFormDisp(1) == 0 ? 0 : 1;
    calendarShown_ = reg.GetCalendar(1) != 0;
    divPos_ = reg.GetDivPos(0);

    calendar_ = new CWinCalendar(this, kCalendarId);
    separator_ = new wxStaticLine(this, wxID_ANY, wxDefaultPosition, kPlaced);
    entry_ = new wxTextCtrl(this, kEntryId, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                            wxTE_PROCESS_ENTER);
    name_ =
        new CFormLabel(this, 1008, Ui(form::kCodePrompt), wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_END);
    icon_ = new wxStaticBitmap(this, 1412, wxNullBitmap, wxDefaultPosition, kPlaced);
    price_ = new CFormLabel(this, 1017, wxEmptyString, wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_END);
    time_ = new CFormLabel(this, 1167, wxASCII_STR("---"),
                           wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE);
    list_ = new CWinListCtrl(this, kListId);
    text_ = new wxTextCtrl(this, kTextId, wxEmptyString, wxDefaultPosition, kPlaced,
                           wxTE_MULTILINE | wxHSCROLL);
    caption_ = new CFormLabel(this, 1292, wxASCII_STR("---"),
                              wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE);
    for (wxWindow* w : {static_cast<wxWindow*>(separator_), static_cast<wxWindow*>(icon_),
                        static_cast<wxWindow*>(text_)})
        w->SetMinSize(wxDefaultSize);

    // The list: stripes on white, the stock list's row pictures.
    list_->Painter().SetBackStyle(1);
    list_->Painter().SetColorSet(ColorSet());
    list_->Body()->SetBackgroundColour(*wxWHITE);
    list_->LoadImageList();
    list_->Header()->Hide();
    list_->Layout();

    const CalendarDate today = Today();
    shownYear_ = today.year;
    shownMonth_ = today.month;
    doc_.CalendarDay().Set(today.year, today.month, today.day);
    calendar_->Show(calendarShown_);
    separator_->Show(calendarShown_);

    Bind(wxEVT_SIZE, &CWinFormView::OnSize, this);
    Bind(wxEVT_CHAR_HOOK, &CWinFormView::OnCharHook, this);
    entry_->Bind(wxEVT_TEXT, &CWinFormView::OnEntryChanged, this);
    entry_->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
        searching_ = false;
        e.Skip();
    });
    text_->Bind(wxEVT_TEXT, &CWinFormView::OnTextChanged, this);
    calendar_->Bind(wxEVT_CALENDAR_SEL_CHANGED, &CWinFormView::OnCalendarChanged, this);
    // Paging moves the selected day to the other month too.
    calendar_->Bind(wxEVT_CALENDAR_PAGE_CHANGED, &CWinFormView::OnCalendarChanged, this);
    list_->Bind(EVT_LISTCTRL_FOCUSED, [this](wxCommandEvent& e) { EventRowChosen(e.GetInt()); });
    list_->Body()->Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& e) {
        EventRowChosen(list_->RowAtY(e.GetPosition().y));
        e.Skip();
    });
    Bind(wxEVT_LEFT_DOWN, &CWinFormView::OnMouse, this);
    Bind(wxEVT_LEFT_UP, &CWinFormView::OnMouse, this);
    Bind(wxEVT_MOTION, &CWinFormView::OnMouse, this);
    Bind(wxEVT_LEAVE_WINDOW, &CWinFormView::OnMouse, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { dragging_ = false; });

    doc_.SetFormView(this);
    if (bridge_) bridge_->SetReceiver(CUiBridge::Target::kForm, this);
    Relayout();
    RefreshForm();
    LoadEditText();
}

CWinFormView::~CWinFormView() {
    if (bridge_) bridge_->SetReceiver(CUiBridge::Target::kForm, nullptr);
    if (doc_.FormView() == this) doc_.SetFormView(nullptr);
    SaveEditText();
    TheRegData().SetDivPos(divPos_);
    doc_.CalendarDay().Clear();
}

int CWinFormView::ColorSet() const {
    return TheRegData().GetColorSet();
}

// ---- Interface ----

void CWinFormView::SetStock(CStock* stock) {
    SaveEditText();
    stock_ = stock;
    RefreshForm();
    LoadEditText();
}

bool CWinFormView::HasFocus() const {
    for (const wxWindow* w = wxWindow::FindFocus(); w; w = w->GetParent())
        if (w == this) return true;
    return false;
}

void CWinFormView::FocusCodeEntry() {
    entry_->SetFocus();
    entry_->SelectAll();
}

void CWinFormView::FocusMemo() {
    text_->SetFocus();
    text_->SelectAll();
}

void CWinFormView::RefreshColors() {
    list_->Painter().SetColorSet(ColorSet());
    list_->Body()->Refresh(false);
    RefreshForm();
}

void CWinFormView::OnUpdateMessage(const UpdateMessage& message) {
    if (message.msg == UpdateMsg::kFormRefresh && stock_) RefreshForm();
}

// ---- Filling ----

void CWinFormView::RefreshForm() {
    wxWindowUpdateLocker freeze(this);
    if (form::ShowsStock(stock_)) {
        FillStock();
    } else if (!searching_) {
        if (!keepEntry_) entry_->ChangeValue(wxEmptyString);
        name_->SetLabel(Ui(form::kCodePrompt));
        price_->SetLabel(wxEmptyString);
        time_->SetLabel(Ui(page_ == 1 ? form::kEventsTitle : form::kInfoTitle));
        caption_->SetLabel(Ui(page_ == 1 ? form::kEventCaption : form::kMemoCaption));
        icon_->SetBitmap(wxNullBitmap);
        FillInfoList();
        if (page_ == 1) FillMarketEvents();
        text_->Disable();
    }
}

void CWinFormView::FillStock() {
    form::StockTexts texts;
    {
        plat::SharedRecordLock lock(doc_.Universe().RecordLock());
        texts = form::TextsOf(*stock_, ColorSet());
    }
    if (!keepEntry_) {
        entry_->ChangeValue(Ui(texts.code));
        entry_->SelectAll();
        entry_->ShowPosition(0);
    }
    name_->SetLabel(Ui(texts.name));
    icon_->SetBitmap(TheImageCache().At(texts.iconPosition));
    price_->SetLabel(Ui(texts.price));
    time_->SetLabel(Ui(texts.time));
    FillInfoList();
    if (page_ == 1) FillMarketEvents();
    EnableText();
    caption_->SetLabel(Ui(page_ == 1 ? form::kEventCaption : form::kMemoCaption));
}

void CWinFormView::FillInfoList() {
    const int scroll = wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this);
    const int width = list_->GetClientSize().x;
    if (page_ == 1) {
        if (list_->ColumnCount() >= 3) {
            const int first = list_->Column(1).width > 0 ? list_->Column(1).width : FromDIP(80);
            list_->SetColumnWidth(2, std::max(FromDIP(40), width - first - scroll - 5));
        }
        return;
    }
    std::vector<std::pair<std::string, std::string>> rows;
    {
        plat::SharedRecordLock lock(doc_.Universe().RecordLock());
        rows = form::InfoRows(stock_);
    }
    list_->SuspendPaint();
    list_->DeleteAllItems();
    const int half = std::max(FromDIP(20), (width - scroll - 5) / 2);
    // Column 0 stays empty: it holds the row picture's place.
    list_->SetColumnsOf({{"", 0, false}, {"", half, true}, {"", half, true}});
    for (auto& [title, text] : rows) list_->AddRow({{"", title, text}});
    while (list_->GetItemCount() < list_->RowsPerPage()) list_->AddRow({{"", "", ""}});
    list_->ResumePaint();
}

void CWinFormView::FillMarketEvents() {
    const auto rows = form::MarketEventRows(doc_.Universe().Events(), Today());
    list_->SuspendPaint();
    list_->DeleteAllItems();
    // The date column fits its texts; the event text takes the rest.
    const int first = list_->Body()->GetTextExtent(wxASCII_STR("0000/00/00")).x + FromDIP(12);
    const int scroll = wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this);
    list_->SetColumnsOf(
        {{"", 0, false},
         {"", first, false},
         {"", std::max(FromDIP(40), list_->GetClientSize().x - first - scroll - 5), false}});
    for (const auto& [day, text] : rows) list_->AddRow({{"", day, text}});
    list_->ResumePaint();
    SelectEventRow(calendar_->Selected());
}

void CWinFormView::LoadEditText() {
    const std::string text = edit_.Load(form::ShowsStock(stock_) ? stock_ : nullptr, page_);
    text_->ChangeValue(Ui(text));
    EnableText();
    fieldText_ = text;
    fieldBytes_ = stockfile::FieldToFile(text).size();
}

void CWinFormView::EnableText() {
    // A file that could not be read is not edited: a save would replace it.
    text_->Enable(form::ShowsStock(stock_) && !(edit_.Stock() == stock_ && edit_.LoadFailed()));
}

void CWinFormView::SaveEditText() {
    if (!edit_.Changed()) return;
    edit_.Save(Utf8(text_->GetValue()));
}

// ---- Pages and calendar ----

void CWinFormView::SetPage(int page) {
    page = page == 0 ? 0 : 1;
    if (page == page_) return;
    const bool eventsChanged = page_ == 1 && edit_.Changed();
    SaveEditText();
    page_ = page;
    TheRegData().SetFormDisp(page_);
    Relayout();
    RefreshForm();
    LoadEditText();
    if (eventsChanged)
        if (IChartView* chart = doc_.ChartView()) chart->ReloadPanes();
}

void CWinFormView::ShowCalendar(bool show) {
    calendarShown_ = show;
    TheRegData().SetCalendar(show ? 1 : 0);
    calendar_->Show(show);
    separator_->Show(show);
    Relayout();
    RefreshForm();
}

void CWinFormView::CalendarMoved(const CalendarDate& day) {
    doc_.CalendarDay().Set(day.year, day.month, day.day);
    if (day.year != shownYear_ || day.month != shownMonth_) {
        shownYear_ = day.year;
        shownMonth_ = day.month;
        if (IChartView* chart = doc_.ChartView()) chart->RelayoutMultiStock();
    }
}

void CWinFormView::OnCalendarChanged(wxCalendarEvent&) {
    const CalendarDate day = calendar_->Selected();
    CalendarMoved(day);
    if (page_ == 1) SelectEventRow(day);
}

void CWinFormView::SelectEventRow(const CalendarDate& day) {
    if (page_ != 1) return;
    const std::string text = DayText(day);
    for (int row = 0; row < list_->GetItemCount(); ++row) {
        const ListCtrlRow& r = list_->GetRow(row);
        if (r.texts.size() > 1 && r.texts[1] == text) {
            list_->Select(row);
            return;
        }
    }
    list_->SelectNone();
}

void CWinFormView::EventRowChosen(int row) {
    if (page_ != 1 || row < 0 || row >= list_->GetItemCount()) return;
    const ListCtrlRow& r = list_->GetRow(row);
    if (r.texts.size() < 2) return;
    const std::optional<CalendarDate> day = form::EventRowDate(r.texts[1]);
    if (!day) return;
    calendar_->SetDate(day->year, day->month, day->day);
    CalendarMoved(*day);
}

// ---- Code entry and text field ----

void CWinFormView::OnEntryChanged(wxCommandEvent&) {
    const std::string typed = Utf8(entry_->GetValue());
    const std::string text = form::EntryText(typed);
    if (text != typed) {
        // At most 31 CP932 bytes: what goes beyond is not taken. The toolkit is still inside
        // its change when this runs, so the cut follows once it is done.
        CallAfter([this, text] {
            entry_->ChangeValue(Ui(text));
            entry_->SetInsertionPointEnd();
        });
    }
    if (!form::Searches(text)) return;
    wxBusyCursor busy;
    searching_ = true;
    const form::CodeSearch result = form::RunCodeSearch(doc_, text);
    IListView* list = doc_.ListView();
    if (result.select && list) {
        keepEntry_ = true;
        list->SelectStock(result.select);
        keepEntry_ = false;
        if (neighbours_.sendCommand) neighbours_.sendCommand(cmd::kFocusCode);
    }
    if (list) list->AutoSizeColumns();
}

void CWinFormView::OnTextChanged(wxCommandEvent&) {
    const std::string now = Utf8(text_->GetValue());
    const size_t bytes = stockfile::FieldToFile(now).size();
    if (!stockfile::EditAllowed(bytes, fieldBytes_, edit_.Limit())) {
        // The field holds no more than the file may: the typing is undone, once the toolkit
        // has finished the change it is inside now.
        if (!revertPending_) {
            revertPending_ = true;
            CallAfter([this] {
                revertPending_ = false;
                const long at = text_->GetInsertionPoint();
                text_->ChangeValue(Ui(fieldText_));
                text_->SetInsertionPoint(std::min<long>(at, text_->GetLastPosition()));
                wxBell();
            });
        }
        return;
    }
    fieldText_ = now;
    fieldBytes_ = bytes;
    edit_.MarkChanged();
}

// ---- Keys ----

void CWinFormView::OnCharHook(wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    if (key == WXK_TAB && !event.ControlDown()) {
        if (event.ShiftDown()) {
            if (neighbours_.focusPropertiesOrChart) neighbours_.focusPropertiesOrChart();
        } else if (neighbours_.focusTreeOrFind) {
            neighbours_.focusTreeOrFind();
        }
        return;
    }
    if (key == WXK_ESCAPE && !event.ControlDown() && !event.ShiftDown()) {
        if (neighbours_.focusList) neighbours_.focusList();
        return;
    }
    if (key == WXK_LEFT || key == WXK_RIGHT) {
        const wxWindow* focus = wxWindow::FindFocus();
        if (focus != text_ && focus != entry_) {
            const int step = key == WXK_LEFT ? -1 : 1;
            if (event.ControlDown()) {
                if (neighbours_.stepSheet) neighbours_.stepSheet(step);
            } else if (IChartView* chart = doc_.ChartView()) {
                step < 0 ? chart->PrevTab() : chart->NextTab();
            }
        }
    }
    event.Skip();
}

// ---- Layout and divider ----

void CWinFormView::Relayout() {
    const wxSize client = GetClientSize();
    form::FormMetrics m;
    m.width = client.x;
    m.height = client.y;
    m.margin = FromDIP(4);
    m.gap = FromDIP(3);
    m.calendarShown = calendarShown_;
    m.calendarHeight = calendar_->GetBestSize().y;
    m.entryWidth = FromDIP(64);
    m.entryHeight = entry_->GetBestSize().y;
    m.labelHeight = GetCharHeight() + FromDIP(4);
    m.iconSize = form::IconSizeForDpi(GetDPI().y > 0 ? GetDPI().y : 96);
    const int frame = wxSystemSettings::GetMetric(wxSYS_FRAMESIZE_Y, this);
    m.frame = frame > 0 ? frame : FromDIP(4);
    m.dividerPos = divPos_;
    geometry_ = form::LayoutForm(m);
    const auto place = [](wxWindow* w, const form::FormRect& r) {
        w->SetSize(r.x, r.y, std::max(r.width, 0), std::max(r.height, 0));
    };
    if (calendarShown_) {
        place(calendar_, geometry_.calendar);
        place(separator_, geometry_.separator);
    }
    place(entry_, geometry_.entry);
    place(name_, geometry_.name);
    place(icon_, geometry_.icon);
    place(price_, geometry_.price);
    place(time_, geometry_.time);
    place(list_, geometry_.list);
    place(text_, geometry_.text);
    place(caption_, geometry_.caption);
}

void CWinFormView::OnSize(wxSizeEvent& event) {
    Relayout();
    if (list_->GetItemCount() > 0) FillInfoList();
    event.Skip();
}

void CWinFormView::OnMouse(wxMouseEvent& event) {
    const int frame = std::max(2, geometry_.text.y - geometry_.list.Bottom());
    const int dividerY = geometry_.area.y + geometry_.divider;
    const int y = event.GetPosition().y;
    const bool onDivider = std::abs(y - dividerY) <= frame;
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_LEFT_DOWN && std::abs(y - dividerY) <= std::max(1, frame / 2 + 1)) {
        dragging_ = true;
        CaptureMouse();
    } else if (type == wxEVT_MOTION && dragging_) {
        divPos_ = form::DraggedDivider(y - geometry_.area.y, geometry_.area.height);
        Relayout();
    } else if (type == wxEVT_LEFT_UP && dragging_) {
        dragging_ = false;
        if (HasCapture()) ReleaseMouse();
        TheRegData().SetDivPos(divPos_);
    }
    SetCursor(dragging_ || onDivider ? wxCursor(wxCURSOR_SIZENS) : wxNullCursor);
    event.Skip();
}
