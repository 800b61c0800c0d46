/*
 * Runs text files through ImportTextTables and compares the data sets that come back with the rows
 * expected of them. ImportText writes its bytes to a file and hands over to ImportFile, so tables
 * written in a test take the same path through a stream as the stored sample files. RowsOf then
 * turns a set's columns back into rows for comparison. The tests cover which lines make up a
 * table, how sets and columns are named, reading back a written plot data file, long tables, and
 * input that holds no table.
 */
#include "plot/data_import.h"
#include "plot/missing_value.h"
#include "plot/plot_data_file.h"
#include "tests/plot/menus/menu_fixture.h"

#include <QFileInfo>
#include <QTextStream>

#include <vector>

namespace {

using namespace didevod::test;

using Rows = std::vector<std::vector<double>>;

class DataImport : public MenuFixture {
protected:
    QList<DataSet*> ImportFile(const QString& path)
    {
        QFile file(path);
        // An EXPECT, because a failed ASSERT returns without a value and would not compile in a
        // function that returns a list.
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        QTextStream stream(&file);
        // Latin-1 gives each byte a character of its own, so bytes that are not valid UTF-8 still
        // reach the importer one by one.
        stream.setEncoding(QStringConverter::Latin1);
        const QFileInfo info(path);
        return ImportTextTables(stream, info.absolutePath(), info.fileName(), graph.get());
    }

    // The name matters beyond the extension: sets are named after the file, so tests that check
    // names pass their own.
    QList<DataSet*> ImportText(const QByteArray& text, const QString& name = QStringLiteral("table.txt"))
    {
        const QString path = Path(name);
        WriteAll(path, text);
        return ImportFile(path);
    }

    // Columns {1, 3} and {2, 4} give the rows {1, 2} and {3, 4}. The set must have a column, and
    // the first one sets the row count, so the others must be at least as long.
    static Rows RowsOf(const DataSet* set)
    {
        const QList<DataColumn*>& columns = set->GetColumns();
        Rows rows(std::size_t(columns.first()->size()));
        for (std::size_t r = 0; r < rows.size(); ++r) {
            for (const DataColumn* column : columns) {
                rows[r].push_back(column->Values()[int(r)]);
            }
        }
        return rows;
    }
};

TEST_F(DataImport, HandWrittenTablesGiveTheirDataSets)
{
    // Rows are compared with ==, which works for a missing field only because the value standing
    // for it equals itself, as a NaN would not.
    const double missing = kMissingValue;
    const struct {
        const char* file;
        // One entry for each data set expected, in file order; an empty list means the file must
        // give no set at all.
        std::vector<Rows> sets;
    } cases[] = {
        {"blanks_around_fields.csv", {{{1, 2}, {3, 4}, {5, 6e100}}}},
        // "2.0 4.0 NaN" is skipped; "NaN 8.0 9.0" keeps the missing value.
        {"nan_fields.txt", {{{1, 2, 3}, {3, 6, 7}, {missing, 8, 9}, {5, 10, 11}}}},
        {"single_column.txt", {}},
        // The stray line "1 2 3" does not hold back the table below it.
        {"stray_numeric_line.txt", {{{10, 1e21}, {20, 2e21}, {30, 3e21}}}},
        // The first row of the wider table is not lost.
        {"two_widths.txt", {{{1, 10}, {2, 20}}, {{1, 10, 100}, {2, 20, 200}, {3, 30, 300}}}},
        {"one_point.vpd", {}},
    };
    for (const auto& c : cases) {
        const QList<DataSet*> sets = ImportFile(QStringLiteral(DIDEVOD_TEST_DATA_DIR "/plot/import/") + c.file);
        // Stops the test on a wrong count, since the loop below indexes the imported sets by the
        // expected ones.
        ASSERT_EQ(std::size_t(sets.size()), c.sets.size()) << c.file;
        for (std::size_t i = 0; i < c.sets.size(); ++i) {
            EXPECT_EQ(RowsOf(sets[qsizetype(i)]), c.sets[i]) << c.file << " set " << i;
        }
    }
}

// The set's name drops the extension while its file name keeps it, and its text holds the folder.
// The first column is X with role 0, and later ones are numbered from Y_1 with role 1.
TEST_F(DataImport, ColumnsAreNamedAndGivenRolesAndTheSetsNamedAfterTheFile)
{
    const QList<DataSet*> sets = ImportText("1 2 3\n4 5 6\n", QStringLiteral("spectrum_a.txt"));
    ASSERT_EQ(sets.size(), 1);
    const DataSet* set = sets.first();
    EXPECT_EQ(set->GetName(), "spectrum_a");
    EXPECT_EQ(set->GetFileName(), "spectrum_a.txt");
    EXPECT_EQ(set->GetText(), QFileInfo(Path("spectrum_a.txt")).absolutePath());
    QStringList names;
    QList<int> roles;
    for (const DataColumn* column : set->GetColumns()) {
        names << column->GetName();
        roles << column->GetRole();
    }
    EXPECT_EQ(names, (QStringList{"X", "Y_1", "Y_2"}));
    EXPECT_EQ(roles, (QList<int>{0, 1, 1}));
}

TEST_F(DataImport, APlotDataFileWithTwoPlotsReadsBackAsTwoUniquelyNamedSets)
{
    VPlotData* first = NewLinePlot(QStringLiteral("Te"), DoubleArray{0, 1, 2}, DoubleArray{5, 6, 7});
    // The rows are compared exactly after a trip through text, so these values need few enough
    // digits to be written without loss.
    VPlotData* second = NewLinePlot(QStringLiteral("Ne"), DoubleArray{0, 1}, DoubleArray{1e21, -2.5e-300});
    const QString path = Path(QStringLiteral("profiles_b.vpd"));
    ASSERT_TRUE(WritePlotDataFile(path, {first, second}, QString(), nullptr));
    const QList<DataSet*> sets = ImportFile(path);
    ASSERT_EQ(sets.size(), 2);
    EXPECT_EQ(sets[0]->GetName(), "profiles_b");
    // Both sets come from one file and would share its name, so the second gets a suffix; the
    // plots' own names, Te and Ne, are not used.
    EXPECT_EQ(sets[1]->GetName(), "profiles_b_1");
    EXPECT_EQ(RowsOf(sets[0]), (Rows{{0, 5}, {1, 6}, {2, 7}}));
    EXPECT_EQ(RowsOf(sets[1]), (Rows{{0, 1e21}, {1, -2.5e-300}}));
    EXPECT_EQ(sets[1]->GetColumns()[1]->GetName(), "Y_1");
}

TEST_F(DataImport, ColumnsGrowByFiveHundredRowsAndEndAtTheRowCount)
{
    QByteArray text;
    // 4001 is eight steps of 500 and one row more, so the last row falls in a ninth step; the
    // column must still end at 4001, not at 4500.
    for (int i = 0; i < 4001; ++i) {
        text += QByteArray::number(i) + ' ' + QByteArray::number(2 * i) + '\n';
    }
    const QList<DataSet*> sets = ImportText(text);
    ASSERT_EQ(sets.size(), 1);
    const DoubleArray x = sets.first()->GetColumns()[0]->Values();
    EXPECT_EQ(x.size(), 4001);
    EXPECT_EQ(x[4000], 4000.0);
    EXPECT_EQ(sets.first()->GetColumns()[1]->Values()[4000], 8000.0);
}

TEST_F(DataImport, LineEndsExponentsAndBinaryDataAreReadSafely)
{
    // The carriage return must neither spoil the second number nor count as a third field.
    const QList<DataSet*> crlf = ImportText("1 1e+100\r\n2 2E-100\r\n3 3.5e-5\r\n");
    ASSERT_EQ(crlf.size(), 1);
    EXPECT_EQ(RowsOf(crlf.first()), (Rows{{1, 1e100}, {2, 2e-100}, {3, 3.5e-5}}));

    QByteArray binary("\x00\x01\x02 7 8\x00\n\xff\xfe\x00 9\n", 20);
    for (int i = 0; i < 256; ++i) {
        binary += char(i);
    }
    EXPECT_TRUE(ImportText(binary, QStringLiteral("binary.dat")).isEmpty());

    // Decimal commas and grouped digits are not numbers here.
    EXPECT_TRUE(ImportText("1,5 2,5\n3,5 4,5\n").isEmpty());
    // Two decimal points in one field keep it from being a number, which leaves no line made up of
    // numbers alone.
    EXPECT_TRUE(ImportText("1.000.0 2\n3.000.0 4\n").isEmpty());
}

}  // namespace
