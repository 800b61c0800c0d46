#include "plot/graph_layer.h"

#include "plot/graph_text_box.h"
#include "plot/graph_widget.h"
#include "plot/plot_data_base.h"
#include "plot/plot_template.h"
#include "plot/stream_helpers.h"
#include "plot/template_tags.h"

#include <QDataStream>

namespace {

qint32 LayerNumberOf(const VGraphLayer* layer)
{
    return layer != nullptr ? layer->GetLayerNumber() : 0;
}

}  // namespace

void VGraphLayer::WriteLayerHeader(QDataStream& stream) const
{
    stream << qint32(layerNumber_) << name_ << qint32(type_) << LayerNumberOf(xLinkLayer_)
           << LayerNumberOf(yLinkLayer_) << LayerNumberOf(zLinkLayer_) << qint32(xAxis_ != nullptr ? 1 : 0)
           << qint32(yAxis_ != nullptr ? 1 : 0) << qint32(zAxis_ != nullptr ? 1 : 0);
    WriteFlag8(stream, shown_);
    WriteDouble64(stream, origin_.x());
    WriteDouble64(stream, origin_.y());
    WriteDouble64(stream, origin_.z());
}

void VGraphLayer::WriteLegendSettings(QDataStream& stream, const QList<int>& ids) const
{
    const bool settings = ids.contains(TemplateItem::kLegendSettings);
    const bool names = ids.contains(TemplateItem::kPlotNames);
    const VGraphTextBox* legend = GetLegend();
    if ((!settings && !names) || legend == nullptr) {
        return;
    }
    const qint32 number = layerNumber_;
    if (settings) {
        stream << TemplateTag::kLegendFont << number;
        legend->WriteFont(stream);
        stream << TemplateTag::kLegendPosition << number;
        legend->WritePlacement(stream);
    }
    if (names) {
        stream << TemplateTag::kLegendLines << number;
        legend->WriteLines(stream);
    }
    stream << TemplateTag::kLegendGeometry << number;
    legend->WriteSettings(stream);
}

void VGraphLayer::WriteTitleSettings(QDataStream& stream, const QList<int>& ids) const
{
    if (!ids.contains(TemplateItem::kAxisTitleSettings) && !ids.contains(TemplateItem::kAxisTitleText)) {
        return;
    }
    for (const VGraphTextBox* box : textBoxes_) {
        if (box->GetKind() <= VGraphTextBox::ZAxisTitle) {
            WriteTitleBoxSettings(stream, ids, box, box->GetKind());
        }
    }
}

void VGraphLayer::WriteTitleBoxSettings(QDataStream& stream, const QList<int>& ids, const VGraphTextBox* box,
                                        int kind) const
{
    if (box == nullptr) {
        return;
    }
    const qint32 number = layerNumber_;
    if (ids.contains(TemplateItem::kAxisTitleSettings)) {
        stream << TemplateTag::kAxisTitleFont << number << qint32(kind);
        box->WriteFont(stream);
        stream << TemplateTag::kAxisTitlePosition << number << qint32(kind);
        box->WritePlacement(stream);
    }
    if (ids.contains(TemplateItem::kAxisTitleText)) {
        stream << TemplateTag::kAxisTitleLines << number << qint32(kind);
        box->WriteLines(stream);
    }
    stream << TemplateTag::kAxisTitleGeometry << number << qint32(kind);
    box->WriteSettings(stream);
}

void VGraphLayer::WritePlots(QDataStream& stream, const QList<int>&) const
{
    QList<const PlotDataBase*> plots;
    for (int id : plotIds_) {
        if (const PlotDataBase* plot = graph_->FindPlot(id)) {
            plots.append(plot);
        }
    }
    stream << qint32(layerNumber_) << qint32(plots.size());
    for (qsizetype i = 0; i < plots.size(); ++i) {
        stream << qint32(i + 1);
        plots[i]->Write(stream);
    }
}
