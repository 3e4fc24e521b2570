// Scaling of dialog geometry between screen densities. Dialogs give their sizes for 96 DPI;
// each of the four values of a rectangle is scaled on its own, so no rounding is carried over.
//
// Contract: pure functions plus one small state machine; MulDiv rounds as the Windows function
// the layouts were designed with, so a size scales to the same pixel on every system.
#pragma once

#include <optional>

// a * b / c in 64 bits, rounded half away from zero; -1 when c is 0 or the result does not fit
// an int.
int MulDiv(int a, int b, int c);

struct DlgRect {
    int left = 0, top = 0, width = 0, height = 0;
    bool operator==(const DlgRect&) const = default;
};

// A value or rectangle laid out at `fromDpi`, laid out again at `toDpi`.
int ScaleDpi(int value, int toDpi, int fromDpi = 96);
DlgRect ScaleRect(const DlgRect& rect, int toDpi, int fromDpi = 96);

// The font height for a dialog on a screen of `dpi` when the UI font was made for the main
// window's `referenceDpi` (0 or less counts as 96).
int ScaleFontHeight(int height, int dpi, int referenceDpi);

// The density a dialog is laid out for: none until its first layout; a density change before
// then is ignored, after it the change scales from the current density, not from 96.
class CDialogDpi {
public:
    struct Change {
        int to, from;
    };
    int Current() const { return dpi_; }
    bool LaidOut() const { return dpi_ != 0; }
    // The first layout, from the 96-DPI sizes.
    Change Init(int dpi);
    // A density change: the scaling to apply, or nothing before the first layout.
    std::optional<Change> OnChanged(int newDpi);

private:
    int dpi_ = 0;
};
