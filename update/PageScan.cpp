#include "update/PageScan.h"

#include <algorithm>
#include <cstring>

namespace pagescan {

namespace {

unsigned char FoldAscii(unsigned char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}

bool IsHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// A rough rank of how often a byte turns up in the markup of a page (lower: rarer). A search
// looks for its pattern's rarest byte with memchr, so it stops at few candidates.
int ByteRank(unsigned char c) {
    if (c >= 'a' && c <= 'z') return c == 'j' || c == 'q' || c == 'x' || c == 'z' ? 5 : 7;
    if (c >= '0' && c <= '9') return 2;
    switch (c) {
        case '<':
        case '>':
        case '"':
        case '=':
        case ' ':
        case '/':
        case '\n':
        case '\r':
        case '\t':
            return 8;
        case '-':
        case ':':
        case '.':
        case ',':
            return 3;
        case '_':  // class names are full of them
            return 4;
    }
    if (c == 0xE3) return 6;  // the lead byte of kana
    if (c >= 0x80 && c <= 0xBF) return 5;
    if (c >= 0xC0) return 4;
    return 0;  // other punctuation and control bytes
}

}  // namespace

size_t FindText(std::string_view body, size_t start, std::string_view text) {
    if (start > body.size()) return kNoPos;
    if (text.empty()) return start;
    if (text.size() > body.size() - start) return kNoPos;
    // The anchor: the pattern's rarest byte (folded), looked for in both cases when a letter.
    // Each case's next hit is kept until it is passed, so the scan stays linear.
    size_t k = 0;
    for (size_t j = 1; j < text.size(); ++j) {
        if (ByteRank(FoldAscii(static_cast<unsigned char>(text[j]))) <
            ByteRank(FoldAscii(static_cast<unsigned char>(text[k])))) {
            k = j;
        }
    }
    const unsigned char anchor = FoldAscii(static_cast<unsigned char>(text[k]));
    const bool letter = anchor >= 'a' && anchor <= 'z';
    const char cases[2] = {static_cast<char>(anchor),
                           static_cast<char>(letter ? anchor - ('a' - 'A') : anchor)};
    const size_t last = body.size() - text.size();  // the last place a match may start
    size_t next[2] = {0, kNoPos};
    bool valid[2] = {false, !letter};  // a non-letter has one case only
    size_t i = start;                  // the first place a match may still start
    while (i <= last) {
        for (int c = 0; c < 2; ++c) {
            if (valid[c] && (next[c] == kNoPos || next[c] >= i + k)) continue;
            const void* hit = std::memchr(body.data() + i + k, cases[c], last - i + 1);
            next[c] =
                hit ? static_cast<size_t>(static_cast<const char*>(hit) - body.data()) : kNoPos;
            valid[c] = true;
        }
        const size_t hit = std::min(next[0], next[1]);
        if (hit == kNoPos) return kNoPos;
        const size_t at = hit - k;
        size_t m = 0;
        while (m < text.size() && FoldAscii(static_cast<unsigned char>(body[at + m])) ==
                                      FoldAscii(static_cast<unsigned char>(text[m]))) {
            ++m;
        }
        if (m == text.size()) return at + text.size();
        i = at + 1;
    }
    return kNoPos;
}

size_t SkipTagEnd(std::string_view body, size_t pos) {
    if (pos >= body.size()) return kNoPos;
    for (size_t i = pos; i < body.size(); ++i) {
        if (body[i] == '>') return i + 1;
        if (body[i] == '<') return kNoPos;
    }
    return kNoPos;
}

bool ReadValue(std::string_view body, size_t pos, std::string_view& value) {
    if (pos >= body.size()) return false;
    const size_t room = std::min(body.size() - pos, kMaxValueBytes + 1);
    const void* lt = std::memchr(body.data() + pos, '<', room);
    if (!lt) return false;
    value = body.substr(pos, static_cast<const char*>(lt) - (body.data() + pos));
    return true;
}

std::string_view MarketSuffix(int market, std::string_view code) {
    if (code == "1001") return ".o";
    static constexpr const char* kSuffix[] = {"",   ".t", ".t", ".o", ".o", ".t", ".n", ".n",
                                              ".t", ".j", ".t", ".f", ".s", "",   "",   ""};
    if (market < 0 || market >= static_cast<int>(sizeof kSuffix / sizeof kSuffix[0])) return "";
    return kSuffix[market];
}

std::string PathSegment(std::string_view symbol) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(symbol.size() + 4);
    for (size_t i = 0; i < symbol.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(symbol[i]);
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                           (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_';
        const bool escape =
            c == '%' && i + 2 < symbol.size() && IsHex(symbol[i + 1]) && IsHex(symbol[i + 2]);
        if (plain || escape) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
        }
    }
    return out;
}

}  // namespace pagescan
