// A chart view as a chart pane sees it, for window tests, the screenshots and the benchmarks:
// the layout flags and the held background set by hand, the stored settings with values held
// over them, an optional document.
#pragma once

#include "chart/core/ChartPaneOwner.h"
#include "chart/core/ChartSettings.h"

class FakeChartOwner : public IChartPaneOwner {
public:
    FakeChartOwner() : overlay(StoredChartSettings()) {}
    bool IsMultiScreen() const override { return multi; }
    bool IsFitToWindow() const override { return fit; }
    bool IsCopying() const override { return copying; }
    bool HasFocus(int paneId) const override { return paneId == focusedPane; }
    int HeldChartBackColor() const override { return overlay.ChartBackColor(); }
    const IChartSettings& ChartSettings() const override { return overlay; }
    CQuoDoc* Document() const override { return doc; }

    bool multi = false, fit = false, copying = false;
    int focusedPane = -1;
    CChartSettingsOverlay overlay;
    CQuoDoc* doc = nullptr;
};
