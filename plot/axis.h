#pragma once

// An axis of a graph layer: its position code, shown flags and settings.
//
// Position codes come in groups of seven: 0 to 6 belong to an x axis, 7 to
// 13 to a y axis, 14 to 20 to a z axis; the 2-D codes are x 0 bottom, 1 top,
// 4 both and y 7 left, 8 right, 11 both. The axis index (0 x, 1 y, 2 z)
// follows from the group.
//
// AxisData is the axis's settings block: the plotted range and the scale
// type. Copies share the block (linked axes share one); Detach gives a copy
// its own.

#include <QColor>

#include <memory>

class AxisPreferences;
class VGLGraphWidget;
class VGraphLayer;

class AxisData {
public:
    AxisData();

    double GetMin() const { return block_->min; }
    void SetMin(double value) { block_->min = value; }
    double GetMax() const { return block_->max; }
    void SetMax(double value) { block_->max = value; }
    // 0 linear, 1 logarithmic.
    int GetScaleType() const { return block_->scaleType; }
    void SetScaleType(int type) { block_->scaleType = type; }

    void Detach();
    bool SharesWith(const AxisData& other) const { return block_ == other.block_; }

private:
    struct Block {
        double min = 0.0;
        double max = 1.0;
        int scaleType = 0;
    };
    std::shared_ptr<Block> block_;
};

class VAxis {
public:
    // Defaults from the axis preferences of the layer's plot preferences.
    VAxis(VGraphLayer* layer, VGLGraphWidget* widget, int position);
    // Defaults from the given preferences.
    VAxis(VGraphLayer* layer, VGLGraphWidget* widget, int position, const AxisPreferences* preferences);
    virtual ~VAxis();

    VAxis(const VAxis&) = delete;
    VAxis& operator=(const VAxis&) = delete;

    virtual void ClearZoomHistory();

    int GetPosition() const { return position_; }
    void SetPosition(int code) { position_ = code; }
    int GetAxisIndex() const { return axisIndex_; }
    AxisData& GetAxisData() { return data_; }
    // Shares the other's settings block.
    void SetAxisData(const AxisData& other) { data_ = other; }

    VGraphLayer* GetLayer() const { return layer_; }
    VGLGraphWidget* GetWidget() const { return widget_; }
    QColor GetColor() const { return color_; }
    float GetLineWidth() const { return lineWidth_; }
    bool IsAxisShown() const { return axisShown_; }
    bool AreTicksShown() const { return ticksShown_; }
    bool AreLabelsShown() const { return labelsShown_; }

private:
    void Init(const AxisPreferences& preferences);

    VGLGraphWidget* widget_;
    VGraphLayer* layer_;
    QColor color_ = Qt::black;
    float lineWidth_ = 1.0f;
    int axisIndex_;
    AxisData data_;
    int position_;
    bool axisShown_ = true;
    bool ticksShown_ = true;
    bool labelsShown_ = true;
};
