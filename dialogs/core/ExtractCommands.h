// The document's side of the notified-stocks window's commands: the stocks with a signal that
// kShowExtract shows, the check of kCheckWatch (the watch list's stocks) and kCheckAll (every
// stock), and the reset of kResetSignals. The frame hands the stocks on to the window
// (CMainFrame::ShowExtract).
//
// Threads: UI thread. The checks write the records under the universe's record lock held
// exclusively; the gathering reads them under it held shared; the reset flips atomic bits only.
// Call them without the lock.
#pragma once

#include <vector>

class CQuoDoc;
class CStock;

namespace extract {

// Every stock whose signal word has any of the bits 0x7f, in the universe's order.
std::vector<CStock*> SignalStocks(CQuoDoc& doc);

// Evaluates the notifications again with the shown mark cleared: of the stocks of the watch
// list (each once), or of every stock (allStocks). When any evaluation reports a change (a
// target reached and replaced), the watch list is marked for saving. Returns SignalStocks.
std::vector<CStock*> CheckSignals(CQuoDoc& doc, bool allStocks);

// The notification settings again, and every stock's signals and shown mark cleared.
void ResetSignals(CQuoDoc& doc);

}  // namespace extract
