// The bodies of the parsers' fuzz entry points. Each fuzz_*.cpp program hands libFuzzer's input
// to one of them; the update tests replay the same bodies over the seeds (tests/fixtures/pages),
// every cut of them and a bounded run of mutations, so a sanitizer build checks them on every
// run. Each must stay pure: no file, store, record or clock change.
#pragma once

#include <cstddef>
#include <cstdint>

namespace fuzz {

int QuotePage(const uint8_t* data, size_t size);
int HistoryTable(const uint8_t* data, size_t size);
int ChartJson(const uint8_t* data, size_t size);
int FundamentalsLine(const uint8_t* data, size_t size);
int VersionNumber(const uint8_t* data, size_t size);
int HomePageUrl(const uint8_t* data, size_t size);

}  // namespace fuzz
