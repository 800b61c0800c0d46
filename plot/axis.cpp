#include "plot/axis.h"

#include "plot/graph_layer.h"
#include "plot/plot_preferences.h"

namespace {

// Position codes per axis group.
constexpr int kCodesPerAxis = 7;

}  // namespace

AxisData::AxisData() : block_(std::make_shared<Block>()) {}

void AxisData::Detach()
{
    if (block_.use_count() > 1) {
        block_ = std::make_shared<Block>(*block_);
    }
}

VAxis::VAxis(VGraphLayer* layer, VGLGraphWidget* widget, int position)
    : VAxis(layer, widget, position, layer->GetPreferences()->GetAxisPreferences())
{
}

VAxis::VAxis(VGraphLayer* layer, VGLGraphWidget* widget, int position, const AxisPreferences* preferences)
    : widget_(widget), layer_(layer), axisIndex_(position / kCodesPerAxis), position_(position)
{
    Init(preferences != nullptr ? *preferences : AxisPreferences());
}

VAxis::~VAxis() = default;

void VAxis::Init(const AxisPreferences& preferences)
{
    data_.SetScaleType(preferences.m_axisType);
    axisShown_ = preferences.m_showAxis;
    ticksShown_ = preferences.m_showTicks;
    labelsShown_ = preferences.m_showLabels;
}

void VAxis::ClearZoomHistory() {}
