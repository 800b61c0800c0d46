// A contour plot's text dumps and stream form.

#include "plot/contour_plot.h"

#include "plot/color_bar.h"
#include "plot/contour_data_set.h"
#include "plot/region_data.h"
#include "plot/stream_helpers.h"
#include "plot/template_tags.h"

#include <QDataStream>
#include <QTextStream>

#include <functional>
#include <memory>

namespace {

constexpr qint32 kContourPlotVersion = 102;
constexpr int kFieldWidth = 16;
constexpr int kDigits = 6;

enum AsciiFormat { AsciiTable = 1, Tecplot = 2, CommaSeparated = 3 };

using GridNode = VContourPlot::WholeRegion::Point;

void WriteAlignedNode(QTextStream& stream, const GridNode& node)
{
    stream << qSetFieldWidth(kFieldWidth) << node.x << node.y << node.value << qSetFieldWidth(0) << '\n';
}

// Whether the region is a grid with a node and a node value for every
// grid point.
bool IsAsciiGrid(const RegionData& region)
{
    if (region.GetModelKind() != RegionData::Grid || region.GetNodeTables().empty() ||
        region.GetNodeValues().empty()) {
        return false;
    }
    const std::size_t nodes =
        static_cast<std::size_t>(region.GetColumnCount() + 1) * static_cast<std::size_t>(region.GetRowCount() + 1);
    return region.GetNodeTables()[0].size() >= 3 * nodes &&
           static_cast<std::size_t>(region.GetNodeValues()[0].size()) >= nodes;
}

// Writes the I x J nodes, node(i, j) each, as the export of the format
// lays them out under the data set's name: Tecplot row after row, the
// others column after column. A stream that fails (its file full, or its
// writing cancelled) ends it at the next node, however long a row: a
// disk's pixels are one row of millions.
void WriteNodes(QTextStream& stream, int format, const QString& name, qint64 columns, qint64 rows,
                const std::function<GridNode(qint64 i, qint64 j)>& node)
{
    stream.setRealNumberNotation(QTextStream::ScientificNotation);
    stream.setRealNumberPrecision(kDigits);
    stream.setFieldAlignment(QTextStream::AlignRight);
    if (format == Tecplot) {
        stream << "variables = \"x\", \"y\", \"z\",\n";
        stream << "zone, f=point, i=" << columns << ", j=" << rows << ", t=\"" << name << "\"\n";
    } else if (format == AsciiTable) {
        stream << "# " << name << '\n' << "#   x    y    z\n";
    } else {
        stream << name << '\n' << "x, y, z\n";
    }
    const qint64 nodes = columns * rows;
    for (qint64 k = 0; k < nodes && stream.status() == QTextStream::Ok; ++k) {
        const GridNode n = format == Tecplot ? node(k % columns, k / columns) : node(k / rows, k % rows);
        if (format == CommaSeparated) {
            stream << n.x << ',' << n.y << ',' << n.value << '\n';
        } else {
            WriteAlignedNode(stream, n);
        }
    }
}

}  // namespace

void VContourPlot::WriteAscii(QTextStream& stream, int format) const
{
    if (format < AsciiTable || format > CommaSeparated || !HasAsciiGrid()) {
        return;
    }
    const QString name = GetContourDataSet()->GetName();
    // A file's values are written as the file gives them, whatever cells
    // are drawn: an image's pixels at their centres, a map's lines.
    if (wholeRegion_.point) {
        WriteNodes(stream, format, name, wholeRegion_.columns, wholeRegion_.rows, wholeRegion_.point);
        return;
    }
    const RegionData& region = *GetContourDataSet()->GetRegions().first();
    const int columns = region.GetColumnCount() + 1;
    const int rows = region.GetRowCount() + 1;
    const std::vector<double>& table = region.GetNodeTables()[0];
    const DoubleArray& values = region.GetNodeValues()[0];
    WriteNodes(stream, format, name, columns, rows, [&](qint64 i, qint64 j) {
        const std::size_t at = static_cast<std::size_t>(j * columns + i);
        return GridNode{table[3 * at], table[3 * at + 1], values[static_cast<int>(at)]};
    });
}

bool VContourPlot::HasAsciiGrid() const
{
    if (wholeRegion_.point) {
        return wholeRegion_.columns * wholeRegion_.rows > 0 && GetContourDataSet() != nullptr;
    }
    const ContourDataSet* set = GetContourDataSet();
    return set != nullptr && !set->GetRegions().isEmpty() && IsAsciiGrid(*set->GetRegions().first());
}

void VContourPlot::Write(QDataStream& stream) const
{
    PlotDataBase::Write(stream);
    stream << TemplateTag::kContourPlot << kContourPlotVersion;
    stream << GetColorBarName(colorMapId_);
    WriteFlag8(stream, reversedColors_);
    WriteFlag8(stream, meshShown_);
    stream << qint32(shadeModel_);
    WriteFlag8(stream, logScale_);
    WriteFlag8(stream, inherits("VContourPlot3D"));
    WriteDouble64(stream, nodeRangeMin_);
    WriteDouble64(stream, nodeRangeMax_);
    WriteDouble64(stream, cellRangeMin_);
    WriteDouble64(stream, cellRangeMax_);
}
