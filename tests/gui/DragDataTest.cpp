// Drag data carries only the slot's token under the program's format names; a drop reads the
// live drag's payload, never bytes another program could have offered.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <wx/wx.h>

#include "gui/DragData.h"

TEST(DragData, ADropGetsTheLiveDragOnlyThroughItsToken) {
    RegisterDragFormats();
    EXPECT_EQ(DragFormat(DragKind::kQuote).GetId().utf8_string(), "VelmarClipFormatQuote");
    EXPECT_EQ(DragFormat(DragKind::kFolder).GetId().utf8_string(), "VelmarClipFormatFolder");

    DragPayload payload;
    payload.folderKind = 6;
    payload.folderNumber = 2;
    const std::string token = TheDragSlot().Begin(DragKind::kFolder, payload);
    std::unique_ptr<wxDataObject> data(MakeDragData(DragKind::kFolder, token));
    auto* custom = dynamic_cast<wxCustomDataObject*>(data.get());
    ASSERT_NE(custom, nullptr);
    EXPECT_EQ(custom->GetSize(), token.size());  // the token and nothing else

    auto accepted = AcceptDrop(DragKind::kFolder, *custom);
    ASSERT_TRUE(accepted.has_value());
    EXPECT_EQ(accepted->folderNumber, 2);
    EXPECT_FALSE(AcceptDrop(DragKind::kQuote, *custom));  // offered under another format

    // Bytes that are not the live token, such as a pointer another client put there.
    wxCustomDataObject forged(DragFormat(DragKind::kFolder));
    const char bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    forged.SetData(sizeof bytes, bytes);
    EXPECT_FALSE(AcceptDrop(DragKind::kFolder, forged));

    TheDragSlot().End(token);
    EXPECT_FALSE(AcceptDrop(DragKind::kFolder, *custom));  // the drag has ended
}
