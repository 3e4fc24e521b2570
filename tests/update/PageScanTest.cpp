#include <gtest/gtest.h>

#include <cctype>
#include <random>
#include <string>

#include "update/PageScan.h"

namespace {

using pagescan::kNoPos;

size_t NaiveFind(std::string_view body, size_t start, std::string_view text) {
    auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    for (size_t i = start; i + text.size() <= body.size(); ++i) {
        size_t k = 0;
        while (k < text.size() && fold(body[i + k]) == fold(text[k])) ++k;
        if (k == text.size()) return i + text.size();
    }
    return kNoPos;
}

TEST(PageScan, FindTextFoldsAsciiOnlyAndStaysInTheBody) {
    using namespace std::string_literals;
    struct Case {
        std::string body, text;
        size_t start, found;
    } const cases[] = {
        {"<TIME>9:05", "<time>", 0, 6},
        {"ａｂｃ", "ＡＢＣ", 0, kNoPos},  // full-width letters do not fold
        {"x\0<time>"s, "<time>", 0, 8},   // a NUL is an ordinary byte
        {"<time", "<time>", 0, kNoPos},   // a match may not run past the end
        {"abcabc", "abc", 1, 6},
        {"abc", "abc", 4, kNoPos},  // a start past the end
        {"abc", "", 2, 2},
        {"会社サイト", "会社サイト", 0, 15},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pagescan::FindText(c.body, c.start, c.text), c.found) << c.text;
    }
    // Against a plain search over random bodies of a small alphabet.
    std::mt19937 rng(7);
    const char alphabet[] = "aAbB_<>\"1-\xE3";
    for (int i = 0; i < 20000; ++i) {
        std::string body(rng() % 40, ' '), text(1 + rng() % 4, ' ');
        for (char& c : body) c = alphabet[rng() % (sizeof alphabet - 1)];
        for (char& c : text) c = alphabet[rng() % (sizeof alphabet - 1)];
        const size_t start = rng() % (body.size() + 2);
        ASSERT_EQ(pagescan::FindText(body, start, text), NaiveFind(body, start, text))
            << body << " / " << text << " from " << start;
    }
}

// Each vector width this machine has against a plain search, over bodies long enough for
// every width's steps and its tail, with the match at every place: the first candidate, a
// step's last lane, past the last full step, and a near miss in the lane before.
TEST(PageScan, EveryScanKernelFindsWhatAPlainSearchFinds) {
    using pagescan::ScanKernel;
    std::mt19937 rng(11);
    const char alphabet[] = "aAbBsS_<>\"19-\xE3\x80";
    for (ScanKernel kernel :
         {ScanKernel::Portable, ScanKernel::Sse2, ScanKernel::Avx2, ScanKernel::Avx512}) {
        if (!pagescan::HasScanKernel(kernel)) continue;
        for (int i = 0; i < 20000; ++i) {
            std::string body(rng() % 400, ' '), text(1 + rng() % 12, ' ');
            for (char& c : body) c = alphabet[rng() % (sizeof alphabet - 1)];
            for (char& c : text) c = alphabet[rng() % (sizeof alphabet - 1)];
            if (rng() % 2 && text.size() <= body.size()) {
                // Planted, with its letters' case flipped at random.
                std::string planted = text;
                for (char& c : planted) {
                    if (std::isalpha(static_cast<unsigned char>(c)) && rng() % 2) c ^= 0x20;
                }
                body.replace(rng() % (body.size() - text.size() + 1), text.size(), planted);
            }
            const size_t start = rng() % (body.size() + 2);
            const pagescan::Needle needle(text);
            ASSERT_EQ(pagescan::FindTextWith(kernel, body, start, needle),
                      NaiveFind(body, start, text))
                << static_cast<int>(kernel) << ": " << body << " / " << text << " from " << start;
        }
    }
}

TEST(PageScan, TagEndsValuesSuffixesAndPathSegments) {
    EXPECT_EQ(pagescan::SkipTagEnd("a\">12<", 0), 3u);
    EXPECT_EQ(pagescan::SkipTagEnd("a<b>", 0), kNoPos);
    EXPECT_EQ(pagescan::SkipTagEnd("ab", 0), kNoPos);
    EXPECT_EQ(pagescan::SkipTagEnd("a>", kNoPos), kNoPos);

    std::string_view value;
    EXPECT_TRUE(pagescan::ReadValue("1234567890123456<", 0, value));
    EXPECT_EQ(value, "1234567890123456");
    EXPECT_FALSE(pagescan::ReadValue("12345678901234567<", 0, value));
    EXPECT_FALSE(pagescan::ReadValue("123", 0, value));  // no '<' before the end
    EXPECT_FALSE(pagescan::ReadValue("<", 1, value));

    EXPECT_EQ(pagescan::MarketSuffix(1, "7203"), ".t");
    EXPECT_EQ(pagescan::MarketSuffix(0, "1001"), ".o");
    EXPECT_EQ(pagescan::MarketSuffix(12, "7203"), ".s");
    EXPECT_EQ(pagescan::MarketSuffix(14, "1200"), "");
    EXPECT_EQ(pagescan::MarketSuffix(99, "7203"), "");

    EXPECT_EQ(pagescan::PathSegment("^DJI"), "%5EDJI");
    EXPECT_EQ(pagescan::PathSegment("%5EDJI"), "%5EDJI");
    EXPECT_EQ(pagescan::PathSegment("000001.SS"), "000001.SS");
    EXPECT_EQ(pagescan::PathSegment("a/../b?c"), "a%2F..%2Fb%3Fc");
    EXPECT_EQ(pagescan::PathSegment("%"), "%25");
}

}  // namespace
