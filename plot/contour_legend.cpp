#include "plot/contour_legend.h"

#include "plot/blocking_calls.h"
#include "plot/color_bar.h"
#include "plot/contour_plot.h"
#include "plot/graph_layer.h"
#include "plot/graph_widget.h"
#include "plot/rich_text.h"
#include "plot/text_edit_dialog.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextEdit>

#include <cmath>

namespace {

constexpr int kLegendFrame = QFrame::Box | QFrame::Plain;
constexpr int kTitleIndent = 5;
// Narrowest value column, and the room beside it.
constexpr int kMinValueWidth = 20;
constexpr int kValueMargin = 8;
const QSize kBlankSize(10, 10);

QString ValueText(double value)
{
    return QString::number(value, 'g', 6);
}

}  // namespace

LegendContour::LegendContour(VGraphLayer* layer, QWidget* parent, const char* name, Qt::WindowFlags flags)
    : VGraphTextBox(layer, parent, name, flags)
{
    SetKind(ContourLegend);
    setFrameStyle(kLegendFrame);
}

VContourPlot* LegendContour::FirstContourPlot() const
{
    if (GetLayer() == nullptr) {
        return nullptr;
    }
    return qobject_cast<VContourPlot*>(GetLayer()->GetFirstPlot());
}

QRect LegendContour::GetTextRect() const
{
    const VContourPlot* plot = FirstContourPlot();
    if (plot == nullptr) {
        return QRect(QPoint(0, 0), kBlankSize);
    }
    const QRect text = VGraphTextBox::GetTextRect();
    double max = 0.0, min = 0.0;
    plot->GetDataRange(plot->GetShadeModel(), max, min);
    const int e = LineAdvance();
    return QRect(0, 0, std::max(ValueColumnWidth(max, min), text.width()), int(2.5 * e + kBarAllowance) + text.height());
}

int LegendContour::ValueColumnWidth(double first, double second) const
{
    const QFontMetrics metrics(font());
    return std::max({metrics.horizontalAdvance(ValueText(first)), metrics.horizontalAdvance(ValueText(second)),
                     kMinValueWidth}) +
           kValueMargin;
}

int LegendContour::LineAdvance() const
{
    const QFontMetrics metrics(font());
    return metrics.leading() + metrics.height();
}

void LegendContour::SetStepToolTips(int x, int y, const VContourPlot& plot)
{
    double hi = 0.0, lo = 0.0;
    plot.GetDataRange(plot.GetShadeModel(), hi, lo);
    // A log range needs a positive lower end; otherwise the bands are linear.
    SetBandToolTips(x, y, lo, hi, plot.IsLogScale() && lo > 0.0 && hi > 0.0);
}

void LegendContour::SetBandToolTips(int x, int y, double lo, double hi, bool log)
{
    ClearRectToolTips();
    constexpr int bandHeight = kBarHeight / kBandCount;
    const double step = log ? 0.1 * (std::log10(hi) - std::log10(lo)) : 0.1 * (hi - lo);
    auto bound = [&](int band) { return log ? std::pow(10.0, band * step + std::log10(lo)) : band * step + lo; };
    for (int band = 0; band < kBandCount; ++band) {
        const QRect rect(x, y + kBarHeight - bandHeight * (band + 1), kBarWidth, bandHeight);
        AddRectToolTip(rect, ValueText(bound(band)) + QStringLiteral(" to ") + ValueText(bound(band + 1)));
    }
}

void LegendContour::drawContents(QPainter* painter)
{
    const VContourPlot* plot = FirstContourPlot();
    if (!IsBoxShown() || plot == nullptr || !(plot->IsVisible() || plot->GetLegendWhenHidden())) {
        return;
    }
    double top = 0.0;
    for (const QString& line : GetLines()) {
        DrawRichText(*painter, line, font(), kTitleIndent, top);
        top += RichTextSize(line, font()).height();
    }
    const int s = int(top);
    const int e = LineAdvance();
    double max = 0.0, min = 0.0;
    plot->GetDataRange(plot->GetShadeModel(), max, min);
    painter->save();
    painter->setFont(font());
    painter->drawText(kValueIndent, s + e, ValueText(max));
    const int barTop = int(0.5 * e + s + e);
    painter->drawPixmap(kValueIndent, barTop,
                        GetColorBar(plot->GetColorMapId())->MakePixmap(kBarWidth, kBarHeight, true,
                                                                      plot->IsReversedColors()));
    SetStepToolTips(kValueIndent, barTop, *plot);
    painter->drawText(kValueIndent, barTop + e + kBarHeight, ValueText(min));
    painter->restore();
}

void LegendContour::mouseDoubleClickEvent(QMouseEvent*)
{
    EditTitle();
}

void LegendContour::EditTitle()
{
    QString text;
    for (const QString& line : GetLines()) {
        text += GetRichText(line);
    }
    DlgTextEdit dialog(text, font(), int(GetRotation()), false, this, nullptr, true);
    if (const QPixmap* icon = VGLGraphWidget::GetDialogIcon()) {
        dialog.setWindowIcon(QIcon(*icon));
    }
    MarkSelected();
    const bool accepted = RunPlotDialog(dialog) == QDialog::Accepted;
    if (accepted) {
        if (VContourPlot* plot = FirstContourPlot()) {
            const QString name = dialog.GetTextEdit()->toPlainText();
            SetLines({name});
            plot->SetName(name, true);
            ApplyText();
        }
    }
    update();
}
