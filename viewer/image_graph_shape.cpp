/*
 * Fits a graph's axes box to the width-to-height ratio of its axis ranges. ImageShapeKeeper
 * remembers the box it finds when built, and Fit shrinks one side of that box at construction, on
 * each change of axis data and on each resize. Starting from the remembered box, not the current
 * one, keeps repeated fits from shrinking it step by step. The graph therefore needs its full box
 * and its active layer before KeepImageShape is called.
 */
#include "viewer/image_graph_shape.h"

#include "plot/axis.h"
#include "plot/detector_image_layout.h"
#include "plot/graph_layer.h"
#include "plot/graph_widget.h"

#include <QEvent>

#include <cmath>

namespace {

// Changes of the box below this share of the widget (percent) are left
// alone, so that fitting the box never feeds on itself.
constexpr double kLeastChangePercent = 0.2;

// A vector of its own: the graph's vectors are shared handles.
VVector3D Copied(const VVector3D& v)
{
    return VVector3D(v.x(), v.y(), v.z());
}

class ImageShapeKeeper : public QObject {
public:
    explicit ImageShapeKeeper(VGLGraphWidget* graph)
        : QObject(graph), graph_(graph), largestOffset_(Copied(graph->GetGraphOffset())),
          largestSize_(Copied(graph->GetGraphSize()))
    {
        graph->installEventFilter(this);
        connect(graph->GetActiveLayer(), &VGraphLayer::AxisDataChanged, this, &ImageShapeKeeper::Fit);
        Fit();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == graph_ && event->type() == QEvent::Resize)
            Fit();
        // False lets the graph handle the event itself too.
        return false;
    }

private:
    double RangeOf(int axis) const
    {
        const VAxis* a = graph_->GetActiveLayer()->GetAxis(axis);
        return a == nullptr ? 0.0 : a->GetAxisData().GetMax() - a->GetAxisData().GetMin();
    }

    void Fit()
    {
        const double widgetWidth = graph_->width();
        const double widgetHeight = graph_->height();
        if (!(widgetWidth > 0.0) || !(widgetHeight > 0.0))
            return;
        const double image = DrawnAspectRatio(RangeOf(0), RangeOf(1));
        // Box sizes are percentages, so the ratio is taken in pixels. A box of 80 x 80 percent in
        // a 1000 x 500 widget has ratio 2: an image of ratio 1 gets half the width (400 x 400
        // pixels), one of ratio 4 half the height (800 x 200).
        const double largest = largestSize_.x() * widgetWidth / (largestSize_.y() * widgetHeight);
        const double widthShare = image < largest ? image / largest : 1.0;
        const double heightShare = image < largest ? 1.0 : largest / image;
        const VVector3D size(largestSize_.x() * widthShare, largestSize_.y() * heightShare, largestSize_.z());
        const VVector3D offset(largestOffset_.x(), largestOffset_.y() + (largestSize_.y() - size.y()) / 2,
                               largestOffset_.z());
        const VVector3D now = graph_->GetGraphSize();
        const VVector3D at = graph_->GetGraphOffset();
        if (std::abs(now.x() - size.x()) < kLeastChangePercent && std::abs(now.y() - size.y()) < kLeastChangePercent &&
            std::abs(at.y() - offset.y()) < kLeastChangePercent)
            return;
        graph_->SetGraphOffset(offset);
        graph_->SetGraphSize(size);
        graph_->update();
    }

    VGLGraphWidget* graph_;
    const VVector3D largestOffset_;
    const VVector3D largestSize_;
};

}  // namespace

void KeepImageShape(VGLGraphWidget* graph)
{
    // Not leaked: the graph is its QObject parent and deletes it.
    new ImageShapeKeeper(graph);
}
