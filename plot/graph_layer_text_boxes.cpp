#include "plot/graph_layer.h"

#include "plot/axis.h"
#include "plot/contour_legend.h"
#include "plot/graph_text_box.h"
#include "plot/graph_widget.h"
#include "plot/legend.h"
#include "plot/plot_data_base.h"
#include "plot/plot_preferences.h"
#include "plot/plot_template.h"

#include <cmath>

namespace {

// Background of a layer's text boxes, just off white.
const QColor kTextBoxBackground(255, 255, 254);
constexpr double kBoxWidthFactor = VGraphTextBox::kBoxWidthFactor;
constexpr double kTurnedTitle = 270.0;
// Where a new contour legend goes, percent of the widget.
const QPoint kContourLegendPlacement(97, 70);
// A new legend's size before it has rows.
const QRect kNewLegendRect(0, 0, 9, 9);

bool IsContourLegendType(int type)
{
    return type == 4 || type == 5 || type == 8 || type == 9;
}

void SetBackground(VGraphTextBox* box)
{
    QPalette palette = box->palette();
    palette.setColor(QPalette::Window, kTextBoxBackground);
    box->setPalette(palette);
}

// A scale factor from a template: finite and positive, else 1.
double UsableScale(double scale)
{
    return std::isfinite(scale) && scale > 0.0 ? scale : 1.0;
}

}  // namespace

void VGraphLayer::CreateAxisTitles(bool xTitle, bool yTitle, bool)
{
    if (xTitle) {
        InstallAxisTitleBox(new VGraphTextBox(this, graph_, "xAxisTitle"), 0);
    }
    if (yTitle) {
        InstallAxisTitleBox(new VGraphTextBox(this, graph_, "yAxisTitle"), 1);
    }
}

void VGraphLayer::InstallAxisTitleBox(VGraphTextBox* box, int axis)
{
    if (box == nullptr || axis < 0 || axis > 2) {
        return;
    }
    const AxisPreferences* axisPreferences = preferences_->GetAxisPreferences();
    VPTemplate* graphTemplate = GraphTemplate();
    const AxisSettings* settings = graphTemplate != nullptr && graphTemplate->HasItem(TemplateItem::kAxisTitleSettings)
                                       ? graphTemplate->FindAxisSettings(layerNumber_, axis)
                                       : nullptr;
    // The box is measured in the font it shows.
    box->setFont(settings != nullptr ? settings->GetTitleFont() : axisPreferences->m_axisTitleFont);
    box->SetKind(axis);
    SetBackground(box);
    box->SetLines({axisTitles_.value(axis)});
    const QRect text = box->GetTextRect();
    if (axis == 1 && !box->inherits("VGraphTextBox3D")) {
        box->setGeometry(0, 0, text.height(), int(text.width() * kBoxWidthFactor));
        box->SetRotation(kTurnedTitle);
    } else {
        box->setGeometry(0, 0, int(text.width() * kBoxWidthFactor), text.height());
    }
    box->SetBoxRect(box->contentsRect());
    textBoxes_.append(box);
    ShowAxisTitle(axis, axisPreferences->m_showTitles);
    if (settings != nullptr) {
        const TextBoxGeometrySettings& geometry = settings->titleGeometry;
        box->SetPlacement(settings->titlePlacement);
        box->SetFramed(geometry.framed);
        box->SetBoxShown(geometry.shown);
        box->SetScales(UsableScale(geometry.xScale), UsableScale(geometry.yScale));
        box->SetRotation(std::isfinite(geometry.rotation) ? geometry.rotation : 0.0);
        ShowAxisTitle(axis, geometry.shown);
    }
}

void VGraphLayer::CreateLegends()
{
    if (type_ == 0) {
        return;
    }
    VPTemplate* graphTemplate = GraphTemplate();
    const LayerSettings* settings = graphTemplate != nullptr && graphTemplate->HasItem(TemplateItem::kLegendSettings)
                                        ? graphTemplate->FindLayerSettings(layerNumber_)
                                        : nullptr;
    const bool contour = IsContourLegendType(type_);
    VGraphTextBox* legend = nullptr;
    if (contour) {
        legend = new LegendContour(this, graph_, "Legend Contour");
    } else {
        legend = new Legend(this, graph_, "Legend");
    }
    SetBackground(legend);
    textBoxes_.append(legend);
    legend->setFont(settings != nullptr ? settings->GetLegendFont()
                                        : preferences_->GetLayerPreferences()->GetLegendFont());
    legend->setGeometry(kNewLegendRect);
    legend->SetBoxRect(kNewLegendRect);
    if (settings != nullptr) {
        legendOffset_ = settings->legendOffset;
        legend->SetBoxShown(settings->legendShown);
    } else if (contour) {
        legend->SetPlacement(kContourLegendPlacement);
        StoreLegendPosition(legend, graph_->width(), graph_->height());
    } else {
        legendOffset_ = QPoint(-2, -2);
    }
    legend->setVisible(contour);
}

VGraphTextBox* VGraphLayer::GetLegend() const
{
    for (VGraphTextBox* box : textBoxes_) {
        if (box->IsLegend()) {
            return box;
        }
    }
    return nullptr;
}

void VGraphLayer::UpdateLegend()
{
    for (VGraphTextBox* box : textBoxes_) {
        if (!box->IsLegend()) {
            continue;
        }
        const bool wasEmpty = box->GetLines().isEmpty();
        QStringList lines;
        for (int id : shown_ ? plotIds_ : QList<int>()) {
            const PlotDataBase* plot = graph_->FindPlot(id);
            if (plot != nullptr && (plot->IsVisible() || plot->GetLegendWhenHidden()) && !plot->GetName().isEmpty()) {
                lines.append(plot->GetName());
            }
        }
        box->SetLines(lines);
        if (box->GetKind() == VGraphTextBox::ContourLegend) {
            box->setVisible(box->IsBoxShown());
        } else if (!box->IsBoxShown() || lines.isEmpty()) {
            box->hide();
        } else {
            box->setVisible(wasEmpty || box->isVisibleTo(graph_));
        }
        if (!box->IsUserResized()) {
            const QRect text = box->GetTextRect();
            box->setGeometry(box->x(), box->y(), int(text.width() * kBoxWidthFactor), text.height());
            box->SetBoxRect(box->contentsRect());
        }
        box->Relayout(graph_->width(), graph_->height());
        box->update();
    }
    // A legend of another size takes other room beside the area.
    if (graph_->IsAreaKeptClear()) {
        graph_->LayoutTextBoxes(graph_->width(), graph_->height());
    }
}

void VGraphLayer::SetAxisTitleText(int kind, const QString& text)
{
    for (VGraphTextBox* box : textBoxes_) {
        if (box->GetKind() == kind) {
            box->SetLines({text});
            box->ResizeKeepingCenter(int(box->GetRotation()));
            box->update();
        }
    }
}

void VGraphLayer::ShowAxisTitle(int kind, bool show)
{
    for (VGraphTextBox* box : textBoxes_) {
        if (box->GetKind() == kind) {
            box->setVisible(show);
            box->update();
        }
    }
}

bool VGraphLayer::IsTextBoxShown(int kind) const
{
    const VGraphTextBox* last = nullptr;
    for (const VGraphTextBox* box : textBoxes_) {
        if (box->GetKind() == kind) {
            last = box;
        }
    }
    return last != nullptr && last->isVisibleTo(graph_);
}

void VGraphLayer::UpdateTextBoxes()
{
    // New ranges give tick labels of other widths: a graph that keeps its
    // area clear of them makes room again, and places every box anew.
    if (graph_->IsAreaKeptClear()) {
        graph_->LayoutTextBoxes(graph_->width(), graph_->height());
        return;
    }
    for (VGraphTextBox* box : textBoxes_) {
        box->Relayout(graph_->width(), graph_->height());
    }
}

void VGraphLayer::ApplyAxisTitleSettings()
{
    VPTemplate* graphTemplate = GraphTemplate();
    if (graphTemplate == nullptr || !graphTemplate->HasItem(TemplateItem::kAxisTitleSettings)) {
        return;
    }
    for (VGraphTextBox* box : textBoxes_) {
        const int kind = box->GetKind();
        const AxisSettings* settings =
            kind <= VGraphTextBox::ZAxisTitle ? graphTemplate->FindAxisSettings(layerNumber_, kind) : nullptr;
        if (settings != nullptr) {
            box->SetPlacement(settings->titlePlacement);
            box->Relayout(graph_->width(), graph_->height());
        }
    }
}

void VGraphLayer::ShowAllTextBoxes()
{
    for (VGraphTextBox* box : textBoxes_) {
        box->show();
    }
}

void VGraphLayer::SetLegendShown(bool show)
{
    if (VGraphTextBox* legend = GetLegend()) {
        legend->SetBoxShown(show);
        legend->hide();
    }
}

void VGraphLayer::StoreLegendPosition(VGraphTextBox* legend, int width, int height)
{
    if (legend == nullptr) {
        return;
    }
    const QPoint p = legend->GetPlacement();
    const QRect box = legend->GetBoxRect();
    const VVector3D offset = graph_->GetGraphOffset();
    const VVector3D size = graph_->GetGraphSize();
    legendOffset_ =
        QPoint(int(box.width() * 0.5 + p.x() * width * 0.01 -
                   width * ((origin_.x() * 0.01 + 1.0) * size.x() + offset.x()) * 0.01),
               int(box.height() * 0.5 + p.y() * height * 0.01 -
                   height * ((origin_.y() * 0.01 + 1.0) * size.y() + offset.y()) * 0.01));
}

void VGraphLayer::SetXAxisTitle(const QString& text)
{
    if (axisTitles_.isEmpty()) {
        axisTitles_.append(text);
    } else {
        axisTitles_[0] = text;
    }
    SetAxisTitleText(0, text);
}

void VGraphLayer::SetYAxisTitle(const QString& text)
{
    axisTitles_[1] = text;
    SetAxisTitleText(1, text);
}

void VGraphLayer::SetZAxisTitle(const QString& text)
{
    axisTitles_[2] = text;
    graph_->SetTextBoxText(VGraphTextBox::ZAxisTitle, text);
}

void VGraphLayer::RemoveTextBoxesOfKind(int kind)
{
    for (auto it = textBoxes_.begin(); it != textBoxes_.end();) {
        if ((*it)->GetKind() == kind) {
            delete *it;
            it = textBoxes_.erase(it);
        } else {
            ++it;
        }
    }
}

bool VGraphLayer::HasTextBoxOfKind(int kind) const
{
    for (const VGraphTextBox* box : textBoxes_) {
        if (box->GetKind() == kind) {
            return true;
        }
    }
    return false;
}

void VGraphLayer::ClearLegendUserResized()
{
    for (VGraphTextBox* box : textBoxes_) {
        if (box->GetKind() == VGraphTextBox::LineLegend) {
            box->SetUserResized(false);
        }
    }
}
