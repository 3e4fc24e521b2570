// A generated stock universe for tests and benchmarks: a master file of many stocks across the
// markets and sectors, and quotes and fundamentals filled in code, so that the queries have
// something to sort.
#pragma once

#include <cstddef>
#include <string>

class CDocCom;

namespace testenv {

// Writes MARKET.CSV (CP932, CRLF) with `count` ordinary stocks of the markets and sectors the
// master may hold, plus the three domestic indices, into the folder.
void WriteGeneratedMaster(const std::string& folder, size_t count);

// Fills price, change, high, low, open, volume, the derived ratios and a few fundamentals of
// every ordinary stock with deterministic values, and marks each as read from the store.
void FillGeneratedQuotes(CDocCom& doc);

// Writes a stored quote record for most records of the loaded universe into the quote store
// file at storePath (created when missing), in one transaction of its own connection: mostly
// 88-byte records, some of each older layout (56, 64, 80 bytes), special quotes, records of
// an unknown length, and codes without a record. Deterministic.
void WriteGeneratedQuoteStore(const std::string& storePath, const CDocCom& doc);

}  // namespace testenv
