#pragma once

// Import of text tables of numbers. Every run of at least two consecutive
// numeric lines with the same number (two or more) of fields becomes a data
// set: column 0 "X" (X role), columns "Y_1", "Y_2", ... (Y role). Anything
// else (comments, headers, blank lines, lines of another width) separates
// tables. A line with a comma is split at commas, else at white space;
// blanks around a field are ignored. Numbers are read in the C locale and
// must be finite.
//
// A line whose last field is "NaN" (or "nan") is skipped; "NaN" in an
// earlier field stores the missing value. A numeric line that does not fit
// the table being read ends that table and may start the next one.
//
// Columns start with room for 4000 rows and grow by 500 rows at a time;
// at the end of a table they are cut to its row count.

#include <QList>
#include <QString>

class DataSet;
class QTextStream;
class VGLGraphWidget;

// Reads the stream to its end. The sets are made with the owner, the
// directory as their text and the file name, their names made unique
// among all data sets. Returns the sets made, in file order.
QList<DataSet*> ImportTextTables(QTextStream& stream, const QString& directory, const QString& fileName,
                                 VGLGraphWidget* owner);
