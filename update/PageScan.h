// The scanning steps every page reader shares. All of them are bounded by the body's length,
// whatever the body holds: a NUL byte is an ordinary byte, and nothing reads past the end.
// Positions are byte offsets into the body; kNoPos stands for "not found".
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pagescan {

constexpr size_t kNoPos = static_cast<size_t>(-1);

// The longest value a page cell may hold: it must end at a '<' within this many bytes.
constexpr size_t kMaxValueBytes = 16;

// The position just after the first match of text in body at or after start, or kNoPos.
// ASCII letters match either case; every other byte (also the bytes of UTF-8 characters)
// only itself. An empty text matches at start.
size_t FindText(std::string_view body, size_t start, std::string_view text);

// The position after the next '>' from pos; kNoPos when a '<' or the end comes first, or pos
// is kNoPos or past the end.
size_t SkipTagEnd(std::string_view body, size_t pos);

// The value starting at pos: the bytes up to the next '<', which must come within
// kMaxValueBytes + 1 bytes and before the end. False when it does not (a missing value).
bool ReadValue(std::string_view body, size_t pos, std::string_view& value);

// The suffix of the stock's market that follows its web code in a page path (".t", ".o", ...);
// empty for markets without one. The code "1001" always takes ".o".
std::string_view MarketSuffix(int market, std::string_view code);

// A symbol or code for a URL path: letters, digits and ".-_" as they are, an escape already
// present ("%5E") kept, every other byte as %XX ('^' becomes "%5E").
std::string PathSegment(std::string_view symbol);

}  // namespace pagescan
