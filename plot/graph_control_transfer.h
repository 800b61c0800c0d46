#pragma once

// Copy Graph: a graph's whole state handed to an external graph control,
// which is then put on the clipboard as an embedded object and a metafile
// picture (ClipboardContent below).
//
// The control, created by a fixed class identifier in a hidden client
// widget, receives eleven property writes in this order: "firstData" (int
// 2), the nine lists "graphVars", "layerVars", "axisVars", "tickVars",
// "tickLabelVars", "lineSettingPropsVars", "lineDataVars",
// "contourSettingPropsVars" and "contourDataVars", then "lastData" (int 1).
// The control reads each list positionally, so element order and value
// types are binding: each list starts with its layout version, booleans are
// int 0 or 1, floats go as double, colours as their "#rrggbb" name except
// the axis colour (a QColor, an OLE colour for the control), and every count
// is taken from what is appended after it. Layers go in the graph's order,
// axes x, y, z of each layer (absent ones skipped), plots in each layer's
// order, data sets in registry order.
//
// Before the control goes on the clipboard it is also given, through its
// IDataObject::SetData, the graph's picture as it shows on screen (CF_DIB)
// and its data as text (CF_UNICODETEXT, graph_data_text.h), so that the
// clipboard carries what other programs read beside the embedded object
// and the metafile picture; a control that refuses them still copies.
//
// The data of a large graph makes lists and text of hundreds of megabytes,
// seconds of work: the window's thread makes the control and gathers what
// is cheap (the small lists, the picture, which data sets and plots hold
// the data), and a thread of its own sends the graph to the control and
// makes the clipboard's content while the window shows the progress with
// Cancel (work_with_progress.h). The window's thread puts that content on
// the clipboard in one step once the work has ended; a copy cancelled, or
// ended by a window's close or the application's quit, leaves the
// clipboard as it was. Each large list is made when it is sent and let go
// after, so that one list at a time is held beside the control's copy.
// Once its document is made the control is let go on the work's thread,
// after the window's thread has destroyed its widget: a large graph's
// control frees hundreds of megabytes.

#include <QImage>
#include <QList>
#include <QString>
#include <QVariant>
#include <QtGlobal>

#include <atomic>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class AxClientWidget;
class ContourDataSet;
class DataSet;
class QFont;
class ReleasableMimeData;
class QObject;
class DataColumn;
class DoubleArray;
class RegionData;
class VContourPlot;
class VGLGraphWidget;
class VGraphTextBox;
struct GraphDataSources;

class GraphControlTransfer {
public:
    enum class Outcome {
        Copied,              // the clipboard holds the graph
        ControlUnavailable,  // no control could be created; nothing sent
        ControlRefused,      // the control refused a write, or nothing could be put on the clipboard
        TooLarge,            // more contour cells and curve points than the program copies; nothing sent
        Cancelled,           // Cancel, a window's close or the application's quit ended the copy
    };

    // The class of the external graph control, in brace form.
    static const char* const kControlClassId;

    explicit GraphControlTransfer(VGLGraphWidget* graph);
    ~GraphControlTransfer();
    GraphControlTransfer(const GraphControlTransfer&) = delete;
    GraphControlTransfer& operator=(const GraphControlTransfer&) = delete;

    // The points of the line plots' data sets the copy would hold (each
    // set's longest column), which count against kMostCellsCopied with the
    // contour plots' cells: each is a line of the copied text and a value
    // of each column.
    static qint64 LinePointCount(const VGLGraphWidget& graph);

    // Creates the control, sends the graph and puts the control on the
    // clipboard, as above; the clipboard is unchanged unless the outcome
    // is Copied.
    Outcome CopyToClipboard();

private:
    // One of the eleven writes; its value is made when it is sent.
    struct PropertyWrite {
        const char* property;
        std::function<QVariant()> value;
    };
    using ContourShown = std::pair<const ContourDataSet*, const VContourPlot*>;

    void InitSettings();
    // On the window's thread: the writes in order, the small lists made
    // now, the data's lists from the data sets and plots gathered now.
    std::vector<PropertyWrite> GraphWrites() const;
    // On the work's thread: the writes in order; false at the first write
    // the control refuses or once the copy is cancelled, the remaining
    // writes not made. Then the picture and the text, and the content.
    bool SendGraph(const std::vector<PropertyWrite>& writes);
    void SendPresentation(const QImage& picture, const GraphDataSources& text);
    // What the clipboard is given: the control as an embedded object (saved
    // into a new document) and as its own metafile picture, and beside them
    // the bitmap it gives (CF_DIB) and the data text when it holds the text
    // (CF_UNICODETEXT), only the formats whose medium could be made; null
    // when none could be. Each medium is rendered once made and let go
    // before the next is made.
    std::unique_ptr<ReleasableMimeData> ClipboardContent();
    bool ControlHoldsText() const;
    bool Send(const char* property, const QVariant& value);

    QVariantList GraphVars() const;
    QVariantList LayerVars() const;
    QVariantList AxisVars() const;
    QVariantList TickVars() const;
    QVariantList TickLabelVars() const;
    QVariantList LineSettingPropsVars() const;
    QList<const DataSet*> LineDataSets() const;
    // The line plots' part of the line data list, after its data sets.
    QVariantList LinePlotVars() const;
    QVariantList LineDataVars(const QList<const DataSet*>& sets, const QVariantList& plots) const;
    QVariantList ContourSettingPropsVars() const;
    QList<ContourShown> ContoursShown() const;
    QVariantList ContourDataVars(const QList<ContourShown>& contours) const;

    // The box's block; the defaults for a null box.
    static void AppendTextBox(const VGraphTextBox* box, QVariantList& list);
    static void AppendFont(const QFont& font, QVariantList& list);
    void AppendColumn(const DataColumn& column, QVariantList& list) const;
    // The set's strings, then the plot's flag and layer and the set's regions.
    void AppendContourDataSet(const ContourDataSet& set, const VContourPlot& plot, QVariantList& list) const;
    void AppendRegion(const RegionData& region, QVariantList& list) const;
    void AppendValueArray(const DoubleArray& values, QVariantList& list) const;
    // The count, then the values, or as many as were appended when the copy
    // was cancelled.
    template <class Value>
    void AppendCounted(const std::vector<Value>& values, QVariantList& list) const;
    void AppendValueArrays(const std::vector<DoubleArray>& arrays, QVariantList& list) const;

    VGLGraphWidget* graph_;
    // Runs on the window's thread what the work's thread asks of it; its
    // end drops what is still asked.
    std::unique_ptr<QObject> windowSide_;
    std::unique_ptr<AxClientWidget> control_;
    // The data text given to the control, kept for the clipboard: the
    // control's copy would be the same text made again.
    QString dataText_;
    std::atomic<bool> cancelled_ = false;
    int firstDataValue_ = 0;
    int graphVarsVersion_ = 0;
    int layerVarsVersion_ = 0;
    int axisVarsVersion_ = 0;
    int tickVarsVersion_ = 0;
    int tickLabelVarsVersion_ = 0;
    int lineSettingPropsVarsVersion_ = 0;
    int lineDataVarsVersion_ = 0;
    int contourSettingPropsVarsVersion_ = 0;
    int contourDataVarsVersion_ = 0;
};
