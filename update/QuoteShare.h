// How the quote item list is dealt out to the quote workers. Slot 0 is the single worker's
// share (the whole list), slots 1-4 the four workers' shares.
//
// A share keeps the item list's order for domestic stocks, followed by its stocks of markets
// 13-15 in reverse order, and the world index "1094" (the one nearest the head when the list
// holds several) goes last: in slot 0 always, else in the slot whose number minus one equals
// the list size mod 4. The world pages answer more slowly and "1094" slowest of all, so they
// come after the domestic pages a user waits for.
#pragma once

#include <vector>

class CStock;

// Replaces `share` with slot's share of `items`; returns its size.
int BuildQuoteShare(const std::vector<CStock*>& items, int slot, std::vector<CStock*>& share);
