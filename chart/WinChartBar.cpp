#include "chart/WinChartBar.h"

#include <algorithm>

#include <wx/aui/framemanager.h>
#include <wx/settings.h>

#include "app/core/CommandTable.h"
#include "chart/core/ChartBarTools.h"
#include "chart/core/ChartSettings.h"
#include "chart/core/GraphBase.h"
#include "data/settings/RegData.h"
#include "doc/AppFlags.h"
#include "doc/CommandIds.h"
#include "gui/CanvasGdi.h"
#include "gui/ChartDC.h"
#include "gui/ContextMenu.h"
#include "gui/ImageCache.h"
#include "gui/UiFont.h"

namespace {

// The bar's context menu: the chart copies, menu 202 of the command table.
constexpr int kCopyMenu = 202;

// The bar's pictures: resource 810 + the tool's picture index.
constexpr int kFirstPicture = 810;
// Light at the top and bottom, a shade darker between (mode 3 mirrors it at the middle).
constexpr uint32_t kGradientLight = 0xFFF0F0F8;
constexpr uint32_t kGradientDark = 0xFFE0E0E8;
// A disabled label on that gradient.
const wxColour kDisabledLabel(0x9A, 0x9A, 0xA4);

// The generic look with the program's gradient behind the tools, and with labels at least the
// density's button size.
class CChartBarArt : public wxAuiGenericToolBarArt {
public:
    wxAuiToolBarArt* Clone() override { return new CChartBarArt(*this); }

    void SetLeastButton(const wxSize& least) { least_ = least; }

    void DrawBackground(wxDC& dc, wxWindow* wnd, const wxRect& rect) override {
        if (!TheAppFlags().Has(appflag::kTheme)) {
            wxAuiGenericToolBarArt::DrawBackground(dc, wnd, rect);
            return;
        }
        WxChartDC target(dc);
        const CGraphBase graph(CCanvasGdi::Shared());
        graph.FillGradientV(target, rect.x, rect.y, rect.width, rect.height, kGradientLight,
                            kGradientDark, 3);
    }
    void DrawPlainBackground(wxDC& dc, wxWindow* wnd, const wxRect& rect) override {
        DrawBackground(dc, wnd, rect);
    }

    wxSize GetToolSize(wxDC& dc, wxWindow* wnd, const wxAuiToolBarItem& item) override {
        const wxSize size = wxAuiGenericToolBarArt::GetToolSize(dc, wnd, item);
        return wxSize(std::max(size.x, least_.x), std::max(size.y, least_.y));
    }

    // The theme's gradient is light whatever the desktop's colours: there a dark desktop's light
    // button text would not be read, so the label is drawn dark, where the generic look puts it
    // (beside the picture, centred on the text height of the bar's font).
    void DrawButton(wxDC& dc, wxWindow* wnd, const wxAuiToolBarItem& item,
                    const wxRect& rect) override {
        const bool light = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT).GetLuminance() > 0.5;
        if (!TheAppFlags().Has(appflag::kTheme) || !light || item.GetLabel().empty() ||
            !(m_flags & wxAUI_TB_TEXT) || m_textOrientation != wxAUI_TBTOOL_TEXT_RIGHT) {
            wxAuiGenericToolBarArt::DrawButton(dc, wnd, item, rect);
            return;
        }
        wxAuiToolBarItem bare(item);
        bare.SetLabel(wxString());
        wxAuiGenericToolBarArt::DrawButton(dc, wnd, bare, rect);
        const bool disabled = (item.GetState() & wxAUI_BUTTON_STATE_DISABLED) != 0;
        const wxBitmap picture = disabled ? item.GetDisabledBitmapFor(wnd) : item.GetBitmapFor(wnd);
        const int pictureWidth = picture.IsOk() ? picture.GetLogicalWidth() : 0;
        dc.SetFont(m_font);
        const int textHeight = dc.GetTextExtent(wxString::FromUTF8("ABCDHgj")).y;
        dc.SetTextForeground(disabled ? kDisabledLabel : *wxBLACK);
        dc.DrawText(item.GetLabel(), rect.x + wnd->FromDIP(3) * 2 + pictureWidth,
                    rect.y + rect.height / 2 - textHeight / 2);
    }

private:
    wxSize least_{0, 0};
};

wxItemKind KindOf(chartbar::ToolKind kind) {
    switch (kind) {
        case chartbar::ToolKind::kLineType:
            return wxITEM_RADIO;
        case chartbar::ToolKind::kCheck:
            return wxITEM_CHECK;
        default:
            return wxITEM_NORMAL;
    }
}

}  // namespace

CWinChartBar::CWinChartBar(wxWindow* parent, CRegData& settings)
    : CKeptAttributes(parent, 107, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE),
      settings_(settings) {
    SetName(wxString::FromUTF8(cmd::kChartBarName));
    SetArtProvider(new CChartBarArt);
    // A click gives the keys to the chart view before the tool acts.
    Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& e) {
        if (focusTarget_) focusTarget_();
        e.Skip();
    });
    // A right click opens the chart copies' menu 202 at the pointer, the chart view focused so
    // that its items are enabled and act on it. The bar's own right-click handling is for its
    // tools, which have no menu.
    Bind(wxEVT_RIGHT_DOWN, [this](wxMouseEvent& e) {
        if (focusTarget_) focusTarget_();
        RunContextMenu(this, kCopyMenu, e.GetPosition());
    });
    // The pictures carry their own alpha: a colour change only needs a repaint.
    Bind(wxEVT_SYS_COLOUR_CHANGED, [this](wxSysColourChangedEvent& e) {
        Refresh();
        e.Skip();
    });
}

void CWinChartBar::BuildButtons(bool labels) {
    labels_ = labels;
    const chartbar::Metrics m = chartbar::MetricsFor(TheAppFlags().Get());
    ClearTools();
    long style = GetWindowStyleFlag() & ~long(wxAUI_TB_HORZ_TEXT);
    if (labels) style |= wxAUI_TB_HORZ_TEXT;
    SetWindowStyleFlag(style);
    auto* art = static_cast<CChartBarArt*>(GetArtProvider());
    art->SetLeastButton(labels ? wxSize(m.buttonWidth, m.buttonHeight) : wxSize(0, 0));
    SetToolBitmapSize(wxSize(m.picture, m.picture));
    if (labels) SetFont(UiFontOfCharHeight(m.labelPixels));
    for (const chartbar::Tool& tool : chartbar::Tools()) {
        if (tool.kind == chartbar::ToolKind::kSeparator) {
            AddSeparator();
            continue;
        }
        // The tip and the status-bar prompt are the command table's; the CSV import has no tip
        // on this bar.
        const cmd::Command* c = cmd::FindCommand(tool.command);
        const char* tip = c && c->toolTip && tool.command != cmd::kImportChartCsv ? c->toolTip : "";
        AddTool(tool.command, labels ? wxString::FromUTF8(tool.label) : wxString(),
                LoadIconResource(kFirstPicture + tool.picture, m.picture), wxString::FromUTF8(tip),
                KindOf(tool.kind));
        if (c && c->prompt) SetToolLongHelp(tool.command, wxString::FromUTF8(c->prompt));
    }
    Realize();
    ToggleTool(chartbar::LineTypeCommand(ShownLineType(settings_.GetLineType())), true);
    ToggleTool(cmd::kChartEvent, settings_.GetChartEvent() != 0);
    Refresh();
}

void CWinChartBar::CheckLineTypeButton(int lineType) {
    const std::optional<int> change = chartbar::LineTypeChange(settings_.GetLineType(), lineType);
    if (!change) return;
    // The radio group lets the old button go.
    ToggleTool(chartbar::LineTypeCommand(*change), true);
    settings_.SetLineType(*change);
    Refresh(false);
}

void CWinChartBar::CheckEventButton(bool on) {
    ToggleTool(cmd::kChartEvent, on);
    EnableTool(cmd::kChartEvent, true);
    Refresh(false);
}

int CWinChartBar::CheckedLineTypeCommand() const {
    for (int type = 0; type <= 6; ++type) {
        const int command = chartbar::LineTypeCommand(type);
        if (GetToolToggled(command)) return command;
    }
    return 0;
}
