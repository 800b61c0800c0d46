/*
 * Chooses an axis's limits, major step and first tick, and turns them into positions for tick
 * marks and labels. The tick setters store their choices in data_ and finish by measuring the
 * first label again, because the title's placement depends on its size. The two Compute methods
 * change nothing: they walk up from the first tick, which may lie below the minimum, and keep what
 * falls in the drawing window. Positions are fractions of the axis, 0 at the minimum and 1 at the
 * maximum, counted in decades when it is logarithmic.
 */
#include "plot/axis.h"

#include "engine/state/numeric_helpers.h"
#include "plot/graph_layer.h"
#include "plot/graph_widget.h"
#include "plot/missing_value.h"
#include "plot/plot_message.h"
#include "plot/tick_label_formatter.h"
#include "plot/tick_values.h"

#include <QFontMetrics>

#include <cmath>

namespace {

// Tick and label fractions outside this window are not drawn.
constexpr double kWindowLow = -0.001;
constexpr double kWindowHigh = 1.001;
// A logarithmic axis spanning less than this factor labels 1, 2, ..., 9
// times each decade.
constexpr double kDenseLogRatio = 12.0;
// Minor ticks per decade of a logarithmic axis.
constexpr int kLogMinorTicks = 8;
// A user step must give this many major intervals.
constexpr double kFewestIntervals = 2;
constexpr double kMostIntervals = 10;
// Values closer than this (relative) are one and the same minimum.
constexpr double kSameValueTolerance = 1e-6;

bool InWindow(double fraction)
{
    return fraction >= kWindowLow && fraction <= kWindowHigh;
}

// Whether a logarithmic axis from min to max labels 1, 2, ..., 9 times each
// decade: when it spans less than kDenseLogRatio, or when fewer than two
// powers of ten lie on it (2.6e15 to 3.9e16 would otherwise show the one
// label 1e+16).
bool LabelsEveryDigit(double min, double max)
{
    if (max / min < kDenseLogRatio) {
        return true;
    }
    // Powers of ten this close to a limit count as on the axis.
    constexpr double kDecadeSlack = 1e-9;
    const double lowest = std::ceil(std::log10(min) - kDecadeSlack);
    const double highest = std::floor(std::log10(max) + kDecadeSlack);
    return highest - lowest < 1.0;
}

// A usable logarithmic limit: positive and not the missing-value mark.
bool IsPositiveValue(double v)
{
    return v > 0 && v < kMissingValue;
}

// "X", "Y" or "Z", followed by the reason a logarithmic scale is refused.
QString LogRefusal(int axisIndex, const char* reason)
{
    const char* const names[] = {"X", "Y", "Z"};
    return QString::fromLatin1(names[axisIndex == 0 || axisIndex == 1 ? axisIndex : 2]) + QLatin1String(reason);
}

}  // namespace

// Type 1 asks for a logarithmic scale; other values are stored as 0, linear. A request the data
// cannot meet also ends as linear, and the result is true either way, so the scale in force has to
// be read from data_.
bool VAxis::SetScaleType(int type, bool showMessages)
{
    const double dataMin = layer_->GetDataMin().Component(axisIndex_);
    const double dataMax = layer_->GetDataMax().Component(axisIndex_);
    double min = data_.GetMin();
    double max = data_.GetMax();
    if (type == 1) {
        if (dataMax <= 0 && widget_->HasPlotsInLayers()) {
            if (showMessages) {
                ShowPlotMessage(LogRefusal(axisIndex_, " axis maximum data <= 0.0.  Cannot plot on log scale."), widget_);
            }
            type = 0;
        }
        if (dataMin <= 0 && IsContourLayer()) {
            if (showMessages) {
                ShowPlotMessage(LogRefusal(axisIndex_, " axis minimum data <= 0.0.  Cannot plot on log scale."), widget_);
            }
            type = 0;
        }
    }
    if (type == 1) {
        // Line layers get a margin of a factor 2 at each end taken from the data: positive data
        // from 3 to 400 gives 1.5 to 800.
        const double lineFactor = IsLineLayer() ? 2.0 : 1.0;
        const double minPositive = layer_->GetDataMinPositive().Component(axisIndex_);
        min = data_.IsMinFixed() && data_.GetFixedMin() > 0 ? data_.GetFixedMin() : minPositive / lineFactor;
        max = data_.IsMaxFixed() && data_.GetFixedMax() > 0 ? data_.GetFixedMax() : dataMax * lineFactor;
        // No positive data: a degenerate range, which autoscaling turns
        // into one decade.
        if (!IsPositiveValue(min) || !IsPositiveValue(max)) {
            min = 0.0;
            max = 0.0;
        }
    } else {
        type = 0;
        min = data_.IsMinFixed() ? min : dataMin;
        max = data_.IsMaxFixed() ? max : dataMax;
    }
    data_.SetScaleType(type);
    data_.SetMin(min);
    data_.SetMax(max);
    RearmCrowdedWarning();
    return true;
}

void VAxis::FollowDataScale()
{
    // An axis shown linear only because its data ruled out the logarithmic scale still counts as
    // logarithmic here. It tries that scale again, and the mark is set once more if the data
    // refuse it, so a later call can retry.
    const bool logarithmic = data_.IsLogarithmic() || data_.IsLinearForTheData();
    SetScaleType(logarithmic ? 1 : 0, false);
    if (logarithmic && !data_.IsLogarithmic())
        data_.SetLinearForTheData();
}

void VAxis::SetDefaultTicks()
{
    layer_->AutoScaleAxis(this);
    if (data_.IsLogarithmic()) {
        LogAutoTicks(data_.GetMin(), data_.GetMax());
    } else {
        LinearAutoTicks(data_.GetMin(), data_.GetMax());
    }
    UpdateTickLabels();
}

void VAxis::LinearAutoTicks(double min, double max)
{
    if (data_.GetLogMinorTicks() == kLogMinorTicks) {
        data_.SetLogMinorTicks(0);
    }
    const double span = max - min;
    // Written as a negation so that a NaN span is refused too; the step, limits and first tick
    // then stay as they were.
    if (!(span > 0) || !std::isfinite(span)) {
        return;
    }
    const double decade = std::floor(std::log10(span));
    const double mantissa = std::pow(10.0, std::log10(span) - decade);
    const double power = std::pow(10.0, decade);
    // Gives 2 to 5 intervals over the span. For 37 the decade is 1 and the mantissa 3.7, so the
    // step is 10; for 15 the mantissa is 1.5 and the step 5; for 70 it is 7 and the step 20.
    const double step = mantissa <= 2 ? 0.5 * power : mantissa <= 5 ? power : 2.0 * power;
    data_.SetMajorTickSpacing(step);
    if (IsLineLayer()) {
        if (!data_.IsMinFixed()) {
            min -= step / 2;
        }
        if (!data_.IsMaxFixed()) {
            max += step / 2;
        }
    }
    data_.SetMin(min);
    data_.SetMax(max);
    // With limits 0 to 37 widened to -5 and 42, the first tick is -10, below the minimum; the
    // drawing window drops it.
    data_.SetFirstTick(std::floor(min / step) * step);
}

// Major ticks stand one decade apart, so the maximum has no part in the choice. A minimum of 30
// starts them at 10, while a minimum that is not positive leaves the first tick unchanged.
void VAxis::LogAutoTicks(double min, double)
{
    data_.SetMajorTickSpacing(1.0);
    data_.SetLogMinorTicks(kLogMinorTicks);
    if (IsPositiveValue(min)) {
        data_.SetFirstTick(std::pow(10.0, std::floor(std::log10(min))));
    }
}

bool VAxis::StepFitsRange(double span, double step) const
{
    const double intervals = std::trunc(span / step);
    return intervals >= kFewestIntervals && intervals <= kMostIntervals;
}

void VAxis::SetMajorTickSpacing(double step)
{
    if (!IsUsableStep(step)) {
        SetDefaultTicks();
        return;
    }
    data_.SetRequestedTickSpacing(step);
    if (!StepFitsRange(data_.GetMax() - data_.GetMin(), step)) {
        SetDefaultTicks();
        return;
    }
    data_.SetMajorTickSpacing(step);
    if (!data_.IsLogarithmic() && IsLineLayer()) {
        if (!data_.IsMinFixed()) {
            data_.SetMin(data_.GetMin() - step / 2);
        }
        if (!data_.IsMaxFixed()) {
            data_.SetMax(data_.GetMax() + step / 2);
        }
    }
    AlignFirstTick();
}

// Takes the step as it is, with neither the range test nor the widening of SetMajorTickSpacing; an
// unusable step still falls back to the default ticks.
void VAxis::SetTickStep(double step)
{
    if (!IsUsableStep(step)) {
        SetDefaultTicks();
        return;
    }
    data_.SetMajorTickSpacing(step);
    AlignFirstTick();
}

void VAxis::AlignFirstTick()
{
    const double min = data_.GetMin();
    if (data_.IsLogarithmic()) {
        if (IsPositiveValue(min)) {
            data_.SetFirstTick(std::pow(10.0, std::floor(std::log10(min))));
        }
    } else {
        const double step = data_.GetMajorTickSpacing();
        // floor, not truncation, keeps the tick at or below a negative minimum: -7 with step 5
        // gives -10, and the minor ticks between -7 and -5 hang on that one.
        data_.SetFirstTick(std::floor(min / step) * step);
    }
    UpdateTickLabels();
}

void VAxis::SetAxisMinimum(double value)
{
    if (!std::isfinite(value) || AreRelativelyEqual(value, data_.GetMin(), kSameValueTolerance)) {
        return;
    }
    data_.SetMin(value);
    if (!data_.IsLogarithmic() && !StepFitsRange(data_.GetMax() - value, data_.GetMajorTickSpacing())) {
        SetDefaultTicks();
    }
    AlignFirstTick();
    layer_->ClearZoomHistory();
    RearmCrowdedWarning();
}

void VAxis::SetAxisMaximum(double value)
{
    if (!std::isfinite(value) || AreRelativelyEqual(value, data_.GetMax(), kSameValueTolerance)) {
        return;
    }
    data_.SetMax(value);
    if (!data_.IsLogarithmic() && !StepFitsRange(value - data_.GetMin(), data_.GetMajorTickSpacing())) {
        SetDefaultTicks();
    }
    // The first tick depends on the minimum and the step alone, so unlike SetAxisMinimum this
    // needs no new alignment.
    UpdateTickLabels();
    layer_->ClearZoomHistory();
    RearmCrowdedWarning();
}

QStringList VAxis::CurrentTickLabels() const
{
    const double max = data_.GetMax();
    const bool linear = !data_.IsLogarithmic();
    const bool dense = !linear && LabelsEveryDigit(data_.GetMin(), max);
    return formatter_->Format(data_.GetFirstTick(), max, data_.GetMajorTickSpacing(), linear, dense);
}

void VAxis::UpdateTickLabels()
{
    const QStringList labels = CurrentTickLabels();
    QRect rect = QFontMetrics(formatter_->GetFont()).boundingRect(labels.value(0));
    if (rect.width() < kNarrowestLabel) {
        rect.setWidth(kNarrowestLabel);
    }
    firstLabelRect_ = rect;
}

double VAxis::FractionOf(double v) const
{
    const double min = data_.GetMin();
    const double max = data_.GetMax();
    if (data_.IsLogarithmic()) {
        // On 10 to 1000 the value 100 gives (2 - 1) / (3 - 1) = 0.5. The limits must differ and be
        // positive here.
        return (std::log10(v) - std::log10(min)) / (std::log10(max) - std::log10(min));
    }
    return (v - min) / (max - min);
}

QList<VAxis::TickMark> VAxis::ComputeTickMarks() const
{
    const bool logarithmic = data_.IsLogarithmic();
    const double min = data_.GetMin();
    const double max = data_.GetMax();
    const double step = data_.GetMajorTickSpacing();
    const double span = logarithmic ? std::log10(max) - std::log10(min) : max - min;
    const int minorCount = logarithmic ? kLogMinorTicks : data_.GetNumMinorTicks();
    // With a logarithmic step of 1 this is (10 - 1) / 9 = 1, so the minor ticks after v stand at
    // 2v, 3v, ..., 9v. On a linear axis a step of 10 with 4 minor ticks gives 2.
    const double minorStep = logarithmic ? (10.0 * step - 1.0) / 9.0 : step / (minorCount + 1);
    const TickSpacing spacing = logarithmic ? TickSpacing::Decades : TickSpacing::Linear;

    QList<TickMark> marks;
    // Counts major and minor values, drawn or not, so that a tiny step cannot keep the loops
    // running beyond kMaxTickValues.
    int computed = 0;
    for (double v : TickValues(data_.GetFirstTick(), max, step, spacing)) {
        if (computed++ >= kMaxTickValues) {
            break;
        }
        const double f = FractionOf(v);
        if (InWindow(f)) {
            marks.append({f, true});
        }
        // Runs even when the major tick itself is outside the window: a first tick of 10 under a
        // minimum of 30 still supplies the marks 30 to 90.
        for (int i = 1; i <= minorCount && computed < kMaxTickValues; ++i, ++computed) {
            const double fi = logarithmic ? (std::log10(v * (1.0 + i * minorStep)) - std::log10(min)) / span
                                          : f + i * minorStep / span;
            if (InWindow(fi)) {
                marks.append({fi, false});
            }
        }
    }
    return marks;
}

int VAxis::LabelSkip() const
{
    const double min = data_.GetMin();
    const double max = data_.GetMax();
    if (!data_.IsLogarithmic() || LabelsEveryDigit(min, max)) {
        return 1;
    }
    // 12 decades give 2.2, so each second power of ten is labelled; fewer than 10 decades give 1.
    const double skip = std::trunc((std::log10(max) - std::log10(min)) * 0.1 + 1.0);
    // The range is tested before the cast because converting NaN or a value too large for int is
    // undefined.
    return skip >= 1 && skip <= kMaxTickValues ? int(skip) : 1;
}

QList<VAxis::PlacedLabel> VAxis::ComputeLabelPlacements() const
{
    const double max = data_.GetMax();
    const bool linear = !data_.IsLogarithmic();
    // Must agree with the test in CurrentTickLabels: labels and values are paired by index.
    const bool dense = !linear && LabelsEveryDigit(data_.GetMin(), max);
    const QStringList labels = CurrentTickLabels();
    const QList<double> values =
        TickValues(data_.GetFirstTick(), max, data_.GetMajorTickSpacing(), TickSpacingOf(linear, dense));
    const int skip = LabelSkip();

    QList<PlacedLabel> placed;
    for (int i = 0; i < labels.size() && i < values.size(); ++i) {
        if (!linear && i % skip != 0) {
            continue;
        }
        const double f = FractionOf(values[i]);
        if (InWindow(f)) {
            placed.append({labels[i], f});
        }
    }
    return placed;
}
