/*
 * Shows the lines of a table in a graph inside a separate top-level window. The factory makes one
 * window object per call, and the window then lives on while each Show puts a new graph and menu
 * bar into it and fills the graph from the request. The Qt window is a child of the editor, so it
 * can disappear before the object that wraps it, and the methods allow for that.
 */
#include "display/table_plot_window.h"

#include "display/vg_menu_bar.h"
#include "plot/graph_layer.h"
#include "plot/graph_widget.h"
#include "plot/on_screen_placement.h"
#include "plot/plot_data.h"

#include <QMainWindow>
#include <QPixmap>
#include <QPointer>

namespace {

// Left 400, top 300, width 450 and height 400, in pixels.
const QRect kWindowGeometry(400, 300, 450, 400);

class GraphTablePlotWindow : public TablePlotWindow {
public:
    GraphTablePlotWindow(QWidget* editor, const QPixmap& icon) : window_(new QMainWindow(editor, Qt::Window))
    {
        window_->setObjectName(QStringLiteral("plot window"));
        window_->setGeometry(kWindowGeometry);
        window_->setWindowIcon(QIcon(icon));
    }

    // If the editor has already destroyed the window, the QPointer holds null and the delete does
    // nothing; otherwise the window goes with this object.
    ~GraphTablePlotWindow() override { delete window_.data(); }

    void Show(const TablePlotRequest& request) override
    {
        if (window_ == nullptr) {
            return;
        }
        // A new graph replaces the previous one with its menus.
        delete window_->centralWidget();
        auto* graph = new VGLGraphWidget(window_, QStringLiteral("X Axis"), QStringLiteral("Y Axis"),
                                         QStringLiteral("Z Axis"), 1);
        window_->setCentralWidget(graph);
        VGLGraphWidget::SetPlotHelpPath(request.helpFolder);
        window_->setMenuBar(new VGMenuBar(graph, window_, "Table plot menu"));
        VGraphLayer* layer = graph->GetActiveLayer();
        layer->SetXAxisTitle(request.xTitle);
        layer->SetYAxisTitle(request.yTitle);
        graph->SetTitle(request.graphTitle);
        for (const TablePlotLine& line : request.lines) {
            auto* plot = new VPlotData(line.name, DoubleArray(line.x), DoubleArray(line.y), graph);
            // A line that is invalid or that the layer refuses is deleted here, and the loop goes
            // on with the remaining lines.
            if (!plot->IsValid() || !layer->AddLinePlot(plot, line.color, false, false, false, false)) {
                delete plot;
            }
        }
        // Rescaling comes after the loop so that the axes take in all the lines that were added.
        layer->RescaleAll(true);
        graph->UpdateAll();
        ShowOnScreen(*window_, window_->parentWidget());
        window_->raise();
    }

    void Hide() override
    {
        if (window_ != nullptr) {
            window_->hide();
        }
    }

private:
    QPointer<QMainWindow> window_;
};

}  // namespace

std::unique_ptr<TablePlotWindow> GraphTablePlotterFactory::Create(QWidget* editor, const QPixmap& icon)
{
    return std::make_unique<GraphTablePlotWindow>(editor, icon);
}
