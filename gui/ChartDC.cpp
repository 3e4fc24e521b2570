#include "gui/ChartDC.h"

#include <map>
#include <tuple>

#include <wx/dcscreen.h>

#include "gui/UiFont.h"

namespace {

wxString Wx(std::string_view utf8) {
    return wxString::FromUTF8(utf8.data(), utf8.size());
}

// The installed face of a choice, looked up once per choice.
const wxString& CachedUiFace(int choice) {
    static std::map<int, wxString> faces;
    auto found = faces.find(choice);
    if (found == faces.end()) found = faces.emplace(choice, InstalledUiFace(choice)).first;
    return found->second;
}

int ScreenPpi() {
    static const int ppi = [] {
        const int y = wxScreenDC().GetPPI().y;
        return y > 0 ? y : 96;
    }();
    return ppi;
}

}  // namespace

WxChartDC::WxChartDC(wxDC& dc) : dc_(dc), startFont_(dc.GetFont()) {
    gc_ = dc.GetGraphicsContext();
    if (!gc_) {
        owned_.reset(wxGraphicsContext::CreateFromUnknownDC(dc));
        gc_ = owned_.get();
    }
    if (gc_) {
        savedAntialias_ = gc_->GetAntialiasMode();
        gc_->SetAntialiasMode(wxANTIALIAS_NONE);
    }
}

WxChartDC::~WxChartDC() {
    if (gc_) gc_->SetAntialiasMode(savedAntialias_);
    if (fontChanged_ && startFont_.IsOk()) dc_.SetFont(startFont_);
}

TextExtent WxChartDC::GetTextExtent(std::string_view utf8) {
    if (utf8.empty()) return {0, dc_.GetCharHeight()};
    const wxSize size = dc_.GetTextExtent(Wx(utf8));
    return {size.GetWidth(), size.GetHeight()};
}

void WxChartDC::SelectChartFont(int pixelHeight) {
    if (pixelHeight <= 0) {
        if (startFont_.IsOk()) dc_.SetFont(startFont_);
        return;
    }
    dc_.SetFont(ChartUiFont(UiFontChoice(), pixelHeight, true));
    fontChanged_ = true;
}

const wxGraphicsBrush& WxChartDC::SolidBrush(const wxColour& colour) {
    auto found = brushes_.find(colour.GetRGBA());
    if (found == brushes_.end())
        found = brushes_.emplace(colour.GetRGBA(), gc_->CreateBrush(wxBrush(colour))).first;
    return found->second;
}

const wxGraphicsPen& WxChartDC::LinePen(const wxColour& colour, double width, wxPenJoin join) {
    const auto key = std::make_tuple(colour.GetRGBA(), width, static_cast<int>(join));
    auto found = pens_.find(key);
    if (found == pens_.end())
        found = pens_
                    .emplace(key,
                             gc_->CreatePen(
                                 wxGraphicsPenInfo(colour).Width(width).Cap(wxCAP_BUTT).Join(join)))
                    .first;
    return found->second;
}

const wxGraphicsPen& WxChartDC::DcPen() {
    const wxPen& pen = dc_.GetPen();
    if (!dcPenMade_ || pen != dcPen_) {
        dcPenMade_ = true;
        dcPen_ = pen;
        dcGraphicsPen_ = gc_->CreatePen(pen);
    }
    return dcGraphicsPen_;
}

const wxGraphicsBrush& WxChartDC::DcBrush() {
    const wxBrush& brush = dc_.GetBrush();
    if (!dcBrushMade_ || brush != dcBrush_) {
        dcBrushMade_ = true;
        dcBrush_ = brush;
        dcGraphicsBrush_ = gc_->CreateBrush(brush);
    }
    return dcGraphicsBrush_;
}

wxColour ArgbColour(uint32_t argb) {
    return wxColour(static_cast<unsigned char>(argb >> 16), static_cast<unsigned char>(argb >> 8),
                    static_cast<unsigned char>(argb), static_cast<unsigned char>(argb >> 24));
}

wxColour RgbColour(uint32_t argb) {
    return ArgbColour(argb | 0xFF000000u);
}

wxFont ChartUiFont(int choice, int pixelHeight, bool bold) {
    // The charts use a few heights (three per size class, the event marks'); each font is made
    // once (UI thread only).
    static std::map<std::tuple<int, int, bool>, wxFont> made;
    const auto key = std::make_tuple(choice, pixelHeight, bold);
    auto found = made.find(key);
    if (found == made.end()) {
        // A LOGFONT height of -h asks for characters h pixels high: h points at 72 per inch.
        found = made.emplace(key, ChartUiFontPoints(choice, pixelHeight * 72.0 / ScreenPpi(), bold))
                    .first;
    }
    return found->second;
}

wxFont ChartUiFontPoints(int choice, double points, bool bold) {
    wxFont font(wxFontInfo(points > 0 ? points : 1.0)
                    .Family(wxFONTFAMILY_SWISS)
                    .Bold(bold)
                    .FaceName(CachedUiFace(choice)));
    if (!font.IsOk())
        font = wxFont(wxFontInfo(points > 0 ? points : 1.0).Family(wxFONTFAMILY_SWISS).Bold(bold));
    return font;
}
