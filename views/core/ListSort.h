// The order of the stock list's rows by a column of the list column table: by the value behind
// the column (not its text), summary rows last whatever the direction.
//
// Each row's key is built once per sort (texts in their CP932 form, numbers widened to 64
// bits, the index-price rule folded into the row's own key) and the rows are ordered with
// std::stable_sort, so the order is a strict weak ordering: no subtraction, rows with equal
// keys keep the order they had.
//
// Threads: the keys read stock records: build them (SortOrder, CompareItems) while holding the
// universe's record lock shared. These functions take no lock; CListModel::SortItems does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CQuote;

// The sort key of one row for one column.
struct ListSortKey {
    bool summary = false;  // summary rows go last in both directions
    bool missing = false;  // a text key without text (no memo, no news) goes after those with
    int64_t value = 0;
    int64_t tie = 0;   // second key (Sc.: market value)
    std::string text;  // CP932 bytes, compared as unsigned bytes
};

// How a column compares: by text or by number, and which way at direction 1.
enum class ListSortOrder { kNone, kAscending, kDescending };
ListSortOrder SortOrderOfColumn(int column);

ListSortKey MakeSortKey(const CQuote& row, int column);

// <0 when a comes first, 0 when the two keep their order, >0 when b comes first; direction is
// 1 or -1 (anything else counts as 1).
int CompareSortKeys(const ListSortKey& a, const ListSortKey& b, int column, int direction);

// The comparison of two rows by a column, as the list sorts them.
int CompareItems(const CQuote& a, const CQuote& b, int column, int direction);

// The positions of the rows in sorted order (a permutation of 0..rows.size()-1). A column
// outside the table, or one without a key, keeps the order of the other rows and puts the
// summary rows last, as every sort does.
std::vector<size_t> SortOrder(const std::vector<const CQuote*>& rows, int column, int direction);
