#include "gui/TextMeasurer.h"

#include <algorithm>

#include <wx/settings.h>

#include "platform/Cp932.h"

namespace {

wxString Wx(std::string_view utf8) {
    return wxString::FromUTF8(utf8.data(), utf8.size());
}

}  // namespace

CListTextMeasurer::CListTextMeasurer() : bitmap_(1, 1) {
    dc_.SelectObject(bitmap_);
    SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
}

void CListTextMeasurer::SetFont(const wxFont& font) {
    font_ = font;
    dc_.SetFont(font_);
    widths_.clear();
    olderWidths_.clear();
    measured_ = 0;
    charWidths_.clear();
    lineHeight_ = 0;
}

int CListTextMeasurer::TextWidth(std::string_view utf8) const {
    if (utf8.empty()) return 0;
    std::string text(utf8);
    const auto found = widths_.find(text);
    if (found != widths_.end()) return found->second;
    int width;
    if (const auto older = olderWidths_.find(text); older != olderWidths_.end()) {
        width = older->second;
    } else {
        width = dc_.GetTextExtent(Wx(utf8)).GetWidth();
        ++measured_;
    }
    if (widths_.size() >= kWidthsPerGeneration) {
        olderWidths_.swap(widths_);
        widths_.clear();
    }
    widths_.emplace(std::move(text), width);
    return width;
}

int CListTextMeasurer::QuickWidth(std::string_view utf8) const {
    int sum = 0;
    for (size_t i = 0; i < utf8.size();) {
        const size_t n = std::min<size_t>(plat::Utf8CharLength(static_cast<unsigned char>(utf8[i])),
                                          utf8.size() - i);
        uint32_t key = 0;
        for (size_t k = 0; k < n && k < 4; ++k)
            key = key << 8 | static_cast<unsigned char>(utf8[i + k]);
        auto found = charWidths_.find(key);
        if (found == charWidths_.end())
            found = charWidths_.emplace(key, TextWidth(utf8.substr(i, n))).first;
        sum += found->second;
        i += n;
    }
    return sum;
}

int CListTextMeasurer::LineHeight() const {
    if (lineHeight_ == 0) lineHeight_ = dc_.GetCharHeight();
    return lineHeight_;
}
