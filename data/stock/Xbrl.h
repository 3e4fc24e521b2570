// Financial-statement files made outside the program from companies' filings: one history file
// per stock ("<folder>/7000/K7203h.csv") and the dividend table ("<folder>/divdiv.csv"). The
// files are UTF-8 CSV; numbers are read exactly and independent of the locale.
//
// A CXbrl reads one stock's history record by record. When it is destroyed it applies the
// newest record of the file as the user's overrides of the stock's fundamentals.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/common/Bill.h"
#include "platform/TextFile.h"

class CQuoteDB;
class CStock;

// One row of the dividend table.
class CDivData : public CBill {
public:
    std::string code;  // four characters
    int period = 0;    // YYYYMM
    int dividend = 0;  // per share, hundredths of a yen
};

// The dividend table.
class CDivList : public CBill {
public:
    CDivList() = default;
    // Reads "divdiv.csv" of the financial-statement folder; a missing file gives an empty list.
    explicit CDivList(const std::string& folder);

    bool Load(const std::string& path);
    // The dividend of the first row of the code (any row for an empty code) and period, else
    // defaultValue.
    int Lookup(std::string_view code, int period, int defaultValue) const;

    std::vector<CDivData> rows;
};

class CXbrl : public CBill {
public:
    // The parsed figures of one record of a history file.
    struct Record {
        int periodDate = 0;  // YYYYMMDD of the filing's period
        int fiscalYear = 0;
        int closingMonth = 0;  // 1-12, 0 unknown
        int periodStart = 0, periodEnd = 0;
        // The fiscal period the record belongs to.
        int periodYear = 0, periodMonth = 0, periodMonth0 = -1;
        int quarter = 0;
        int firstValue = 0;
        int64_t profit = 0;  // profit in use, millions of yen (annualised)
        int forecast = 0;    // 1 when a forecast profit exists
        int64_t forecastProfit = 0;
        int bps = 0;          // hundredths of a yen
        int equityRatio = 0;  // tenths of a percent
        int eps = 0;          // hundredths of a yen, from the forecast when there is one
        int epsActual = 0;    // hundredths of a yen, from the actual profit
        int dividend = 0;     // hundredths of a yen
        int salesGrowth = 0, profitGrowth = 0, progress = 0;  // tenths of a percent
        int64_t netAssets = 0;                                // millions of yen
        int64_t shares = 0;
        int correction = 0;          // 0, 1 "無", 2 "有"
        std::string correctionText;  // the field as read
    };

    // The financial-statement folder: the configured one when not empty, else the data
    // folder's "xbrl".
    static std::string Folder(const std::string& configured, const std::string& dataFolder);
    // The same from the settings store; empty when there is no data folder.
    static std::string Folder();
    // "<folder>/<first character>000/K<code>h.csv"; empty for a code unsafe in a path.
    static std::string HistoryPath(const std::string& folder, std::string_view code);

    // Opens the history file of the stock in the folder and reads the dividend table. A share
    // count or closing month the stock gains from the file is written to the quote store when
    // one is given.
    CXbrl(const std::string& folder, CStock* stock, CQuoteDB* store);
    // The same in the folder of the settings.
    CXbrl(CStock* stock, CQuoteDB* store) : CXbrl(Folder(), stock, store) {}
    ~CXbrl() override;
    CXbrl(const CXbrl&) = delete;
    CXbrl& operator=(const CXbrl&) = delete;

    // Reads the next accepted record into `record`; 0 at the end of the data or on a malformed
    // line.
    int ReadRecord();
    // Applies the newest record read to the stock (the destructor calls it after reading the
    // rest of the file).
    void ApplyToStock();

    bool IsOpen() const { return content_.opened; }
    int RecordCount() const { return recordCount_; }

    Record record;  // the record last read

private:
    struct Filing {
        int quarter = 0, start = 0, end = 0;
        int periodDate = 0;  // the kept period date of the triple
        int lines = 0;       // lines carrying it
        int seen = 0;        // of those, read so far
    };

    void ScanFilings();
    Filing* FindFiling(int quarter, int start, int end);
    bool ParseRecord(std::string_view line, Record& out);

    plat::TextFileContent content_;
    CDivList divList_;
    CStock* stock_ = nullptr;
    CQuoteDB* store_ = nullptr;
    std::vector<Filing> filings_;
    size_t next_ = 0;  // index of the next line in content_.lines
    bool started_ = false;
    bool stopped_ = false;
    bool haveNewest_ = false;
    bool applied_ = false;
    int recordCount_ = 0;
    Record newest_;
};
