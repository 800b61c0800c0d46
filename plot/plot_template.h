#pragma once

// A plot template: the look of a graph as plain records (template_settings.h)
// with the list of item ids it carries, and optionally the plotted data
// (VPTemplateWData). A graph widget may carry one; it does not own it.
//
// A template file (".vgt") is a data stream in the plot file form
// (stream_helpers.h): a header (stream version, 0xAAAA1111, 100), the graph
// block (0xA1A1A101 ... 0xA1A1A1FF), the layers block (0xB1B1B101 ...
// 0xB1B1B1FF) when the graph has layers, the plots block (0xE1E1E101) when
// it has layers and item 1400 is saved, and the int -1. The graph, its
// layers, axes, text boxes and plots write their own records inside the
// blocks; the template writes the header, the block frames and the tags
// around each axis's three records.
//
// Reading fills the records and the item list. Files come from anywhere:
// every count and length is checked against the bytes left, a file of
// another stream version is refused, and a block that fails makes the read
// fail with 1 without a message, keeping what was read so far. Reading does
// not clear the records first: a second file adds to them (Clear empties
// them).

#include "plot/template_settings.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

class QDataStream;
class VGLGraphWidget;

class VPTemplate {
public:
    VPTemplate() = default;
    virtual ~VPTemplate() = default;
    VPTemplate(const VPTemplate&) = delete;
    VPTemplate& operator=(const VPTemplate&) = delete;

    // ---- Item ids: which value groups the template carries.
    virtual bool HasItem(int id) const { return idList_.contains(id); }
    QList<int> GetIdList() const { return idList_; }
    void SetIdList(const QList<int>& ids) { idList_ = ids; }
    // Appends the id unless it is listed.
    void AddItem(int id);

    // ---- Records
    // Empties the title lines, shade regions, free texts and the six record
    // lists.
    virtual void Clear();
    // For every layer record in list order: an axis, a tick and a tick-label
    // record with their defaults for each axis the layer has.
    virtual void CreateAxisRecords();
    // The first record with the key, or null.
    LayerSettings* FindLayerSettings(int layerNumber);
    AxisSettings* FindAxisSettings(int layerNumber, int axisIndex);
    TickSettings* FindTickSettings(int layerNumber, int axisIndex);
    TickLabelSettings* FindTickLabelSettings(int layerNumber, int axisIndex);
    LineSettings* FindLineSettings(int layerNumber, int plotIndex);
    ContourSettings* FindContourSettings(int layerNumber);

    GraphSettings& Graph() { return graph_; }
    QList<LayerSettings>& Layers() { return layers_; }
    QList<AxisSettings>& Axes() { return axes_; }
    QList<TickSettings>& Ticks() { return ticks_; }
    QList<TickLabelSettings>& TickLabels() { return tickLabels_; }
    QList<LineSettings>& Lines() { return lines_; }
    QList<ContourSettings>& Contours() { return contours_; }
    int GetLayerCount() const { return graph_.layerCount; }

    // ---- Location
    QString GetFileName() const { return fileName_; }
    QString GetDirectory() const { return directory_; }
    // The directory, "/" unless it ends with "/" or "\", the file name.
    QString GetFullPath() const;
    // The absolute directory of the path and its file name.
    void SetLocation(const QString& path);
    // A file has been read to its end.
    bool IsLoaded() const { return loaded_; }

    // ---- Graph numbers given out while saving
    virtual void ResetGraphNumbers();
    // With a graph: the counter goes up and becomes the graph's number.
    // Without: every registered graph widget is numbered 1, 2, ... in
    // registry order.
    void AssignGraphNumbers(VGLGraphWidget* graph);
    // The next number of the counter, for a graph block without one.
    int TakeNextGraphNumber() { return ++graphCounter_; }
    // The graph's number, or -1.
    int GetGraphNumber(const VGLGraphWidget* graph) const;

    // ---- Files
    // 1 after "Unable to open template file " and the path when the file
    // cannot be opened; otherwise ReadStream's result.
    virtual int ReadFile(const QString& path);
    virtual int ReadOwnFile();
    // 0 when the stream was read to its end (the -1, or the end of the
    // device between blocks), which marks the template loaded; 1 otherwise.
    // An unknown top-level tag shows "Unknown identifier -<tag>- in template
    // file" with the tag as a signed decimal.
    virtual int ReadStream(QDataStream& stream);
    // The item list becomes ids and the location the path; then the file is
    // written in one piece: an old file stays untouched unless the new one
    // is complete. On failure "Unable to open file " or "Unable to write
    // file ", the path and the system's reason are shown
    // (plot/file_writing.h) and the result is false.
    virtual bool Save(const QString& path, VGLGraphWidget* graph, const QList<int>& ids);
    virtual void WriteHeader(QDataStream& stream);
    virtual void WriteGraph(VGLGraphWidget* graph, QDataStream& stream);
    virtual void WriteLayers(VGLGraphWidget* graph, QDataStream& stream);
    virtual void WritePlots(VGLGraphWidget* graph, QDataStream& stream);

private:
    // The whole file for the graph.
    QByteArray FileBytes(VGLGraphWidget* graph);

    QString directory_;
    QString fileName_;
    bool loaded_ = false;
    QList<int> idList_;
    int graphCounter_ = 0;
    // Graph-widget id to graph number.
    QMap<int, int> graphNumbers_;
    GraphSettings graph_;
    QList<LayerSettings> layers_;
    QList<AxisSettings> axes_;
    QList<TickSettings> ticks_;
    QList<TickLabelSettings> tickLabels_;
    QList<LineSettings> lines_;
    QList<ContourSettings> contours_;
};

// A template that also carries the plotted data; these records have no file
// form.
class VPTemplateWData : public VPTemplate {
public:
    QList<DataSettings2D>& DataSets() { return dataSets_; }
    QList<PlotIDSettings>& PlotIds() { return plotIds_; }
    QList<ContourDataSettings>& ContourDataSets() { return contourDataSets_; }

private:
    QList<DataSettings2D> dataSets_;
    QList<PlotIDSettings> plotIds_;
    QList<ContourDataSettings> contourDataSets_;
};
