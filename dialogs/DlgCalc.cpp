/*
 * Builds the calculator windows and ties every control to a model through the control's id.
 * Typing, choosing or ticking hands the id and the new value to the model, and CopyToControls then
 * brings the model's fields back to the window. Each calculator's constructor creates its
 * controls, calls the model's Init and calls Finish last, because Finish does the layout and the
 * first copy. The model is created before the constructor's body runs, so it is there when Finish
 * asks for it. RunCalculator chooses the window for a menu command.
 */
#include "dialogs/DlgCalc.h"

#include <string>

#include "app/core/CommandTable.h"
#include "data/universe/DocCom.h"
#include "dialogs/DlgTaxFee.h"
#include "dialogs/core/CalcRange.h"
#include "dialogs/core/CalcSoneki.h"
#include "dialogs/core/CalcZaimu.h"
#include "doc/QuoDoc.h"

using namespace calcid;

namespace {

constexpr const char* kYen = "円";
constexpr const char* kTenthYen = "円 (0.1円)";
constexpr const char* kHundredthYen = "円 (0.01円)";

}  // namespace

// ---- The base ----

CDlgCalcBase::CDlgCalcBase(CQuoDoc* doc, wxWindow* parent, const char* caption)
    : CDlgBase(doc, parent, wxID_ANY, wxString::FromUTF8(caption)) {
    SetEscapeId(wxID_CANCEL);
}

// The text event carries the control's id, so a single handler, OnField, serves all input fields
// and no field needs a handler of its own.
wxTextCtrl* CDlgCalcBase::Field(int id, int width96) {
    auto* edit = new wxTextCtrl(this, id, wxString(), wxDefaultPosition, wxSize(Dip96(width96), -1),
                                wxTE_RIGHT);
    edit->Bind(wxEVT_TEXT, &CDlgCalcBase::OnField, this);
    return edit;
}

// The fixed width together with wxST_NO_AUTORESIZE keeps the control's size when its text changes;
// without it a new label would resize the control and right-aligned figures would lose their
// common edge. The dashes stand until the first CopyToControls.
wxStaticText* CDlgCalcBase::Result(int id, int width96, bool right) {
    auto* text = new wxStaticText(this, id, wxString::FromUTF8("---"), wxDefaultPosition,
                                  wxSize(Dip96(width96), -1),
                                  (right ? wxALIGN_RIGHT : wxALIGN_LEFT) | wxST_NO_AUTORESIZE);
    return text;
}

wxStaticText* CDlgCalcBase::Label(const char* text) {
    return new wxStaticText(this, wxID_ANY, wxString::FromUTF8(text));
}

// The control starts without entries. A selection reaches the model as its zero-based index under
// the control's id, and the copy back then refreshes whatever else depends on it.
wxChoice* CDlgCalcBase::Choice(int id, int width96) {
    auto* choice = new wxChoice(this, id, wxDefaultPosition, wxSize(Dip96(width96), -1));
    choice->Bind(wxEVT_CHOICE, [this, id](wxCommandEvent& event) {
        Model().ChangeState(id, event.GetSelection());
        CopyToControls();
    });
    return choice;
}

// Uses the same ChangeState entry as the choices, with 1 for ticked and 0 for not ticked.
wxCheckBox* CDlgCalcBase::Check(int id, const char* text) {
    auto* box = new wxCheckBox(this, id, wxString::FromUTF8(text));
    box->Bind(wxEVT_CHECKBOX, [this, id](wxCommandEvent& event) {
        Model().ChangeState(id, event.IsChecked() ? 1 : 0);
        CopyToControls();
    });
    return box;
}

// Call this once, at the end of a constructor: it reads Model(), so the model must already have
// had its Init, and controls created later would miss the font and the layout.
void CDlgCalcBase::Finish(wxSizer* body) {
    auto* end = new wxButton(this, calc::kEnd, wxString::FromUTF8("終了"));
    end->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        // The dialog stays open as long as FieldsPass does not accept the model's checks.
        if (tradekit::FieldsPass(this, Model().Checks())) EndModal(wxID_OK);
    });
    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(body, 1, wxEXPAND | wxALL, Dip96(10));
    outer->Add(end, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM, Dip96(10));
    // The sizer has to be in place before InitDialog. Without one, ApplyLayout would take its
    // branch for hand-placed controls and scale their rectangles instead of fitting the dialog.
    SetSizer(outer);
    InitDialog();
    end->SetDefault();
    CopyToControls();
    // Centring comes last because it needs the size that InitDialog gave the dialog.
    CentreOnParent();
}

// Runs on each text change, not just when the field is left. The raw text goes to the model as
// UTF-8 and is not parsed here.
void CDlgCalcBase::OnField(wxCommandEvent& event) {
    auto* edit = dynamic_cast<wxTextCtrl*>(event.GetEventObject());
    if (edit == nullptr) return;
    Model().Change(event.GetId(), edit->GetValue().utf8_string());
    CopyToControls();
}

// ---- Stop prices (510) ----

CDlgCalcRange::CDlgCalcRange(CQuoDoc* doc, wxWindow* parent, const calc::Start& start)
    : CDlgCalcBase(doc, parent, "ストップ値の計算"),
      model_(std::make_unique<CCalcRange>(doc->Settings(), doc->FeePlans())) {
    const int gap = Dip96(4);
    auto* body = new wxBoxSizer(wxVERTICAL);
    body->Add(Result(calc::kHeading, 300, false), 0, wxBOTTOM, gap);
    body->Add(Result(calc::kSector, 300, false), 0, wxBOTTOM, gap * 2);

    // Builds one titled box; the two calls differ only in their titles and control ids. The lambda
    // also tests `input` against kPrice to choose the wording and the extra change field, so
    // kPrice stands for the next-day side.
    auto side = [&](const char* title, int input, const char* inputLabel, int check, int width,
                    int up, int down, int high, int highTick, int low, int lowTick) {
        auto* box = new wxStaticBoxSizer(wxVERTICAL, this, wxString::FromUTF8(title));
        auto* grid = new wxFlexGridSizer(4, gap, gap * 2);
        grid->Add(Label(inputLabel), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(Field(input), 0);
        grid->Add(Label(kYen), 0, wxALIGN_CENTER_VERTICAL);
        // The grid has four columns and fills them in order, so the fourth cell needs something in
        // it on both sides. Without the empty spacer the next row's label would move up into this
        // row.
        if (input == kPrice)
            grid->Add(Result(kChange, 90, false), 0, wxALIGN_CENTER_VERTICAL);
        else
            grid->AddSpacer(0);
        // A tick id of -1 marks the width row, which has no tick field and shows the up and down
        // results in its fourth cell instead.
        const struct {
            const char* label;
            int value, tick;
        } lines[] = {{input == kPrice ? "翌日ストップ値:" : "ストップ値:", width, -1},
                     {input == kPrice ? "翌日ストップ高:" : "ストップ高:", high, highTick},
                     {input == kPrice ? "翌日ストップ安:" : "ストップ安:", low, lowTick}};
        for (const auto& line : lines) {
            grid->Add(Label(line.label), 0, wxALIGN_CENTER_VERTICAL);
            grid->Add(Result(line.value), 0, wxALIGN_CENTER_VERTICAL);
            grid->Add(Label(kYen), 0, wxALIGN_CENTER_VERTICAL);
            if (line.tick < 0) {
                auto* percents = new wxBoxSizer(wxHORIZONTAL);
                percents->Add(Result(up, 80, false));
                percents->Add(Result(down, 80, false));
                grid->Add(percents, 0, wxALIGN_CENTER_VERTICAL);
            } else {
                auto* tick = new wxBoxSizer(wxHORIZONTAL);
                tick->Add(Label("呼値:"), 0, wxALIGN_CENTER_VERTICAL);
                tick->Add(Result(line.tick, 60), 0, wxALIGN_CENTER_VERTICAL);
                grid->Add(tick, 0, wxALIGN_CENTER_VERTICAL);
            }
        }
        box->Add(grid, 0, wxALL, gap);
        box->Add(Check(check, "値幅４倍(２連続時)"), 0, wxALL, gap);
        return box;
    };
    auto* sides = new wxBoxSizer(wxHORIZONTAL);
    sides->Add(side("当日", kPrevClose, "前日終値(&P):", kFourfoldToday, kWidth, kWidthUp,
                    kWidthDown, kHigh, kHighTick, kLow, kLowTick),
               0, wxRIGHT, gap * 2);
    // Kept in a variable, unlike the first side, because one more row with the current price's
    // tick is added below its grid.
    auto* next = side("翌日", kPrice, "現在値(&T):", kFourfoldNext, kNextWidth, kNextWidthUp,
                      kNextWidthDown, kNextHigh, kNextHighTick, kNextLow, kNextLowTick);
    auto* tick = new wxBoxSizer(wxHORIZONTAL);
    tick->Add(Label("現在値の呼値:"), 0, wxALIGN_CENTER_VERTICAL);
    tick->Add(Result(kPriceTick, 60), 0, wxALIGN_CENTER_VERTICAL);
    next->Add(tick, 0, wxALL, gap);
    sides->Add(next, 0);
    body->Add(sides, 0);

    // Init comes before Finish, whose first copy then shows the values for `start` and not an
    // unprepared model.
    model_->Init(start, doc->Universe().RecordLock());
    Finish(body);
}

// Defined here because the header only forward-declares the model's class, and unique_ptr needs
// the complete type to delete it. The other two calculators do the same.
CDlgCalcRange::~CDlgCalcRange() = default;

// Finish reaches this override although the constructor is still running: by then the object
// already counts as a CDlgCalcRange and model_ is set. A call from the base's constructor would
// not get here.
CCalcBase& CDlgCalcRange::Model() {
    return *model_;
}

// ---- Profit and loss (508) ----

CDlgCalcSoneki::CDlgCalcSoneki(CQuoDoc* doc, wxWindow* parent, const calc::Start& start)
    : CDlgCalcBase(doc, parent, "損益計算"),
      model_(std::make_unique<CCalcSoneki>(doc->Settings(), doc->FeePlans())) {
    const int gap = Dip96(4);
    auto* body = new wxBoxSizer(wxVERTICAL);
    body->Add(Result(calc::kHeading, 360, false), 0, wxBOTTOM, gap);
    body->Add(Result(calc::kSector, 360, false), 0, wxBOTTOM, gap * 2);

    auto* inputs = new wxFlexGridSizer(5, gap, gap * 2);
    // Each call fills exactly one row of the five-column grid: label, field, unit, second label,
    // choice. A cell left out would shift all rows after it.
    auto input = [&](const char* label, int id, const char* unit, const char* boxLabel, int box) {
        // The label is created directly before its field, because on Windows the & key of a static
        // text moves the focus to the control that follows it.
        inputs->Add(Label(label), 0, wxALIGN_CENTER_VERTICAL);
        inputs->Add(Field(id), 0);
        inputs->Add(Label(unit), 0, wxALIGN_CENTER_VERTICAL);
        inputs->Add(Label(boxLabel), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, gap * 3);
        inputs->Add(Choice(box), 0);
    };
    input("買値(&B):", kBuyPrice, kTenthYen, "買手数料(&F):", kBuyPlan);
    input("売値(&S):", kSellPrice, kTenthYen, "売手数料(&E):", kSellPlan);
    input("株数(&N):", kShares, "株", "課税区分(&T):", kTaxClass);
    body->Add(inputs, 0, wxBOTTOM, gap * 2);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* breakEven = new wxButton(this, kBreakEven, wxString::FromUTF8("分岐点(&P)"));
    auto* details = new wxButton(this, kDetails, wxString::FromUTF8("詳細(&D)..."));
    buttons->Add(breakEven, 0, wxRIGHT, gap * 2);
    buttons->Add(details, 0);
    body->Add(buttons, 0, wxBOTTOM, gap * 2);
    breakEven->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        // The busy cursor lasts until the handler returns, so it also covers the copy back to the
        // controls.
        wxBusyCursor busy;
        model_->BreakEven();
        CopyToControls();
    });
    details->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnDetails(); });

    auto column = [&](const char* title, std::initializer_list<std::pair<const char*, int>> lines) {
        auto* box = new wxStaticBoxSizer(wxVERTICAL, this, wxString::FromUTF8(title));
        auto* grid = new wxFlexGridSizer(3, gap, gap * 2);
        for (const auto& [label, id] : lines) {
            grid->Add(Label(label), 0, wxALIGN_CENTER_VERTICAL);
            grid->Add(Result(id, 110), 0, wxALIGN_CENTER_VERTICAL);
            // The ratio has no yen unit, but its empty label still takes the third cell and keeps
            // the grid in step.
            grid->Add(Label(id == kProfitRatio ? "" : kYen), 0, wxALIGN_CENTER_VERTICAL);
        }
        box->Add(grid, 0, wxALL, gap);
        return box;
    };
    auto* columns = new wxBoxSizer(wxHORIZONTAL);
    columns->Add(column("買付", {{"取得額:", kBuyAmount},
                                 {"手数料:", kBuyFee},
                                 {"消費税:", kBuyFeeTax},
                                 {"買付額:", kBuyTotal}}),
                 0, wxRIGHT, gap * 2);
    columns->Add(column("売付", {{"譲渡額:", kSellAmount},
                                 {"手数料:", kSellFee},
                                 {"消費税:", kSellFeeTax},
                                 {"譲渡税:", kGainsTax},
                                 {"売付額:", kProceeds}}),
                 0, wxRIGHT, gap * 2);
    columns->Add(column("損益", {{"損益:", kProfit}, {"損益率:", kProfitRatio}}), 0);
    body->Add(columns, 0);

    model_->Init(start, doc->Universe().RecordLock());
    Finish(body);
}

CDlgCalcSoneki::~CDlgCalcSoneki() = default;

CCalcBase& CDlgCalcSoneki::Model() {
    return *model_;
}

// ---- Financial ratios (509) ----

CDlgCalcZaimu::CDlgCalcZaimu(CQuoDoc* doc, wxWindow* parent, const calc::Start& start)
    : CDlgCalcBase(doc, parent, "財務指標の計算"),
      model_(std::make_unique<CCalcZaimu>(doc->Settings(), doc->FeePlans())) {
    const int gap = Dip96(4);
    auto* body = new wxBoxSizer(wxVERTICAL);
    body->Add(Result(calc::kHeading, 320, false), 0, wxBOTTOM, gap);
    body->Add(Result(calc::kSector, 320, false), 0, wxBOTTOM, gap * 2);
    auto* grid = new wxFlexGridSizer(5, gap, gap * 2);
    // Each entry is one grid row with an input on the left and a result on the right. They are
    // paired by position only; the model sees separate ids.
    const struct {
        const char* label;
        int field;
        const char* unit;
        const char* resultLabel;
        int result;
    } lines[] = {{"株価(&Q):", kPrice, kTenthYen, "レバレジ:", kLeverage},
                 {"１株純資(&B):", kBps, kHundredthYen, "ＰＢＲ:", kPbr},
                 {"資本比率(&R):", kEquityRatio, "% (0.1%)", "ＰＥＲ:", kPer},
                 {"１株利益(&E):", kEps, kHundredthYen, "ＲＯＡ:", kRoa},
                 {"１株配当(&V):", kDividend, kHundredthYen, "ＲＯＥ:", kRoe}};
    for (const auto& line : lines) {
        grid->Add(Label(line.label), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(Field(line.field), 0);
        grid->Add(Label(line.unit), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(Label(line.resultLabel), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, gap * 4);
        grid->Add(Result(line.result), 0, wxALIGN_CENTER_VERTICAL);
    }
    // The five rows above fill 25 cells. Three spacers take cells 26 to 28, so the yield's label
    // and value land in columns four and five, under the other results.
    for (int i = 0; i < 3; ++i) grid->AddSpacer(0);
    grid->Add(Label("利回り:"), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, gap * 4);
    grid->Add(Result(kYield), 0, wxALIGN_CENTER_VERTICAL);
    body->Add(grid, 0);

    model_->Init(start, doc->Universe().RecordLock());
    Finish(body);
}

CDlgCalcZaimu::~CDlgCalcZaimu() = default;

CCalcBase& CDlgCalcZaimu::Model() {
    return *model_;
}

// A command that is none of the three returns wxID_CANCEL without opening a window. Otherwise the
// dialog and its model live until ShowModal has returned, and only the button's id comes back.
int RunCalculator(wxWindow* parent, CQuoDoc& doc, int command, const calc::Start& start) {
    std::unique_ptr<CDlgCalcBase> dialog;
    switch (command) {
        case cmd::kCalcProfit:
            dialog = std::make_unique<CDlgCalcSoneki>(&doc, parent, start);
            break;
        case cmd::kCalcRatios:
            dialog = std::make_unique<CDlgCalcZaimu>(&doc, parent, start);
            break;
        case cmd::kCalcStop:
            dialog = std::make_unique<CDlgCalcRange>(&doc, parent, start);
            break;
        default:
            return wxID_CANCEL;
    }
    return dialog->ShowModal();
}

void CDlgCalcSoneki::OnDetails() {
    // Both sections on copies of the snapshots; OK gives them back.
    CDlgTaxFee dialog(this);
    CTaxFeeModel& taxes = dialog.Model();
    taxes.buySection = taxes.sellSection = true;
    taxes.buy = model_->BuySnapshot();
    taxes.sell = model_->SellSnapshot();
    // Any other ending leaves the model as it was, since the edits exist only in the details
    // dialog's model and go away with it.
    if (dialog.ShowModal() != wxID_OK) return;
    model_->ApplyDetails(taxes.buy, taxes.sell);
    CopyToControls();
}
