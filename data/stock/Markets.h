// The market numbers of the stock records (the master's market field, 0 to 17) and the
// predicates on them; the names shown for them are in data/stock/StockNames.h.
#pragma once

namespace StockMarket {
constexpr int kAll = 0;          // 全市場: codes of no single market
constexpr int kTsePrime = 1;     // 東証Ｐ
constexpr int kTseStandard = 2;  // 東証Ｓ
constexpr int kOse1 = 3;         // 大証１
constexpr int kOse2 = 4;         // 大証２
constexpr int kTseGrowth = 5;    // 東証Ｇ
constexpr int kNsePremier = 6;   // 名証Ｐ
constexpr int kNseMain = 7;      // 名証MN
constexpr int kMothers = 8;      // マザー
constexpr int kHercules = 9;     // ヘラク
constexpr int kTseForeign = 10;  // 東証外
constexpr int kFukuoka = 11;     // 福岡
constexpr int kSapporo = 12;     // 札幌
constexpr int kNyse = 13;        // US stocks
constexpr int kNasdaq = 14;      // US stocks
constexpr int kWorld = 15;       // world indices
constexpr int kDelisted = 16;    // this and above: no notifications, no stored quote
constexpr int kBankrupt = 17;
constexpr int kLastTraded = kWorld;
}  // namespace StockMarket

// Delisted and bankrupt stocks.
constexpr bool IsDelisted(int market) {
    return market == StockMarket::kDelisted || market == StockMarket::kBankrupt;
}

// US listings; they keep their market value where other stocks keep their shares.
constexpr bool IsUsMarket(int market) {
    return market == StockMarket::kNyse || market == StockMarket::kNasdaq;
}

// Markets 0 to 15, whose stocks trade: the ones the lists, rankings and name searches take.
constexpr bool IsTradedMarket(int market) {
    return market >= StockMarket::kAll && market <= StockMarket::kLastTraded;
}

// Markets of the domestic listed stocks that the updates and the fundamentals cover: all but
// 全市場, the foreign section, the US and world markets and the delisted ones.
constexpr bool IsDomesticMarket(int market) {
    return market != StockMarket::kAll && market != StockMarket::kTseForeign &&
           !(market >= StockMarket::kNyse && market <= StockMarket::kBankrupt);
}

// The main markets of the fundamental ratings.
constexpr bool IsMainMarket(int market) {
    return market == StockMarket::kTsePrime || market == StockMarket::kOse1 ||
           market == StockMarket::kNsePremier;
}
