/*
 * Builds the eight pages of the options sheet and creates them in sheet order. Each constructor
 * hands its own model to CDlgPageBase and then lays out controls whose optid ids identify them.
 * The values themselves are not set here: they move between model and controls through the base's
 * CopyToControls and CopyFromControls, which the two defaults buttons also use. CreateOptionPanels
 * returns the pages by index, and the sheet relies on that order for its start page and page
 * events.
 */
#include "dialogs/DlgOptionPages.h"

#include <wx/dirdlg.h>
#include <wx/statline.h>

#include "dialogs/core/ChartReset.h"
#include "dialogs/core/OptionPages.h"

namespace {

// The sizer belongs to nobody until it is added to the page's sizer. Controls placed in it are
// created with its static box as their parent, not the page.
wxStaticBoxSizer* Group(wxWindow* parent, const char* caption) {
    return new wxStaticBoxSizer(wxVERTICAL, parent, wxString::FromUTF8(caption));
}

}  // namespace

// ---- File ----

CDlgPageFile::CDlgPageFile(wxWindow* parent, CRegData& store, IOptionsEffects& effects)
    : CDlgPageBase(parent, std::make_unique<COptionPageFile>(store, effects)) {
    auto* page = new wxBoxSizer(wxVERTICAL);
    auto* markets = Group(this, "読み込む銘柄");
    wxWindow* box = markets->GetStaticBox();
    markets->Add(Label(box, wxID_ANY,
                       "起動時に読み込む銘柄を選択します。変更は、次回起動時から有効になります。"),
                 Gap());
    // Entry i labels the check box optid::kMarkets[i], so the two arrays must keep the same order.
    // Moving a name alone would put it on another market's setting.
    const char* names[12] = {
        "東証プライム(&1)",
        "東証スタンダード(&2)",
        "東証グロース(&3)",
        "名証プレミア(&4)",
        "名証メイン・ネクスト(&5)",
        "東証外国部(&6)",
        "福証(&7)",
        "札証(&8)",
        "米NYSE(&A)",
        "米ナスダック(&B)",
        "ワールド市場(&C) (米国以外)",
        "上場廃止(&Z) (上場廃止銘柄の取引を記録している場合に必要となります。)"};
    auto* grid = new wxFlexGridSizer(3, wxSize(Dip(16), Dip(4)));
    // Eleven boxes in three columns make four rows, the last with two boxes. The twelfth has a
    // long caption and gets a line of its own below, where it cannot widen a grid column.
    for (int i = 0; i < 11; ++i) grid->Add(Check(box, optid::kMarkets[i], names[i]));
    markets->Add(grid, Gap());
    markets->Add(Check(box, optid::kMarkets[11], names[11]), Gap());
    page->Add(markets, wxSizerFlags().Expand().Border(wxALL, Dip(6)));

    auto* folders = Group(this, "フォルダ");
    // From here box is the folder group's static box, so the controls that follow become its
    // children. Forgetting this step would parent them to the markets group.
    box = folders->GetStaticBox();
    auto* rows = new wxFlexGridSizer(3, wxSize(Dip(6), Dip(4)));
    // Column 1 holds the folder edits. It takes the spare width, and the edits fill it because
    // they are added with Expand.
    rows->AddGrowableCol(1);
    rows->Add(Label(box, wxID_ANY, "データフォルダ(&F):"), wxSizerFlags().CenterVertical());
    rows->Add(Edit(box, optid::kDataFolder, 320), wxSizerFlags().Expand());
    wxButton* browseData = Button(box, optid::kBrowseDataFolder, "参照...");
    rows->Add(browseData);
    rows->Add(Label(box, wxID_ANY, "外部フォルダ(&O):"), wxSizerFlags().CenterVertical());
    rows->Add(Edit(box, optid::kOutsideFolder, 320), wxSizerFlags().Expand());
    wxButton* browseOutside = Button(box, optid::kBrowseOutsideFolder, "参照...");
    rows->Add(browseOutside);
    folders->Add(rows, Gap().Expand());
    folders->Add(Check(box, optid::kOutsideWrite,
                       "[自動バックアップ] 終了時に[データフォルダ]から[外部フォルダ]へ新しいデータ"
                       "ファイルをコピー(&W)"),
                 Gap());
    folders->Add(Check(box, optid::kOutsideRead,
                       "[自動リストア] 起動時に[外部フォルダ]から[データフォルダ]へ新しいデータファ"
                       "イルをコピー(&R)"),
                 Gap());
    page->Add(folders, wxSizerFlags().Expand().Border(wxALL, Dip(6)));
    SetSizer(page);

    // Both browse buttons share OnBrowse and differ only in the edit they fill and the prompt they
    // show. The page may be captured by pointer because the buttons are its descendants and go
    // with it.
    browseData->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        OnBrowse(optid::kDataFolder, "データフォルダを選択してください。");
    });
    browseOutside->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        OnBrowse(optid::kOutsideFolder, "外部フォルダを選択してください。");
    });
}

// Lets the user pick a folder, starting from the text now in the edit. The id must be that of a
// text control on this page, since the pointer is used at once. FindWindow searches nested
// children too, so it finds the edit inside the static box.
void CDlgPageFile::OnBrowse(int editId, const char* title) {
    auto* edit = dynamic_cast<wxTextCtrl*>(FindWindow(editId));
    wxDirDialog picker(this, wxString::FromUTF8(title), edit->GetValue(),
                       wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
    // Cancelling, or an empty path, leaves the typed text as it was.
    if (picker.ShowModal() != wxID_OK || picker.GetPath().empty()) return;
    // ChangeValue sends no text event, unlike SetValue. The path goes into the control only; the
    // store is not touched here.
    edit->ChangeValue(picker.GetPath());
}

// ---- Timer ----

CDlgPageTimer::CDlgPageTimer(wxWindow* parent, CRegData& store, IOptionsEffects& effects)
    : CDlgPageBase(parent, std::make_unique<COptionPageTimer>(store, effects)) {
    auto* page = new wxBoxSizer(wxVERTICAL);
    auto* timer = Group(this, "タイマー");
    wxWindow* box = timer->GetStaticBox();
    // Ids and captions are matched by position, so the first caption belongs to kTimerMode and the
    // fourth to kTimerAlways. A new mode needs an entry in both lists.
    for (wxRadioButton* radio : Radios(
             box,
             {optid::kTimerMode, optid::kTimerTrading, optid::kTimerDelayed, optid::kTimerAlways},
             {"タイマーを実行しない(&N)",
              "取引時間中(9:00～11:30、12:30～15:10)にタイマーを実行する(&T)",
              "20分遅れ(9:20～11:50、12:50～15:30)でタイマーを実行する(&L)",
              "起動中は常にタイマーを実行する(&F)"}))
        timer->Add(radio, Gap());
    // These two radio buttons share the static box with the four timer modes. The two choices stay
    // independent only as long as each Radios call starts a group of its own.
    auto* target = new wxBoxSizer(wxHORIZONTAL);
    target->Add(Label(box, optid::kTargetLabel, "更新対象:"), Gap().CenterVertical());
    for (wxRadioButton* radio :
         Radios(box, {optid::kTarget, optid::kTargetAll}, {"注目銘柄(&S)", "すべての銘柄(&A)"}))
        target->Add(radio, Gap().CenterVertical());
    timer->Add(target);
    // The edit is created before the row, so it already exists when Spin is called with its id.
    // The same order is used for the other edit and spin pairs on this page.
    wxTextCtrl* interval = Edit(box, optid::kInterval, 50, wxTE_RIGHT);
    // The label and the unit text have ids of their own, so they can be looked up later; labels
    // made with wxID_ANY cannot. The permitted range is part of the caption, so a change of the
    // limits has to be made in this text as well.
    timer->Add(Row({Label(box, optid::kIntervalLabel, "タイマー更新間隔(&P):"), interval,
                    Spin(box, optid::kIntervalSpin, optid::kInterval),
                    Label(box, optid::kIntervalUnit, "分間隔でタイマーを実行する (1～59)")}));
    page->Add(timer, wxSizerFlags().Expand().Border(wxALL, Dip(6)));

    auto* update = Group(this, "更新処理");
    box = update->GetStaticBox();
    // The two waits use different units: this one is in milliseconds, the retry time below in
    // seconds.
    wxTextCtrl* sleep = Edit(box, optid::kSleep, 60, wxTE_RIGHT);
    update->Add(Row({Label(box, wxID_ANY, "スリープ時間(&P):"), sleep,
                     Spin(box, optid::kSleepSpin, optid::kSleep),
                     Label(box, wxID_ANY, "ミリ秒(1/1000秒)スリープする。(100～2,000)")}));
    wxTextCtrl* retry = Edit(box, optid::kRetry, 60, wxTE_RIGHT);
    update->Add(Row({Label(box, wxID_ANY, "再試行時間(&R):"), retry,
                     Spin(box, optid::kRetrySpin, optid::kRetry),
                     Label(box, wxID_ANY, "秒後に再試行する。(15～150)")}));
    page->Add(update, wxSizerFlags().Expand().Border(wxALL, Dip(6)));
    SetSizer(page);
}

// ---- Update ----

CDlgPageUpdate::CDlgPageUpdate(wxWindow* parent, CRegData& store, IOptionsEffects& effects)
    : CDlgPageBase(parent, std::make_unique<COptionPageUpdate>(store, effects)) {
    auto* page = new wxBoxSizer(wxVERTICAL);
    auto* group = Group(this, "更新処理");
    wxWindow* box = group->GetStaticBox();
    // Matched by position with optid::kUpdateBoxes: text i describes the box with id i of that
    // array.
    const char* texts[5] = {"チャート選択時に未取得チャートを自動更新する(&R)",
                            "株価といっしょに「財務情報の一括更新」コマンドを実行する(&Z)",
                            "株価といっしょに全ての未取得チャートを更新する(&C)",
                            "バージョンアップを自動チェックする(&V)",
                            "更新終了後にアラーム音を鳴らす(&A)"};
    for (int i = 0; i < 5; ++i) group->Add(Check(box, optid::kUpdateBoxes[i], texts[i]), Gap());
    page->Add(group, wxSizerFlags().Expand().Border(wxALL, Dip(6)));
    SetSizer(page);
}

// ---- Chart ----

CDlgPageChart::CDlgPageChart(wxWindow* parent, CRegData& store, IOptionsEffects& effects)
    : CDlgPageBase(parent, std::make_unique<COptionPageChart>(store, effects)), store_(store) {
    auto* page = new wxBoxSizer(wxVERTICAL);
    auto* group = Group(this, "チャートの自動更新");
    wxWindow* box = group->GetStaticBox();
    // Four columns hold one period per row: its label, then its three radio buttons. The three
    // periods fill twelve cells, so leaving out one item would shift all that follow.
    auto* grid = new wxFlexGridSizer(4, wxSize(Dip(12), Dip(6)));
    const char* periods[3] = {"日足(&D):", "週足(&W):", "月足(&M):"};
    for (int i = 0; i < 3; ++i) {
        // Each period uses three consecutive ids counted from its entry in kChartModes: never,
        // once a day, every time. The entries must therefore lie at least three apart, or two
        // periods would share an id.
        const int first = optid::kChartModes[i];
        grid->Add(Label(box, wxID_ANY, periods[i]), wxSizerFlags().CenterVertical());
        for (wxRadioButton* radio :
             Radios(box, {first, first + 1, first + 2}, {"更新しない", "１日１回", "毎回"}))
            grid->Add(radio, wxSizerFlags().CenterVertical());
    }
    group->Add(grid, Gap());
    page->Add(group, wxSizerFlags().Expand().Border(wxALL, Dip(6)));
    // Stands outside the group, with the page itself as parent.
    wxButton* reset = Button(this, optid::kResetCharts, "全てのチャートを初期化する(&I)...");
    page->Add(reset, wxSizerFlags().Border(wxALL, Dip(10)));
    SetSizer(page);
    // Deletes at once, whatever the sheet does afterwards.
    reset->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        // The wait cursor lasts until this object goes out of scope, after the reset has returned.
        wxBusyCursor wait;
        // The constructor keeps the store in store_ for this handler. The reset works on it
        // directly and does not pass through the page's model, so Cancel does not bring the charts
        // back.
        ResetAllCharts(store_);
    });
}

// ---- Alarm ----

CDlgPageAlarm::CDlgPageAlarm(wxWindow* parent, CRegData& store, IOptionsEffects& effects)
    : CDlgPageBase(parent, std::make_unique<COptionPageAlarm>(store, effects)) {
    // Used by both signal rows, for watched stocks and for the others, so the two rows carry the
    // same captions.
    const char* grades[5] = {"Ａ", "Ｂ", "Ｃ", "Ｄ", "Ｅ"};
    auto* page = new wxBoxSizer(wxVERTICAL);

    // The conditions for watched stocks. The group for other stocks further down repeats the ratio
    // and signal rows but has no basis, target or follow-up rows.
    auto* watch = Group(this, "通知条件 (注目銘柄)");
    wxWindow* box = watch->GetStaticBox();
    // A check box stands where other rows have a plain label, so the row reads as switch, value,
    // spin button and unit.
    wxCheckBox* ratio = Check(box, optid::kRatioEnable, "高値・安値・変動幅(&R):");
    wxTextCtrl* ratioEdit = Edit(box, optid::kRatio, 50, wxTE_RIGHT);
    watch->Add(Row({ratio, ratioEdit, Spin(box, optid::kRatioSpin, optid::kRatio),
                    Label(box, wxID_ANY, "% 以上 (1～100)")}));
    // Row returns a sizer that can take more items, so the five grade boxes are appended to the
    // label's row in a loop. Box i has the id kSignals[i] and the caption grades[i].
    auto* signals = Row({Label(box, wxID_ANY, "出来高異常シグナル:")});
    for (int i = 0; i < 5; ++i)
        signals->Add(Check(box, optid::kSignals[i], grades[i]), Gap().CenterVertical());
    watch->Add(signals);
    wxCheckBox* basis = Check(box, optid::kBasisEnable, "基準株価変動率(&C):");
    wxTextCtrl* basisEdit = Edit(box, optid::kBasis, 50, wxTE_RIGHT);
    watch->Add(Row({basis, basisEdit, Spin(box, optid::kBasisSpin, optid::kBasis),
                    Label(box, wxID_ANY, "% 以上 (1～500)")}));
    watch->Add(Row(
        {Check(box, optid::kUpper, "上値目標(&S)"), Check(box, optid::kLower, "下値目標(&B)")}));
    auto* replace = Row({Label(box, wxID_ANY, "目標達成後の処理(&I):")});
    // The ids run on from kReplace in caption order: kReplace leaves the target as it is, kReplace
    // + 1 resets it and kReplace + 2 sets a new value. Inserting a caption in the middle would
    // change the meaning of the later ids.
    for (wxRadioButton* radio :
         Radios(box, {optid::kReplace, optid::kReplace + 1, optid::kReplace + 2},
                {"そのまま", "リセット", "新値を設定"}))
        replace->Add(radio, Gap().CenterVertical());
    watch->Add(replace);
    page->Add(watch, wxSizerFlags().Expand().Border(wxALL, Dip(6)));

    auto* others = Group(this, "通知条件 (注目以外)");
    box = others->GetStaticBox();
    // This group repeats rows from the first one under ids of its own. With shared ids a lookup by
    // id could not tell the two groups apart.
    wxCheckBox* ratio2 = Check(box, optid::kRatioEnable2, "高値・安値・変動幅(&T):");
    wxTextCtrl* ratio2Edit = Edit(box, optid::kRatio2, 50, wxTE_RIGHT);
    others->Add(Row({ratio2, ratio2Edit, Spin(box, optid::kRatio2Spin, optid::kRatio2),
                     Label(box, wxID_ANY, "% 以上 (1～100)")}));
    auto* signals2 = Row({Label(box, wxID_ANY, "出来高異常シグナル:")});
    for (int i = 0; i < 5; ++i)
        signals2->Add(Check(box, optid::kSignals2[i], grades[i]), Gap().CenterVertical());
    others->Add(signals2);
    page->Add(others, wxSizerFlags().Expand().Border(wxALL, Dip(6)));

    auto* how = Group(this, "通知方法");
    box = how->GetStaticBox();
    // Check boxes rather than radio buttons, so the three ways of notifying can be combined
    // freely.
    how->Add(Row({Check(box, optid::kPopup, "ポップアップを表示する(&D)"),
                  Check(box, optid::kAlarmSound, "アラーム音を鳴らす(&L)"),
                  Check(box, optid::kMail, "通知メールを送信する(&M)")}));
    page->Add(how, wxSizerFlags().Expand().Border(wxALL, Dip(6)));
    SetSizer(page);
}

// ---- INet ----

CDlgPageINet::CDlgPageINet(wxWindow* parent, CRegData& store, IOptionsEffects& effects)
    : CDlgPageBase(parent, std::make_unique<COptionPageINet>(store, effects)) {
    auto* page = new wxBoxSizer(wxVERTICAL);
    auto* group = Group(this, "インターネット接続");
    wxWindow* box = group->GetStaticBox();
    // The first choice follows the system's settings, the second uses the proxy entered below.
    for (wxRadioButton* radio : Radios(box, {optid::kProxyMode, optid::kOwnProxy},
                                       {"システムの設定を利用する(&I)", "プロクシを設定する(&P)"}))
        group->Add(radio, Gap());
    // Label and field alternate to fill the two columns. The host and port labels have ids and can
    // be looked up; the user name and password labels have none.
    auto* grid = new wxFlexGridSizer(2, wxSize(Dip(6), Dip(6)));
    grid->Add(Label(box, optid::kProxyHostLabel, "HTTPプロクシ(&H):"),
              wxSizerFlags().CenterVertical());
    grid->Add(Edit(box, optid::kProxyHost, 260));
    grid->Add(Label(box, optid::kProxyPortLabel, "ポート番号(&T):"),
              wxSizerFlags().CenterVertical());
    grid->Add(Edit(box, optid::kProxyPort, 70, wxTE_RIGHT));
    grid->Add(Label(box, wxID_ANY, "ユーザー名(&U):"), wxSizerFlags().CenterVertical());
    grid->Add(Edit(box, optid::kProxyUser, 180));
    grid->Add(Label(box, wxID_ANY, "パスワード(&P):"), wxSizerFlags().CenterVertical());
    grid->Add(Edit(box, optid::kProxyPassword, 180, wxTE_PASSWORD));
    group->Add(grid, wxSizerFlags().Border(wxLEFT | wxTOP | wxBOTTOM, Dip(20)));
    page->Add(group, wxSizerFlags().Expand().Border(wxALL, Dip(6)));
    wxButton* defaults = Button(this, optid::kDefaults, "最初の状態に戻す(&D)");
    page->Add(defaults, wxSizerFlags().Border(wxALL, Dip(10)));
    SetSizer(page);
    defaults->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        // Takes the edits typed so far into the model first. Otherwise CopyToControls would
        // overwrite them with older values in any field that SetDefaults leaves alone.
        CopyFromControls();
        // The cast holds because the constructor gave the base a COptionPageINet. A change of
        // model class there must be repeated here.
        static_cast<COptionPageINet&>(Model()).SetDefaults();
        CopyToControls();
        // Radio buttons set from code send no click event, so the enabled state is brought up to
        // date explicitly.
        UpdateEnabled();
    });
}

// ---- Link ----

CDlgPageLink::CDlgPageLink(wxWindow* parent, CRegData& store, IOptionsEffects& effects)
    : CDlgPageBase(parent, std::make_unique<COptionPageLink>(store, effects)) {
    auto* page = new wxBoxSizer(wxVERTICAL);
    auto* group = Group(this, "リンク先");
    wxWindow* box = group->GetStaticBox();
    auto* grid = new wxFlexGridSizer(2, wxSize(Dip(8), Dip(5)));
    grid->AddGrowableCol(1);
    // Label i belongs to the choice with id kLinkLists[i], so a reordering must be done in both
    // arrays.
    const char* labels[10] = {"テクニカルチャート１(&1):",
                              "テクニカルチャート２(&2):",
                              "株価情報(&Q):",
                              "時系列データ(&T):",
                              "企業情報(&P):",
                              "ニュース(&N):",
                              "決算情報(&I):",
                              "株主優待(&Y):",
                              "理論株価(&R):",
                              "掲示板(&M):"};
    for (int i = 0; i < 10; ++i) {
        grid->Add(Label(box, wxID_ANY, labels[i]), wxSizerFlags().CenterVertical());
        grid->Add(Choice(box, optid::kLinkLists[i], 220));
    }
    grid->Add(Label(box, wxID_ANY, "ユーザー設定(&U):"), wxSizerFlags().CenterVertical());
    // The last row is free text instead of a choice. It alone is added with Expand, so it
    // stretches with the growable column while the ten choices keep their width.
    grid->Add(Edit(box, optid::kUserLink, 360), wxSizerFlags().Expand());
    group->Add(grid, Gap().Expand());
    group->Add(Check(box, optid::kNewBrowser, "新しいウィンドウでブラウザでを開く(&B)"), Gap());
    page->Add(group, wxSizerFlags().Expand().Border(wxALL, Dip(6)));
    SetSizer(page);
}

// ---- Calc ----

CDlgPageCalc::CDlgPageCalc(wxWindow* parent, CRegData& store, IOptionsEffects& effects)
    : CDlgPageBase(parent, std::make_unique<COptionPageCalc>(store, effects)) {
    auto* page = new wxBoxSizer(wxVERTICAL);
    auto* group = Group(this, "計算の初期値");
    wxWindow* box = group->GetStaticBox();
    auto* grid = new wxFlexGridSizer(2, wxSize(Dip(8), Dip(6)));
    grid->Add(Label(box, wxID_ANY, "証券会社の手数料(&F):"), wxSizerFlags().CenterVertical());
    grid->Add(Choice(box, optid::kFeePlan, 220));
    grid->Add(Label(box, wxID_ANY, "税区分(&T):"), wxSizerFlags().CenterVertical());
    grid->Add(Choice(box, optid::kTaxType, 160));
    grid->Add(Label(box, wxID_ANY, "消費税(&S):"), wxSizerFlags().CenterVertical());
    wxTextCtrl* syohi = Edit(box, optid::kSyohiZei, 80, wxTE_RIGHT);
    // The value is a whole number of thousandths of a percent: 10000 means 10%, and the upper
    // limit 100000 means 100%.
    grid->Add(Row({syohi, Label(box, wxID_ANY, "0.001%単位 (0～100000)")}));
    grid->Add(Label(box, wxID_ANY, "反対売買予定日(&P):"), wxSizerFlags().CenterVertical());
    wxTextCtrl* reverse = Edit(box, optid::kReverse, 80, wxTE_RIGHT);
    // Counted in days from the trade, with the range given in the caption. Like the tax field it
    // has no spin button, unlike the two percentages below.
    grid->Add(Row({reverse, Label(box, wxID_ANY, "日後 (1～1000)")}));
    grid->Add(Label(box, wxID_ANY, "利食率(&E):"), wxSizerFlags().CenterVertical());
    wxTextCtrl* eat = Edit(box, optid::kEat, 50, wxTE_RIGHT);
    grid->Add(Row({eat, Spin(box, optid::kEatSpin, optid::kEat), Label(box, wxID_ANY, "%")}));
    grid->Add(Label(box, wxID_ANY, "損切率(&C):"), wxSizerFlags().CenterVertical());
    wxTextCtrl* cut = Edit(box, optid::kCut, 50, wxTE_RIGHT);
    grid->Add(Row({cut, Spin(box, optid::kCutSpin, optid::kCut), Label(box, wxID_ANY, "%")}));
    group->Add(grid, Gap());
    page->Add(group, wxSizerFlags().Expand().Border(wxALL, Dip(6)));
    wxButton* defaults = Button(this, optid::kDefaults, "最初の状態に戻す(&D)");
    page->Add(defaults, wxSizerFlags().Border(wxALL, Dip(10)));
    SetSizer(page);
    defaults->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        // The order matters as on the INet page: typed values go into the model, the defaults are
        // applied over them, and the result is shown. The cast relies on the COptionPageCalc made
        // in the constructor.
        CopyFromControls();
        static_cast<COptionPageCalc&>(Model()).SetDefaults();
        CopyToControls();
    });
}

// Creates the page for one position of the sheet. The numbers are the sheet's start page numbers,
// so renumbering a case changes which page a caller's start index opens. The new page is a child
// of the parent window, which deletes it.
CDlgPageBase* CreateOptionPanel(int index, wxWindow* parent, CRegData& store,
                                IOptionsEffects& effects) {
    switch (index) {
        case 0:
            return new CDlgPageFile(parent, store, effects);
        case 1:
            return new CDlgPageTimer(parent, store, effects);
        case 2:
            return new CDlgPageUpdate(parent, store, effects);
        case 3:
            return new CDlgPageChart(parent, store, effects);
        case 4:
            return new CDlgPageAlarm(parent, store, effects);
        case 5:
            return new CDlgPageINet(parent, store, effects);
        case 6:
            return new CDlgPageLink(parent, store, effects);
        case 7:
            return new CDlgPageCalc(parent, store, effects);
        default:
            // An index outside 0 to 7 gives null, which callers must expect.
            return nullptr;
    }
}

// The vector holds plain pointers and does not own the pages; they live as long as their parent
// window.
std::vector<CDlgPageBase*> CreateOptionPanels(wxWindow* parent, CRegData& store,
                                              IOptionsEffects& effects) {
    std::vector<CDlgPageBase*> pages;
    // The count must match the cases of CreateOptionPanel. A ninth pass would add a null pointer,
    // and CDlgOption uses the entries without a test; a new case without a higher count would
    // never appear on the sheet.
    for (int i = 0; i < 8; ++i) pages.push_back(CreateOptionPanel(i, parent, store, effects));
    return pages;
}
