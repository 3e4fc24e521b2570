// The eight options pages as models (COptionPage), in the sheet's order: File, Timer, Update,
// Chart, Alarm, INet, Link, Calc, keyed by the control ids below. The options sheet and the
// first-start wizard show them; each page saves its values in its own fixed order.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/core/OptionPage.h"

namespace optid {
// File
constexpr std::array<int, 12> kMarkets = {1297, 1298, 1299, 1300, 1301, 1302,
                                          1303, 1304, 1305, 1306, 1307, 1308};
constexpr std::array<uint32_t, 12> kMarketBits = {
    0x1, 0x2, 0x10, 0x40, 0x80, 0x1000, 0x2000, 0x4000, 0x10000, 0x20000, 0x100000, 0x80000000u};
constexpr uint32_t kDefaultSelect = 0x801373DFu;
constexpr int kDataFolder = 1131;
constexpr int kOutsideFolder = 1192;
constexpr int kOutsideWrite = 1320;
constexpr int kOutsideRead = 1319;
constexpr int kBrowseDataFolder = 1327;
constexpr int kBrowseOutsideFolder = 1328;
// Timer: the mode radios 1034 (group), 1035, 1323, 1036; the target radios 1101 (group), 1102
constexpr int kTimerMode = 1034;
constexpr int kTimerTrading = 1035;
constexpr int kTimerDelayed = 1323;
constexpr int kTimerAlways = 1036;
constexpr int kInterval = 1037;
constexpr int kIntervalSpin = 1038;
constexpr int kTarget = 1101;
constexpr int kTargetAll = 1102;
constexpr int kSleep = 1424;
constexpr int kSleepSpin = 1425;
constexpr int kRetry = 1211;
constexpr int kRetrySpin = 1212;
constexpr int kTargetLabel = 2015;
constexpr int kIntervalLabel = 2004;
constexpr int kIntervalUnit = 3006;
// Update
constexpr std::array<int, 5> kUpdateBoxes = {1227, 1426, 1099, 1109, 1133};
// Chart: the radio groups 1067 (1068, 1069), 1070 (1071, 1072), 1073 (1074, 1075)
constexpr std::array<int, 3> kChartModes = {1067, 1070, 1073};
constexpr int kResetCharts = 1228;
// Alarm
constexpr int kRatioEnable = 1039;
constexpr int kRatio = 1029;
constexpr int kRatioSpin = 1065;
constexpr std::array<int, 5> kSignals = {1218, 1219, 1220, 1221, 1222};
constexpr int kBasisEnable = 1329;
constexpr int kBasis = 1224;
constexpr int kBasisSpin = 1330;
constexpr int kUpper = 1152;
constexpr int kLower = 1021;
constexpr int kReplace = 1164;  // radios 1164, 1165, 1166
constexpr int kRatioEnable2 = 1379;
constexpr int kRatio2 = 1378;
constexpr int kRatio2Spin = 1380;
constexpr std::array<int, 5> kSignals2 = {1381, 1382, 1383, 1384, 1385};
constexpr int kPopup = 1106;
constexpr int kAlarmSound = 1132;
constexpr int kMail = 1206;
// INet: the radios 1041 (group, system settings) and 1042 (own proxy)
constexpr int kProxyMode = 1041;
constexpr int kOwnProxy = 1042;
constexpr int kProxyHost = 1044;
constexpr int kProxyPort = 1043;
constexpr int kProxyUser = 1208;
constexpr int kProxyPassword = 1209;
constexpr int kProxyHostLabel = 2002;
constexpr int kProxyPortLabel = 2003;
constexpr int kDefaults = 1045;  // INet and Calc
// Link, in the order of the page's table
constexpr std::array<int, 10> kLinkLists = {1199, 1200, 1150, 1201, 1202,
                                            1203, 1373, 1210, 1204, 1205};
constexpr int kUserLink = 1296;
constexpr int kNewBrowser = 1162;
// Calc
constexpr int kFeePlan = 1144;
constexpr int kTaxType = 1004;
constexpr int kSyohiZei = 1014;
constexpr int kReverse = 1185;
constexpr int kEat = 1181;
constexpr int kEatSpin = 1183;
constexpr int kCut = 1182;
constexpr int kCutSpin = 1184;
}  // namespace optid

// Byte sizes of the store's buffers less the terminator: what a field may hold.
constexpr size_t kFolderBytes = 259;
constexpr size_t kProxyHostBytes = 250;
constexpr size_t kProxyUserBytes = 32;
constexpr size_t kUserLinkBytes = 250;

class COptionPageFile : public COptionPage {
public:
    COptionPageFile(CRegData& store, IOptionsEffects& effects);

private:
    void Read() override;
    void Save() override;
};

class COptionPageTimer : public COptionPage {
public:
    COptionPageTimer(CRegData& store, IOptionsEffects& effects);
    // Mode 0 disables the target, the interval and their labels.
    bool IsEnabled(int id) const override;

private:
    void Read() override;
    void Save() override;
};

class COptionPageUpdate : public COptionPage {
public:
    COptionPageUpdate(CRegData& store, IOptionsEffects& effects);

private:
    void Read() override;
    void Save() override;
};

class COptionPageChart : public COptionPage {
public:
    COptionPageChart(CRegData& store, IOptionsEffects& effects);

private:
    void Read() override;
    void Save() override;
};

class COptionPageAlarm : public COptionPage {
public:
    COptionPageAlarm(CRegData& store, IOptionsEffects& effects);

private:
    void Read() override;
    void Save() override;
};

class COptionPageINet : public COptionPage {
public:
    COptionPageINet(CRegData& store, IOptionsEffects& effects);
    // Host and port (with their labels) only for the own proxy.
    bool IsEnabled(int id) const override;
    // "最初の状態に戻す(&D)": the fields only, never the store.
    void SetDefaults();

private:
    void Read() override;
    void Save() override;
};

class COptionPageLink : public COptionPage {
public:
    COptionPageLink(CRegData& store, IOptionsEffects& effects);
    std::vector<std::string> Entries(int id) const override;

private:
    void Read() override;
    void Save() override;
};

class COptionPageCalc : public COptionPage {
public:
    COptionPageCalc(CRegData& store, IOptionsEffects& effects);
    std::vector<std::string> Entries(int id) const override;
    // "最初の状態に戻す(&D)": the fields and the first plan.
    void SetDefaults();

private:
    void Read() override;
    void Save() override;
    std::vector<std::string> plans_;
    int readTaxType_ = 9;
};

// The eight pages in the sheet's order (index = the start page of the options commands).
std::vector<std::unique_ptr<COptionPage>> CreateOptionPages(CRegData& store,
                                                            IOptionsEffects& effects);
constexpr int kOptionPageCount = 8;

// Saves every page in the sheet's order (each writes only when it was shown).
void SaveOptionPages(const std::vector<std::unique_ptr<COptionPage>>& pages);
