#include "views/ListDrag.h"

#include <gtest/gtest.h>
#include <wx/dataobj.h>

#include "gui/DragData.h"

// The drag data carries the slot's token and nothing else; the rows come back only while the
// drag lives, and only for its own format.
TEST(ListDrag, DataCarriesTheLiveTokenOnlyWhileTheDragRuns) {
    RegisterDragFormats();
    auto* row = reinterpret_cast<CQuote*>(0x1000);  // never read: the slot hands it back as is
    std::string token;
    wxCustomDataObject received(DragFormat(DragKind::kQuote));
    {
        CWinListDrag drag(std::vector<CQuote*>{row});
        token = drag.Token();
        wxDataObject& data = drag.Data();
        const size_t size = data.GetDataSize(DragFormat(DragKind::kQuote));
        ASSERT_EQ(size, token.size());
        std::string bytes(size, '\0');
        ASSERT_TRUE(data.GetDataHere(DragFormat(DragKind::kQuote), bytes.data()));
        EXPECT_EQ(bytes, token);
        received.SetData(bytes.size(), bytes.data());

        auto payload = AcceptDrop(DragKind::kQuote, received);
        ASSERT_TRUE(payload.has_value());
        ASSERT_EQ(payload->rows.size(), 1u);
        EXPECT_EQ(payload->rows[0], row);
        EXPECT_FALSE(AcceptDrop(DragKind::kDialog, received).has_value());
    }
    EXPECT_FALSE(TheDragSlot().Live());
    EXPECT_FALSE(AcceptDrop(DragKind::kQuote, received).has_value());
}
