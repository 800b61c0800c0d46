/*
 * Sets up a 2-D axis and handles the simple changes to it. Init takes scale, ticks, visibility and
 * label format from the preferences, then applies the widget's template, if there is one, on top.
 * Replacing the data or the font ends in UpdateTickLabels, so that the labels keep up with the
 * state they are built from.
 */
#include "plot/axis.h"

#include "plot/graph_layer.h"
#include "plot/graph_widget.h"
#include "plot/plot_preferences.h"
#include "plot/plot_template.h"
#include "plot/tick_label_formatter.h"

#include <cmath>

namespace {

// Position codes per axis group.
constexpr int kCodesPerAxis = 7;

}  // namespace

// Integer division gives the group: 11 / 7 is 1, a y axis. Negative codes are caught first,
// because -3 / 7 would truncate to 0 and pass for an x axis.
int VAxis::AxisIndexOf(int code)
{
    return code >= 0 ? code / kCodesPerAxis : -1;
}

VAxis::VAxis(VGraphLayer* layer, VGLGraphWidget* widget, int position)
    : VAxis(layer, widget, position, layer->GetPreferences()->GetAxisPreferences())
{
}

// axisIndex_ is computed from the parameter because position_ is declared later and is not yet set
// at that point.
VAxis::VAxis(VGraphLayer* layer, VGLGraphWidget* widget, int position, const AxisPreferences* preferences)
    : widget_(widget), layer_(layer), axisIndex_(AxisIndexOf(position)), position_(position)
{
    Init(preferences != nullptr ? *preferences : AxisPreferences());
}

// Defined here because the header only forward-declares TickLabelFormatter, and unique_ptr needs
// the complete type to delete it.
VAxis::~VAxis() = default;

void VAxis::Init(const AxisPreferences& preferences)
{
    const int axisType = IsScaleType(preferences.m_axisType) ? preferences.m_axisType : 0;
    data_.SetAxisType(axisType);
    data_.SetScaleType(axisType);
    axisShown_ = preferences.m_showAxis;
    labelsShown_ = preferences.m_showLabels;
    formatter_ = std::make_unique<TickLabelFormatter>(preferences);
    data_.SetTickType(IsTickType(preferences.m_tickType) ? preferences.m_tickType : 0);
    ticksShown_ = preferences.m_showTicks;
    if (VPTemplate* graphTemplate = widget_ != nullptr ? widget_->GetTemplate() : nullptr) {
        ApplyTemplate(*graphTemplate);
    }
}

bool VAxis::IsUsableStep(double step)
{
    return std::isfinite(step) && step > 0;
}

bool VAxis::IsLineLayer() const
{
    return layer_->GetLayerType() == 1 || layer_->GetLayerType() == 2;
}

bool VAxis::IsContourLayer() const
{
    return layer_->GetLayerType() == 4 || layer_->GetLayerType() == 5;
}

void VAxis::RearmCrowdedWarning() const
{
    if (widget_ != nullptr) {
        widget_->SetCrowdedWarning(true);
    }
}

void VAxis::SetAxisData(const AxisData& other)
{
    data_ = other;
    UpdateTickLabels();
}

void VAxis::SetTickLabelFont(const QFont& font)
{
    formatter_->SetFont(font);
    UpdateTickLabels();
}

void VAxis::ResetTickLabelFont()
{
    SetTickLabelFont(layer_->GetPreferences()->GetAxisPreferences()->m_tickLabelFont);
}

void VAxis::ClearZoomHistory()
{
    data_.ClearZoomHistory();
}
