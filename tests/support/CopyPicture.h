// A chart copy's bitmap written as PNG by the tests and the screenshots (support/PictureFile.h
// says how the file is written). For the window targets only: it needs the toolkit.
#pragma once

#include <string>
#include <string_view>

#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/mstream.h>

#include "support/PictureFile.h"

namespace testenv {

inline bool WriteCopyPicture(const wxBitmap& bitmap, const std::string& folder,
                             std::string_view name, std::string* error = nullptr) {
    if (!bitmap.IsOk()) {
        if (error) *error = "no picture";
        return false;
    }
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) wxImage::AddHandler(new wxPNGHandler);
    wxMemoryOutputStream out;
    if (!bitmap.ConvertToImage().SaveFile(out, wxBITMAP_TYPE_PNG)) {
        if (error) *error = "cannot encode the picture";
        return false;
    }
    std::string bytes(out.GetLength(), '\0');
    out.CopyTo(bytes.data(), bytes.size());
    return WritePictureFile(folder, name, bytes, error);
}

}  // namespace testenv
