#include "data/common/Helpers.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdio>
#include <cstring>

#include "platform/Cp932.h"

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// What the 32-bit parsers collect from a page number: the sign, the digits (integer part
// and decimals, commas and the point dropped) and how many of them are decimals.
struct NumberScan {
    bool negative = false;
    bool valid = false;  // at least one digit
    int64_t digits = 0;  // saturating; no page field comes near the limit
    int decimals = 0;
};

// The first byte is always taken (a sign or a digit); after it the scan goes on over digits,
// commas and points. maxDecimals stops the scan after that many decimals (-1: no limit).
// Whatever is collected is then read like a C integer: blanks, one sign, digits up to the
// first other byte.
NumberScan ScanNumber(std::string_view text, int maxDecimals) {
    NumberScan r;
    if (text.empty()) return r;
    std::string collected;
    bool point = false;
    int decimals = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (i > 0 && !IsDigit(c) && c != ',' && c != '.') break;
        if (c == ',') continue;
        if (c == '.') {
            point = true;
            continue;
        }
        if (point) {
            if (maxDecimals >= 0 && decimals >= maxDecimals) break;
        }
        collected.push_back(c);
        if (point) ++decimals;
    }
    size_t p = 0;
    while (p < collected.size() && (collected[p] == ' ' || collected[p] == '\t')) ++p;
    if (p < collected.size() && (collected[p] == '-' || collected[p] == '+')) {
        r.negative = collected[p] == '-';
        ++p;
    }
    // Only the digits that form the integer count as decimals read.
    size_t start = p;
    int64_t v = 0;
    for (; p < collected.size() && IsDigit(collected[p]); ++p) {
        if (v < INT64_MAX / 100) v = v * 10 + (collected[p] - '0');
        r.valid = true;
    }
    r.digits = v;
    // Decimals are the trailing part of the collected digits; when a stray byte ended the
    // number early, the decimals that were not read do not count.
    size_t readCount = p - start;
    size_t total = collected.size() - start;
    int unread = static_cast<int>(total - readCount);
    r.decimals = std::max(0, decimals - unread);
    return r;
}

int64_t Pow10(int n) {
    int64_t p = 1;
    while (n-- > 0) p *= 10;
    return p;
}

}  // namespace

bool ScanCInteger(std::string_view text, size_t& pos, int64_t& value) {
    const auto at = [&](size_t i) { return i < text.size() ? text[i] : '\0'; };
    const auto digit = [](char c, int base) {
        int d = -1;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        return d < base ? d : -1;
    };
    // A plain decimal number, as the lines of most files hold, read at once.
    if (pos < text.size() && text[pos] >= '1' && text[pos] <= '9') {
        int64_t v = 0;
        for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos)
            if (v <= int64_t{INT_MAX} + 1) v = v * 10 + (text[pos] - '0');
        value = v;
        return true;
    }
    bool negative = false;
    if (at(pos) == '+' || at(pos) == '-') negative = text[pos++] == '-';
    int base = 10;
    if (at(pos) == '0') {
        base = 8;
        if ((at(pos + 1) == 'x' || at(pos + 1) == 'X') && digit(at(pos + 2), 16) >= 0) {
            base = 16;
            pos += 2;
        }
    }
    const size_t start = pos;
    int64_t v = 0;
    for (int d; (d = digit(at(pos), base)) >= 0; ++pos) {
        if (v <= int64_t{INT_MAX} + 1) v = v * base + d;  // stays far inside 64 bits
    }
    if (pos == start) return false;
    value = negative ? -v : v;
    return true;
}

uint64_t ParseDigits64(std::string_view text) {
    uint64_t v = 0;
    for (char c : text) {
        if (IsDigit(c)) v = v * 10 + static_cast<uint64_t>(c - '0');
    }
    return v;
}

int ParseHundredths(std::string_view text) {
    return ParseHundredthsCut(text);
}

int ParseHundredthsCut(std::string_view text) {
    NumberScan s = ScanNumber(text, 2);
    // digits may come near the int64 range: held there before the int clamp.
    int64_t v = SaturatingMul(s.digits, Pow10(2 - s.decimals));
    return ClampToInt(s.negative ? -v : v);
}

int ParseRounded(std::string_view text) {
    NumberScan s = ScanNumber(text, -1);
    int64_t v = s.negative ? -s.digits : s.digits;
    for (int i = 0; i < s.decimals; ++i) v = DivRound64(v, 10, true);
    return ClampToInt(v);
}

int64_t ParseIntegerPart64(std::string_view text) {
    std::string collected;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '.') break;
        if (i > 0 && !IsDigit(c) && c != ',') break;
        if (c != ',') collected.push_back(c);
    }
    return static_cast<int64_t>(ParseDigits64(collected));
}

DateFields ReadDateFields(const std::string& text) {
    DateFields f;
    int* const fields[3] = {&f.year, &f.month, &f.day};
    size_t at = 0;
    for (int k = 0; k < 3; ++k) {
        if (k > 0) {
            if (at >= text.size() || text[at] != '/') return f;
            ++at;
        }
        size_t end = at;
        int value = 0;
        for (; end < text.size() && end - at < 9 && IsDigit(text[end]); ++end)
            value = value * 10 + (text[end] - '0');
        const char next = end < text.size() ? text[end] : '\0';
        if (end == at && (next == '\0' || next == '/')) return f;  // no number there
        // Anything else but plain digits (blanks, a sign, more digits than an int surely holds)
        // is read as sscanf reads it.
        if (end == at || IsDigit(next)) {
            DateFields scanned;
            std::sscanf(text.c_str(), "%d/%d/%d", &scanned.year, &scanned.month, &scanned.day);
            return scanned;
        }
        *fields[k] = value;
        at = end;
    }
    return f;
}

int64_t SaturatingAdd(int64_t a, int64_t b) {
    if (b > 0 && a > INT64_MAX - b) return INT64_MAX;
    if (b < 0 && a < INT64_MIN - b) return INT64_MIN;
    return a + b;
}

int64_t SaturatingSub(int64_t a, int64_t b) {
    if (b < 0 && a > INT64_MAX + b) return INT64_MAX;
    if (b > 0 && a < INT64_MIN + b) return INT64_MIN;
    return a - b;
}

int64_t SaturatingMul(int64_t a, int64_t b) {
    int64_t product;
    if (!__builtin_mul_overflow(a, b, &product)) return product;
    return (a < 0) != (b < 0) ? INT64_MIN : INT64_MAX;
}

namespace {
int64_t RatioCore(int64_t a, int64_t b, bool clamp) {
    if (b == 0) return 0;
    int64_t q = a / b;
    int64_t r = a % b;
    __int128 r10k = static_cast<__int128>(r) * 10000;
    int64_t q2 = static_cast<int64_t>(r10k / b);
    int64_t r2 = static_cast<int64_t>(r10k % b);
    __int128 result = static_cast<__int128>(q) * 10000 + q2;
    if (clamp) result = std::clamp<__int128>(result, -999999, 999999);
    int64_t half = b / 2;
    // Nothing left over means nothing to round: a divisor of 1 has a threshold of 0.
    if (r2 != 0) {
        if (a < 0) {
            if (r2 <= -half) result -= 1;
        } else if (r2 >= half) {
            result += 1;
        }
    }
    if (result > INT_MAX) return INT_MAX;
    if (result < INT_MIN) return INT_MIN;
    return static_cast<int64_t>(result);
}
}  // namespace

int RatioPermyriad(int a, int b) {
    // RatioCore in 64 bits: with int operands the remainder times 10 000 and the quotient
    // times 10 000 stay far inside them, so the 128-bit division is not needed.
    if (b == 0) return 0;
    const int64_t q = int64_t{a} / b, r = int64_t{a} % b;
    const int64_t q2 = r * 10000 / b, r2 = r * 10000 % b;
    int64_t result = q * 10000 + q2;
    const int64_t half = b / 2;
    if (r2 != 0) {
        if (a < 0) {
            if (r2 <= -half) result -= 1;
        } else if (r2 >= half) {
            result += 1;
        }
    }
    return static_cast<int>(std::clamp<int64_t>(result, INT_MIN, INT_MAX));
}

int RatioPermyriad64(int64_t a, int64_t b) {
    return static_cast<int>(RatioCore(a, b, true));
}

namespace {
// The 1-2-5 step for a price: each bound is twenty steps; above 100 000 000 the step is
// 10 000 000.
int64_t StepOf(int64_t v) {
    static const int kUnits[] = {1, 2, 5};
    int64_t scale = 1;
    for (;;) {
        for (int u : kUnits) {
            int64_t step = u * scale;
            if (v <= step * 20) return step;
            if (step == 5000000) return 10000000;
        }
        scale *= 10;
    }
}
}  // namespace

int RoundDownToStep(int price) {
    int64_t step = StepOf(price);
    int64_t v = price;
    int64_t q = v / step;
    if (v % step != 0 && v < 0) --q;
    return ClampToInt(q * step);
}

int RoundUpToStep(int price) {
    int64_t step = StepOf(price);
    int64_t v = price;
    int64_t q = v / step;
    if (v % step != 0 && v > 0) ++q;
    return ClampToInt(q * step);
}

void ValuationLevel(int value, int low, int middle, int high, int sign, int* level, int scale) {
    if (!level) return;
    *level = 0;
    int64_t v = value;
    if (scale != 0) v *= scale;
    if (v <= 0) return;
    if (sign < 0) {
        *level = 1;
        return;
    }
    int64_t m = middle;
    if (m * 9 / 10 <= v && v < m * 11 / 10) {
        *level = 5;
    } else if (v > m) {
        if (v < m * 13 / 10) {
            *level = 6;
        } else if (v >= 2 * static_cast<int64_t>(high)) {
            *level = 9;
        } else if (v >= high) {
            *level = 8;
        } else {
            *level = 7;
        }
    } else if (v > m * 7 / 10) {
        *level = 4;
    } else if (v >= low) {
        *level = 3;
    } else {
        *level = 2;
    }
}

namespace {

void Put(int* out, int64_t v) {
    if (out) *out = ClampToInt(v);
}

struct TheoryBase {
    int64_t aps = 0;         // assets per share
    int64_t assetValue = 0;  // hundredths of a yen
    int64_t leverage = 0;    // percent, 100 to 150
};

TheoryBase TheoryBaseOf(int bps, int equityRatio) {
    TheoryBase t;
    if (equityRatio > 0) t.aps = DivRound(static_cast<int64_t>(bps) * 1000, equityRatio, true);
    int rate = equityRatio >= 800   ? 80
               : equityRatio >= 667 ? 75
               : equityRatio >= 500 ? 70
               : equityRatio >= 333 ? 65
               : equityRatio >= 100 ? 60
                                    : 50;
    t.assetValue = (static_cast<int64_t>(bps) * rate + 50) / 100;
    const int64_t r = std::clamp<int64_t>(int64_t{equityRatio} + 333, 666, 1000);
    int64_t lt = DivRound(static_cast<int64_t>(bps) * 1000, r, true);
    t.leverage = DivRound(lt * 100, bps, true);
    return t;
}

// X = ROA x leverage x E for one earnings figure (E at least 0, assets per share positive).
int64_t BusinessBase(const TheoryBase& t, int bps, int earnings) {
    int64_t e = std::min<int64_t>(earnings, static_cast<int64_t>(bps) * 6 / 10);
    int64_t roa = std::min<int64_t>(DivRound(e * 10000, t.aps, true), 3000);
    // Held at the limits of int64: a damaged record's figures can make any of the three huge.
    return SaturatingMul(SaturatingMul(roa, t.leverage), e);
}

int64_t CapBusiness(int64_t value, int64_t assetValue, bool cap) {
    if (!cap || assetValue >= 2000) return value;
    int64_t limit = assetValue < 1000 ? assetValue : 2 * assetValue;
    return std::min(value, limit);
}

}  // namespace

void TheoreticalPriceSingle(int bps, int equityRatio, int eps, int* assetsPerShare, int* assetValue,
                            int* businessValue, int* upperBusinessValue, bool cap) {
    Put(assetsPerShare, 0);
    Put(assetValue, 0);
    Put(businessValue, 0);
    Put(upperBusinessValue, 0);
    if (bps <= 0) return;
    TheoryBase t = TheoryBaseOf(bps, equityRatio);
    Put(assetsPerShare, t.aps);
    Put(assetValue, t.assetValue);
    if (eps >= 0 && t.aps > 0) {
        int64_t x = BusinessBase(t, bps, eps);
        auto scaled = [x](int64_t times) {
            return SaturatingAdd(SaturatingMul(x, times), 50000) / 100000;
        };
        Put(businessValue, CapBusiness(scaled(15), t.assetValue, cap));
        Put(upperBusinessValue, scaled(30));
    }
}

void ScaleByLevelRate(int level, int* rate, int* a, int* b) {
    int r;
    if (level < 4) {
        r = level <= 1 ? 5 : 10 * level - 5;
    } else if (level <= 20) {
        r = (level / 5) * 50 + 50;
    } else if (level <= 25) {
        r = 333;
    } else if (level <= 33) {
        r = 500;
    } else if (level <= 40) {
        r = 667;
    } else if (level < 50) {
        r = 800;
    } else {
        r = 1000;
    }
    if (a) *a = ClampToInt(DivRound64(static_cast<int64_t>(*a) * r, 1000, true));
    if (b) *b = ClampToInt(DivRound64(static_cast<int64_t>(*b) * r, 1000, true));
    if (rate) *rate = r - 1000;
}

bool StaysUnencodedInUrl(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '\'' || c == '(' || c == ')' || c == '*';
}

void FormatPercentHex(std::string& out, unsigned char byte) {
    static const char kHex[] = "0123456789ABCDEF";
    const char text[3] = {'%', kHex[byte >> 4], kHex[byte & 0xF]};
    out.assign(text, sizeof text);
}

void UrlEncodeUtf8(std::string& out, std::string_view text) {
    std::string hex;
    for (char ch : text) {
        unsigned char c = static_cast<unsigned char>(ch);
        if (c == ' ') {
            out.push_back('+');
        } else if (StaysUnencodedInUrl(c)) {
            out.push_back(static_cast<char>(c));
        } else {
            FormatPercentHex(hex, c);
            out += hex;
        }
    }
}

namespace {

// printf's "%.Nd": '-' for a negative value, then at least `digits` digits, zeros in front.
char* AppendPadded(char* out, int value, int digits) {
    uint64_t m = value < 0 ? 0 - static_cast<uint64_t>(static_cast<int64_t>(value))
                           : static_cast<uint64_t>(value);
    if (value < 0) *out++ = '-';
    char reversed[24];
    int n = 0;
    do {
        reversed[n++] = static_cast<char>('0' + m % 10);
        m /= 10;
    } while (m != 0);
    while (n < digits) reversed[n++] = '0';
    while (n > 0) *out++ = reversed[--n];
    return out;
}

}  // namespace

// "%.4d/%.2d/%.2d" without printf: a listing date per stock is made at load.
std::string DateText(int year, int month, int day) {
    if (year >= 0 && year <= 9999 && month >= 0 && month <= 99 && day >= 0 && day <= 99) {
        // Every field in its width, as every date read from a file is: the digits at once.
        const char text[10] = {static_cast<char>('0' + year / 1000),
                               static_cast<char>('0' + year / 100 % 10),
                               static_cast<char>('0' + year / 10 % 10),
                               static_cast<char>('0' + year % 10),
                               '/',
                               static_cast<char>('0' + month / 10),
                               static_cast<char>('0' + month % 10),
                               '/',
                               static_cast<char>('0' + day / 10),
                               static_cast<char>('0' + day % 10)};
        return std::string(text, sizeof text);
    }
    char buf[48];
    char* p = AppendPadded(buf, year, 4);
    *p++ = '/';
    p = AppendPadded(p, month, 2);
    *p++ = '/';
    p = AppendPadded(p, day, 2);
    return std::string(buf, p);
}

size_t Utf8CharCount(std::string_view text) {
    size_t n = 0;
    for (size_t i = 0; i < text.size(); ++n)
        i += std::min(plat::Utf8CharLength(static_cast<unsigned char>(text[i])), text.size() - i);
    return n;
}

void ToFullWidthLetters(std::string& out, std::string_view text) {
    out.clear();
    for (size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        size_t n = std::min(plat::Utf8CharLength(c), text.size() - i);
        if (n == 1 && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) {
            // U+FF21.. full-width capitals, U+FF41.. full-width small letters.
            unsigned cp = c >= 'a' ? 0xFF41 + (c - 'a') : 0xFF21 + (c - 'A');
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.append(text.substr(i, n));
        }
        i += n;
    }
}

namespace {

// Code point of the UTF-8 character at p (n bytes); stray bytes stand for themselves.
unsigned DecodeAt(const unsigned char* p, size_t n) {
    switch (n) {
        case 2:
            return ((p[0] & 0x1Fu) << 6) | (p[1] & 0x3Fu);
        case 3:
            return ((p[0] & 0x0Fu) << 12) | ((p[1] & 0x3Fu) << 6) | (p[2] & 0x3Fu);
        case 4:
            return ((p[0] & 0x07u) << 18) | ((p[1] & 0x3Fu) << 12) | ((p[2] & 0x3Fu) << 6) |
                   (p[3] & 0x3Fu);
        default:
            return p[0];
    }
}

unsigned FoldCase(unsigned cp) {
    if (cp >= 'A' && cp <= 'Z') return cp + 32;
    if (cp >= 0xFF21 && cp <= 0xFF3A) return cp + 32;  // full-width capitals
    return cp;
}

// Next character of s from i; returns its folded code point and advances i.
unsigned NextFolded(std::string_view s, size_t& i) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(s.data()) + i;
    size_t n = std::min(plat::Utf8CharLength(*p), s.size() - i);
    i += n;
    return FoldCase(DecodeAt(p, n));
}

}  // namespace

const char* FindTextNoCase(const char* text, const char* pattern) {
    if (!text || !pattern) return nullptr;
    std::string_view t(text), pat(pattern);
    // Candidate starts are character boundaries only, so a match never begins inside a
    // multibyte character.
    for (size_t start = 0; start <= t.size();) {
        size_t i = start, j = 0;
        bool match = true;
        while (j < pat.size()) {
            if (i >= t.size() || NextFolded(t, i) != NextFolded(pat, j)) {
                match = false;
                break;
            }
        }
        if (match) return text + start;
        if (start == t.size()) break;
        start +=
            std::min(plat::Utf8CharLength(static_cast<unsigned char>(t[start])), t.size() - start);
    }
    return nullptr;
}

int FormatInt64(char* buf, int64_t value) {
    char tmp[24];
    int n = 0;
    uint64_t u = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    do {
        tmp[n++] = static_cast<char>('0' + u % 10);
        u /= 10;
    } while (u != 0);
    int len = 0;
    if (value < 0) buf[len++] = '-';
    while (n > 0) buf[len++] = tmp[--n];
    buf[len] = '\0';
    return len;
}

void FormatThousands(char* buf, size_t length) {
    if (!buf || length <= 3) return;
    // Numbers are written independent of the user's locale: the separator is always ','.
    char out[32];
    size_t o = 0;
    size_t first = length % 3;
    for (size_t i = 0; i < length && o < sizeof out - 1; ++i) {
        if (i > 0 && (i - first) % 3 == 0 && i >= first) out[o++] = ',';
        if (o < sizeof out - 1) out[o++] = buf[i];
    }
    out[o] = '\0';
    std::memcpy(buf, out, o + 1);
}

namespace {

// "00" to "99": the digits are written two at a time, and a group of three as one digit and a
// pair, each with one division.
constexpr std::array<char, 200> kDigitPairs = [] {
    std::array<char, 200> t{};
    for (int i = 0; i < 100; ++i) {
        t[static_cast<size_t>(2 * i)] = static_cast<char>('0' + i / 10);
        t[static_cast<size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
    }
    return t;
}();

char* WritePair(char* p, unsigned pair) {
    p -= 2;
    std::memcpy(p, kDigitPairs.data() + 2 * pair, 2);
    return p;
}

}  // namespace

char* WriteFixedPoint(char* end, uint64_t magnitude, int decimals, bool grouped) {
    decimals = std::clamp(decimals, 0, 18);
    char* p = end;
    // The decimals are the magnitude's last digits: peeled off by tens, never divided by a
    // power of ten that the compiler cannot turn into a multiplication.
    uint64_t whole = magnitude;
    if (decimals > 0) {
        for (int i = 0; i < decimals; ++i, whole /= 10) *--p = static_cast<char>('0' + whole % 10);
        *--p = '.';
    }
    if (grouped) {
        for (; whole >= 1000; whole /= 1000) {
            const unsigned group = static_cast<unsigned>(whole % 1000);
            p = WritePair(p, group % 100);
            *--p = static_cast<char>('0' + group / 100);
            *--p = ',';
        }
    } else {
        for (; whole >= 100; whole /= 100) p = WritePair(p, static_cast<unsigned>(whole % 100));
    }
    // The leading one to three digits, without leading zeros.
    const unsigned lead = static_cast<unsigned>(whole);
    if (lead >= 100) {
        p = WritePair(p, lead % 100);
        *--p = static_cast<char>('0' + lead / 100);
    } else if (lead >= 10) {
        p = WritePair(p, lead);
    } else {
        *--p = static_cast<char>('0' + lead);
    }
    return p;
}

std::string ThousandsText(uint64_t value) {
    char buf[kFixedPointRoom];
    char* const end = buf + sizeof buf;
    char* p = WriteFixedPoint(end, value, 0, true);
    return std::string(p, end);
}

std::string SignedThousandsText(int64_t value) {
    return FixedPointText(value, 0);
}

std::string FixedPointText(int64_t value, int decimals) {
    const uint64_t u = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    char buf[kFixedPointRoom + 1];
    char* const end = buf + sizeof buf;
    char* p = WriteFixedPoint(end, u, decimals, true);
    if (value < 0) *--p = '-';
    return std::string(p, end);
}
