// A chart for the pane drawers' tests: a stock, the stored default settings with any value
// changed in place, a graph drawing onto a recording canvas, and helpers that read the calls.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "chart/core/Graph.h"
#include "data/settings/RegData.h"
#include "data/stock/Stock.h"
#include "support/ChartFixture.h"
#include "support/RecordingCanvas.h"
#include "support/TestEnv.h"
#include "tests/chart/ChartTestSettings.h"

class GraphPaneTest : public testenv::TempHomeTest {
protected:
    void SetUp() override {
        ASSERT_EQ(reg_.Open(kProductKey), 1);
        settings_ = std::make_unique<TestChartSettings>(reg_);
        testenv::SetChartTestStock(stock_, 1100);
    }

    // `bars` daily slots from 2026/01/05 (28-day months), flat bars at 1000 + i with a range of
    // 10 each side, volume 1000; the price axis 900..1200 and the volume axis 2000.
    std::unique_ptr<CGraph> Graph(int bars, int lineType = 1, int kind = 1) {
        auto g = std::make_unique<CGraph>(&canvas_, settings_.get());
        g->ResetGraph(kind);
        g->barCount = bars;
        g->lineType = lineType;
        g->stock = &stock_;
        g->CopyStock();
        int y = 2026, m = 1, d = 5;
        const int step = kind == 1 ? 1 : kind == 2 ? 7 : 28;
        for (int i = 0; i < bars; ++i) {
            char date[40];
            std::snprintf(date, sizeof date, "%04d/%02d/%02d", y, m, d);
            g->barDate[i] = date;
            g->barOpen[i] = g->barClose[i] = 1000 + i;
            g->barHigh[i] = 1010 + i;
            g->barLow[i] = 990 + i;
            g->barVolume[i] = 1000;
            for (int k = 0; k < step; ++k) {
                if (++d > 28) d = 1, m = m % 12 + 1, y += m == 1;
            }
        }
        g->loadedBars = bars;
        g->cursorIndex = bars - 1;
        g->priceAxisMax = 1200;
        g->priceAxisMin = 900;
        g->volumeAxisMax = 2000;
        g->volumeMax = 1000;
        g->settings = settings_->values;
        return g;
    }
    // Takes the settings as they are now (the drawers read the paint's snapshot).
    void Snap(CGraph& g) const { g.settings = settings_->values; }

    std::vector<std::string> Calls() const { return canvas_.calls; }
    // The calls of one operation, or the texts (in quotes) of the text calls.
    std::vector<std::string> Of(const std::string& name) const { return canvas_.Of(name); }
    std::vector<std::string> Texts(const std::string& name) const {
        std::vector<std::string> out;
        for (const std::string& call : canvas_.Of(name)) {
            const size_t open = call.find('"');
            out.push_back(call.substr(open + 1, call.find('"', open + 1) - open - 1));
        }
        return out;
    }
    static std::string Hex(uint32_t colour) {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "#%08X", colour);
        return buffer;
    }

    CRegData reg_;
    std::unique_ptr<TestChartSettings> settings_;
    RecordingCanvas canvas_;
    FakeChartDC dc_{6, 12};
    CStock stock_;
};
