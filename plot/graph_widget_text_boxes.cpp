/*
 * Keeps the graph's text boxes placed and sizes its drawing area to leave them room. The area is
 * held in percent of the widget while boxes are measured in pixels, so FitGraphArea converts
 * between the two. LayoutTextBoxes drives the work: it lays out the boxes, fits the area around
 * them, and lays them out again if the area changed. While areaKeptClear_ is set, requestedOffset_
 * and requestedSize_ hold the area asked for, and graphOffset_ and graphSize_ the fitted one.
 */
#include "plot/graph_widget.h"

#include "plot/axis.h"
#include "plot/graph_layer.h"
#include "plot/graph_menus.h"
#include "plot/graph_text_box.h"
#include "plot/plot_preferences.h"
#include "plot/plot_template.h"

#include <QFrame>

#include <algorithm>
#include <cmath>

namespace {

// Background of a graph's text boxes, just off white.
const QColor kTextBoxBackground(255, 255, 254);
// A graph-level box (the title, free text) is this much wider than its text.
constexpr double kTitleWidthFactor = 1.2;
// Frame style of a deselected legend: a plain box.
constexpr int kLegendFrameStyle = QFrame::Box | QFrame::Plain;

VVector3D CopyOf(const VVector3D& v)
{
    return VVector3D(v.x(), v.y(), v.z());
}

// A stored graph offset or size: finite percentages of the widget.
bool IsPercentVector(const VVector3D& v)
{
    for (int i = 0; i < 3; ++i) {
        const double value = v.Component(i);
        if (!std::isfinite(value) || value < 0.0 || value > 100.0) {
            return false;
        }
    }
    return true;
}

// Whether the box's frame shows as one of that style: no frame shows
// alike whatever its shadow.
bool ShowsFrameStyle(const VGraphTextBox& box, int frameStyle)
{
    const bool noFrame = (frameStyle & QFrame::Shape_Mask) == QFrame::NoFrame;
    return box.frameStyle() == frameStyle || (noFrame && box.frameShape() == QFrame::NoFrame);
}

// A box already deselected with that frame is left as it is: every click
// on the graph deselects every box, and drawing each again took a fifth of
// a click's hold of the window's thread.
void Deselect(VGraphTextBox* box, int frameStyle)
{
    if (!box->IsSelected() && ShowsFrameStyle(*box, frameStyle)) {
        return;
    }
    box->setFrameStyle(frameStyle);
    box->SetSelected(false);
    box->update();
}

// A deselected box loses its frame unless it is framed for good.
int DeselectedFrameStyle(const VGraphTextBox* box)
{
    return box->IsFramed() ? box->frameStyle() : 0;
}

// Keeping the area clear of texts: pixels between a text and the widget's
// edge, and between a legend and the area; the least share of the widget,
// in percent, the area keeps each way.
constexpr double kEdgeMarginPixels = 4.0;
constexpr double kLegendGapPixels = 8.0;
constexpr double kSmallestAreaPercent = 20.0;

// Pixels the texts of a layer's axes need beside the area, per side.
struct AxisTextMargins {
    double left = 0.0;
    double right = 0.0;
    double bottom = 0.0;
    double top = 0.0;
};

// isVisibleTo asks whether the box would show once the graph does, so titles count even while the
// graph itself is still hidden. A hidden title takes no room.
const VGraphTextBox* TitleBoxOf(const VGraphLayer& layer, int kind, const QWidget* graph)
{
    for (const VGraphTextBox* box : layer.GetTextBoxes()) {
        if (box->GetKind() == kind && box->isVisibleTo(graph)) {
            return box;
        }
    }
    return nullptr;
}

// An axis claims room on one side only. An x axis with a label band of 30 pixels and a title 20
// high needs 30 + 20 + 4 = 54, at the top for position 1 and otherwise at the bottom; a y axis
// claims the right for position 8 and otherwise the left.
AxisTextMargins MarginsOf(const VGraphLayer& layer, int width, int height, const QWidget* graph)
{
    AxisTextMargins margins;
    if (const VAxis* x = layer.GetAxis(0)) {
        const VGraphTextBox* title = TitleBoxOf(layer, VGraphTextBox::XAxisTitle, graph);
        const double needed = x->LabelBandPixels(width, height) + (title ? title->height() : 0.0) + kEdgeMarginPixels;
        (x->GetPosition() == 1 ? margins.top : margins.bottom) = needed;
    }
    if (const VAxis* y = layer.GetAxis(1)) {
        const VGraphTextBox* title = TitleBoxOf(layer, VGraphTextBox::YAxisTitle, graph);
        const double needed = y->LabelBandPixels(width, height) +
                              (title ? VAxis::kYTitleGap + title->GetBoxRect().width() : 0.0) + kEdgeMarginPixels;
        (y->GetPosition() == 8 ? margins.right : margins.left) = needed;
    }
    return margins;
}

}  // namespace

void VGLGraphWidget::CreateTitleBox()
{
    // With no template the list is empty, so the contains tests below fail before template_ is
    // dereferenced.
    const QList<int> ids = template_ != nullptr ? template_->GetIdList() : QList<int>();
    title_ = ids.contains(TemplateItem::kTitleText) ? template_->Graph().titleLines.join(QString()) : QString();
    const bool offsetUsable = ids.contains(TemplateItem::kGraphOffset) && IsPercentVector(template_->Graph().origin);
    const bool sizeUsable = ids.contains(TemplateItem::kGraphSize) && IsPercentVector(template_->Graph().axesLength);
    // Offset and size fall back separately. With both defaults the area spans 15 to 85 percent
    // across and 20 to 90 percent upwards.
    graphOffset_ = offsetUsable ? CopyOf(template_->Graph().origin) : VVector3D(15, 20, 20);
    graphSize_ = sizeUsable ? CopyOf(template_->Graph().axesLength) : VVector3D(70, 70, 70);

    // A graph has one title box: a new one replaces the last.
    if (VGraphTextBox* previous = FirstTextBoxOfKind(VGraphTextBox::GraphTitle)) {
        // Taken out of the list before it is deleted, so textBoxes_ keeps no pointer to it.
        textBoxes_.removeOne(previous);
        delete previous;
    }
    const bool templateFont = ids.contains(TemplateItem::kTitleFont);
    VGraphTextBox* box = NewGraphTextBox(nullptr, VGraphTextBox::GraphTitle,
                                         templateFont ? template_->Graph().titleFont : preferences_->GetTitleFont(),
                                         {title_}, "GraphTitle");
    if (templateFont) {
        box->SetPlacement(template_->Graph().titlePlacement);
    }
    textBoxes_.append(box);
    crossHairDrawn_ = false;
    feedbackPrinter_ = nullptr;
}

// Makes and measures a box but does not enter it in textBoxes_; the caller appends it, and
// DeleteTextBoxes frees only what is in that list.
VGraphTextBox* VGLGraphWidget::NewGraphTextBox(VGraphLayer* layer, int kind, const QFont& font,
                                               const QStringList& lines, const char* name)
{
    auto* box = new VGraphTextBox(layer, this, name);
    box->SetKind(kind);
    QPalette background = box->palette();
    background.setColor(QPalette::Window, kTextBoxBackground);
    box->setPalette(background);
    // The box is measured in the font it shows.
    box->setFont(font);
    // The lines go in before the text is measured, and the geometry is set before contentsRect is
    // read, since each step uses the one before. A text 101 pixels wide gives a box of int(121.2)
    // = 121.
    box->SetLines(lines);
    const QRect textRect = box->GetTextRect();
    box->setGeometry(0, 0, int(kTitleWidthFactor * textRect.width()), textRect.height());
    box->SetBoxRect(box->contentsRect());
    return box;
}

VGraphTextBox* VGLGraphWidget::FirstTextBoxOfKind(int kind) const
{
    for (VGraphTextBox* box : textBoxes_) {
        if (box->GetKind() == kind) {
            return box;
        }
    }
    return nullptr;
}

void VGLGraphWidget::DeleteTextBoxes()
{
    qDeleteAll(textBoxes_);
    textBoxes_.clear();
}

void VGLGraphWidget::SetTitle(const QString& title)
{
    title_ = title;
    SetTextBoxText(VGraphTextBox::GraphTitle, title);
}

void VGLGraphWidget::SetTextBoxText(int kind, const QString& text)
{
    if (VGraphTextBox* box = FirstTextBoxOfKind(kind)) {
        box->SetLines({text});
        // The new text may need another size, so the resize follows SetLines.
        box->ResizeKeepingCenter(int(box->GetRotation()));
        box->repaint();
    }
}

void VGLGraphWidget::ShowTitle(bool shown)
{
    for (VGraphTextBox* box : textBoxes_) {
        if (box->GetKind() == VGraphTextBox::GraphTitle) {
            box->setVisible(shown);
        }
    }
}

void VGLGraphWidget::SetTitleFont(const QFont& font)
{
    if (VGraphTextBox* box = FirstTextBoxOfKind(VGraphTextBox::GraphTitle)) {
        box->setFont(font);
    }
}

void VGLGraphWidget::SetLegendFont(const QFont& font)
{
    for (int kind : {VGraphTextBox::LineLegend, VGraphTextBox::ContourLegend}) {
        if (VGraphTextBox* box = FirstTextBoxOfKind(kind)) {
            box->setFont(font);
        }
    }
}

void VGLGraphWidget::SetTextFont(const QFont& font)
{
    if (VGraphTextBox* box = FirstTextBoxOfKind(VGraphTextBox::FreeText)) {
        box->setFont(font);
    }
}

// FitGraphArea reads the positions and sizes of boxes, so they must be laid out first. The second
// pass runs only when the area really changed, and the fit is not repeated after it.
void VGLGraphWidget::LayoutTextBoxes(int width, int height)
{
    RelayoutTextBoxes(width, height);
    // Boxes placed by the area move with it.
    if (areaKeptClear_ && FitGraphArea(width, height)) {
        RelayoutTextBoxes(width, height);
        GraphAreaChanged();
    }
}

void VGLGraphWidget::RelayoutTextBoxes(int width, int height)
{
    for (VGraphTextBox* box : textBoxes_) {
        box->Relayout(width, height);
    }
    for (VGraphLayer* layer : layers_) {
        for (VGraphTextBox* box : layer->GetTextBoxes()) {
            box->Relayout(width, height);
        }
    }
}

void VGLGraphWidget::ResetAxisTitlePlacements()
{
    for (VGraphLayer* layer : layers_) {
        for (VGraphTextBox* box : layer->GetTextBoxes()) {
            if (box->GetKind() == VGraphTextBox::XAxisTitle || box->GetKind() == VGraphTextBox::YAxisTitle) {
                // The earlier placement is dropped and the title laid out at once, so callers
                // store the new offset or size first, as SetGraphOffset does.
                box->SetPlacement(QPoint(-1, -1));
                box->Relayout(width(), height());
            }
        }
    }
}

void VGLGraphWidget::DeselectAllTextBoxes()
{
    for (VGraphTextBox* box : textBoxes_) {
        Deselect(box, DeselectedFrameStyle(box));
    }
    for (VGraphLayer* layer : layers_) {
        for (VGraphTextBox* box : layer->GetTextBoxes()) {
            Deselect(box, box->IsLegend() ? kLegendFrameStyle : DeselectedFrameStyle(box));
        }
    }
}

void VGLGraphWidget::AddTextBox(VGraphTextBox* box)
{
    // A box listed twice would be deleted twice by DeleteTextBoxes, so duplicates are refused.
    if (box != nullptr && !textBoxes_.contains(box)) {
        textBoxes_.append(box);
    }
}

void VGLGraphWidget::EnableHideTextItem(bool enabled)
{
    menuText_->SetHideActive(enabled);
}

void VGLGraphWidget::SetGraphOffset(const VVector3D& offset)
{
    if (areaKeptClear_) {
        // The request is stored apart because a fit overwrites graphOffset_. Were the next fit to
        // start from that, an area once pushed in would not grow back when the texts shrink.
        requestedOffset_ = CopyOf(offset);
        graphOffset_ = CopyOf(offset);
    } else {
        graphOffset_ = offset;
    }
    ResetAxisTitlePlacements();
    LayoutTextBoxes(width(), height());
}

void VGLGraphWidget::SetGraphSize(const VVector3D& size)
{
    if (areaKeptClear_) {
        requestedSize_ = CopyOf(size);
        graphSize_ = CopyOf(size);
    } else {
        graphSize_ = size;
    }
    ResetAxisTitlePlacements();
    LayoutTextBoxes(width(), height());
}

void VGLGraphWidget::SetAreaKeptClear(bool on)
{
    // Switching on twice would otherwise take the already fitted area as the request and lose the
    // one asked for.
    if (on == areaKeptClear_) {
        return;
    }
    if (on) {
        requestedOffset_ = CopyOf(graphOffset_);
        requestedSize_ = CopyOf(graphSize_);
        graphOffset_ = CopyOf(graphOffset_);
        graphSize_ = CopyOf(graphSize_);
    } else {
        graphOffset_ = CopyOf(requestedOffset_);
        graphSize_ = CopyOf(requestedSize_);
    }
    // LayoutTextBoxes reads the flag, so it is set first. With the flag off that call does not
    // report a changed area, hence the separate GraphAreaChanged.
    areaKeptClear_ = on;
    LayoutTextBoxes(width(), height());
    GraphAreaChanged();
}

void VGLGraphWidget::GraphAreaChanged()
{
    update();
}

// Starts afresh from the requested area, moves its edges inward for the visible texts, then turns
// the edges back into offset and size. In a widget 800 wide a pixel is 0.125 percent: a left
// margin of 160 pixels moves the left edge from 15 to 20, and with the right edge still at 85 the
// width falls from 70 to 65.
bool VGLGraphWidget::FitGraphArea(int width, int height)
{
    // The divisions below need both sizes above zero; an empty widget keeps the area it has.
    if (width <= 0 || height <= 0) {
        return false;
    }
    const double perPixelX = 100.0 / width;
    const double perPixelY = 100.0 / height;
    double left = requestedOffset_.x();
    double bottom = requestedOffset_.y();
    double right = left + requestedSize_.x();
    double top = bottom + requestedSize_.y();
    for (VGraphLayer* layer : layers_) {
        if (!layer->IsShown()) {
            continue;
        }
        const AxisTextMargins margins = MarginsOf(*layer, width, height, this);
        double rightMargin = margins.right;
        if (VGraphTextBox* legend = layer->GetLegend(); legend != nullptr && legend->isVisibleTo(this)) {
            const int legendWidth = legend->GetBoxRect().width();
            // A legend 150 pixels wide gets an offset of 158 across and, with no axis on the
            // right, claims 8 + 150 + 4 = 162 pixels of margin. At 0.125 percent a pixel the right
            // edge then goes no further than 79.75.
            layer->SetLegendOffset(QPoint(int(kLegendGapPixels) + legendWidth, layer->GetLegendOffset().y()));
            rightMargin += kLegendGapPixels + legendWidth + kEdgeMarginPixels;
        }
        left = std::max(left, margins.left * perPixelX);
        bottom = std::max(bottom, margins.bottom * perPixelY);
        right = std::min(right, 100.0 - rightMargin * perPixelX);
        top = std::min(top, 100.0 - margins.top * perPixelY);
    }
    for (const VGraphTextBox* box : textBoxes_) {
        if (box->isVisibleTo(this) && box->IsLegend()) {
            right = std::min(right, (box->x() - kLegendGapPixels) * perPixelX);
        } else if (box->isVisibleTo(this) && box->GetKind() == VGraphTextBox::GraphTitle) {
            // Box positions count down from the top edge while the area counts up from the bottom,
            // hence the subtraction from 100. In a widget 400 high, a title at y 10 and 26 high
            // gives 100 - 40 * 0.25 = 90.
            top = std::min(top, 100.0 - (box->y() + box->height() + kEdgeMarginPixels) * perPixelY);
        }
    }
    // The least size wins over the margins, even if the area then runs under a text: left 70 and
    // right 80 give right 90.
    right = std::max(right, left + kSmallestAreaPercent);
    top = std::max(top, bottom + kSmallestAreaPercent);
    const VVector3D offset(left, bottom, requestedOffset_.z());
    const VVector3D size(right - left, top - bottom, requestedSize_.z());
    // Compared before Set overwrites the old values.
    const bool changed = offset.x() != graphOffset_.x() || offset.y() != graphOffset_.y() ||
                         size.x() != graphSize_.x() || size.y() != graphSize_.y();
    graphOffset_.Set(offset.x(), offset.y(), offset.z());
    graphSize_.Set(size.x(), size.y(), size.z());
    return changed;
}
