// Loading a chart: the bars of the stock's chart file, the position shown, the period marks,
// the events, and the monthly report ratios a monthly chart leaves in the stock.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "chart/core/Graph.h"
#include "data/common/Helpers.h"
#include "data/stock/Stock.h"
#include "data/store/ChartDB.h"
#include "data/universe/DocCom.h"
#include "data/universe/KabuEvent.h"
#include "doc/QuoDoc.h"
#include "platform/Clock.h"
#include "platform/RecordLock.h"

// The lock belongs to the document's universe and is only pointed to, so the document must outlive
// its use here. A null document clears both pointers, and CopyStock then works with a lock of its
// own.
void CGraph::SetDocument(CQuoDoc* document) {
    doc = document;
    recordLock = document ? &document->Universe().RecordLock() : nullptr;
}

// The kind is set before copying because CopyStock passes it on to decide what the copy carries.
// The result is 1 when a stock was given, otherwise 0.
int CGraph::SetStock(CStock* target) {
    stock = target;
    kind = 0;  // the finance chart: its copies carry the fundamentals
    if (stock) CopyStock();
    return stock != nullptr;
}

int CGraph::LoadFromText(int, std::string_view) {
    return 0;
}

// Drawing reads stockCopy and not the shared record, so the lock is needed only while copying.
// Without a stock the copy is reset to its defaults, leaving nothing of the previous one.
void CGraph::CopyStock() {
    if (!stock) {
        stockCopy = ChartStockCopy{};
        return;
    }
    if (recordLock) {
        CopyChartStock(*stock, *recordLock, kind, stockCopy);
    } else {
        plat::RecordLock alone;  // no other thread holds the records
        CopyChartStock(*stock, alone, kind, stockCopy);
    }
}

void CGraph::ResetGraph(int newKind) {
    // The snapshot comes first, as the settings read below are taken from it; later changes to the
    // source do not reach this chart until the next reset.
    settings = ChartSettingsSnapshot(*settingsSource);
    barCount = settings.Term(newKind);
    termPages = settings.TermPages(newKind);
    ResetSeries();
    cursorIndex = barCount - 1;
    showHistPanel = settings.HistData();
    financeDataDisp = settings.FinanceDataDisp();
    histPanelNoRoom = 0;
    lineType = ShownLineType(settings.LineType());
    chartArea2 = settings.ChartArea2();
    chartSignal = settings.ChartSignal();
    chartEvent = settings.ChartEvent();
    chartNumber = settings.ChartNumber();
    bsNumber = settings.BsNumber();
    bsRiron = settings.BsRiron();
    kind = newKind;
}

// Returns 1 only when bars were read. The failures after ResetGraph leave the new kind, settings
// and stock copy in place, without bars from the file.
int CGraph::LoadFromChartDb(int newKind, CStock* target) {
    valuationValue = 0;
    stock = target;
    if (!stock) return 0;
    ResetGraph(newKind);
    ApplyColorScheme(newKind);
    // Has to follow ResetGraph, which sets the kind the copy is made for, and precede
    // LoadEventFile and GetChartDbPath, which both use the copied code.
    CopyStock();
    LoadEventFile();
    LoadSpans(newKind);
    kind = newKind;

    std::string path;
    if (!GetChartDbPath(newKind, stockCopy.code, path)) return 0;
    CChartDB db;
    if (!db.Open(path)) return 0;

    // A day chosen in the form's calendar ends the chart with that day's month.
    char endDate[32] = "";
    if (doc) {
        if (const std::optional<CalendarDate> day = doc->CalendarDay().Get()) {
            // The end text names the month after the chosen day, with December rolling into the
            // next year: a day in 2024/06 gives "2024/07", one in 2024/12 gives "2025/01".
            const int year = day->month == 12 ? day->year + 1 : day->year;
            const int month = day->month == 12 ? 1 : day->month + 1;
            std::snprintf(endDate, sizeof endDate, "%04d/%02d", year, month);
        }
    }
    char dates[kChartMaxReadBars][kChartDateSize];
    int opens[kChartMaxReadBars], highs[kChartMaxReadBars], lows[kChartMaxReadBars],
        closes[kChartMaxReadBars], divides[kChartMaxReadBars], rates[kChartMaxReadBars];
    int64_t volumes[kChartMaxReadBars];
    const int n = db.ReadBars(dates, opens, highs, lows, closes, volumes, divides, rates, barCount,
                              endDate[0] ? endDate : nullptr, newKind == kChartDaily);
    db.Close();
    if (n <= 0) return 0;
    loadedBars = std::min(n, barCount);
    // Bars are aligned to the right so that the newest always sits in slot barCount - 1. With a
    // term of 100 and 60 bars read, slots 40 to 99 are filled and the earlier ones stay as the
    // reset left them.
    const int first = barCount - loadedBars;
    for (int i = 0; i < loadedBars; ++i) {
        const int slot = first + i;
        // The length is bounded, so a date that fills its buffer without a terminating zero is not
        // read past the end.
        barDate[slot].assign(dates[i], strnlen(dates[i], kChartDateSize - 1));
        barOpen[slot] = opens[i];
        barHigh[slot] = highs[i];
        barLow[slot] = lows[i];
        barClose[slot] = closes[i];
        barVolume[slot] = volumes[i];
        barDivide[slot] = divides[i];
        barDivRate[slot] = rates[i];
    }
    lastBarDate = barDate[barCount - 1];
    cursorIndex = barCount - 1;
    return 1;
}

// Expects the bars to be loaded already, since dates are looked up in them and a missing reference
// is taken from them. Also completes the series, and returns 0 when there are no bars.
int CGraph::SetPosition(int posKind, CStock* target, int shares, int buyPrice, int sellPrice,
                        const char* buyDate, const char* sellDate) {
    if (target) stock = target;
    CopyStock();
    const int last = barCount - 1;
    if (shares != 0) {
        posShares = shares;
        posBuyPrice = buyPrice;
        posSellPrice = sellPrice;
        posBuyDate = buyDate ? buyDate : "";
        posSellDate = sellDate ? sellDate : "";
        posBuyIndex = DateToIndex(posKind, buyDate);
        posSellIndex = DateToIndex(posKind, sellDate);
        // The amount is that of the trade that opened the position: 100 shares bought at 1,500
        // make 150,000, but if sold earlier at 1,600 they make 160,000. The shares are widened
        // first so the product is computed in 64 bits.
        posAmount = int64_t{shares} * (posSellIndex < posBuyIndex ? sellPrice : buyPrice);
    } else {
        posShares = 0;
        if (buyPrice != 0) {
            posBuyPrice = buyPrice;
            posBuyDate = buyDate ? buyDate : "";
            posBuyIndex = DateToIndex(posKind, buyDate);
        } else {
            posBuyPrice = 0;
            posBuyIndex = 0;
            // Leading slots may be empty on a short history, so the reference is the open of the
            // first bar that has a close.
            for (int i = 0; i < barCount; ++i) {
                if (barClose[i] == 0) continue;
                posBuyIndex = i;
                posBuyPrice = barOpen[i];
                posBuyDate = barDate[i];
                // Monthly bars carry no day; the first of the month completes the date.
                if (kind == kChartMonthly) posBuyDate += "/01";
                break;
            }
        }
        // Without a position the sell side stands for the newest bar, which the panel shows as the
        // updated date and price.
        posSellPrice = barClose[last];
        posSellDate = barDate[last];
        posSellIndex = last;
        // A monthly bar stands for the day of the quote when the quote time is a date.
        const std::string& time = stockCopy.timeText;
        if (kind == kChartMonthly && time.size() >= 3 && time[2] == '/') {
            // Any day already present is cut before the quote's is added: "2024/06" with a quote
            // time of "06/14" becomes "2024/06/14".
            if (posSellDate.size() >= 8 && posSellDate[7] == '/') posSellDate.resize(7);
            posSellDate += time.substr(2, 3);
        }
        // An equity is valued as one trading unit, so 100 shares at 1,500 give 150,000; for other
        // codes the price itself is the amount.
        posAmount = IsEquityCode(stockCopy.code) ? int64_t{stockCopy.tradingUnit} * posBuyPrice
                                                 : int64_t{posBuyPrice};
    }
    ComputePeriodMarks(stockCopy.closingMonth);
    if (loadedBars == 0) return 0;
    // The report values must be loaded before StoreReportRatios, which reads them to find the
    // newest reported month.
    LoadMonthlyReportFile();
    FinishSeries();
    if (kind == kChartMonthly && stock) {
        int latest = 0;
        if (recordLock) {
            // The shared lock ends with this block. StoreReportRatios takes the same lock
            // exclusively, so it must not still be held when that is called.
            plat::SharedRecordLock lock(*recordLock);
            latest = stock->Report().latestReportMonth;
        } else {
            latest = stock->Report().latestReportMonth;
        }
        if (latest >= 1 && latest <= 12) StoreReportRatios(latest);
    }
    return 1;
}

void CGraph::ComputePeriodMarks(int closingMonth) {
    // A closing month outside 1 to 12 is replaced by March.
    const int closing = closingMonth >= 1 && closingMonth <= 12 ? closingMonth : 3;
    if (kind == kChartMonthly || kind == kChartWeekly) {
        for (int i = 0; i < barCount; ++i) {
            const int month = ReadDateFields(barDate[i]).month;
            if (barClose[i] <= 0 || month < 1 || month > 12) {
                periodMark[i] = 0;
            } else if (kind == kChartMonthly) {
                // Counts the months since the closing month and groups them in quarters. For a
                // March closing, April gives d = 1 and mark 1, July d = 4 and mark 2, and March
                // itself d = 12 and mark 4.
                int d = month - closing;
                if (d <= 0) d += 12;
                periodMark[i] = (d + 2) / 3;
            } else {
                // Weekly marks alternate by month, shifted by one for an even closing month: with
                // closing 3, April is 1 and May 2; with closing 12 they are 2 and 3.
                periodMark[i] = month % 2 + 1 + (closing % 2 == 0 ? 1 : 0);
            }
        }
        return;
    }
    // Daily: the mark flips whenever the weekday does not move on, that is at each new week.
    int mark = 1, previous = 6;
    for (int i = 0; i < barCount; ++i) {
        const DateFields p = ReadDateFields(barDate[i]);
        if (p.year <= 0 || p.month <= 0 || p.day <= 0 || p.month > 12 || p.day > 31) {
            periodMark[i] = 0;
            continue;
        }
        const int w = plat::Weekday(p.year, p.month, p.day);
        // An equal weekday flips the mark too, so two Fridays in a row, with a whole week missing
        // between them, still count as different weeks.
        if (!(w + 1 > previous + 1)) mark = mark == 1 ? 2 : 1;
        periodMark[i] = mark;
        previous = w;
    }
}

void CGraph::StoreReportRatios(int latestMonth) {
    // A value of -10000 marks a missing report, and one filled table is enough for the slot to
    // count.
    const auto hasReport = [&](int slot) {
        return slot >= 0 && slot < kGraphSlots &&
               (reportValues[0][slot] != -10000 || reportValues[1][slot] != -10000);
    };
    // The newest slots without a report yet belong to months after the latest report.
    int shift = 0;
    while (shift < 3 && !hasReport(barCount - 1 - shift)) ++shift;
    struct Ratio {
        int month, table, value;
    };
    // Room for twelve months in two tables, the most the loop can produce.
    Ratio ratios[24];
    int count = 0;
    for (int d = 0; d < 12; ++d) {
        int current = barCount - 1 - d;
        // When the newest month has no report yet, its entry is taken from the same calendar month
        // a year earlier.
        if (d == 0 && !hasReport(barCount - 1)) current = barCount - 13;
        if (current < 0) continue;  // a short term has no bar that far back
        // Steps back from the latest report month and wraps into 1 to 12: latest month 6 with d =
        // 7 gives -1, then 11, while latest month 12 with a shift of 1 gives 13, then 1.
        int h = latestMonth - d + shift;
        if (h < 1) h += 12;
        h = (h - 1) % 12 + 1;
        const int close = barClose[current];
        for (int table = 0; table < 2; ++table) {
            const int older = current - 12 * (table + 1);
            if (older < 0 || barClose[older] <= 0) continue;
            // Tables 5 and 6 hold the close against the one 12 and 24 months before, in
            // thousandths: 1,200 against 1,000 gives 1200.
            ratios[count++] = {h, 5 + table,
                               DivRound(int64_t{close} * 1000, barClose[older], true)};
        }
    }
    // The ratios are worked out beforehand, so the exclusive lock is held only while they are
    // copied into the record.
    const auto apply = [&] {
        for (int i = 0; i < count; ++i)
            stock->MutableReport().reportMonthly[ratios[i].table][ratios[i].month - 1] =
                ratios[i].value;
    };
    if (recordLock) {
        plat::ExclusiveRecordLock lock(*recordLock);
        apply();
    } else {
        apply();
    }
}

int CGraph::DateToIndex(int dateKind, const char* text) const {
    // Slot 0 doubles as the answer for no date: an empty text, one starting with a dash, or a date
    // of another chart kind. A star means the newest bar.
    if (dateKind != kind || !text || !text[0] || text[0] == '-') return 0;
    const int last = barCount - 1;
    if (text[0] == '*') return last;
    const std::string wanted(text);
    // Dates are written year first with leading zeros, so comparing text compares time.
    const auto compare = [&](const std::string& date, size_t n) {
        return date.compare(0, n, wanted, 0, n);
    };
    for (int i = 0; i < barCount; ++i) {
        const std::string& date = barDate[i];
        if (date.empty()) continue;
        if (kind == kChartMonthly) {
            // Seven characters cover year and month, so "2024/06/14" finds the bar "2024/06".
            if (compare(date, 7) >= 0) return i;
        } else if (kind == kChartDaily) {
            if (compare(date, 10) >= 0) return i;
        } else {
            const int c = compare(date, 10);
            if (c == 0) return i;
            // A day inside a week belongs to the bar before the first later one: with bars at
            // 06/03, 06/10 and 06/17, the date 06/12 stops at slot 2 and returns slot 1.
            if (c > 0 && i >= 2) return i - 1;
        }
    }
    return last;
}

int CGraph::LoadEventFile() {
    ClearEvents();
    if (!stock) return 0;
    const std::string path = StockEventFilePath(stockCopy.code);
    if (path.empty()) return 0;
    // The event folder is made on the way, as the form's editor expects it.
    std::error_code ec;
    // The overload with an error code does not throw; a folder that could not be made only shows
    // in the file failing to open below.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    KabuEventFile file = ReadKabuEventFile(path);
    if (!file.opened) return 0;
    // A null pointer means that no file was opened, an empty list that the file holds no usable
    // events. Both a bad header and an empty file still return 1.
    events = std::make_unique<std::vector<CKabuEvent>>();
    if (file.headerOk) *events = std::move(file.events);
    return 1;
}

void CGraph::ClearEvents() {
    events.reset();
}
