// The trading dialogs' tests: a started document with the views faked, and the document
// access of the dialogs with a folder tree of two portfolio and three account folders.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/stock/Stock.h"
#include "dialogs/core/TradeKit.h"
#include "doc/QuoDoc.h"
#include "platform/Clock.h"
#include "tests/doc/QuoDocFakes.h"

namespace tradetest {

class TestTradeDoc : public CQuoDocTrade {
public:
    using CQuoDocTrade::CQuoDocTrade;
    std::vector<std::string> FolderNames(int kind) const override {
        if (kind == 6) return {"ポートフォリオ", "長期", "短期"};
        if (kind == 7) return {"口座管理", "A証券", "B証券"};
        return {};
    }
    int CurrentFolder(int kind) const override { return kind == 6 ? 1 : 0; }
};

class TradeDialogFixture : public quodoctest::QuoDocFixture {
protected:
    void SetUp() override {
        QuoDocFixture::SetUp();
        plat::SetClockForTest(&clock_);
        doc_ = StartedDoc();
        trade_ = std::make_unique<TestTradeDoc>(*doc_);
        CStock& toyota = Stock("7203");
        toyota.price = 10000;  // 1000.0 yen
        toyota.funda.tradingUnit = 100;
        toyota.memo = "自動車";
    }
    void TearDown() override {
        plat::SetClockForTest(nullptr);
        QuoDocFixture::TearDown();
    }
    CStock& Stock(const char* code) { return *doc_->Universe().FindStock(code, kNoRefresh); }

    plat::FixedClock clock_{plat::MakeLocalTime(2026, 12, 17, 10, 0)};
    std::unique_ptr<CQuoDoc> doc_;
    std::unique_ptr<TestTradeDoc> trade_;
};

}  // namespace tradetest
