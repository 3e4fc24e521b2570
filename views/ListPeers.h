// What the stock list and its pane ask of the windows around them that the shell's view
// interfaces (doc/ViewInterfaces.h) do not carry yet: the chart view's rows and tabs, the
// tree's folder steps, the properties dialog, the stock form, the find view, the dual layout
// and the document's sheet fill. Every call has a default that does nothing, so a view that is
// not built yet is simply absent; the frame wires a real one when it builds the panes, and the
// tests and the screenshot program fake the ones they look at.
#pragma once

#include <vector>

class CQuote;
class CStock;

class IListPeers {
public:
    virtual ~IListPeers() = default;

    // ---- Chart view ----
    // Shows the rows (up to four, list order) with the focused one at `focused`; empty
    // clears every pane.
    virtual void ShowChartStocks(int /*focused*/, const std::vector<CQuote*>& /*rows*/) {}
    virtual void ChartNextTab() {}
    virtual void ChartPrevTab() {}

    // ---- Folder tree ----
    // Whether the tree pane is shown (Page Up/Down step through folders only then).
    virtual bool TreeShown() const { return false; }
    // The next (previous) folder of the kind; the list is refilled.
    virtual void TreeSelectNextFolder() {}
    virtual void TreeSelectPrevFolder() {}
    // Page Down/Up: the next kind's remembered folder at the kind's last (first) folder, else
    // the next (previous) folder.
    virtual void TreePageDown() {}
    virtual void TreePageUp() {}

    // ---- Focus moves of Tab and Shift+Tab ----
    // The tree, or the find view while it is shown.
    virtual void FocusTreeOrFind() {}
    // The properties dialog when visible, else the chart view.
    virtual void FocusPropertiesOrChart() {}

    // ---- The focused row's stock, shown elsewhere ----
    virtual void SetPropertiesItem(CQuote* /*row*/) {}
    virtual void ShowFormStock(CStock* /*stock*/) {}
    // The find view's reference stock for its similar search (never a search by itself).
    virtual void ShowFindStock(CStock* /*stock*/) {}

    // ---- Main frame ----
    // Layout 3 (the separate chart window): a double click brings that window up instead.
    virtual bool IsDualLayout() const { return false; }
    virtual void RaiseDualFrame() {}

    // ---- Document ----
    // The list is to be filled again for the current folder and the sheet just chosen
    // (CQuoDoc::ShowSheet once the folder display builds it).
    virtual void ShowSheet() {}
};
