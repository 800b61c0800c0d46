#pragma once

// Checks that the texts around a graph (its text boxes, its layers' boxes
// and its axes' tick labels) stand clear of the plotted area, of each other
// and of the graph's edges.

#include "plot/axis.h"
#include "plot/graph_layer.h"
#include "plot/graph_text_box.h"
#include "plot/graph_widget.h"

#include <QList>
#include <QRectF>
#include <QString>

#include <gtest/gtest.h>

#include <string>

namespace didevod::test {

inline std::string DescribeRect(const QRectF& r)
{
    return QStringLiteral("(%1, %2) %3 x %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

// A text of the graph: what it is and where it is drawn (graph pixels).
struct PlacedText {
    std::string what;
    QRectF rect;
};

// Every text of the graph that is shown.
inline QList<PlacedText> ShownTexts(const VGLGraphWidget& graph)
{
    QList<PlacedText> texts;
    QList<VGraphTextBox*> boxes = graph.GetTextBoxes();
    for (const VGraphLayer* layer : graph.GetLayers())
        boxes += layer->GetTextBoxes();
    for (const VGraphTextBox* box : boxes) {
        if (box->isVisibleTo(&graph))
            texts.append({"box of kind " + std::to_string(box->GetKind()), QRectF(box->geometry())});
    }
    for (const VGraphLayer* layer : graph.GetLayers()) {
        for (int index = 0; index < 2; ++index) {
            const VAxis* axis = layer->GetAxis(index);
            for (const QRectF& label : axis ? axis->TickLabelRects() : QList<QRectF>())
                texts.append({"tick label of axis " + std::to_string(index), label});
        }
    }
    return texts;
}

// The graph area of the first layer in graph pixels (y down).
inline QRectF GraphAreaOf(const VGLGraphWidget& graph)
{
    const VVector3D offset = graph.GetGraphOffset();
    const VVector3D size = graph.GetGraphSize();
    const double w = graph.width() / 100.0;
    const double h = graph.height() / 100.0;
    return QRectF(offset.x() * w, graph.height() - (offset.y() + size.y()) * h, size.x() * w, size.y() * h);
}

// No text over the area, over another text, or beyond the graph's edges;
// and as many texts shown as expected.
inline void ExpectTextsClearOfDataAndEachOther(const VGLGraphWidget& graph, int expectedTexts)
{
    const QRectF area = GraphAreaOf(graph);
    const QList<PlacedText> texts = ShownTexts(graph);
    EXPECT_EQ(texts.size(), expectedTexts);
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const PlacedText& text = texts[i];
        EXPECT_TRUE(QRectF(graph.rect()).contains(text.rect)) << text.what << " at " << DescribeRect(text.rect);
        EXPECT_FALSE(text.rect.intersects(area))
            << text.what << " at " << DescribeRect(text.rect) << " covers the area " << DescribeRect(area);
        for (qsizetype j = i + 1; j < texts.size(); ++j) {
            EXPECT_FALSE(text.rect.intersects(texts[j].rect))
                << text.what << " at " << DescribeRect(text.rect) << " and " << texts[j].what << " at "
                << DescribeRect(texts[j].rect);
        }
    }
}

}  // namespace didevod::test
