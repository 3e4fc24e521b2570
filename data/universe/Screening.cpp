#include "data/universe/Screening.h"

CScreening::CScreening() {
    // The user's preset starts at the stored defaults, so that a fresh store reads them back.
#define REG_FINDVIEW(subkey, name, field, def) field = def;
#include "data/settings/RegCatalogue.inc"
}
