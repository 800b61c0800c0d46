// Print Graph: vector printing from the OpenGL feedback buffer for 2-D
// graphs, the frame buffer as an image for graphs with a 3-D layer.

#include "plot/graph_menus.h"

#include "plot/feedback_pass.h"
#include "plot/gl_feedback_printer.h"
#include "plot/graph_layer.h"
#include "plot/graph_text_box.h"
#include "plot/graph_widget.h"
#include "plot/layer_types.h"
#include "plot/page_resolution_curves.h"
#include "plot/plot_message.h"
#include "plot/print_job.h"
#include "plot/print_target.h"
#include "plot/raster_and.h"

#include <QApplication>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPaintDevice>
#include <QPrinter>

#include <memory>
#include <optional>

namespace {

// Values of the feedback buffer a printed graph may fill.
constexpr int kMostPrintedValues = 4194300;
// Layer types above this are not printed as vectors alone.
constexpr int kLastVectorLayerType = 3;

// Sets the wait cursor for its lifetime.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace

VMenuFile::~VMenuFile() = default;

QPrinter& VMenuFile::Printer()
{
    if (printer_ == nullptr) {
        printer_ = std::make_unique<QPrinter>(QPrinter::PrinterResolution);
    }
    return *printer_;
}

void VMenuFile::PrintGraph()
{
    bool vectorPrintable = true;
    bool has3DLayer = false;
    for (const VGraphLayer* layer : GetGraph()->GetLayers()) {
        const int type = layer->GetLayerType();
        vectorPrintable = vectorPrintable && type <= kLastVectorLayerType && !GetGraph()->HasShadeRegions();
        has3DLayer = has3DLayer || IsLayerType3D(type);
        if (!vectorPrintable && has3DLayer) {
            break;
        }
    }
    if (has3DLayer) {
        PrintImage();
    } else {
        PrintFeedback(vectorPrintable);
    }
}

void VMenuFile::DrawTextBoxes(QPainter& painter) const
{
    QList<VGraphTextBox*> boxes = GetGraph()->GetTextBoxes();
    for (const VGraphLayer* layer : GetGraph()->GetLayers()) {
        boxes += layer->GetTextBoxes();
    }
    for (VGraphTextBox* box : boxes) {
        if (box->isVisible()) {
            box->DrawToPainter(&painter);
        }
    }
}

void VMenuFile::PrintImage()
{
    VGLGraphWidget* graph = GetGraph();
    QPrinter& printer = Printer();
    DialogPrintTarget target;
    if (!target.Prepare(printer, this)) {
        return;
    }
    PrintJob job(printer);
    if (QPagedPaintDevice* device = job.Device()) {
        // The pages are done when the painter ends, before the job finishes.
        QPainter painter(device);
        if (!painter.isActive()) {
            return;
        }
        const WaitCursor waiting;
        const QRect viewport = painter.viewport();
        const QSize fitted = graph->size().scaled(viewport.size(), Qt::KeepAspectRatio);
        painter.setViewport(viewport.x(), viewport.y(), fitted.width(), fitted.height());
        painter.setWindow(viewport.x(), viewport.y(), fitted.width(), fitted.height());
        const QImage image = graph->grabFramebuffer()
                                 .convertToFormat(QImage::Format_RGB32)
                                 .scaled(fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        painter.drawImage(viewport.topLeft(), image);
        DrawTextBoxes(painter);
    }
    if (!job.Finish()) {
        ShowPlotMessage(job.Failure(), graph);
    }
}

void VMenuFile::PrintFeedback(bool vectorPrintable)
{
    VGLGraphWidget* graph = GetGraph();
    auto printer = std::make_unique<GLFeedbackPrinter>(0, graph);
    // A graph that is not printed as vectors alone gets its plots from the
    // raster drawn under the page; the feedback pass draws the rest, but
    // for the large curves, which are cut at the page's resolution.
    std::optional<PageResolutionCurves> largeCurves;
    if (vectorPrintable) {
        largeCurves.emplace(*graph);
    }
    int count = 0;
    {
        std::optional<PageResolutionCurves::HiddenFromPass> hidden;
        if (largeCurves) {
            hidden.emplace(*largeCurves);
        }
        graph->SetDrawPlots(vectorPrintable);
        count = DrawFittedFeedbackPass(*graph, *printer, kMostPrintedValues);
        graph->SetDrawPlots(true);
    }
    QPainter* painter = nullptr;
    if (count < 0) {
        ShowPlotMessage(QStringLiteral("Not enough room in buffer to print."), graph);
    } else if (count == 0) {
        ShowPlotMessage(QStringLiteral("OpenGL error, cannot print."), graph);
    } else if (printer->PreparePrinter(Printer())) {
        // The large curves are cut for the page before anything is painted
        // on it: cancelled, the job is given up, no PDF file written and
        // nothing sent to a printer.
        if (largeCurves && !largeCurves->Empty() && !largeCurves->Cut(printer->GetPage(), graph)) {
            printer->AbandonPrinter();
            return;
        }
        painter = printer->StartPainting();
    }
    if (painter != nullptr && largeCurves && !largeCurves->Empty()) {
        largeCurves->Print(*painter, printer->GetPage());
    }
    if (painter != nullptr && !vectorPrintable) {
        PrintRasterUnder(*painter, *printer);
    }
    if (painter != nullptr) {
        DrawTextBoxes(*painter);
    }
    if (const QString failure = printer->FinishPrinter(); !failure.isEmpty()) {
        ShowPlotMessage(failure, graph);
    }
}

void VMenuFile::PrintRasterUnder(QPainter& painter, const GLFeedbackPrinter& printer) const
{
    const WaitCursor waiting;
    const QRect viewport = painter.viewport();
    const QImage raster = GetGraph()
                              ->GrabGraphImage()
                              .scaled(viewport.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                              .convertToFormat(QImage::Format_RGB32);
    const QRect drawn = RasterContentRect(raster);
    if (drawn.isEmpty()) {
        return;
    }
    // The vector pass again, on an image of the page's pixels.
    QImage page(viewport.size(), QImage::Format_RGB32);
    page.fill(Qt::white);
    const QPaintDevice* device = painter.device();
    page.setDotsPerMeterX(qRound(device->logicalDpiX() / 0.0254));
    page.setDotsPerMeterY(qRound(device->logicalDpiY() / 0.0254));
    {
        QPainter pagePainter(&page);
        PainterFeedbackSurface surface(pagePainter);
        printer.Replay(printer.GetPage(), surface);
    }
    AndRasterInto(page, raster, drawn);
    painter.drawImage(viewport.topLeft() + drawn.topLeft(), page, drawn);
}
