// The terms of use at first start: "同意する" sets System Accept; declining ends the program.
#pragma once

#include "dialogs/DlgBase.h"

class CRegData;

class CDlgAccept : public CDlgMeiryo {
public:
    CDlgAccept(wxWindow* parent, CRegData& settings);
};

// Runs the terms dialog when System Accept is 0. False when the user declined (the refusal
// message has been shown and Accept stays 0): the program ends.
bool AskTermsOfUse(CRegData& settings);
