#pragma once

// What the File menu tests share: a graph with one line layer, line plots
// on hand-made table data sets, the kind-1 contour fixture, files in a
// temporary folder, and scripted answers to the library's dialogs.

#include "plot/blocking_calls.h"
#include "plot/contour_data_set.h"
#include "plot/contour_plot.h"
#include "plot/data_column.h"
#include "plot/data_set.h"
#include "plot/graph_layer.h"
#include "plot/graph_widget.h"
#include "plot/plot_data.h"
#include "plot/region_data.h"
#include "plot/save_dialogs.h"
#include "tests/plot/plot_test_support.h"

#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace didevod::test {

inline QString ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
}

inline void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Answers every dialog the library runs: file dialogs with a chosen name
// (and filter), question boxes with Yes or No, other dialogs through a
// handler; each run is recorded by class name. `whileOpen` is called as
// each dialog opens, before it is answered.
class ScriptedDialogs {
public:
    ScriptedDialogs()
    {
        SetPlotDialogRunner([this](QDialog& dialog) { return Run(dialog); });
    }
    ~ScriptedDialogs() { SetPlotDialogRunner(nullptr); }
    ScriptedDialogs(const ScriptedDialogs&) = delete;
    ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

    QString fileName;
    QString nameFilter;
    bool cancelFiles = false;
    bool answerYes = true;
    std::function<int(QDialog&)> otherDialogs = [](QDialog&) { return int(QDialog::Rejected); };
    std::function<void()> whileOpen = [] {};
    QStringList runs;
    QStringList questions;

private:
    int Run(QDialog& dialog)
    {
        runs.append(QString::fromLatin1(dialog.metaObject()->className()));
        whileOpen();
        if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
            questions.append(box->windowTitle() + QStringLiteral(" | ") + box->text());
            return answerYes ? QMessageBox::Yes : QMessageBox::No;
        }
        if (auto* files = qobject_cast<QFileDialog*>(&dialog)) {
            if (cancelFiles) {
                return QDialog::Rejected;
            }
            if (!nameFilter.isEmpty()) {
                files->selectNameFilter(nameFilter);
            }
            files->selectFile(fileName);
            // Through QDialog, where accept() is public.
            static_cast<QDialog*>(files)->accept();
            return files->result();
        }
        return otherDialogs(dialog);
    }
};

// Answers Save Plot Data's dialog with every plot chosen, as a user who
// picks them all; other dialogs are rejected.
inline int SaveEveryPlot(QDialog& dialog)
{
    auto* choose = qobject_cast<DlgSaveData*>(&dialog);
    if (choose == nullptr) {
        return int(QDialog::Rejected);
    }
    choose->SelectAll();
    choose->FillSaveList();
    return choose->result();
}

class MenuFixture : public ::testing::Test {
public:
    VGraphLayer* Layer() const { return graph->GetActiveLayer(); }

    // A line plot of a new table data set whose Y column has that name.
    VPlotData* NewLinePlot(const QString& yName, const DoubleArray& x, const DoubleArray& y)
    {
        auto* set = new DataSet(graph.get(), QString(), QStringLiteral("fixture"));
        auto* xColumn = new DataColumn(x, QStringLiteral("X"));
        auto* yColumn = new DataColumn(y, QStringLiteral("Y"));
        set->AddColumn(xColumn);
        set->AddColumn(yColumn);
        set->SetColumnRole(xColumn, 0);
        yColumn->SetName(yName);
        return new VPlotData(set, xColumn, yColumn, graph.get());
    }

    bool AddToLayer(VPlotData* plot, VGraphLayer* layer = nullptr)
    {
        return (layer != nullptr ? layer : Layer())
            ->AddLinePlot(plot, VGraphLayer::NoLineColor(), false, false, false, false);
    }

    // The kind-1 region: node x {0, 1, 2}, node y {0, 10}, node value x + y,
    // on the data set "c" (made unique when the name is taken).
    VContourPlot* NewContourFixture(VGLGraphWidget* owner)
    {
        auto* set = new ContourDataSet(owner, QString(), QString());
        set->SetName(QStringLiteral("c"), false);
        set->AddRegion(new RegionData({DoubleArray{0, 1, 2}}, {DoubleArray{0, 10}}, {DoubleArray{5.5, 6.5}},
                                      {DoubleArray{0, 1, 2, 10, 11, 12}}, 0));
        return new VContourPlot(set, QStringLiteral("Default"), owner, false);
    }

    QString Path(const QString& name) const { return folder.filePath(name); }

    QApplication& application = PlotTestApplication();
    RecordingPlotMessages messages;
    QTemporaryDir folder;
    std::unique_ptr<VGLGraphWidget> graph = std::make_unique<VGLGraphWidget>(nullptr, "X", "Y", "Z", 1, "graph");
};

}  // namespace didevod::test
