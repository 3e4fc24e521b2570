// Stand-ins for what other parts of the shell define (the UI font, the image cache and the
// document's start), so the bars' window tests link on their own. The real definitions replace
// this file.
#include <wx/wx.h>

#include "app/ImageCache.h"
#include "app/UiFont.h"
#include "app/core/QuoDoc.h"

const wxFont& TheUiFont() {
    static const wxFont none;
    return none;
}

const wxBitmap& CImageCache::At(int position) const {
    static const wxBitmap empty;
    return position >= 0 && position < kPositions ? images_[position] : empty;
}

CImageCache& TheImageCache() {
    static CImageCache cache;
    return cache;
}

namespace {
CQuoDoc* g_doc = nullptr;
}

CQuoDoc::CQuoDoc(CRegData& settings) : data_(settings) {}
CQuoDoc::~CQuoDoc() = default;
CQuoDoc* GetActiveQuoDoc() {
    return g_doc;
}
void SetActiveQuoDoc(CQuoDoc* doc) {
    g_doc = doc;
}
