/*
 * Scales dialog sizes and font heights from one DPI to another, with MulDiv doing the rounding for
 * them. CDialogDpi remembers the current density and returns the pair of densities to scale
 * between.
 */
#include "dialogs/core/DialogScale.h"

#include <climits>
#include <cstdint>
#include <cstdlib>

int MulDiv(int a, int b, int c) {
    if (c == 0) return -1;
    // Sign and magnitude are kept apart so that halves round away from zero: 15 * 144 / 96 is
    // (2160 + 48) / 96 = 23, and -15 gives -23.
    const int64_t product = static_cast<int64_t>(a) * b;
    const bool negative = (product < 0) != (c < 0);
    // |a * b| is at most 2^62, so adding half of |c| cannot overflow.
    const uint64_t magnitude = product < 0 ? static_cast<uint64_t>(-product) : product;
    // Widened before llabs, since the magnitude of INT_MIN does not fit an int.
    const uint64_t divisor = static_cast<uint64_t>(std::llabs(static_cast<int64_t>(c)));
    const uint64_t quotient = (magnitude + divisor / 2) / divisor;
    // As Windows does, -2^31 counts as out of range too.
    if (quotient > static_cast<uint64_t>(INT_MAX)) return -1;
    return negative ? static_cast<int>(-static_cast<int64_t>(quotient))
                    : static_cast<int>(quotient);
}

int ScaleDpi(int value, int toDpi, int fromDpi) {
    return MulDiv(value, toDpi, fromDpi);
}

DlgRect ScaleRect(const DlgRect& rect, int toDpi, int fromDpi) {
    return {MulDiv(rect.left, toDpi, fromDpi), MulDiv(rect.top, toDpi, fromDpi),
            MulDiv(rect.width, toDpi, fromDpi), MulDiv(rect.height, toDpi, fromDpi)};
}

int ScaleFontHeight(int height, int dpi, int referenceDpi) {
    return MulDiv(height, dpi, referenceDpi > 0 ? referenceDpi : 96);
}

CDialogDpi::Change CDialogDpi::Init(int dpi) {
    dpi_ = dpi;
    return {dpi, 96};
}

std::optional<CDialogDpi::Change> CDialogDpi::OnChanged(int newDpi) {
    if (dpi_ == 0) return std::nullopt;
    // Takes the old density before it is overwritten: after 96 to 144, a change to 192 scales from
    // 144.
    const Change change{newDpi, dpi_};
    dpi_ = newDpi;
    return change;
}
