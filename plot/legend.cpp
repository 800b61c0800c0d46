/*
 * Measures and paints a layer's legend and runs its editor. Measuring, painting and building the
 * editor entries all start from LinePlots, which resolves the layer's plot ids through the graph,
 * so no plot pointers are kept between calls. Painting and the editor share DrawSample for the
 * line and symbol. EditLegend writes accepted names and shown flags into the plots themselves,
 * then refreshes the text, rotation and size of the box.
 */
#include "plot/legend.h"

#include "plot/blocking_calls.h"
#include "plot/graph_layer.h"
#include "plot/graph_widget.h"
#include "plot/plot_data.h"
#include "plot/plot_symbol.h"
#include "plot/rich_text.h"
#include "plot/text_edit_dialog.h"

#include <QFontMetrics>
#include <QIcon>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kLegendFrame = QFrame::Box | QFrame::Plain;

QPen SamplePen(const VPlotData& plot, double scale)
{
    // The width is truncated before and after scaling: 1.5 at scale 2 gives 1 * 2 = 2, not 3. A
    // width below 1 becomes 0, which Qt draws as a one-pixel line at any scale.
    return QPen(plot.GetColor(), std::trunc(std::trunc(plot.GetWidth()) * scale), Qt::PenStyle(plot.GetPenStyle()));
}

}  // namespace

Legend::Legend(VGraphLayer* layer, QWidget* parent, const char* name, Qt::WindowFlags flags)
    : VGraphTextBox(layer, parent, name, flags)
{
    SetKind(LineLegend);
    setFrameStyle(kLegendFrame);
}

QList<VPlotData*> Legend::LinePlots() const
{
    QList<VPlotData*> plots;
    if (GetLayer() == nullptr || GetGraph() == nullptr) {
        return plots;
    }
    for (int id : GetLayer()->GetPlotIds()) {
        // Ids that resolve to no plot or to another kind of plot are passed over.
        if (auto* plot = qobject_cast<VPlotData*>(GetGraph()->FindPlot(id))) {
            plots.append(plot);
        }
    }
    return plots;
}

QRect Legend::GetTextRect() const
{
    if (IsUserResized()) {
        return rect();
    }
    const int rowHeight = QFontMetrics(font()).height();
    int rows = 0;
    double widest = 0.0;
    for (const VPlotData* plot : LinePlots()) {
        if (plot->IsVisible() && plot->GetLineShown()) {
            ++rows;
            widest = std::max(widest, NameWidth(plot->GetName()));
        }
    }
    // The extra row keeps the height above zero for an empty legend. Three counted plots at a row
    // height of 15 give 4 * 15 = 60.
    return QRect(0, 0, sampleLength_ + margin_ + int(std::ceil(widest)), (rows + 1) * rowHeight);
}

double Legend::NameWidth(const QString& name) const
{
    // Cached widths hold for one font only, so a font change empties the cache before the lookup.
    // A renamed plot gets a new entry, and the old one stays until the font changes.
    if (nameWidthsFont_ != font()) {
        nameWidths_.clear();
        nameWidthsFont_ = font();
    }
    const auto found = nameWidths_.constFind(name);
    if (found != nameWidths_.constEnd()) {
        return *found;
    }
    const double width = RichTextSize(NoBreak(name), font()).width();
    nameWidths_.insert(name, width);
    return width;
}

void Legend::DrawSampleQt(double x, double y, QPainter* painter, int size, int symbolKind) const
{
    painter->save();
    if (symbolKind >= 0 && symbolKind <= 3) {
        painter->setPen(Qt::NoPen);
        // The colour comes from the brush the caller has set, so DrawSample sets the plot's colour
        // before calling this.
        painter->setBrush(QBrush(painter->brush().color(), Qt::SolidPattern));
    } else {
        QPen outline = painter->pen();
        outline.setWidth(0);
        outline.setStyle(Qt::SolidLine);
        painter->setPen(outline);
        painter->setBrush(Qt::NoBrush);
    }
    // Kinds 1 to 3 and 5 to 7 share shapes and differ only in the filling chosen above. Kinds 0
    // and 4 reach the default as a filled and an outlined circle.
    switch (symbolKind) {
    case 1:
    case 5:
        PlotSymbol::DrawSquareQt(x, y, painter, size);
        break;
    case 2:
    case 6:
        PlotSymbol::DrawTriangleQt(x, y, painter, size);
        break;
    case 3:
    case 7:
        PlotSymbol::DrawDiamondQt(x, y, painter, size);
        break;
    case 8:
        PlotSymbol::DrawPlusQt(x, y, painter, size);
        break;
    case 9:
        PlotSymbol::DrawStarQt(x, y, painter, size);
        break;
    default:
        PlotSymbol::DrawCircleQt(x, y, painter, size);
        break;
    }
    painter->restore();
}

void Legend::DrawSample(QPainter* painter, const VPlotData& plot, double y, double scale) const
{
    const int rowHeight = QFontMetrics(font()).height();
    painter->setPen(SamplePen(plot, scale));
    painter->setBrush(plot.GetColor());
    // Only the length is scaled, not the margin. At scale 2 the line runs from 2 to 40 * 2 + 2 =
    // 82, and the symbol sits halfway at 42.
    painter->drawLine(QPointF(margin_, y), QPointF(std::trunc(sampleLength_ * scale + margin_), y));
    if (plot.GetSymbolsShown()) {
        DrawSampleQt(sampleLength_ * scale * 0.5 + margin_, y, painter, int(rowHeight * 0.5), plot.GetSymbolKind());
    }
}

void Legend::drawContents(QPainter* painter)
{
    if (!IsBoxShown()) {
        return;
    }
    const int rowHeight = QFontMetrics(font()).height();
    const double scale = GetScaleX();
    painter->save();
    // Kept because DrawSample leaves the plot's pen set, and the names are to be drawn in the
    // painter's original pen.
    const QPen textPen = painter->pen();
    double rowTop = 0.0;
    for (const VPlotData* plot : LinePlots()) {
        const bool listed = plot->GetLineShown() && !plot->GetName().isEmpty() &&
                            (plot->IsVisible() || plot->GetLegendWhenHidden());
        if (!listed) {
            continue;
        }
        // The sample lies two thirds down the row: for a row height of 15, 10 below its top. At
        // scale 1 the name starts at 3 * 2 + 40 = 46, past the sample's end at 42.
        DrawSample(painter, *plot, rowTop + std::floor(2.0 * rowHeight / 3.0), scale);
        painter->setPen(textPen);
        DrawRichText(*painter, NoBreak(plot->GetName()), font(), std::trunc((3 * margin_ + sampleLength_) * scale),
                     rowTop);
        // Advances only for listed plots, so skipped ones leave no gap.
        rowTop += rowHeight;
    }
    painter->restore();
}

void Legend::MakeEditorEntries(QList<TextEditStruct1>& entries) const
{
    const int rowHeight = QFontMetrics(font()).height();
    for (const VPlotData* plot : LinePlots()) {
        // A margin on both sides of the sample: 2 * 2 + 40 = 44 wide, with the line from 2 to 42.
        QPixmap sample(2 * margin_ + sampleLength_, rowHeight);
        sample.fill(Qt::white);
        QPainter painter(&sample);
        DrawSample(&painter, *plot, std::trunc(rowHeight * 0.5), 1.0);
        // Painting has to end before the pixmap is copied into the entry.
        painter.end();
        entries.append(TextEditStruct1(sample, GetRichText(plot->GetName()), plot->GetLineShown()));
    }
}

void Legend::mouseDoubleClickEvent(QMouseEvent*)
{
    EditLegend();
}

void Legend::EditLegend()
{
    QList<TextEditStruct1> entries;
    MakeEditorEntries(entries);
    DlgTextEdit dialog(entries, font(), int(GetRotation()), true, this, nullptr, true);
    if (const QPixmap* icon = VGLGraphWidget::GetDialogIcon()) {
        dialog.setWindowIcon(QIcon(*icon));
    }
    MarkSelected();
    // The layer is checked again because it may have gone while the dialog was open.
    if (RunPlotDialog(dialog) != QDialog::Accepted || GetLayer() == nullptr) {
        return;
    }
    // Without this GetTextRect would keep returning the size the user gave the box and ignore the
    // edited names.
    SetUserResized(false);
    QStringList lines;
    const QList<TextEditStruct1> edited = dialog.GetLegendEntries();
    const QList<int> ids = GetLayer()->GetPlotIds();
    for (qsizetype i = 0; i < edited.size() && i < ids.size(); ++i) {
        PlotDataBase* plot = GetGraph()->FindPlot(ids[i]);
        if (plot == nullptr) {
            break;
        }
        auto* linePlot = qobject_cast<VPlotData*>(plot);
        if (linePlot == nullptr) {
            continue;
        }
        // The paragraph tags are stripped, so "<p>Run 1</p>" is stored as "Run 1".
        const QString name = QString(edited[i].text).remove(QStringLiteral("<p>")).remove(QStringLiteral("</p>"));
        lines.append(name);
        linePlot->SetName(name, true);
        linePlot->SetLineShown(edited[i].shown);
    }
    SetLines(lines);
    SetRotation(dialog.GetRotation());
    ResizeKeepingCenter(int(GetRotation()));
    ApplyText();
    update();
}
