/*
 * Reads a template file's tagged blocks from a stream into a template. Read takes the blocks in
 * turn; inside most of them ReadItemsUntil fetches a tag, hands it to that block's item reader and
 * stops at the block's end tag. The graph block has to come before the others, because it creates
 * the layers and axis records that they look up by number. Value groups add item ids to the
 * template, which record what the file supplies. A false from any reader travels up to Read and
 * ends the whole read.
 */
#include "plot/template_file_reader.h"

#include "plot/plot_message.h"
#include "plot/plot_template.h"
#include "plot/stream_helpers.h"
#include "plot/template_tags.h"
#include "plot/untrusted_stream.h"

#include <QColor>
#include <QDataStream>
#include <QPoint>

namespace {

using namespace TemplateTag;
namespace Item = TemplateItem;

// Smallest size of the items that counts announce, in bytes: a layer record
// (its tag and version), a shade region (a point and four floats) and a
// plot (position, version, id and two flags).
constexpr int kLayerRecordMinimumBytes = 8;
constexpr int kShadeRegionBytes = 24;
// 4 + 4 + 4 + 1 + 1. The plot's body follows these, so the figure is a lower bound and not the
// length of a plot.
constexpr int kPlotMinimumBytes = 14;
// Graph blocks before this version carry no graph number, 3-D view, source
// template or 32-bit line counts; axis-title blocks up to the second one
// count lines in one byte.
constexpr int kFirstGraphVersionWithNumber = 104;
// Each section has its own threshold: a graph block of version 103 has the 3-D view and the source
// template, but no graph number, and counts lines in bytes.
constexpr int kFirstGraphVersionWith3DView = 101;
constexpr int kFirstGraphVersionWithSource = 102;
constexpr int kFirstGraphVersionWithIntCounts = 105;
// Compared with <=, unlike the first-version constants: 100 counts in bytes, 101 does not.
constexpr int kLastLayersVersionWithByteCounts = 100;
constexpr int kFirstLineVersionWithShownFlag = 101;
constexpr int kFirstContourVersionWithRanges = 101;
constexpr int kFirstContourVersionWithFirstFlag = 102;

bool IsOk(const QDataStream& stream)
{
    // QDataStream keeps its first error until the status is reset, so one test after a run of
    // reads covers all of them.
    return stream.status() == QDataStream::Ok;
}

// Gives 0 when the stream fails, which can also be a real value, so the status has to be tested
// before the result is relied on. Some callers drop the result, to step over a version.
qint32 ReadInt(QDataStream& stream)
{
    qint32 value = 0;
    stream >> value;
    return value;
}

// Version, kind, shown, framed, the two scale factors and the rotation.
bool ReadBoxGeometry(QDataStream& stream, TextBoxGeometrySettings& geometry)
{
    // The version and the kind are read only to bring the stream to the flags; neither is kept.
    ReadInt(stream);
    qint8 kind = 0;
    stream >> kind;
    geometry.shown = ReadFlag8(stream);
    geometry.framed = ReadFlag8(stream);
    geometry.xScale = ReadDouble64(stream);
    geometry.yScale = ReadDouble64(stream);
    geometry.rotation = ReadDouble64(stream);
    return IsOk(stream);
}

bool ReadPoint(QDataStream& stream, QPoint& point)
{
    stream >> point;
    return IsOk(stream);
}

bool ReadVector(QDataStream& stream, VVector3D& vector)
{
    vector.ReadFrom(stream);
    return IsOk(stream);
}

}  // namespace

TemplateFileReader::TemplateFileReader(VPTemplate& graphTemplate, QDataStream& stream)
    : template_(graphTemplate), stream_(stream)
{
}

bool TemplateFileReader::Ok() const
{
    return IsOk(stream_);
}

// Fails at the end of the stream, so a file that stops inside a block is an error, unlike one that
// stops between blocks.
bool TemplateFileReader::ReadTag(quint32& tag)
{
    stream_ >> tag;
    return Ok();
}

// The end tag is consumed before the return. Items carry no length, so an unknown one cannot be
// skipped: readItem has to return false for it, which fails the whole read.
template <typename ReadItem>
bool TemplateFileReader::ReadItemsUntil(quint32 endTag, ReadItem readItem)
{
    for (;;) {
        quint32 tag = 0;
        if (!ReadTag(tag)) {
            return false;
        }
        if (tag == endTag) {
            return true;
        }
        // The status test lets readItem return true straight after its reads, without testing them
        // itself.
        if (!readItem(tag) || !Ok()) {
            return false;
        }
    }
}

// Returns 0 when the file was read and 1 on failure; the template keeps what was filled in before
// a failure.
int TemplateFileReader::Read()
{
    SetPlotFileStreamForm(stream_);
    const qint32 version = ReadInt(stream_);
    if (!Ok() || version != kPlotFileStreamVersion) {
        return 1;
    }
    // Emptied only once the version is accepted, so a file of another version leaves the list as
    // it was.
    template_.SetIdList({});
    // A file that ends between blocks, without its -1, is complete.
    while (!stream_.atEnd()) {
        quint32 tag = 0;
        if (!ReadTag(tag)) {
            return 1;
        }
        bool read = true;
        switch (tag) {
        case kHeader:
            ReadInt(stream_);
            read = Ok();
            break;
        case kGraphBlock:
            read = ReadGraphBlock();
            break;
        case kLayersBlock:
            read = ReadLayersBlock();
            break;
        case kPlotsBlock:
            template_.AddItem(Item::kPlotSettings);
            read = ReadPlotsBlock();
            break;
        case kFileEnd:
            // Ends the read at once; bytes after the end tag are not looked at.
            return 0;
        default:
            ShowPlotMessage(QStringLiteral("Unknown identifier -%1- in template file").arg(qint32(tag)));
            return 1;
        }
        if (!read) {
            return 1;
        }
    }
    return 0;
}

// ---- Graph block

bool TemplateFileReader::ReadGraphBlock()
{
    GraphSettings& graph = template_.Graph();
    const qint32 version = ReadInt(stream_);
    // Below version 104 the stream holds no number here, and reading one would take the layer
    // count in its place.
    graph.graphNumber =
        version >= kFirstGraphVersionWithNumber ? ReadInt(stream_) : template_.TakeNextGraphNumber();
    int layerCount = 0;
    if (!ReadCheckedCount(stream_, kLayerRecordMinimumBytes, false, layerCount)) {
        return false;
    }
    graph.layerCount = layerCount;
    // Layer records stand one after another with no end tag; the count alone ends them, and
    // another tag among them is an error.
    for (int i = 0; i < layerCount; ++i) {
        quint32 tag = 0;
        if (!ReadTag(tag) || tag != kLayerRecord || !ReadLayerRecord()) {
            return false;
        }
    }
    // Made after the layers and before the items: the layers block later looks up axis, tick and
    // label settings and fails where there are none.
    template_.CreateAxisRecords();
    // These sections have no tag, so the version alone tells whether they are there, and the order
    // of the two tests is their order on file.
    if (version >= kFirstGraphVersionWith3DView && !Read3DView()) {
        return false;
    }
    if (version >= kFirstGraphVersionWithSource && !ReadSourceTemplate()) {
        return false;
    }
    const bool byteCounts = version < kFirstGraphVersionWithIntCounts;
    return ReadItemsUntil(kGraphEnd, [&](quint32 tag) { return ReadGraphItem(tag, byteCounts); });
}

// Fills a local layer and appends it last, so a record cut short adds no layer. The status test in
// ReadVector also covers the numbers and flags read before it.
bool TemplateFileReader::ReadLayerRecord()
{
    LayerSettings layer;
    ReadInt(stream_);
    layer.layerNumber = ReadInt(stream_);
    if (!ReadCheckedString(stream_, layer.name)) {
        return false;
    }
    layer.layerType = ReadInt(stream_);
    for (int& link : layer.linkLayer) {
        link = ReadInt(stream_);
    }
    for (int axis = 0; axis < 3; ++axis) {
        // Only 1 counts as present; any other value means no axis. The title starts out present
        // just where the axis is.
        layer.hasAxis[axis] = ReadInt(stream_) == 1;
        layer.titlePresent[axis] = layer.hasAxis[axis];
    }
    layer.legendShown = ReadFlag8(stream_);
    if (!ReadVector(stream_, layer.origin)) {
        return false;
    }
    template_.Layers().append(layer);
    return true;
}

bool TemplateFileReader::Read3DView()
{
    GraphSettings& graph = template_.Graph();
    graph.has3DView = ReadFlag8(stream_);
    if (graph.has3DView) {
        // The list is in file order, and the vectors are on file only after a set flag; reordering
        // it would put one vector's values into another.
        for (VVector3D* vector : {&graph.eye, &graph.up, &graph.angles, &graph.translation, &graph.rotation,
                                  &graph.scale}) {
            vector->ReadFrom(stream_);
        }
        graph.zoom = ReadDouble64(stream_);
    }
    return Ok();
}

bool TemplateFileReader::ReadSourceTemplate()
{
    GraphSettings& graph = template_.Graph();
    graph.hasSourceTemplate = ReadFlag8(stream_);
    if (!graph.hasSourceTemplate) {
        return Ok();
    }
    return ReadCheckedString(stream_, graph.sourceTemplateFileName) &&
           ReadCheckedString(stream_, graph.sourceTemplateDirectory);
}

// A value group that is read adds its item id; box geometries travel with
// whichever group of their box was saved and add none.
bool TemplateFileReader::ReadGraphItem(quint32 tag, bool byteCounts)
{
    GraphSettings& graph = template_.Graph();
    switch (tag) {
    case kGraphOrigin:
        template_.AddItem(Item::kGraphOffset);
        return ReadVector(stream_, graph.origin);
    case kAxesLength:
        template_.AddItem(Item::kGraphSize);
        return ReadVector(stream_, graph.axesLength);
    case kTitleFont:
        template_.AddItem(Item::kTitleFont);
        return ReadCheckedFont(stream_, graph.titleFont);
    case kTitlePosition:
        // The placement shares the font's id: either one marks the title font group as supplied.
        template_.AddItem(Item::kTitleFont);
        return ReadPoint(stream_, graph.titlePlacement);
    case kTitleLines:
        template_.AddItem(Item::kTitleText);
        return ReadCheckedLines(stream_, byteCounts, graph.titleLines);
    case kTitleGeometry:
        return ReadBoxGeometry(stream_, graph.titleGeometry);
    case kFreeText:
        template_.AddItem(Item::kFreeText);
        return ReadFreeText(byteCounts);
    case kShadeRegions:
        template_.AddItem(Item::kShadeRegions);
        return ReadShadeRegions();
    case kLegendFont:
    case kLegendPosition:
    case kLegendLines:
    case kLegendGeometry:
        return ReadLegendItem(tag, byteCounts);
    default:
        return false;
    }
}

bool TemplateFileReader::ReadLegendItem(quint32 tag, bool byteCounts)
{
    const qint32 layerNumber = ReadInt(stream_);
    // The status is tested first, so the 0 of a failed read is not taken for a layer's number. A
    // number that finds no layer fails the read.
    LayerSettings* layer = Ok() ? template_.FindLayerSettings(layerNumber) : nullptr;
    if (layer == nullptr) {
        return false;
    }
    switch (tag) {
    case kLegendFont:
        template_.AddItem(Item::kLegendSettings);
        return ReadCheckedFont(stream_, layer->legendFont);
    case kLegendPosition:
        template_.AddItem(Item::kLegendSettings);
        if (!ReadPoint(stream_, layer->legendPosition)) {
            return false;
        }
        layer->legendOffset = layer->legendPosition;
        return true;
    case kLegendLines:
        template_.AddItem(Item::kPlotNames);
        return ReadCheckedLines(stream_, byteCounts, layer->legendLines);
    // Reached for the geometry tag alone, as ReadGraphItem passes on just the four legend tags.
    default:
        return ReadBoxGeometry(stream_, layer->legendGeometry);
    }
}

// One tag carries one text: a graph with three texts repeats the tag three times, and each pass
// appends its text once all four parts have been read.
bool TemplateFileReader::ReadFreeText(bool byteCounts)
{
    OtherTextSettings text;
    if (!ReadCheckedFont(stream_, text.font) || !ReadPoint(stream_, text.placement) ||
        !ReadCheckedLines(stream_, byteCounts, text.lines) || !ReadBoxGeometry(stream_, text.geometry)) {
        return false;
    }
    template_.Graph().otherTexts.append(text);
    return true;
}

bool TemplateFileReader::ReadShadeRegions()
{
    int count = 0;
    if (!ReadCheckedCount(stream_, kShadeRegionBytes, false, count)) {
        return false;
    }
    for (int i = 0; i < count; ++i) {
        ShadeRegionSettings region;
        QPoint plotIds;
        // The pair of plot ids is stored as a point, the first id as x and the second as y.
        stream_ >> plotIds;
        region.firstPlotId = plotIds.x();
        region.secondPlotId = plotIds.y();
        region.red = ReadFloat32(stream_);
        region.green = ReadFloat32(stream_);
        region.blue = ReadFloat32(stream_);
        region.alpha = ReadFloat32(stream_);
        if (!Ok()) {
            return false;
        }
        template_.Graph().shadeRegions.append(region);
    }
    return true;
}

// ---- Layers block

bool TemplateFileReader::ReadLayersBlock()
{
    const qint32 version = ReadInt(stream_);
    return ReadItemsUntil(kLayersEnd, [&](quint32 tag) {
        switch (tag) {
        case kAxisTitles:
            return ReadAxisTitles(version <= kLastLayersVersionWithByteCounts);
        case kAxisRecord:
            return ReadAxisRecord();
        case kTickRecord:
            return ReadTickRecord();
        case kLabelRecord:
            return ReadLabelRecord();
        default:
            return false;
        }
    });
}

// Each item names its own layer and axis ahead of its values, so titles of different axes can
// share one list; axis, tick and label records give the key once for all their items.
bool TemplateFileReader::ReadAxisTitles(bool byteCounts)
{
    return ReadItemsUntil(kAxisTitlesEnd, [&](quint32 tag) {
        const qint32 layerNumber = ReadInt(stream_);
        const qint32 axisIndex = ReadInt(stream_);
        AxisSettings* axis = Ok() ? template_.FindAxisSettings(layerNumber, axisIndex) : nullptr;
        if (axis == nullptr) {
            return false;
        }
        switch (tag) {
        case kAxisTitleFont:
            template_.AddItem(Item::kAxisTitleSettings);
            return ReadCheckedFont(stream_, axis->titleFont);
        case kAxisTitlePosition:
            template_.AddItem(Item::kAxisTitleSettings);
            return ReadPoint(stream_, axis->titlePlacement);
        case kAxisTitleLines:
            template_.AddItem(Item::kAxisTitleText);
            return ReadCheckedLines(stream_, byteCounts, axis->titleLines);
        case kAxisTitleGeometry:
            return ReadBoxGeometry(stream_, axis->titleGeometry);
        default:
            return false;
        }
    });
}

// Steps over the record's version, then reads the key. On failure the two results are not to be
// used.
bool TemplateFileReader::ReadAxisKey(int& layerNumber, int& axisIndex)
{
    ReadInt(stream_);
    layerNumber = ReadInt(stream_);
    axisIndex = ReadInt(stream_);
    return Ok();
}

bool TemplateFileReader::ReadAxisRecord()
{
    int layerNumber = 0;
    int axisIndex = 0;
    AxisSettings* axis = ReadAxisKey(layerNumber, axisIndex) ? template_.FindAxisSettings(layerNumber, axisIndex)
                                                              : nullptr;
    if (axis == nullptr) {
        return false;
    }
    // These three stand in each axis record without a tag and add no item id; the tagged items
    // below do.
    stream_ >> axis->color;
    axis->lineWidth = ReadFloat32(stream_);
    axis->titleOffset = ReadInt(stream_);
    return ReadItemsUntil(kAxisEnd, [&](quint32 tag) {
        switch (tag) {
        case kScaleType:
            template_.AddItem(Item::kAxisType);
            axis->scaleType = ReadInt(stream_);
            return true;
        // Position and visibility are separate items on file but one group in the id list.
        case kAxisPosition:
            template_.AddItem(Item::kAxisPlacement);
            axis->position = ReadInt(stream_);
            return true;
        case kAxisShown:
            template_.AddItem(Item::kAxisPlacement);
            axis->shown = ReadFlag8(stream_);
            return true;
        case kAxisRange:
            template_.AddItem(Item::kAxisRange);
            axis->minimum = ReadDouble64(stream_);
            axis->maximum = ReadDouble64(stream_);
            return true;
        default:
            return false;
        }
    });
}

bool TemplateFileReader::ReadTickRecord()
{
    int layerNumber = 0;
    int axisIndex = 0;
    TickSettings* ticks = ReadAxisKey(layerNumber, axisIndex) ? template_.FindTickSettings(layerNumber, axisIndex)
                                                               : nullptr;
    if (ticks == nullptr) {
        return false;
    }
    // The lengths come untagged before the items, so they are set even when the record has no item
    // at all.
    ticks->majorTickLength = ReadDouble64(stream_);
    ticks->minorTickLength = ReadDouble64(stream_);
    return ReadItemsUntil(kTickEnd, [&](quint32 tag) {
        switch (tag) {
        case kTicksShown:
            template_.AddItem(Item::kTicksShown);
            ticks->ticksShown = ReadFlag8(stream_);
            return true;
        case kTickDirection:
            template_.AddItem(Item::kTickType);
            ticks->tickType = ReadInt(stream_);
            return true;
        case kMinorTicks:
            template_.AddItem(Item::kMinorTicks);
            ticks->minorTicks = ReadInt(stream_);
            return true;
        case kMajorStep:
            template_.AddItem(Item::kMajorStep);
            ticks->majorStep = ReadDouble64(stream_);
            return true;
        default:
            return false;
        }
    });
}

bool TemplateFileReader::ReadLabelRecord()
{
    int layerNumber = 0;
    int axisIndex = 0;
    TickLabelSettings* labels =
        ReadAxisKey(layerNumber, axisIndex) ? template_.FindTickLabelSettings(layerNumber, axisIndex) : nullptr;
    if (labels == nullptr) {
        return false;
    }
    return ReadItemsUntil(kLabelEnd, [&](quint32 tag) {
        switch (tag) {
        case kLabelsShown:
            template_.AddItem(Item::kLabelsShown);
            labels->labelsShown = ReadFlag8(stream_);
            return true;
        case kLabelFormat:
            template_.AddItem(Item::kLabelFormat);
            labels->labelStyle = ReadInt(stream_);
            labels->exponentCase = ReadInt(stream_);
            labels->decimalDigits = ReadInt(stream_);
            labels->exponentDigits = ReadInt(stream_);
            return true;
        case kLabelFont:
            template_.AddItem(Item::kLabelFont);
            return ReadCheckedFont(stream_, labels->font);
        default:
            return false;
        }
    });
}

// ---- Plots block

bool TemplateFileReader::ReadPlotsBlock()
{
    ReadInt(stream_);
    // The block gives no layer count of its own and relies on the template's. Two layers with
    // three plots and none read as number, 3, three plots, number, 0.
    const int layerCount = template_.GetLayerCount();
    if (!Ok() || layerCount < 0) {
        return false;
    }
    for (int i = 0; i < layerCount; ++i) {
        const qint32 layerNumber = ReadInt(stream_);
        int plotCount = 0;
        if (!ReadCheckedCount(stream_, kPlotMinimumBytes, false, plotCount)) {
            return false;
        }
        for (int plot = 0; plot < plotCount; ++plot) {
            if (!ReadPlot(layerNumber)) {
                return false;
            }
        }
    }
    return true;
}

// The position stands ahead of the plot record; the record's head then names the kind of body,
// which picks the reader and the list that the plot joins once its body is complete.
bool TemplateFileReader::ReadPlot(int layerNumber)
{
    const qint32 position = ReadInt(stream_);
    PlotRecordHead head;
    if (!ReadPlotRecordHead(stream_, head)) {
        return false;
    }
    if (head.bodyTag == kLinePlot) {
        LineSettings line;
        line.layerNumber = layerNumber;
        line.plotIndex = position;
        line.visible = head.shown;
        line.legendWhenHidden = head.secondFlag;
        if (!ReadLineBody(stream_, head.bodyVersion, line)) {
            return false;
        }
        template_.Lines().append(line);
        return true;
    }
    if (head.bodyTag == kContourPlot) {
        ContourSettings contour;
        contour.layerNumber = layerNumber;
        contour.visible = head.shown;
        contour.legendWhenHidden = head.secondFlag;
        if (!ReadContourBody(stream_, head.bodyVersion, contour)) {
            return false;
        }
        template_.Contours().append(contour);
        return true;
    }
    return false;
}

// ---- Plot records

bool ReadPlotRecordHead(QDataStream& stream, PlotRecordHead& head)
{
    // The record's own version is dropped; the body's, read last, is the one that decides which
    // fields follow.
    ReadInt(stream);
    head.plotId = ReadInt(stream);
    head.shown = ReadFlag8(stream);
    head.secondFlag = ReadFlag8(stream);
    stream >> head.bodyTag;
    head.bodyVersion = ReadInt(stream);
    return IsOk(stream);
}

bool ReadLineBody(QDataStream& stream, int version, LineSettings& line)
{
    // Below version 101 the flag is not on file and the line counts as shown.
    line.lineShown = version >= kFirstLineVersionWithShownFlag ? ReadFlag8(stream) : true;
    stream >> line.color;
    line.colorFlag = ReadFlag8(stream);
    line.width = ReadFloat32(stream);
    line.styleValue = ReadInt(stream);
    line.penStyle = ReadInt(stream);
    line.symbolsShown = ReadFlag8(stream);
    line.symbolInterval = ReadInt(stream);
    // The symbol record's tag and version.
    ReadInt(stream);
    ReadInt(stream);
    qint8 kind = 0;
    // The kind is one byte on file, so it is read into a qint8 and widened after; reading into a
    // wider integer would take bytes of the size that follows.
    stream >> kind;
    line.symbolKind = kind;
    line.symbolSize = ReadInt(stream);
    stream >> line.symbolColor;
    line.symbolFilled = ReadFlag8(stream);
    return IsOk(stream);
}

bool ReadContourBody(QDataStream& stream, int version, ContourSettings& contour)
{
    if (!ReadCheckedString(stream, contour.colorMapName)) {
        return false;
    }
    // The two version tests are independent: a version 100 body has neither part, 101 has the
    // ranges but no reversed flag, 102 has both. Fields of an absent part keep the values the
    // contour came with.
    if (version >= kFirstContourVersionWithFirstFlag) {
        contour.reversed = ReadFlag8(stream);
    }
    contour.meshShown = ReadFlag8(stream);
    contour.shadeModel = ReadInt(stream);
    contour.logScale = ReadFlag8(stream);
    if (version >= kFirstContourVersionWithRanges) {
        contour.is3D = ReadFlag8(stream);
        contour.smoothMin = ReadDouble64(stream);
        contour.smoothMax = ReadDouble64(stream);
        contour.flatMin = ReadDouble64(stream);
        contour.flatMax = ReadDouble64(stream);
    }
    return IsOk(stream);
}
