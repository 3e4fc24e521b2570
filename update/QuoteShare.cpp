#include "update/QuoteShare.h"

#include <deque>

#include "data/stock/Stock.h"

namespace {
bool IsWorldMarketOf(const CStock& stock) {
    return stock.market >= 13 && stock.market <= 15;
}
}  // namespace

int BuildQuoteShare(const std::vector<CStock*>& items, int slot, std::vector<CStock*>& share) {
    share.clear();
    if (items.empty()) return 0;
    // Walked from the tail, i counting from 0 there, pushing at the head to keep list order.
    std::deque<CStock*> out;
    CStock* heldBack = nullptr;
    const size_t n = items.size();
    for (size_t i = 0; i < n; ++i) {
        CStock* stock = items[n - 1 - i];
        const bool mine = slot == 0 || static_cast<int>(i % 4) == slot - 1;
        if (stock && IsWorldMarketOf(*stock)) {
            if (stock->code == "1094") {
                heldBack = stock;  // the last one met is the one nearest the head
                continue;
            }
            if (slot == 0)
                out.push_front(stock);
            else if (mine)
                out.push_back(stock);
        } else if (mine) {
            out.push_front(stock);
        }
    }
    if (heldBack && (slot == 0 || static_cast<int>(n % 4) == slot - 1)) out.push_back(heldBack);
    share.assign(out.begin(), out.end());
    return static_cast<int>(share.size());
}
