/*
 * Turns text lines into table rows: each line is reduced to single fields, and the wanted ones are
 * parsed into a buffer reused for the whole file. A row is added only when as many fields parsed
 * as were wanted, so values left over from a rejected line never reach the table.
 */
#include "setup/column_file_reader.h"

#include "setup/validated_table.h"
#include "workspace/table_row_list.h"

#include <QFile>
#include <QStringList>
#include <QTextStream>

namespace {

// The values of the wanted fields, when every one is a number. A field
// is matched only after the field of the column before it.
bool ReadLineValues(const QString& line, const std::vector<int>& fileColumns, std::vector<double>& values)
{
    QString collapsed = line.simplified();
    collapsed.replace(QLatin1Char(','), QLatin1Char(' '));
    if (collapsed.isEmpty())
        return false;
    // With columns {1, 3} the line "1, 2" gives 1 and 2, as the empty field takes number 2.
    const QStringList fields = collapsed.split(QLatin1Char(' '));
    size_t wanted = 0;
    size_t read = 0;
    for (qsizetype field = 0; field < fields.size() && wanted < fileColumns.size(); ++field) {
        // A repeated or decreasing column number is never met, which leaves `read` short and skips
        // every line.
        if (field + 1 != fileColumns[wanted])
            continue;
        if (CellTextNumber(fields.at(field), &values[wanted]))
            ++read;
        ++wanted;
    }
    return read == fileColumns.size();
}

}  // namespace

int CountLeadingLines(const QString& path, const QString& prefix)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return 0;
    QTextStream in(&file);
    int count = 0;
    QString line;
    while (in.readLineInto(&line) && line.startsWith(prefix))
        ++count;
    return count;
}

bool ReadColumnFile(const QString& path, int headerLines, const std::vector<int>& fileColumns,
                    TableRowList& result)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QTextStream in(&file);
    QString line;
    // When the file ends within the header, the row loop below adds nothing and the result is
    // still true.
    for (int i = 0; i < headerLines && in.readLineInto(&line); ++i) {
    }
    std::vector<double> values(fileColumns.size());
    const int numColumns = static_cast<int>(fileColumns.size());
    while (in.readLineInto(&line)) {
        if (ReadLineValues(line, fileColumns, values))
            result.AddRow(numColumns, values.data());
    }
    return true;
}
