#include "plot/graph_layer.h"

#include "plot/graph_text_box.h"
#include "plot/graph_widget.h"

void VGraphLayer::CreateLegends() {}

void VGraphLayer::UpdateLegend() {}

void VGraphLayer::CreateAxisTitles(bool, bool, bool) {}

void VGraphLayer::SetAxisTitleText(int, const QString&) {}

void VGraphLayer::UpdateTextBoxes()
{
    for (VGraphTextBox* box : textBoxes_) {
        box->Relayout(graph_->width(), graph_->height());
    }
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
