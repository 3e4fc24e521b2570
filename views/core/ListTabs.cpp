/*
 * Keeps one remembered sheet for each folder kind and derives the tab strip from it. SelectSheet
 * and the Ctrl+arrow steps change that state only to a sheet that has a tab in the kind, while
 * FillTabs may first replace it by the sheet of the list being shown. The geometry functions hold
 * no state: ResolveTabStep picks a row of sizes, TabGeometry adds the font height, and TabWidth
 * measures a tab with both.
 */
#include "views/core/ListTabs.h"

#include "doc/AppFlags.h"

namespace {

bool ValidKind(int kind) {
    return kind >= 0 && kind <= 9;
}

// The rounding MulDiv of the platform: a * b / c rounded half away from zero.
int MulDiv(int a, int b, int c) {
    // The product is widened to 64 bits before the multiplication, so it cannot overflow an int.
    const long long p = static_cast<long long>(a) * b;
    return static_cast<int>((p >= 0 ? p + c / 2 : p - c / 2) / c);
}

}  // namespace

CListSheets::CListSheets() {
    for (int k = 0; k < 10; ++k)
        remembered_[static_cast<size_t>(k)] = SheetTabsOfFolderKind(k).initialSheet;
}

uint32_t CListSheets::RememberedSheet(int kind) const {
    return ValidKind(kind) ? remembered_[static_cast<size_t>(kind)] : 0;
}

bool CListSheets::Accepts(int kind, uint32_t sheet) {
    if (!ValidKind(kind)) return false;
    const FolderSheetTabs tabs = SheetTabsOfFolderKind(kind);
    for (int i = 0; i < tabs.count; ++i)
        if (tabs.tabs[i].sheet == sheet) return true;
    return false;
}

bool CListSheets::SelectSheet(int kind, uint32_t sheet) {
    // Accepts goes first because it also refuses a kind outside 0-9, which must not index
    // remembered_.
    if (!Accepts(kind, sheet) || remembered_[static_cast<size_t>(kind)] == sheet) return false;
    remembered_[static_cast<size_t>(kind)] = sheet;
    return true;
}

bool CListSheets::Step(int kind, int delta) {
    if (!ValidKind(kind)) return false;
    // The cycle is the kind's tabs in their order (two tabs simply swap).
    const FolderSheetTabs tabs = SheetTabsOfFolderKind(kind);
    // If the remembered sheet has no tab, the step counts from the first one.
    int at = 0;
    for (int i = 0; i < tabs.count; ++i)
        if (tabs.tabs[i].sheet == remembered_[static_cast<size_t>(kind)]) at = i;
    // Adding the count before the second remainder keeps the index from going negative: with 3
    // tabs, from 0 by -1 gives (-1 + 3) % 3 = 2.
    const int next = ((at + delta) % tabs.count + tabs.count) % tabs.count;
    return SelectSheet(kind, tabs.tabs[next].sheet);
}

bool CListSheets::NextSheet(int kind) {
    return Step(kind, 1);
}

bool CListSheets::PrevSheet(int kind) {
    return Step(kind, -1);
}

ListTabStrip CListSheets::FillTabs(int kind, int folder) {
    ListTabStrip strip;
    if (!ValidKind(kind)) return strip;
    // A zero sheet leaves the remembered one as it is. This runs before the loop so that the
    // selected tab matches the new sheet.
    if (const uint32_t sheet = SheetOfShownList(kind, folder))
        remembered_[static_cast<size_t>(kind)] = sheet;
    const FolderSheetTabs tabs = SheetTabsOfFolderKind(kind);
    for (int i = 0; i < tabs.count; ++i) {
        const ListSheetInfo* info = FindListSheet(tabs.tabs[i].sheet);
        ListTab tab;
        tab.sheet = tabs.tabs[i].sheet;
        tab.image = tabs.tabs[i].image;
        if (info) {
            tab.caption = info->caption ? info->caption : "";
            tab.toolTip = info->toolTip;
        }
        if (tab.sheet == remembered_[static_cast<size_t>(kind)]) strip.selected = i;
        strip.tabs.push_back(std::move(tab));
    }
    return strip;
}

int ResolveTabStep(int step, unsigned flags) {
    // A step outside 2-5, not just 1, falls through to the flags, where the largest scale set
    // wins.
    if (step >= 2 && step <= 5) return step;
    if (flags & appflag::kDpi192) return 5;
    if (flags & appflag::kDpi144) return 4;
    if (flags & appflag::kDpi120) return 3;
    return 2;
}

ListTabGeometry TabGeometry(int step, unsigned flags) {
    static const ListTabGeometry kSteps[4] = {
        {13, 21, 96, 0}, {17, 27, 120, 0}, {19, 31, 144, 0}, {26, 42, 192, 0}};
    ListTabGeometry g = kSteps[ResolveTabStep(step, flags) - 2];
    // For 120 DPI this is (1200 + 36) / 72 = 17 pixels.
    g.fontPixels = MulDiv(10, g.fontDpi, 72);
    return g;
}

int TabWidth(const ListTab& tab, const ListTabGeometry& g, const ITextMeasurer& measurer) {
    if (tab.caption.empty()) return g.iconSize + 8;
    const int icon = tab.image >= 0 ? g.iconSize : 0;
    return icon + 6 + measurer.TextWidth(tab.caption) + 6;
}
