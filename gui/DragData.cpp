/*
 * Wraps a drag's token in a wx data object and, on the drop, trades it for the payload held by the
 * drag slot. Both directions ask DragFormat, which registers the formats first if that has not
 * happened yet.
 */
#include "gui/DragData.h"

#include <array>

namespace {

std::array<wxDataFormat, 3>& Formats() {
    static std::array<wxDataFormat, 3> formats;
    return formats;
}

}  // namespace

void RegisterDragFormats() {
    auto& formats = Formats();
    for (DragKind kind : {DragKind::kQuote, DragKind::kFolder, DragKind::kDialog}) {
        // The kind's value is the array index, so it must stay within 0 to 2.
        wxDataFormat& format = formats[static_cast<int>(kind)];
        if (format.GetType() == wxDF_INVALID)
            format.SetId(wxString::FromUTF8(DragFormatName(kind)));
    }
}

const wxDataFormat& DragFormat(DragKind kind) {
    RegisterDragFormats();
    return Formats()[static_cast<int>(kind)];
}

wxDataObject* MakeDragData(DragKind kind, const std::string& token) {
    auto* data = new wxCustomDataObject(DragFormat(kind));
    // SetData copies the bytes, so the token need not outlive this call.
    data->SetData(token.size(), token.data());
    return data;
}

std::optional<DragPayload> AcceptDrop(DragKind kind, const wxCustomDataObject& data) {
    if (data.GetFormat() != DragFormat(kind)) return std::nullopt;
    // A token is short: anything else is not ours.
    if (data.GetSize() == 0 || data.GetSize() > 64) return std::nullopt;
    const std::string token(static_cast<const char*>(data.GetData()), data.GetSize());
    return TheDragSlot().Accept(kind, token);
}
