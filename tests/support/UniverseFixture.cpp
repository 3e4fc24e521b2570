#include "UniverseFixture.h"

#include <cstdint>
#include <cstdio>

#include "TestEnv.h"
#include "data/DocCom.h"
#include "data/Stock.h"
#include "platform/Cp932.h"

namespace testenv {

void WriteGeneratedMaster(const std::string& folder, size_t count) {
    static const int kMarkets[] = {1, 1, 1, 2, 2, 5, 6, 7, 11, 12, 16};
    std::string out = "-3,0,0,generated,20260101,generated\r\n";
    out += "1001,1,38,日経平均株価,0,Nikkei 225\r\n";
    out += "1003,1,38,ＴＯＰＩＸ,0,TOPIX\r\n";
    out += "1050,15,39,ＮＹダウ,0,^DJI\r\n";
    uint32_t seed = 12345;
    for (size_t i = 0; i < count; ++i) {
        seed = seed * 1103515245u + 12345u;
        // Codes 1300 upwards, evenly spread over the ordinary range.
        char code[8];
        std::snprintf(code, sizeof code, "%04zu", 1300 + i * 8600 / (count ? count : 1));
        int market = kMarkets[(seed >> 8) % (sizeof kMarkets / sizeof kMarkets[0])];
        int sector = 1 + static_cast<int>((seed >> 16) % 36);  // 1-36: industries, ETF, REIT
        char line[160];
        std::snprintf(line, sizeof line, "%s,%d,%d,銘柄%zu工業,%d,株式会社銘柄%zu工業\r\n", code,
                      market, sector, i, 20000101 + static_cast<int>(i % 28), i);
        out += line;
    }
    WriteFileBytes(folder + "/MARKET.CSV", plat::Utf8ToCp932(out));
}

void FillGeneratedQuotes(CDocCom& doc) {
    uint32_t seed = 987654321;
    for (CStock* p : doc.Stocks()) {
        CStock& s = *p;
        s.SetFlags(StockFlag::kQuoteLooked);
        if (!s.IsEquity()) continue;
        seed = seed * 1664525u + 1013904223u;
        int prev = 1000 + static_cast<int>(seed % 90000);  // tenths of a yen
        int change = static_cast<int>((seed >> 7) % 2001) - 1000;
        s.SetPrice(prev + change);
        s.SetOpen(prev + change / 2);
        s.SetHigh(prev + (change > 0 ? change : 0) + 50);
        s.SetLow(prev + (change < 0 ? change : 0) - 50);
        s.SetChange(change);
        s.SetVolume(static_cast<int>((seed >> 3) % 5000000));
        s.funda.turnoverValue = static_cast<int>((seed >> 5) % 100000);
        s.funda.turnoverRatio = static_cast<int>((seed >> 9) % 3000);
        s.funda.marketValue = static_cast<int>((seed >> 2) % 5000000) + 1;
        s.funda.dividendYield = static_cast<int>((seed >> 11) % 600);
    }
}

}  // namespace testenv
