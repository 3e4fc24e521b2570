// The scanning steps every page reader shares. All of them are bounded by the body's length,
// whatever the body holds: a NUL byte is an ordinary byte, and nothing reads past the end.
// Positions are byte offsets into the body; kNoPos stands for "not found".
//
// A search runs over the whole of a page of some 200 KB for a marker that sits in a few
// hundred bytes of it, so it looks at two bytes of the marker at a time across a vector of
// positions, and compares the whole marker only where both match.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pagescan {

constexpr size_t kNoPos = static_cast<size_t>(-1);

// The longest value a page cell may hold: it must end at a '<' within this many bytes.
constexpr size_t kMaxValueBytes = 16;

namespace detail {

constexpr unsigned char FoldAscii(unsigned char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}

// A rough rank of how often a (folded) byte turns up in the markup of a page, in about tenths
// of a percent; lower is rarer. Letters go by English text, which the markup's names are made
// of; the markup's own punctuation and the bytes of kana come often, digits less so.
constexpr int ByteRank(unsigned char c) {
    constexpr int kLetter[26] = {82, 15, 28, 43, 127, 22, 20, 61, 70, 2,  8, 40, 24,
                                 67, 75, 19, 1,  60,  63, 91, 28, 10, 24, 2, 20, 1};
    if (c >= 'a' && c <= 'z') return kLetter[c - 'a'];
    if (c >= '0' && c <= '9') return 10;
    switch (c) {
        case '<':
        case '>':
        case '"':
        case '=':
        case ' ':
        case '/':
            return 80;
        case '\n':
        case '\r':
        case '\t':
        case '-':  // class and attribute names are full of these two
        case '_':
            return 30;
        case '.':
            return 20;
        case ':':
        case ',':
            return 12;
    }
    if (c == 0xE3) return 40;  // the lead byte of kana
    if (c >= 0x80 && c <= 0xBF) return 30;
    if (c >= 0xC0) return 20;
    return 3;  // other punctuation and control bytes
}

}  // namespace detail

// A search text prepared once: the text and the two of its bytes a scan looks for first (the
// rarest by the rank above, a byte differing from the first where the text has one). The text
// is viewed, not copied: it must outlive the needle.
class Needle {
public:
    constexpr explicit Needle(std::string_view text) : text_(text) {
        using detail::ByteRank;
        using detail::FoldAscii;
        if (text.empty()) return;
        auto rank = [&](size_t i) { return ByteRank(FoldAscii(Byte(i))); };
        for (size_t j = 1; j < text.size(); ++j) {
            if (rank(j) < rank(first_)) first_ = j;
        }
        // The second anchor: a byte equal to the first filters little, so it ranks lower.
        auto rank2 = [&](size_t i) {
            return rank(i) + (FoldAscii(Byte(i)) == FoldAscii(Byte(first_)) ? 100 : 0);
        };
        second_ = first_;
        for (size_t j = 0; j < text.size(); ++j) {
            if (j != first_ && (second_ == first_ || rank2(j) < rank2(second_))) second_ = j;
        }
        auto letter = [&](size_t i) {
            const unsigned char c = FoldAscii(Byte(i));
            return c >= 'a' && c <= 'z';
        };
        foldMask_ = (letter(first_) ? 2 : 0) | (letter(second_) ? 1 : 0);
        firstByte_ = FoldAscii(Byte(first_));
        secondByte_ = FoldAscii(Byte(second_));
    }

    std::string_view Text() const { return text_; }
    // Offsets of the two anchor bytes in the text (equal for a text of one byte).
    size_t First() const { return first_; }
    size_t Second() const { return second_; }
    // The anchor bytes, letters in lower case.
    unsigned char FirstByte() const { return firstByte_; }
    unsigned char SecondByte() const { return secondByte_; }
    // Which anchors are letters, matched in either case: 2 the first, 1 the second.
    int FoldMask() const { return foldMask_; }

private:
    constexpr unsigned char Byte(size_t i) const { return static_cast<unsigned char>(text_[i]); }

    std::string_view text_;
    size_t first_ = 0;
    size_t second_ = 0;
    int foldMask_ = 0;
    unsigned char firstByte_ = 0;
    unsigned char secondByte_ = 0;
};

// The position just after the first match of text in body at or after start, or kNoPos.
// ASCII letters match either case; every other byte (also the bytes of UTF-8 characters)
// only itself. An empty text matches at start.
size_t FindText(std::string_view body, size_t start, std::string_view text);
inline size_t FindText(std::string_view body, size_t start, const Needle& text);

// The ways FindText may scan: a test runs each one this machine has against the others.
enum class ScanKernel { Portable, Sse2, Avx2, Avx512 };
bool HasScanKernel(ScanKernel kernel);
size_t FindTextWith(ScanKernel kernel, std::string_view body, size_t start, const Needle& text);

namespace detail {

// A scan of the candidate starts from i to last (the text fits at each): the first match's
// start, or kNoPos.
using ScanFn = size_t (*)(const char* data, size_t i, size_t last, const Needle& text);
// The widest scans this machine runs, one for each Needle::FoldMask.
const ScanFn* BestKernels();

inline size_t Scan(const ScanFn* kernels, std::string_view body, size_t start, const Needle& text) {
    const size_t at =
        kernels[text.FoldMask()](body.data(), start, body.size() - text.Text().size(), text);
    return at == kNoPos ? kNoPos : at + text.Text().size();
}

}  // namespace detail

// Inline: the readers search a row's values a few dozen bytes apart, where a call's cost shows.
inline size_t FindText(std::string_view body, size_t start, const Needle& text) {
    if (start > body.size()) return kNoPos;
    if (text.Text().empty()) return start;
    if (text.Text().size() > body.size() - start) return kNoPos;
    static const detail::ScanFn* const kKernels = detail::BestKernels();
    return detail::Scan(kKernels, body, start, text);
}

// The position after the next '>' from pos; kNoPos when a '<' or the end comes first, or pos
// is kNoPos or past the end.
size_t SkipTagEnd(std::string_view body, size_t pos);

// The value starting at pos: the bytes up to the next '<', which must come within
// kMaxValueBytes + 1 bytes and before the end. False when it does not (a missing value).
inline bool ReadValue(std::string_view body, size_t pos, std::string_view& value) {
    if (pos >= body.size()) return false;
    const size_t room =
        body.size() - pos < kMaxValueBytes + 1 ? body.size() - pos : kMaxValueBytes + 1;
    for (size_t i = 0; i < room; ++i) {
        if (body[pos + i] == '<') {
            value = body.substr(pos, i);
            return true;
        }
    }
    return false;
}

// The suffix of the stock's market that follows its web code in a page path (".t", ".o", ...);
// empty for markets without one. The code "1001" always takes ".o".
std::string_view MarketSuffix(int market, std::string_view code);

// A symbol or code for a URL path: letters, digits and ".-_" as they are, an escape already
// present ("%5E") kept, every other byte as %XX ('^' becomes "%5E").
std::string PathSegment(std::string_view symbol);

}  // namespace pagescan
