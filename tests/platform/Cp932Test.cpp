#include <gtest/gtest.h>
#include <iconv.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/Cp932.h"

namespace {

// The system converter's own answer for the whole text, the reference of the decoder.
std::optional<std::string> IconvDecode(const std::string& bytes) {
    iconv_t cd = iconv_open("UTF-8", "CP932");
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    std::string out(bytes.size() * 4 + 4, '\0');
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size();
    char* o = out.data();
    size_t outLeft = out.size();
    const bool ok = iconv(cd, &in, &inLeft, &o, &outLeft) != static_cast<size_t>(-1);
    iconv_close(cd);
    if (!ok) return std::nullopt;
    out.resize(out.size() - outLeft);
    return out;
}

std::string Hex(const std::string& s) {
    static const char* digits = "0123456789ABCDEF";
    std::string h;
    for (unsigned char c : s) {
        if (!h.empty()) h += ' ';
        h += digits[c >> 4];
        h += digits[c & 15];
    }
    return h;
}

}  // namespace

TEST(Cp932, EncodesTheCodePageSpecificCharacters) {
    struct Case {
        const char* utf8;
        const char* cp932hex;
    } cases[] = {
        {"7203 ABC", "37 32 30 33 20 41 42 43"},
        {"\\~", "5C 7E"},         // stay ASCII, not yen sign and overline
        {"～", "81 60"},          // U+FF5E full-width tilde
        {"〜", "81 60"},          // U+301C wave dash, as text from other systems writes it
        {"－", "81 7C"},          // U+FF0D full-width hyphen-minus
        {"①", "87 40"},           // NEC special characters
        {"髙", "FB FC"},          // IBM extension
        {"ｱｲｳﾞ", "B1 B2 B3 DE"},  // half-width katakana take one byte each
        {"トヨタ自動車", "83 67 83 88 83 5E 8E A9 93 AE 8E D4"},
        {"表示", "95 5C 8E A6"},  // a trail byte 0x5C is part of the character
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Hex(plat::Utf8ToCp932(c.utf8)), c.cp932hex) << c.utf8;
        EXPECT_EQ(plat::Cp932Length(c.utf8), plat::Utf8ToCp932(c.utf8).size()) << c.utf8;
    }
}

TEST(Cp932, UnmappableCharactersAndStrayBytesBecomeQuestionMarks) {
    EXPECT_EQ(plat::Utf8ToCp932("A😀B"), "A?B");  // one "?" per character
    EXPECT_EQ(plat::Utf8ToCp932("한국"), "??");
    EXPECT_EQ(plat::Utf8ToCp932("a\xFF"
                                "b"),
              "a?b");                                          // not UTF-8 at all
    EXPECT_EQ(plat::Utf8ToCp932("株\xE3\x81"), "\x8A\x94??");  // cut-off character at the end
    EXPECT_EQ(plat::Cp932Length("A😀B"), 3u);
}

// The system's converter drops some characters without an error (the tag characters); each
// must still be written as "?", and the length and the cut must count it so.
TEST(Cp932, NoCharacterIsDroppedSilently) {
    struct Case {
        const char* name;
        std::string utf8;
        std::string cp932;
    } cases[] = {
        {"tag character", "a\U000E0001b", "a?b"},
        {"first and last tag", "\U000E0000\U000E007F", "??"},
        {"flag of tag characters",
         "🏴\U000E0067\U000E0062\U000E0065\U000E006E\U000E0067\U000E007F", "???????"},
        {"ideographic variation selector", "葛\U000E0100", "\x8A\x8B?"},
        {"variation selector 16", "\u2764\uFE0F", "??"},
        {"zero width joiner", "a\u200Db", "a?b"},
        {"byte order mark", "\uFEFFx", "?x"},
        {"kanji beyond the BMP", "\U00020BB7野家", "?\x96\xEC\x89\xC6"},
        {"last code point", "\U0010FFFF", "?"},
        {"tag then a cut-off character", "\U000E0001\xE6\xA0", "???"},
    };
    for (const auto& c : cases) {
        const std::string cp = plat::Utf8ToCp932(c.utf8);
        EXPECT_EQ(Hex(cp), Hex(c.cp932)) << c.name;
        EXPECT_EQ(plat::Cp932Length(c.utf8), c.cp932.size()) << c.name;
        EXPECT_EQ(plat::Cp932Cut(c.utf8, c.cp932.size()), c.utf8) << c.name;
        const std::string shorter = plat::Cp932Cut(c.utf8, c.cp932.size() - 1);
        EXPECT_LT(shorter.size(), c.utf8.size()) << c.name;
        EXPECT_EQ(plat::Utf8ToCp932(shorter), cp.substr(0, plat::Cp932Length(shorter))) << c.name;
    }
    EXPECT_EQ(plat::Cp932Cut("\U000E0001\U000E0002abc", 2), "\U000E0001\U000E0002");

    // Every code point has a written form of at least one byte.
    std::string dropped;
    for (uint32_t cp = 1; cp <= 0x10FFFF; ++cp) {
        if (cp >= 0xD800 && cp <= 0xDFFF) continue;
        std::string ch;
        if (cp < 0x80) {
            ch = {char(cp)};
        } else if (cp < 0x800) {
            ch = {char(0xC0 | cp >> 6), char(0x80 | (cp & 0x3F))};
        } else if (cp < 0x10000) {
            ch = {char(0xE0 | cp >> 12), char(0x80 | (cp >> 6 & 0x3F)), char(0x80 | (cp & 0x3F))};
        } else {
            ch = {char(0xF0 | cp >> 18), char(0x80 | (cp >> 12 & 0x3F)),
                  char(0x80 | (cp >> 6 & 0x3F)), char(0x80 | (cp & 0x3F))};
        }
        if (plat::Utf8ToCp932(ch).empty() && dropped.size() < 64) dropped += Hex(ch) + "; ";
    }
    EXPECT_EQ(dropped, "");
}

TEST(Cp932, DecodesAndRejectsMalformedInput) {
    EXPECT_EQ(plat::Cp932ToUtf8("\x83\x67\x83\x88\x83\x5E\x81\x60\x87\x40\xFB\xFC\xB1\x5C\x7E"),
              "トヨタ～①髙ｱ\\~");
    EXPECT_EQ(plat::Cp932ToUtf8(""), "");
    EXPECT_EQ(plat::Cp932ToUtf8(std::string("a\0b", 3)), std::string("a\0b", 3));
    // A lead byte without its trail, a byte CP932 does not assign, an unassigned pair.
    for (const char* bad : {"abc\x83", "\x80", "x\xA0y", "\x85\x40"}) {
        EXPECT_EQ(plat::Cp932ToUtf8(bad), std::nullopt) << Hex(bad);
    }
    // Long text round-trips through the converter's internal buffers.
    std::string longText;
    for (int i = 0; i < 2000; ++i) longText += "株式会社ｱ①～A";
    const std::string cp = plat::Utf8ToCp932(longText);
    EXPECT_EQ(cp.size(), 2000u * 14);
    EXPECT_EQ(plat::Cp932ToUtf8(cp), longText);
}

// The decoder and the check answer as the system converter does for the whole text: every
// byte and every pair of bytes, longer runs where a character's end decides (a lead byte
// before another lead byte, a pair cut at the end, ASCII between), and random runs of the
// bytes that matter.
TEST(Cp932, DecoderAndCheckAgreeWithTheConverterOnEveryByteAndPair) {
    std::string disagree;
    const auto check = [&](const std::string& bytes) {
        const std::optional<std::string> expected = IconvDecode(bytes);
        if ((plat::Cp932ToUtf8(bytes) != expected ||
             plat::IsCp932(bytes) != expected.has_value()) &&
            disagree.size() < 200)
            disagree += Hex(bytes) + "; ";
    };
    for (int a = 0; a < 256; ++a) {
        check(std::string(1, char(a)));
        for (int b = 0; b < 256; ++b) check(std::string{char(a), char(b)});
    }
    for (const char* run : {"\x83\x83\x67", "\x83\x67\x83",
                            "A\x83\x67"
                            "B",
                            "\xB1\x83\x40\xB1", "\x81\x81\x81\x81", "\x83\x67\x0A\x83\x67",
                            "\x83\x0A\x67", "\x85\x40\x83\x67", "\xFC\x4B\xFC\x4C"}) {
        check(run);
    }
    check(std::string("\x83\x67\0\x83\x67", 5));
    // Runs of lead bytes, trails, single-byte kana, unassigned bytes and ASCII, in any order.
    const unsigned char pool[] = {0x81, 0x82, 0x83, 0x87, 0x88, 0x9F, 0xE0, 0xEA, 0xED, 0xF0,
                                  0xFA, 0xFC, 0x40, 0x5C, 0x7E, 0x7F, 0x80, 0xA0, 0xA1, 0xB1,
                                  0xDF, 0xFD, 0xFF, 0x00, 0x0A, 0x41, 0x9E, 0xE5, 0x9A, 0x8F};
    std::mt19937 random(932);
    for (int i = 0; i < 20000; ++i) {
        std::string run(1 + random() % 12, '\0');
        for (char& c : run) c = static_cast<char>(pool[random() % sizeof pool]);
        check(run);
    }
    // Mostly ASCII with characters between (ASCII is taken a word at a time), and lengths either
    // side of 256 bytes, where a text is no longer decoded on the stack.
    for (int i = 0; i < 3000; ++i) {
        std::string run(1 + random() % 300, 'a');
        for (char& c : run)
            if (random() % 6 == 0) c = static_cast<char>(pool[random() % sizeof pool]);
        check(run);
    }
    for (size_t n : {255u, 256u, 257u, 258u}) {
        check(std::string(n - 2, 'a') + "\x83\x67");
        check(std::string(n - 1, 'a') + "\x83");
    }
    EXPECT_EQ(disagree, "");
}

TEST(Cp932, DecoderAndCheckAgreeOnSeveralThreadsAtOnce) {
    // Threads that meet the same pairs for the first time at once, checking and decoding.
    std::vector<std::thread> threads;
    std::vector<int> failures(4, 0);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t, &failures] {
            for (int lead = 0xE0 + t % 2; lead <= 0xFC; ++lead) {
                for (int trail = 0; trail < 256; ++trail) {
                    const std::string bytes{char(lead), char(trail)};
                    const std::optional<std::string> expected = IconvDecode(bytes);
                    const bool agrees = t < 2 ? plat::IsCp932(bytes) == expected.has_value()
                                              : plat::Cp932ToUtf8(bytes) == expected;
                    if (!agrees) ++failures[t];
                }
            }
        });
    }
    for (auto& th : threads) th.join();
    EXPECT_EQ(failures, (std::vector<int>{0, 0, 0, 0}));
}

TEST(Cp932, CutKeepsWholeCharactersWithinTheByteLimit) {
    struct Case {
        const char* text;
        size_t max;
        const char* expect;
    } cases[] = {
        {"ABCDEFG", 3, "ABC"},
        {"ABC", 10, "ABC"},
        {"ABC", 0, ""},
        {"株式会社", 5, "株式"},
        {"株式会社", 6, "株式会"},
        {"株式会社", 8, "株式会社"},
        {"Aｱ株", 2, "Aｱ"},
        {"Aｱ株", 3, "Aｱ"},
        {"Aｱ株", 4, "Aｱ株"},
        {"😀😀", 1, "😀"},
        {"", 5, ""},
        {"a\xFF"
         "b",
         2, "a\xFF"},
    };
    for (const auto& c : cases) {
        const std::string cut = plat::Cp932Cut(c.text, c.max);
        EXPECT_EQ(cut, c.expect) << c.text << " / " << c.max;
        EXPECT_LE(plat::Cp932Length(cut), c.max);
    }
}

// Whether a text fits a field answers as its length does, at every limit around the length:
// texts of one-byte and two-byte characters, characters written as "?" (unmappable, beyond
// U+FFFF, stray and cut-off bytes, overlong forms, surrogates) and mixes of them.
TEST(Cp932, FitsAnswersAsTheLengthDoes) {
    const std::string texts[] = {
        "",
        "ABC",
        "株式会社トヨタ自動車",
        "ｱｲｳﾞｴｵｶｷｸｹｺ",
        "Aｱ株",
        "한국어",
        "A😀B😀C",
        "\U000E0001\U000E0002abc",
        "a\xFF"
        "b\x80\x80",
        "株\xE3\x81",
        "\xC0\x80\xED\xA0\x80x",
        "1301 極洋マルハニチロ食品",
    };
    for (const std::string& t : texts) {
        const size_t length = plat::Cp932Length(t);
        for (size_t max = 0; max <= length + 2; ++max)
            EXPECT_EQ(plat::Cp932Fits(t, max), length <= max) << t << " / " << max;
    }
}

TEST(Cp932, CompareFollowsCp932ByteOrder) {
    // In Unicode katakana (U+30xx) sort before kanji (U+4Exx..) as well, but full-width
    // letters (U+FF21) sort after both; in CP932 they come before kana (0x8260).
    EXPECT_LT(plat::Cp932Compare("Ａ", "ア"), 0);
    EXPECT_GT(plat::Cp932Compare("ア", "Ａ"), 0);
    // Half-width katakana (0xB1) sort between the two ranges of lead bytes (0x81-0x9F and
    // 0xE0-0xFC).
    EXPECT_LT(plat::Cp932Compare("z", "ｱ"), 0);
    EXPECT_GT(plat::Cp932Compare("ｱ", "ア"), 0);
    EXPECT_LT(plat::Cp932Compare("ｱ", "髙"), 0);
    // Unsigned: a lead byte above 0x7F is greater than any ASCII byte.
    EXPECT_GT(plat::Cp932Compare("株", "~"), 0);
    // A shared prefix, a prefix of the other, equal texts, and unmappable equal to "?".
    EXPECT_LT(plat::Cp932Compare("トヨタ", "トヨタ自動車"), 0);
    EXPECT_GT(plat::Cp932Compare("トヨタ自動車", "トヨタ"), 0);
    EXPECT_LT(plat::Cp932Compare("トヨタ自", "トヨタ車"), 0);  // 8E A9 < 8E D4
    EXPECT_EQ(plat::Cp932Compare("日本", "日本"), 0);
    EXPECT_EQ(plat::Cp932Compare("A😀", "A😁"), 0);
    EXPECT_EQ(plat::Cp932Compare("", ""), 0);
    EXPECT_LT(plat::Cp932Compare("", "a"), 0);
    // "～" (U+FF5E, 81 60) sorts before "－" (U+FF0D, 81 7C) although U+FF0D < U+FF5E.
    EXPECT_LT(plat::Cp932Compare("x～", "x－"), 0);
    // A character the converter would drop still counts, as the "?" it is written as.
    EXPECT_GT(plat::Cp932Compare("a\U000E0001", "a"), 0);
    EXPECT_LT(plat::Cp932Compare("a\U000E0001b", "ab"), 0);  // "a?b" < "ab"
    EXPECT_EQ(plat::Cp932Compare("a\U000E0001", "a\U000E0002"), 0);
    EXPECT_EQ(plat::Cp932Compare("\U000E0001", "?"), 0);

    // Every pair of a mixed set agrees with comparing the converted forms, including texts
    // that are not UTF-8 (each stray byte becomes "?").
    std::vector<std::string> mixed = {
        "",  "a",  "?",  "a?",   "a\xFF",    "a\xE6\xA0", "株", "株式",    "株\xFF",
        "ｱ", "ｱA", "ア", "Ａ",   "～",       "－",        "😀",  "😀b",      "髙",
        "①", "~",  "\\", "\x7F", "株式会社", "株式会社ｱ", "z",  "\xC3\xA9"};
    // Characters the converter would drop.
    for (const char* s : {"a\U000E0001", "a\U000E0001b", "ab", "\U000E007F", "株\U000E0100"})
        mixed.push_back(s);
    const auto sign = [](int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; };
    for (const auto& x : mixed) {
        for (const auto& y : mixed) {
            EXPECT_EQ(plat::Cp932Compare(x, y),
                      sign(plat::Utf8ToCp932(x).compare(plat::Utf8ToCp932(y))))
                << Hex(x) << " vs " << Hex(y);
        }
    }

    std::vector<std::string> names = {"ソニー", "Ａ社", "ｱｲ", "123", "トヨタ"};
    std::sort(names.begin(), names.end(),
              [](const auto& a, const auto& b) { return plat::Cp932Compare(a, b) < 0; });
    EXPECT_EQ(names, (std::vector<std::string>{"123", "Ａ社", "ソニー", "トヨタ", "ｱｲ"}));
}

TEST(Cp932, Utf8Validation) {
    struct Case {
        std::string s;
        bool valid;
    } cases[] = {
        {"plain", true},
        {"株ｱ😀", true},
        {"", true},
        {"\xC3\xA9", true},
        {"\xC3", false},
        {"\x80", false},
        {"\xC0\xAF", false},
        {"\xE0\x80\xAF", false},      // overlong
        {"\xED\xA0\x80", false},      // surrogate
        {"\xF4\x90\x80\x80", false},  // above U+10FFFF
        {"\xE6\xA0", false},
        {"a\xE6\xA0z", false},
    };
    for (const auto& c : cases) EXPECT_EQ(plat::IsValidUtf8(c.s), c.valid) << Hex(c.s);
    EXPECT_EQ(plat::Utf8CharLength('A'), 1u);
    EXPECT_EQ(plat::Utf8CharLength(0xC3), 2u);
    EXPECT_EQ(plat::Utf8CharLength(0xE6), 3u);
    EXPECT_EQ(plat::Utf8CharLength(0xF0), 4u);
    EXPECT_EQ(plat::Utf8CharLength(0x80), 1u);
}

TEST(Cp932, ConvertsOnSeveralThreadsAtOnce) {
    std::vector<std::thread> threads;
    std::vector<int> failures(4, 0);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t, &failures] {
            for (int i = 0; i < 2000; ++i) {
                const std::string text = "株式会社ｻﾝﾌﾟﾙ" + std::to_string(i * 4 + t);
                const std::string cp = plat::Utf8ToCp932(text);
                if (plat::Cp932ToUtf8(cp) != text) ++failures[t];
                if (plat::Cp932Length(text) != cp.size()) ++failures[t];
            }
        });
    }
    for (auto& th : threads) th.join();
    EXPECT_EQ(failures, (std::vector<int>{0, 0, 0, 0}));
}
