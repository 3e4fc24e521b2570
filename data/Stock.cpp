/*
 * Keeps a stock's quote, marks, position totals and chart statistics as numbers paired with
 * ready-made display texts, so a list cell is filled by handing out a stored string. Quote data
 * arrives as page text, which ReadPageText turns into a QuotePageValue and ApplyPageValue stores,
 * or as plain numbers through the setters; ApplyQuote replays a worker's recorded mix of both
 * under the exclusive record lock. The ratios are derived from the shared price, change and
 * prevClose, so order matters: the price comes first, and the ask quote before the bid quote.
 * Prices are integers, in tenths for equity codes and hundredths for other codes. The last part
 * locates the per-stock files and drops the memo or zaimu flag when its file turns out unusable.
 */
#include "data/Stock.h"

#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "data/DataFolder.h"
#include "data/Helpers.h"
#include "data/ListColumn.h"
#include "data/QuoteRecord.h"
#include "data/RegData.h"
#include "data/StockNames.h"
#include "data/UserMarks.h"
#include "platform/Clock.h"
#include "platform/Cp932.h"
#include "platform/Folders.h"
#include "platform/RecordLock.h"
#include "platform/StockCode.h"

namespace {

// Doubles as the placeholder shown for a missing value and as the exact page text that
// ReadPageText recognises as "no value", so changing it changes parsing too.
const char kNone[] = "---";

// The rank column's text: "  1" to "  9", " 10" to " 99", then "100" on. The texts are made
// once and never change, so any thread may read them; "---" before any ranking.
const char* RankText(int rank) {
    constexpr int kRanks = 1000;  // rankings list at most 200 stocks
    // Initialisation of a function-local static runs once even when several threads arrive
    // together. The vector is const afterwards, so the c_str() pointers handed out stay valid.
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> t(kRanks);
        char buf[16];
        for (int n = 1; n < kRanks; ++n) {
            std::snprintf(buf, sizeof buf, n < 10 ? "  %.1d" : n < 100 ? " %.2d" : "%.3d", n);
            t[static_cast<size_t>(n)] = buf;
        }
        return t;
    }();
    // Entry 0 of the table is an empty string; the lower bound keeps it from being returned, and
    // the upper bound keeps the index inside the vector.
    return rank >= 1 && rank < kRanks ? texts[static_cast<size_t>(rank)].c_str() : kNone;
}

// Reads a collected number like a C integer: blanks, one sign, digits up to the first other
// byte; saturates instead of overflowing.
int ReadInteger(std::string_view s) {
    size_t p = 0;
    while (p < s.size() && (s[p] == ' ' || s[p] == '\t')) ++p;
    bool negative = false;
    // The sign is consumed once. In "---" the second dash is no digit, so the loop below ends at
    // once and the result is 0.
    if (p < s.size() && (s[p] == '-' || s[p] == '+')) negative = s[p++] == '-';
    int64_t v = 0;
    for (; p < s.size() && s[p] >= '0' && s[p] <= '9'; ++p) {
        v = v * 10 + (s[p] - '0');
        // Stopping just past INT_MAX + 1 keeps v far from the 64-bit limit however many digits
        // follow, while -2147483648 can still be read exactly.
        if (v > static_cast<int64_t>(INT_MAX) + 1) break;
    }
    return ClampToInt(negative ? -v : v);
}

// a relative to b in 1/10 000. Callers form differences in 64 bits, and both operands are brought
// back into int range here: a difference of 50 on a base of 1000 gives 500, shown as 5.00%.
int QuoteRatio(int64_t a, int64_t b) {
    return RatioPermyriad(ClampToInt(a), ClampToInt(b));
}

// "123.0" becomes "123" and "123.5" stays. A two-decimal text such as "12.00" ends in "00", not
// ".0", so the prices of non-equity codes keep their decimals.
std::string CutTrailingPointZero(const std::string& s) {
    if (s.size() >= 2 && s.compare(s.size() - 2, 2, ".0") == 0) return s.substr(0, s.size() - 2);
    return s;
}

// "+12", "-3" or "0".
std::string SignedCount(int v) {
    // to_string supplies the minus itself, so just the plus has to be added.
    if (v > 0) return "+" + std::to_string(v);
    return std::to_string(v);
}

// Sign, |v| / 10, '.', one decimal and '%' (tenths of a percent).
std::string TenthsPercent(int v) {
    // Widened before negating because -INT_MIN does not fit an int. The sign is written
    // separately, since for -5 the integer part is 0 and would lose it: the text is "-0.5%".
    int64_t a = v < 0 ? -static_cast<int64_t>(v) : v;
    std::string s = v < 0 ? "-" : "";
    s += std::to_string(a / 10);
    s.push_back('.');
    s += std::to_string(a % 10);
    s.push_back('%');
    return s;
}

// Sign, |v| / 100, '.', two decimals and '%' (1/10 000); '+' only when plus is set.
std::string PermyriadPercent(int v, bool plus) {
    // Same split as for tenths: -5 gives the integer part 0 and the fraction ".05", so the
    // explicit sign is what makes it read "-0.05%".
    int64_t a = v < 0 ? -static_cast<int64_t>(v) : v;
    std::string s = v < 0 ? "-" : (v > 0 && plus ? "+" : "");
    s += ThousandsText(static_cast<uint64_t>(a / 100));
    char frac[8];
    std::snprintf(frac, sizeof frac, ".%.2d%%", static_cast<int>(a % 100));
    s += frac;
    return s;
}

// A rate in 1/10 000 with one decimal: sign, r / 10, '.', r mod 10, '%' with
// r = |v| / 10 rounded.
std::string PermyriadOneDecimal(int v, bool plus) {
    // INT_MIN has no positive counterpart in an int, so it is held at INT_MAX; the difference of
    // one disappears in the rounding.
    int a = v < 0 ? (v == INT_MIN ? INT_MAX : -v) : v;
    int r = DivRoundInt(a, 10, true);
    // The sign follows v and not the rounded r. For v = 1238, r is 124 and the text "12.4%", with
    // a leading '+' when plus is set.
    std::string s = v < 0 ? "-" : (v > 0 && plus ? "+" : "");
    s += std::to_string(r / 10);
    s.push_back('.');
    s += std::to_string(r % 10);
    s.push_back('%');
    return s;
}

// The price and theoretical multiples: a rate up to 100 % as a percentage with one decimal,
// above that the multiple of the current value to the base.
std::string MultipleText(int base, int current, int rate, const char* zeroBase) {
    // Has to come first: base is the divisor in the last branch.
    if (base == 0) return zeroBase;
    char buf[32];
    if (rate <= 0) {
        // The sign is kept for rates between 0 and -1 %, whose integer part reads 0.
        int64_t a = -static_cast<int64_t>(rate);
        std::snprintf(buf, sizeof buf, "%s%d.%.1d%%", rate < 0 ? "-" : "",
                      static_cast<int>(a / 100), static_cast<int>(a % 100 / 10));
    } else if (rate < 10000) {
        // Cut, not rounded: 2559 gives 25 and 59 / 10 = 5, so "+25.5%".
        std::snprintf(buf, sizeof buf, "+%d.%.1d%%", rate / 100, rate % 100 / 10);
    } else {
        // A rate of exactly 10000 already lands here. The current value is multiplied by ten to
        // carry one decimal, in 64 bits so the product cannot overflow: base 100 and current 250
        // give r = 25, shown as "2.5倍".
        int r = DivRound(static_cast<int64_t>(current) * 10, base, true);
        int64_t a = r < 0 ? -static_cast<int64_t>(r) : r;
        std::snprintf(buf, sizeof buf, "%s%d.%.1d倍", r < 0 ? "-" : "", static_cast<int>(a / 10),
                      static_cast<int>(a % 10));
    }
    return buf;
}

// A monthly rate in 1/10 000: "0%" for 0, else sign, |v| / 100, two decimals, '%'.
std::string MonthRateText(int v) {
    // Without this case zero would come out of PermyriadPercent as "0.00%".
    if (v == 0) return "0%";
    return PermyriadPercent(v, true);
}

// Zero and negative rates both count as "no value" here, so no sign handling is needed: 1234 reads
// "12.34%".
std::string CandleRateText(int v) {
    if (v <= 0) return kNone;
    char buf[24];
    std::snprintf(buf, sizeof buf, "%d.%.2d%%", v / 100, v % 100);
    return buf;
}

// Reads past the end give '\0', as if the view were a terminated C string. The time parser relies
// on this to probe fixed positions in short texts without checking lengths.
char At(std::string_view s, size_t i) {
    return i < s.size() ? s[i] : '\0';
}

// Counterpart of At: the '\0' it returns past the end must not enter a std::string, which would
// store it as a real character.
void AppendChar(std::string& s, char c) {
    if (c != '\0') s.push_back(c);
}

// Folds A to Z alone and leaves other bytes unchanged, so it does not depend on the locale.
int FoldAscii(unsigned char c) {
    return (c >= 'A' && c <= 'Z') ? c + 32 : c;
}

// Five characters cover the "MM/DD" at the start of a stored quote time, which is how
// ApplyPageValue notices a new day.
bool SameFirstFiveNoCase(std::string_view a, std::string_view b) {
    for (size_t i = 0; i < 5; ++i) {
        unsigned char ca = static_cast<unsigned char>(At(a, i));
        unsigned char cb = static_cast<unsigned char>(At(b, i));
        if (FoldAscii(ca) != FoldAscii(cb)) return false;
        // Both bytes are equal at this point, so a '\0' means both texts ended together and count
        // as the same.
        if (ca == '\0') break;
    }
    return true;
}

}  // namespace

// Compares as text, not as a number, so codes with letters fit the range: "130A" is inside, "1299"
// and "9Z00" are outside. The length test comes first because a longer string could also sort
// between the bounds. The answer decides between one and two decimals throughout the record.
bool IsEquityCode(std::string_view code) {
    if (code.size() != 4) return false;
    return code.compare("1300") >= 0 && code.compare("9Y9Y") <= 0;
}

// ClearPositionTotals checks that records may be written, so constructing a record is subject to
// the same check as changing one.
CStock::CStock() : alarm(this), funda(this) {
    for (auto& t : reportTexts) t = kNone;
    ClearPositionTotals();
}

CStock::~CStock() = default;

// ---- Texts of values ----

std::string CStock::PriceUnitText(int value) const {
    // The stored integer carries its decimals implicitly: 1235 reads "123.5" for an equity code
    // and "12.35" for another code.
    return FixedPointText(value, IsEquity() ? 1 : 2);
}

std::string CStock::RatioText(int ratio, bool plus) const {
    return PermyriadPercent(ratio, plus);
}

// ---- Stored numbers ----

void CStock::ResetQuote() {
    // Wipes what depends on a valid price. The price itself belongs to the caller, and prevClose,
    // the ask and bid quotes and the quote time are left as they were.
    priceText = shortPriceText = kNone;
    openText = highText = lowText = kNone;
    changeText = kNone;
    changeRatioText = highPrevRatioText = lowPrevRatioText = rangeRatioText = kNone;
    openRatioText = lowRatioText = highRatioText = upperShadowText = gapRatioText = kNone;
    volumeText = kNone;
    open = high = low = change = 0;
    changeRatio = gapRatio = 0;
    highPrevRatio = lowPrevRatio = rangeRatio = openRatio = lowRatio = highRatio = 0;
    upperShadowRatio = 0;
    volume = 0;
}

// Must run before the other numeric setters, which return at once while price is 0. It does not
// recompute the ratios of values already stored; those follow when their own setters run. A new
// price also ends an error state.
void CStock::SetPrice(int value) {
    plat::AssertRecordsWritable();
    ClearFlags(StockFlag::kError);
    errorCode = 0;
    price = value;
    if (value != 0) {
        priceText = PriceUnitText(value);
        shortPriceText = CutTrailingPointZero(priceText);
    } else {
        // A price of 0 means there is no quote, so the open, high, low, change and volume go with
        // it.
        ResetQuote();
    }
}

void CStock::SetOpen(int value) {
    plat::AssertRecordsWritable();
    // Without a price the texts stay as ResetQuote left them.
    if (price == 0) return;
    if (value >= 1) {
        open = value;
        openText = PriceUnitText(value);
    } else {
        open = 0;
        openText = kNone;
    }
    // Needs the new price to be in place. The gap ratio is not refreshed here but in SetChange,
    // which therefore belongs after SetOpen.
    UpdateOpenRatio();
}

void CStock::SetHigh(int value) {
    plat::AssertRecordsWritable();
    if (price == 0) return;
    if (value >= 1) {
        high = value;
        highText = PriceUnitText(value);
    } else {
        high = 0;
        highText = kNone;
    }
    // The high feeds four ratios. The range also reads low, the previous-close ratio reads change
    // and price, and the upper shadow reads open and price, so those should already be current;
    // SetChange later repeats the first two but not the shadow.
    UpdateRangeRatio();
    UpdateHighPrevRatio();
    UpdateHighRatio();
    UpdateUpperShadow();
}

void CStock::SetLow(int value) {
    plat::AssertRecordsWritable();
    if (price == 0) return;
    if (value >= 1) {
        low = value;
        lowText = PriceUnitText(value);
    } else {
        low = 0;
        lowText = kNone;
    }
    // Mirrors SetHigh without the upper shadow, which does not use the low.
    UpdateRangeRatio();
    UpdateLowPrevRatio();
    UpdateLowRatio();
}

namespace {
// An open of 1020 after a close of 1000 gives 20 / 1000, or 200 in 1/10 000. Either value missing
// gives 0 rather than a division by zero.
int GapRatioOf(int open, int prevClose) {
    return open != 0 && prevClose != 0 ? QuoteRatio(int64_t{open} - prevClose, prevClose) : 0;
}
}  // namespace

void CStock::SetChange(int value) {
    plat::AssertRecordsWritable();
    if (price == 0) return;
    change = value;
    if (value == 0) {
        changeText = kNone;
    } else {
        // The sign is written by hand in front of the magnitude, so a change of -35 on an equity
        // reads "-3.5" and a gain gets its plus.
        int64_t a = value < 0 ? -static_cast<int64_t>(value) : value;
        changeText = (value > 0 ? "+" : "-") + FixedPointText(a, IsEquity() ? 1 : 2);
    }
    // Comes first because it refreshes prevClose, which the gap ratio on the next lines divides
    // by. The three updates after it depend on the change as well.
    UpdateChangeRatio();
    gapRatio = GapRatioOf(open, prevClose);
    gapRatioText = RatioText(gapRatio, true);
    UpdateRangeRatio();
    UpdateHighPrevRatio();
    UpdateLowPrevRatio();
}

void CStock::SetVolume(int value) {
    plat::AssertRecordsWritable();
    if (price == 0) return;
    // Volumes are whole shares, so the text has no decimals; zero and negative input both become
    // "no volume".
    if (value > 0) {
        volume = value;
        volumeText = ThousandsText(static_cast<uint64_t>(value));
    } else {
        volume = 0;
        volumeText = kNone;
    }
}

void CStock::SetAskQuote(int value) {
    plat::AssertRecordsWritable();
    // Other codes carry no special quotes here, so the call leaves them untouched.
    if (!IsEquity()) return;
    ask = value > 0 ? value : 0;
    // Special quotes are in the price unit, so they read like the price.
    askText = ask > 0 ? PriceUnitText(ask) : kNone;
    // Starts a fresh judgement: SetBidQuote, called next, sets the flag again when the new pair
    // calls for it.
    ClearFlags(StockFlag::kSpecialQuote);
    askRatio = ask != 0 && prevClose != 0 ? QuoteRatio(int64_t{ask} - prevClose, prevClose) : 0;
}

// Completes the pair begun by SetAskQuote and relies on the ask and askText of the same update.
// While nothing has traded it may also replace the price, the change and the volume text.
void CStock::SetBidQuote(int value) {
    plat::AssertRecordsWritable();
    if (!IsEquity()) return;
    bid = value > 0 ? value : 0;
    bidText = bid > 0 ? PriceUnitText(bid) : kNone;
    // A usable special quote is either one price on both sides or one side alone. Two different
    // non-zero quotes are an ordinary spread and do not stand for a price.
    bool both = ask == bid && ask != 0;
    bool one = (ask != 0) != (bid != 0);
    if (volume == 0 && (both || one)) {
        // Without trades the special quote stands for the price.
        int quote = bid < ask ? ask : bid;
        // The larger side is the one that exists when the other is 0, and with equal quotes either
        // text will do. The '*' marks the text as a quote, not a trade.
        priceText = "*" + (bid < ask ? askText : bidText);
        // Set before SetChange, which ignores its argument while price is 0 and derives prevClose
        // from the current state.
        price = quote;
        if (prevClose != 0) {
            // With prevClose 1000 and a quote of 1030 the change becomes 30, the flag is set and
            // the volume column reads "買い気配"; a quote of 970 gives "売り気配". An unchanged quote sets
            // neither.
            SetChange(ClampToInt(int64_t{quote} - prevClose));
            if (change != 0) {
                SetFlags(StockFlag::kSpecialQuote);
                volumeText = change > 0 ? "買い気配" : "売り気配";
            }
        }
    }
    bidRatio = bid != 0 && prevClose != 0 ? QuoteRatio(int64_t{bid} - prevClose, prevClose) : 0;
}

// ---- Page texts ----

namespace {

// Reads a page number into value and completes the stored text to the unit's decimals: one for
// ordinary stocks, two for every other code. False, value unchanged, when the number has more
// than 15 characters.
bool ReadPageNumber(std::string& stored, int* value, bool equity) {
    // buf collects the number without commas and point, while stored keeps them for display. For
    // an equity "1,234.5" leaves 12345 in buf, which is the value in tenths.
    std::string buf;
    bool point = false;
    int decimals = 0;
    for (char c : stored) {
        if (c == ',') continue;
        if (c == '.') {
            point = true;
            continue;
        }
        buf.push_back(c);
        if (point) ++decimals;
    }
    // Dashes stand for "no value": the text must not turn into "---.0", and ReadInteger reads the
    // remaining dashes as 0.
    const bool dashes = stored.size() >= 2 && stored[0] == '-' && stored[1] == '-';
    const int keep = equity ? 1 : 2;
    // Text and digits are extended alike so they keep describing the same number: an equity's
    // "1234" becomes "1234.0" and 12340.
    if (!point) {
        if (!dashes) {
            stored += keep == 1 ? ".0" : ".00";
            buf.append(static_cast<size_t>(keep), '0');
        }
    } else if (decimals < keep) {
        // For a non-equity code "38.5" becomes "38.50" and 3850.
        stored.append(static_cast<size_t>(keep - decimals), '0');
        buf.append(static_cast<size_t>(keep - decimals), '0');
    } else if (decimals > keep) {
        // Surplus decimals are cut, not rounded: an equity's "12.345" has two too many and becomes
        // "12.3" and 123.
        size_t extra = static_cast<size_t>(decimals - keep);
        stored.resize(stored.size() - extra);
        buf.resize(buf.size() - extra);
    }
    // The text has already been completed by now, so a caller that gets false still has something
    // to display. The limit counts a sign and the appended zeros too.
    if (buf.size() > 15) return false;
    *value = ReadInteger(buf);
    return true;
}

// The quote time or date of a page as the record keeps it: today's month and day before a
// time, " 終値" after a date; nothing for a text beginning with "--:--".
std::optional<std::string> QuoteTimeText(std::string_view code, std::string_view t) {
    // The page's placeholder for "no trade yet"; the empty result makes the callers keep the time
    // already stored.
    if (t.substr(0, 5) == "--:--") return std::nullopt;

    plat::LocalTime now = plat::Clock().Now();
    int y = now.year, m = now.month, d = now.day;
    // On a weekend the last session was Friday's.
    if (now.weekday == 6) plat::AddDays(y, m, d, -1);
    // From Sunday, two days back is Friday; AddDays carries across the start of a month or year.
    if (now.weekday == 0) plat::AddDays(y, m, d, -2);
    char today[16];
    // The remainders bound each field to two digits, so the buffer always suffices and the prefix
    // has the five characters that the day comparison relies on.
    std::snprintf(today, sizeof today, "%.2d/%.2d", m % 100, d % 100);

    std::string r;
    // A colon after one or two digits marks a time, which says nothing of the day; with today
    // 07/04, "15:00" becomes "07/04 15:00".
    if (At(t, 1) == ':' || At(t, 2) == ':') {
        r = today;
        r.push_back(' ');
    }
    // A slash in the same place marks a date instead, meaning that session is over. "7/5" is
    // padded to "07/05" below and ends as "07/05 終値".
    bool closed = At(t, 1) == '/' || At(t, 2) == '/';
    if (At(t, 1) == '/' || At(t, 1) == ':') {
        // One-digit first field: "9:05" -> "09:05", "9:5" -> "09:05".
        r.push_back('0');
        AppendChar(r, At(t, 0));
        AppendChar(r, At(t, 1));
        if (At(t, 3) == '\0' || At(t, 3) == ' ') {
            r.push_back('0');
            AppendChar(r, At(t, 2));
        } else {
            AppendChar(r, At(t, 2));
            AppendChar(r, At(t, 3));
        }
    } else if (code >= "1050" && code <= "1299" && At(t, 3) == ' ') {
        // World indices and US stocks give the date of their last close.
        r += t;
        r += " 終値";
    } else {
        // The first field has two digits, so five characters are enough and what follows, such as
        // seconds, is dropped. "15:5" is one short and is padded to "15:05".
        AppendChar(r, At(t, 0));
        AppendChar(r, At(t, 1));
        AppendChar(r, At(t, 2));
        if (At(t, 3) == '\0') {
            // Nothing more: a text too short for a time is kept as it is.
        } else if (At(t, 4) == '\0') {
            r.push_back('0');
            AppendChar(r, At(t, 3));
        } else {
            AppendChar(r, At(t, 3));
            AppendChar(r, At(t, 4));
        }
    }
    if (closed) r += " 終値";
    return plat::Cp932Cut(r, CStock::kTimeTextBytes);
}

}  // namespace

QuotePageValue CStock::ReadPageText(QuoteField field, std::string_view code,
                                    std::string_view text) {
    // Works from its arguments and touches no field of a record: the code passed in decides the
    // number of decimals. Parsing is thereby separate from storing, and a result can be kept in a
    // CStockQuote and applied later.
    QuotePageValue v;
    v.field = field;
    const bool equity = IsEquityCode(code);
    switch (field) {
        case QuoteField::Price:
            v.text = plat::Cp932Cut(text, kTextBytes);
            v.read = ReadPageNumber(v.text, &v.value, equity);
            break;
        case QuoteField::Open:
        case QuoteField::High:
        case QuoteField::Low:
            // Dashes and "N/A" are kept apart because they are applied differently: dashes leave a
            // known value standing, "N/A" erases it.
            v.dashes = text == kNone;
            v.notAvailable = text.substr(0, 3) == "N/A";
            if (!v.notAvailable) {
                v.text = plat::Cp932Cut(text, kTextBytes);
                v.read = ReadPageNumber(v.text, &v.value, equity);
            }
            break;
        case QuoteField::Change: {
            const char first = At(text, 0);
            // Pages may give a rise without a sign, so "12.5" is stored as "+12.5". A text
            // beginning with '0' is left without one.
            if (first == '-' || first == '+' || first == '0') {
                v.text = plat::Cp932Cut(text, kTextBytes);
            } else {
                v.text = plat::Cp932Cut("+" + std::string(text), kTextBytes);
            }
            v.read = ReadPageNumber(v.text, &v.value, equity);
            break;
        }
        case QuoteField::Volume: {
            v.dashes = text == kNone;
            v.text = plat::Cp932Cut(text, kTextBytes);
            // Shares have no decimals, so the unit completion of ReadPageNumber must not run here:
            // "12,300" is read directly as 12300. Dashes give 0, and read is true in either case.
            std::string digits;
            for (char c : text) {
                if (c != ',') digits.push_back(c);
            }
            v.value = ReadInteger(digits);
            v.read = true;
            break;
        }
        case QuoteField::Time:
            // When there is no time, read stays false, which ApplyPageValue and ParseTime take as
            // "change nothing".
            if (auto t = QuoteTimeText(code, text)) {
                v.text = std::move(*t);
                v.read = true;
            }
            break;
    }
    return v;
}

// The storing half of the page path. It writes the text and the number, then the ratios that
// depend on them. Unlike SetPrice it does not end an error state; a quote does that with its own
// ClearError step.
void CStock::ApplyPageValue(const QuotePageValue& v) {
    plat::AssertRecordsWritable();
    switch (v.field) {
        case QuoteField::Price:
            priceText = v.text;
            shortPriceText = CutTrailingPointZero(priceText);
            // An unreadable price still shows its text, but the old number stays and the record is
            // not marked valid by it.
            if (!v.read) return;
            price = v.value;
            SetFlags(StockFlag::kQuoteValid);
            // Runs after the texts were stored, so a zero price ends up showing "---" like the
            // rest of the quote.
            if (v.value == 0) ResetQuote();
            break;
        case QuoteField::Open:
            // Dashes do not erase an open already known; with none known they pass through and are
            // displayed.
            if (open != 0 && v.dashes) return;
            ApplyPriceText(v, open, openText);
            // Uses the prevClose stored so far. The Change case below does not come back to the
            // gap, so an Open applied before the day's Change is measured against the older close.
            gapRatio = GapRatioOf(open, prevClose);
            gapRatioText = RatioText(gapRatio, true);
            UpdateOpenRatio();
            break;
        case QuoteField::High:
            if (high != 0 && v.dashes) return;
            ApplyPriceText(v, high, highText);
            UpdateRangeRatio();
            UpdateHighPrevRatio();
            UpdateHighRatio();
            // Reads price and open as well as the new high, so those should have been applied by
            // now.
            UpdateUpperShadow();
            break;
        case QuoteField::Low:
            if (low != 0 && v.dashes) return;
            ApplyPriceText(v, low, lowText);
            UpdateRangeRatio();
            UpdateLowPrevRatio();
            UpdateLowRatio();
            break;
        case QuoteField::Change:
            changeText = v.text;
            if (v.read) {
                change = v.value;
                SetFlags(StockFlag::kQuoteValid);
            }
            // Runs even when the number could not be read, because the price may have moved and
            // prevClose has to follow it.
            UpdateChangeRatio();
            break;
        case QuoteField::Volume:
            // Dashes do not erase a known volume either; here both text and number are kept.
            if (volume != 0 && v.dashes) return;
            volumeText = v.text;
            volume = v.value;
            SetFlags(StockFlag::kQuoteValid);
            break;
        case QuoteField::Time:
            if (!v.read) return;
            // A new day starts without the signals of the last one.
            if (!SameFirstFiveNoCase(timeText, v.text)) {
                alarm.ClearSignal(AlarmBit::kNotifyMask | AlarmBit::kSeen);
            }
            timeText = v.text;
            SetFlags(StockFlag::kQuoteValid);
            break;
    }
}

// Shared by open, high and low, which are passed by reference. "N/A" gives 0 and "---"; an
// unreadable number replaces the text but leaves the old value; otherwise both are replaced. The
// record is marked valid in all three cases.
void CStock::ApplyPriceText(const QuotePageValue& v, int& value, std::string& valueText) {
    if (v.notAvailable) {
        value = 0;
        valueText = kNone;
    } else {
        valueText = v.text;
        if (v.read) value = v.value;
    }
    SetFlags(StockFlag::kQuoteValid);
}

// This and the wrappers below parse and store in one step with the record's own code, so the
// caller needs write access to the record during parsing as well.
void CStock::ParsePrice(std::string_view text) {
    ApplyPageValue(ReadPageText(QuoteField::Price, code, text));
}

void CStock::ParseOpen(std::string_view text) {
    ApplyPageValue(ReadPageText(QuoteField::Open, code, text));
}

void CStock::ParseHigh(std::string_view text) {
    ApplyPageValue(ReadPageText(QuoteField::High, code, text));
}

void CStock::ParseLow(std::string_view text) {
    ApplyPageValue(ReadPageText(QuoteField::Low, code, text));
}

void CStock::ParseChange(std::string_view text) {
    ApplyPageValue(ReadPageText(QuoteField::Change, code, text));
}

void CStock::ParseVolume(std::string_view text) {
    ApplyPageValue(ReadPageText(QuoteField::Volume, code, text));
}

// Returns 1 when a time was stored and 0 for null or a text without a time, so the caller can tell
// whether the record's time was refreshed.
int CStock::ParseTime(const char* text) {
    if (!text) return 0;
    const QuotePageValue v = ReadPageText(QuoteField::Time, code, text);
    if (!v.read) return 0;
    ApplyPageValue(v);
    return 1;
}

// ---- A worker's quote ----

bool CStock::ApplyQuote(const CStockQuote& quote) {
    // Stricter than the check in the single setters: the entries are applied as a group, and a
    // reader between two steps would see new and old values mixed.
    plat::AssertRecordLockExclusive();
    // A quote for another code is refused before anything is written.
    if (quote.Code() != code) return false;
    using Step = CStockQuote::Step;
    // The entries are replayed in the order they were recorded. That order must not be changed,
    // because the setters build on each other: SetOpen does nothing without a price, and
    // SetBidQuote needs the ask.
    for (const CStockQuote::Entry& e : quote.Entries()) {
        switch (e.step) {
            case Step::Page:
                ApplyPageValue(e.page);
                break;
            case Step::Dividend:
                funda.ParseDividend(e.text);
                break;
            case Step::SetPrice:
                SetPrice(e.number);
                break;
            case Step::SetOpen:
                SetOpen(e.number);
                break;
            case Step::SetHigh:
                SetHigh(e.number);
                break;
            case Step::SetLow:
                SetLow(e.number);
                break;
            case Step::SetChange:
                SetChange(e.number);
                break;
            case Step::SetVolume:
                SetVolume(e.number);
                break;
            case Step::SetAskQuote:
                SetAskQuote(e.number);
                break;
            case Step::SetBidQuote:
                SetBidQuote(e.number);
                break;
            case Step::SetError:
                SetError(e.number);
                break;
            case Step::ClearError:
                ClearError();
                break;
        }
    }
    return true;
}

// ---- Derived ratios ----

void CStock::UpdateChangeRatio() {
    plat::AssertRecordsWritable();
    // Refreshes the stored prevClose that the gap, ask and bid ratios read, so callers run this
    // before computing any of those.
    prevClose = ClampToInt(PreviousClose());
    if (prevClose == 0) {
        changeRatioText = kNone;
        return;
    }
    // A change of 50 on a previous close of 1000 gives 500, shown as "+5.00%".
    changeRatio = RatioPermyriad(change, prevClose);
    changeRatioText = RatioText(changeRatio, true);
}

void CStock::UpdateHighPrevRatio() {
    plat::AssertRecordsWritable();
    // high + change - price is the high minus the previous close (price - change); price == change
    // would make that close 0. With a high of 1080, a price of 1050 and a change of 50 it is 80 /
    // 1000, or "+8.00%".
    highPrevRatio = high != 0 && price != change
                        ? QuoteRatio(int64_t{high} + change - price, PreviousClose())
                        : 0;
    highPrevRatioText = RatioText(highPrevRatio, true);
}

void CStock::UpdateLowPrevRatio() {
    plat::AssertRecordsWritable();
    // The same for the low: 990 + 50 - 1050 = -10 on a close of 1000 gives "-1.00%".
    lowPrevRatio = low != 0 && price != change
                       ? QuoteRatio(int64_t{low} + change - price, PreviousClose())
                       : 0;
    lowPrevRatioText = RatioText(lowPrevRatio, true);
}

void CStock::UpdateRangeRatio() {
    plat::AssertRecordsWritable();
    // Measured against the previous close and not the low: a high of 1080 and a low of 990 on a
    // close of 1000 give 900, shown without a sign as "9.00%".
    rangeRatio = high != 0 && low != 0 ? QuoteRatio(int64_t{high} - low, PreviousClose()) : 0;
    rangeRatioText = RatioText(rangeRatio, false);
}

void CStock::UpdateOpenRatio() {
    plat::AssertRecordsWritable();
    // The move since the open, relative to the open: a price of 1050 after an open of 1000 reads
    // "+5.00%". Either one missing gives 0.
    openRatio = open != 0 && price != 0 ? QuoteRatio(int64_t{price} - open, open) : 0;
    openRatioText = RatioText(openRatio, true);
}

void CStock::UpdateLowRatio() {
    plat::AssertRecordsWritable();
    // How far the price has recovered from the low, with the low as base.
    lowRatio = low != 0 && price != 0 ? QuoteRatio(int64_t{price} - low, low) : 0;
    lowRatioText = RatioText(lowRatio, true);
}

void CStock::UpdateHighRatio() {
    plat::AssertRecordsWritable();
    // The price measured down from the high, so it is normally zero or negative and no plus is
    // requested.
    highRatio = high != 0 && price != 0 ? QuoteRatio(int64_t{price} - high, high) : 0;
    highRatioText = RatioText(highRatio, false);
}

void CStock::UpdateUpperShadow() {
    plat::AssertRecordsWritable();
    // The shadow starts at the upper end of the candle body, which is the price on a rise and the
    // open on a fall. Both cases divide by the price.
    if (price >= open) {
        upperShadowRatio = high != 0 && price != 0 ? QuoteRatio(int64_t{high} - price, price) : 0;
    } else {
        // Open 1020, price 1000 and high 1050 give 30 / 1000 = 300, which the sign change below
        // turns into "-3.00%".
        upperShadowRatio =
            high != 0 && open != 0 && price != 0 ? QuoteRatio(int64_t{high} - open, price) : 0;
    }
    // The shadow reads as the fall from the high: a positive ratio is shown with '-'.
    upperShadowText = PermyriadPercent(ClampToInt(-int64_t{upperShadowRatio}), true);
}

// ---- Error state ----

void CStock::SetError(int code) {
    // Inside this method code is the error number and hides the record's stock code of the same
    // name.
    plat::AssertRecordsWritable();
    SetFlags(StockFlag::kError);
    errorCode = code;
    // For zero or a negative number the flag and the number are stored, but errorText keeps its
    // earlier content, which the Time column then shows.
    if (code <= 0) return;
    if (const char* name = ErrorName(code)) {
        errorText = name;
    } else {
        char buf[48];
        std::snprintf(buf, sizeof buf, "%s(%d)", "フォーマットエラー", code);
        // The field has a byte limit, so the composed text is cut to it.
        errorText = plat::Cp932Cut(buf, kErrorTextBytes);
    }
}

// errorText is not emptied: GetColumnText looks at it only while the flag is set, so the Time
// column returns to the quote time.
void CStock::ClearError() {
    plat::AssertRecordsWritable();
    if (!HasFlag(StockFlag::kError)) return;
    ClearFlags(StockFlag::kError);
    errorCode = 0;
}

// ---- Marks ----

int CStock::SetMemoLine(std::string_view text) {
    plat::AssertRecordsWritable();
    std::string line(text);
    // A memo is one field of a tab-separated line: no tab or line break may split it.
    for (char& c : line) {
        if (c == '\t' || c == '\r' || c == '\n') c = ' ';
    }
    // Cut before the comparison, so a text that differs only beyond the limit counts as unchanged.
    // The result 1 tells the caller that the memo changed; neither the flag nor the dirty mark is
    // touched here.
    line = plat::Cp932Cut(line, kMemoBytes);
    if (line == memo) return 0;
    memo = std::move(line);
    return 1;
}

// With markDirty false the flag changes without marking the memo file. With true the file is
// marked even when the flag already had that value.
void CStock::SetHasMemo(bool on, bool markDirty) {
    if (on) {
        SetFlags(StockFlag::kHasMemo);
    } else {
        ClearFlags(StockFlag::kHasMemo);
    }
    if (markDirty) MarkUserMarksDirty(UserMarkFile::Memo);
}

void CStock::SetHasZaimu(bool on, bool markDirty) {
    if (on) {
        SetFlags(StockFlag::kHasZaimu);
    } else {
        // Clearing a flag that is not set returns before the dirty mark, so it does not mark the
        // file for nothing.
        if (!HasFlag(StockFlag::kHasZaimu)) return;
        ClearFlags(StockFlag::kHasZaimu);
    }
    if (markDirty) MarkUserMarksDirty(UserMarkFile::Zaimu);
}

int CStock::FusenColor() const {
    // Flags are read once, so the three tests see the same state. Should several colour bits be
    // set, the highest number wins.
    uint32_t f = Flags();
    if (f & StockFlag::kFusen3) return 3;
    if (f & StockFlag::kFusen2) return 2;
    if (f & StockFlag::kFusen1) return 1;
    return 0;
}

int CStock::CycleFusen(bool markDirty) {
    static const uint32_t kBits[] = {0, StockFlag::kFusen1, StockFlag::kFusen2, StockFlag::kFusen3};
    // Steps 0, 1, 2, 3 and back to 0. The whole mask is cleared before the new bit is set, so at
    // most one colour bit remains.
    int next = (FusenColor() + 1) % 4;
    ClearFlags(StockFlag::kFusenMask);
    if (next != 0) SetFlags(kBits[next]);
    if (markDirty) MarkUserMarksDirty(UserMarkFile::Fusen);
    return next;
}

void CStock::ClearFusen(bool markDirty) {
    // Nothing to remove means nothing to mark dirty.
    if (!HasFlag(StockFlag::kFusenMask)) return;
    ClearFlags(StockFlag::kFusenMask);
    if (markDirty) MarkUserMarksDirty(UserMarkFile::Fusen);
}

void CStock::SetWatchListed(bool on, int folder) {
    plat::AssertRecordsWritable();
    if (on) {
        SetFlags(StockFlag::kWatch);
        // -1 means "in no folder". A stock that is listed again keeps the folder it already has;
        // removing it resets the folder so the next listing can set a new one.
        if (watchFolder == -1) watchFolder = folder;
    } else {
        watchFolder = -1;
        ClearFlags(StockFlag::kWatch);
    }
}

// ---- Position totals ----

void CStock::ClearPositionTotals() {
    plat::AssertRecordsWritable();
    // Resets the numbers only. The display texts keep their old content until FormatPositionTotals
    // runs, which AddPositionRow does after each row it accepts.
    allTotals = PositionTotals();
    openTotals = PositionTotals();
    boughtShares = soldShares = 0;
}

namespace {
// amount x 100 / shares, rounded; a stored amount too large for that product gives an average
// beyond any int, held at the limit.
int AveragePrice(int64_t amount, int shares) {
    // Tests before multiplying, since amount * 100 would overflow beyond these bounds. The sign of
    // the result is negative when amount and shares have different signs. shares must not be 0;
    // AddRow makes sure of that.
    if (amount > INT64_MAX / 100 || amount < INT64_MIN / 100) {
        return (amount < 0) != (shares < 0) ? INT_MIN : INT_MAX;
    }
    // The factor 100 makes the average hundredths: an amount of 100000 over 300 shares gives
    // 33333, displayed as 333.33.
    return DivRound(amount * 100, shares, true);
}

// The sums of stored rows are held at the limits instead of overflowing.
void AddRow(PositionTotals& t, const PositionRowValues& row) {
    t.buyAmount = SaturatingAdd(t.buyAmount, row.buyAmount);
    t.acquisition = SaturatingAdd(t.acquisition, row.acquisition);
    t.valuation = SaturatingAdd(t.valuation, row.valuation);
    t.netProfit = SaturatingAdd(t.netProfit, row.netProfit);
    t.profit = SaturatingAdd(t.profit, row.profit);
    // fee, tax and shares are ints, so they are added in 64 bits and clamped, while the amounts
    // above are 64-bit and saturate on their own.
    t.fee = ClampToInt(int64_t{t.fee} + row.fee);
    t.tax = ClampToInt(int64_t{t.tax} + row.tax);
    t.shares = ClampToInt(int64_t{t.shares} + row.shares);
    // Averages are recomputed from the running sums after each row rather than averaged
    // themselves. Rows that cancel out leave 0 shares, and the averages become 0 instead of
    // dividing by it.
    if (t.shares != 0) {
        t.avgBuy = AveragePrice(t.buyAmount, t.shares);
        t.avgSell = AveragePrice(t.valuation, t.shares);
    } else {
        t.avgBuy = t.avgSell = 0;
    }
}
}  // namespace

void CStock::AddPositionRow(const PositionRowValues& row) {
    plat::AssertRecordsWritable();
    // Rows for a record not flagged as part of the portfolio are ignored, so the flag has to be
    // set before rows are added.
    if (!HasFlag(StockFlag::kPortfolio)) return;
    AddRow(allTotals, row);
    // Kind 4 counts in the overall totals alone. Other kinds also enter the open totals, where
    // kinds 1 and 2 add to the bought shares and kind 3 to the sold ones.
    if (row.kind != 4) {
        AddRow(openTotals, row);
        if (row.kind == 1 || row.kind == 2)
            boughtShares = ClampToInt(int64_t{boughtShares} + row.shares);
        if (row.kind == 3) soldShares = ClampToInt(int64_t{soldShares} + row.shares);
    }
    FormatPositionTotals();
}

namespace {

// Averages are in hundredths for every code, unlike prices, whose unit depends on the code.
std::string AverageText(int v) {
    return FixedPointText(v, 2);
}

// A negative amount brings its own minus from SignedThousandsText, so only the plus is added.
std::string GainText(int64_t v) {
    if (v == 0) return kNone;
    return (v > 0 ? "+" : "") + SignedThousandsText(v);
}

// A fee or tax is a deduction: shown with '-'; a negative one (a refund) with '+'.
std::string DeductionText(int v) {
    if (v == 0) return kNone;
    // The sign is reversed on purpose and built from the magnitude: a fee of 500 reads "-500" and
    // one of -500 reads "+500".
    int64_t a = v < 0 ? -static_cast<int64_t>(v) : v;
    return (v > 0 ? "-" : "+") + ThousandsText(static_cast<uint64_t>(a));
}

void FormatTotals(PositionTotals& t, PositionTotalTexts& x, bool starBuy, bool starSell,
                  bool starValuation) {
    // With no net shares an average has no meaning, so all three texts show the placeholder, while
    // the amounts below are still displayed.
    if (t.shares == 0) {
        x.shares = x.avgBuy = x.avgSell = kNone;
    } else {
        x.shares = SignedThousandsText(t.shares);
        x.avgBuy = (starBuy ? "*" : "") + AverageText(t.avgBuy);
        x.avgSell = (starSell ? "*" : "") + AverageText(t.avgSell);
    }
    x.valuation =
        t.valuation == 0 ? kNone : (starValuation ? "*" : "") + SignedThousandsText(t.valuation);
    x.netProfit = GainText(t.netProfit);
    x.profit = GainText(t.profit);
    x.fee = DeductionText(t.fee);
    x.tax = DeductionText(t.tax);
    // Both must be non-zero: the acquisition amount is the divisor, and no profit shows as "---"
    // rather than 0.00%. The ratio is also written back into t, which is why t is not const.
    if (t.profit != 0 && t.acquisition != 0) {
        t.profitRatio = RatioPermyriad64(t.profit, t.acquisition);
        int64_t a = t.profitRatio < 0 ? -static_cast<int64_t>(t.profitRatio) : t.profitRatio;
        char frac[8];
        std::snprintf(frac, sizeof frac, ".%.2d%%", static_cast<int>(a % 100));
        // The size comes from the ratio but the sign from the profit, so a gain on a negative
        // acquisition amount still reads '+'.
        x.profitRatio = (t.profit > 0 ? "+" : "-") + ThousandsText(a / 100) + frac;
    } else {
        t.profitRatio = 0;
        x.profitRatio = kNone;
    }
}

}  // namespace

void CStock::FormatPositionTotals() {
    plat::AssertRecordsWritable();
    // Summary records never get the '*' marks. On others, sold shares star the average buy, and
    // bought shares star the average sell and the valuation. The same marks apply to both sets of
    // totals.
    const bool plain = !IsSummaryRecord();
    const bool starBuy = plain && soldShares != 0;
    const bool starSell = plain && boughtShares != 0;
    FormatTotals(allTotals, allTotalTexts, starBuy, starSell, starSell);
    FormatTotals(openTotals, openTotalTexts, starBuy, starSell, starSell);
    boughtSharesText = boughtShares != 0 ? SignedThousandsText(boughtShares) : kNone;
    soldSharesText = soldShares != 0 ? SignedThousandsText(soldShares) : kNone;
}

// ---- Chart statistics ----

void CStock::FormatRatios() {
    // Rebuilds the texts from the numbers in chart. Besides a change of those numbers, a new price
    // also calls for it, since the circulating value below multiplies by price.
    plat::AssertRecordsWritable();
    const ChartStats& c = chart;
    ChartStatTexts& x = chartTexts;
    x.score10y = SignedCount(c.score10y);
    x.conditionCount = std::to_string(c.conditionCount);
    x.theoryIncreaseCount = SignedCount(c.theoryIncreaseCount);
    x.dividendIncreaseCount = SignedCount(c.dividendIncreaseCount);
    // The two multiples differ in what a missing base shows: "0" here, "---" for the theoretical
    // one.
    x.priceMultiple =
        MultipleText(c.priceMultipleBase, c.priceMultipleCurrent, c.priceMultipleRate, "0");
    x.theoryMultiple =
        MultipleText(c.theoryMultipleBase, c.theoryMultipleCurrent, c.theoryMultipleRate, kNone);
    x.latestTheoryRate =
        c.latestTheoryRate == 0 ? kNone : PermyriadOneDecimal(c.latestTheoryRate, true);
    x.correlation = TenthsPercent(c.correlation);
    x.averageAlpha = TenthsPercent(c.averageAlpha);
    x.signRate = TenthsPercent(c.signRate);
    x.monthlyUpRate = MonthRateText(c.monthlyUpRate);
    x.upCandleRate = CandleRateText(c.upCandleRate);
    x.downCandleRate = CandleRateText(c.downCandleRate);
    if (c.circulatingShares <= 0) {
        x.circulatingShares = kNone;
    } else {
        x.circulatingShares = ThousandsText(static_cast<uint64_t>(c.circulatingShares)) + "株";
    }
    if (c.circulatingShares <= 0 || price <= 0) {
        x.circulatingValue = kNone;
    } else {
        // Ten-thousands of yen; the product is formed in 128 bits, the shares being 64-bit.
        __int128 product = static_cast<__int128>(c.circulatingShares) * price;
        // With price in tenths, dividing by 10 gives yen and by another 10 000 the display unit.
        // 12345678 shares at 15000 make 185185170000, which is 1851851 with remainder 70000.
        __int128 q = product / 100000;
        // Rounds half up: the remainder 70000 above lifts the example to 1851852, split below into
        // "185億1852万".
        if ((product % 100000) * 2 >= 100000) ++q;
        // Shares and price are both positive here, so a result rounded down to 0 is raised to 1
        // and does not read as worthless.
        uint64_t v = q <= 0 ? 1 : static_cast<uint64_t>(q);
        if (v < 10000) {
            x.circulatingValue = std::to_string(v) + "万";
        } else {
            x.circulatingValue =
                std::to_string(v / 10000) + "億" + std::to_string(v % 10000) + "万";
        }
    }
    for (int i = 0; i < 4; ++i) x.monthRates[i] = MonthRateText(c.monthRates[i]);
    x.extraCorrelation = TenthsPercent(c.extraCorrelation);
    // Zero has its own text for each of the three positions, whereas other values all get one
    // decimal and no plus.
    static const char* const kZeroTexts[3] = {"0", "0.0%", "0.00%"};
    for (int i = 0; i < 3; ++i) {
        x.extraRates[i] =
            c.extraRates[i] == 0 ? kZeroTexts[i] : PermyriadOneDecimal(c.extraRates[i], false);
    }
}

// ---- Column texts ----

const char* CStock::GetColumnText(int column) const {
    using namespace ListCol;
    const CFundamental& f = funda;
    // The pointers lead into this record's own strings or into fixed texts. One into the record is
    // valid only until that string is next changed, so a caller must use or copy it while the
    // record cannot be written.
    switch (column) {
        case Name:
            return displayName.c_str();
        case Rank:
            return RankText(RankPosition());
        case Signal:
            return SignalGradeName(f.signalGrade);
        case Score:
            return f.scoreText.c_str();
        case Market:
            return MarketName(market);
        case Sector:
            return SectorName(sector);
        case Closing:
            return f.closingMonthText.c_str();
        case Trade:
        case Close:
            return priceText.c_str();
        case Open:
            return openText.c_str();
        case High:
            return highText.c_str();
        case Low:
            return lowText.c_str();
        case Change:
            return changeText.c_str();
        case Ratio:
            return changeRatioText.c_str();
        case RatioM:
            return rangeRatioText.c_str();
        case StopH:
            return alarm.GetText(CAlarm::kTextStopHigh).c_str();
        case StopL:
            return alarm.GetText(CAlarm::kTextStopLow).c_str();
        case YosenRatio:
            return chartTexts.upCandleRate.c_str();
        case InsenRatio:
            return chartTexts.downCandleRate.c_str();
        case UHide:
            return upperShadowText.c_str();
        case YosenM:
            return chartTexts.monthlyUpRate.c_str();
        case RatioS:
            return openRatioText.c_str();
        case RatioT:
            return highRatioText.c_str();
        case RatioB:
            return lowRatioText.c_str();
        case RatioH:
            return highPrevRatioText.c_str();
        case RatioL:
            return lowPrevRatioText.c_str();
        case Volume:
            return volumeText.c_str();
        case UnitVol:
            return f.volumeUnitsText.c_str();
        case VRatio:
            return f.turnoverRatioText.c_str();
        case Baibai:
            return f.turnoverValueText.c_str();
        case Time:
            // An error takes over the Time column while its flag is set; the quote time underneath
            // is kept and returns when the flag is cleared.
            return HasFlag(StockFlag::kError) ? errorText.c_str() : timeText.c_str();
        case Ask:
            return askText.c_str();
        case Bid:
            return bidText.c_str();
        case Comment:
            return memo.empty() ? kNone : memo.c_str();
        case Unit:
            return f.tradingUnitText.c_str();
        case UnitPrice:
            return f.unitAmountText.c_str();
        case AllStocks:
            return f.sharesText.c_str();
        case TotalPrice:
            return f.marketValueText.c_str();
        case Junsisan:
            return f.netAssetsText.c_str();
        case Div:
            return f.dividendText.c_str();
        case DivProfit:
            return f.yieldText.c_str();
        case Yutai:
            return BenefitName(benefit);
        case PublicDate:
            return listingDateText.c_str();
        case Employees:
        case AveIncome:
        case AveAge:
        case OverSeas:
            // Indexes by distance from Employees, so these four column numbers must stay
            // consecutive and in the order of companyTexts.
            return companyTexts[column - Employees].c_str();
        case Seiko:
            return f.payoutText.c_str();
        case Kakuzuke:
            return DividendGradeName(f.dividendGrade);
        case APS:
            return f.assetsPerShareText.c_str();
        case LPS:
            return f.liabilitiesPerShareText.c_str();
        case BPS:
            return f.bpsText.c_str();
        case Shihon:
            return f.equityRatioText.c_str();
        case Lever:
            return f.leverageText.c_str();
        case EPS:
            return f.epsText.c_str();
        case PBR:
            return f.pbrText.c_str();
        case PER:
            return f.perText.c_str();
        case MIX:
            return f.mixText.c_str();
        case ROA:
            return f.roaText.c_str();
        case ROE:
            return f.roeText.c_str();
        case BasisDate:
            return alarm.GetText(CAlarm::kTextBaseDate).c_str();
        case Basis:
            return alarm.GetText(CAlarm::kTextBasePrice).c_str();
        case BsRatio:
            return alarm.GetText(CAlarm::kTextBaseDistance).c_str();
        case TargetSell:
            return alarm.GetText(CAlarm::kTextUpperTarget).c_str();
        case SellRatio:
            return alarm.GetText(CAlarm::kTextUpperDistance).c_str();
        case TargetBuy:
            return alarm.GetText(CAlarm::kTextLowerTarget).c_str();
        case BuyRatio:
            return alarm.GetText(CAlarm::kTextLowerDistance).c_str();
        case Jogen:
            return f.upperLimitPriceText.c_str();
        case SpareUp:
            return f.upperAlphaText.c_str();
        case Riron:
            return f.theoreticalPriceText.c_str();
        case SpareMid:
            return f.alphaText.c_str();
        case ValueSh:
            return f.assetValueText.c_str();
        case ValueJi:
            return f.businessValueText.c_str();
        case JiRatio:
            return f.businessRatioText.c_str();
        case Risk:
            return RiskName(f.riskLevel);
        case Hyouka:
            return f.discountRateText.c_str();
        case Sindan:
            return ValuationName(f.valuationLevel);
        case Tosan:
            return f.bankruptcyText.c_str();
        case Wariyasu:
            return RatingName(f.wariyasu);
        case Anzen:
            return RatingName(f.anzen);
        case Syuueki:
            return RatingName(f.syuueki);
        case Seicho:
            return RatingName(f.seicho);
        case ListCol::Scale:
            return RatingName(f.scale);
        case Difficul:
            return DifficultyName(f.difficultyGrade);
        case HoldBuyAvg:
            // The Hold columns read the open totals, which leave out rows of kind 4; the All group
            // further down includes them.
            return openTotalTexts.avgBuy.c_str();
        case HoldSellAvg:
            return openTotalTexts.avgSell.c_str();
        case BuyNum:
            return boughtSharesText.c_str();
        case SellNum:
            return soldSharesText.c_str();
        case HoldNum:
            return openTotalTexts.shares.c_str();
        case HoldHyoka:
            return openTotalTexts.valuation.c_str();
        case HoldJunson:
            return openTotalTexts.netProfit.c_str();
        case HoldFee:
            return openTotalTexts.fee.c_str();
        case HoldTax:
            return openTotalTexts.tax.c_str();
        case HoldSoneki:
            return openTotalTexts.profit.c_str();
        case HoldProfit:
            return openTotalTexts.profitRatio.c_str();
        case BuyAvg:
            return allTotalTexts.avgBuy.c_str();
        case SellAvg:
            return allTotalTexts.avgSell.c_str();
        case AllNum:
            return allTotalTexts.shares.c_str();
        case AllHyoka:
            return allTotalTexts.valuation.c_str();
        case AllJunson:
            return allTotalTexts.netProfit.c_str();
        case AllFee:
            return allTotalTexts.fee.c_str();
        case AllTax:
            return allTotalTexts.tax.c_str();
        case AllSoneki:
            return allTotalTexts.profit.c_str();
        case AllProfit:
            return allTotalTexts.profitRatio.c_str();
        case ReleaseGetuji:
        case Sche:
        case Hosei:
        case Monthly:
        case Zenten:
        case Kisonten:
        case Zenten2:
        case Kisonten2:
            // The same kind of indexing as for the company texts: the eight columns from
            // ReleaseGetuji on must keep consecutive numbers matching reportTexts.
            return reportTexts[column - ReleaseGetuji].c_str();
        case SectorG:
            return ReportSectorGroupName(report[4]);
        case SecName:
            return reportSectorText.c_str();
        case Quater:
            return f.quarterText.c_str();
        case ReleaseDate:
            return f.periodDateText.c_str();
        case AIScore:
            return chartTexts.score10y.c_str();
        case AIAttri:
            return chartTexts.conditionCount.c_str();
        case GrowthCt:
            return chartTexts.theoryIncreaseCount.c_str();
        case ZohaiCt:
            return chartTexts.dividendIncreaseCount.c_str();
        case KabuBai:
            return chartTexts.priceMultiple.c_str();
        case RironBai:
            return chartTexts.theoryMultiple.c_str();
        case RironNew:
            return chartTexts.latestTheoryRate.c_str();
        case SokanAll:
            return chartTexts.correlation.c_str();
        case AlphaAVG:
            return chartTexts.averageAlpha.c_str();
        case Vector:
            return chartTexts.signRate.c_str();
        case Correct:
            return f.correctionText.c_str();
        case Zosyu:
            return f.salesGrowthText.c_str();
        case Zoeki:
            return f.profitGrowthText.c_str();
        case Progress:
            return f.progressText.c_str();
        default:
            // News, the closing date, the position columns of the row records, the history
            // columns, Dummy and every index outside the table.
            return kNone;
    }
}

// ---- Web symbols ----

int CStock::GetWebCode(std::string* out) const {
    if (!out || code.size() != 4) return 0;
    // An equity is known by its own code. This and the three fixed codes below are the cases that
    // return 1.
    if (IsEquity()) {
        *out = code;
        return 1;
    }
    if (code == "1001") {
        *out = "998407";
        return 1;
    }
    if (code == "1003") {
        *out = "998405";
        return 1;
    }
    if (code == "1004") {
        *out = "23337";
        return 1;
    }
    // Only codes that are a number with an entry in the symbol tables have a symbol.
    for (char c : code) {
        // Guards the atoi below, which would read a code such as "12A0" as 12 and look up the
        // wrong entry.
        if (c < '0' || c > '9') return 0;
    }
    // out is written only when the table has an entry, and the result is 0 either way. A caller
    // interested in these symbols has to look at out and not at the return value.
    if (const char* symbol = WebSymbolOf(std::atoi(code.c_str()))) *out = symbol;
    return 0;
}

// ---- Stores ----

void CStock::SaveQuote(CQuoteDB& db) {
    StoreQuoteRecord(this, db);
}

// ---- Per-stock files ----

namespace {

// The file of a checked code in a folder; empty when either is missing. Only a code of four
// characters of 0-9 and A-Z enters a path, so a path never leaves its folder.
std::string StockFilePath(const std::string& folder, const std::string& code, char prefix,
                          const char* extension) {
    if (folder.empty() || !plat::IsCodeSafeForPath(code)) return {};
    // The prefix is made into a string first, because adding a char to the pieces directly would
    // not build the name. Prefix 'g' and code 1300 give "g1300.csv".
    return plat::JoinPath(folder, std::string(1, prefix) + code + extension);
}

plat::LocalTime ToLocalTime(std::filesystem::file_time_type t) {
    // The file clock may have its own epoch and a finer tick, so the time is converted to the
    // system clock and then to that clock's resolution, which to_time_t requires.
    const auto sys = std::chrono::time_point_cast<std::chrono::system_clock::duration>(
        std::chrono::file_clock::to_sys(t));
    const std::time_t tt = std::chrono::system_clock::to_time_t(sys);
    std::tm tm{};
#ifdef _WIN32
    // Both variants fill a tm supplied by the caller instead of a shared static one, so threads do
    // not disturb each other. Their arguments are in opposite order.
    localtime_s(&tm, &tt);
#else
    localtime_r(&tt, &tm);
#endif
    // tm counts years from 1900 and months from 0.
    return plat::MakeLocalTime(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                               tm.tm_sec);
}

}  // namespace

std::string CStock::GetujiFilePath() const {
    std::string folder;
    // A configured folder of monthly reports replaces the data folder's own.
    if (TheRegData().GetGetujiCSVFolder(folder, 260) <= 1 || folder.empty())
        folder = TheDataFolder().FilePath("getuji");
    // An unusable code gives an empty path, which CheckGetujiFile treats as "no file".
    return StockFilePath(folder, code, 'g', ".csv");
}

std::string CStock::MemoFilePath() const {
    return StockFilePath(TheDataFolder().FilePath("memo"), code, 'm', ".txt");
}

std::string CStock::ZaimuFilePath() const {
    return StockFilePath(TheDataFolder().FilePath("zaimu"), code, 'z', ".csv");
}

// 1 when the file is a readable file with content. An empty file is deleted; a missing or
// empty file clears its flag (when one is given) and marks the user-mark file.
int CStock::CheckFile(const std::string& path, uint32_t flag, plat::LocalTime* lastWrite) {
    namespace fs = std::filesystem;
    // The overloads taking an error_code report failures through it instead of throwing, so a
    // vanished or locked file leads to a result of 0 and not an exception.
    std::error_code ec;
    const fs::path p(path);
    if (fs::is_regular_file(p, ec)) {
        const auto size = fs::file_size(p, ec);
        std::ifstream in(p, std::ios::binary);
        // Opening the file is the test of readability; its content is not read.
        if (in && !ec && size != 0) {
            if (lastWrite) {
                const auto t = fs::last_write_time(p, ec);
                // When the time cannot be read, lastWrite keeps what the caller put there and the
                // file still counts as present.
                if (!ec) *lastWrite = ToLocalTime(t);
            }
            return 1;
        }
        if (in && !ec && size == 0) {
            // Windows does not delete a file that this stream still holds open, so it is closed
            // first.
            in.close();
            fs::remove(p, ec);
        }
    }
    // Reached for a missing or empty file and also for one that cannot be opened or measured, so
    // such a file loses its flag as well. A flag of 0 matches neither case and changes nothing.
    if (flag == StockFlag::kHasMemo) {
        ClearFlags(StockFlag::kHasMemo);
        MarkUserMarksDirty(UserMarkFile::Memo);
    } else if (flag == StockFlag::kHasZaimu) {
        SetHasZaimu(false, true);
    }
    return 0;
}

int CStock::CheckGetujiFile() {
    if (code.size() != 4) return 0;
    const std::string path = GetujiFilePath();
    // Monthly reports have no flag in the record, so 0 is passed and this check leaves the marks
    // alone; an empty report file is still deleted.
    return path.empty() ? 0 : CheckFile(path, 0, nullptr);
}

int CStock::CheckMemoFile(plat::LocalTime* lastWrite) {
    // Without the flag the disk is not consulted, so a memo file that exists unflagged is not
    // found here. A failed check clears the flag, and later calls then return at once.
    if (code.size() != 4 || !HasFlag(StockFlag::kHasMemo)) return 0;
    const std::string path = MemoFilePath();
    return path.empty() ? 0 : CheckFile(path, StockFlag::kHasMemo, lastWrite);
}

int CStock::CheckZaimuFile() {
    if (code.size() != 4 || !HasFlag(StockFlag::kHasZaimu)) return 0;
    const std::string path = ZaimuFilePath();
    return path.empty() ? 0 : CheckFile(path, StockFlag::kHasZaimu, nullptr);
}

int CStock::LacksZaimu() {
    // The file check runs first on every call, including its side effects: an unusable file drops
    // the zaimu flag even when there is no user override and the result is 0.
    return CheckZaimuFile() == 0 && funda.HasUserOverride() ? 1 : 0;
}
