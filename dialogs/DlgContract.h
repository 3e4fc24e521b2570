// The terms-of-use viewer, opened from the About box: the terms already agreed to, with only
// "同意済み(&A)" enabled.
#pragma once

#include "dialogs/DlgBase.h"

class CDlgContract : public CDlgMeiryo {
public:
    explicit CDlgContract(wxWindow* parent);
};
