/*
 * Flattens a graph into lists of values, writes them as properties of a component-object control
 * made for the copy, and puts what that control then renders on the clipboard: bitmap, metafile
 * picture, text and embedded object. CopyToClipboard creates the control and reads the widgets on
 * its caller's thread; sending, converting the large data and rendering run as work under
 * RunWithProgress. The lists carry no field names, so the order of appending is the format, and
 * each property list opens with its version. Both threads share cancelled_, which long steps look
 * at between pieces.
 */
#include "plot/graph_control_transfer.h"

#include "plot/axis.h"
#include "plot/clipboard_content.h"
#include "plot/color_bar.h"
#include "plot/contour_data_set.h"
#include "plot/contour_plot.h"
#include "plot/contour_plot_3d.h"
#include "plot/data_column.h"
#include "plot/data_set.h"
#include "plot/data_set_registry.h"
#include "plot/graph_data_text.h"
#include "plot/graph_layer.h"
#include "plot/graph_text_box.h"
#include "plot/graph_widget.h"
#include "plot/graph_widget_3d.h"
#include "plot/plot_data.h"
#include "plot/plot_template.h"
#include "plot/region_data.h"
#include "plot/shade_region_overlay.h"
#include "plot/thread_handover.h"
#include "plot/tick_label_formatter.h"
#include "plot/work_with_progress.h"

#include "win32/ax_client_widget.h"
#include "win32/call_cancel.h"
#include "win32/clipboard_bitmap.h"
#include "win32/com_object.h"
#include "win32/data_transfer.h"
#include "win32/ole_clipboard.h"

#include <QColor>
#include <QCoreApplication>
#include <QFont>
#include <QMimeData>
#include <QSet>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <future>
#include <memory>

const char* const GraphControlTransfer::kControlClassId = "{7E4B2C91-5D3A-4F86-B1E0-9C2D47A8F350}";

namespace {

// Values appended between two looks at Cancel: some milliseconds' work.
constexpr std::size_t kValuesBetweenLooks = std::size_t{1} << 16;

QVariant asInt(int value)
{
    return QVariant(value);
}

// A flag goes into a list as the int 1 or 0; a bare bool would make a variant of another type.
QVariant asFlag(bool value)
{
    return QVariant(value ? 1 : 0);
}

// Unsigned, where asIntCount is signed. The variant keeps that type, so swapping the two changes
// what is written even for the same number.
QVariant asCount(qsizetype count)
{
    return QVariant(uint(count));
}

QVariant asIntCount(qsizetype count)
{
    return QVariant(int(count));
}

void appendVector(const VVector3D& vector, QVariantList& list)
{
    list << vector.x() << vector.y() << vector.z();
}

void appendTriple(const std::array<double, 3>& values, QVariantList& list)
{
    list << values[0] << values[1] << values[2];
}

// Null when no box has the kind. AppendTextBox accepts the null, so callers pass the result on
// unchecked.
const VGraphTextBox* firstBoxOfKind(const QList<VGraphTextBox*>& boxes, int kind)
{
    const auto found =
        std::find_if(boxes.cbegin(), boxes.cend(), [kind](const VGraphTextBox* box) { return box->GetKind() == kind; });
    return found == boxes.cend() ? nullptr : *found;
}

// 0 means no linked layer here, while holdingLayerNumber answers -1 for no layer.
int layerNumberOf(const VGraphLayer* layer)
{
    return layer ? layer->GetLayerNumber() : 0;
}

// The layer that holds a plot, numbered -1 when it is in none.
int holdingLayerNumber(const PlotDataBase& plot)
{
    return plot.GetLayer() ? plot.GetLayer()->GetLayerNumber() : -1;
}

bool isContourLayerType(int type)
{
    return type == 4 || type == 5 || type == 8 || type == 9;
}

// A list of the version, then what appendAxis appends for each present
// axis (x, y, z) of each layer, after the layer number and axis index.
template <class AppendAxis>
QVariantList perAxisList(int version, const QList<VGraphLayer*>& layers, AppendAxis appendAxis)
{
    QVariantList list;
    list << version;
    for (const VGraphLayer* layer : layers) {
        // A missing axis is skipped whole and leaves no gap; the layer number and index in front
        // identify each entry. A layer with axes 0 and 2 only gives two entries, numbered 0 and 2.
        for (int index = 0; index < 3; ++index) {
            if (const VAxis* axis = layer->GetAxis(index)) {
                list << layer->GetLayerNumber() << index;
                appendAxis(*layer, *axis, list);
            }
        }
    }
    return list;
}

// Values of the line data list before its plots: enough to hold them
// without growing the list again.
qsizetype lineDataSize(const QList<const DataSet*>& sets)
{
    // 16 makes room for the values outside the columns, and each column adds 2 for the name and
    // count AppendColumn writes first. One set with two columns of 1000 values gives 16 + 2 * 1002
    // = 2020. The figure only feeds reserve, so it affects reallocation and not the content.
    qsizetype size = 16;
    for (const DataSet* set : sets) {
        for (const DataColumn* column : set->GetColumns())
            size += 2 + column->size();
    }
    return size;
}

// UTF-16 units copied between two looks at Cancel.
constexpr qsizetype kUnitsBetweenLooks = qsizetype{1} << 22;

// The text's own UTF-16 and its terminating null in a block, copied a piece
// at a time; null when the copy was cancelled or no block could be had.
HGLOBAL GlobalCopyOfText(const QString& text, const std::atomic<bool>& cancelled)
{
    // size() leaves out the terminating null, and utf16() is null-terminated, so one unit more
    // takes the null along: "abc" is 4 units, 8 bytes.
    const qsizetype units = text.size() + 1;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, std::size_t(units) * sizeof(char16_t));
    auto* copy = static_cast<char16_t*>(GlobalLock(block));
    // A failed allocation makes copy null and skips the loop. With 10,000,000 units the pieces are
    // 4,194,304, 4,194,304 and 1,611,392; the minimum keeps the last one inside the text.
    for (qsizetype start = 0; copy && start < units && !cancelled; start += kUnitsBetweenLooks) {
        const qsizetype length = std::min(kUnitsBetweenLooks, units - start);
        std::memcpy(copy + start, text.utf16() + start, std::size_t(length) * sizeof(char16_t));
    }
    GlobalUnlock(block);
    // A cancel during the copy leaves part of the block unwritten, so the block must not get out.
    // GlobalFree answers null on success, which becomes the result.
    if (!copy || cancelled)
        block = GlobalFree(block);
    return block;
}

// Hands the block to the control's data object in that format; the block
// is freed when the control refuses it.
void GiveControl(IDataObject& data, CLIPFORMAT format, HGLOBAL block)
{
    // GlobalCopyOfText answers null for a cancel or for lack of memory; either way the control is
    // simply not given this format.
    if (!block)
        return;
    constexpr LONG wholeContent = -1;
    FORMATETC description{format, nullptr, DVASPECT_CONTENT, wholeContent, TYMED_HGLOBAL};
    // The last member, pUnkForRelease, is null, so whoever releases the medium frees the block
    // itself. Exactly one side may do so, hence the check of SetData's result below.
    STGMEDIUM medium{TYMED_HGLOBAL, {nullptr}, nullptr};
    medium.hGlobal = block;
    // A control that takes the data releases it; one that refuses leaves it here.
    if (FAILED(data.SetData(&description, &medium, 1)))
        ReleaseStgMedium(&medium);
}

// Waits until `ready` is, or the copy is cancelled: a cancelled copy's
// window's thread waits for the work instead of turning its loop.
void WaitUnlessCancelled(const std::future<void>& ready, const std::atomic<bool>& cancelled)
{
    constexpr auto lookInterval = std::chrono::milliseconds(10);
    // Returning does not tell which of the two happened, so the caller must look at cancelled
    // again.
    while (!cancelled && ready.wait_for(lookInterval) != std::future_status::ready) {
    }
}

}  // namespace

// Counts rows, not cells: a data set counts as its longest column, so columns of 500, 1000 and
// 1000 values add 1000. An id that finds no DataSet adds nothing.
qint64 GraphControlTransfer::LinePointCount(const VGLGraphWidget& graph)
{
    QList<int> dataSetIds;
    int linePlotCount = 0;
    graph.ListLinePlotDataSets(dataSetIds, linePlotCount);
    qint64 points = 0;
    for (const int id : dataSetIds) {
        if (const auto* set = dynamic_cast<const DataSet*>(FindDataSetById(id))) {
            int rows = 0;
            for (const DataColumn* column : set->GetColumns())
                rows = std::max(rows, column->size());
            points += rows;
        }
    }
    return points;
}

// The graph must stay alive through the copy. windowSide_ belongs, as a QObject does, to the
// thread that constructs it, and ClipboardContent queues the destruction of the control's widget
// on it; construct this object on the window's thread.
GraphControlTransfer::GraphControlTransfer(VGLGraphWidget* graph)
    : graph_(graph), windowSide_(std::make_unique<QObject>())
{
    InitSettings();
}

GraphControlTransfer::~GraphControlTransfer() = default;

// Each version is the first element of its list and the one mark of the layout behind it;
// firstDataValue_ is the whole value of "firstData". A change to what a function below appends
// changes the layout its number stands for.
void GraphControlTransfer::InitSettings()
{
    firstDataValue_ = 2;
    graphVarsVersion_ = 4;
    layerVarsVersion_ = 1;
    axisVarsVersion_ = 1;
    tickVarsVersion_ = 1;
    tickLabelVarsVersion_ = 1;
    lineSettingPropsVarsVersion_ = 1;
    lineDataVarsVersion_ = 3;
    contourSettingPropsVarsVersion_ = 3;
    contourDataVarsVersion_ = 2;
}

GraphControlTransfer::Outcome GraphControlTransfer::CopyToClipboard()
{
    // Checked before the control is made or a list is built, so a graph over the limit costs only
    // the counting.
    if (GraphDataCellCount(*graph_) + LinePointCount(*graph_) > kMostCellsCopied)
        return Outcome::TooLarge;
    control_ = std::make_unique<AxClientWidget>();
    if (!control_->setControl(QString::fromLatin1(kControlClassId)))
        return Outcome::ControlUnavailable;
    // A Cancel stops the conversion of the list being written.
    control_->setConversionStop(&cancelled_);
    // The widget's own events are handled before the work's thread uses it.
    QCoreApplication::sendPostedEvents(control_.get());
    // What has to be read from the widgets is gathered before the work starts. The work refers to
    // these locals by reference, which holds because RunWithProgress answers only with the work's
    // outcome.
    const std::vector<PropertyWrite> writes = GraphWrites();
    const GraphDataSources text = GraphDataSourcesOf(*graph_);
    // A graph that is not shown has no picture to give.
    const QImage picture = graph_->isVisible() ? graph_->GraphPicture() : QImage();
    bool sent = false;
    std::unique_ptr<ReleasableMimeData> content;
    const WorkOutcome outcome = RunWithProgress(graph_, {QStringLiteral("Copying the graph"),
                                                         [&] {
                                                             // The control stops what it is asked once the copy is.
                                                             const CancellableCall call(&cancelled_);
                                                             // After a refused property the control holds only
                                                             // part of the graph, so neither picture nor text is
                                                             // given and nothing is rendered.
                                                             sent = SendGraph(writes);
                                                             if (sent)
                                                                 SendPresentation(picture, text);
                                                             if (sent && !cancelled_)
                                                                 content = ClipboardContent();
                                                         },
                                                         [this] { cancelled_ = true; }, {}});
    // Work that no thread could start for was not done, and said so.
    if (outcome != WorkOutcome::Finished || cancelled_)
        return Outcome::Cancelled;
    // The test for a cancel has to come first, since a cancelled copy also leaves sent false or
    // content null. Here the two mean that a property was refused or that no format could be
    // rendered.
    if (!sent || content == nullptr)
        return Outcome::ControlRefused;
    // The clipboard is replaced only at this point, so a copy that is refused or cancelled leaves
    // the former content in place.
    ReplaceClipboardContent(std::move(content));
    return Outcome::Copied;
}

// Pairs each property with a function that makes its value. The lists wrapped by made are built
// here, on the calling thread. The line and contour data, which can be large, are converted only
// when SendGraph calls their functions, one list at a time; until then those hold bare pointers to
// data sets and plots, which must stay valid while the work runs.
std::vector<GraphControlTransfer::PropertyWrite> GraphControlTransfer::GraphWrites() const
{
    const auto made = [](QVariantList list) { return [list = std::move(list)] { return QVariant(list); }; };
    const QList<const DataSet*> lineSets = LineDataSets();
    const QList<ContourShown> contours = ContoursShown();
    // SendGraph writes in this order, so "firstData" opens the transfer and "lastData" closes it
    // once the nine lists have been accepted.
    return {
        {"firstData", [first = firstDataValue_] { return QVariant(first); }},
        {"graphVars", made(GraphVars())},
        {"layerVars", made(LayerVars())},
        {"axisVars", made(AxisVars())},
        {"tickVars", made(TickVars())},
        {"tickLabelVars", made(TickLabelVars())},
        {"lineSettingPropsVars", made(LineSettingPropsVars())},
        {"lineDataVars",
         [this, lineSets, plots = LinePlotVars()] { return QVariant(LineDataVars(lineSets, plots)); }},
        {"contourSettingPropsVars", made(ContourSettingPropsVars())},
        {"contourDataVars", [this, contours] { return QVariant(ContourDataVars(contours)); }},
        {"lastData", [] { return QVariant(1); }},
    };
}

// Stops at the first failure. False covers a refusal and a cancel alike; CopyToClipboard tells
// them apart by cancelled_.
bool GraphControlTransfer::SendGraph(const std::vector<PropertyWrite>& writes)
{
    for (const PropertyWrite& write : writes) {
        // The list is let go once sent: the control keeps its own copy.
        const QVariant value = write.value();
        // The flag is looked at after the value is made: a cancel inside AppendCounted leaves a
        // list with fewer values than its counts announce, and this test keeps it from being sent.
        if (cancelled_ || !Send(write.property, value))
            return false;
    }
    return true;
}

// Nothing here is reported as a failure. If the control has no data object or refuses a format,
// the property values it already holds still make a copy, and ClipboardContent finds out what it
// can give by asking it.
void GraphControlTransfer::SendPresentation(const QImage& picture, const GraphDataSources& sources)
{
    void* face = nullptr;
    control_->queryControlInterface(IID_IDataObject, &face);
    ComPtr<IDataObject> data(static_cast<IDataObject*>(face));
    if (!data)
        return;
    // A graph that is not shown comes with a null picture. The control then gets no bitmap at all
    // rather than an empty one.
    const QByteArray dib = picture.isNull() ? QByteArray() : DibFromImage(picture);
    if (!dib.isEmpty())
        GiveControl(*data.get(), CF_DIB, GlobalCopyOfBytes(dib.constData(), std::size_t(dib.size())));
    // Kept in a member so that ClipboardContent can put the same text on the clipboard without
    // fetching it back from the control.
    dataText_ = GraphDataText(sources, cancelled_);
    if (!cancelled_)
        GiveControl(*data.get(), CF_UNICODETEXT, GlobalCopyOfText(dataText_, cancelled_));
}

// Runs on the work's thread after SendPresentation, and uses the control up: once the document is
// made, the widget is destroyed and no further property can be sent. Null means a cancel or that
// no format was rendered.
std::unique_ptr<ReleasableMimeData> GraphControlTransfer::ClipboardContent()
{
    auto content = std::make_unique<ReleasableMimeData>();
    // The medium is released whether or not it is rendered, because it can be filled and yet
    // unwanted, as when a cancel follows the making of the document. A zeroed medium is
    // TYMED_NULL, for which the release does nothing.
    const auto render = [&](CLIPFORMAT format, bool made, STGMEDIUM& medium) {
        if (made)
            renderClipboardMedium(format, medium, *content, &cancelled_);
        ReleaseStgMedium(&medium);
    };
    STGMEDIUM medium{};
    // The text the control holds is the text it was given, already here.
    if (ControlHoldsText())
        content->setText(dataText_);
    // Drops the member's hold on the text before the document, the longest part, is made.
    dataText_ = QString();
    // The medium goes to render by reference, and the call that fills it is an argument, so it has
    // run before render's body looks at the medium.
    render(CF_DIB, control_->createGlobalMedium(CF_DIB, &medium), medium);
    render(CF_METAFILEPICT, control_->createMetafileMedium(&medium), medium);
    // The document is the longest to make and render: a copy cancelled
    // before either does not take it, and one cancelled during either stops
    // there (the save's writes fail, the render stops a piece at a time).
    if (cancelled_)
        return nullptr;
    // Must come before the control is given up below; rendering afterwards needs only the medium.
    const bool embedded = control_->createEmbeddedObjectMedium(&medium);
    // The control, which holds the graph as the document does, is not used
    // again: the window's thread destroys its widget once its loop turns,
    // mostly while the document is rendered, which takes as much again.
    // The control itself, hundreds of megabytes of a large graph to free,
    // is let go here once the widget is gone.
    void* face = nullptr;
    control_->queryControlInterface(IID_IUnknown, &face);
    ComPtr<IUnknown> control(static_cast<IUnknown*>(face));
    // Shared with the queued call, because after a cancel this function can return while that call
    // is still waiting to run; the promise must then still exist.
    auto widgetGone = std::make_shared<std::promise<void>>();
    const std::future<void> gone = widgetGone->get_future();
    // From here on control_ belongs to the window's thread and can become null at any moment. The
    // lines below use only the medium and the local control.
    QueueHandedOver(windowSide_.get(), [this, widgetGone] {
        control_.reset();
        widgetGone->set_value();
    });
    render(CLIPFORMAT(RegisterClipboardFormatW(u"Embedded Object")), embedded && !cancelled_, medium);
    WaitUnlessCancelled(gone, cancelled_);
    // Let go after the wait, when the widget has dropped its own hold. Released earlier, this
    // reference would leave the widget's as the later one, and the long freeing would fall to the
    // window's thread.
    control.reset();
    if (cancelled_)
        return nullptr;
    // With no cancel, CopyToClipboard turns this null into ControlRefused, so the clipboard is not
    // replaced by empty content.
    if (content->formats().isEmpty())
        return nullptr;
    // Made on the work's thread, the content is the window's thread's once given.
    content->moveToThread(QCoreApplication::instance()->thread());
    return content;
}

// QueryGetData only tells whether the format could be given, so the text is not copied to find
// out. A control without a data object counts as holding none.
bool GraphControlTransfer::ControlHoldsText() const
{
    void* face = nullptr;
    control_->queryControlInterface(IID_IDataObject, &face);
    const ComPtr<IDataObject> data(static_cast<IDataObject*>(face));
    FORMATETC text{CF_UNICODETEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    return data && data->QueryGetData(&text) == S_OK;
}

// A missing control counts as a refusal, so SendGraph stops at the first property instead of using
// a null pointer.
bool GraphControlTransfer::Send(const char* property, const QVariant& value)
{
    return control_ && control_->setProperty(property, value);
}

// Optional parts are announced by a flag: the view follows only after a 1 for a 3D graph, and the
// file name and directory only after a 1 for a template. Free texts and shade regions are
// announced by a count instead, while the title is written even when there is none.
QVariantList GraphControlTransfer::GraphVars() const
{
    QVariantList list;
    list << graphVarsVersion_ << asCount(graph_->GetLayers().size());
    const auto* graph3D = qobject_cast<const VGLGraphWidget3D*>(graph_);
    list << asFlag(graph3D != nullptr);
    if (graph3D) {
        const View3D& view = graph3D->GetView();
        appendTriple(view.eye, list);
        appendTriple(view.up, list);
        // The constant 0.0 keeps a place in the view, which is 19 values from eye to zoom; without
        // it everything behind would move up by one.
        list << view.azimuth << view.elevation << 0.0;
        appendTriple(view.translation, list);
        appendTriple(view.rotation, list);
        appendTriple(view.scale, list);
        list << view.zoom;
    }
    const VPTemplate* graphTemplate = graph_->GetTemplate();
    list << asFlag(graphTemplate != nullptr);
    if (graphTemplate)
        list << graphTemplate->GetFileName() << graphTemplate->GetDirectory();
    appendVector(graph_->GetGraphOffset(), list);
    appendVector(graph_->GetGraphSize(), list);
    const QList<VGraphTextBox*>& boxes = graph_->GetTextBoxes();
    AppendTextBox(firstBoxOfKind(boxes, VGraphTextBox::GraphTitle), list);
    // The number of free texts stands before them but is known only after the loop, so a 0 holds
    // the place. It is remembered as an index because appending may move the list's memory.
    const qsizetype countSlot = list.size();
    list << 0;
    int freeTexts = 0;
    for (const VGraphTextBox* box : boxes) {
        if (box->GetKind() == VGraphTextBox::FreeText) {
            AppendTextBox(box, list);
            ++freeTexts;
        }
    }
    list[countSlot] = asInt(freeTexts);
    const QList<ShadeRegion>& regions = graph_->GetShadeOverlay().GetRegions();
    list << asCount(regions.size());
    for (const ShadeRegion& region : regions) {
        list << region.firstPlotId << region.secondPlotId << double(region.red) << double(region.green)
             << double(region.blue) << double(region.alpha);
    }
    return list;
}

// Writes no layer count of its own; that count is in the list of GraphVars. An entry's length
// varies with the lines of its legend.
QVariantList GraphControlTransfer::LayerVars() const
{
    QVariantList list;
    list << layerVarsVersion_;
    for (const VGraphLayer* layer : graph_->GetLayers()) {
        list << layer->GetLayerNumber() << layer->GetLayerType() << layerNumberOf(layer->GetXLinkLayer())
             << layerNumberOf(layer->GetYLinkLayer()) << layerNumberOf(layer->GetZLinkLayer());
        for (int index = 0; index < 3; ++index)
            list << asFlag(layer->GetAxis(index) != nullptr);
        list << asFlag(layer->IsShown()) << layer->GetName();
        appendVector(layer->GetOrigin(), list);
        // One legend is sent for each layer, and the layer's type picks its kind: 4, 5, 8 and 9
        // take the contour legend, other types the line legend. A layer without that box gets
        // AppendTextBox's default, so the entry stays complete.
        const int legendKind =
            isContourLayerType(layer->GetLayerType()) ? VGraphTextBox::ContourLegend : VGraphTextBox::LineLegend;
        AppendTextBox(firstBoxOfKind(layer->GetTextBoxes(), legendKind), list);
    }
    return list;
}

// The title box is looked up among the layer's boxes with the axis index as its kind, so this
// relies on the kinds of axis titles having the same numbers as the axes. The title's lines make
// the entries differ in length.
QVariantList GraphControlTransfer::AxisVars() const
{
    return perAxisList(axisVarsVersion_, graph_->GetLayers(),
                       [](const VGraphLayer& layer, const VAxis& axis, QVariantList& list) {
                           const AxisData& data = axis.GetAxisData();
                           list << data.GetScaleType() << axis.GetPosition() << asFlag(axis.IsAxisShown())
                                << data.GetMin() << data.GetMax() << QVariant(axis.GetColor())
                                << double(axis.GetLineWidth()) << axis.GetTitleOffset();
                           AppendTextBox(firstBoxOfKind(layer.GetTextBoxes(), axis.GetAxisIndex()), list);
                       });
}

// Entries have a fixed length of 8 values, the layer number and axis index plus six. Counted from
// 0, entry n starts at 1 + 8 * n, so entry 2 starts at 17.
QVariantList GraphControlTransfer::TickVars() const
{
    return perAxisList(tickVarsVersion_, graph_->GetLayers(),
                       [](const VGraphLayer&, const VAxis& axis, QVariantList& list) {
                           const AxisData& data = axis.GetAxisData();
                           list << asFlag(axis.AreTicksShown()) << data.GetTickType() << data.GetLogMinorTicks()
                                << data.GetMajorTickSpacing() << data.GetMajorTickLength()
                                << data.GetMinorTickLength();
                       });
}

QVariantList GraphControlTransfer::TickLabelVars() const
{
    return perAxisList(tickLabelVarsVersion_, graph_->GetLayers(),
                       [](const VGraphLayer&, const VAxis& axis, QVariantList& list) {
                           // An axis can be without a formatter. Zeros, -1 for both digit counts
                           // and a default font then fill the entry, which keeps its 14 values,
                           // seven of them from AppendFont.
                           const TickLabelFormatter* labels = axis.GetFormatter();
                           list << asFlag(axis.AreLabelsShown()) << (labels ? labels->GetExponentCase() : 0)
                                << (labels ? labels->GetStyle() : 0) << (labels ? labels->GetDecimalDigits() : -1)
                                << (labels ? labels->GetExponentDigits() : -1);
                           AppendFont(labels ? labels->GetFont() : QFont(), list);
                       });
}

QVariantList GraphControlTransfer::LineSettingPropsVars() const
{
    QVariantList list;
    list << lineSettingPropsVarsVersion_;
    for (const VGraphLayer* layer : graph_->GetLayers()) {
        int index = 0;
        for (const int plotId : layer->GetPlotIds()) {
            const auto* plot = qobject_cast<const VPlotData*>(graph_->FindPlot(plotId));
            // Plots of another kind, and ids that find no plot, are skipped before index is
            // raised. It therefore counts the layer's line plots only: a contour plot followed by
            // two line plots gives 1 and 2.
            if (!plot)
                continue;
            // QColor::name() gives the text "#rrggbb", so alpha is not sent; AxisVars sends its
            // colour as a QColor instead.
            list << layer->GetLayerNumber() << ++index << asFlag(plot->IsVisible())
                 << asFlag(plot->GetLegendWhenHidden()) << plot->GetColor().name() << asFlag(plot->GetColorFlag())
                 << double(plot->GetWidth()) << plot->GetStyleValue() << plot->GetPenStyle()
                 << asFlag(plot->GetSymbolsShown()) << asFlag(plot->GetLineShown()) << plot->GetSymbolKind()
                 << double(plot->GetSymbolSize()) << plot->GetSymbolColor().name()
                 << asFlag(plot->GetSymbolFilled()) << plot->GetSymbolInterval();
        }
    }
    return list;
}

// Walks the registry and uses the graph's ids only as a filter, so the sets come in the registry's
// order and an id that is not registered is left out.
QList<const DataSet*> GraphControlTransfer::LineDataSets() const
{
    QList<int> dataSetIds;
    int linePlotCount = 0;
    graph_->ListLinePlotDataSets(dataSetIds, linePlotCount);
    const QSet<int> wanted(dataSetIds.cbegin(), dataSetIds.cend());
    QList<const DataSet*> sets;
    for (const DataSetBase* base : RegisteredDataSets()) {
        const auto* set = dynamic_cast<const DataSet*>(base);
        if (set && wanted.contains(set->GetId()))
            sets.append(set);
    }
    return sets;
}

// The tail of the "lineDataVars" list, built apart so that the plots are read on the calling
// thread while LineDataVars runs in the work. It has no version of its own: a count comes first,
// then six values for each line plot. A plot in no layer is included, with layer -1.
QVariantList GraphControlTransfer::LinePlotVars() const
{
    QVariantList list;
    const qsizetype plotCountSlot = list.size();
    list << 0;
    int plots = 0;
    for (const PlotDataBase* base : graph_->GetPlots()) {
        const auto* plot = qobject_cast<const VPlotData*>(base);
        if (!plot)
            continue;
        const DataColumn* x = plot->GetColumn(plot->GetXColumnId());
        list << plot->GetDataSetId() << plot->GetLegendText() << (x ? x->GetName() : QString()) << plot->GetName()
             << holdingLayerNumber(*plot) << plot->GetId();
        ++plots;
    }
    list[plotCountSlot] = asInt(plots);
    return list;
}

// Writes version, set count, five values and the columns of each set, then the plots. A set with
// two columns of 2 values takes 5 + 2 * (2 + 2) = 13 elements, as each column brings its name and
// count.
QVariantList GraphControlTransfer::LineDataVars(const QList<const DataSet*>& sets, const QVariantList& plots) const
{
    QVariantList list;
    list.reserve(lineDataSize(sets) + plots.size());
    list << lineDataVarsVersion_ << asIntCount(sets.size());
    for (const DataSet* set : sets) {
        list << set->GetId() << set->GetName() << set->GetFileName() << set->GetText()
             << asCount(set->GetColumns().size());
        for (const DataColumn* column : set->GetColumns())
            AppendColumn(*column, list);
    }
    // Adds the elements of plots one by one, not as a single nested list.
    list += plots;
    return list;
}

QVariantList GraphControlTransfer::ContourSettingPropsVars() const
{
    QVariantList list;
    list << contourSettingPropsVarsVersion_;
    for (const VGraphLayer* layer : graph_->GetLayers()) {
        for (const int plotId : layer->GetPlotIds()) {
            const auto* plot = qobject_cast<const VContourPlot*>(graph_->FindPlot(plotId));
            if (!plot)
                continue;
            double smoothMax = 0.0;
            double smoothMin = 0.0;
            double flatMax = 0.0;
            double flatMin = 0.0;
            // The calls take the variable for the maximum first, while the list below gives the
            // minimum first; keep the two orders apart when changing either. Both ranges are sent
            // whichever shade model the plot has.
            plot->GetDataRange(VContourPlot::kSmooth, smoothMax, smoothMin);
            plot->GetDataRange(VContourPlot::kFlat, flatMax, flatMin);
            list << layer->GetLayerNumber() << asFlag(plot->IsVisible()) << asFlag(plot->GetLegendWhenHidden())
                 << GetColorBarName(plot->GetColorMapId()) << asFlag(plot->IsReversedColors())
                 << asFlag(plot->IsMeshShown()) << QVariant(uint(plot->GetShadeModel()))
                 << asFlag(plot->IsLogScale()) << asFlag(qobject_cast<const VContourPlot3D*>(plot) != nullptr)
                 << smoothMin << smoothMax << flatMin << flatMax;
        }
    }
    return list;
}

// Contour data sets that no contour plot of this graph shows (another
// window's) are not sent, so the property is always written.
QList<GraphControlTransfer::ContourShown> GraphControlTransfer::ContoursShown() const
{
    QList<ContourShown> contours;
    for (const DataSetBase* base : RegisteredDataSets()) {
        const auto* set = dynamic_cast<const ContourDataSet*>(base);
        // The cast is null for a data set of another kind, and the graph is then not asked. One
        // plot goes with each set, because AppendContourDataSet takes the split flag, the layer
        // and possibly the regions from it.
        if (const VContourPlot* plot = set ? graph_->FindContourPlot(set->GetId()) : nullptr)
            contours.append({set, plot});
    }
    return contours;
}

// No count of sets is written, so the sets run to the end of the list. Without contours the list
// is the version alone.
QVariantList GraphControlTransfer::ContourDataVars(const QList<ContourShown>& contours) const
{
    QVariantList list;
    list << contourDataVarsVersion_;
    for (const auto& [set, plot] : contours)
        AppendContourDataSet(*set, *plot, list);
    return list;
}

// Seven values. Any weight above Normal goes as bold, so Medium does too, and pointSize() is -1
// for a font whose size was set in pixels.
void GraphControlTransfer::AppendFont(const QFont& font, QVariantList& list)
{
    list << font.family() << font.pointSize() << asFlag(font.weight() > QFont::Normal) << asFlag(font.italic())
         << asFlag(font.underline()) << int(font.styleHint()) << int(font.styleStrategy());
}

void GraphControlTransfer::AppendTextBox(const VGraphTextBox* box, QVariantList& list)
{
    // A missing box is written as one without lines, at 0, 0, with both scales 1.0. That gives 7
    // font values and 8 others, the same 15 a real box without lines takes, so readers need no
    // special case.
    if (!box) {
        AppendFont(QFont(), list);
        list << 0 << 0 << 0 << 0 << 1 << 1.0 << 1.0 << 0.0;
        return;
    }
    AppendFont(box->font(), list);
    // A legend in a layer is placed by the offset that layer keeps; other boxes, and a legend in
    // no layer, by their own placement.
    const QPoint position =
        box->IsLegend() && box->GetLayer() ? box->GetLayer()->GetLegendOffset() : box->GetPlacement();
    const QStringList lines = box->GetLines();
    list << position.x() << position.y() << asIntCount(lines.size());
    for (const QString& line : lines)
        list << line;
    list << asFlag(box->IsFramed()) << asFlag(box->IsBoxShown()) << box->GetScaleX() << box->GetScaleY()
         << box->GetRotation();
}

void GraphControlTransfer::AppendColumn(const DataColumn& column, QVariantList& list) const
{
    list << column.GetName();
    AppendValueArray(column.Values(), list);
}

void GraphControlTransfer::AppendContourDataSet(const ContourDataSet& set, const VContourPlot& plot,
                                                QVariantList& list) const
{
    // An image drawn cut into other cells goes as its file gives it.
    std::unique_ptr<RegionData> whole;
    // The list holds bare pointers, and HandedOnRegions is given whole to leave a region it makes
    // in. So whole has to live until the loops below are done.
    const QList<RegionData*>& own = set.GetRegions();
    const QList<const RegionData*> regions = plot.HasWholeRegion() ? plot.HandedOnRegions(whole, cancelled_)
                                                                   : QList<const RegionData*>(own.cbegin(), own.cend());
    list << set.GetName() << set.GetFileName() << set.GetText() << asFlag(plot.IsSplitRegions())
         << asCount(regions.size()) << holdingLayerNumber(plot);
    for (const RegionData* region : regions)
        AppendRegion(*region, list);
    // A second counted group after the plain regions. The count is written even when it is 0, so
    // what follows can still be told apart.
    list << asCount(set.GetCellRegions().size());
    for (const RegionData* region : set.GetCellRegions())
        AppendRegion(*region, list);
}

void GraphControlTransfer::AppendRegion(const RegionData& region, QVariantList& list) const
{
    // The kind goes first because it decides the middle part: flag, nodes, corner counts and
    // connectivity for Mesh and Polar, x and y arrays for other kinds. Node and cell values close
    // both forms.
    const int kind = region.GetModelKind();
    list << kind << region.GetName() << region.GetValueLocation() << region.GetTag();
    if (kind != RegionData::Mesh && kind != RegionData::Polar) {
        AppendValueArrays(region.GetXArrays(), list);
        AppendValueArrays(region.GetYArrays(), list);
    } else {
        list << asFlag(region.HasSharedNodes());
        const std::vector<double> noNodes;
        // The first node table is the one sent, and likewise the first connectivity table below.
        // When there is none, an empty vector still writes a count of 0, and element 0 of an empty
        // vector is not read.
        AppendCounted(region.GetNodeTables().empty() ? noNodes : region.GetNodeTables()[0], list);
        AppendCounted(region.GetCornerCounts(), list);
        const std::vector<unsigned> noIndices;
        AppendCounted(region.GetConnectivity().empty() ? noIndices : region.GetConnectivity()[0], list);
    }
    AppendValueArrays(region.GetNodeValues(), list);
    AppendValueArrays(region.GetCellValues(), list);
}

// The number of arrays, then each array with its own count: arrays of 2 and 1 values give 2, 2, v,
// v, 1, v.
void GraphControlTransfer::AppendValueArrays(const std::vector<DoubleArray>& arrays, QVariantList& list) const
{
    list << asIntCount(qsizetype(arrays.size()));
    for (const DoubleArray& values : arrays)
        AppendValueArray(values, list);
}

void GraphControlTransfer::AppendValueArray(const DoubleArray& values, QVariantList& list) const
{
    AppendCounted(values.Values(), list);
}

// The full count is written before the values, so after a cancel it is larger than the number that
// follows. SendGraph drops such a list; another caller would have to do the same.
template <class Value>
void GraphControlTransfer::AppendCounted(const std::vector<Value>& values, QVariantList& list) const
{
    list << asIntCount(qsizetype(values.size()));
    // The flag is looked at once for each piece, which keeps the atomic read out of the inner
    // loop. 150,000 values go in pieces of 65,536, 65,536 and 18,928; an empty vector writes only
    // its 0.
    for (std::size_t start = 0; start < values.size() && !cancelled_; start += kValuesBetweenLooks) {
        const std::size_t end = std::min(values.size(), start + kValuesBetweenLooks);
        for (std::size_t k = start; k < end; ++k)
            list << QVariant::fromValue(values[k]);
    }
}
