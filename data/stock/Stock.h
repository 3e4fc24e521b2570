// One listed stock, index or foreign quote of the universe: identity, the current quote with a
// ready-made display text for every value, the ratios derived from it, a state word of flags,
// the error state, a one-line memo, the notification state and the fundamentals, the totals of
// the portfolio rows of the stock, and the long-term statistics that the charts fill in.
//
// Units: prices, changes and special quotes are tenths of a yen for ordinary stocks and
// hundredths for every other code; ratios are 1/10 000; volumes are share counts. Texts are
// UTF-8; their byte limits are counted in CP932 bytes.
//
// Sources: Stock.cpp holds the record core (stored numbers, ratios, error state, marks,
// position sums) and the per-stock files; StockParse.cpp reads the quote page's texts;
// StockTexts.cpp makes the display texts and the list columns' texts.
//
// Threads: the universe's record lock (platform/RecordLock.h) guards the values and texts.
// - The writers (the Set, Parse, Update, error, memo, watch, position and chart-text operations,
//   CheckAlarm, and the fundamentals' Recalc) run under the exclusive lock, or with no lock on a
//   thread that is alone with the records (start-up, loading, tests); never under the shared
//   lock, which debug builds assert.
// - An update worker reads its page into a CStockQuote (data/stock/StockQuote.h) without any lock,
//   applies it with ApplyQuote under the exclusive lock (with CheckAlarm and Recalc), builds the
//   quote record there (BuildQuoteRecord, data/stock/QuoteRecord.h) and writes it to the quote
//   store after releasing the lock (WriteQuoteRecord).
// - GetColumnText returns a pointer into the record: it is read only while the reader holds the
//   shared lock (a paint, a sort) and copied out to keep it past the lock.
// - The ratios' texts and the fundamentals' computed texts are made by their first reader
//   (data/common/TextsOnRead.h): reading them under the shared lock is safe, and they stay as
//   given until the record is next written.
// - The flags word and the notification signal word are atomic: any thread may flip their bits
//   at any time, with or without the lock (workers mark the stocks they queue; searches mark
//   their results).
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

#include "data/common/Bill.h"
#include "data/common/RecordPart.h"
#include "data/common/TextsOnRead.h"
#include "data/stock/Alarm.h"
#include "data/stock/Fundamental.h"
#include "data/stock/Markets.h"
#include "data/stock/StockQuote.h"
#include "platform/Clock.h"

class CQuoteDB;

// Bits of the stock's flags word.
namespace StockFlag {
constexpr uint32_t kQuoteLooked = 0x1;      // stored quote looked up, or a quote fetched
constexpr uint32_t kWatch = 0x2;            // on a watch list
constexpr uint32_t kQuoteValid = 0x4;       // something was parsed or set: may be stored
constexpr uint32_t kQuoteQueued = 0x10;     // queued for a quote update
constexpr uint32_t kChartBusy = 0x20;       // chart update under way
constexpr uint32_t kChartMark = 0x80;       // shown by a chart view
constexpr uint32_t kQuoteStored = 0x100;    // quote just stored (while the row redraws)
constexpr uint32_t kChartStored = 0x200;    // chart just stored (while the row redraws)
constexpr uint32_t kSpecialQuote = 0x1000;  // the price is a special quote
constexpr uint32_t kPortfolio = 0x2000;
constexpr uint32_t kHistory = 0x4000;
constexpr uint32_t kError = 0x8000;              // error code and text are valid
constexpr uint32_t kDividendReplaced = 0x10000;  // a stale user dividend was replaced
constexpr uint32_t kFound = 0x20000;             // result mark of searches
constexpr uint32_t kHasMemo = 0x40000;           // has a memo file
constexpr uint32_t kHasZaimu = 0x80000;          // has a financial file
constexpr uint32_t kSummary1 = 0x1000000;        // summary-record kinds of the portfolio
constexpr uint32_t kSummary2 = 0x2000000;
constexpr uint32_t kSummary3 = 0x4000000;
constexpr uint32_t kSummaryMask = 0x7000000;
constexpr uint32_t kFusen1 = 0x20000000;  // sticky-note colours 1, 2, 3
constexpr uint32_t kFusen2 = 0x40000000;
constexpr uint32_t kFusen3 = 0x80000000;
constexpr uint32_t kFusenMask = 0xE0000000;
}  // namespace StockFlag

// Error codes of CStock::SetError (1-9 have texts of their own; 10 and above are format
// errors of a page).
namespace StockError {
constexpr int kSystem = 1;
constexpr int kAborted = 2;
constexpr int kNetwork = 3;
constexpr int kConnect = 4;
constexpr int kNoSuchStock = 5;
constexpr int kChart = 6;
constexpr int kHistory = 7;
constexpr int kCache = 8;
constexpr int kLimit = 9;
constexpr int kFormat = 10;
}  // namespace StockError

// True for ordinary stock codes: "1300" to "9Y9Y" inclusive, byte by byte, exactly four
// characters long. Inline: every setter and computation of a record asks it.
inline bool IsEquityCode(std::string_view code) {
    if (code.size() != 4) return false;
    // Four bytes compared at once: a big-endian word orders as its bytes do, unsigned.
    const auto byte = [&code](int i) {
        return static_cast<uint32_t>(static_cast<unsigned char>(code[i]));
    };
    const uint32_t word = byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
    return word >= 0x31333030u && word <= 0x39593959u;  // "1300" and "9Y9Y"
}
// The two indices whose charts load like an ordinary stock's and show their prices in
// hundredths: "1001" and "1003".
inline bool IsIndexCode1001(std::string_view code) {
    return code == "1001";
}
inline bool IsIndexCode1003(std::string_view code) {
    return code == "1003";
}

// The stock's own event file in the data folder in use (event/e<code>.csv); empty for a code
// that is not safe for a path or without a data folder.
std::string StockEventFilePath(std::string_view code);

// The long-term statistics of a stock, computed by the chart engine for the stock shown in a
// pane; CStock::FormatRatios turns them into texts.
struct ChartStats {
    int score10y = 0;               // 10-year score, -15 to 15
    int conditionCount = 0;         // number of met conditions
    int theoryIncreaseCount = 0;    // theoretical-price increases minus decreases
    int dividendIncreaseCount = 0;  // dividend increases minus decreases
    int priceMultipleBase = 0;      // price multiple: base, current value, rate (1/10 000)
    int priceMultipleCurrent = 0;
    int priceMultipleRate = 0;
    int theoryMultipleBase = 0;  // theoretical multiple: the same three values
    int theoryMultipleCurrent = 0;
    int theoryMultipleRate = 0;
    int latestTheoryRate = 0;  // 1/10 000
    int correlation = 0;       // tenths of a percent
    int averageAlpha = 0;      // tenths of a percent
    int signRate = 0;          // tenths of a percent
    int monthlyUpRate = 0;     // monthly up-candle rate, 1/10 000
    int upCandleRate = 0;      // yearly up-candle and down-candle rates, 1/10 000
    int downCandleRate = 0;
    int64_t circulatingShares = 0;  // circulating units in shares
    // Statistics without a list column, read by the chart panes.
    int monthRates[4] = {};    // month-on-month rates, 1/10 000
    int extraCorrelation = 0;  // tenths of a percent
    int extraRates[3] = {};    // 1/10 000, shown with one decimal
};

struct ChartStatTexts {
    std::string score10y = "---";
    std::string conditionCount = "---";
    std::string theoryIncreaseCount = "---";
    std::string dividendIncreaseCount = "---";
    std::string priceMultiple = "---";
    std::string theoryMultiple = "---";
    std::string latestTheoryRate = "---";
    std::string correlation = "---";
    std::string averageAlpha = "---";
    std::string signRate = "---";
    std::string monthlyUpRate = "---";
    std::string upCandleRate = "---";
    std::string downCandleRate = "---";
    std::string circulatingShares = "---";
    std::string circulatingValue = "---";
    std::string monthRates[4] = {"---", "---", "---", "---"};
    std::string extraCorrelation = "---";
    std::string extraRates[3] = {"---", "---", "---"};
};

// Totals of the portfolio rows of one stock, over all rows or over the open rows.
struct PositionTotals {
    int avgBuy = 0;   // hundredths of the price unit
    int avgSell = 0;  // hundredths of the price unit
    int shares = 0;
    int64_t buyAmount = 0;
    int64_t acquisition = 0;
    int64_t valuation = 0;
    int64_t netProfit = 0;
    int fee = 0;
    int tax = 0;
    int64_t profit = 0;
    int profitRatio = 0;  // 1/10 000
};

struct PositionTotalTexts {
    std::string avgBuy = "---";
    std::string avgSell = "---";
    std::string shares = "---";
    std::string valuation = "---";
    std::string netProfit = "---";
    std::string fee = "---";
    std::string tax = "---";
    std::string profit = "---";
    std::string profitRatio = "---";
};

// The values of one portfolio row that the stock totals. Kinds: 1 現物買付, 2 信用買建,
// 3 信用売建, 4 売買確定 (settled).
struct PositionRowValues {
    int kind = 0;
    int shares = 0;
    int64_t buyAmount = 0;
    int64_t acquisition = 0;
    int64_t valuation = 0;
    int64_t netProfit = 0;
    int64_t profit = 0;
    int fee = 0;
    int tax = 0;
};

class CStock : public CBill {
public:
    static constexpr size_t kMemoBytes = 127;        // one-line memo, CP932 bytes
    static constexpr size_t kTextBytes = 15;         // a display text (16-byte field)
    static constexpr size_t kTimeTextBytes = 19;     // the time text (20-byte field)
    static constexpr size_t kErrorTextBytes = 31;    // the error text (32-byte field)
    static constexpr size_t kDisplayNameBytes = 31;  // code, blank and name (32-byte field)
    static constexpr size_t kNameBytes = 63;         // company name (64-byte field)

    // Indices of the monthly-report texts (list columns 134 to 141).
    enum ReportText {
        kReportRelease,
        kReportSchedule,
        kReportClosing,
        kReportMonth,
        kReportAllStore,
        kReportSameStore,
        kReportAllStore2,
        kReportSameStore2,
        kReportTextCount
    };

    CStock();
    ~CStock() override;
    CStock(const CStock&) = delete;
    CStock& operator=(const CStock&) = delete;

    bool IsEquity() const { return IsEquityCode(code); }

    // ---- Flags ----
    uint32_t Flags() const { return flags_.load(std::memory_order_relaxed); }
    bool HasFlag(uint32_t bits) const { return (Flags() & bits) != 0; }
    void SetFlags(uint32_t bits) { flags_.fetch_or(bits, std::memory_order_relaxed); }
    void ClearFlags(uint32_t bits) { flags_.fetch_and(~bits, std::memory_order_relaxed); }

    // ---- Quote values from stored numbers ----
    void SetPrice(int value);
    void SetOpen(int value);
    void SetHigh(int value);
    void SetLow(int value);
    void SetChange(int value);
    void SetVolume(int value);
    void SetAskQuote(int value);
    void SetBidQuote(int value);
    // The day's values of a stored quote at once: the record as SetPrice, SetOpen, SetHigh,
    // SetLow, SetChange and SetVolume in this order leave it, each ratio and text made once
    // (the three setters before SetChange each make the ratios to the previous close again).
    void SetDayQuote(int price, int open, int high, int low, int change, int volume);

    // ---- Quote values from page texts; each sets kQuoteValid when it stores a value ----
    void ParsePrice(std::string_view text);
    void ParseOpen(std::string_view text);
    void ParseHigh(std::string_view text);
    void ParseLow(std::string_view text);
    void ParseChange(std::string_view text);
    void ParseVolume(std::string_view text);
    // The quote time or date of a page ("9:05", "15:00", "12/14"); 0 and nothing changed for
    // a null text or one beginning with "--:--".
    int ParseTime(const char* text);
    // Reads a page text for one field of the stock with this code as the Parse operations do,
    // touching no record: what the worker path does before it takes the lock.
    static QuotePageValue ReadPageText(QuoteField field, std::string_view code,
                                       std::string_view text);

    // ---- A worker's quote ----
    // Replays the value's page texts, stored numbers and error steps onto the record in their
    // order. Runs under the universe's exclusive lock (asserted in debug builds). False, and
    // nothing applied, when the value was read for another code.
    bool ApplyQuote(const CStockQuote& quote);

    // ---- Derived ratios ----
    void UpdateChangeRatio();
    void UpdateHighPrevRatio();
    void UpdateLowPrevRatio();
    void UpdateRangeRatio();
    void UpdateOpenRatio();
    void UpdateLowRatio();
    void UpdateHighRatio();
    void UpdateUpperShadow();

    // ---- Error state ----
    void SetError(int errorCode);
    void ClearError();

    // ---- Marks ----
    // Returns 1 when the memo changed, 0 when it equals the current one.
    int SetMemoLine(std::string_view text);
    bool HasMemoLine() const { return !memo.empty(); }
    void SetHasMemo(bool on, bool markDirty);
    void SetHasZaimu(bool on, bool markDirty);
    // Steps the sticky-note colour none, 1, 2, 3, none; returns the new colour (0 none).
    int CycleFusen(bool markDirty);
    void ClearFusen(bool markDirty);
    int FusenColor() const;  // 0 none, else 1 to 3
    void SetWatchListed(bool on, int folder);

    // ---- Stores and notifications ----
    // Writes the stock's quote record to the quote store.
    void SaveQuote(CQuoteDB& db);
    // Evaluates the notifications (defined with the notification rules, data/stock/Alarm.cpp).
    int CheckAlarm(int resetSeen);

    // ---- Position totals ----
    int HasOpenPosition() const { return Positions().openTotals.shares != 0; }
    int HasPositionTotal() const { return Positions().allTotals.shares != 0; }
    void ClearPositionTotals();
    void AddPositionRow(const PositionRowValues& row);
    void FormatPositionTotals();
    bool IsSummaryRecord() const { return HasFlag(StockFlag::kSummaryMask); }

    // ---- Rank ----
    // The position in the last ranking that listed the stock, from 1; 0 before any. The
    // ranking queries set it under the shared lock, so it is atomic; its text is the list
    // column Rank.
    int RankPosition() const { return rank_.load(std::memory_order_relaxed); }
    void SetRankPosition(int rank) { rank_.store(rank, std::memory_order_relaxed); }

    // ---- Texts ----
    // The text of one list column (0 to 160); "---" for any other index. Owned by the record:
    // valid while the caller holds the shared lock (see Threads above), copied to keep it.
    const char* GetColumnText(int column) const;
    // Rebuilds the chart-statistics texts after the chart engine stored the values.
    void FormatRatios();
    // The symbol under which the stock is requested from outside finance sites. Returns 1 for
    // ordinary stocks and the three fixed index symbols; 0 otherwise, also when a table
    // symbol was written. Writes nothing when the code has no symbol.
    int GetWebCode(std::string* out) const;

    // ---- Per-stock files ----
    // lastWrite, when given, receives the memo file's last-write time in local time.
    int CheckMemoFile(plat::LocalTime* lastWrite = nullptr);
    int CheckZaimuFile();
    int LacksZaimu();
    // Paths of the per-stock files; empty when the code is not safe for a path or the folder
    // is unknown.
    std::string GetujiFilePath() const;
    std::string MemoFilePath() const;
    std::string ZaimuFilePath() const;

    // The previous close: the price less the day's change. Formed in 64 bits, since a stored
    // record can hold any two ints.
    int64_t PreviousClose() const { return int64_t{price} - change; }

    // ---- Fields, in storage order ----
    int recordNumber = -1;
    std::string code;  // four characters
    int market = 0;    // 0-17
    int sector = 0;    // 0-39

    int price = 0;
    int open = 0;
    int high = 0;
    int low = 0;
    int change = 0;
    int changeRatio = 0;
    int gapRatio = 0;       // (open - previous close) / previous close
    int highPrevRatio = 0;  // (high - previous close) / previous close
    int lowPrevRatio = 0;   // (low - previous close) / previous close
    int rangeRatio = 0;     // (high - low) / previous close
    int openRatio = 0;      // (price - open) / open
    int lowRatio = 0;       // (price - low) / low
    int highRatio = 0;      // (price - high) / high
    int upperShadowRatio = 0;
    int askRatio = 0;
    int bidRatio = 0;
    int volume = 0;
    int prevClose = 0;
    int ask = 0;  // 売気配
    int bid = 0;  // 買気配

    std::string displayName;  // code, a blank and the name
    std::string name;

    std::string timeText = "---";

    int listingDate = 0;  // YYYYMMDD
    int benefit = 0;      // 1 when listed in YUTAI.CSV
    std::string benefitText = "---";
    std::string listingDateText = "---";
    std::string errorText = "---";
    std::string memo;  // one-line memo; empty when there is none

    // The quote's texts. A text of a stored number is made when first read, from the number
    // its setter was given (a start sets every stored quote, while a text is read only for the
    // rows a list paints, a copy or an export); a page's text is written as it came. Read them
    // where the record may be read.
    struct QuoteValueTexts {
        std::string priceText = "---";
        std::string shortPriceText = "---";  // without a trailing ".0"
        std::string openText = "---";
        std::string highText = "---";
        std::string lowText = "---";
        std::string changeText = "---";
        std::string volumeText = "---";
        std::string askText = "---";
        std::string bidText = "---";
    };
    const QuoteValueTexts& QuoteTexts() const;

    // The ratios' texts, made when first read (data/common/TextsOnRead.h): a start sets every
    // stored quote, while a text is read only for the rows a list paints, a copy or an export.
    // Read them where the record may be read; they are the texts of the ratios as they stand.
    struct QuoteRatioTexts {
        std::string changeRatioText = "---";
        std::string highPrevRatioText = "---";
        std::string lowPrevRatioText = "---";
        std::string rangeRatioText = "---";
        std::string openRatioText = "---";
        std::string lowRatioText = "---";
        std::string highRatioText = "---";
        std::string upperShadowText = "---";
        std::string gapRatioText = "---";  // no column shows it
    };
    const QuoteRatioTexts& RatioTexts() const;

    // ---- Parts few records hold ----
    // The chart statistics exist for the stocks a chart pane computed, the monthly sales report
    // for the stocks whose report was read, the position totals for the stocks of the portfolio.
    // Each part is made when first written (under the rules of Threads above); until then it reads
    // as its defaults, zeros and "---" texts. Every record is built at load: what most of them
    // never hold is not built with them.
    struct ReportPart {
        int report[5] = {};  // report[4] is its sector group (0-12)
        int reportMonthly[7][12] = {};
        int reportTail[15] = {};
        // The month (1-12) of the newest monthly sales report read for the stock; 0 none.
        int latestReportMonth = 0;
        std::string reportSectorText = "---";  // the report's sector-group name text
        std::string reportTexts[kReportTextCount] = {"---", "---", "---", "---",
                                                     "---", "---", "---", "---"};
    };
    // The position totals exist for the stocks of the portfolio (and its summary records).
    struct PositionPart {
        PositionTotals allTotals;
        PositionTotals openTotals;
        int boughtShares = 0;  // open rows of kinds 1 and 2
        int soldShares = 0;    // open rows of kind 3
        PositionTotalTexts allTotalTexts;
        PositionTotalTexts openTotalTexts;
        std::string boughtSharesText = "---";
        std::string soldSharesText = "---";
    };
    const PositionPart& Positions() const;
    PositionPart& MutablePositions();
    const ChartStats& Chart() const;
    ChartStats& MutableChart();
    // The texts FormatRatios made of Chart().
    const ChartStatTexts& ChartTexts() const;
    const ReportPart& Report() const;
    ReportPart& MutableReport();

private:
    struct ChartPart {
        ChartStats stats;
        ChartStatTexts texts;
    };
    RecordPart<ChartPart> chart_;
    RecordPart<ReportPart> report_;
    RecordPart<PositionPart> positions_;
    // One per text of QuoteRatioTexts, in its order.
    enum RatioText : uint8_t {
        kChangeRatio,
        kHighPrevRatio,
        kLowPrevRatio,
        kRangeRatio,
        kOpenRatio,
        kLowRatio,
        kHighRatio,
        kUpperShadow,
        kGapRatio,
        kRatioTextCount
    };
    TextsOnRead<QuoteRatioTexts> ratioTexts_;
    // One per text of QuoteValueTexts, in its order; flags from 32: the text's number is in
    // tenths (an ordinary stock's unit), one per text.
    enum QuoteText : uint8_t {
        kPriceText,
        kShortPriceText,
        kOpenText,
        kHighText,
        kLowText,
        kChangeText,
        kVolumeText,
        kAskText,
        kBidText,
        kQuoteTextCount
    };
    static constexpr int kTenthsFlags = 32;
    TextsOnRead<QuoteValueTexts> quoteTexts_;
    int quoteTextValue_[kQuoteTextCount] = {};  // the number each pending text is made from
    std::atomic<uint32_t> flags_{0};
    std::atomic<int> rank_{0};

public:
    CAlarm alarm;
    CFundamental funda;

    int errorCode = 0;
    int watchFolder = -1;

private:
    // Price text of a value in this stock's unit (one or two decimals).
    std::string PriceUnitText(int value) const;
    // The text of a ratio of QuoteRatioTexts, from the ratio as it stands.
    std::string RatioTextOf(RatioText t) const;
    // The price text and its short form (without a trailing ".0"), from a page.
    void StorePriceText(std::string text);
    // Text t to be made at the next read from the number given, when shown.
    void MarkQuoteText(QuoteText t, bool shown, int value);
    // Text t to write now.
    std::string& WriteQuoteText(QuoteText t);
    std::string QuoteTextOf(QuoteText t, bool shown) const;
    static std::string& QuoteSlot(QuoteValueTexts& texts, QuoteText t);
    // The gap of the open to the previous close and its text.
    void UpdateGapRatio();
    // The open, high or low from a stored number: a value below 1 is none.
    void StorePriceValue(int value, int& field, QuoteText text);
    void ResetQuote();
    // A page text read by ReadPageText, applied as the Parse operation of its field.
    void ApplyPageValue(const QuotePageValue& value);
    // The open, high or low from a page: "N/A" clears it, any other text is kept and read.
    void ApplyPriceText(const QuotePageValue& page, int& value, QuoteText text);
    int CheckFile(const std::string& path, uint32_t flag, plat::LocalTime* lastWrite);
};
