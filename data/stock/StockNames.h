// The fixed name tables behind the columns that show a number as a word. Every lookup gives
// "---" for a number outside its table.
#pragma once

const char* MarketName(int market);            // 0-17
const char* SectorName(int sector);            // 0-39
const char* SignalGradeName(int grade);        // 0-5
const char* RatingName(int rating);            // 0-6
const char* DividendGradeName(int grade);      // 0-7
const char* DifficultyName(int grade);         // 0-6
const char* RiskName(int level);               // 0-8
const char* ValuationName(int level);          // 0-9
const char* BenefitName(int benefit);          // 0-2
const char* ReportSectorGroupName(int group);  // 0-12
const char* ErrorName(int code);               // 1-9; null for any other code

// Symbols under which indices and US stocks are requested from outside finance sites; null
// for a code number without an entry.
const char* WebSymbolOf(int codeNumber);
// The suffix an outside finance portal puts after a code of the market (".t", ".o", ...; empty
// for markets without one); null for a market outside 0-17.
const char* MarketWebSuffix(int market);
// The letter of a chart period on outside pages: 0 "t", 1 "d", 2 "w", 3 "m", 4 "y"; null for
// any other period.
const char* PeriodLetter(int period);
