// Readers of the files on the maker's server and of the company-information page: one stock's
// line of the fundamentals file, the latest version number, and the company's home-page
// address. Pure functions over the fetched body; none reads past its end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace pageparse {

// One stock's line of the fundamentals file: "[code]" followed by eight values separated by
// commas, the last (which may hold thousands separators) ending at the line's line feed.
struct FundamentalsLine {
    static constexpr size_t kMaxValueBytes = 32;
    static constexpr int kValues = 8;
    // The values read, in field order; fewer than kValues when one did not end within
    // kMaxValueBytes (or the line ended early): those read still count.
    int count = 0;
    int forecastBits = 0;
    int equityRatio = 0;   // tenths of a percent
    int bps = 0;           // hundredths of a yen
    int eps = 0;           // hundredths of a yen
    int dividend = 0;      // hundredths of a yen
    int closingMonth = 0;  // 1-12
    int tradingUnit = 0;   // shares
    int64_t shares = 0;    // every digit of the field
};

// Looks up "[code]" (ASCII letters in either case) from the start of the body; false when the
// file has no line for the code.
bool ParseFundamentalsLine(std::string_view body, std::string_view code, FundamentalsLine& line);

// The same look-up for every stock of an update, over one body read once: the first "[key]"
// of each key, found as ParseFundamentalsLine finds it. The body must outlive the index.
class FundamentalsIndex {
public:
    explicit FundamentalsIndex(std::string_view body);
    bool Find(std::string_view code, FundamentalsLine& line) const;

private:
    static constexpr size_t kMaxKey = 32;  // longer codes are looked up by a scan
    std::string_view body_;
    std::unordered_map<std::string, size_t> after_;  // key, ASCII upper case -> after its "]"
};

// The decimal number at the start of the version file, read whole whether or not a line feed
// follows; 0 when the body does not start with a digit. A number beyond int reads INT_MAX.
int ParseVersionNumber(std::string_view body);

// The longest home-page address taken, in bytes.
constexpr size_t kMaxHomePageUrl = 2047;

// The address of the link after the page's "会社サイト" label: from `href="` to the next
// double quote or blank. Empty when the label or the link is missing, the address runs to the
// end of the body or past kMaxHomePageUrl, or it is not an absolute http or https address free
// of control characters: only such an address is ever handed to a browser.
std::optional<std::string> FindHomePageUrl(std::string_view body);

}  // namespace pageparse
