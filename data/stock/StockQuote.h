// One stock's quote as an update worker reads it, kept apart from the stock record: the page
// parsers fill it on the worker's thread without any lock, and CStock::ApplyQuote copies it into
// the record under the universe's exclusive lock.
//
// The value keeps the page texts and stored numbers in the order the record's Parse and Set
// operations were called on it, each page text already read into the text the record keeps and
// the number in it (the time text already built). Applying replays them in that order, so the
// record ends exactly as the same calls on the record would leave it, including the rules that
// depend on what the record held: a "---" keeps a known value, a new day clears the signals,
// an error is cleared before the page's other layout is tried. Applying only copies values and
// re-derives the ratios and their texts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The quote values that a page gives as text.
enum class QuoteField : uint8_t { Price, Open, High, Low, Change, Volume, Time };

// A page text read for one quote value, before any record is touched.
struct QuotePageValue {
    QuoteField field = QuoteField::Price;
    std::string text;           // the text as the record keeps it
    int value = 0;              // the number read from it
    bool read = false;          // a number read (a time text built); else the record keeps its own
    bool dashes = false;        // the page showed "---": a value the record knows stays
    bool notAvailable = false;  // the page showed "N/A": the value is cleared (open/high/low)
};

class CStockQuote {
public:
    // One step of the value, in call order.
    enum class Step : uint8_t {
        Page,      // a page text (page)
        Dividend,  // CFundamental::ParseDividend (text)
        SetPrice,  // the stored numbers (number)
        SetOpen,
        SetHigh,
        SetLow,
        SetChange,
        SetVolume,
        SetAskQuote,
        SetBidQuote,
        SetError,  // number: the error code
        ClearError,
    };
    struct Entry {
        Step step = Step::Page;
        int number = 0;
        std::string text;
        QuotePageValue page;
    };

    // The stock's code decides how page numbers read (one or two decimals) and how a time
    // text is built; the value applies only to the record of that code.
    explicit CStockQuote(std::string code) : code_(std::move(code)) {}
    const std::string& Code() const { return code_; }

    // ---- Page texts, as CStock's Parse operations take them ----
    void ParsePrice(std::string_view text) { AddPage(QuoteField::Price, text); }
    void ParseOpen(std::string_view text) { AddPage(QuoteField::Open, text); }
    void ParseHigh(std::string_view text) { AddPage(QuoteField::High, text); }
    void ParseLow(std::string_view text) { AddPage(QuoteField::Low, text); }
    void ParseChange(std::string_view text) { AddPage(QuoteField::Change, text); }
    void ParseVolume(std::string_view text) { AddPage(QuoteField::Volume, text); }
    // The time text is built now, with today's date; 0 and nothing kept for a null text or
    // one beginning with "--:--", as CStock::ParseTime.
    int ParseTime(const char* text);
    void ParseDividend(std::string_view text);

    // ---- Stored numbers, as CStock's Set operations take them ----
    void SetPrice(int value) { AddNumber(Step::SetPrice, value); }
    void SetOpen(int value) { AddNumber(Step::SetOpen, value); }
    void SetHigh(int value) { AddNumber(Step::SetHigh, value); }
    void SetLow(int value) { AddNumber(Step::SetLow, value); }
    void SetChange(int value) { AddNumber(Step::SetChange, value); }
    void SetVolume(int value) { AddNumber(Step::SetVolume, value); }
    void SetAskQuote(int value) { AddNumber(Step::SetAskQuote, value); }
    void SetBidQuote(int value) { AddNumber(Step::SetBidQuote, value); }

    // ---- Error state ----
    void SetError(int errorCode) { AddNumber(Step::SetError, errorCode); }
    void ClearError() { AddNumber(Step::ClearError, 0); }

    // The number of the last page price read, if any: a parser that asks whether the stock
    // has a price yet looks here first and at the record's price only without one.
    std::optional<int> PagePrice() const;
    // Whether a record that was (or was not) in error is in error once the value is applied:
    // a parser that tries the page's other layout after an error asks this.
    bool InErrorAfter(bool recordInError) const;

    bool Empty() const { return entries_.empty(); }
    const std::vector<Entry>& Entries() const { return entries_; }

private:
    void AddPage(QuoteField field, std::string_view text);
    void AddNumber(Step step, int number);

    std::string code_;
    std::vector<Entry> entries_;
};
