// A row of a stock's monthly-report file: "%d, %d, %d, %lf%%, %lf%%" as sscanf reads it (the
// year, the month, a count and two percentages). Two readers give the same row: the row
// format's own, which reads every form, and a quick one for the usual forms, which declines
// every other. Invariant: whatever the quick reader reads from a line, the format reads the
// same from it.
#pragma once

struct ReportRow {
    int year = 0, month = 0;
    double figures[2] = {0, 0};  // the two percentages as written
};

// The row as the row format reads it from a line (a C string, cut at its line end): false when
// the line gives fewer than five fields, which ends the reading of the file.
bool ReadReportRow(const char* line, ReportRow& row);

// The usual row, read in one walk from the start of its line: unsigned integers of up to nine
// digits and figures "[+-]ddd.ddd" of up to 15 digits, with blanks and tabs where the format
// skips blanks. The end of the second figure, or nullptr when the line has another form; then
// ReadReportRow decides. The line need not be cut: nothing past a line end or NUL is read.
const char* ReadUsualReportRow(const char* p, ReportRow& row);
