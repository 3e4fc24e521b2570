/*
 * Maps between tax types and list entries, where an entry is the tax type plus one: type -1 is
 * entry 0 and type 9 is entry 10.
 */
#include "dialogs/core/TaxTypes.h"

#include "data/lists/Quote.h"

const char* TaxTypeListText(int listIndex) {
    if (listIndex == 0) return "非課税";
    if (listIndex < 0 || listIndex >= kTaxTypeCount) return "---";
    return TaxTypeText(listIndex - 1);
}

int TaxTypeOfListIndex(int listIndex) {
    return listIndex - 1;
}

int ListIndexOfTaxType(int taxType) {
    return taxType >= -1 && taxType <= 9 ? taxType + 1 : -1;
}

std::optional<int> WithholdingRate(int listIndex) {
    switch (listIndex) {
        case 3:
            // Rates count in 1/100000, so 20000 is 20% and 20315 is 20.315%.
            return 20000;
        case 4:
            return 15000;
        case 5:
            return 10000;
        case 6:
            return 7000;
        case 9:
            return 20315;
        default:
            return std::nullopt;
    }
}
