/*
 * Turns a day's change into an icon position: the sign picks the group, the ratio the step within
 * it.
 */
#include "data/stock/ChangeIcon.h"

#include "data/stock/Stock.h"

int ChangeIconPosition(int change, int r, int volume, std::string_view code, int colorSet) {
    if (change == 0) return volume <= 0 && IsEquityCode(code) ? 3 : 2;
    int position;
    if (change > 0) {
        position = r < 100    ? 4
                   : r < 200  ? 5
                   : r < 300  ? 6
                   : r < 400  ? 7
                   : r < 500  ? 8
                   : r < 1000 ? 9
                              : 10;
    } else {
        // Mirrors the rising steps, bounds included: -99 gives 11 and -100 gives 12, as 99 gives 4
        // and 100 gives 5.
        position = r > -100    ? 11
                   : r > -200  ? 12
                   : r > -300  ? 13
                   : r > -400  ? 14
                   : r > -500  ? 15
                   : r > -1000 ? 16
                               : 17;
    }
    return colorSet != 0 ? position + 14 : position;
}
