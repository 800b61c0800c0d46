/*
 * Measures, places and draws the legend of a layer's first plot when that is a contour plot: title
 * lines, an optional line of units, and a colour bar with values beside it. Relayout sizes the box
 * from GetTextRect, and drawContents later stacks the same parts from the top, so both must use
 * the same wrap width, line advance and log test. Painting also renews the tool tips of the bar's
 * bands. An accepted title edit changes both the legend's lines and the plot's name.
 */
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

#include <algorithm>
#include <cmath>

namespace {

constexpr int kLegendFrame = QFrame::Box | QFrame::Plain;
// Left indent of the title and units, in pixels; GetTextRect adds it to their widths and
// TitleWrapWidth takes it off the room for the title.
constexpr int kTitleIndent = 5;
// Room right of the scale's values.
constexpr int kValueMargin = 8;
// Room kept clear between the axes box and the legend, and right of it.
constexpr int kLegendRoomGap = 12;
const QSize kBlankSize(10, 10);

QString ValueText(double value)
{
    return QString::number(value, 'g', 6);
}

// The scale labels every other band edge: six values.
constexpr int kScaleStep = 2;
constexpr int kScaleDigits = 4;
// A scale tick, and the gap between it and its value, in pixels.
constexpr int kScaleTickLength = 4;
constexpr int kScaleGap = 2;

}  // namespace

LegendContour::LegendContour(VGraphLayer* layer, QWidget* parent, const char* name, Qt::WindowFlags flags)
    : VGraphTextBox(layer, parent, name, flags)
{
    SetKind(ContourLegend);
    setFrameStyle(kLegendFrame);
}

// Null without a layer or when the first plot is of another kind, so a plot returned here also
// means that GetLayer() is not null.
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
    double max = 0.0, min = 0.0;
    // GetDataRange fills the maximum first, then the minimum, the reverse of the lo, hi order of
    // the functions below.
    plot->GetDataRange(plot->GetShadeModel(), max, min);
    const int scaleWidth = ScaledBarWidth(min, max, IsLogRange(*plot, min, max));
    const double wrapWidth = TitleWrapWidth(scaleWidth);
    double titleWidth = 0.0;
    double titleHeight = 0.0;
    for (const QString& line : GetLines()) {
        const QSizeF size = RichTextSize(line, font(), wrapWidth);
        titleWidth = std::max(titleWidth, size.width());
        titleHeight += size.height();
    }
    const int e = LineAdvance();
    const QString& units = GetLayer()->GetValueUnits();
    const int unitsWidth = units.isEmpty() ? 0 : QFontMetrics(font()).horizontalAdvance(units) + kTitleIndent;
    const int unitsHeight = units.isEmpty() ? 0 : e;
    // The height mirrors drawContents: the bar starts 1.5 line advances below the title and units,
    // which leaves one advance and kBarAllowance from the bar's top down.
    return QRect(0, 0, std::max({scaleWidth, int(std::ceil(titleWidth)) + kTitleIndent, unitsWidth}),
                 int(2.5 * e + kBarAllowance) + int(std::ceil(titleHeight)) + unitsHeight);
}

double LegendContour::TitleWrapWidth(int scaleWidth) const
{
    // A graph that keeps its area clear of the legend makes room for it.
    if (GetGraph() == nullptr || GetGraph()->IsAreaKeptClear() || GetGraph()->width() <= 0) {
        return 0.0;
    }
    const int graphWidth = GetGraph()->width();
    // The box is kBoxWidthFactor times its text; the title stands indented.
    const double room = graphWidth - AxesRight(graphWidth) - 2 * kLegendRoomGap;
    // Never narrower than the scale, which sets the box's width anyway. With 90 pixels of room
    // after the division and a scale of 100, the title wraps at 95.
    return std::max(room / kBoxWidthFactor, double(scaleWidth)) - kTitleIndent;
}

void LegendContour::Relayout(int width, int height)
{
    // A size the user chose is kept; the base class's Relayout runs in either case.
    if (!IsUserResized() && FirstContourPlot() != nullptr) {
        const QRect text = GetTextRect();
        const int boxWidth = int(text.width() * kBoxWidthFactor);
        const int change = boxWidth - geometry().width();
        if (change != 0 || text.height() != geometry().height()) {
            setGeometry(x(), y(), boxWidth, text.height());
            SetBoxRect(contentsRect());
            // The offset places the box's right side: the left one stays.
            GetLayer()->SetLegendOffset(GetLayer()->GetLegendOffset() + QPoint(change, 0));
        }
    }
    VGraphTextBox::Relayout(width, height);
}

bool LegendContour::IsLogRange(const VContourPlot& plot, double lo, double hi)
{
    // A log range needs a positive lower end; otherwise the bands are linear.
    return plot.IsLogScale() && lo > 0.0 && hi > 0.0;
}

// Values from the lower to the upper end, both included, evenly spaced in the value or in its
// logarithm. For 1 to 100 on a log scale, the fraction 0.2 gives 10 to the power 0.4, about 2.51;
// on a linear one it gives 20.8.
QList<double> LegendContour::ScaleValues(double lo, double hi, bool log)
{
    QList<double> values;
    for (int band = 0; band <= kBandCount; band += kScaleStep) {
        const double f = double(band) / kBandCount;
        values.append(log ? std::pow(10.0, std::log10(lo) + f * (std::log10(hi) - std::log10(lo)))
                          : lo + f * (hi - lo));
    }
    return values;
}

QString LegendContour::ScaleText(double value)
{
    return QString::number(value, 'g', kScaleDigits);
}

// Adds up the offsets DrawScaledBar uses, with the widest value measured in the text form it
// draws, so a change to either belongs in both.
int LegendContour::ScaledBarWidth(double lo, double hi, bool log) const
{
    const QFontMetrics metrics(font());
    int widest = 0;
    for (double value : ScaleValues(lo, hi, log)) {
        widest = std::max(widest, metrics.horizontalAdvance(ScaleText(value)));
    }
    return kValueIndent + kBarWidth + kScaleTickLength + kScaleGap + widest + kValueMargin;
}

void LegendContour::DrawScaledBar(QPainter& painter, int x, int y, const QPixmap& bar, double lo, double hi,
                                  bool log) const
{
    painter.drawPixmap(x, y, bar);
    const QFontMetrics metrics(font());
    // Half the digits' height below a band edge puts the value level with it.
    const int centring = (metrics.ascent() - metrics.descent()) / 2;
    const QList<double> values = ScaleValues(lo, hi, log);
    const int right = x + kBarWidth;
    for (qsizetype i = 0; i < values.size(); ++i) {
        // Screen y grows downwards, so the lowest value stands at the bar's bottom. Multiplying
        // before the integer division keeps the steps even: with six values and a bar 200 high,
        // they lie 40 apart.
        const int level = y + kBarHeight - int(i) * kBarHeight / int(values.size() - 1);
        // drawLine includes its end point, hence the 1 taken off for a tick of exactly
        // kScaleTickLength pixels.
        painter.drawLine(right, level, right + kScaleTickLength - 1, level);
        painter.drawText(right + kScaleTickLength + kScaleGap, level + centring, ScaleText(values[i]));
    }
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
    SetBandToolTips(x, y, lo, hi, IsLogRange(plot, lo, hi));
}

void LegendContour::SetBandToolTips(int x, int y, double lo, double hi, bool log)
{
    // This runs on every paint that draws the bar, so without clearing first the tips would pile
    // up.
    ClearRectToolTips();
    constexpr int bandHeight = kBarHeight / kBandCount;
    // The factor 0.1 goes with ten bands; it must follow kBandCount if that changes.
    const double step = log ? 0.1 * (std::log10(hi) - std::log10(lo)) : 0.1 * (hi - lo);
    // Neighbouring bands share a bound exactly, as both compute it from the same band number. For
    // 1 to 100 on a log scale the step is 0.2, so band 0 runs from 1 to about 1.58.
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
    double max = 0.0, min = 0.0;
    plot->GetDataRange(plot->GetShadeModel(), max, min);
    // The same wrap width as in GetTextRect; another one could break the title into more lines
    // than the box was sized for.
    const double wrapWidth = TitleWrapWidth(ScaledBarWidth(min, max, IsLogRange(*plot, min, max)));
    double top = 0.0;
    for (const QString& line : GetLines()) {
        DrawRichText(*painter, line, font(), kTitleIndent, top, wrapWidth);
        top += RichTextSize(line, font(), wrapWidth).height();
    }
    const int e = LineAdvance();
    painter->save();
    painter->setFont(font());
    const QString& units = GetLayer()->GetValueUnits();
    if (!units.isEmpty()) {
        painter->drawText(kTitleIndent, int(top) + e, units);
        top += e;
    }
    // With a line advance of 16 and a title 20 high the bar starts at 44, or at 60 when a units
    // line has moved top down by 16.
    const int barTop = int(0.5 * e + top + e);
    const QPixmap bar =
        GetColorBar(plot->GetColorMapId())->MakePixmap(kBarWidth, kBarHeight, true, plot->IsReversedColors());
    DrawScaledBar(*painter, kValueIndent, barTop, bar, min, max, IsLogRange(*plot, min, max));
    // Set while painting because the bar's top depends on the title's height and the units, worked
    // out just above.
    SetStepToolTips(kValueIndent, barTop, *plot);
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
        // The lines are joined without a separator, and an accepted edit stores the whole text as
        // a single line entry.
        text += GetRichText(line);
    }
    DlgTextEdit dialog(text, font(), int(GetRotation()), false, this, nullptr, true);
    if (const QPixmap* icon = VGLGraphWidget::GetDialogIcon()) {
        dialog.setWindowIcon(QIcon(*icon));
    }
    MarkSelected();
    const bool accepted = RunPlotDialog(dialog) == QDialog::Accepted;
    if (accepted) {
        // Looked up after the dialog closes rather than kept from before, since the layer's plots
        // may change while it is open.
        if (VContourPlot* plot = FirstContourPlot()) {
            const QString name = dialog.GetTextEdit()->toPlainText();
            SetLines({name});
            plot->SetName(name, true);
            ApplyText();
        }
    }
    update();
}
