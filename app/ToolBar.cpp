#include "app/ToolBar.h"

#include <wx/display.h>
#include <wx/graphics.h>

#include <algorithm>
#include <map>
#include <memory>

#include "app/ToolBarPictures.h"
#include "app/core/CommandTable.h"
#include "chart/core/GraphBase.h"
#include "data/settings/RegData.h"
#include "doc/AppFlags.h"
#include "doc/QuoDoc.h"
#include "gui/CanvasGdi.h"
#include "gui/ChartDC.h"
#include "gui/DcText.h"
#include "gui/TextMeasurer.h"
#include "gui/UiFont.h"

namespace {

// The private drag formats the list, the tree and the notified-stocks window offer.
const char* const kQuoteFormat = "VelmarClipFormatQuote";
const char* const kFolderFormat = "VelmarClipFormatFolder";

// The bar's gradient: light at both ends, dark at the middle (mode 3 mirrors it there).
constexpr uint32_t kGradientLight = 0xFFF0F0F8;
constexpr uint32_t kGradientDark = 0xFFD0D0D8;
const wxColour kHoverFill(0xFA, 0xFB, 0xFF);
const wxColour kHoverBorder(0x8C, 0x9C, 0xC0);
const wxColour kPressedFill(0xC4, 0xCC, 0xE2);
const wxColour kPressedBorder(0x5A, 0x6C, 0x9A);
const wxColour kText(0x20, 0x20, 0x30);

// Buttons of one size row: a picture of the row's height above the text in the row's font.
// A button is at least the row's size and grows to hold a long text.
class CToolBarArt : public wxAuiGenericToolBarArt {
public:
    CToolBarArt() { measurer_.SetFont(m_font); }
    CToolBarArt(const CToolBarArt& other)
        : wxAuiGenericToolBarArt(other), row_(other.row_), textSizes_(other.textSizes_) {
        measurer_.SetFont(m_font);
    }
    wxAuiToolBarArt* Clone() override { return new CToolBarArt(*this); }

    void SetRow(const toolbar::SizeRow& row) { row_ = row; }

    void DrawBackground(wxDC& dc, wxWindow* wnd, const wxRect& rect) override {
        auto* bar = dynamic_cast<CWinToolBar*>(wnd);
        if (!TheAppFlags().Has(appflag::kTheme)) {
            wxAuiGenericToolBarArt::DrawBackground(dc, wnd, rect);
            return;
        }
        // Down the bar, or across it when the bar stands on a side.
        WxChartDC target(dc);
        const CGraphBase graph(CCanvasGdi::Shared());
        if (bar && bar->DockedSideways())
            graph.FillGradientH(target, rect.x, rect.y, rect.width, rect.height, kGradientLight,
                                kGradientDark, 3);
        else
            graph.FillGradientV(target, rect.x, rect.y, rect.width, rect.height, kGradientLight,
                                kGradientDark, 3);
    }
    void DrawPlainBackground(wxDC& dc, wxWindow* wnd, const wxRect& rect) override {
        DrawBackground(dc, wnd, rect);
    }

    void SetFont(const wxFont& font) override {
        wxAuiGenericToolBarArt::SetFont(font);
        measurer_.SetFont(m_font);
        textSizes_.clear();
    }

    wxSize GetToolSize(wxDC&, wxWindow*, const wxAuiToolBarItem& item) override {
        const wxSize text = TextSize(item.GetLabel());
        const int pad = std::max(4, row_.buttonWidth - row_.imageWidth);
        return wxSize(std::max(row_.buttonWidth, text.x + pad), row_.buttonHeight);
    }

    void DrawButton(wxDC& dc, wxWindow*, const wxAuiToolBarItem& item,
                    const wxRect& rect) override {
        const int state = item.GetState();
        const bool pressed = (state & wxAUI_BUTTON_STATE_PRESSED) || item.IsSticky();
        const bool hover = (state & wxAUI_BUTTON_STATE_HOVER) != 0;
        const bool disabled = (state & wxAUI_BUTTON_STATE_DISABLED) != 0;
        const wxRect face = wxRect(rect).Deflate(1);
        if (pressed || (hover && !disabled)) {
            dc.SetPen(wxPen(pressed ? kPressedBorder : kHoverBorder));
            dc.SetBrush(wxBrush(pressed ? kPressedFill : kHoverFill));
            dc.DrawRoundedRectangle(face, 3);
        }
        // The picture above the text, the pair centred in the button.
        const wxSize text = TextSize(item.GetLabel());
        dc.SetFont(m_font);
        const int side = row_.imageHeight;
        const int gap = std::max(1, side / 16);
        const int sink = pressed ? 1 : 0;  // the pressed look sinks the face a little
        const int top = rect.y + (rect.height - side - gap - text.y) / 2 + sink;
        if (std::unique_ptr<wxGraphicsContext> gc{wxGraphicsContext::CreateFromUnknownDC(dc)}) {
            gc->SetAntialiasMode(wxANTIALIAS_DEFAULT);
            DrawToolPicture(*gc, item.GetId(), rect.x + (rect.width - side) / 2 + sink, top, side,
                            disabled);
        }
        dc.SetTextForeground(disabled ? wxColour(0x9A, 0x9A, 0xA4) : kText);
        DrawTextUnmeasured(dc, item.GetLabel(), rect.x + (rect.width - text.x) / 2 + sink,
                           top + side + gap);
    }

private:
    // A label's size in the bar's font, measured once (as the bar's DC would measure it): the
    // bar measures every label at each layout (for both orientations) and at each paint.
    wxSize TextSize(const wxString& label) {
        auto found = textSizes_.find(label);
        if (found == textSizes_.end())
            found = textSizes_.emplace(label, measurer_.TextExtent(label.utf8_string())).first;
        return found->second;
    }

    toolbar::SizeRow row_ = toolbar::SizeRows()[0];
    std::map<wxString, wxSize> textSizes_;
    CListTextMeasurer measurer_;
};

// Docked on the left or the right: the buttons stand in a column.
bool Sideways(const wxAuiPaneInfo& pane) {
    return !pane.IsFloating() &&
           (pane.dock_direction == wxAUI_DOCK_LEFT || pane.dock_direction == wxAUI_DOCK_RIGHT);
}

int AlignOf(int direction) {
    switch (direction) {
        case wxAUI_DOCK_TOP:
            return 0;
        case wxAUI_DOCK_BOTTOM:
            return 1;
        case wxAUI_DOCK_LEFT:
            return 2;
        case wxAUI_DOCK_RIGHT:
            return 3;
        default:
            return -1;
    }
}

}  // namespace

// ---- CWinToolDrop ----

CWinToolDrop::CWinToolDrop(CWinToolBar* bar, wxWindow* commandTarget)
    : bar_(bar), target_(commandTarget) {
    // Formats only, so the drag is matched against them; the data is never fetched.
    auto* data = new wxDataObjectComposite;
    data->Add(new wxCustomDataObject(wxDataFormat(wxString::FromUTF8(kQuoteFormat))), true);
    data->Add(new wxCustomDataObject(wxDataFormat(wxString::FromUTF8(kFolderFormat))));
    SetDataObject(data);
}

wxDragResult CWinToolDrop::OnEnter(wxCoord x, wxCoord y, wxDragResult def) {
    return OnDragOver(x, y, def);
}

wxDragResult CWinToolDrop::OnDragOver(wxCoord x, wxCoord y, wxDragResult) {
    return Over(x, y, GetMatchingPair() != wxDF_INVALID);
}

void CWinToolDrop::OnLeave() {
    Leave();
}

bool CWinToolDrop::OnDrop(wxCoord, wxCoord) {
    Drop();
    return false;  // no data is asked for and the source learns of no effect
}

wxDragResult CWinToolDrop::OnData(wxCoord, wxCoord, wxDragResult) {
    return wxDragNone;
}

wxDragResult CWinToolDrop::Over(wxCoord x, wxCoord y, bool offered) {
    toolbar::DropHit hit;
    if (offered) hit = bar_->HitTestDrop(wxPoint(x, y));
    if (hit.command != pressed_) Press(hit.command);
    switch (hit.effect) {
        case toolbar::DropEffect::kCopy:
            return wxDragCopy;
        case toolbar::DropEffect::kMove:
            return wxDragMove;
        default:
            return wxDragNone;
    }
}

void CWinToolDrop::Leave() {
    Press(0);
}

int CWinToolDrop::Drop() {
    const int command = pressed_;
    Press(0);
    if (!toolbar::IsDropCommand(command)) return 0;
    // Posted without an event object, so it passes the same enable rule as a menu command.
    wxQueueEvent(target_->GetEventHandler(), new wxCommandEvent(wxEVT_MENU, command));
    return command;
}

void CWinToolDrop::Press(int command) {
    if (pressed_ != 0) bar_->PressButton(pressed_, false);
    pressed_ = command;
    if (pressed_ != 0) bar_->PressButton(pressed_, true);
}

// ---- CWinToolBar ----

CWinToolBar::CWinToolBar(wxFrame* frame, wxAuiManager& manager, CRegData& settings)
    : CKeptAttributes(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                      long(wxAUI_TB_GRIPPER) | wxBORDER_NONE),
      manager_(manager),
      row_(toolbar::AutomaticRow(TheAppFlags().Get())) {
    SetArtProvider(new CToolBarArt);
    SetToolBorderPadding(0);  // the row's button size already holds the margin
    for (const auto& b : toolbar::Buttons()) {
        if (b.command == toolbar::kSeparator) {
            AddSeparator();
        } else {
            // The tip and the status-bar prompt are the command table's.
            const wxString text = wxString::FromUTF8(b.text);
            const cmd::Command* c = cmd::FindCommand(b.command);
            const char* tip = c && c->toolTip ? c->toolTip : b.text;
            AddTool(b.command, text, wxNullBitmap, wxString::FromUTF8(tip));
            if (c && c->prompt) SetToolLongHelp(b.command, wxString::FromUTF8(c->prompt));
        }
    }
    // The bar's own right clicks do nothing.
    auto swallow = [](wxMouseEvent&) {};
    Bind(wxEVT_RIGHT_DOWN, swallow);
    Bind(wxEVT_RIGHT_UP, swallow);
    Bind(wxEVT_RIGHT_DCLICK, swallow);

    drop_ = new CWinToolDrop(this, frame);
    SetDropTarget(drop_);

    wxAuiPaneInfo pane;
    pane.Name(wxString::FromUTF8(PaneName()))
        .ToolbarPane()
        .Gripper()
        .Dockable(true)
        .Floatable(true)
        .Resizable(false);
    // A hidden bar comes back docked (by Align) when it is shown again.
    if (settings.GetFloating(0) != 0 && settings.GetToolBarDisp(1) != 0) {
        wxPoint at(settings.GetToolBarLeft(0), settings.GetToolBarTop(0));
        // A position off every screen (a display gone since) floats it at the frame instead.
        if (wxDisplay::GetFromPoint(at) == wxNOT_FOUND) at = frame->GetPosition();
        pane.Top().Float().FloatingPosition(at);
    } else {
        switch (settings.GetAlign(0)) {
            case 1:
                pane.Bottom();
                break;
            case 2:
                pane.Left();
                break;
            case 3:
                pane.Right();
                break;
            default:
                pane.Top();
                break;
        }
    }
    // Turned for its dock before the one layout of its buttons.
    SetOrientation(Sideways(pane) ? wxVERTICAL : wxHORIZONTAL);
    ApplyRow(row_);
    // No minimum size: the bar turns when the user docks it at a side, which a minimum of the
    // other orientation would then hold wide.
    pane.BestSize(GetBestSize());
    manager_.AddPane(this, pane);
}

CWinToolBar::~CWinToolBar() = default;

void CWinToolBar::SetSize(int step) {
    auto row = toolbar::RowOfStep(step, TheAppFlags().Get());
    if (!row) return;
    ApplyRow(*row);
    FitPane();
}

void CWinToolBar::ApplySizes(int dpi) {
    ApplyRow(toolbar::RowOfDpi(dpi, TheAppFlags().Get()));
    FitPane();
}

void CWinToolBar::ApplyRow(const toolbar::SizeRow& row) {
    row_ = row;
    static_cast<CToolBarArt*>(GetArtProvider())->SetRow(row);
    SetToolBitmapSize(wxSize(row.imageWidth, row.imageHeight));
    SetFont(UiFontOfCharHeight(-row.fontHeight));  // the row keeps a Windows font height
    for (const auto& b : toolbar::Buttons())
        if (b.command != toolbar::kSeparator) SetToolLabel(b.command, wxString::FromUTF8(b.text));
    Realize();
}

void CWinToolBar::SetOrientationFor(const wxAuiPaneInfo& pane) {
    SetOrientation(Sideways(pane) ? wxVERTICAL : wxHORIZONTAL);
    Realize();
}

void CWinToolBar::DockAt(int align) {
    wxAuiPaneInfo& pane = manager_.GetPane(this);
    if (!pane.IsOk()) return;
    switch (align) {
        case 1:
            pane.Dock().Bottom();
            break;
        case 2:
            pane.Dock().Left();
            break;
        case 3:
            pane.Dock().Right();
            break;
        default:
            pane.Dock().Top();
            break;
    }
    pane.Row(0).Position(0);
    SetOrientationFor(pane);
    FitPane();
}

void CWinToolBar::FloatAt(const wxPoint& screen) {
    wxAuiPaneInfo& pane = manager_.GetPane(this);
    if (!pane.IsOk()) return;
    pane.Float().FloatingPosition(screen);
    SetOrientationFor(pane);
    FitPane();
}

void CWinToolBar::FitPane() {
    wxAuiPaneInfo& pane = manager_.GetPane(this);
    if (!pane.IsOk()) return;
    const wxSize best = GetBestSize();
    pane.BestSize(best);
    if (pane.IsFloating() && pane.frame) {
        // The manager keeps a floating window's size: fit it to the bar's new size.
        pane.frame->SetClientSize(best);
        pane.FloatingSize(pane.frame->GetSize());
    } else if (pane.IsFloating()) {
        pane.FloatingSize(wxDefaultSize);
    }
    manager_.Update();
}

void CWinToolBar::SaveState(CRegData& settings) {
    const wxAuiPaneInfo& pane = manager_.GetPane(this);
    if (!pane.IsOk()) return;
    if (pane.IsFloating()) {
        const wxPoint at = pane.frame ? pane.frame->GetPosition() : pane.floating_pos;
        settings.SetToolBarLeft(at.x);
        settings.SetToolBarTop(at.y);
        settings.SetAlign(0);
    } else {
        const int align = AlignOf(pane.dock_direction);
        if (align >= 0) settings.SetAlign(align);
    }
    settings.SetFloating(pane.IsFloating() ? 1 : 0);
}

toolbar::DropHit CWinToolBar::HitTestDrop(const wxPoint& point) const {
    const CQuoDoc* doc = GetActiveQuoDoc();
    if (!doc) return {};
    const ITreeView* tree = doc->TreeView();
    const wxAuiToolBarItem* item = FindToolByPosition(point.x, point.y);
    const int position = item ? toolbar::PositionOf(item->GetId()) : -1;
    return toolbar::HitTestDrop(tree && tree->HasFocus(), tree ? tree->CurrentKind() : -1,
                                position);
}

void CWinToolBar::PressButton(int command, bool pressed) {
    if (FindTool(command)) SetToolSticky(command, pressed);
}

bool CWinToolBar::DockedSideways() const {
    const wxAuiPaneInfo& pane = manager_.GetPane(const_cast<CWinToolBar*>(this));
    if (!pane.IsOk() || pane.IsFloating()) return false;
    return pane.dock_direction == wxAUI_DOCK_LEFT || pane.dock_direction == wxAUI_DOCK_RIGHT;
}
