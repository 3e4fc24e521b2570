// The terms-of-use viewer, opened from the About box.
#pragma once

#include "dialogs/DlgBase.h"

class CDlgContract : public CDlgMeiryo {
public:
    explicit CDlgContract(wxWindow* parent);
};
