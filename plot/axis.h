#pragma once

// An axis of a 2-D graph layer: its range and scale, its ticks and tick
// labels, and their drawing into the layer's normalised square.
//
// Position codes come in groups of seven: 0 to 6 belong to an x axis, 7 to
// 13 to a y axis, 14 to 20 to a z axis; the 2-D codes are x 0 bottom, 1 top,
// 4 both and y 7 left, 8 right, 11 both. The axis index (0 x, 1 y, 2 z)
// follows from the group.
//
// Normalised coordinates: the layer's square runs from -0.5 to 0.5 along
// each axis; a value v lies at the fraction f = (v - min) / (max - min) of
// the axis (logarithms of v, min and max on a logarithmic axis), at f - 0.5.
// Ticks and labels are drawn only for -0.001 <= f <= 1.001.
//
// The range comes from the layer's data (SetScaleType, SetDefaultTicks),
// from fixed values (the settings' fixed flags) or from a zoom. Tick rules:
// automatic (2 to 5 intervals of 1, 2 or 5 times a power of ten on a linear
// axis, decades on a logarithmic one) or a user step giving 2 to 10
// intervals. Steps that are not positive and finite are refused in favour
// of the automatic rule.
//
// Settings a template gives are checked before use: out-of-range codes,
// types and styles keep the defaults; a fixed range must be finite and
// increasing.

#include "plot/axis_data.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QRect>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <memory>

class AxisPreferences;
class QDataStream;
class TickLabelFormatter;
class VGLGraphWidget;
class VGraphLayer;
class VGraphTextBox;
class VPTemplate;

class VAxis {
public:
    // A tick along the axis, at fraction f of its length.
    struct TickMark {
        double fraction;
        bool major;
    };
    // A tick label along the axis.
    struct PlacedLabel {
        QString text;
        double fraction;
    };

    // Defaults from the axis preferences of the layer's plot preferences.
    VAxis(VGraphLayer* layer, VGLGraphWidget* widget, int position);
    // Defaults from the given preferences (the built-in ones when null).
    VAxis(VGraphLayer* layer, VGLGraphWidget* widget, int position, const AxisPreferences* preferences);
    virtual ~VAxis();

    VAxis(const VAxis&) = delete;
    VAxis& operator=(const VAxis&) = delete;

    // ---- Drawing (GL context current; the layer's projection loaded)
    // The axis line; a selected axis in the palette's highlight colour, two
    // pixels wider.
    virtual void DrawAxisLine(bool selected);
    virtual void DrawTicks();
    // scaleX and scaleY: the widget's width and height in normalised units.
    virtual void DrawTickLabels(double scaleX, double scaleY);
    // One label: position along the axis and line across it, normalised.
    virtual void DrawTickLabel(const QString& text, double position, double scaleX, double scaleY, double line);

    virtual void ClearZoomHistory();
    // Recomputes the labels and the first label's rectangle.
    virtual void UpdateTickLabels();
    // Takes the title offset from a dragged title (placement in percent of
    // the widget, y up); widget size in pixels.
    virtual void PlaceTitle(VGraphTextBox* title, int width, int height);

    // ---- Template blocks: written only for the setting ids listed.
    virtual void WriteAxisSettings(QDataStream& stream, const QList<int>& ids, int layerNumber) const;
    virtual void WriteTickSettings(QDataStream& stream, const QList<int>& ids, int layerNumber) const;
    virtual void WriteTickLabelSettings(QDataStream& stream, const QList<int>& ids, int layerNumber) const;

    // ---- Range and ticks
    // 0 linear, 1 logarithmic. A logarithmic scale is refused (and the
    // axis made linear) when the data have no positive maximum, or on
    // contour layers no positive minimum; showMessages says why. Sets the
    // range, not the ticks. Returns true.
    bool SetScaleType(int type, bool showMessages);
    // The scale after the data changed: a logarithmic axis, or one the data
    // made linear before, is logarithmic where the data allow it and linear
    // for the data where they do not, without a message; a linear one stays.
    void FollowDataScale();
    void SetAxisMinimum(double value);
    void SetAxisMaximum(double value);
    // The step with no interval check.
    void SetTickStep(double step);
    // The step when it gives 2 to 10 intervals, else automatic ticks; the
    // request is remembered either way.
    void SetMajorTickSpacing(double step);
    void AlignFirstTick();
    void SetDefaultTicks();
    void LinearAutoTicks(double min, double max);
    void LogAutoTicks(double min, double max);

    // ---- What the drawing shows
    // The labels of the current ticks, first tick first.
    QStringList CurrentTickLabels() const;
    QList<TickMark> ComputeTickMarks() const;
    // The labels inside the drawing window, after the logarithmic skip.
    QList<PlacedLabel> ComputeLabelPlacements() const;
    // 1, or n when only every n-th decade of a long logarithmic axis is labelled.
    int LabelSkip() const;
    // Normalised line across the axis on which the labels stand.
    double TickLabelLine(const QString& firstLabel, double scaleX, double scaleY) const;
    // Alignment code a printed label carries: 0 bottom, 1 top, 7 left, 8 right.
    int LabelAlignmentCode() const;
    // Pixels from the axis line out to the far side of its tick labels, in
    // a widget of that size: the ticks reaching outside, then the gap and
    // the deepest label drawn (x axes) or the widest (y axes); only the
    // ticks when no labels are drawn, nothing when the axis is hidden.
    double LabelBandPixels(int width, int height) const;
    // The rectangles the tick labels' glyphs cover, in widget pixels (y
    // down), for the widget at its current size; none when no labels are
    // drawn.
    QList<QRectF> TickLabelRects() const;
    // Pixels an automatically placed y title keeps from the tick labels.
    static constexpr double kYTitleGap = 4.0;

    // ---- Fields
    // 0 x, 1 y, 2 z: the group of a position code (-1 for a negative code).
    static int AxisIndexOf(int code);
    int GetPosition() const { return position_; }
    // Stores a code of the axis's group; moving a title's axis to the other
    // side puts the title back to automatic placement.
    void SetPosition(int code);
    int GetAxisIndex() const { return axisIndex_; }
    AxisData& GetAxisData() { return data_; }
    const AxisData& GetAxisData() const { return data_; }
    // Shares the other's settings block.
    void SetAxisData(const AxisData& other);
    TickLabelFormatter* GetFormatter() const { return formatter_.get(); }
    void SetTickLabelFont(const QFont& font);
    // The tick-label font of the layer's axis preferences.
    void ResetTickLabelFont();

    VGraphLayer* GetLayer() const { return layer_; }
    VGLGraphWidget* GetWidget() const { return widget_; }
    QColor GetColor() const { return color_; }
    void SetColor(const QColor& color) { color_ = color; }
    float GetLineWidth() const { return lineWidth_; }
    void SetLineWidth(float width) { lineWidth_ = width; }
    bool IsAxisShown() const { return axisShown_; }
    void SetAxisShown(bool shown) { axisShown_ = shown; }
    bool AreTicksShown() const { return ticksShown_; }
    void SetTicksShown(bool shown) { ticksShown_ = shown; }
    bool AreLabelsShown() const { return labelsShown_; }
    void SetLabelsShown(bool shown) { labelsShown_ = shown; }
    // Pixels; at least 10 wide.
    QRect GetFirstLabelRect() const { return firstLabelRect_; }
    // Pixel distance of a placed title from the labels; -2 until placed.
    int GetTitleOffset() const { return titleOffset_; }
    void SetTitleOffset(int offset) { titleOffset_ = offset; }

protected:
    // A label's width (at least 10) and height in pixels.
    QSizeF LabelSize(const QString& text) const;

private:
    // A label is drawn and measured at least this wide, in pixels.
    static constexpr int kNarrowestLabel = 10;

    void Init(const AxisPreferences& preferences);
    void ApplyTemplate(VPTemplate& graphTemplate);
    void ApplyTemplateRange(double min, double max);
    static bool IsUsableStep(double step);
    static bool IsScaleType(int type) { return type == 0 || type == 1; }
    static bool IsTickType(int type) { return type >= 0 && type <= 2; }
    bool IsLineLayer() const;
    bool IsContourLayer() const;
    // Fraction of the axis at which the value lies.
    double FractionOf(double v) const;
    // Automatic ticks unless the step gives 2 to 10 intervals over span.
    bool StepFitsRange(double span, double step) const;
    void RearmCrowdedWarning() const;

    VGLGraphWidget* widget_;
    VGraphLayer* layer_;
    QColor color_ = Qt::black;
    float lineWidth_ = 1.0f;
    int axisIndex_;
    AxisData data_;
    std::unique_ptr<TickLabelFormatter> formatter_;
    int position_;
    bool axisShown_ = true;
    bool ticksShown_ = true;
    bool labelsShown_ = true;
    QRect firstLabelRect_;
    int titleOffset_ = -2;
};
