// The program's command numbers, one name each: the ids of the menu items, accelerators and bar
// buttons, and what the update engine, the views and the dialogs send to the main window. Every
// file that sends, handles or draws a command names it by its constant here. Their texts, the
// menus and the accelerators are in app/core/CommandTable.h.
#pragma once

namespace cmd {

// The update family and the data folder (popup 0).
constexpr int kUpdateSelected = 32785;
constexpr int kUpdateFolder = 32777;
constexpr int kUpdateWatch = 32778;
constexpr int kUpdateAll = 32779;
constexpr int kCancelUpdate = 32781;
constexpr int kUpdateSelectedChart = 32786;
constexpr int kResetSelectedChart = 33001;
constexpr int kUpdateFolderCharts = 32782;
constexpr int kUpdateWatchCharts = 32783;
constexpr int kUpdateAllCharts = 32784;
constexpr int kImportChartCsv = 33002;
constexpr int kUpdateErrorStocks = 32780;
constexpr int kUpdateFundamentals = 32944;
constexpr int kSave = 32787;
constexpr int kImport = 32788;
constexpr int kExport = 32789;
constexpr int kAppExit = 57665;
// Edit (popup 1).
constexpr int kWatchAdd = 32790;
constexpr int kWatchRemove = 32791;
constexpr int kFusenRed = 32991;
constexpr int kFusenGreen = 32992;
constexpr int kFusenBlue = 32993;
constexpr int kFusenNone = 32994;
constexpr int kFolioAdd = 32792;
constexpr int kFolioRemove = 32793;
constexpr int kHistAdd = 32794;
constexpr int kHistRemove = 32795;
constexpr int kCopyList = 32796;
constexpr int kCopyAll = 32797;
constexpr int kCopySelected = 32798;
constexpr int kCopyHtml = 32799;
constexpr int kCopyChart = 32800;
// The chart copy's variants, in menu 202 only.
constexpr int kCopyChartBaseSize = 32801;
constexpr int kCopyChartYouTube = 32955;
constexpr int kCopyChartTwitter = 32989;
constexpr int kCopyChartInstagram = 32965;
constexpr int kCopyChartPublishPrice = 32971;
constexpr int kCopyChartPublishTheory = 32987;
constexpr int kCopyChartPlain = 32988;
constexpr int kFolderCreate = 32802;
constexpr int kFolderDelete = 32803;
constexpr int kFolderRename = 32804;
// View (popup 2).
constexpr int kLayoutWide = 32807;
constexpr int kLayoutCompact = 32808;
constexpr int kLayoutClassic = 32809;
constexpr int kLayoutChartWide = 32976;
constexpr int kLayoutDual = 32810;
constexpr int kColorGreenRed = 32824;
constexpr int kColorRedBlue = 32825;
constexpr int kSplash = 32813;
constexpr int kCalendar = 32811;
constexpr int kToolBarAuto = 33003;  // sizes 1-5 up to kToolBarLargest
constexpr int kToolBarLargest = 33007;
constexpr int kToolBarHidden = 33008;
constexpr int kTabAuto = 33009;  // sizes 1-5 up to kTabLargest
constexpr int kTabLargest = 33013;
constexpr int kStatusBar = 59393;
constexpr int kFontYuGothic = 32956;
constexpr int kFontMeiryo = 32814;
constexpr int kFontMsGothic = 32815;
// List (popup 3); the 38 column toggles are in ColumnToggles().
constexpr int kAutoColumnWidth = 33014;
constexpr int kStripes = 32826;
constexpr int kColorScale = 32827;
constexpr int kBold = 32930;
constexpr int kInvertSignals = 32855;
constexpr int kAutoSort = 32904;
// Chart (popup 4).
constexpr int kHistData = 32897;
constexpr int kFinanceData = 32898;
constexpr int kLabelAuto = 32941;
constexpr int kChartNumber = 32915;
constexpr int kBsNumber = 32916;
constexpr int kChartSignal = 32948;
constexpr int kChartEvent = 32949;
constexpr int kTechLine = 32901;
constexpr int kChartColor = 32900;
constexpr int kMultiSetup = 32914;
constexpr int kChartBarText = 32939;
constexpr int kFullChart = 32903;
// Notification (popup 5).
constexpr int kShowExtract = 32927;
constexpr int kSetBasePrices = 32928;
constexpr int kResetBasePrices = 32929;
constexpr int kSetTargets = 32867;
constexpr int kResetTargets = 32866;
// Calculators (popup 6).
constexpr int kCalcProfit = 32817;
constexpr int kCalcRatios = 32818;
constexpr int kCalcStop = 32819;
// Links (popup 7).
constexpr int kLinkHome = 32864;
constexpr int kLinkSearch = 32883;
constexpr int kLinkMap = 32931;
constexpr int kLinkChart1 = 32874;
constexpr int kLinkChart2 = 32875;
constexpr int kLinkQuote = 32832;
constexpr int kLinkHistory = 32871;
constexpr int kLinkProfile = 32865;
constexpr int kLinkNews = 32917;
constexpr int kLinkIr = 32872;
constexpr int kLinkBenefits = 32892;
constexpr int kLinkResearch = 32873;
constexpr int kLinkBoard = 32863;
constexpr int kLinkUser = 32902;
// Options (popup 8): the sheet's pages 0-7.
constexpr int kOptionFirst = 32846;
constexpr int kOptionLast = 32853;
constexpr int kOptionAlarm = 32850;
// Help (popup 9).
constexpr int kHelpManual = 32886;
constexpr int kHelpQuick = 32887;
constexpr int kHelpWindow = 32888;
constexpr int kHelpCommands = 32889;
constexpr int kHelpFaq = 32885;
constexpr int kHelpErrors = 32890;
constexpr int kProductHome = 32891;
constexpr int kAppAbout = 57664;
// Commands without a main-menu item.
constexpr int kFocusCode = 32805;
constexpr int kFind = 32806;
constexpr int kDelete = 32816;
constexpr int kRename = 32868;
constexpr int kProperties = 32869;
constexpr int kLeaveMode = 32899;
constexpr int kFusenStep = 32990;
constexpr int kResetSignals = 32845;
constexpr int kCheckWatch = 32854;
constexpr int kCheckAll = 32857;
constexpr int kDataDisplay = 32896;
// What the band under the price chart shows (ChartArea2): the volume, or RSI, VR and the
// psychological line.
constexpr int kChartArea2Volume = 32913;
constexpr int kChartArea2Oscillators = 32919;
// Line types 0-6 of the chart bar, in value order.
constexpr int kLineTypes[7] = {32910, 32911, 32958, 32937, 32912, 32918, 32964};

// The window name of the chart bar: the command gate lets a command from it (or from a window
// inside it) pass, as its buttons are enabled by their own idle update.
constexpr const char* kChartBarName = "chart bar";

}  // namespace cmd
