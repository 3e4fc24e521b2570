#include "gui/CairoNative.h"

#include <wx/graphics.h>

cairo_t* NativeCairo(wxGraphicsContext& gc) {
#if wxUSE_CAIRO
    if (gc.GetRenderer() == wxGraphicsRenderer::GetCairoRenderer())
        return static_cast<cairo_t*>(gc.GetNativeContext());
#endif
    return nullptr;
}
