// The wx side of the in-process drag slot (app/core/DragSlot.h): the three private formats and
// the drag data, which carries the slot's token and nothing else.
#pragma once

#include <optional>
#include <string>

#include <wx/dataobj.h>

#include "app/core/DragSlot.h"

// Registers the formats (start-up); later calls do nothing.
void RegisterDragFormats();
const wxDataFormat& DragFormat(DragKind kind);

// Drag data for a drag begun in the slot: the token under the kind's format.
wxDataObject* MakeDragData(DragKind kind, const std::string& token);
// The payload of a drop whose data came in `data`: only the live drag's, of that kind.
std::optional<DragPayload> AcceptDrop(DragKind kind, const wxCustomDataObject& data);
