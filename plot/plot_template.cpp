/*
 * Keeps a template's records in flat lists and finds them by layer, axis or plot number rather
 * than by nesting. Reading hands the template itself to TemplateFileReader, which fills it from
 * the stream: ReadFile opens the file and ReadStream marks a successful load. Layer records must
 * be in place before CreateAxisRecords, which derives the per-axis records from them. Graph
 * numbers are kept by widget id and come from a counter that ResetGraphNumbers restarts.
 */
#include "plot/plot_template.h"

#include "plot/graph_widget.h"
#include "plot/plot_message.h"
#include "plot/template_file_reader.h"

#include <QDataStream>
#include <QFile>
#include <QFileInfo>

namespace {

// The result points into the list itself, so edits through it change the record, and appending to
// or clearing the list can leave it dangling. Of records with equal keys the first wins.
template <typename Record, typename Matches>
Record* FindFirst(QList<Record>& records, Matches matches)
{
    for (Record& record : records) {
        if (matches(record)) {
            return &record;
        }
    }
    return nullptr;
}

template <typename Record>
Record* FindAxisRecord(QList<Record>& records, int layerNumber, int axisIndex)
{
    return FindFirst(records, [&](const Record& r) { return r.layerNumber == layerNumber && r.axisIndex == axisIndex; });
}

}  // namespace

QString AxisSettings::GetTitleText() const
{
    return titleLines.size() == 1 ? titleLines.first() : titleLines.join(QStringLiteral("<br>"));
}

LayerSettings* VPTemplate::FindLayerSettings(int layerNumber)
{
    return FindFirst(layers_, [&](const LayerSettings& r) { return r.layerNumber == layerNumber; });
}

AxisSettings* VPTemplate::FindAxisSettings(int layerNumber, int axisIndex)
{
    return FindAxisRecord(axes_, layerNumber, axisIndex);
}

TickSettings* VPTemplate::FindTickSettings(int layerNumber, int axisIndex)
{
    return FindAxisRecord(ticks_, layerNumber, axisIndex);
}

TickLabelSettings* VPTemplate::FindTickLabelSettings(int layerNumber, int axisIndex)
{
    return FindAxisRecord(tickLabels_, layerNumber, axisIndex);
}

LineSettings* VPTemplate::FindLineSettings(int layerNumber, int plotIndex)
{
    return FindFirst(lines_, [&](const LineSettings& r) { return r.layerNumber == layerNumber && r.plotIndex == plotIndex; });
}

ContourSettings* VPTemplate::FindContourSettings(int layerNumber)
{
    return FindFirst(contours_, [&](const ContourSettings& r) { return r.layerNumber == layerNumber; });
}

void VPTemplate::AddItem(int id)
{
    if (!idList_.contains(id)) {
        idList_.append(id);
    }
}

// The item list, location, graph numbers, loaded flag and graph_.layerCount keep their values.
void VPTemplate::Clear()
{
    graph_.titleLines.clear();
    graph_.shadeRegions.clear();
    graph_.otherTexts.clear();
    layers_.clear();
    axes_.clear();
    ticks_.clear();
    tickLabels_.clear();
    lines_.clear();
    contours_.clear();
}

// Appends without looking for existing records, so a second call without Clear adds duplicates
// that the Find methods pass over. A layer with axes 0 and 2 gets two records in each of the three
// lists.
void VPTemplate::CreateAxisRecords()
{
    for (const LayerSettings& layer : std::as_const(layers_)) {
        for (int axis = 0; axis < 3; ++axis) {
            if (!layer.hasAxis[axis]) {
                continue;
            }
            AxisSettings axisRecord;
            axisRecord.layerNumber = layer.layerNumber;
            axisRecord.axisIndex = axis;
            axes_.append(axisRecord);
            TickSettings tickRecord;
            tickRecord.layerNumber = layer.layerNumber;
            tickRecord.axisIndex = axis;
            ticks_.append(tickRecord);
            TickLabelSettings labelRecord;
            labelRecord.layerNumber = layer.layerNumber;
            labelRecord.axisIndex = axis;
            tickLabels_.append(labelRecord);
        }
    }
}

QString VPTemplate::GetFullPath() const
{
    const bool separated = directory_.endsWith(QLatin1Char('/')) || directory_.endsWith(QLatin1Char('\\'));
    return separated ? directory_ + fileName_ : directory_ + QLatin1Char('/') + fileName_;
}

// A relative path is resolved against the working directory at the time of the call, so a later
// change of that directory does not move the template.
void VPTemplate::SetLocation(const QString& path)
{
    const QFileInfo info(path);
    fileName_ = info.fileName();
    directory_ = info.absolutePath();
}

void VPTemplate::ResetGraphNumbers()
{
    graphCounter_ = 0;
    graphNumbers_.clear();
}

void VPTemplate::AssignGraphNumbers(VGLGraphWidget* graph)
{
    if (graph != nullptr) {
        graphNumbers_.insert(graph->GetWidgetId(), TakeNextGraphNumber());
        return;
    }
    // Numbering afresh uses a local count and leaves graphCounter_ alone: three widgets get 1 to 3
    // whatever the counter holds.
    graphNumbers_.clear();
    int number = 0;
    for (const VGLGraphWidget* widget : VGLGraphWidget::RegisteredWidgets()) {
        graphNumbers_.insert(widget->GetWidgetId(), ++number);
    }
}

int VPTemplate::GetGraphNumber(const VGLGraphWidget* graph) const
{
    return graph != nullptr ? graphNumbers_.value(graph->GetWidgetId(), -1) : -1;
}

int VPTemplate::ReadFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ShowPlotMessage(QStringLiteral("Unable to open template file ") + path);
        return 1;
    }
    QDataStream stream(&file);
    return ReadStream(stream);
}

int VPTemplate::ReadOwnFile()
{
    return ReadFile(GetFullPath());
}

int VPTemplate::ReadStream(QDataStream& stream)
{
    const int result = TemplateFileReader(*this, stream).Read();
    // A failed read leaves the flag as it was.
    if (result == 0) {
        loaded_ = true;
    }
    return result;
}
