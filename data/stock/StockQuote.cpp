/*
 * Appends one Entry per call to entries_, with page texts already read through
 * CStock::ReadPageText, and answers questions about the final state by walking the entries from
 * oldest to newest.
 */
#include "data/stock/StockQuote.h"

#include "data/stock/Stock.h"

void CStockQuote::AddPage(QuoteField field, std::string_view text) {
    Entry e;
    e.step = Step::Page;
    e.page = CStock::ReadPageText(field, code_, text);
    // A text that gave no number is kept too, because its dashes or notAvailable mark still counts
    // when the entries are applied.
    entries_.push_back(std::move(e));
}

void CStockQuote::AddNumber(Step step, int number) {
    Entry e;
    e.step = step;
    e.number = number;
    entries_.push_back(std::move(e));
}

int CStockQuote::ParseTime(const char* text) {
    if (!text) return 0;
    QuotePageValue v = CStock::ReadPageText(QuoteField::Time, code_, text);
    if (!v.read) return 0;
    Entry e;
    e.step = Step::Page;
    e.page = std::move(v);
    entries_.push_back(std::move(e));
    return 1;
}

void CStockQuote::ParseDividend(std::string_view text) {
    Entry e;
    e.step = Step::Dividend;
    e.text = std::string(text);
    entries_.push_back(std::move(e));
}

std::optional<int> CStockQuote::PagePrice() const {
    std::optional<int> price;
    for (const Entry& e : entries_) {
        if (e.step == Step::Page && e.page.field == QuoteField::Price && e.page.read) {
            price = e.page.value;
        }
    }
    return price;
}

bool CStockQuote::InErrorAfter(bool recordInError) const {
    bool error = recordInError;
    for (const Entry& e : entries_) {
        if (e.step == Step::SetError) error = true;
        // A stored price ends an error as ClearError does, but a page price does not: SetError
        // then SetPrice gives false, SetError then ParsePrice gives true.
        if (e.step == Step::ClearError || e.step == Step::SetPrice) error = false;
    }
    return error;
}
