// The three modal calculators (profit and loss, financial ratios, stop prices) as windows over
// their models (dialogs/core/Calc*.h). CDlgCalcBase only copies: a field's change goes to the
// model, the model's texts come back to every control; "終了" ends the dialog with OK. Nothing is
// written anywhere.
//
// UI thread only.
#pragma once

#include <memory>
#include <vector>

#include <wx/wx.h>

#include "dialogs/DlgBase.h"
#include "dialogs/DlgTradeKit.h"
#include "dialogs/core/CalcBase.h"

class CCalcRange;
class CCalcSoneki;
class CCalcZaimu;
class CQuoDoc;

class CDlgCalcBase : public CDlgBase {
public:
    CDlgCalcBase(CQuoDoc* doc, wxWindow* parent, const char* caption);
    virtual CCalcBase& Model() = 0;
    // The model's fields on the controls (the trading dialogs' field copier).
    void CopyToControls() { windows_.ToControls(Model().Fields()); }

protected:
    // Controls keyed by their ids, which the copies and the handlers use.
    wxTextCtrl* Field(int id, int width96 = 80);
    wxStaticText* Result(int id, int width96 = 90, bool right = true);
    wxStaticText* Label(const char* text);
    // Its entries come from the model's fields.
    wxChoice* Choice(int id, int width96 = 150);
    wxCheckBox* Check(int id, const char* text);
    // The closing row ("終了") and the dialog's outer sizer.
    void Finish(wxSizer* body);

private:
    void OnField(wxCommandEvent& event);

    CFieldWindows windows_{this};
};

class CDlgCalcRange : public CDlgCalcBase {
public:
    CDlgCalcRange(CQuoDoc* doc, wxWindow* parent, const calc::Start& start);
    ~CDlgCalcRange() override;
    CCalcBase& Model() override;

private:
    std::unique_ptr<CCalcRange> model_;
};

class CDlgCalcSoneki : public CDlgCalcBase {
public:
    CDlgCalcSoneki(CQuoDoc* doc, wxWindow* parent, const calc::Start& start);
    ~CDlgCalcSoneki() override;
    CCalcBase& Model() override;

private:
    void OnDetails();
    std::unique_ptr<CCalcSoneki> model_;
};

class CDlgCalcZaimu : public CDlgCalcBase {
public:
    CDlgCalcZaimu(CQuoDoc* doc, wxWindow* parent, const calc::Start& start);
    ~CDlgCalcZaimu() override;
    CCalcBase& Model() override;

private:
    std::unique_ptr<CCalcZaimu> model_;
};

// kCalcProfit, kCalcRatios, kCalcStop: the calculator modally on the list's current row.
int RunCalculator(wxWindow* parent, CQuoDoc& doc, int command, const calc::Start& start);
