#pragma once

// The reader of template files (plot_template.h): fills a template's records
// from a data stream, checking every count and length against the bytes
// left, and the stream status after every record.
//
// The plot record (what a plot writes of itself) is read by the same
// functions for template files and for drag payloads.

#include <QtGlobal>

class QDataStream;
class VPTemplate;
struct ContourSettings;
struct LineSettings;

class TemplateFileReader {
public:
    TemplateFileReader(VPTemplate& graphTemplate, QDataStream& stream);

    // ReadStream's result: 0 when read to its end, 1 on any failure.
    int Read();

private:
    bool ReadGraphBlock();
    bool ReadLayerRecord();
    bool Read3DView();
    bool ReadSourceTemplate();
    bool ReadGraphItem(quint32 tag, bool byteCounts);
    bool ReadLegendItem(quint32 tag, bool byteCounts);
    bool ReadFreeText(bool byteCounts);
    bool ReadShadeRegions();
    bool ReadLayersBlock();
    bool ReadAxisTitles(bool byteCounts);
    bool ReadAxisRecord();
    bool ReadTickRecord();
    bool ReadLabelRecord();
    bool ReadPlotsBlock();
    bool ReadPlot(int layerNumber);
    // The next tag; false when the stream failed.
    bool ReadTag(quint32& tag);
    // Reads tags up to endTag; readItem reads the group of every other tag
    // and returns false for a tag it does not know. False when an item or
    // the stream failed.
    template <typename ReadItem>
    bool ReadItemsUntil(quint32 endTag, ReadItem readItem);
    // The leading version, then the key of an axis, tick or tick-label record.
    bool ReadAxisKey(int& layerNumber, int& axisIndex);
    bool Ok() const;

    VPTemplate& template_;
    QDataStream& stream_;
};

// The start of a plot record: version, plot id, the shown and second flags,
// then the tag and version of its body.
struct PlotRecordHead {
    int plotId = 0;
    bool shown = false;
    bool secondFlag = false;
    quint32 bodyTag = 0;
    int bodyVersion = 0;
};
bool ReadPlotRecordHead(QDataStream& stream, PlotRecordHead& head);
// A line plot's body at its version: the line-shown flag only above 100
// (otherwise shown), then the line and the symbol record.
bool ReadLineBody(QDataStream& stream, int version, LineSettings& line);
// A contour plot's body at its version: the first flag only above 101, the
// 3-D flag and the value ranges only above 100.
bool ReadContourBody(QDataStream& stream, int version, ContourSettings& contour);
