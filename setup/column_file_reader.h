#pragma once

// The ASCII data files that the table editors import: header lines, then
// lines of fields separated by white space or commas. After white space is
// collapsed every comma becomes one blank, so "1, 2" holds three fields: 1,
// an empty field and 2. Lines of any length are read; LF and CR LF end them.

#include <QString>

#include <vector>

class TableRowList;

// The number of lines from the first on that start with the prefix; 0 when
// the file cannot be opened.
int CountLeadingLines(const QString& path, const QString& prefix);

// Appends to `result` one row per line after the first `headerLines` whose
// fields numbered fileColumns[0], fileColumns[1], ... (counted from 1, in
// increasing order) all hold finite numbers; other lines are skipped without
// a word. False when the file cannot be opened. Throws the list's text when
// the table is full.
bool ReadColumnFile(const QString& path, int headerLines, const std::vector<int>& fileColumns,
                    TableRowList& result);
