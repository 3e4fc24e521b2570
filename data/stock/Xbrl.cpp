#include "data/stock/Xbrl.h"

#include <algorithm>
#include <climits>
#include <optional>

#include "data/DataFolder.h"
#include "data/common/Helpers.h"
#include "data/settings/RegData.h"
#include "data/stock/Fundamental.h"
#include "data/stock/Stock.h"
#include "data/universe/UserMarks.h"
#include "platform/Folders.h"
#include "platform/StockCode.h"

namespace {

// Longest record line taken; the pre-scan looks at lines up to the reader's own bound.
constexpr size_t kMaxRecordLine = 1040;
constexpr size_t kMaxScanLine = 4096;
constexpr size_t kRecordFields = 59;

std::string_view Trim(std::string_view t) {
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t' || t.back() == '\r'))
        t.remove_suffix(1);
    return t;
}

// Reads a decimal text exactly as value x 10^scale, truncated toward zero, as the files'
// decimals must never pass through floating point (1.15 x 100 is 115). A text without digits
// ("N/A") is not available.
std::optional<int64_t> ParseScaled(std::string_view text, int scale) {
    std::string_view t = Trim(text);
    size_t i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) negative = t[i++] == '-';
    // Far above any real figure (10^10 millions of yen), and low enough that the record's
    // products (equity x 10^8 for the share count, profit x 70 000) stay within 64 bits
    // whatever a file holds.
    constexpr int64_t kCap = 10000000000;
    int64_t v = 0;
    bool digits = false;
    for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i) {
        digits = true;
        v = std::min(kCap, v * 10 + (t[i] - '0'));
    }
    int taken = 0;
    if (i < t.size() && t[i] == '.') {
        for (++i; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i) {
            digits = true;
            if (taken < scale) {
                v = std::min(kCap, v * 10 + (t[i] - '0'));
                ++taken;
            }
        }
    }
    if (!digits) return std::nullopt;
    for (; taken < scale; ++taken) v = std::min(kCap, v * 10);
    return negative ? -v : v;
}

int64_t ScaledOr0(std::string_view text, int scale) {
    return ParseScaled(text, scale).value_or(0);
}

// YYYYMMDD -> year x 12 + month - 1, or -1 when the month is not 1 to 12.
int MonthIndex(int ymd) {
    int y = ymd / 10000, m = ymd / 100 % 100;
    if (ymd <= 0 || m < 1 || m > 12) return -1;
    return y * 12 + m - 1;
}

std::vector<std::string_view> SplitFields(std::string_view line, size_t maxFields) {
    std::vector<std::string_view> f;
    size_t pos = 0;
    while (f.size() + 1 < maxFields) {
        size_t comma = line.find(',', pos);
        if (comma == std::string_view::npos) break;
        f.push_back(line.substr(pos, comma - pos));
        pos = comma + 1;
    }
    f.push_back(line.substr(pos));
    return f;
}

int QuarterOf(std::string_view text) {
    int64_t q = ScaledOr0(text, 0);
    return q >= 1 && q <= 4 ? static_cast<int>(q) : 4;
}

// Profits of a part of the year are scaled to a whole year.
int64_t Annualise(int64_t v, int quarter) {
    switch (quarter) {
        case 1:
            return v * 4;
        case 2:
            return v * 2;
        case 3:
            return v * 4 / 3;
        default:
            return v;
    }
}

const std::string& StockCode(const CStock* s);

}  // namespace

// ---- Dividend table ----

CDivList::CDivList(const std::string& folder) {
    Load(plat::JoinPath(folder, "divdiv.csv"));
}

bool CDivList::Load(const std::string& path) {
    rows.clear();
    plat::TextFileContent content = plat::ReadTextFile(path, plat::FileEncoding::Utf8, 1024);
    if (!content.opened) return false;
    for (const plat::TextLine& line : content.lines) {
        std::vector<std::string_view> f = SplitFields(line.text, 4);
        // The table ends at the first line without four fields.
        if (f.size() < 4 || f[0].empty() || f[1].empty() || f[2].empty()) break;
        std::string_view last = Trim(f[3]);
        last = last.substr(0, last.find_first_of(" \t"));
        if (last.empty()) break;
        if (f[0].front() == '0' || f[1].size() != 4) continue;
        CDivData row;
        row.code = std::string(f[1]);
        int64_t period = ScaledOr0(f[2], 0);
        if (period >= 10000000) period /= 100;
        row.period = ClampToInt(period);
        row.dividend = ClampToInt(ScaledOr0(last, 0));
        rows.push_back(std::move(row));
    }
    return true;
}

int CDivList::Lookup(std::string_view code, int period, int defaultValue) const {
    for (const CDivData& row : rows) {
        if (!code.empty() && row.code.substr(0, 4) != code.substr(0, 4)) continue;
        if (row.period == period) return row.dividend;
    }
    return defaultValue;
}

// ---- History reader ----

std::string CXbrl::Folder(const std::string& configured, const std::string& dataFolder) {
    if (!configured.empty()) return configured;
    return plat::JoinPath(dataFolder, "xbrl");
}

std::string CXbrl::Folder() {
    std::string configured, data;
    if (!TheRegData().GetXBRLNASFolder(configured, 260)) configured.clear();
    if (configured.empty() && (data = TheDataFolder().Path()).empty()) return {};
    return Folder(configured, data);
}

std::string CXbrl::HistoryPath(const std::string& folder, std::string_view code) {
    if (!plat::IsCodeSafeForPath(code)) return {};
    std::string sub = std::string(1, code[0]) + "000";
    return plat::JoinPath(plat::JoinPath(folder, sub), "K" + std::string(code) + "h.csv");
}

CXbrl::CXbrl(const std::string& folder, CStock* stock, CQuoteDB* store)
    : divList_(folder), stock_(stock), store_(store) {
    std::string path =
        stock && !folder.empty() ? HistoryPath(folder, StockCode(stock)) : std::string();
    if (!path.empty()) content_ = plat::ReadTextFile(path, plat::FileEncoding::Utf8, kMaxScanLine);
    ScanFilings();
}

CXbrl::~CXbrl() {
    // The newest record of the file becomes the user's overrides, however far the caller read.
    while (ReadRecord()) {
    }
    ApplyToStock();
}

CXbrl::Filing* CXbrl::FindFiling(int quarter, int start, int end) {
    for (Filing& f : filings_)
        if (f.quarter == quarter && f.start == start && f.end == end) return &f;
    return nullptr;
}

// For each (quarter, start, end) the latest period date is kept with the number of lines
// carrying it: a filing repeated or corrected later supersedes the earlier lines.
void CXbrl::ScanFilings() {
    filings_.clear();
    for (const plat::TextLine& line : content_.lines) {
        if (line.number < 3) continue;
        std::vector<std::string_view> f = SplitFields(line.text, 8);
        if (f.size() < 8) continue;
        int quarter = QuarterOf(f[1]);
        int date = ClampToInt(ScaledOr0(f[4], 0));
        int start = ClampToInt(ScaledOr0(f[5], 0));
        int end = ClampToInt(ScaledOr0(f[6], 0));
        if (start <= 0 || end <= 0) continue;
        Filing* kept = FindFiling(quarter, start, end);
        if (!kept) {
            filings_.push_back({quarter, start, end, date, 1, 0});
        } else if (date > kept->periodDate) {
            kept->periodDate = date;
            kept->lines = 1;
        } else if (date == kept->periodDate) {
            ++kept->lines;
        }
    }
}

int CXbrl::ReadRecord() {
    if (!content_.opened || stopped_) return 0;
    const std::vector<plat::TextLine>& lines = content_.lines;
    if (!started_) {
        started_ = true;
        // Line 1 names the code; a file of another stock yields nothing.
        if (lines.empty() || lines[0].number != 1) {
            stopped_ = true;
            return 0;
        }
        std::string_view head = lines[0].text;
        if (head.substr(0, 3) == "\xEF\xBB\xBF") head.remove_prefix(3);
        size_t comma = head.find(',');
        if (comma == std::string_view::npos || Trim(head.substr(0, comma)).empty() ||
            Trim(head.substr(comma + 1)).empty() ||
            (stock_ && Trim(head.substr(0, comma)) != StockCode(stock_))) {
            stopped_ = true;
            return 0;
        }
        next_ = 1;
    }
    while (next_ < lines.size()) {
        const plat::TextLine& line = lines[next_++];
        if (line.number <= 2 || line.text.size() >= kMaxRecordLine) continue;
        std::vector<std::string_view> f = SplitFields(line.text, kRecordFields);
        if (f.size() < 8) {
            stopped_ = true;
            return 0;
        }
        const int quarter = QuarterOf(f[1]);
        const int date = ClampToInt(ScaledOr0(f[4], 0));
        const int start = std::max(0, ClampToInt(ScaledOr0(f[5], 0)));
        const int end = std::max(0, ClampToInt(ScaledOr0(f[6], 0)));
        if (start > 0 && end > 0) {
            if (Filing* kept = FindFiling(quarter, start, end)) {
                if (date != kept->periodDate) continue;
                if (++kept->seen != kept->lines) continue;
            }
        }
        Record rec = record;
        if (!ParseRecord(line.text, rec)) {
            stopped_ = true;
            return 0;
        }
        record = rec;
        ++recordCount_;
        if (!haveNewest_ || record.periodDate >= newest_.periodDate) {
            newest_ = record;
            haveNewest_ = true;
        }
        return 1;
    }
    return 0;
}

bool CXbrl::ParseRecord(std::string_view line, Record& r) {
    std::vector<std::string_view> f = SplitFields(line, kRecordFields);
    if (f.size() < kRecordFields) return false;
    // The last field is read up to the first blank.
    std::string_view& last = f[kRecordFields - 1];
    last = last.substr(0, last.find_first_of(" \t"));

    // Fields 0-7: quarter, fiscal year, closing month and the period dates.
    r.quarter = QuarterOf(f[1]);
    r.fiscalYear = ClampToInt(ScaledOr0(f[2], 0));
    int month = ClampToInt(ScaledOr0(f[3], 0));
    r.closingMonth = month >= 1 && month <= 12 ? month : 0;
    r.periodDate = ClampToInt(ScaledOr0(f[4], 0));
    r.periodStart = std::max(0, ClampToInt(ScaledOr0(f[5], 0)));
    r.periodEnd = std::max(0, ClampToInt(ScaledOr0(f[6], 0)));

    // The fiscal period as a month index year x 12 + month - 1; a year no filing holds is held
    // at the last one whose index fits an int, keeping the closing month.
    constexpr int kMaxYear = (INT_MAX - 11) / 12;
    int n = (r.fiscalYear > 0 && r.closingMonth > 0)
                ? std::min(r.fiscalYear, kMaxYear) * 12 + r.closingMonth - 1
                : -1;
    const int e = MonthIndex(r.periodEnd);
    if (n == -1 || (e != -1 && n < e)) {
        const int s = MonthIndex(r.periodStart);
        if (s != -1)
            n = s + 11 + (r.periodStart % 100 >= 16 ? 1 : 0);
        else if (e != -1)
            n = e - r.quarter * 3 + 12;
    }
    if (r.fiscalYear > 0 && r.closingMonth > 0 && r.closingMonth == r.periodDate / 100 % 100) {
        if (e != -1) {
            n = e - r.quarter * 3 + 12;
        } else if (r.periodMonth0 >= 0 && MonthIndex(r.periodDate) >= 0) {
            n = MonthIndex(r.periodDate) - r.quarter * 3 + 11;
            for (int i = 0; i < 12 && n > 0 && n % 12 != r.periodMonth0; ++i) --n;
        }
    }
    if (n >= 0) {
        r.periodYear = n / 12;
        r.periodMonth0 = n % 12;
        r.periodMonth = n % 12 + 1;
    }

    // Fields 8-15: first value, sales growth, the two profit figures and their growth.
    r.firstValue = ClampToInt(ScaledOr0(f[8], 0));
    int salesGrowth = ClampToInt(ScaledOr0(f[10], 1));
    std::optional<int64_t> profit1 = ParseScaled(f[11], 0);
    int growth1 = ClampToInt(ScaledOr0(f[12], 1));
    std::optional<int64_t> profit2 = ParseScaled(f[13], 0);
    int growth2 = ClampToInt(ScaledOr0(f[15], 1));
    if (profit1) profit1 = Annualise(*profit1, r.quarter);
    if (profit2) profit2 = Annualise(*profit2, r.quarter);

    // Fields 20-21 and 27-28: net assets, equity ratio, dividend.
    r.netAssets = ScaledOr0(f[20], 0);
    r.equityRatio = ClampToInt(ScaledOr0(f[21], 1));
    std::optional<int64_t> div = ParseScaled(f[28], 2);
    if (!div) div = ParseScaled(f[27], 2);
    r.dividend = ClampToInt(div.value_or(0));
    if (r.dividend != 0 && stock_)
        r.dividend = divList_.Lookup(StockCode(stock_), r.periodDate / 100, r.dividend);

    // Fields 29-30: length of the forecast period in months.
    int months = 0;
    {
        int s = ClampToInt(ScaledOr0(f[29], 0)), t = ClampToInt(ScaledOr0(f[30], 0));
        if (s / 100 != 0 && t / 100 != 0) {
            months = (t / 10000 * 12 + t / 100 % 100) - (s / 10000 * 12 + s / 100 % 100);
            if (s % 100 == 1) ++months;
        }
    }

    // Fields 33-37: forecasts; a year-end record reports next year's growth.
    std::optional<int64_t> forecast1 = ParseScaled(f[34], 0);
    std::optional<int64_t> forecast2 = ParseScaled(f[36], 0);
    if (r.quarter == 4) {
        if (auto g = ParseScaled(f[33], 1)) salesGrowth = ClampToInt(*g);
        if (auto g = ParseScaled(f[35], 1)) growth1 = ClampToInt(*g);
        if (auto g = ParseScaled(f[37], 1)) growth2 = ClampToInt(*g);
    }
    if (months != 0 && months != 12) {
        if (forecast1) forecast1 = *forecast1 * 12 / months;
        if (forecast2) forecast2 = *forecast2 * 12 / months;
    }

    // Fields 38-42: equity and BPS for the share count, correction mark, shares.
    r.correctionText = std::string(Trim(f[41]));
    r.correction = 0;
    if (r.correctionText.compare(0, 2, std::string("無"), 0, 2) == 0 &&
        r.correctionText.size() >= 2)
        r.correction = 1;
    else if (r.correctionText.compare(0, 2, std::string("有"), 0, 2) == 0 &&
             r.correctionText.size() >= 2)
        r.correction = 2;
    if (Trim(f[42]) == "N/A") {
        int64_t equity = ScaledOr0(f[38], 0);
        int64_t bpsHundredths = ScaledOr0(f[40], 2);
        r.shares = DivRound64(equity * 1000000 * 100, bpsHundredths, 1);
    } else {
        r.shares = static_cast<int64_t>(ParseDigits64(f[42]));
    }

    // Choice of figures: a second figure of twice the first or more is not trusted.
    if (profit1 && profit2) {
        if (*profit2 < 2 * *profit1) {
            r.profit = *profit2;
            r.profitGrowth = growth2;
        } else {
            r.profit = *profit1;
            r.profitGrowth = growth1;
        }
    } else if (profit1) {
        r.profit = *profit1;
        r.profitGrowth = growth1;
    } else {
        r.profit = profit2.value_or(0);
        r.profitGrowth = growth2;
    }
    if (forecast1 && forecast2) {
        if (2 * *forecast1 < *forecast2) forecast2 = forecast1;
    } else if (forecast1) {
        forecast2 = forecast1;
    }
    r.forecast = forecast2 ? 1 : 0;
    r.forecastProfit = forecast2.value_or(0);
    r.salesGrowth = salesGrowth;

    // Progress of the year's profit against the forecast.
    r.progress = 0;
    if (r.quarter >= 1 && r.quarter <= 3 && (profit1 || profit2) && r.forecastProfit > 0) {
        int p = DivRound(r.profit * 1000, r.forecastProfit, 1) - 1000;
        r.progress = std::clamp(p, -9999, 9999);
    }

    // Per-share figures; the EPS counts 70 % of the profit (after tax).
    const int64_t thousands = r.shares / 1000;
    r.bps = DivRound(r.netAssets * 100000, thousands, 1);
    r.eps = DivRound((r.forecast ? r.forecastProfit : r.profit) * 70000, thousands, 1);
    r.epsActual = DivRound(r.profit * 70000, thousands, 1);
    return true;
}

void CXbrl::ApplyToStock() {
    if (!stock_ || !haveNewest_) return;
    const Record& r = newest_;
    CFundamental& fund = stock_->funda;
    // Only a record newer than what the stock shows may become the user's overrides.
    if (r.periodDate == 0 || r.periodDate <= fund.periodDate) return;

    fund.SetPeriodDate(r.periodDate);
    fund.SetUserEquityRatio(r.equityRatio);
    if (fund.shares == 0 && r.shares > 0) {
        fund.SetShares(r.shares);
        stock_->SetFlags(StockFlag::kQuoteValid);
        if (store_) stock_->SaveQuote(*store_);
    }
    fund.SetUserBps(r.bps);
    fund.SetUserEps(r.eps);
    fund.SetUserDividend(r.dividend);
    // An unknown closing month never erases a known one.
    if (r.closingMonth != 0 && r.closingMonth != fund.closingMonth) {
        fund.SetClosingMonth(r.closingMonth);
        stock_->SetFlags(StockFlag::kQuoteValid);
        if (store_) stock_->SaveQuote(*store_);
    }
    fund.SetQuarter(r.quarter);
    fund.ParseCorrection(r.correctionText);
    fund.SetSalesGrowth(r.salesGrowth);
    fund.SetProfitGrowth(r.profitGrowth);
    fund.SetProgress(r.progress);
    fund.Recalc();
    stock_->alarm.Evaluate();
    stock_->SetHasZaimu(true, true);
    MarkUserMarksDirty(UserMarkFile::Funda);
}

namespace {
const std::string& StockCode(const CStock* s) {
    return s->code;
}
}  // namespace
