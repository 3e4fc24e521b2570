// The screening criteria of the find view: the preset in use, the criteria of the running
// screening and the user's own preset. The type and the user's preset persist in the settings
// store (CRegData::GetFindView / SetFindView).
#pragma once

// The nine criteria, in the order of every group of the record.
enum ScreenCriterion {
    kScreenPrice,        // yen
    kScreenUnitAmount,   // yen of one trading unit
    kScreenMarketValue,  // millions of yen
    kScreenYield,        // 1/100 %
    kScreenEquityRatio,  // 1/10 %
    kScreenPbr,          // 1/100
    kScreenPer,          // 1/100
    kScreenRoa,          // 1/100 %
    kScreenRoe,          // 1/100 %
    kScreenCriteria
};

// Nine switches, nine lower and nine upper bounds.
struct ScreeningRanges {
    int enabled[kScreenCriteria] = {};
    int lower[kScreenCriteria] = {};
    int upper[kScreenCriteria] = {};
};

class CScreening {
public:
    CScreening();
    virtual ~CScreening() = default;

    int type = 0;             // preset of "設定:" 0..7; 7 is the user's preset
    ScreeningRanges current;  // what the running screening compares; all 0 at construction
    ScreeningRanges user;     // the user's preset ("ユーザー設定")
};
