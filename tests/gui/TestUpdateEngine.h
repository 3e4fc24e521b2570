// An update engine the test drives: it says a quote update runs while `quote` is set and does
// nothing else; EngineScope gives it to the program's document for the scope's life.
#pragma once

#include <chrono>

#include "doc/IUpdateEngine.h"
#include "doc/QuoDoc.h"

namespace guitest {

class TestUpdateEngine : public IUpdateEngine {
public:
    bool quote = false;
    bool IsQuoteUpdating() const override { return quote; }
    bool IsChartUpdating() const override { return false; }
    void CancelUpdate() override { quote = false; }
    bool WaitForWorkers(std::chrono::milliseconds) override { return true; }
    void UpdateWatchList() override {}
    void UpdateAllStocks() override {}
    void FetchAgain(int) override {}
    int FetchLatestVersion() override { return 0; }
};

// The engine is the test's: it goes before the document is closed.
struct EngineScope {
    CQuoDoc& doc;
    TestUpdateEngine engine;
    explicit EngineScope(CQuoDoc& d) : doc(d) { doc.SetUpdateEngine(&engine); }
    ~EngineScope() { doc.SetUpdateEngine(nullptr); }
};

}  // namespace guitest
