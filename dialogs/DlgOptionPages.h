// The eight options pages as panels: File, Timer, Update, Chart (the chart reset), Alarm, INet
// (defaults), Link and Calc (defaults). Each lays out its controls under the ids of its model.
#pragma once

#include "dialogs/DlgPageBase.h"

class CDlgPageFile : public CDlgPageBase {
public:
    CDlgPageFile(wxWindow* parent, CRegData& store, IOptionsEffects& effects);

private:
    void OnBrowse(int editId, const char* title);
};

class CDlgPageTimer : public CDlgPageBase {
public:
    CDlgPageTimer(wxWindow* parent, CRegData& store, IOptionsEffects& effects);
};

class CDlgPageUpdate : public CDlgPageBase {
public:
    CDlgPageUpdate(wxWindow* parent, CRegData& store, IOptionsEffects& effects);
};

class CDlgPageChart : public CDlgPageBase {
public:
    CDlgPageChart(wxWindow* parent, CRegData& store, IOptionsEffects& effects);

private:
    CRegData& store_;
};

class CDlgPageAlarm : public CDlgPageBase {
public:
    CDlgPageAlarm(wxWindow* parent, CRegData& store, IOptionsEffects& effects);
};

class CDlgPageINet : public CDlgPageBase {
public:
    CDlgPageINet(wxWindow* parent, CRegData& store, IOptionsEffects& effects);
};

class CDlgPageLink : public CDlgPageBase {
public:
    CDlgPageLink(wxWindow* parent, CRegData& store, IOptionsEffects& effects);
};

class CDlgPageCalc : public CDlgPageBase {
public:
    CDlgPageCalc(wxWindow* parent, CRegData& store, IOptionsEffects& effects);
};
