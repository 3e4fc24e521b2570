// Texts made when first read: what a reader whose make throws (an allocation that fails while a
// paint reads a row) leaves for the next reader.
#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "data/common/TextsOnRead.h"

namespace {

struct FourTexts {
    std::string text[4] = {"---", "---", "---", "---"};
};

std::vector<std::string> TextsOf(const FourTexts& t) {
    return {t.text[0], t.text[1], t.text[2], t.text[3]};
}

}  // namespace

// A make that throws part way leaves every text of that read pending: those it made hold their
// new text, the others their old one, and the next reader makes them all, as if the first had
// never run. A made text is not made again until it is marked.
TEST(TextsOnRead, AMakeThatThrowsLeavesItsTextsToTheNextReader) {
    TextsOnRead<FourTexts> texts;
    for (int i = 0; i < 4; ++i) texts.Mark(i, i != 1);
    std::vector<int> made;
    int throwAt = 2;
    const auto make = [&](FourTexts& t, int i, bool shown) {
        if (i == throwAt) throw std::bad_alloc();
        made.push_back(i);
        t.text[i] = shown ? "text " + std::to_string(i) : "none";
    };

    EXPECT_THROW(texts.Get(make), std::bad_alloc);
    EXPECT_EQ(made, (std::vector<int>{0, 1}));

    throwAt = -1;
    made.clear();
    const FourTexts& read = texts.Get(make);
    EXPECT_EQ(made, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(TextsOf(read), (std::vector<std::string>{"text 0", "none", "text 2", "text 3"}));

    made.clear();
    EXPECT_EQ(TextsOf(texts.Get(make)), TextsOf(read));
    EXPECT_TRUE(made.empty());

    texts.Mark(3, false);
    EXPECT_EQ(TextsOf(texts.Get(make)),
              (std::vector<std::string>{"text 0", "none", "text 2", "none"}));
    EXPECT_EQ(made, (std::vector<int>{3}));
}

// A group marked at once is as each of its texts marked alone: those of the mask are made at the
// next read, shown or not, and the texts and flags outside it are left as they were.
TEST(TextsOnRead, AGroupMarkedAtOnceIsEachOfItsTextsMarked) {
    TextsOnRead<FourTexts> texts;
    texts.SetFlag(40, true);
    for (int i = 0; i < 4; ++i) texts.Mark(i, true);
    std::vector<int> made;
    const auto make = [&](FourTexts& t, int i, bool shown) {
        made.push_back(i);
        t.text[i] = shown ? "text " + std::to_string(i) : "none";
    };
    texts.Get(make);

    made.clear();
    texts.MarkEach(0b0101, false);
    EXPECT_EQ(TextsOf(texts.Get(make)),
              (std::vector<std::string>{"none", "text 1", "none", "text 3"}));
    EXPECT_EQ(made, (std::vector<int>{0, 2}));
    made.clear();
    texts.MarkEach(0b0110, true);
    EXPECT_EQ(TextsOf(texts.Get(make)),
              (std::vector<std::string>{"none", "text 1", "text 2", "text 3"}));
    EXPECT_EQ(made, (std::vector<int>{1, 2}));
    EXPECT_TRUE(texts.Has(40));
    EXPECT_FALSE(texts.Has(0));
}
