// Writing a picture the tests or the screenshots made (a chart copy) to a file of their output
// folder: only under a plain name (letters, digits, '_' and '-'; ".png" is added), written to a
// temporary file made anew (never through a link) and renamed over the target, so the target is
// replaced whole and a link standing there is replaced, never followed. The program itself
// writes no picture: its copies go to the clipboard.
#pragma once

#include <string>
#include <string_view>

namespace testenv {

// True for a name of [A-Za-z0-9_-], 1 to 64 characters.
bool IsPlainPictureName(std::string_view name);

// Writes the PNG bytes to folder/name.png as above; false and the error's text on any failure,
// the target then as it was.
bool WritePictureFile(const std::string& folder, std::string_view name, std::string_view png,
                      std::string* error = nullptr);

}  // namespace testenv
