/*
 * Compares bytes by range, independent of locale: "130A" passes, "130a" and "130" fail.
 */
#include "platform/StockCode.h"

namespace plat {

bool IsCodeSafeForPath(std::string_view code) {
    if (code.size() != 4) return false;
    for (char c : code) {
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'))) return false;
    }
    return true;
}

}  // namespace plat
