#include "update/MakerFiles.h"

#include <algorithm>
#include <climits>

#include "data/common/Helpers.h"
#include "update/PageScan.h"

namespace pageparse {

using pagescan::FindText;
using pagescan::kNoPos;

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The leading decimal integer of a field, as the C library's integer conversion reads it
// (blanks, a sign, digits), held at the limits of int.
int LeadingInt(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && IsCSpace(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    int64_t value = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        if (value <= int64_t{INT_MAX} + 1) value = value * 10 + (text[i] - '0');
    }
    return ClampToInt(negative ? -value : value);
}

}  // namespace

namespace {

std::string UpperAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// Reads the line's values from pos, just after its "[code]".
bool ReadFundamentalsLine(std::string_view body, size_t pos, FundamentalsLine& line);

}  // namespace

bool ParseFundamentalsLine(std::string_view body, std::string_view code, FundamentalsLine& line) {
    line = FundamentalsLine{};
    const std::string key = "[" + std::string(code) + "]";
    const size_t pos = FindText(body, 0, key);
    if (pos == kNoPos) return false;
    return ReadFundamentalsLine(body, pos, line);
}

FundamentalsIndex::FundamentalsIndex(std::string_view body) : body_(body) {
    // Every "[" starts a key that a look-up might match: the earliest start of each key wins,
    // as the scan from the body's start finds it.
    for (size_t open = body.find('['); open != std::string_view::npos;
         open = body.find('[', open + 1)) {
        const size_t limit = std::min(body.size(), open + 1 + kMaxKey + 1);
        size_t close = open + 1;
        while (close < limit && body[close] != ']') ++close;
        if (close >= limit) continue;
        after_.try_emplace(UpperAscii(body.substr(open + 1, close - open - 1)), close + 1);
    }
}

bool FundamentalsIndex::Find(std::string_view code, FundamentalsLine& line) const {
    if (code.size() > kMaxKey || code.find(']') != std::string_view::npos)
        return ParseFundamentalsLine(body_, code, line);
    line = FundamentalsLine{};
    const auto it = after_.find(UpperAscii(code));
    return it != after_.end() && ReadFundamentalsLine(body_, it->second, line);
}

namespace {

bool ReadFundamentalsLine(std::string_view body, size_t pos, FundamentalsLine& line) {
    for (int field = 0; field < FundamentalsLine::kValues; ++field) {
        const bool last = field == FundamentalsLine::kValues - 1;
        // A value ends at its comma, the last at its line feed (commas in it are thousands
        // separators); a line feed met first ends the line. A last value without its line feed
        // may be cut inside its number (a body cut short) and is not read.
        size_t end = pos;
        const size_t limit = std::min(body.size(), pos + FundamentalsLine::kMaxValueBytes + 1);
        while (end < limit && (last || body[end] != ',') && body[end] != '\n') ++end;
        const bool ends = end < limit && body[end] == (last ? '\n' : ',');
        if (!ends) break;
        const std::string_view value = body.substr(pos, end - pos);
        switch (field) {
            case 0:
                line.forecastBits = LeadingInt(value);
                break;
            case 1:
                line.equityRatio = LeadingInt(value);
                break;
            case 2:
                line.bps = LeadingInt(value);
                break;
            case 3:
                line.eps = LeadingInt(value);
                break;
            case 4:
                line.dividend = LeadingInt(value);
                break;
            case 5:
                line.closingMonth = LeadingInt(value);
                break;
            case 6:
                line.tradingUnit = LeadingInt(value);
                break;
            case 7:
                line.shares = static_cast<int64_t>(ParseDigits64(value) & INT64_MAX);
                break;
        }
        line.count = field + 1;
        pos = end + 1;
    }
    return true;
}

}  // namespace

int ParseVersionNumber(std::string_view body) {
    if (body.empty() || !IsDigit(body[0])) return 0;
    int64_t value = 0;
    for (size_t i = 0; i < body.size() && IsDigit(body[i]); ++i) {
        value = value * 10 + (body[i] - '0');
        if (value > INT_MAX) return INT_MAX;
    }
    return static_cast<int>(value);
}

std::optional<std::string> FindHomePageUrl(std::string_view body) {
    size_t pos = FindText(body, 0, "会社サイト");
    if (pos != kNoPos) pos = FindText(body, pos, "href=\"");
    if (pos == kNoPos) return std::nullopt;
    size_t end = pos;
    while (end < body.size() && body[end] != '"' && body[end] != ' ') ++end;
    if (end >= body.size() || end - pos > kMaxHomePageUrl) return std::nullopt;
    const std::string_view url = body.substr(pos, end - pos);
    for (char c : url) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) return std::nullopt;
    }
    size_t rest = kNoPos;
    if (FindText(url, 0, "http://") == 7) rest = 7;
    if (FindText(url, 0, "https://") == 8) rest = 8;
    // An absolute address: the scheme, then a host.
    if (rest == kNoPos || rest >= url.size() || url[rest] == '/') return std::nullopt;
    return std::string(url);
}

}  // namespace pageparse
