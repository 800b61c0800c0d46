#pragma once

// A graph with one line layer and the data set "shot" (5 rows):
//   X (role 0) = 0, 1, 2, 3, 4
//   T (role 1) = 1.23456789, 2.5, missing, 4e-7, 123456789
//   N (role 1) = 10, 20, 30, 40, 50
// with the plots X-T and X-N in layer 1, a data set "other" without plots,
// and a second graph holding a plot on "shot". The graph counts its repaints
// and the column lists it is told of (whole columns or some of their rows);
// the plots count their recomputations.
// Plot messages are recorded, and modal boxes and popup menus are answered
// by the test.

#include "plot/big_data_table.h"
#include "plot/blocking_calls.h"
#include "plot/data_column.h"
#include "plot/data_set.h"
#include "plot/data_set_dialogs.h"
#include "plot/data_set_registry.h"
#include "plot/graph_layer.h"
#include "plot/graph_menus.h"
#include "plot/graph_widget.h"
#include "plot/missing_value.h"
#include "plot/plot_data.h"
#include "plot/cell_table_model.h"
#include "tests/plot/plot_test_support.h"

#include <QAction>
#include <QDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace didevod::test {

inline constexpr double kMissing = kMissingValue;

// The columns of the data set "shot".
inline const std::vector<double> kShotX = {0, 1, 2, 3, 4};
inline const std::vector<double> kShotT = {1.23456789, 2.5, kMissing, 4e-7, 123456789};
inline const std::vector<double> kShotN = {10, 20, 30, 40, 50};

class CountingGraph : public VGLGraphWidget {
public:
    CountingGraph() : VGLGraphWidget(nullptr, "X", "Y", "Z", 1, "graph") {}

    void UpdateAll() override
    {
        ++repaints;
        VGLGraphWidget::UpdateAll();
    }
    void NotifyColumnsChanged(int dataSetId, const QList<int>& columnIds) override
    {
        toldColumns.append(columnIds);
        VGLGraphWidget::NotifyColumnsChanged(dataSetId, columnIds);
    }
    void NotifyPointsReplaced(int dataSetId, const QList<int>& columnIds, int first, int removed,
                              int inserted) override
    {
        toldColumns.append(columnIds);
        VGLGraphWidget::NotifyPointsReplaced(dataSetId, columnIds, first, removed, inserted);
    }

    int repaints = 0;
    QList<QList<int>> toldColumns;
};

class CountingPlot : public VPlotData {
public:
    using VPlotData::VPlotData;
    void DataChanged() override
    {
        ++recomputations;
        VPlotData::DataChanged();
    }
    void PointsReplaced(int first, int removed, int inserted) override
    {
        ++recomputations;
        VPlotData::PointsReplaced(first, removed, inserted);
    }
    int recomputations = 0;
};

inline std::vector<double> ValuesOf(const DataColumn* column)
{
    return column->Values().Values();
}

// The non-separator entries of a menu: their object names, or their texts
// for entries without one (submenus).
inline QStringList MenuEntries(const QMenu& menu)
{
    QStringList entries;
    for (const QAction* action : menu.actions()) {
        if (!action->isSeparator()) {
            entries.append(action->objectName().isEmpty() ? action->text() : action->objectName());
        }
    }
    return entries;
}

class TableFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        second = std::make_unique<VGLGraphWidget>(nullptr, "X", "Y", "Z", 1, "second graph");
        graph = std::make_unique<CountingGraph>();
        answer = nullptr;
        askedTitles.clear();
        askedTexts.clear();
        shownMenus.clear();
        messages.Clear();
        shot = new DataSet(graph.get(), QString(), QString());
        shot->SetName(QStringLiteral("shot"), true);
        x = AddColumn(shot, "X", kShotX, 0);
        t = AddColumn(shot, "T", kShotT, 1);
        n = AddColumn(shot, "N", kShotN, 1);
        xt = new CountingPlot(shot, x, t, graph.get());
        xn = new CountingPlot(shot, x, n, graph.get());
        layer = graph->GetActiveLayer();
        layer->AddLinePlot(xt, VGraphLayer::NoLineColor(), false, true, true, false);
        layer->AddLinePlot(xn, VGraphLayer::NoLineColor(), false, true, true, false);
        other = new DataSet(graph.get(), QString(), QString());
        other->SetName(QStringLiteral("other"), true);
        AddColumn(other, "U", {1, 2}, 0);
        AddColumn(other, "V", {3, 4}, 1);
        secondPlot = new CountingPlot(shot, x, t, second.get());
        shotId = shot->GetId();
        otherId = other->GetId();
        SetPlotDialogRunner([this](QDialog& dialog) {
            askedTitles.append(dialog.windowTitle());
            if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
                askedTexts.append(box->text());
            }
            return answer ? answer(dialog) : int(QDialog::Rejected);
        });
        SetPlotMenuRunner([this](QMenu& menu, const QPoint&) -> QAction* {
            shownMenus.append(MenuEntries(menu));
            return nullptr;
        });
    }

    void TearDown() override
    {
        SetPlotDialogRunner(nullptr);
        SetPlotMenuRunner(nullptr);
        second.reset();
        graph.reset();
        DeleteDataSetById(shotId, true);
        DeleteDataSetById(otherId, true);
    }

    static DataColumn* AddColumn(DataSet* set, const char* name, std::vector<double> values, int role)
    {
        auto* column = new DataColumn(DoubleArray(std::move(values)), QString::fromLatin1(name));
        column->SetRole(role);
        set->AddColumn(column);
        return column;
    }

    // The table window of "shot", opened as the list's "View" opens it.
    DlgViewTable* OpenShotTable()
    {
        window = new DlgViewTable(shot, graph.get(), "DlgViewTable");
        table = window->GetTable();
        return window;
    }

    // What the cell editor hands over when the user leaves it.
    void Type(int row, int column, const QString& text)
    {
        CellTableModel* model = table->GetModel();
        model->setData(model->index(row, column), text, Qt::EditRole);
    }

    void SelectRows(int first, int count)
    {
        table->SelectBlock({first, count, 0, table->GetColumnCount()});
        table->SetCurrentCell(first, 0);
    }

    void SelectColumns(int first, int count)
    {
        table->SelectBlock({0, table->GetRowCount(), first, count});
        table->SetCurrentCell(0, first);
    }

    // Answers the next modal boxes with a button.
    void AnswerWith(int button)
    {
        answer = [button](QDialog&) { return button; };
    }

    DlgDatasets* GraphDataSetList() const { return graph->GetMenuView()->GetDatasetsDialog(); }

    QApplication& application = PlotTestApplication();
    RecordingPlotMessages messages;
    std::unique_ptr<VGLGraphWidget> second;
    std::unique_ptr<CountingGraph> graph;
    VGraphLayer* layer = nullptr;
    DataSet* shot = nullptr;
    DataSet* other = nullptr;
    DataColumn* x = nullptr;
    DataColumn* t = nullptr;
    DataColumn* n = nullptr;
    CountingPlot* xt = nullptr;
    CountingPlot* xn = nullptr;
    CountingPlot* secondPlot = nullptr;
    int shotId = -1;
    int otherId = -1;
    QPointer<DlgViewTable> window;
    VGraphDataTable* table = nullptr;
    std::function<int(QDialog&)> answer;
    QStringList askedTitles;
    QStringList askedTexts;
    QList<QStringList> shownMenus;
};

}  // namespace didevod::test
