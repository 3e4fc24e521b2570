// The tax-type list of the option and trading dialogs: list index 0-10 shows the stored tax
// type -1..9 ("非課税" for -1); the withholding entries also set the transfer-tax rate of a
// settlement.
#pragma once

#include <optional>

constexpr int kTaxTypeCount = 11;

// The entry's text; "---" for an index outside the list.
const char* TaxTypeListText(int listIndex);
// The stored tax type of a list index (index - 1), and the list index of a stored tax type:
// -1 (no entry) for a value outside -1..9.
int TaxTypeOfListIndex(int listIndex);
int ListIndexOfTaxType(int taxType);
// The transfer-tax rate (1/100 000) that a withholding entry sets; nothing for the others.
std::optional<int> WithholdingRate(int listIndex);
