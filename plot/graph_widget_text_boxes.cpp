#include "plot/graph_widget.h"

#include "plot/graph_layer.h"
#include "plot/graph_menus.h"
#include "plot/graph_text_box.h"
#include "plot/plot_preferences.h"
#include "plot/plot_template.h"

#include <QFrame>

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

void Deselect(VGraphTextBox* box, int frameStyle)
{
    box->setFrameStyle(frameStyle);
    box->SetSelected(false);
    box->repaint();
}

// A deselected box loses its frame unless it is framed for good.
int DeselectedFrameStyle(const VGraphTextBox* box)
{
    return box->IsFramed() ? box->frameStyle() : 0;
}

}  // namespace

void VGLGraphWidget::CreateTitleBox()
{
    const QList<int> ids = template_ != nullptr ? template_->GetIdList() : QList<int>();
    title_ = ids.contains(TemplateItem::kTitleText) ? template_->Graph().titleLines.join(QString()) : QString();
    const bool offsetUsable = ids.contains(TemplateItem::kGraphOffset) && IsPercentVector(template_->Graph().origin);
    const bool sizeUsable = ids.contains(TemplateItem::kGraphSize) && IsPercentVector(template_->Graph().axesLength);
    graphOffset_ = offsetUsable ? CopyOf(template_->Graph().origin) : VVector3D(15, 20, 20);
    graphSize_ = sizeUsable ? CopyOf(template_->Graph().axesLength) : VVector3D(70, 70, 70);

    // A graph has one title box: a new one replaces the last.
    if (VGraphTextBox* previous = FirstTextBoxOfKind(VGraphTextBox::GraphTitle)) {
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

void VGLGraphWidget::LayoutTextBoxes(int width, int height)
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
    graphOffset_ = offset;
    ResetAxisTitlePlacements();
    LayoutTextBoxes(width(), height());
}

void VGLGraphWidget::SetGraphSize(const VVector3D& size)
{
    graphSize_ = size;
    ResetAxisTitlePlacements();
    LayoutTextBoxes(width(), height());
}
