/*
 * Chooses the program's UI font and sizes fonts to a pixel height. CreateUiFont resolves a choice
 * to a face and replaces the shared font that TheUiFont returns; UiFontChoice supplies the stored
 * choice. FontOfLineHeight searches point sizes by measuring on the screen, while
 * UiFontOfCharHeight computes a size from the screen resolution.
 */
#include "gui/UiFont.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include <wx/dcscreen.h>
#include <wx/fontenum.h>
#include <wx/settings.h>
#include <wx/thread.h>

#include "app/core/UiFontChoice.h"
#include "data/settings/RegData.h"
#include "doc/AppFlags.h"

namespace {

std::optional<int>& StoredChoice() {
    static std::optional<int> choice;
    return choice;
}

wxFont& UiFont() {
    static wxFont font;
    return font;
}

}  // namespace

int UiFontChoice() {
    auto& choice = StoredChoice();
    // The settings are read on the first call only; the answer then holds for the life of the
    // process.
    if (!choice) choice = ReadUiFontChoice(TheAppFlags().Get(), TheRegData());
    return *choice;
}

wxFont FontOfLineHeight(const wxFont& font, int pixels, int* lineHeightOut) {
    if (lineHeightOut) *lineHeightOut = 0;
    if (!font.IsOk() || pixels <= 0) return font;
    wxASSERT(wxIsMainThread());  // the kept sizes and the screen DC
    wxFont sized = font;
    wxScreenDC dc;
    // Each call leaves its trial size in sized, so the chosen size has to be set again before
    // returning.
    const auto lineHeight = [&](int points) {
        sized.SetPointSize(points);
        dc.SetFont(sized);
        return dc.GetCharHeight();
    };
    // The line height grows with the size, nearly in proportion.
    const int start = std::max(1, font.GetPointSize());
    const int startHeight = std::max(1, lineHeight(start));
    // The font's own line height is in the key: the screen's resolution changed while the
    // program runs changes it, and with it the size that fits.
    struct Found {
        int points;
        int lineHeight;
    };
    static std::map<std::tuple<std::string, int, int>, Found> found;
    const auto key =
        std::make_tuple(font.GetNativeFontInfoDesc().utf8_string(), pixels, startHeight);
    if (const auto it = found.find(key); it != found.end()) {
        sized.SetPointSize(it->second.points);
        if (lineHeightOut) *lineHeightOut = it->second.lineHeight;
        return sized;
    }
    // The proportional guess keeps the search short: a 10-point font with an 18-pixel line, asked
    // for 30 pixels, starts at 10 * 30 / 18 = 16 points. The loops then step to the largest size
    // that still fits.
    int points = std::max(1, start * pixels / startHeight);
    int height = lineHeight(points);
    constexpr int kLargest = 1000;
    if (height <= pixels) {
        // The cap ends the search even if the measured height stops growing.
        while (points < kLargest) {
            const int next = lineHeight(points + 1);
            if (next > pixels) break;
            ++points;
            height = next;
        }
    } else {
        // The guess is already too tall here, so it steps down before measuring; reaching 0 means
        // that no size fitted.
        do {
            --points;
            height = points > 0 ? lineHeight(points) : 0;
        } while (points > 0 && height > pixels);
    }
    // This result is not kept in the map, so the search runs again at the next call.
    if (points <= 0) {  // not even one point fits: wx's own answer
        sized = font;
        sized.SetPixelSize(wxSize(0, pixels));
        if (lineHeightOut) {
            dc.SetFont(sized);
            *lineHeightOut = dc.GetCharHeight();
        }
        return sized;
    }
    // The height is kept with the size, so a later hit measures only the starting size.
    found.emplace(key, Found{points, height});
    sized.SetPointSize(points);
    if (lineHeightOut) *lineHeightOut = height;
    return sized;
}

wxString InstalledUiFace(int choice) {
    const std::string face = ResolveUiFace(choice, [](std::string_view name) {
        return wxFontEnumerator::IsValidFacename(wxString::FromUTF8(name.data(), name.size()));
    });
    return wxString::FromUTF8(face);
}

bool CreateUiFont(int choice) {
    // The desktop's message font gives the height; the choice only the face.
    wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    if (!font.IsOk()) font = *wxNORMAL_FONT;
    const wxString face = InstalledUiFace(choice);
    // An empty face leaves the desktop font's own face in place. A failure here returns before the
    // shared font is touched.
    if (!face.empty() && !font.SetFaceName(face)) return false;
    font.SetWeight(wxFONTWEIGHT_NORMAL);
    font.SetStyle(wxFONTSTYLE_NORMAL);
    font.SetUnderlined(false);
    if (!font.IsOk()) return false;
    // Assigned in place, so references handed out by TheUiFont see the new font.
    UiFont() = font;
    return true;
}

const wxFont& TheUiFont() {
    wxFont& font = UiFont();
    // The fallback is stored, and stays until CreateUiFont succeeds.
    if (!font.IsOk()) font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    return font;
}

wxFont UiFontOfCharHeight(int pixels) {
    wxFont font =
        TheUiFont().IsOk() ? TheUiFont() : wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    int ppi = wxScreenDC().GetPPI().y;
    if (ppi <= 0) ppi = 96;
    // This sets the character size, not the line height as FontOfLineHeight does: 15 pixels at 96
    // ppi give 11.25 points, and the fraction is kept.
    font.SetFractionalPointSize(pixels * 72.0 / ppi);
    return font;
}
