// Reading the quote page's texts into a stock record: the numbers completed to the unit's
// decimals, the quote time in the record's form, and the Parse operations that apply them.
#include <climits>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "data/common/Helpers.h"
#include "data/stock/Stock.h"
#include "platform/Clock.h"
#include "platform/Cp932.h"
#include "platform/RecordLock.h"

namespace {

const char kNone[] = "---";

// Reads a collected number like a C integer: blanks, one sign, digits up to the first other
// byte; saturates instead of overflowing.
int ReadInteger(std::string_view s) {
    size_t p = 0;
    while (p < s.size() && (s[p] == ' ' || s[p] == '\t')) ++p;
    bool negative = false;
    if (p < s.size() && (s[p] == '-' || s[p] == '+')) negative = s[p++] == '-';
    int64_t v = 0;
    for (; p < s.size() && s[p] >= '0' && s[p] <= '9'; ++p) {
        v = v * 10 + (s[p] - '0');
        // Stops once the value is past the int range, so v can't overflow however many digits
        // follow. The limit is INT_MAX + 1 because -2147483648 is still a valid int. Text without
        // digits, such as "---", leaves v at 0.
        if (v > static_cast<int64_t>(INT_MAX) + 1) break;
    }
    return ClampToInt(negative ? -v : v);
}

// Reads past the end as '\0', so the callers can test fixed positions of a short text without
// checking its length first.
char At(std::string_view s, size_t i) {
    return i < s.size() ? s[i] : '\0';
}

void AppendChar(std::string& s, char c) {
    if (c != '\0') s.push_back(c);
}

int FoldAscii(unsigned char c) {
    return (c >= 'A' && c <= 'Z') ? c + 32 : c;
}

// Compares the "MM/DD" part of two time texts: "03/14 09:05" and "03/14 15:00" count as equal. A
// text that ends earlier than the other differs at that point, and two that end together are
// equal.
bool SameFirstFiveNoCase(std::string_view a, std::string_view b) {
    for (size_t i = 0; i < 5; ++i) {
        unsigned char ca = static_cast<unsigned char>(At(a, i));
        unsigned char cb = static_cast<unsigned char>(At(b, i));
        if (FoldAscii(ca) != FoldAscii(cb)) return false;
        if (ca == '\0') break;
    }
    return true;
}

// Reads a page number into value and completes the stored text to the unit's decimals: one for
// ordinary stocks, two for every other code. False, value unchanged, when the number has more
// than 15 characters.
bool ReadPageNumber(std::string& stored, int* value, bool equity) {
    // buf holds the characters without commas and point, so the result counts in the last kept
    // decimal: for an ordinary stock "1,234" is stored as "1,234.0" and read from "12340" as
    // 12340.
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
    // A placeholder such as "---" gets no decimals. It stays as it is and reads as 0, with true
    // returned; a negative number has just one leading dash and is completed.
    const bool dashes = stored.size() >= 2 && stored[0] == '-' && stored[1] == '-';
    const int keep = equity ? 1 : 2;
    if (!point) {
        if (!dashes) {
            stored += keep == 1 ? ".0" : ".00";
            buf.append(static_cast<size_t>(keep), '0');
        }
    } else if (decimals < keep) {
        // The text and buf are lengthened or cut by the same amount, so the stored text and the
        // value keep showing the same number.
        stored.append(static_cast<size_t>(keep - decimals), '0');
        buf.append(static_cast<size_t>(keep - decimals), '0');
    } else if (decimals > keep) {
        // Surplus decimals are cut, not rounded: with two kept, "38,915.876" becomes "38,915.87"
        // and 3891587.
        size_t extra = static_cast<size_t>(decimals - keep);
        stored.resize(stored.size() - extra);
        buf.resize(buf.size() - extra);
    }
    // By now the stored text has been completed, so a false result leaves a changed text beside
    // the old value.
    if (buf.size() > 15) return false;
    *value = ReadInteger(buf);
    return true;
}

// The quote time or date of a page as the record keeps it: today's month and day before a
// time, " 終値" after a date; nothing for a text beginning with "--:--".
std::optional<std::string> QuoteTimeText(std::string_view code, std::string_view t) {
    // nullopt tells the caller that there is no time yet, so the time already in the record stays.
    if (t.substr(0, 5) == "--:--") return std::nullopt;

    plat::LocalTime now = plat::Clock().Now();
    int y = now.year, m = now.month, d = now.day;
    // On a weekend the last session was Friday's.
    if (now.weekday == 6) plat::AddDays(y, m, d, -1);
    if (now.weekday == 0) plat::AddDays(y, m, d, -2);
    char today[16];
    std::snprintf(today, sizeof today, "%.2d/%.2d", m % 100, d % 100);

    std::string r;
    // Only a time needs the day put before it. A colon at index 1 or 2 covers both "9:05" and
    // "09:05".
    if (At(t, 1) == ':' || At(t, 2) == ':') {
        r = today;
        r.push_back(' ');
    }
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
        // The first field has two digits here. "09:05" is copied, "09:5" becomes "09:05", and
        // anything after the fifth character is dropped, so "15:00:30" gives "15:00".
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

// Turns a page text into a value without touching the quote fields of the record; ApplyPageValue
// does the storing. The code decides how many decimals are kept, so it must belong to the stock
// that the result is applied to.
QuotePageValue CStock::ReadPageText(QuoteField field, std::string_view code,
                                    std::string_view text) {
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
            v.dashes = text == kNone;
            v.notAvailable = text.substr(0, 3) == "N/A";
            // For "N/A" the text stays empty and read stays unset; ApplyPriceText looks at
            // notAvailable first and writes 0 and "---" itself.
            if (!v.notAvailable) {
                v.text = plat::Cp932Cut(text, kTextBytes);
                v.read = ReadPageNumber(v.text, &v.value, equity);
            }
            break;
        case QuoteField::Change: {
            const char first = At(text, 0);
            // A rise without a sign gets a plus: "12" of an ordinary stock becomes "+12.0" with
            // the value 120. Text starting with 0 is left unsigned.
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
            // Volume has no decimals to complete, so it bypasses ReadPageNumber. The text keeps
            // its commas, while the value is read without them and stops at the int limit; "---"
            // reads as 0.
            std::string digits;
            for (char c : text) {
                if (c != ',') digits.push_back(c);
            }
            v.value = ReadInteger(digits);
            v.read = true;
            break;
        }
        case QuoteField::Time:
            if (auto t = QuoteTimeText(code, text)) {
                v.text = std::move(*t);
                v.read = true;
            }
            break;
    }
    return v;
}

// Stores one read value and then refreshes the ratios that go with it, in that order, so they are
// worked out from the new number. The records must be writable when it is called.
void CStock::ApplyPageValue(const QuotePageValue& v) {
    plat::AssertRecordsWritable();
    switch (v.field) {
        case QuoteField::Price:
            StorePriceText(v.text);
            if (!v.read) return;
            price = v.value;
            SetFlags(StockFlag::kQuoteValid);
            // A price text of "---" also reads as 0 and so ends here, after the text and the price
            // have been stored.
            if (v.value == 0) ResetQuote();
            break;
        case QuoteField::Open:
            // Dashes don't wipe out an opening price already known; while open is still 0 they are
            // stored. High, low and volume follow the same rule.
            if (open != 0 && v.dashes) return;
            ApplyPriceText(v, open, kOpenText);
            UpdateGapRatio();
            UpdateOpenRatio();
            break;
        case QuoteField::High:
            if (high != 0 && v.dashes) return;
            ApplyPriceText(v, high, kHighText);
            UpdateRangeRatio();
            UpdateHighPrevRatio();
            UpdateHighRatio();
            UpdateUpperShadow();
            break;
        case QuoteField::Low:
            if (low != 0 && v.dashes) return;
            ApplyPriceText(v, low, kLowText);
            UpdateRangeRatio();
            UpdateLowPrevRatio();
            UpdateLowRatio();
            break;
        case QuoteField::Change:
            // The text is replaced even when the number could not be read; change then keeps its
            // earlier value.
            WriteQuoteText(kChangeText) = v.text;
            if (v.read) {
                change = v.value;
                SetFlags(StockFlag::kQuoteValid);
            }
            UpdateChangeRatio();
            break;
        case QuoteField::Volume:
            if (volume != 0 && v.dashes) return;
            WriteQuoteText(kVolumeText) = v.text;
            volume = v.value;
            SetFlags(StockFlag::kQuoteValid);
            break;
        case QuoteField::Time:
            if (!v.read) return;
            // A new day starts without the signals of the last one.
            if (!SameFirstFiveNoCase(timeText, v.text)) {
                alarm.ClearSignal(AlarmBit::kNotifyMask | AlarmBit::kSeen);
            }
            // Replaced only after the comparison above, which needs the old text: "03/14 15:00"
            // followed by "03/15 09:00" differs in the fifth character and clears the signals.
            timeText = v.text;
            SetFlags(StockFlag::kQuoteValid);
            break;
    }
}

// Shared by open, high and low; value and text must name the same one of them. A number too long
// to read changes the text but leaves the value as it was.
void CStock::ApplyPriceText(const QuotePageValue& v, int& value, QuoteText text) {
    if (v.notAvailable) {
        value = 0;
        WriteQuoteText(text) = kNone;
    } else {
        WriteQuoteText(text) = v.text;
        if (v.read) value = v.value;
    }
    SetFlags(StockFlag::kQuoteValid);
}

// Reads and stores in one step, as the other Parse methods do, so the caller needs the records
// writable for the whole call.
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

// Returns 1 when a time was stored and 0 when the text is null or starts with "--:--"; with 0 the
// record, its signals and its flags stay untouched.
int CStock::ParseTime(const char* text) {
    if (!text) return 0;
    const QuotePageValue v = ReadPageText(QuoteField::Time, code, text);
    if (!v.read) return 0;
    ApplyPageValue(v);
    return 1;
}
