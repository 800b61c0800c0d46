#pragma once

// A graph with three layers for the property dialogs:
//   layer 1, line plots A (black, width 1, solid, no symbols, interval 1)
//            and B (red, width 2, solid, symbols, interval 5);
//   layer 2, a cascade of the line plots D1 and D2;
//   layer 3, a contour layer with "nodes" (node values 1 to 6, map
//            "Default") and "cells" (cell values 2 and 4, map "Jet") on two
//            unit quadrilaterals;
// and the line plot C in the graph but in no layer. The layers' axes are
// not linked. Plot messages are recorded; question boxes and the colour
// chooser are answered by the test.

#include "plot/blocking_calls.h"
#include "plot/cascade.h"
#include "plot/color_bar.h"
#include "plot/contour_plot.h"
#include "plot/graph_layer.h"
#include "plot/graph_widget.h"
#include "plot/plot_data.h"
#include "tests/plot/plot_test_support.h"

#include <QColor>
#include <QComboBox>
#include <QDialog>
#include <QMessageBox>

#include <gtest/gtest.h>

#include <memory>

namespace didevod::test {

// What the user does to choose an entry of a combo box: the box tells of the
// choice by its index and by its text.
inline void Choose(QComboBox* combo, int index)
{
    combo->setCurrentIndex(index);
    emit combo->activated(index);
    emit combo->textActivated(combo->itemText(index));
}

class CountingGraph : public VGLGraphWidget {
public:
    CountingGraph() : VGLGraphWidget(nullptr, "X", "Y", "Z", 1, "graph") {}
    void UpdateAll() override
    {
        ++repaints;
        VGLGraphWidget::UpdateAll();
    }
    int repaints = 0;
};

class DialogFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitColorBars();
        graph = std::make_unique<CountingGraph>();
        layer1 = graph->GetActiveLayer();
        a = AddLine(layer1, "A", Qt::black, 1.0f, false, 1);
        b = AddLine(layer1, "B", Qt::red, 2.0f, true, 5);
        layer2 = graph->AddLayer("X", "Y", "Z", 1);
        d1 = AddLine(layer2, "D1", Qt::green, 1.0f, false, 1);
        d2 = AddLine(layer2, "D2", Qt::blue, 1.0f, false, 1);
        layer2->MakeCascade();
        layer3 = graph->AddLayer("X", "Y", "Z", 5);
        // A layer holding several contour plots is a contour-cache layer.
        layer3->SetLayerType(5);
        nodes = Quads("nodes", "Default", DoubleArray{1, 2, 3, 4, 5, 6});
        cells = Quads("cells", "Jet", DoubleArray{2, 4});
        layer3->AddContourPlot(nodes, false, true, true);
        layer3->AddContourPlot(cells, false, true, true);
        // A new plot belongs to the graph, in no layer.
        c = new VPlotData("C", DoubleArray{0, 1, 2}, DoubleArray{3, 1, 2}, graph.get());
        graph->SetActiveLayer(layer1);
        messages.Clear();
        SetPlotDialogRunner([this](QDialog& dialog) {
            if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
                askedTitles.append(box->windowTitle());
                askedTexts.append(box->text());
            }
            return answer;
        });
        SetPlotColorChooser([this](const QColor&, QWidget*) { return chosenColor; });
    }

    void TearDown() override
    {
        SetPlotDialogRunner(nullptr);
        SetPlotColorChooser(nullptr);
        graph.reset();
    }

    VPlotData* AddLine(VGraphLayer* layer, const char* name, const QColor& color, float width, bool symbols,
                       int interval)
    {
        auto* plot = new VPlotData(QString::fromLatin1(name), DoubleArray{0, 1, 2}, DoubleArray{1, 2, 4}, graph.get());
        layer->AddLinePlot(plot, color, false, true, true, false);
        plot->SetColor(color, false);
        plot->SetWidth(width, false);
        plot->SetPenStyle(Qt::SolidLine, false);
        plot->SetSymbolsShown(symbols, false);
        plot->SetSymbolInterval(interval, false);
        return plot;
    }

    // Two unit quadrilaterals side by side, with node or cell values.
    VContourPlot* Quads(const char* name, const char* map, const DoubleArray& values)
    {
        return new VContourPlot(QString::fromLatin1(name), QString::fromLatin1(map),
                                DoubleArray{0, 0, 0, 1, 0, 0, 2, 0, 0, 0, 1, 0, 1, 1, 0, 2, 1, 0}, {4, 4}, values,
                                {0, 1, 4, 3, 1, 2, 5, 4}, graph.get(), true);
    }

    QApplication& application = PlotTestApplication();
    RecordingPlotMessages messages;
    std::unique_ptr<CountingGraph> graph;
    VGraphLayer* layer1 = nullptr;
    VGraphLayer* layer2 = nullptr;
    VGraphLayer* layer3 = nullptr;
    VPlotData* a = nullptr;
    VPlotData* b = nullptr;
    VPlotData* c = nullptr;
    VPlotData* d1 = nullptr;
    VPlotData* d2 = nullptr;
    VContourPlot* nodes = nullptr;
    VContourPlot* cells = nullptr;
    // The answer of the next question boxes, and what they asked.
    int answer = QMessageBox::Cancel;
    QStringList askedTitles;
    QStringList askedTexts;
    // The colour chooser's answer; invalid for a cancelled chooser.
    QColor chosenColor;
};

}  // namespace didevod::test
