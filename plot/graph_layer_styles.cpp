#include "plot/graph_layer.h"

#include "plot/graph_widget.h"
#include "plot/plot_data.h"

#include <QHash>

#include <set>
#include <tuple>

namespace {

// Pen styles 1 to 5 of the default list take part in the search; 0 draws no
// line.
constexpr int kFirstPenStyleIndex = 1;
constexpr int kLastPenStyleIndex = 5;
constexpr int kLastSymbolKind = 9;
// A plot with fewer points than this gets a symbol at every point, others at
// every tenth.
constexpr int kDenseSymbolPointCount = 20;
constexpr int kSparseSymbolInterval = 10;

// The symbol kind that tells styles apart: -1 when no symbols are shown.
int StyleSymbolKind(const VPlotData* plot)
{
    return plot->GetSymbolsShown() ? plot->GetSymbolKind() : -1;
}

// What tells two line plots' styles apart: the colour (its value and
// whether it is valid), the pen style and the symbol kind.
using LineStyle = std::tuple<QRgb, bool, int, int>;

LineStyle StyleOf(const QColor& color, int penStyle, int symbolKind)
{
    return {color.rgb(), color.isValid(), penStyle, symbolKind};
}

// The styles the plots have, gathered once so that a search for a free
// style checks each candidate without going through the plots again.
std::set<LineStyle> StylesOf(const QList<VPlotData*>& plots)
{
    std::set<LineStyle> styles;
    for (const VPlotData* plot : plots) {
        styles.insert(StyleOf(plot->GetColor(), plot->GetPenStyle(), StyleSymbolKind(plot)));
    }
    return styles;
}

// The first symbol kind a search may give the plot.
int FirstSymbolKind(const VPlotData* plot)
{
    return plot->GetSymbolsShown() ? 0 : -1;
}

}  // namespace

QList<VPlotData*> VGraphLayer::OtherLinePlots(const VPlotData* plot) const
{
    QHash<int, PlotDataBase*> byId;
    for (PlotDataBase* listed : graph_->GetPlots()) {
        byId.insert(listed->GetId(), listed);
    }
    QList<VPlotData*> others;
    for (int id : plotIds_) {
        auto* other = qobject_cast<VPlotData*>(byId.value(id));
        if (other != nullptr && other != plot) {
            others.append(other);
        }
    }
    return others;
}

bool VGraphLayer::IsStyleFree(const VPlotData* plot, const QColor& color, int penStyle, int symbolKind) const
{
    return !StylesOf(OtherLinePlots(plot)).contains(StyleOf(color, penStyle, symbolKind));
}

void VGraphLayer::ShowSymbols(VPlotData* plot, int symbolKind)
{
    if (!plot->GetSymbolsShown()) {
        plot->SetSymbolsShown(true, false);
        plot->SetSymbolInterval(plot->GetNumPoints() < kDenseSymbolPointCount ? 1 : kSparseSymbolInterval, false);
    }
    plot->SetSymbolKind(symbolKind);
}

void VGraphLayer::ApplyStyle(VPlotData* plot, const QColor& color, int penStyle, int symbolKind)
{
    plot->SetColor(color, false);
    plot->SetPenStyle(penStyle, false);
    if (symbolKind != -1) {
        ShowSymbols(plot, symbolKind);
    }
}

void VGraphLayer::AssignLineStyle(VPlotData* plot, const QColor& color)
{
    if (color.isValid()) {
        ResolveLineStyleConflict(plot);
        return;
    }
    const QList<QColor> colors = VGLGraphWidget::GetDefaultColorList();
    const QList<int> penStyles = VGLGraphWidget::GetDefaultPenStyleList();
    if (plotIds_.size() == 1) {
        ApplyStyle(plot, colors[0], Qt::SolidLine, -1);
        return;
    }
    const std::set<LineStyle> used = StylesOf(OtherLinePlots(plot));
    for (int p = kFirstPenStyleIndex; p <= kLastPenStyleIndex; ++p) {
        for (int kind = FirstSymbolKind(plot); kind <= kLastSymbolKind; ++kind) {
            for (const QColor& candidate : colors) {
                if (!used.contains(StyleOf(candidate, penStyles[p], kind))) {
                    ApplyStyle(plot, candidate, penStyles[p], kind);
                    return;
                }
            }
        }
    }
    ApplyStyle(plot, colors[0], Qt::SolidLine, -1);
}

void VGraphLayer::ResolveLineStyleConflict(VPlotData* plot)
{
    const QColor color = plot->GetColor();
    const int penStyle = plot->GetPenStyle();
    const int symbolKind = StyleSymbolKind(plot);
    const std::set<LineStyle> used = StylesOf(OtherLinePlots(plot));
    const auto isFree = [&used](const QColor& c, int pen, int kind) { return !used.contains(StyleOf(c, pen, kind)); };
    if (isFree(color, penStyle, symbolKind)) {
        return;
    }
    for (const QColor& candidate : VGLGraphWidget::GetDefaultColorList()) {
        if (isFree(candidate, penStyle, symbolKind)) {
            plot->SetColor(candidate, false);
            return;
        }
    }
    for (int kind = FirstSymbolKind(plot); kind <= kLastSymbolKind; ++kind) {
        if (kind != -1 && isFree(color, penStyle, kind)) {
            ShowSymbols(plot, kind);
            return;
        }
    }
    const QList<int> penStyles = VGLGraphWidget::GetDefaultPenStyleList();
    for (int p = kFirstPenStyleIndex; p <= kLastPenStyleIndex; ++p) {
        if (isFree(color, penStyles[p], symbolKind)) {
            plot->SetPenStyle(penStyles[p], false);
            return;
        }
    }
    AssignLineStyle(plot, NoLineColor());
}
