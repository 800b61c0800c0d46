// Writing template files: the header, the block frames and the tags around
// each axis's records. The graph, its layers and axes write what lies inside.

#include "plot/axis.h"
#include "plot/file_writing.h"
#include "plot/graph_layer.h"
#include "plot/graph_widget.h"
#include "plot/plot_message.h"
#include "plot/plot_template.h"
#include "plot/stream_helpers.h"
#include "plot/template_tags.h"

#include <QBuffer>
#include <QByteArray>
#include <QDataStream>

namespace {

using namespace TemplateTag;

// One of the two ids is enough, as both value groups share one frame.
bool HasAny(const QList<int>& ids, int first, int second)
{
    return ids.contains(first) || ids.contains(second);
}

// One axis's axis, tick and tick-label records, each in its tags.
void WriteAxisRecords(const VAxis& axis, QDataStream& stream, const QList<int>& ids, int layerNumber)
{
    // The three frames are written whatever ids holds. The layer number goes into the axis's own
    // calls because WriteLayers puts no layer number between one layer's records and the next.
    stream << kAxisRecord;
    axis.WriteAxisSettings(stream, ids, layerNumber);
    stream << kAxisEnd << kTickRecord;
    axis.WriteTickSettings(stream, ids, layerNumber);
    stream << kTickEnd << kLabelRecord;
    axis.WriteTickLabelSettings(stream, ids, layerNumber);
    stream << kLabelEnd;
}

}  // namespace

bool VPTemplate::Save(const QString& path, VGLGraphWidget* graph, const QList<int>& ids)
{
    // The list has to be set before FileBytes runs, because the block writers take their ids from
    // GetIdList.
    SetIdList(ids);
    SetLocation(path);
    // The bytes are complete in memory before WriteWholeFile gets the path. An empty result means
    // success; any other text is shown to the user as the reason.
    const QString failure = WriteWholeFile(path, FileBytes(graph));
    if (!failure.isEmpty()) {
        ShowPlotMessage(failure);
        return false;
    }
    return true;
}

QByteArray VPTemplate::FileBytes(VGLGraphWidget* graph)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QDataStream stream(&buffer);
    SetPlotFileStreamForm(stream);
    WriteHeader(stream);
    // Numbers are assigned first because WriteGraph writes this graph's number right after the
    // block version.
    AssignGraphNumbers(graph);
    WriteGraph(graph, stream);
    // A graph without layers yields only the header, the graph block and the file end.
    if (!graph->GetLayers().isEmpty()) {
        WriteLayers(graph, stream);
        if (HasItem(TemplateItem::kPlotSettings)) {
            WritePlots(graph, stream);
        }
    }
    stream << kFileEnd;
    return bytes;
}

void VPTemplate::WriteHeader(QDataStream& stream)
{
    // The stream's version number comes before even the header tag, so FileBytes sets the stream
    // form before this call.
    stream << qint32(stream.version()) << kHeader << TemplateVersion::kHeader;
}

void VPTemplate::WriteGraph(VGLGraphWidget* graph, QDataStream& stream)
{
    stream << kGraphBlock << TemplateVersion::kGraphBlock << qint32(GetGraphNumber(graph));
    graph->WriteLayers(stream);
    graph->WriteGraph(stream, GetIdList());
    stream << kGraphEnd;
}

void VPTemplate::WriteLayers(VGLGraphWidget* graph, QDataStream& stream)
{
    const QList<int> ids = GetIdList();
    stream << kLayersBlock << TemplateVersion::kLayersBlock;
    for (const VGraphLayer* layer : graph->GetLayers()) {
        if (HasAny(ids, TemplateItem::kAxisTitleSettings, TemplateItem::kAxisTitleText)) {
            stream << kAxisTitles;
            layer->WriteTitleSettings(stream, ids);
            stream << kAxisTitlesEnd;
        }
        // Indices 0, 1 and 2 are x, y and z; an axis the layer lacks leaves no records.
        for (int index = 0; index < 3; ++index) {
            if (const VAxis* axis = layer->GetAxis(index)) {
                WriteAxisRecords(*axis, stream, ids, layer->GetLayerNumber());
            }
        }
    }
    stream << kLayersEnd;
}

// This block has no end tag or plot count: the file end that FileBytes writes next follows the
// last plot directly.
void VPTemplate::WritePlots(VGLGraphWidget* graph, QDataStream& stream)
{
    const QList<int> ids = GetIdList();
    stream << kPlotsBlock << TemplateVersion::kPlotsBlock;
    for (const VGraphLayer* layer : graph->GetLayers()) {
        layer->WritePlots(stream, ids);
    }
}
