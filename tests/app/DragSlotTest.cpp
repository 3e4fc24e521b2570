/*
 * Exercises a slot that holds one live drag at a time: Begin stores a payload under a kind and
 * returns a token, Accept hands the payload back for the matching kind and token, Peek needs the
 * kind alone, and End clears the drag its token names. The tests follow one drag to its end, then
 * overlap two drags, then collect many tokens.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/core/DragSlot.h"

TEST(DragSlot, OnlyTheLiveTokenOfTheRightKindIsAccepted) {
    CDragSlot slot;
    // The pointer is a made-up address that is compared and never dereferenced, so no CQuote has
    // to exist.
    auto* row = reinterpret_cast<CQuote*>(0x1000);
    DragPayload payload;
    payload.rows = {row};
    const std::string token = slot.Begin(DragKind::kQuote, payload);
    EXPECT_EQ(token.size(), 32u);
    EXPECT_TRUE(slot.Live());

    auto accepted = slot.Accept(DragKind::kQuote, token);
    ASSERT_TRUE(accepted.has_value());
    EXPECT_EQ(accepted->rows, std::vector<CQuote*>{row});

    EXPECT_FALSE(slot.Accept(DragKind::kFolder, token));  // another format
    EXPECT_FALSE(slot.Accept(DragKind::kQuote, ""));
    EXPECT_FALSE(slot.Accept(DragKind::kQuote, token.substr(1)));
    std::string forged = token;
    // The changed character keeps the length at 32, so a check of the length alone could not
    // reject this token.
    forged[0] = forged[0] == 'a' ? 'b' : 'a';
    EXPECT_FALSE(slot.Accept(DragKind::kQuote, forged));
    // A target over which the drag moves sees the live drag of its kind only.
    ASSERT_TRUE(slot.Peek(DragKind::kQuote).has_value());
    EXPECT_EQ(slot.Peek(DragKind::kQuote)->rows, std::vector<CQuote*>{row});
    EXPECT_FALSE(slot.Peek(DragKind::kFolder));

    slot.End(token);
    EXPECT_FALSE(slot.Peek(DragKind::kQuote));
    EXPECT_FALSE(slot.Live());
    EXPECT_FALSE(slot.Accept(DragKind::kQuote, token));  // a drop after the drag ended
}

TEST(DragSlot, ANewDragReplacesTheOldAndAStaleEndLeavesItAlone) {
    CDragSlot slot;
    DragPayload folder;
    folder.folderKind = 0;
    folder.folderNumber = 3;
    const std::string first = slot.Begin(DragKind::kFolder, folder);
    const std::string second = slot.Begin(DragKind::kFolder, folder);
    EXPECT_NE(first, second);
    EXPECT_FALSE(slot.Accept(DragKind::kFolder, first));
    // The second Begin made the first token stale. If this End cleared the slot anyway, the Accept
    // below would come back empty.
    slot.End(first);
    auto accepted = slot.Accept(DragKind::kFolder, second);
    ASSERT_TRUE(accepted.has_value());
    EXPECT_EQ(accepted->folderNumber, 3);
}

TEST(DragSlot, TokensDoNotRepeatAndFormatsKeepTheirNames) {
    CDragSlot slot;
    std::set<std::string> tokens;
    // A set drops duplicates, so 200 entries after 200 calls mean that no token came twice.
    for (int i = 0; i < 200; ++i) tokens.insert(slot.Begin(DragKind::kDialog, {}));
    EXPECT_EQ(tokens.size(), 200u);
    EXPECT_STREQ(DragFormatName(DragKind::kQuote), "VelmarClipFormatQuote");
    EXPECT_STREQ(DragFormatName(DragKind::kFolder), "VelmarClipFormatFolder");
    EXPECT_STREQ(DragFormatName(DragKind::kDialog), "VelmarClipFormatDialog");
}
