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

}  // namespace

size_t FindText(std::string_view body, size_t start, std::string_view text) {
    if (start > body.size()) return kNoPos;
    if (text.empty()) return start;
    if (text.size() > body.size() - start) return kNoPos;
    // memchr finds the candidates for the first byte; a letter is looked for in both cases,
    // each case's next hit kept until it is passed, so the scan stays linear.
    const unsigned char first = FoldAscii(static_cast<unsigned char>(text[0]));
    const bool letter = first >= 'a' && first <= 'z';
    const char cases[2] = {static_cast<char>(first),
                           static_cast<char>(letter ? first - ('a' - 'A') : first)};
    const size_t last = body.size() - text.size();  // the last place a match may start
    size_t next[2] = {0, 0};
    bool valid[2] = {false, !letter};  // a non-letter has one case only
    size_t i = start;
    while (i <= last) {
        for (int c = 0; c < 2; ++c) {
            if (c == 1 && !letter) continue;
            if (valid[c] && next[c] >= i) continue;
            const void* hit = std::memchr(body.data() + i, cases[c], last - i + 1);
            next[c] =
                hit ? static_cast<size_t>(static_cast<const char*>(hit) - body.data()) : kNoPos;
            valid[c] = true;
        }
        const size_t at = letter ? std::min(next[0], next[1]) : next[0];
        if (at == kNoPos) return kNoPos;
        size_t k = 1;
        while (k < text.size() && FoldAscii(static_cast<unsigned char>(body[at + k])) ==
                                      FoldAscii(static_cast<unsigned char>(text[k]))) {
            ++k;
        }
        if (k == text.size()) return at + text.size();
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
