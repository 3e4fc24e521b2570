// Small stateless helpers shared by every part of the data layer: number texts from pages and
// files, rounding division, ratios in 1/10 000, 1-2-5 price steps, the theoretical stock price,
// URL encoding, full-width letters, case-insensitive search and thousands formatting.
//
// All arithmetic is integer arithmetic in the caller's units. Texts are UTF-8.
#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// ---- Number texts ----
// Every decimal digit of the text in order, all other bytes skipped; 0 for an empty text.
uint64_t ParseDigits64(std::string_view text);
// The number with two implied decimals: "1,234" 123400, "1,234.5" 123450, "12.34" 1234.
// Decimals past the second are ignored.
int ParseHundredths(std::string_view text);
// As ParseHundredths; the scan stops after the second decimal ("1.239" 123).
int ParseHundredthsCut(std::string_view text);
// Rounded to an integer one decimal at a time, half away from zero ("1.45" 2).
int ParseRounded(std::string_view text);
// The part before the first point, commas dropped (a sign is ignored).
int64_t ParseIntegerPart64(std::string_view text);
// The leading number of a date text ("2026/12/15", "2026/12") and the two after its slashes, as
// the C library's sscanf(text, "%d/%d/%d") reads them: 0 from the first that is not there on.
// Plain digits are read here (a chart's load reads hundreds); the rest as sscanf reads them.
struct DateFields {
    int year = 0, month = 0, day = 0;
};
DateFields ReadDateFields(const std::string& text);

// White space as the C library's isspace sees it in the "C" locale: blank, tab, line feed,
// carriage return, vertical tab and form feed.
inline bool IsCSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// A number at text[pos] read the way the C "%i" conversion reads it once past its white space:
// an optional sign, then hexadecimal ("0x"), octal (a leading "0") or decimal digits. On success
// pos is past the last digit and value holds the number, saturated beyond the int range (the
// caller refuses or clamps it); false when no digit follows, with pos unspecified.
bool ScanCInteger(std::string_view text, size_t& pos, int64_t& value);

// ---- Rounding division ----
// Truncated quotient; with round set, half away from zero. A divisor of 0 gives 0.
// Inline, with a 32-bit divide where both operands fit one: a chart's averages divide some
// 10 000 times per load.
inline int DivRoundInt(int a, int b, bool round);  // below, with ClampToInt
inline int64_t DivRound64(int64_t a, int64_t b, bool round) {
    if (b == 0) return 0;
    if (b == -1) return a == INT64_MIN ? INT64_MAX : -a;
    int64_t q, r;
    if (a == static_cast<int32_t>(a) && b == static_cast<int32_t>(b)) {
        // b is not -1, so INT32_MIN / b does not overflow.
        q = static_cast<int32_t>(a) / static_cast<int32_t>(b);
        r = static_cast<int32_t>(a) % static_cast<int32_t>(b);
    } else {
        q = a / b;
        r = a % b;
    }
    if (round && r != 0) {
        // |r| against |b| - |r| in unsigned, which holds every magnitude.
        const uint64_t ar =
            r < 0 ? uint64_t{0} - static_cast<uint64_t>(r) : static_cast<uint64_t>(r);
        const uint64_t ab =
            b < 0 ? uint64_t{0} - static_cast<uint64_t>(b) : static_cast<uint64_t>(b);
        if (ar >= ab - ar) q += (r < 0) != (b < 0) ? -1 : 1;  // the exact quotient's sign
    }
    return q;
}
// The low 32 bits of the quotient.
inline int DivRound(int64_t a, int64_t b, bool round) {
    return static_cast<int>(static_cast<uint32_t>(static_cast<uint64_t>(DivRound64(a, b, round))));
}

// A value formed in 64 bits held at the limits of int: sums and differences of stored or
// downloaded ints that must not wrap.
inline int ClampToInt(int64_t v) {
    return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v);
}
// The quotient of two ints held at the limits of int (INT_MIN / -1 is the only one beyond).
inline int DivRoundInt(int a, int b, bool round) {
    return ClampToInt(DivRound64(a, b, round));
}

// a + b held at the limits of int64 instead of overflowing: sums of stored amounts.
int64_t SaturatingAdd(int64_t a, int64_t b);
int64_t SaturatingSub(int64_t a, int64_t b);
// a x b held at the limits of int64: products of stored counts and prices.
int64_t SaturatingMul(int64_t a, int64_t b);

// ---- Ratios in 1/10 000 (hundredths of a percent); b is a positive divisor ----
int RatioPermyriad(int a, int b);
// Clamped to +-999 999 before rounding, so the result lies within +-1 000 000.
int RatioPermyriad64(int64_t a, int64_t b);

// ---- Stepped prices on the 1-2-5 series ----
int RoundDownToStep(int price);
int RoundUpToStep(int price);

// ---- Valuation and theoretical price ----
// Level 0 to 9 of value against the low, middle and high marks.
void ValuationLevel(int value, int low, int middle, int high, int sign, int* level, int scale);

// BPS and EPS in hundredths of a yen, equity ratio in tenths of a percent; outputs in
// hundredths of a yen. Every output may be null.
void TheoreticalPriceSingle(int bps, int equityRatio, int eps, int* assetsPerShare, int* assetValue,
                            int* businessValue, int* upperBusinessValue, bool cap);

// Scales a and b by the rate (1/1 000) of the level; rate receives rate - 1 000.
void ScaleByLevelRate(int level, int* rate, int* a, int* b);

// ---- Texts ----
// Appends the text percent-encoded for a URL query: a space as '+', unreserved bytes as they
// are, every other byte as %XX.
void UrlEncodeUtf8(std::string& out, std::string_view text);
void FormatPercentHex(std::string& out, unsigned char byte);
// True for the bytes UrlEncodeUtf8 copies as they are: ASCII letters, digits and -._'()*.
bool StaysUnencodedInUrl(unsigned char byte);

// "YYYY/MM/DD": the date form of the data files, the chart keys and the lists.
std::string DateText(int year, int month, int day);

// The number of characters of a UTF-8 text; a stray byte counts as one.
size_t Utf8CharCount(std::string_view text);

// ASCII letters become full-width letters; everything else is copied.
void ToFullWidthLetters(std::string& out, std::string_view text);

// Case-insensitive search on whole characters (ASCII and full-width Latin letters fold).
// Returns a pointer into text, or null.
const char* FindTextNoCase(const char* text, const char* pattern);

// Writes the decimal digits (with '-' for a negative value) and a terminator into buf, which
// must hold 21 bytes; returns the number of characters written.
int FormatInt64(char* buf, int64_t value);
// Regroups the digits of buf[0..length) in place with ',' every three digits from the right
// (buf needs room for the separators, at most 31 characters of output). Texts of three
// characters or less are left as they are.
void FormatThousands(char* buf, size_t length);

// Writes |value| / 10^decimals with ',' every three digits of the whole part (when grouped),
// then '.' and exactly `decimals` digits of the rest (none for 0), backwards so that the text
// ends just before `end`; returns where it begins. decimals is taken within 0 to 18; the text
// needs at most kFixedPointRoom characters. The one digit writer of the number texts: they are
// made once per value of every stock at load, so they are put together without temporaries.
inline constexpr int kFixedPointRoom = 48;
char* WriteFixedPoint(char* end, uint64_t magnitude, int decimals, bool grouped);

// Convenience forms used by the record texts.
std::string ThousandsText(uint64_t value);  // "1,234,567"
// "-" for a negative value, then the absolute value with thousands separators.
std::string SignedThousandsText(int64_t value);
// Fixed point: |value| / 10^decimals with thousands separators, '.', the decimals; a
// negative value gets '-' in front.
std::string FixedPointText(int64_t value, int decimals);
