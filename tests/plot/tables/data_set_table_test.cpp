// The table window of a data set: edits, row and column commands, cut,
// copy, paste, sort and "Set as X" carried into the data set and into
// exactly the plots of the graph that use the changed columns.

#include "tests/plot/tables/table_fixture.h"

#include "plot/plot_data_file.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace didevod::test {
namespace {

class DataSetTable : public TableFixture {
protected:
    void SetUp() override
    {
        TableFixture::SetUp();
        OpenShotTable();
        graph->repaints = 0;
        graph->toldColumns.clear();
        xt->recomputations = 0;
        xn->recomputations = 0;
    }

    QStringList HeaderLabels() const
    {
        QStringList labels;
        for (int column = 0; column < table->GetColumnCount(); ++column) {
            labels.append(table->GetHeaderLabel(column));
        }
        return labels;
    }

    QStringList DataSetLabels() const
    {
        QStringList labels;
        for (const DataColumn* column : shot->GetColumns()) {
            labels.append(DlgDatasets::ColumnLabel(column));
        }
        return labels;
    }

    std::vector<std::vector<double>> DataSetValues() const
    {
        std::vector<std::vector<double>> values;
        for (const DataColumn* column : shot->GetColumns()) {
            values.push_back(ValuesOf(column));
        }
        return values;
    }

    // Every cell of the table stands for the data set's value there.
    void ExpectTableMatchesDataSet() const
    {
        ASSERT_EQ(table->GetColumnCount(), int(shot->GetColumns().size()));
        for (int column = 0; column < table->GetColumnCount(); ++column) {
            const std::vector<double> values = ValuesOf(shot->GetColumns()[column]);
            ASSERT_EQ(int(values.size()), table->GetRowCount()) << "column " << column;
            for (int row = 0; row < table->GetRowCount(); ++row) {
                EXPECT_EQ(table->GetCellValue(row, column), values[std::size_t(row)])
                    << "cell " << row << ", " << column;
            }
        }
    }

    // Every announcement of the table as "Signal(a,b)".
    QStringList RecordSignals()
    {
        auto record = [this](const char* name) {
            return [this, name](int a, int b) {
                signalsSeen.append(QStringLiteral("%1(%2,%3)").arg(QLatin1String(name)).arg(a).arg(b));
            };
        };
        QObject::connect(table, &BigDataTable::RowsDeleted, table, record("RowsDeleted"));
        QObject::connect(table, &BigDataTable::RowsInserted, table, record("RowsInserted"));
        QObject::connect(table, &BigDataTable::RowDataChanged, table, record("RowDataChanged"));
        QObject::connect(table, &BigDataTable::ColumnsDeleted, table, record("ColumnsDeleted"));
        QObject::connect(table, &BigDataTable::ColumnsInserted, table, record("ColumnsInserted"));
        QObject::connect(table, &BigDataTable::ColumnDataChanged, table, record("ColumnDataChanged"));
        QObject::connect(table, &BigDataTable::RowAdded, table, [this] { signalsSeen.append(QStringLiteral("RowAdded()")); });
        QObject::connect(table, &VGraphDataTable::ColumnIsX, table,
                [this](int column) { signalsSeen.append(QStringLiteral("ColumnIsX(%1)").arg(column)); });
        return signalsSeen;
    }

    QStringList signalsSeen;
};

TEST_F(DataSetTable, ShowsValuesWithSixDigitsAndMissingAsEmpty)
{
    EXPECT_EQ(window->objectName(), QStringLiteral("DlgViewTable"));
    EXPECT_EQ(HeaderLabels(), (QStringList{"X: X", "T: Y", "N: Y"}));
    EXPECT_EQ(table->GetCellText(0, 1), QStringLiteral("1.23457"));
    EXPECT_EQ(table->GetCellText(2, 1), QString());
    EXPECT_EQ(table->GetCellText(4, 1), QStringLiteral("1.23457e+08"));
    EXPECT_EQ(shot->GetTableView(), window.data());
    EXPECT_EQ(table->GetCopyBuffer(), graph->GetCopyBuffer());
}

// Every graph that shows the set is told, the other graph's plot of the
// column too, so that both draw the new value.
TEST_F(DataSetTable, CellEditTellsOnlyThePlotsOnThatColumnAndOnlyOnChange)
{
    EXPECT_FALSE(shot->IsChanged());
    Type(1, 1, QStringLiteral("7"));
    EXPECT_EQ(ValuesOf(t)[1], 7.0);
    EXPECT_TRUE(shot->IsChanged());
    EXPECT_EQ(graph->toldColumns, (QList<QList<int>>{{t->GetId()}}));
    EXPECT_EQ(xt->recomputations, 1);
    EXPECT_EQ(xn->recomputations, 0);
    EXPECT_EQ(secondPlot->recomputations, 1);
    EXPECT_EQ(graph->repaints, 1);

    Type(1, 1, QStringLiteral("7"));
    EXPECT_EQ(graph->toldColumns.size(), 1);
    EXPECT_EQ(graph->repaints, 1);
}

TEST_F(DataSetTable, EmptyOrNonNumericCellIsStoredAsMissingValue)
{
    Type(0, 2, QString());
    EXPECT_EQ(ValuesOf(n)[0], kMissing);
    EXPECT_EQ(table->GetCellText(0, 2), QString());

    Type(1, 2, QStringLiteral("1e"));
    EXPECT_EQ(ValuesOf(n)[1], kMissing);
    EXPECT_EQ(table->GetCellText(1, 2), QStringLiteral("1e"));

    // The text stays in its cell through the row and column commands.
    SelectRows(0, 1);
    table->insertRows->trigger();
    EXPECT_EQ(table->GetCellText(2, 2), QStringLiteral("1e"));
    AnswerWith(QMessageBox::Yes);
    SelectColumns(1, 1);
    table->deleteCols->trigger();
    EXPECT_EQ(table->GetCellText(2, 1), QStringLiteral("1e"));
    SelectRows(0, 2);
    table->deleteRows->trigger();
    EXPECT_EQ(table->GetCellText(0, 1), QStringLiteral("1e"));
    EXPECT_EQ(ValuesOf(n), (std::vector<double>{kMissing, 30, 40, 50}));
    // Sorted by X, the rows move whole, the text with them.
    Type(0, 0, QStringLiteral("9"));
    table->SortColumn();
    EXPECT_EQ(table->GetCellText(3, 1), QStringLiteral("1e"));
    EXPECT_EQ(ValuesOf(x), (std::vector<double>{2, 3, 4, 9}));
    ExpectTableMatchesDataSet();
}

TEST_F(DataSetTable, RowsReachColumnsSharingOneArrayOnce)
{
    TableFixture::AddColumn(other, "W", {5, 6}, 1);
    other->GetColumns()[2]->SetValues(other->GetColumns()[1]->Values());
    auto* otherWindow = new DlgViewTable(other, graph.get(), "DlgViewTable");
    VGraphDataTable* otherTable = otherWindow->GetTable();
    otherTable->SelectBlock({0, 1, 0, 3});
    otherTable->SetCurrentCell(0, 0);
    otherTable->insertRows->trigger();
    EXPECT_EQ(ValuesOf(other->GetColumns()[1]), (std::vector<double>{kMissing, 3, 4}));
    EXPECT_EQ(ValuesOf(other->GetColumns()[2]), (std::vector<double>{kMissing, 3, 4}));
    EXPECT_EQ(otherTable->GetRowCount(), 3);
}

TEST_F(DataSetTable, CellEditorTakesNumbersInTheCLocaleAndKeepsFullPrecision)
{
    window->show();
    const QModelIndex cell = table->model()->index(0, 1);
    table->setCurrentIndex(cell);
    table->edit(cell);
    auto* editor = table->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), QStringLiteral("1.23456789"));
    ASSERT_NE(editor->validator(), nullptr);
    EXPECT_EQ(editor->validator()->locale().name(), QLocale::c().name());
    QString comma = QStringLiteral("1,5");
    int position = 0;
    EXPECT_EQ(editor->validator()->validate(comma, position), QValidator::Invalid);

    // Leaving the editor unchanged stores the same double and tells nobody.
    QAbstractItemDelegate* delegate = table->itemDelegate();
    delegate->setModelData(editor, table->GetModel(), cell);
    EXPECT_EQ(ValuesOf(t)[0], 1.23456789);
    EXPECT_TRUE(graph->toldColumns.isEmpty());

    editor->setText(QStringLiteral("-2.5e3"));
    delegate->setModelData(editor, table->GetModel(), cell);
    EXPECT_EQ(ValuesOf(t)[0], -2500.0);
}

TEST_F(DataSetTable, CommandsKeepFullPrecision)
{
    struct Case {
        const char* name;
        std::function<void()> command;
        std::vector<double> t;
    };
    const double t0 = kShotT[0];
    const double t1 = kShotT[1];
    const Case cases[] = {
        {"delete row 3",
         [this] {
             SelectRows(3, 1);
             table->deleteRows->trigger();
         },
         {t0, t1, kMissing, kShotT[4]}},
        {"insert above row 0",
         [this] {
             SelectRows(0, 1);
             table->insertRows->trigger();
         },
         {kMissing, t0, t1, kMissing, kShotT[3], kShotT[4]}},
        {"cut rows 0-1, paste into rows 3-4",
         [this] {
             SelectRows(0, 2);
             table->cut->trigger();
             SelectRows(3, 2);
             table->paste->trigger();
         },
         {kMissing, kMissing, kMissing, t0, t1}},
        {"sort after X of row 0 became 9",
         [this] {
             Type(0, 0, QStringLiteral("9"));
             table->SortColumn();
         },
         {t1, kMissing, kShotT[3], kShotT[4], t0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        c.command();
        EXPECT_EQ(ValuesOf(t), c.t);
        ExpectTableMatchesDataSet();
    }
}

TEST_F(DataSetTable, CommandTable)
{
    struct Case {
        const char* name;
        std::function<void()> command;
        QStringList announced;
        QStringList headers;
        QStringList dataSetLabels;
        std::vector<std::vector<double>> columns;
    };
    const QStringList fixtureLabels = {"X: X", "T: Y", "N: Y"};
    const std::vector<double> m5(5, kMissing);
    const Case cases[] = {
        {"delete rows 3-4",
         [this] {
             SelectRows(3, 2);
             table->deleteRows->trigger();
         },
         {"RowsDeleted(3,2)"},
         fixtureLabels,
         fixtureLabels,
         {{0, 1, 2}, {kShotT[0], kShotT[1], kMissing}, {10, 20, 30}}},
        {"insert two rows above 1",
         [this] {
             SelectRows(1, 2);
             table->insertRows->trigger();
         },
         {"RowsInserted(1,2)"},
         fixtureLabels,
         fixtureLabels,
         {{0, kMissing, kMissing, 1, 2, 3, 4},
          {kShotT[0], kMissing, kMissing, kShotT[1], kMissing, kShotT[3], kShotT[4]},
          {10, kMissing, kMissing, 20, 30, 40, 50}}},
        {"add a row",
         [this] { table->addRows->trigger(); },
         {"RowAdded()"},
         fixtureLabels,
         fixtureLabels,
         {{0, 1, 2, 3, 4, kMissing},
          {kShotT[0], kShotT[1], kMissing, kShotT[3], kShotT[4], kMissing},
          {10, 20, 30, 40, 50, kMissing}}},
        {"insert a column at 1",
         [this] {
             SelectColumns(1, 1);
             table->insertCols->trigger();
         },
         {"ColumnsInserted(1,1)"},
         {"X: X", "Y_2", "T: Y", "N: Y"},
         {"X: X", "Y_2: Y", "T: Y", "N: Y"},
         {kShotX, m5, kShotT, kShotN}},
        {"add a column",
         [this] { table->addCols->trigger(); },
         {"ColumnsInserted(3,1)"},
         {"X: X", "T: Y", "N: Y", "Y_2"},
         {"X: X", "T: Y", "N: Y", "Y_2: Y"},
         {kShotX, kShotT, kShotN, m5}},
        {"delete column N",
         [this] {
             AnswerWith(QMessageBox::Yes);
             SelectColumns(2, 1);
             table->deleteCols->trigger();
         },
         {"ColumnsDeleted(2,1)"},
         {"X: X", "T: Y"},
         {"X: X", "T: Y"},
         {kShotX, kShotT}},
        {"cut rows 0-1",
         [this] {
             SelectRows(0, 2);
             table->cut->trigger();
         },
         {"RowDataChanged(0,2)"},
         fixtureLabels,
         fixtureLabels,
         {{kMissing, kMissing, 2, 3, 4},
          {kMissing, kMissing, kMissing, kShotT[3], kShotT[4]},
          {kMissing, kMissing, 30, 40, 50}}},
        {"cut column T",
         [this] {
             SelectColumns(1, 1);
             table->cut->trigger();
         },
         {"ColumnDataChanged(1,1)"},
         fixtureLabels,
         fixtureLabels,
         {kShotX, m5, kShotN}},
        {"copy column T, paste into N",
         [this] {
             SelectColumns(1, 1);
             table->copy->trigger();
             SelectColumns(2, 1);
             table->paste->trigger();
         },
         {"ColumnDataChanged(2,1)"},
         fixtureLabels,
         fixtureLabels,
         {kShotX, kShotT, kShotT}},
        {"sort rows in order already: no change",
         [this] {
             SelectColumns(1, 1);
             table->sortColData->trigger();
         },
         {},
         fixtureLabels,
         fixtureLabels,
         {kShotX, kShotT, kShotN}},
        {"sort after an X typed out of order",
         [this] {
             Type(0, 0, QStringLiteral("3.5"));
             SelectColumns(1, 1);
             table->sortColData->trigger();
         },
         {"ColumnDataChanged(0,3)"},
         fixtureLabels,
         fixtureLabels,
         {{1, 2, 3, 3.5, 4}, {kShotT[1], kMissing, kShotT[3], kShotT[0], kShotT[4]}, {20, 30, 40, 10, 50}}},
        {"set N as X",
         [this] {
             SelectColumns(2, 1);
             table->setAsX->trigger();
         },
         {"ColumnIsX(2)"},
         {"X: Y", "T: Y", "N: X"},
         {"X: Y", "T: Y", "N: X"},
         {kShotX, kShotT, kShotN}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        signalsSeen.clear();
        RecordSignals();
        c.command();
        EXPECT_EQ(signalsSeen, c.announced);
        EXPECT_EQ(HeaderLabels(), c.headers);
        EXPECT_EQ(DataSetLabels(), c.dataSetLabels);
        EXPECT_EQ(DataSetValues(), c.columns);
        ExpectTableMatchesDataSet();
        EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join(QLatin1Char('|')).toStdString();
    }
}

TEST_F(DataSetTable, WholeDataChangesTellEveryPlotOnTheChangedColumns)
{
    // An X out of order, for the sort to move rows.
    Type(4, 0, QStringLiteral("-1"));
    graph->toldColumns.clear();
    xt->recomputations = 0;
    xn->recomputations = 0;
    SelectColumns(2, 1);
    table->sortColData->trigger();
    EXPECT_EQ(graph->toldColumns, (QList<QList<int>>{{x->GetId(), t->GetId(), n->GetId()}}));
    EXPECT_EQ(xt->recomputations, 1);
    EXPECT_EQ(xn->recomputations, 1);

    graph->toldColumns.clear();
    SelectColumns(1, 1);
    table->cut->trigger();
    EXPECT_EQ(graph->toldColumns, (QList<QList<int>>{{t->GetId()}}));
    EXPECT_EQ(xn->recomputations, 1);

    // A new row is only appended: nobody is told, nothing repaints.
    graph->repaints = 0;
    table->addRows->trigger();
    EXPECT_EQ(graph->repaints, 0);
    EXPECT_EQ(graph->toldColumns.size(), 1);
}

// A sort that moves no row is no change: the set is not marked changed,
// and no graph is told, whether the table sorts whole rows by X or its
// model one column alone.
TEST_F(DataSetTable, ASortThatMovesNoRowIsNoChange)
{
    const struct {
        const char* name;
        std::function<bool()> sort;  // whether the sort says it moved rows
    } sorts[] = {
        {"the table's rows by X",
         [this] {
             const QSignalSpy announced(table, &BigDataTable::ColumnDataChanged);
             SelectColumns(1, 1);
             table->sortColData->trigger();
             return !announced.isEmpty();
         }},
        {"the N column alone", [this] { return table->GetModel()->SortByColumn(2, false); }},
    };
    for (const auto& s : sorts) {
        SCOPED_TRACE(s.name);
        TearDown();
        SetUp();
        EXPECT_FALSE(s.sort());
        EXPECT_FALSE(shot->IsChanged());
        EXPECT_TRUE(graph->toldColumns.isEmpty());
        EXPECT_EQ(DataSetValues(), (std::vector<std::vector<double>>{kShotX, kShotT, kShotN}));
    }
}

// Plot data saved with every value of a changed set keeps its changes: the
// set is no longer changed. A file that holds only some of its columns
// keeps it changed.
TEST_F(DataSetTable, APlotDataFileOfEveryValueOfAChangedSetSavesIt)
{
    const QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("shot.vpd"));
    const struct {
        const char* name;
        QString typed;
        QList<VPlotData*> plots;
        bool changedAfter;
    } saves[] = {
        {"X and T, without N", QStringLiteral("7"), {xt}, true},
        {"X, T and N", QStringLiteral("8"), {xt, xn}, false},
    };
    for (const auto& save : saves) {
        SCOPED_TRACE(save.name);
        Type(1, 1, save.typed);
        ASSERT_TRUE(shot->IsChanged());
        ASSERT_TRUE(WritePlotDataFile(path, save.plots, QString(), nullptr));
        EXPECT_EQ(shot->IsChanged(), save.changedAfter);
    }
}

TEST_F(DataSetTable, AddedAndInsertedColumnsAreLabelledAndBecomeYColumns)
{
    BigDataTable empty(false, nullptr, "empty");
    for (int i = 0; i < 4; ++i) {
        empty.addCols->trigger();
    }
    QStringList labels;
    for (int column = 0; column < empty.GetColumnCount(); ++column) {
        labels.append(empty.GetHeaderLabel(column));
    }
    EXPECT_EQ(labels, (QStringList{"X", "Y", "Y_1", "Y_2"}));

    // Column 0 stops being the X column, so that Insert is offered there.
    SelectColumns(2, 1);
    table->setAsX->trigger();
    SelectColumns(0, 2);
    table->insertCols->trigger();
    EXPECT_EQ(HeaderLabels(), (QStringList{"X", "X", "X: Y", "T: Y", "N: X"}));
    ASSERT_EQ(shot->GetColumns().size(), 5);
    for (int i = 0; i < 2; ++i) {
        const DataColumn* added = shot->GetColumns()[i];
        EXPECT_EQ(added->GetName(), QStringLiteral("X"));
        EXPECT_EQ(added->GetRole(), 1);
        EXPECT_EQ(ValuesOf(added), std::vector<double>(5, kMissing));
    }
    // The X column moved right; the table follows it.
    EXPECT_EQ(table->GetXColumn(), 4);
    EXPECT_EQ(shot->GetXColumn(), n);
}

TEST_F(DataSetTable, PasteIsRefusedWhenTheBufferDoesNotFit)
{
    struct Case {
        const char* name;
        std::function<void()> copyAndSelect;
        QString message;
    };
    const Case cases[] = {
        {"two rows onto three",
         [this] {
             SelectRows(0, 2);
             table->copy->trigger();
             SelectRows(1, 3);
         },
         "Buffer size inconsistent with table selection.\n\n  Buffer size:  rows = 2    columns = 3\n"
         "  Table selection:  rows = 3    columns = 3"},
        {"two columns from the last column on",
         [this] {
             SelectColumns(1, 2);
             table->copy->trigger();
             SelectColumns(2, 1);
         },
         "Buffer size inconsistent with table selection.\n\n  Buffer size:  rows = 5    columns = 2\n"
         "  Table selection:  rows = 5    columns = 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        messages.Clear();
        c.copyAndSelect();
        ASSERT_TRUE(table->paste->isEnabled());
        const std::vector<std::vector<double>> before = DataSetValues();
        table->paste->trigger();
        EXPECT_EQ(messages.Texts(), QStringList{c.message});
        EXPECT_EQ(DataSetValues(), before);
        ExpectTableMatchesDataSet();
        EXPECT_FALSE(table->paste->isEnabled());
        EXPECT_TRUE(graph->toldColumns.isEmpty());
    }
}

TEST_F(DataSetTable, DeleteColumnsAsksAndDeletesThePlotsOfTheColumns)
{
    AnswerWith(QMessageBox::Cancel);
    SelectColumns(0, 1);
    table->deleteCols->trigger();
    EXPECT_EQ(askedTitles, QStringList{"Delete Columns?"});
    EXPECT_EQ(askedTexts, QStringList{"This will delete all plots associated with this data.  Continue?"});
    EXPECT_EQ(shot->GetColumns().size(), 3);
    EXPECT_EQ(graph->CountPlotsUsingDataSet(shotId), 2);

    AnswerWith(QMessageBox::Yes);
    SelectColumns(0, 1);
    table->deleteCols->trigger();
    EXPECT_EQ(DataSetLabels(), (QStringList{"T: Y", "N: Y"}));
    EXPECT_EQ(graph->CountPlotsUsingDataSet(shotId), 0);
    EXPECT_TRUE(layer->IsEmpty());
    EXPECT_EQ(table->GetXColumn(), -1);
    // The other graph's plot stays, without its X column.
    EXPECT_EQ(second->CountPlotsUsingDataSet(shotId), 1);
    secondPlot->DataChanged();
    EXPECT_EQ(secondPlot->GetPairCount(), 0);
}

TEST_F(DataSetTable, SetAsXIsOffWhileTheXColumnIsSelectedAndRelabels)
{
    SelectColumns(0, 1);
    EXPECT_FALSE(table->setAsX->isEnabled());
    EXPECT_FALSE(table->insertCols->isEnabled());

    GraphDataSetList()->FillList();
    GraphDataSetList()->show();
    SelectColumns(2, 1);
    EXPECT_TRUE(table->setAsX->isEnabled());
    table->setAsX->trigger();
    EXPECT_EQ(shot->GetXColumn(), n);
    EXPECT_EQ(t->GetRole(), 1);
    EXPECT_EQ(x->GetRole(), 1);
    EXPECT_EQ(HeaderLabels(), (QStringList{"X: Y", "T: Y", "N: X"}));
    EXPECT_EQ(table->GetXColumn(), 2);
    EXPECT_FALSE(table->setAsX->isEnabled());
    const QList<QTreeWidgetItem*> rows =
        GraphDataSetList()->m_lstViewDatasets->findItems(QStringLiteral("N: X"), Qt::MatchExactly | Qt::MatchRecursive);
    EXPECT_EQ(rows.size(), 1);
    // Existing plots keep their x columns.
    EXPECT_EQ(xt->GetXColumnId(), x->GetId());
}

}  // namespace
}  // namespace didevod::test
