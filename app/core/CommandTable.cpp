/*
 * Keeps the application's commands in constant tables and serves menus and lookups from them. A
 * kTable row holds a command's id, its place in the main menu, its texts and its flags, and the
 * order of the rows is the order of the menu. BuildMainMenu turns those rows into a fresh tree on
 * each call, while the accelerators, context menus and column toggles are separate tables tied to
 * the commands only by id. FindCommand and FindColumnToggle go through hash indexes built on first
 * use and return pointers into the tables, so the tables must stay unchanged once built. Whether a
 * command is enabled or checked at the moment is not stored here; CommandRule decides that.
 */
#include "app/core/CommandTable.h"

#include <algorithm>
#include <unordered_map>

namespace cmd {

namespace {

// S and C are both plain true, so the compiler cannot notice one standing in the other's place;
// only the column counts. In a kTable row the sixth column is the separator and the seventh the
// check mark: kSave has "S, _" and gets a separator before it, kFusenRed has "_, C" and becomes
// checkable.
constexpr bool S = true;   // a separator stands before the item
constexpr bool C = true;   // checkable
// A name that begins with an underscore is reserved in the global namespace, so this constant has
// to stay inside cmd and the unnamed namespace.
constexpr bool _ = false;  // neither

// Sub-popups.
constexpr const char* kSubFusen = "ふせん(&U)";
// Rows must name these constants and not repeat the text, because BuildMainMenu compares the
// pointers, not the characters. Two equal literals need not share an address, and a row with its
// own copy of the text could open a second sub-popup with the same title.
constexpr const char* kSubLayout = "レイアウト表示(&L)";
constexpr const char* kSubToolBar = "ツールバー表示(&T)";
constexpr const char* kSubTabs = "タブボタン表示(&T)";
constexpr const char* kSubFont = "フォント表示(&F)";
constexpr const char* kSubCommon = "銘柄情報共通の表示項目(&S)";
constexpr const char* kSubQuote = "株価情報シートの表示項目(&Q)";
constexpr const char* kSubTrade = "取引情報シートの表示項目(&P)";

// The index is the popup number in the second column of kTable: 0 is 銘柄, 9 is ヘルプ. A title
// inserted in the middle shifts the ones after it, so the popup numbers of their rows must move
// along. The ten access letters (F, E, V, L, C, A, D, W, O, H) are all different; a new title
// needs a letter of its own.
const char* const kPopupTitles[kPopupCount] = {
    "銘柄(&F)", "編集(&E)", "表示(&V)",   "リスト(&L)",     "チャート(&C)",
    "通知(&A)", "計算(&D)", "リンク(&W)", "オプション(&O)", "ヘルプ(&H)"};

// A separator before the first item of a sub-popup stands before the sub-popup itself; the
// sub-popups hold no separators of their own.
const std::vector<Command> kTable = {
    // ---- 銘柄 ----
    {kUpdateSelected, 0, nullptr, "選択銘柄の更新(&Q)", "Enter", _, _,
     "選択されている銘柄の株価を更新します", nullptr},
    {kUpdateFolder, 0, nullptr, "選択フォルダの更新(&P)", "Ctrl+P", _, _,
     "選択フォルダを更新します", "選択フォルダの更新"},
    {kUpdateWatch, 0, nullptr, "注目銘柄の更新(&P)", "Ctrl+Q", _, _, "注目銘柄を更新します",
     "注目銘柄の更新"},
    {kUpdateAll, 0, nullptr, "全銘柄の更新(&P)", "Ctrl+R", _, _, "すべての銘柄を更新します",
     "全銘柄の更新"},
    {kCancelUpdate, 0, nullptr, "中止(&T)", "Esc", _, _, "更新を中止します", "中止"},
    {kUpdateSelectedChart, 0, nullptr, "選択チャートの更新(&C)", "Shift+Enter", S, _,
     "選択されている銘柄のチャートを更新します", nullptr},
    {kResetSelectedChart, 0, nullptr, "選択チャートを初期化して更新(&I)", nullptr, _, _,
     "選択されているチャートのデータを削除してから更新します", nullptr},
    {kUpdateFolderCharts, 0, nullptr, "選択フォルダのチャート更新(&C)", nullptr, _, _,
     "選択フォルダの銘柄のチャートを更新します", nullptr},
    {kUpdateWatchCharts, 0, nullptr, "注目銘柄のチャート更新(&C)", nullptr, _, _,
     "注目銘柄のチャートを更新します", nullptr},
    {kUpdateAllCharts, 0, nullptr, "全銘柄のチャート更新(&C)", nullptr, _, _,
     "すべての銘柄のチャートを更新します", nullptr},
    {kImportChartCsv, 0, nullptr, "時系列CSVデータ読込(&V)...", nullptr, S, _,
     "時系列株価データをCSVファイルから読み込みます", "時系列CSVデータ読込"},
    {kUpdateErrorStocks, 0, nullptr, "エラー銘柄の株価更新(&R)", nullptr, _, _,
     "更新でエラーになった銘柄の株価を更新します", nullptr},
    {kUpdateFundamentals, 0, nullptr, "財務情報の一括更新(&Z)", nullptr, _, _,
     "すべての銘柄の財務情報を更新します", nullptr},
    {kSave, 0, nullptr, "保存(&S)", "Ctrl+S", S, _, "データを保存します", nullptr},
    {kImport, 0, nullptr, "インポート(&I)...", nullptr, _, _,
     "ほかのフォルダからデータを読み込みます", nullptr},
    {kExport, 0, nullptr, "エクスポート(&E)...", nullptr, _, _,
     "ほかのフォルダへデータを書き出します", nullptr},
    {kAppExit, 0, nullptr, "ミレルの終了(&X)", nullptr, S, _, "【ミレル】を終了します", nullptr},

    // ---- 編集 ----
    {kWatchAdd, 1, nullptr, "注目銘柄の追加(&I)...", nullptr, _, _, "注目銘柄を追加します",
     "注目銘柄の追加"},
    {kWatchRemove, 1, nullptr, "注目銘柄の削除(&D)", nullptr, _, _,
     "選択されている銘柄を注目銘柄から削除します", nullptr},
    {kFusenRed, 1, kSubFusen, "ふせん赤(&1)", nullptr, _, C, "赤いふせんを付けます", nullptr},
    {kFusenGreen, 1, kSubFusen, "ふせん緑(&2)", nullptr, _, C, "緑のふせんを付けます", nullptr},
    {kFusenBlue, 1, kSubFusen, "ふせん青(&3)", nullptr, _, C, "青いふせんを付けます", nullptr},
    {kFusenNone, 1, kSubFusen, "ふせんなし(&0)", nullptr, _, C, "ふせんを外します", nullptr},
    {kFolioAdd, 1, nullptr, "ポートフォリオの追加(&P)...", nullptr, _, _,
     "ポートフォリオを追加します", "ポートフォリオの追加"},
    {kFolioRemove, 1, nullptr, "ポートフォリオの削除(&E)", nullptr, _, _,
     "選択されているポートフォリオを削除します", nullptr},
    {kHistAdd, 1, nullptr, "取引履歴の追加(&A)...", nullptr, _, _, "取引履歴を追加します",
     "取引履歴の追加"},
    {kHistRemove, 1, nullptr, "取引履歴の削除(&L)...", nullptr, _, _,
     "選択されている取引履歴を削除します", nullptr},
    {kCopyList, 1, nullptr, "リストコピー(&C)", "Ctrl+C", S, _,
     "リストをクリップボードにコピーします", nullptr},
    {kCopyAll, 1, nullptr, "全リストコピー(&T)", nullptr, _, _,
     "表示している種類のすべてのリストをコピーします", nullptr},
    {kCopySelected, 1, nullptr, "選択銘柄のコピー(&S)", nullptr, _, _,
     "選択されている銘柄をコピーします", nullptr},
    {kCopyHtml, 1, nullptr, "HTML形式でコピー(&H)", nullptr, _, C, "リストをHTML形式でコピーします",
     nullptr},
    {kCopyChart, 1, nullptr, "選択チャートのコピー(&R)", nullptr, S, _,
     "選択されているチャートをコピーします", nullptr},
    {kFolderCreate, 1, nullptr, "フォルダの作成(&K)", nullptr, S, _, "フォルダを作成します",
     nullptr},
    {kFolderDelete, 1, nullptr, "フォルダの削除(&M)", nullptr, _, _,
     "選択されているフォルダを削除します", nullptr},
    {kFolderRename, 1, nullptr, "フォルダ名の変更(&N)", "F2", _, _,
     "選択されているフォルダの名前を変更します", nullptr},

    // ---- 表示 ----
    {kLayoutWide, 2, kSubLayout, "ワイド(&W)", nullptr, _, C, "ワイド画面で表示します", nullptr},
    {kLayoutCompact, 2, kSubLayout, "コンパクト(&C)", nullptr, _, C, "コンパクト画面で表示します",
     nullptr},
    {kLayoutClassic, 2, kSubLayout, "クラシック(&L)", nullptr, _, C, "クラシック画面で表示します",
     nullptr},
    {kLayoutChartWide, 2, kSubLayout, "チャートワイド(&R)", nullptr, _, C,
     "チャートワイド画面で表示します", nullptr},
    {kLayoutDual, 2, kSubLayout, "デュアル(&D)", nullptr, _, C,
     "チャートを別のウィンドウに表示します", nullptr},
    {kColorGreenRed, 2, nullptr, "プラス緑・マイナス赤で表示(&G)", nullptr, S, C,
     "値上がりを緑、値下がりを赤で表示します", nullptr},
    {kColorRedBlue, 2, nullptr, "プラス赤・マイナス青で表示(&B)", nullptr, _, C,
     "値上がりを赤、値下がりを青で表示します", nullptr},
    {kSplash, 2, nullptr, "スプラッシュ表示(&P)", nullptr, S, C, "起動時にスプラッシュを表示します",
     nullptr},
    {kCalendar, 2, nullptr, "カレンダー表示(&A)", nullptr, _, C, "カレンダーの表示を切り替えます",
     nullptr},
    {kToolBarAuto, 2, kSubToolBar, "自動(&A)", nullptr, _, C,
     "ツールバーを画面に合わせた大きさで表示します", nullptr},
    {kToolBarAuto + 1, 2, kSubToolBar, "小(&S)", nullptr, _, C, "ツールバーを小さく表示します",
     nullptr},
    {kToolBarAuto + 2, 2, kSubToolBar, "中(&M)", nullptr, _, C,
     "ツールバーを中くらいの大きさで表示します", nullptr},
    {kToolBarAuto + 3, 2, kSubToolBar, "大(&L)", nullptr, _, C, "ツールバーを大きく表示します",
     nullptr},
    {kToolBarAuto + 4, 2, kSubToolBar, "特大(&X)", nullptr, _, C,
     "ツールバーを特に大きく表示します", nullptr},
    {kToolBarHidden, 2, kSubToolBar, "表示しない(&N)", nullptr, _, C, "ツールバーを隠します",
     nullptr},
    {kTabAuto, 2, kSubTabs, "自動(&A)", nullptr, _, C,
     "タブボタンを画面に合わせた大きさで表示します", nullptr},
    {kTabAuto + 1, 2, kSubTabs, "小(&S)", nullptr, _, C, "タブボタンを小さく表示します", nullptr},
    {kTabAuto + 2, 2, kSubTabs, "中(&M)", nullptr, _, C, "タブボタンを中くらいの大きさで表示します",
     nullptr},
    {kTabAuto + 3, 2, kSubTabs, "大(&L)", nullptr, _, C, "タブボタンを大きく表示します", nullptr},
    {kTabAuto + 4, 2, kSubTabs, "特大(&X)", nullptr, _, C, "タブボタンを特に大きく表示します",
     nullptr},
    {kStatusBar, 2, nullptr, "ステータスバー表示(&S)", nullptr, _, C,
     "ステータスバーの表示を切り替えます", nullptr},
    {kFontYuGothic, 2, kSubFont, "Yu Gothic UI(&Y)", nullptr, S, C, "Yu Gothic UIで表示します",
     nullptr},
    {kFontMeiryo, 2, kSubFont, "Meiryo UI(&U)", nullptr, _, C, "Meiryo UIで表示します", nullptr},
    {kFontMsGothic, 2, kSubFont, "MS UI Gothic(&G)", nullptr, _, C, "MS UI Gothicで表示します",
     nullptr},

    // ---- リスト ----
    {kAutoColumnWidth, 3, nullptr, "カラム幅の自動調節", nullptr, _, C,
     "カラム幅を自動で調節します", nullptr},
    {32894, 3, kSubCommon, "出来高異常シグナル(&1)", nullptr, _, C,
     "出来高異常シグナルを表示します", nullptr},
    {32938, 3, kSubCommon, "評価スコア(&2)", nullptr, _, C, "評価スコアを表示します", nullptr},
    {32820, 3, kSubCommon, "市場(&3)", nullptr, _, C, "市場を表示します", nullptr},
    {32861, 3, kSubCommon, "業種(&4)", nullptr, _, C, "業種を表示します", nullptr},
    {32893, 3, kSubCommon, "決算月(&5)", nullptr, _, C, "決算月を表示します", nullptr},
    {32895, 3, kSubCommon, "コメント(&6)", nullptr, _, C, "コメントを表示します", nullptr},
    {32828, 3, kSubQuote, "始値(&1)", nullptr, _, C, "始値を表示します", nullptr},
    {32829, 3, kSubQuote, "高値(&2)", nullptr, _, C, "高値を表示します", nullptr},
    {32830, 3, kSubQuote, "安値(&3)", nullptr, _, C, "安値を表示します", nullptr},
    {32862, 3, kSubQuote, "終値(&4)", nullptr, _, C, "終値を表示します", nullptr},
    {32821, 3, kSubQuote, "前日比(&5)", nullptr, _, C, "前日比を表示します", nullptr},
    {32822, 3, kSubQuote, "騰落率(&6)", nullptr, _, C, "騰落率を表示します", nullptr},
    {32940, 3, kSubQuote, "変動幅(&7)", nullptr, _, C, "変動幅を表示します", nullptr},
    {32909, 3, kSubQuote, "当日比(&8)", nullptr, _, C, "当日比を表示します", nullptr},
    {32823, 3, kSubQuote, "出来高(&9)", nullptr, _, C, "出来高を表示します", nullptr},
    {32926, 3, kSubQuote, "単位高(&A)", nullptr, _, C, "単位高を表示します", nullptr},
    {32907, 3, kSubQuote, "回転率(&B)", nullptr, _, C, "回転率を表示します", nullptr},
    {32908, 3, kSubQuote, "売買代金(&C)", nullptr, _, C, "売買代金を表示します", nullptr},
    {32831, 3, kSubQuote, "取引時間(&D)", nullptr, _, C, "取引時間を表示します", nullptr},
    {32905, 3, kSubQuote, "売気配(&E)", nullptr, _, C, "売気配を表示します", nullptr},
    {32906, 3, kSubQuote, "買気配(&F)", nullptr, _, C, "買気配を表示します", nullptr},
    {32870, 3, kSubTrade, "取引(&1)", nullptr, _, C, "取引の種類を表示します", nullptr},
    {32877, 3, kSubTrade, "買付日(&2)", nullptr, _, C, "買付日を表示します", nullptr},
    {32878, 3, kSubTrade, "売付日(&3)", nullptr, _, C, "売付日を表示します", nullptr},
    {32834, 3, kSubTrade, "買値(&4)", nullptr, _, C, "買値を表示します", nullptr},
    {32842, 3, kSubTrade, "売値(&5)", nullptr, _, C, "売値を表示します", nullptr},
    {32835, 3, kSubTrade, "株数(&6)", nullptr, _, C, "株数を表示します", nullptr},
    {32836, 3, kSubTrade, "取得額(&7)", nullptr, _, C, "取得額を表示します", nullptr},
    {32837, 3, kSubTrade, "譲渡額(&8)", nullptr, _, C, "譲渡額を表示します", nullptr},
    {32838, 3, kSubTrade, "買付額(&9)", nullptr, _, C, "買付額を表示します", nullptr},
    {32839, 3, kSubTrade, "売付額(&A)", nullptr, _, C, "売付額を表示します", nullptr},
    {32881, 3, kSubTrade, "手数料(&B)", nullptr, _, C, "手数料を表示します", nullptr},
    {32882, 3, kSubTrade, "税金(&C)", nullptr, _, C, "税金を表示します", nullptr},
    {32840, 3, kSubTrade, "損益(&D)", nullptr, _, C, "損益を表示します", nullptr},
    {32841, 3, kSubTrade, "損益率(&E)", nullptr, _, C, "損益率を表示します", nullptr},
    {32856, 3, kSubTrade, "前日比(&F)", nullptr, _, C, "前日比を表示します", nullptr},
    {32879, 3, kSubTrade, "利食い(&G)", nullptr, _, C, "利食い値を表示します", nullptr},
    {32880, 3, kSubTrade, "損切り(&H)", nullptr, _, C, "損切り値を表示します", nullptr},
    {kStripes, 3, nullptr, "背景をストライプで表示(&T)", nullptr, S, C,
     "リストの背景をストライプで表示します", nullptr},
    {kColorScale, 3, nullptr, "背景をカラースケールで表示(&K)", nullptr, _, C,
     "リストの背景を騰落率に応じた色で表示します", nullptr},
    {kBold, 3, nullptr, "持株・注目銘柄を太字で表示(&D)", nullptr, S, C,
     "持株と注目銘柄を太字で表示します", nullptr},
    {kInvertSignals, 3, nullptr, "通知項目を反転して表示(&R)", nullptr, _, C,
     "通知された項目を反転して表示します", nullptr},
    {kAutoSort, 3, nullptr, "自動ソート表示(&A)", nullptr, _, C, "更新のたびにリストを並べ替えます",
     nullptr},

    // ---- チャート ----
    {kHistData, 4, nullptr, "時系列株価データ表示(&D)", nullptr, _, C,
     "時系列株価データを表示します", nullptr},
    {kFinanceData, 4, nullptr, "財務データ表示(&Z)", nullptr, _, C, "財務データを表示します",
     nullptr},
    {kLabelAuto, 4, nullptr, "マルチ画面でデータ表示を隠す(&A)", nullptr, _, C,
     "マルチ画面ではデータを表示しません", nullptr},
    {kChartNumber, 4, nullptr, "株価チャートに高値・安値を表示する(&N)", nullptr, S, C,
     "株価チャートに高値と安値を表示します", nullptr},
    {kBsNumber, 4, nullptr, "財務チャートに数値を表示する(&U)", nullptr, _, C,
     "財務チャートに数値を表示します", nullptr},
    {kChartSignal, 4, nullptr, "株価チャートに出来高異常シグナルを表示する(&G)", nullptr, _, C,
     "株価チャートに出来高異常シグナルを表示します", nullptr},
    {kChartEvent, 4, nullptr, "株価チャートにイベント・主な出来事を表示する(&V)", nullptr, _, C,
     "株価チャートにイベントと主な出来事を表示します", "イベント表示"},
    {kTechLine, 4, nullptr, "期間・テクニカル設定(&L)...", nullptr, S, _,
     "チャートの期間とテクニカル指標を設定します", "期間・テクニカル設定"},
    {kChartColor, 4, nullptr, "チャート色の設定(&C)...", nullptr, _, _, "チャートの色を設定します",
     "チャート色の設定"},
    {kMultiSetup, 4, nullptr, "マルチ画面の設定(&M)...", nullptr, _, _,
     "マルチ画面に表示するチャートを設定します", "マルチ画面の設定"},
    {kChartBarText, 4, nullptr, "チャートバーのテキスト表示(&T)", nullptr, S, C,
     "チャートバーのボタンに文字を表示します", nullptr},
    {kFullChart, 4, nullptr, "全面チャート表示(&X)...", "Space", _, C,
     "チャートをウィンドウ全体に表示します", "全面チャート表示"},

    // ---- 通知 ----
    {kShowExtract, 5, nullptr, "通知銘柄の表示(&P)...", nullptr, _, _,
     "通知銘柄ダイアログを表示します", "通知銘柄の表示"},
    {kSetBasePrices, 5, nullptr, "基準株価の一括設定(&1)...", nullptr, S, _,
     "注目銘柄の基準株価を現在値で設定します", nullptr},
    {kResetBasePrices, 5, nullptr, "基準株価のリセット(&2)...", nullptr, _, _,
     "注目銘柄の基準株価をリセットします", nullptr},
    {kSetTargets, 5, nullptr, "目標株価の一括設定(&3)...", nullptr, S, _,
     "注目銘柄の目標株価を自動で設定します", nullptr},
    {kResetTargets, 5, nullptr, "目標株価のリセット(&4)...", nullptr, _, _,
     "注目銘柄の目標株価をリセットします", nullptr},

    // ---- 計算 ----
    {kCalcProfit, 6, nullptr, "損益計算(&1)...", nullptr, _, _, "損益を計算します", "損益計算"},
    {kCalcRatios, 6, nullptr, "財務指標(&2)...", nullptr, _, _, "財務指標を計算します", "財務指標"},
    {kCalcStop, 6, nullptr, "ストップ値(&3)...", nullptr, _, _, "ストップ値を計算します",
     "ストップ値"},

    // ---- リンク ----
    {kLinkHome, 7, nullptr, "企業ホームページ(&H)...", "Ctrl+H", _, _,
     "企業ホームページにリンクします", "企業ホームページ"},
    {kLinkSearch, 7, nullptr, "サーチエンジン(&G)...", nullptr, S, _,
     "サーチエンジンで企業を検索します", nullptr},
    {kLinkMap, 7, nullptr, "地図検索(&P)...", nullptr, _, _, "企業の所在地を地図で検索します",
     nullptr},
    {kLinkChart1, 7, nullptr, "テクニカルチャート１(&1)...", nullptr, S, _,
     "テクニカルチャートのページにリンクします", nullptr},
    {kLinkChart2, 7, nullptr, "テクニカルチャート２(&2)...", nullptr, _, _,
     "テクニカルチャートのページにリンクします", nullptr},
    {kLinkQuote, 7, nullptr, "株価情報(&Q)...", nullptr, _, _, "株価情報にリンクします",
     "株価情報"},
    {kLinkHistory, 7, nullptr, "時系列データ(&T)...", nullptr, _, _,
     "時系列データのページにリンクします", nullptr},
    {kLinkProfile, 7, nullptr, "企業情報(&F)...", nullptr, _, _, "企業情報のページにリンクします",
     nullptr},
    {kLinkNews, 7, nullptr, "ニュース(&N)...", nullptr, _, _, "ニュースのページにリンクします",
     "ニュース"},
    {kLinkIr, 7, nullptr, "決算情報(&I)...", nullptr, _, _, "決算情報のページにリンクします",
     "決算情報"},
    {kLinkBenefits, 7, nullptr, "株主優待(&Y)...", nullptr, _, _, "株主優待のページにリンクします",
     "株主優待"},
    {kLinkResearch, 7, nullptr, "理論株価(&R)...", nullptr, _, _, "理論株価のページにリンクします",
     nullptr},
    {kLinkBoard, 7, nullptr, "掲示板(&M)...", "Ctrl+M", _, _, "掲示板のページにリンクします",
     "掲示板"},
    {kLinkUser, 7, nullptr, "ユーザー設定(&U)...", "Ctrl+U", S, _,
     "リンクの設定で指定したページにリンクします", nullptr},

    // ---- オプション ----
    {32846, 8, nullptr, "ファイルの設定(&1)...", nullptr, _, _, "ファイルの設定をします", nullptr},
    {32847, 8, nullptr, "タイマーの設定(&2)...", nullptr, _, _, "タイマーの設定をします", nullptr},
    {32848, 8, nullptr, "更新処理の設定(&3)...", nullptr, _, _, "更新処理の設定をします", nullptr},
    {32849, 8, nullptr, "チャートの設定(&4)...", nullptr, _, _, "チャートの設定をします", nullptr},
    {32850, 8, nullptr, "通知の設定(&5)...", nullptr, _, _, "通知の設定をします", nullptr},
    {32851, 8, nullptr, "接続の設定(&7)...", nullptr, _, _, "接続の設定をします", nullptr},
    {32852, 8, nullptr, "リンクの設定(&8)...", nullptr, _, _, "リンクの設定をします", nullptr},
    {32853, 8, nullptr, "計算の設定(&9)...", nullptr, _, _, "計算の設定をします", nullptr},

    // ---- ヘルプ ----
    {kHelpManual, 9, nullptr, "オンラインマニュアル(&M)", "F1", _, _,
     "オンラインマニュアルを表示します", nullptr},
    {kHelpQuick, 9, nullptr, "クイックガイド(&Q)", nullptr, S, _, "クイックガイドを表示します",
     nullptr},
    {kHelpWindow, 9, nullptr, "操作画面の説明(&W)", nullptr, _, _, "操作画面の説明を表示します",
     nullptr},
    {kHelpCommands, 9, nullptr, "コマンドの解説(&C)", nullptr, _, _, "コマンドの解説を表示します",
     nullptr},
    {kHelpFaq, 9, nullptr, "よくある質問と回答(&F)", nullptr, S, _,
     "よくある質問と回答を表示します", nullptr},
    {kHelpErrors, 9, nullptr, "エラーの対処方法(&E)", nullptr, _, _, "エラーの対処方法を表示します",
     nullptr},
    {kProductHome, 9, nullptr, "ミレルのホームページ(&H)", nullptr, S, _,
     "【ミレル】のホームページを表示します", nullptr},
    {kAppAbout, 9, nullptr, "バージョン情報(&A)...", nullptr, S, _, "バージョン情報を表示します",
     nullptr},

    // ---- No main-menu item ----
    {kFocusCode, kNoPopup, nullptr, nullptr, nullptr, _, _, "銘柄コードの入力欄に移動します",
     nullptr},
    {kFind, kNoPopup, nullptr, nullptr, nullptr, _, _, "銘柄を検索します", "銘柄の検索"},
    {kDelete, kNoPopup, nullptr, nullptr, nullptr, _, _, "選択されているアイテムを削除します",
     "削除"},
    {kRename, kNoPopup, nullptr, nullptr, nullptr, _, _, "名前またはメモを編集します", nullptr},
    {kProperties, kNoPopup, nullptr, nullptr, nullptr, _, _, "プロパティを設定します", nullptr},
    {kLeaveMode, kNoPopup, nullptr, nullptr, nullptr, _, _, "表示を元に戻します", nullptr},
    {kFusenStep, kNoPopup, nullptr, nullptr, nullptr, _, _, "ふせんの色を切り替えます",
     "ふせんの切り替え"},
    {kResetSignals, kNoPopup, nullptr, nullptr, nullptr, _, _, "通知をリセットします", nullptr},
    {kCheckWatch, kNoPopup, nullptr, nullptr, nullptr, _, _, "注目銘柄の通知を確認します", nullptr},
    {kCheckAll, kNoPopup, nullptr, nullptr, nullptr, _, _, "すべての銘柄の通知を確認します",
     nullptr},
    {kCopyChartYouTube, kNoPopup, nullptr, "YouTube(1K)でコピー(&Y)", nullptr, _, _,
     "チャートをYouTube(1K)用にコピーします", nullptr},
    {kCopyChartTwitter, kNoPopup, nullptr, "Twitterサイズでコピー(&I)", nullptr, _, _,
     "チャートをTwitter用にコピーします", nullptr},
    {kCopyChartInstagram, kNoPopup, nullptr, "Instagramサイズでコピー(&I)", nullptr, _, _,
     "チャートをInstagram用にコピーします", nullptr},
    {kCopyChartPublishPrice, kNoPopup, nullptr, "出版型式でコピー(&1)", nullptr, _, _,
     "チャートを白い背景の出版型式でコピーします", nullptr},
    {kCopyChartPublishTheory, kNoPopup, nullptr, "出版型式でコピー(&2)", nullptr, _, _,
     "チャートを白い背景の出版型式でイベントなしにコピーします", nullptr},
    {kCopyChartPlain, kNoPopup, nullptr, "枠・文字なし背景付きコピー(&3)", nullptr, _, _,
     "チャートを枠と文字なしで背景付きでコピーします", nullptr},
    {kCopyChartBaseSize, kNoPopup, nullptr, "基準サイズでコピー(&O)", nullptr, _, _,
     "チャートを基準サイズでコピーします", nullptr},
    {kDataDisplay, kNoPopup, nullptr, nullptr, nullptr, _, _, "チャートのデータ表示を切り替えます",
     "時系列・財務データ表示"},
    {kLineTypes[0], kNoPopup, nullptr, nullptr, nullptr, _, C, "テクニカルラインを表示しません",
     "表示線なし"},
    {kLineTypes[1], kNoPopup, nullptr, nullptr, nullptr, _, C, "移動平均線を表示します",
     "移動平均線"},
    {kLineTypes[2], kNoPopup, nullptr, nullptr, nullptr, _, C, "複数の移動平均線を表示します",
     "多重移動線"},
    {kLineTypes[3], kNoPopup, nullptr, nullptr, nullptr, _, C, "売買注目チャートを表示します",
     "売買注目チャート"},
    {kLineTypes[4], kNoPopup, nullptr, nullptr, nullptr, _, C, "ボリンジャーバンドを表示します",
     "ボリンジャーバンド"},
    {kLineTypes[5], kNoPopup, nullptr, nullptr, nullptr, _, C, "エンベロープ1を表示します",
     "エンベロープ1"},
    {kLineTypes[6], kNoPopup, nullptr, nullptr, nullptr, _, C, "エンベロープ2を表示します",
     "エンベロープ2"},
    {kChartArea2Volume, kNoPopup, nullptr, nullptr, nullptr, _, _,
     "出来高グラフの表示を有効にします", nullptr},
    {kChartArea2Oscillators, kNoPopup, nullptr, nullptr, nullptr, _, _,
     "RSI、VR、サイコロジカル表示を有効にします", nullptr},
};

// The key texts in kTable and the context menus are labels kept apart from this list, so a changed
// key has to be changed in both places. They do not match one to one: Enter, Ctrl+C and Space
// appear as labels but have no entry here, Escape sends kLeaveMode although 中止 shows Esc, and F2
// sends kRename although the label stands on kFolderRename.
const std::vector<Accelerator> kAccelerators = {
    {key::kCtrl, 'F', kFind},
    {key::kCtrl, 'H', kLinkHome},
    {key::kCtrl, 'M', kLinkBoard},
    {key::kCtrl, 'P', kUpdateFolder},
    {key::kCtrl, 'Q', kUpdateWatch},
    {key::kCtrl, 'R', kUpdateAll},
    {key::kCtrl, 'S', kSave},
    {key::kCtrl, 'U', kLinkUser},
    {0, key::kEscape, kLeaveMode},
    {0, key::kF1, kHelpManual},
    {0, key::kF2, kRename},
    {0, key::kF3, kFocusCode},
    {key::kAlt, key::kReturn, kProperties},
    {key::kShift, key::kReturn, kUpdateSelectedChart},
};

// Context menus carry their own texts instead of taking them from kTable, since the access letters
// must suit a different set of neighbours: kUpdateSelectedChart is &C in the main menu and &U
// here, kFullChart &X there and &Z here. The last column is the separator before the item. A row
// does not say whether the command is checkable; that stands only in its kTable row.
const std::vector<ContextItem> kMenu201 = {
    {kUpdateSelectedChart, "選択チャートの更新(&U)", "Shift+Enter", _},
    {kResetSelectedChart, "選択チャートを初期化して更新(&I)", nullptr, S},
    {kImportChartCsv, "時系列CSVデータ読込(&V)...", nullptr, _},
    {kCopyChart, "選択チャートのコピー(&R)", nullptr, S},
    {kTechLine, "期間・テクニカル設定(&L)...", nullptr, S},
    {kChartColor, "チャート色の設定(&C)...", nullptr, _},
    {kMultiSetup, "マルチ画面の設定(&M)...", nullptr, _},
    {kFullChart, "全面チャート表示(&Z)...", "Space", S},
};
// The chart bar's menu: the chart copy and its variants.
const std::vector<ContextItem> kMenu202 = {
    {kCopyChart, "選択チャートのコピー(&R)", nullptr, _},
    {kCopyChartYouTube, "YouTube(1K)でコピー(&Y)", nullptr, _},
    {kCopyChartTwitter, "Twitterサイズでコピー(&I)", nullptr, _},
    {kCopyChartInstagram, "Instagramサイズでコピー(&I)", nullptr, _},
    {kCopyChartPublishPrice, "出版型式でコピー(&1)", nullptr, _},
    {kCopyChartPublishTheory, "出版型式でコピー(&2)", nullptr, _},
    {kCopyChartPlain, "枠・文字なし背景付きコピー(&3)", nullptr, _},
    {kCopyChartBaseSize, "基準サイズでコピー(&O)", nullptr, _},
};
// The sticky-note commands stand directly in this menu, whereas the main menu puts them in the
// kSubFusen sub-popup. A ContextItem row has no sub-popup column, so a context menu is always a
// flat list.
const std::vector<ContextItem> kMenu203 = {
    {kUpdateSelected, "選択銘柄の更新(&R)", "Enter", _},
    {kWatchAdd, "選択銘柄の注目追加(&A)", nullptr, S},
    {kWatchRemove, "選択銘柄の注目削除(&D)", nullptr, _},
    {kFusenRed, "ふせん赤(&1)", nullptr, S},
    {kFusenGreen, "ふせん緑(&2)", nullptr, _},
    {kFusenBlue, "ふせん青(&3)", nullptr, _},
    {kFusenNone, "ふせんなし(&0)", nullptr, _},
    {kCopyList, "リストコピー(&C)", "Ctrl+C", S},
    {kCopyAll, "全リストコピー(&T)", nullptr, _},
    {kCopySelected, "選択銘柄のコピー(&S)", nullptr, _},
    {kCopyHtml, "HTML形式でコピー(&H)", nullptr, _},
    {kProperties, "プロパティの設定(&P)", "Alt+Enter", S},
};
// The access letters differ from those in 編集: &M creates a folder here but deletes one there, so a
// text copied over from kTable would change what the key does in this menu.
const std::vector<ContextItem> kMenu205 = {
    {kFolderCreate, "フォルダの作成(&M)", nullptr, _},
    {kFolderDelete, "フォルダの削除(&R)", nullptr, _},
    {kFolderRename, "フォルダ名の変更(&N)", "F2", _},
};
// A named object and not a temporary, because ContextMenu returns a reference that must outlive
// the call.
const std::vector<ContextItem> kNoMenu;

using M = ColumnMask;
// Ties a column command to the mask that holds its column and to its bit in that mask. Every row
// has exactly one bit, and no bit occurs twice within a mask, but the same value recurs across
// masks: 4 is 市場 in kCommon, 安値 in kQuoteSheet and 株数 in kTradeSheet, so mask and bit only mean
// something together. The bits do not follow the menu order (騰落率 is 32, the next item 変動幅 is
// 0x10000) and cannot be worked out from an item's position. The ids are the literals of the three
// column sub-popups in kTable; a new column needs a row in both tables.
const std::vector<ColumnToggle> kColumnToggles = {
    {32894, M::kCommon, 32},
    {32938, M::kCommon, 16},
    {32820, M::kCommon, 4},
    {32861, M::kCommon, 8},
    {32893, M::kCommon, 256},
    {32895, M::kCommon, 64},
    {32828, M::kQuoteSheet, 1},
    {32829, M::kQuoteSheet, 2},
    {32830, M::kQuoteSheet, 4},
    {32862, M::kQuoteSheet, 8},
    {32821, M::kQuoteSheet, 16},
    {32822, M::kQuoteSheet, 32},
    {32940, M::kQuoteSheet, 0x10000},
    {32909, M::kQuoteSheet, 0x4000},
    {32823, M::kQuoteSheet, 256},
    {32926, M::kQuoteSheet, 0x8000},
    {32907, M::kQuoteSheet, 0x2000},
    {32908, M::kQuoteSheet, 1024},
    {32831, M::kQuoteSheet, 512},
    {32905, M::kQuoteSheet, 64},
    {32906, M::kQuoteSheet, 128},
    {32870, M::kTradeSheet, 0x10000000},
    {32877, M::kTradeSheet, 0x1000000},
    {32878, M::kTradeSheet, 0x2000000},
    {32834, M::kTradeSheet, 1},
    {32842, M::kTradeSheet, 2},
    {32835, M::kTradeSheet, 4},
    {32836, M::kTradeSheet, 64},
    {32837, M::kTradeSheet, 128},
    {32838, M::kTradeSheet, 256},
    {32839, M::kTradeSheet, 512},
    {32881, M::kTradeSheet, 0x4000},
    {32882, M::kTradeSheet, 0x8000},
    {32840, M::kTradeSheet, 1024},
    {32841, M::kTradeSheet, 2048},
    {32856, M::kTradeSheet, 4096},
    {32879, M::kTradeSheet, 16},
    {32880, M::kTradeSheet, 32},
};

// Works for any row type with an id member, which is how commands and column toggles share it. The
// map stores addresses of the vector's elements, so the vector must outlive the map and must not
// grow or be reordered. A temporary vector would compile here and leave every pointer dangling.
template <class T>
std::unordered_map<int, const T*> IndexById(const std::vector<T>& rows) {
    std::unordered_map<int, const T*> index;
    // emplace leaves an existing key alone, so if two rows had the same id the first would be
    // found and the second silently ignored. This matters for computed ids such as kToolBarAuto +
    // 4 or kTabAuto + 4, which must not run into the id of another command.
    for (const T& row : rows) index.emplace(row.id, &row);
    return index;
}

// Joins the text and the key label with a tab, the usual menu form in which the key is set apart
// from the text: kSave gives "保存(&S)", a tab, then "Ctrl+S", while kImport, without a key label,
// stays as it is. The text must not be null, since a std::string cannot be made from a null
// pointer; the rows under a popup all have one, but many kNoPopup rows do not.
std::string ItemLabel(const Command& c) {
    std::string label = c.text;
    if (c.keyLabel != nullptr) {
        label += '\t';
        label += c.keyLabel;
    }
    return label;
}

}  // namespace

// The rows come in menu order, with the commands that have no main-menu item at the end. The
// reference is to the one constant table, so addresses of its rows stay valid while the program
// runs.
const std::vector<Command>& CommandTable() {
    return kTable;
}

// Returns null for an id without a row, so the caller has to test the result. Otherwise the
// pointer leads into kTable itself and must not be deleted. A found command may still have a null
// text or key label, as kFocusCode does.
const Command* FindCommand(int id) {
    // Built once, at the first call; the language makes that initialisation thread-safe, and
    // afterwards the map is only read. kTable is itself filled during start-up, so the first call
    // must come after that: an index made too early, from a static initialiser in another source
    // file, would never be rebuilt.
    static const auto index = IndexById(kTable);
    auto it = index.find(id);
    return it == index.end() ? nullptr : it->second;
}

// Makes one pass over kTable, and each row either adds to its popup or goes into the sub-popup
// opened last. The rows of one sub-popup must therefore stand next to each other; a foreign row
// between them would split it into two sub-popups with the same title. The caller owns the
// returned tree, which holds no enabled or checked state.
std::vector<MenuNode> BuildMainMenu() {
    // Sized in full beforehand so that a popup number can serve directly as an index and the
    // vector never reallocates while the loop points into it. A popup without rows would still
    // appear, with its title and no children.
    std::vector<MenuNode> popups(kPopupCount);
    for (int p = 0; p < kPopupCount; ++p) {
        popups[static_cast<size_t>(p)].kind = MenuNode::Kind::kPopup;
        popups[static_cast<size_t>(p)].label = kPopupTitles[p];
    }
    // One node serves for every separator, since push_back stores a copy. Only its kind is set.
    MenuNode separator;
    separator.kind = MenuNode::Kind::kSeparator;
    for (size_t i = 0; i < kTable.size(); ++i) {
        const Command& c = kTable[i];
        // Must come first: these rows have no popup to index, and ItemLabel could not handle the
        // null text that many of them have.
        if (c.popup == kNoPopup) continue;
        // Taken anew for each row, which is what leads back out of a sub-popup. In 編集, kFusenRed
        // to kFusenNone go one level down, and kFolioAdd then lands in the popup again: its
        // children start with kWatchAdd, kWatchRemove, the ふせん sub-popup and kFolioAdd.
        std::vector<MenuNode>* into = &popups[static_cast<size_t>(c.popup)].children;
        if (c.subPopup != nullptr) {
            // A sub-popup starts where the previous row has another popup or another sub-popup
            // pointer. kTabAuto opens one because the row before it, kToolBarHidden, belongs to
            // kSubToolBar; kTabAuto + 1 does not. The test of i keeps row 0 from reading before
            // the table. The test of the popup covers two neighbouring popups that use the same
            // constant: without it the second would look for its sub-popup in a list where none
            // was added.
            bool opens =
                i == 0 || kTable[i - 1].popup != c.popup || kTable[i - 1].subPopup != c.subPopup;
            if (opens) {
                // The separator goes into the popup's own list, ahead of the sub-popup node. For
                // kFontYuGothic the end of 表示 thus becomes the status bar item, a separator and
                // the フォント sub-popup. Only the opening row is asked; the flag on a later row of a
                // sub-popup has no effect.
                if (c.separatorBefore) into->push_back(separator);
                MenuNode sub;
                sub.kind = MenuNode::Kind::kPopup;
                sub.label = c.subPopup;
                into->push_back(std::move(sub));
            }
            // The last child is certain to be the right sub-popup: it was either pushed just above
            // or opened by an earlier row, with nothing added to the popup since. The address is
            // taken after the push, because push_back may move the nodes of this list.
            into = &into->back().children;
        } else if (c.separatorBefore) {
            into->push_back(separator);
        }
        MenuNode item;
        item.id = c.id;
        // The label includes the key text, so it is not equal to the command's text; to get from
        // an item back to its command, use the id.
        item.label = ItemLabel(c);
        item.checkable = c.checkable;
        into->push_back(std::move(item));
    }
    return popups;
}

const std::vector<Accelerator>& Accelerators() {
    return kAccelerators;
}

// The menu numbers are fixed names, not positions. An unknown number, 204 among them, gives an
// empty list, so a caller can loop over the result without a test. The items come in display
// order, and the reference stays valid while the program runs.
const std::vector<ContextItem>& ContextMenu(int menu) {
    switch (menu) {
        case 201:
            return kMenu201;
        case 202:
            return kMenu202;
        case 203:
            return kMenu203;
        case 205:
            return kMenu205;
        default:
            return kNoMenu;
    }
}

// The rows stand in the same order as the column items of kTable: common, quote sheet, trade
// sheet.
const std::vector<ColumnToggle>& ColumnToggles() {
    return kColumnToggles;
}

// Also tells whether a command is a column toggle at all: any other id, such as kStripes from the
// same リスト popup, gives null. Search by id and not by label, since 前日比 exists twice, as 32821 for
// the quote sheet (bit 16) and as 32856 for the trade sheet (bit 4096).
const ColumnToggle* FindColumnToggle(int id) {
    // A separate index from the one in FindCommand, with the same condition: the first call must
    // come after kColumnToggles has been filled at start-up.
    static const auto index = IndexById(kColumnToggles);
    auto it = index.find(id);
    return it == index.end() ? nullptr : it->second;
}

}  // namespace cmd
