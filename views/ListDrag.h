// Drags out of the stock list and the notified-stocks window. While the drag runs, what is
// dragged stays in the process's drag slot; the drag data carries only the slot's token, so a
// drop outside the program, or a forged one, receives nothing it can use. The source never
// acts on the effect a target returns.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <wx/dataobj.h>
#include <wx/window.h>

#include "app/core/DragSlot.h"

class CQuote;
class CStock;

class CWinListDrag {
public:
    // List rows (the focused row first) under the Quote format.
    explicit CWinListDrag(std::vector<CQuote*> rows);
    // Stocks of the notified-stocks window under the Dialog format.
    explicit CWinListDrag(std::vector<CStock*> stocks);
    // Ends the drag in the slot (a newer drag is left alone).
    ~CWinListDrag();
    CWinListDrag(const CWinListDrag&) = delete;
    CWinListDrag& operator=(const CWinListDrag&) = delete;

    const std::string& Token() const { return token_; }
    wxDataObject& Data() { return *data_; }
    // Runs the drag from `source` with copy and move allowed; returns when it ends.
    void Run(wxWindow* source);

private:
    std::string token_;
    std::unique_ptr<wxDataObject> data_;
};

// The stock list's drag: nothing for an empty list of rows.
void RunListDrag(wxWindow* source, const std::vector<CQuote*>& rows);
