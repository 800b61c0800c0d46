/*
 * Applies stored template settings to an axis and writes an axis's settings out as three blocks:
 * axis, ticks and tick labels. Each block starts with a header and values that are written
 * unconditionally, followed by tagged groups for the chosen item ids. When applying, a missing
 * block leaves its settings alone, and the optional groups also need their item to be present. The
 * scale type must be applied before the range, because the range check depends on it.
 */
#include "plot/axis.h"

#include "plot/graph_layer.h"
#include "plot/plot_template.h"
#include "plot/stream_helpers.h"
#include "plot/tick_label_formatter.h"

#include <QDataStream>

#include <cmath>

namespace {

// Version of the three template blocks.
constexpr qint32 kBlockVersion = 100;
// Tags of the value groups inside the blocks.
constexpr quint32 kScaleTypeTag = 0xB1B1B102;
// Placement is one template item but writes two tagged values, this one and the shown flag.
constexpr quint32 kPositionTag = 0xB1B1B103;
constexpr quint32 kAxisShownTag = 0xB1B1B104;
constexpr quint32 kRangeTag = 0xB1B1B10D;
constexpr quint32 kTickTypeTag = 0xC1C1C102;
constexpr quint32 kTicksShownTag = 0xC1C1C103;
constexpr quint32 kMinorTicksTag = 0xC1C1C104;
constexpr quint32 kMajorStepTag = 0xC1C1C105;
constexpr quint32 kLabelsShownTag = 0xD1D1D102;
constexpr quint32 kLabelFormatTag = 0xD1D1D103;
constexpr quint32 kLabelFontTag = 0xD1D1D104;

// Relies on Automatic being the lowest style value and Engineering the highest; a style added
// outside those bounds would be rejected.
bool IsLabelStyle(int style)
{
    return style >= TickLabelFormatter::Automatic && style <= TickLabelFormatter::Engineering;
}

void WriteBlockHeader(QDataStream& stream, int layerNumber, int axisIndex)
{
    // The casts fix each number at 32 bits, so the header has the same layout in all three blocks.
    stream << kBlockVersion << qint32(layerNumber) << qint32(axisIndex);
}

}  // namespace

void VAxis::ApplyTemplate(VPTemplate& graphTemplate)
{
    const int layerNumber = layer_->GetLayerNumber();
    const AxisSettings* axis = graphTemplate.FindAxisSettings(layerNumber, axisIndex_);
    const TickSettings* ticks = graphTemplate.FindTickSettings(layerNumber, axisIndex_);
    const TickLabelSettings* labels = graphTemplate.FindTickLabelSettings(layerNumber, axisIndex_);
    const auto has = [&](int id) { return graphTemplate.HasItem(id); };

    if (axis != nullptr) {
        lineWidth_ = axis->lineWidth;
        color_ = axis->color;
        titleOffset_ = axis->titleOffset;
        // A scale type that fails the check leaves both the configured type and the current scale
        // as they were.
        if (has(TemplateItem::kAxisType) && IsScaleType(axis->scaleType)) {
            data_.SetAxisType(axis->scaleType);
            data_.SetScaleType(axis->scaleType);
        }
        if (has(TemplateItem::kAxisPlacement)) {
            axisShown_ = axis->shown;
        }
    }
    if (labels != nullptr) {
        if (has(TemplateItem::kLabelsShown)) {
            labelsShown_ = labels->labelsShown;
        }
        if (has(TemplateItem::kLabelFormat)) {
            // Only the style is checked: with an unknown style the current one stays, while the
            // exponent and digit settings are still taken over.
            if (IsLabelStyle(labels->labelStyle)) {
                formatter_->SetStyle(labels->labelStyle);
            }
            formatter_->SetExponentCase(labels->exponentCase);
            formatter_->SetDecimalDigits(labels->decimalDigits);
            formatter_->SetExponentDigits(labels->exponentDigits);
        }
        if (has(TemplateItem::kLabelFont)) {
            formatter_->SetFont(labels->GetFont());
        }
    }
    if (axis != nullptr && has(TemplateItem::kAxisRange)) {
        // Comes after the scale type above, since a minimum of 0 is accepted on a linear axis but
        // not on a logarithmic one.
        ApplyTemplateRange(axis->minimum, axis->maximum);
    }
    if (ticks != nullptr) {
        data_.SetMajorTickLength(ticks->majorTickLength);
        data_.SetMinorTickLength(ticks->minorTickLength);
        if (has(TemplateItem::kTickType) && IsTickType(ticks->tickType)) {
            data_.SetTickType(ticks->tickType);
        }
        if (has(TemplateItem::kTicksShown)) {
            ticksShown_ = ticks->ticksShown;
        }
        // An applied step counts as given by the user and is marked fixed. An unusable step leaves
        // both the spacing and that mark untouched.
        if (has(TemplateItem::kMajorStep) && IsUsableStep(ticks->majorStep)) {
            SetTickStep(ticks->majorStep);
            data_.SetFixedTickSpacing(true);
            SetMajorTickSpacing(ticks->majorStep);
        }
        if (has(TemplateItem::kMinorTicks) && ticks->minorTicks >= 0) {
            data_.SetNumMinorTicks(ticks->minorTicks);
        }
    }
}

void VAxis::ApplyTemplateRange(double min, double max)
{
    // Rejects the range as a whole, so NaN, infinite, equal or reversed limits change nothing; 5
    // to 5 is refused.
    if (!std::isfinite(min) || !std::isfinite(max) || !(min < max)) {
        return;
    }
    data_.SetMaxFixed(true);
    data_.SetFixedMax(max);
    // A logarithmic axis cannot start at or below zero: the data decide.
    if (!data_.IsLogarithmic() || min > 0) {
        // For 0 to 100 on a logarithmic axis this part is skipped: the maximum is fixed at 100 and
        // the minimum keeps its earlier value and flag.
        data_.SetMinFixed(true);
        data_.SetFixedMin(min);
        data_.SetMin(min);
    }
    // Called last, when the new minimum and both fixed limits are already stored.
    SetAxisMaximum(max);
}

void VAxis::WriteAxisSettings(QDataStream& stream, const QList<int>& ids, int layerNumber) const
{
    WriteBlockHeader(stream, layerNumber, axisIndex_);
    stream << color_;
    WriteFloat32(stream, lineWidth_);
    stream << qint32(titleOffset_);
    if (ids.contains(TemplateItem::kAxisType)) {
        // Writes the scale in effect, not the configured type: a logarithmic axis that is linear
        // for its data writes 0.
        stream << kScaleTypeTag << qint32(data_.GetScaleType());
    }
    if (ids.contains(TemplateItem::kAxisPlacement)) {
        stream << kPositionTag << qint32(position_) << kAxisShownTag;
        WriteFlag8(stream, axisShown_);
    }
    if (ids.contains(TemplateItem::kAxisRange)) {
        stream << kRangeTag;
        // The current limits are written whether or not they are fixed; applying them through
        // ApplyTemplateRange makes them fixed.
        WriteDouble64(stream, data_.GetMin());
        WriteDouble64(stream, data_.GetMax());
    }
}

void VAxis::WriteTickSettings(QDataStream& stream, const QList<int>& ids, int layerNumber) const
{
    WriteBlockHeader(stream, layerNumber, axisIndex_);
    // Tick lengths have no tag or item id. They are part of every tick block, and ApplyTemplate
    // likewise takes them without asking for an item.
    WriteDouble64(stream, data_.GetMajorTickLength());
    WriteDouble64(stream, data_.GetMinorTickLength());
    if (ids.contains(TemplateItem::kTicksShown)) {
        stream << kTicksShownTag;
        WriteFlag8(stream, ticksShown_);
    }
    if (ids.contains(TemplateItem::kTickType)) {
        stream << kTickTypeTag << qint32(data_.GetTickType());
    }
    if (ids.contains(TemplateItem::kMinorTicks)) {
        stream << kMinorTicksTag << qint32(data_.GetNumMinorTicks());
    }
    if (ids.contains(TemplateItem::kMajorStep)) {
        stream << kMajorStepTag;
        // The spacing in use is written even if it was chosen automatically; ApplyTemplate turns
        // it into a fixed step.
        WriteDouble64(stream, data_.GetMajorTickSpacing());
    }
}

void VAxis::WriteTickLabelSettings(QDataStream& stream, const QList<int>& ids, int layerNumber) const
{
    WriteBlockHeader(stream, layerNumber, axisIndex_);
    if (ids.contains(TemplateItem::kLabelsShown)) {
        stream << kLabelsShownTag;
        WriteFlag8(stream, labelsShown_);
    }
    if (ids.contains(TemplateItem::kLabelFormat)) {
        // One tag covers four values, so their order is part of the format: style, exponent case,
        // decimal digits, exponent digits.
        stream << kLabelFormatTag << qint32(formatter_->GetStyle()) << qint32(formatter_->GetExponentCase())
               << qint32(formatter_->GetDecimalDigits()) << qint32(formatter_->GetExponentDigits());
    }
    if (ids.contains(TemplateItem::kLabelFont)) {
        // Uses Qt's own font streaming, whose layout depends on the version set on the stream.
        stream << kLabelFontTag << formatter_->GetFont();
    }
}
