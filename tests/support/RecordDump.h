// Every value a stock record holds after a load, as one text: the record's numbers and texts,
// each list column's text, the fundamentals' values and texts, and the notification state.
// Two records that dump alike read alike to every view, query and store.
#pragma once

#include <string>

class CStock;
class CDocCom;

namespace testenv {

std::string DumpRecord(const CStock& stock);
// DumpRecord of every record in list order, one a line.
std::string DumpUniverse(const CDocCom& doc);

}  // namespace testenv
