// The notified-stocks window ("通知銘柄"): a modeless window the main frame makes hidden at its
// creation and keeps for the program's whole run. It lists the model's rows
// (dialogs/core/ExtractModel.h) in the small owner-drawn report list, plays the built-in sound
// through the sound seam (gui/Sound.h), and sends its buttons' commands to the frame, where the
// command gate admits them like any other.
//
// Closing ("閉じる", Esc, the close box) hides it and marks every listed stock as shown; only
// "閉じる" stores the position. A drag of selected rows offers their stocks under the Dialog
// format through the lists' drag source: the drag data carries a token, never a pointer.
//
// UI thread only.
#pragma once

#include <vector>

#include "dialogs/DlgBase.h"
#include "dialogs/core/ExtractModel.h"

class CQuoDoc;
class CRegData;
class CStock;
class CWinListCtrl;

class CDlgExtract : public CDlgMeiryo {
public:
    CDlgExtract(wxWindow* parent, CQuoDoc& doc, CRegData& settings);

    // Mode 0 after an update, 1 on the command (see the model).
    void Update(const std::vector<CStock*>& stocks, int mode);
    // The options of Option\Alarm again; the check box follows. No refill.
    void LoadSettings();
    // The list repainted in the current colour set, refilled by the display-once option.
    int Redraw();
    // The painter's bold style, refilled by the display-once option.
    int SetBold(bool bold);
    int Refill(bool skipSeen);

    CExtractModel& Model() { return model_; }
    CWinListCtrl* List() const { return list_; }
    // The stocks of the selected rows, in row order (what a drag carries).
    std::vector<CStock*> SelectedStocks() const;

private:
    void InsertColumns();
    void FillList();
    void SendToFrame(int command);
    void StorePosition();
    void Close(bool storePosition);

    void OnDisplayOnce(wxCommandEvent& event);
    void OnStoredCommand(int command);
    void OnColumnClick(wxCommandEvent& event);
    void OnFocused(wxCommandEvent& event);
    void OnBeginDrag(wxCommandEvent& event);

    CQuoDoc& doc_;
    CRegData& settings_;
    CExtractModel model_;
    CWinListCtrl* list_ = nullptr;
    wxCheckBox* once_ = nullptr;
    wxStaticText* status_ = nullptr;
    bool columnsInserted_ = false;
};
