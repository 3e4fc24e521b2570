// A chart view that shows nothing: fakes derive from it and override only what their test asks
// of the chart view.
#pragma once

#include "doc/ViewInterfaces.h"

// Gives every command an empty body and every query a constant answer: no stocks, an empty
// snapshot, a single screen, and 1 for the kind, signal mode and event mode. Nothing is stored, so
// a query answers the same after any command; a fake whose test expects a change has to override
// both the command and the query that reports it.
class NullChartView : public IChartView {
public:
    int CurrentKind() const override { return 1; }
    void ShowStocks(int, const std::vector<CQuote*>&) override {}
    std::vector<CStock*> GetShownStocks() const override { return {}; }
    ChartViewSnapshot Snapshot() const override { return {}; }
    bool IsMultiScreen() const override { return false; }
    void ReloadPeriod(int, CStock*) override {}
    void ReloadPanes() override {}
    void RelayoutMultiStock() override {}
    void UpdateIfChartMissing() override {}
    void SelectKind(int, int) override {}
    void SetArrangement(int) override {}
    void SetMultiKind(int, int) override {}
    void SetChartArea2(int) override {}
    void SetChartSignal(int) override {}
    int SignalMode() const override { return 1; }
    void CycleChartEvent() override {}
    int EventMode() const override { return 1; }
    void SetChartBackColor(int) override {}
    void SetChartShadow(int) override {}
    void SetChartStripe(int) override {}
    void RecolorKind(int) override {}
    void RecalculateKind(int) override {}
    void ReloadKind(int) override {}
};
