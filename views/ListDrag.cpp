/*
 * Lends rows or stocks to the drag slot for the life of one drag object, whose token becomes the
 * drag data.
 */
#include "views/ListDrag.h"

#include <wx/dnd.h>

#include "gui/DragData.h"

CWinListDrag::CWinListDrag(std::vector<CQuote*> rows) {
    DragPayload payload;
    payload.rows = std::move(rows);
    // The token must exist before the data is made from it.
    token_ = TheDragSlot().Begin(DragKind::kQuote, std::move(payload));
    data_.reset(MakeDragData(DragKind::kQuote, token_));
}

CWinListDrag::CWinListDrag(std::vector<CStock*> stocks) {
    DragPayload payload;
    payload.stocks = std::move(stocks);
    token_ = TheDragSlot().Begin(DragKind::kDialog, std::move(payload));
    data_.reset(MakeDragData(DragKind::kDialog, token_));
}

CWinListDrag::~CWinListDrag() {
    TheDragSlot().End(token_);
}

void CWinListDrag::Run(wxWindow* source) {
    wxDropSource drop(*data_, source);
    // Blocks until the drop or cancel, so RunListDrag's local object keeps the slot filled
    // throughout.
    drop.DoDragDrop(wxDrag_AllowMove);
}

void RunListDrag(wxWindow* source, const std::vector<CQuote*>& rows) {
    if (rows.empty()) return;
    CWinListDrag drag(rows);
    drag.Run(source);
}
