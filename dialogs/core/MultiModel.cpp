#include "dialogs/core/MultiModel.h"

#include "data/settings/RegData.h"
#include "doc/ViewInterfaces.h"

namespace {

bool IsPane(int pane) {
    return pane >= 0 && pane < 4;
}

bool IsKind(int kind) {
    return kind >= 0 && kind <= 3;
}

}  // namespace

const std::array<const char*, 4>& multi::KindNames() {
    static const std::array<const char*, 4> names = {"財務チャート", "日足チャート", "週足チャート",
                                                     "月足チャート"};
    return names;
}

void CMultiModel::OnInitDialog() {
    const int layout = settings_.GetMultiLayout();
    layout_ = layout >= 0 && layout <= 4 ? layout : kDefaultLayout;
    NarrowListSelection();
    chart_.SelectTab(multi::kMultiTab);
    const ChartViewSnapshot shown = chart_.Snapshot();
    for (int pane = 0; pane < 4; ++pane)
        kinds_[pane] = IsKind(shown.paneKinds[pane]) ? shown.paneKinds[pane] : -1;
}

// Several selected rows make the multi-stock screen, which the multi-chart screen gives way
// to: one row selected again leaves one stock for the panes.
void CMultiModel::NarrowListSelection() {
    if (list_ == nullptr || list_->GetSelectedCount() <= 1) return;
    CQuote* current = list_->GetCurrentItem();
    if (current == nullptr) return;  // no row to keep: the selection stays as it is
    list_->ClearSelection();
    list_->SelectItem(current);
}

int CMultiModel::PaneKind(int pane) const {
    return IsPane(pane) ? kinds_[pane] : -1;
}

void CMultiModel::OnLayout(int layout) {
    if (layout < 0 || layout > 4) return;
    layout_ = layout;
    settings_.SetMultiLayout(layout);
    chart_.SelectTab(multi::kMultiTab);  // the tab lays its panes out by the stored arrangement
}

void CMultiModel::OnPaneKind(int pane, int kind) {
    if (!IsPane(pane) || !IsKind(kind)) return;
    kinds_[pane] = kind;
    chart_.SetMultiKind(pane, kind);
}

void CMultiModel::OnReset() {
    layout_ = kDefaultLayout;
    settings_.SetMultiLayout(kDefaultLayout);
    chart_.SelectTab(multi::kMultiTab);
    for (int pane = 0; pane < 4; ++pane) {
        kinds_[pane] = kDefaultKinds[pane];
        chart_.SetMultiKind(pane, kDefaultKinds[pane]);
    }
    chart_.Refresh();
}
