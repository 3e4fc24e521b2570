/*
 * Implements the eight option pages as pairs of Read and Save over one settings store. Read copies
 * stored values into the controls' texts and states, and Save writes them back and then tells the
 * running program through the effects interface. Values that an effect depends on are stored
 * before it is called, and several effects are called only while a document is open. Constructors
 * just set captions and field checks, so the store is first touched when a page is activated.
 * CreateOptionPages builds the set and SaveOptionPages saves it in the same order.
 */
#include "dialogs/core/OptionPages.h"

#include "data/DataFolder.h"
#include "data/settings/RegData.h"
#include "dialogs/core/OptionsEffects.h"
#include "dialogs/core/TaxTypes.h"

namespace {

// The text a getter read, or empty when it read nothing.
std::string ReadText(int bytes, std::string& text) {
    // The text is taken by reference and the getter call is an argument, so the getter has
    // finished filling the text before this line looks at it.
    return bytes > 0 ? text : std::string();
}

// The outside sites of the link lists (their addresses are the link commands').
constexpr const char* kPortal = "ファイナンスポータル";
constexpr const char* kNewspaper = "経済新聞 電子版";
constexpr const char* kStockNews = "株式ニュース";
constexpr const char* kIrNews = "IRニュース";

}  // namespace

// ---- File ----

COptionPageFile::COptionPageFile(CRegData& store, IOptionsEffects& effects)
    : COptionPage(store, effects, "ファイル") {
    // A folder text over the byte limit blocks the whole page's save, the market boxes included.
    checks_ = {FieldCheck::Text(optid::kDataFolder, kFolderBytes),
               FieldCheck::Text(optid::kOutsideFolder, kFolderBytes)};
}

void COptionPageFile::Read() {
    // The selection is one word of bits, handled as unsigned for the masking. Box i of kMarkets
    // stands for bit mask i of kMarketBits, so the two arrays must keep the same order, here and
    // in Save.
    const auto select =
        static_cast<uint32_t>(store_.GetSelect(static_cast<int>(optid::kDefaultSelect)));
    for (size_t i = 0; i < optid::kMarkets.size(); ++i)
        SetState(optid::kMarkets[i], (select & optid::kMarketBits[i]) != 0 ? 1 : 0);
    std::string folder;
    SetText(optid::kDataFolder,
            ReadText(store_.GetSaveFolderUnchecked(folder, CDataFolder::kPathBytes), folder));
    std::string outside;
    SetText(optid::kOutsideFolder,
            ReadText(store_.GetOutsideFolder(outside, CDataFolder::kPathBytes), outside));
    SetState(optid::kOutsideWrite, store_.GetOutsideWrite());
    SetState(optid::kOutsideRead, store_.GetOutsideRead());
}

void COptionPageFile::Save() {
    // Only the bits of the boxes survive: the default's other bits are cleared too.
    uint32_t select = 0;
    for (size_t i = 0; i < optid::kMarkets.size(); ++i) {
        // With no box ticked the word stays 0, and that 0 is stored.
        if (State(optid::kMarkets[i]) != 0) select |= optid::kMarketBits[i];
    }
    store_.SetSelect(static_cast<int>(select));
    store_.SetSaveFolder(Text(optid::kDataFolder));
    store_.SetOutsideWrite(State(optid::kOutsideWrite));
    store_.SetOutsideRead(State(optid::kOutsideRead));
    store_.SetOutsideFolder(Text(optid::kOutsideFolder));
}

// ---- Timer ----

COptionPageTimer::COptionPageTimer(CRegData& store, IOptionsEffects& effects)
    : COptionPage(store, effects, "タイマー") {
    // These bounds apply even while the interval field is disabled: an interval of 0 stops the
    // save although the timer mode is 0.
    checks_ = {FieldCheck::Integer(optid::kInterval, 1, 59),
               FieldCheck::Integer(optid::kSleep, 100, 2000),
               FieldCheck::Integer(optid::kRetry, 15, 150)};
}

bool COptionPageTimer::IsEnabled(int id) const {
    switch (id) {
        case optid::kTargetLabel:
        case optid::kTarget:
        case optid::kTargetAll:
        case optid::kIntervalLabel:
        case optid::kInterval:
        case optid::kIntervalSpin:
        case optid::kIntervalUnit:
            // Target and interval controls follow the timer mode, and any nonzero mode enables
            // them. The sleep and retry fields fall to the default branch and stay enabled.
            return State(optid::kTimerMode) != 0;
        default:
            return true;
    }
}

void COptionPageTimer::Read() {
    // The arguments are the defaults for values missing from the store. The default mode 2 is
    // nonzero, so the target and interval controls start out enabled.
    SetState(optid::kTimerMode, store_.GetMode(2));
    SetInt(optid::kInterval, store_.GetAutoTime(15));
    SetState(optid::kTarget, store_.GetTarget(0));
    SetInt(optid::kSleep, store_.GetSleep(550));
    SetInt(optid::kRetry, store_.GetStockTime(60));
}

void COptionPageTimer::Save() {
    // These three must stay above the arming call: an interval stored after it would come too late
    // for that call.
    store_.SetMode(State(optid::kTimerMode));
    store_.SetTarget(State(optid::kTarget));
    store_.SetAutoTime(Int(optid::kInterval));
    // The timer takes the new mode and interval; sleep and retry are read per update.
    effects_.ArmAutoUpdateTimer();
    store_.SetSleep(Int(optid::kSleep));
    store_.SetStockTime(Int(optid::kRetry));
}

// ---- Update ----

COptionPageUpdate::COptionPageUpdate(CRegData& store, IOptionsEffects& effects)
    : COptionPage(store, effects, "更新処理") {}

void COptionPageUpdate::Read() {
    // A box is tied to its setting only by its position in kUpdateBoxes. Save uses the same five
    // positions, so a change of order has to be made in the array, in Read and in Save together.
    SetState(optid::kUpdateBoxes[0], store_.GetAutoChart());
    SetState(optid::kUpdateBoxes[1], store_.GetZaimu(1));
    SetState(optid::kUpdateBoxes[2], store_.GetUpdateChart(0));
    SetState(optid::kUpdateBoxes[3], store_.GetVersionCheck(1));
    SetState(optid::kUpdateBoxes[4], store_.GetUpdateSound(1));
}

void COptionPageUpdate::Save() {
    store_.SetAutoChart(State(optid::kUpdateBoxes[0]));
    store_.SetZaimu(State(optid::kUpdateBoxes[1]));
    store_.SetUpdateChart(State(optid::kUpdateBoxes[2]));
    store_.SetVersionCheck(State(optid::kUpdateBoxes[3]));
    store_.SetUpdateSound(State(optid::kUpdateBoxes[4]));
}

// ---- Chart ----

COptionPageChart::COptionPageChart(CRegData& store, IOptionsEffects& effects)
    : COptionPage(store, effects, "チャート") {}

void COptionPageChart::Read() {
    SetState(optid::kChartModes[0], store_.GetDailyMode(1));
    SetState(optid::kChartModes[1], store_.GetWeeklyMode(1));
    SetState(optid::kChartModes[2], store_.GetMonthlyMode(1));
}

void COptionPageChart::Save() {
    // The modes are stored before the sessions are closed, so code that runs after the closing
    // finds the new values in the store.
    store_.SetDailyMode(State(optid::kChartModes[0]));
    store_.SetWeeklyMode(State(optid::kChartModes[1]));
    store_.SetMonthlyMode(State(optid::kChartModes[2]));
    // Only the daily and weekly fetchers keep a session that the modes concern.
    if (effects_.HasDocument()) effects_.CloseChartSessions();
}

// ---- Alarm ----

COptionPageAlarm::COptionPageAlarm(CRegData& store, IOptionsEffects& effects)
    : COptionPage(store, effects, "通知") {
    // Both ratios and the basis must be valid numbers even when their enable boxes are clear,
    // since the checks do not look at those boxes.
    checks_ = {FieldCheck::Integer(optid::kRatio, 1, 100),
               FieldCheck::Integer(optid::kBasis, 1, 500),
               FieldCheck::Integer(optid::kRatio2, 1, 100)};
}

void COptionPageAlarm::Read() {
    CRegData& s = store_;
    SetState(optid::kRatioEnable, s.GetRatioEnable(1));
    SetInt(optid::kRatio, s.GetRatio(10));
    // Element i belongs to kSignals[i], in the order A to E. In this first group A, B and C
    // default to on.
    const int signals[5] = {s.GetSignalA(1), s.GetSignalB(1), s.GetSignalC(1), s.GetSignalD(0),
                            s.GetSignalE(0)};
    for (int i = 0; i < 5; ++i) SetState(optid::kSignals[i], signals[i]);
    SetState(optid::kRatioEnable2, s.GetRatioEnable2(1));
    SetInt(optid::kRatio2, s.GetRatio2(15));
    // The second group has defaults of its own: only A and B start on, and its ratio starts at 15
    // instead of 10.
    const int signals2[5] = {s.GetSignalA2(1), s.GetSignalB2(1), s.GetSignalC2(0), s.GetSignalD2(0),
                             s.GetSignalE2(0)};
    for (int i = 0; i < 5; ++i) SetState(optid::kSignals2[i], signals2[i]);
    SetState(optid::kBasisEnable, s.GetBasisEnable(0));
    SetInt(optid::kBasis, s.GetBasis(50));
    SetState(optid::kUpper, s.GetUpper(0));
    SetState(optid::kLower, s.GetLower(0));
    SetState(optid::kReplace, s.GetReplace(2));
    SetState(optid::kPopup, s.GetPopup(1));
    SetState(optid::kAlarmSound, s.GetAlarmSound(1));
    SetState(optid::kMail, s.GetMail(0));
}

void COptionPageAlarm::Save() {
    CRegData& s = store_;
    s.SetRatioEnable(State(optid::kRatioEnable));
    s.SetRatio(Int(optid::kRatio));
    // Each signal has its own setter, so the positions are written out by hand. They must match
    // the A to E order of the arrays in Read, or a box would come back under another signal.
    s.SetSignalA(State(optid::kSignals[0]));
    s.SetSignalB(State(optid::kSignals[1]));
    s.SetSignalC(State(optid::kSignals[2]));
    s.SetSignalD(State(optid::kSignals[3]));
    s.SetSignalE(State(optid::kSignals[4]));
    s.SetRatioEnable2(State(optid::kRatioEnable2));
    s.SetRatio2(Int(optid::kRatio2));
    s.SetSignalA2(State(optid::kSignals2[0]));
    s.SetSignalB2(State(optid::kSignals2[1]));
    s.SetSignalC2(State(optid::kSignals2[2]));
    s.SetSignalD2(State(optid::kSignals2[3]));
    s.SetSignalE2(State(optid::kSignals2[4]));
    s.SetBasisEnable(State(optid::kBasisEnable));
    s.SetBasis(Int(optid::kBasis));
    s.SetLower(State(optid::kLower));
    s.SetUpper(State(optid::kUpper));
    s.SetReplace(State(optid::kReplace));
    s.SetPopup(State(optid::kPopup));
    s.SetAlarmSound(State(optid::kAlarmSound));
    s.SetMail(State(optid::kMail));
    // All alarm values are in the store by now, so the refreshes work from the new settings.
    // Without a document both of them are skipped.
    if (effects_.HasDocument()) {
        effects_.RefreshAlarms();
        // Only the base-price sheet shows values the settings change.
        if (effects_.RememberedListSheet() == kBasePriceSheet) effects_.RefreshListRows();
    }
    // This call stands outside the document test, so the options are refreshed even when no
    // document is open.
    effects_.RefreshExtractOptions();
}

// ---- INet ----

COptionPageINet::COptionPageINet(CRegData& store, IOptionsEffects& effects)
    : COptionPage(store, effects, "接続") {
    // The password shares the byte limit of the user name. The port must be a number from 0 to
    // 65535, so an empty port field stops the save.
    checks_ = {FieldCheck::Text(optid::kProxyHost, kProxyHostBytes),
               FieldCheck::Integer(optid::kProxyPort, 0, 65535),
               FieldCheck::Text(optid::kProxyUser, kProxyUserBytes),
               FieldCheck::Text(optid::kProxyPassword, kProxyUserBytes)};
}

bool COptionPageINet::IsEnabled(int id) const {
    switch (id) {
        case optid::kProxyHostLabel:
        case optid::kProxyHost:
        case optid::kProxyPort:
        case optid::kProxyPortLabel:
            // Only mode 1 enables the host and port with their labels. The user name and password
            // are not listed here and stay enabled in every mode.
            return State(optid::kProxyMode) == 1;
        default:
            return true;
    }
}

void COptionPageINet::SetDefaults() {
    // Only the page's controls change here; the store keeps its values until the page is saved.
    // Mode 0 also disables the host and port, which still show "proxy" and "80".
    SetState(optid::kProxyMode, 0);
    SetText(optid::kProxyHost, "proxy");
    SetText(optid::kProxyPort, "80");
    SetText(optid::kProxyUser, "");
    SetText(optid::kProxyPassword, "");
}

void COptionPageINet::Read() {
    SetState(optid::kProxyMode, store_.GetProxy());
    std::string text;
    SetText(optid::kProxyHost, ReadText(store_.GetProxyName(text, 256), text));
    SetInt(optid::kProxyPort, store_.GetProxyPort());
    // The buffer is used again for the user name, so the host name is cleared out of it first.
    text.clear();
    SetText(optid::kProxyUser, ReadText(store_.GetProxyUserName(text, 256), text));
    // A password that cannot be read back (another user's protection) shows empty.
    std::string password;
    SetText(optid::kProxyPassword, ReadText(store_.GetProxyUserPassword(password, 256), password));
}

void COptionPageINet::Save() {
    // Host and port are written whatever the mode, so a user who leaves mode 1 and later returns
    // to it finds them again.
    store_.SetProxy(State(optid::kProxyMode));
    store_.SetProxyName(Text(optid::kProxyHost));
    store_.SetProxyPort(Int(optid::kProxyPort));
    store_.SetProxyUserName(Text(optid::kProxyUser));
    store_.SetProxyUserPassword(Text(optid::kProxyPassword));
    // The sessions are closed last, once every connection value has been stored.
    if (effects_.HasDocument()) effects_.CloseQuoteSessions();
}

// ---- Link ----

COptionPageLink::COptionPageLink(CRegData& store, IOptionsEffects& effects)
    : COptionPage(store, effects, "リンク") {
    checks_ = {FieldCheck::Text(optid::kUserLink, kUserLinkBytes)};
}

std::vector<std::string> COptionPageLink::Entries(int id) const {
    // The position of an entry is the value that gets stored, so entries must not be reordered or
    // removed from the middle. The "---" entries hold positions 3 to 6 of the two chart lists,
    // which keeps a stored 3 to 6 valid there.
    switch (id) {
        case 1199:
        case 1200:
            return {kPortal, kNewspaper, kStockNews, "---", "---", "---", "---"};
        case 1150:
        case 1201:
        case 1203:
            return {kPortal, kNewspaper, kStockNews};
        case 1202:
        case 1210:
            return {kPortal, kNewspaper};
        case 1373:
            return {kPortal, kNewspaper, kStockNews, kIrNews};
        case 1204:
            return {"理論株価サービス", "理論株価10年チャート"};
        case 1205:
            return {kPortal};
        default:
            return {};
    }
}

void COptionPageLink::Read() {
    CRegData& s = store_;
    // Value i goes to the list at kLinkLists[i], so the getters must stand in the order of that
    // array, and the array may not have more than these ten elements.
    const int values[10] = {s.GetLinkChart(), s.GetChart2(), s.GetQuote(), s.GetQuoteHist(),
                            s.GetProfile(),   s.GetNews(),   s.GetIR(),    s.GetYutai(),
                            s.GetResearch(),  s.GetMessage()};
    for (size_t i = 0; i < optid::kLinkLists.size(); ++i) {
        const int id = optid::kLinkLists[i];
        // The bound depends on the list: a stored 5 selects an entry in list 1199, which has
        // seven, but gives -1 in list 1150, which has three.
        const int count = static_cast<int>(Entries(id).size());
        // An index the list does not have selects nothing.
        SetState(id, values[i] >= 0 && values[i] < count ? values[i] : -1);
    }
    std::string link;
    SetText(optid::kUserLink, ReadText(s.GetUserLink(link, 2048), link));
    SetState(optid::kNewBrowser, s.GetNewBrowser());
}

void COptionPageLink::Save() {
    CRegData& s = store_;
    // Save names the lists by id instead of going through kLinkLists, so a list that is added or
    // renumbered must be changed here as well as in Read and Entries.
    s.SetLinkChart(State(1199));
    s.SetChart2(State(1200));
    s.SetQuote(State(1150));
    s.SetQuoteHist(State(1201));
    s.SetProfile(State(1202));
    s.SetNews(State(1203));
    s.SetIR(State(1373));
    s.SetYutai(State(1210));
    s.SetResearch(State(1204));
    s.SetMessage(State(1205));
    s.SetUserLink(Text(optid::kUserLink));
    s.SetNewBrowser(State(optid::kNewBrowser));
}

// ---- Calc ----

COptionPageCalc::COptionPageCalc(CRegData& store, IOptionsEffects& effects)
    : COptionPage(store, effects, "計算") {
    // None of these fields may be left blank, because an empty text is not an integer and fails
    // the check.
    checks_ = {FieldCheck::Integer(optid::kSyohiZei, 0, 100000),
               FieldCheck::Integer(optid::kReverse, 0, 1000),
               FieldCheck::Integer(optid::kEat, 0, 100), FieldCheck::Integer(optid::kCut, 0, 100)};
}

std::vector<std::string> COptionPageCalc::Entries(int id) const {
    // The plan names are those Read fetched, so this list is empty until the page has been
    // activated.
    if (id == optid::kFeePlan) return plans_;
    if (id == optid::kTaxType) {
        std::vector<std::string> texts;
        // The texts are made in list order, so an entry's position is the list index that
        // TaxTypeOfListIndex takes in Save.
        for (int i = 0; i < kTaxTypeCount; ++i) texts.emplace_back(TaxTypeListText(i));
        return texts;
    }
    return {};
}

void COptionPageCalc::SetDefaults() {
    // The 9 is a tax type, not a list position, and has to be converted before it can serve as the
    // list's state.
    SetState(optid::kTaxType, ListIndexOfTaxType(9));
    SetText(optid::kSyohiZei, "10000");
    SetText(optid::kReverse, "100");
    SetText(optid::kEat, "15");
    SetText(optid::kCut, "10");
    // The first plan is chosen, or none when there are no plans, so the state does not point into
    // an empty list.
    SetState(optid::kFeePlan, plans_.empty() ? -1 : 0);
}

void COptionPageCalc::Read() {
    SetInt(optid::kReverse, store_.GetReverse());
    SetInt(optid::kEat, store_.GetEat());
    SetInt(optid::kCut, store_.GetCut());
    SetInt(optid::kSyohiZei, store_.GetSyohiZei(10000));
    // The names are fetched with or without a document, but a plan is selected only when one is
    // open; otherwise the -1 set next remains.
    plans_ = effects_.FeePlanNames();
    SetState(optid::kFeePlan, -1);
    if (effects_.HasDocument()) {
        std::string fee;
        // When the getter reads nothing the text is emptied, so the search runs on an empty name
        // and not on leftover text.
        if (store_.GetFee(fee, 260) == 0) fee.clear();
        SetState(optid::kFeePlan, effects_.FindFeePlan(fee));
    }
    // The type is remembered as it was read, because the list index alone cannot give back a type
    // that the list does not contain.
    readTaxType_ = store_.GetTaxType();
    SetState(optid::kTaxType, ListIndexOfTaxType(readTaxType_));
}

void COptionPageCalc::Save() {
    // A stored type outside the list shows no entry; it is kept rather than made worse.
    const int listIndex = State(optid::kTaxType);
    store_.SetTaxType(listIndex >= 0 ? TaxTypeOfListIndex(listIndex) : readTaxType_);
    // The new rate is stored before the portfolio's snapshots are re-based, so that open
    // positions take it.
    store_.SetSyohiZei(Int(optid::kSyohiZei));
    // Without a document Read has selected no plan, so the stored fee is left alone and no taxes
    // are reloaded.
    if (effects_.HasDocument()) {
        const int plan = State(optid::kFeePlan);
        // The plan's name is stored first; ReloadTaxes then runs with the same plan index, so the
        // store and the reload agree on the plan.
        store_.SetFee(effects_.FeePlanName(plan));
        effects_.ReloadTaxes(plan);
    }
    store_.SetReverse(Int(optid::kReverse));
    store_.SetEat(Int(optid::kEat));
    store_.SetCut(Int(optid::kCut));
}

// ---- The sheet's pages ----

std::vector<std::unique_ptr<COptionPage>> CreateOptionPages(CRegData& store,
                                                            IOptionsEffects& effects) {
    // The order here is also the order in which SaveOptionPages saves. The pages keep references
    // to the store and the effects, so both must outlive the returned vector.
    std::vector<std::unique_ptr<COptionPage>> pages;
    pages.push_back(std::make_unique<COptionPageFile>(store, effects));
    pages.push_back(std::make_unique<COptionPageTimer>(store, effects));
    pages.push_back(std::make_unique<COptionPageUpdate>(store, effects));
    pages.push_back(std::make_unique<COptionPageChart>(store, effects));
    pages.push_back(std::make_unique<COptionPageAlarm>(store, effects));
    pages.push_back(std::make_unique<COptionPageINet>(store, effects));
    pages.push_back(std::make_unique<COptionPageLink>(store, effects));
    pages.push_back(std::make_unique<COptionPageCalc>(store, effects));
    return pages;
}

void SaveOptionPages(const std::vector<std::unique_ptr<COptionPage>>& pages) {
    // The result of each save is dropped: a page that was never activated or fails a check writes
    // nothing, and the loop goes on to the next. A caller that wants to show the failure has to
    // ask the page's Check.
    for (const auto& page : pages) page->SaveOptions();
}
