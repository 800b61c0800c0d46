#include "plot/plot_template.h"

#include <QFileInfo>

namespace {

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

void VPTemplate::SetPath(const QString& path)
{
    const QFileInfo info(path);
    fileName_ = info.fileName();
    directory_ = info.absolutePath();
}
