#pragma once

// The legend of a line-plot layer: one row per line plot whose legend flag
// is set, each a short sample of the plot's line (and symbol) followed by
// the plot's name as rich text. A double click opens the legend editor, in
// which the user renames plots and chooses which of them the legend lists.

#include "plot/graph_text_box.h"

#include <QFont>
#include <QHash>
#include <QList>

class VPlotData;
struct TextEditStruct1;

class Legend : public VGraphTextBox {
    Q_OBJECT

public:
    Legend(VGraphLayer* layer, QWidget* parent, const char* name = nullptr, Qt::WindowFlags flags = {});

    // Unchanged once the user resized the box; else the sample, margin and
    // widest name by one font height per counted row and one more.
    QRect GetTextRect() const override;
    // One symbol centred on (x, y): kinds 0 to 3 filled in the painter's
    // brush colour without outline, others outlined with a hairline of the
    // painter's pen colour; kinds outside 0 to 9 as a circle.
    virtual void DrawSampleQt(double x, double y, QPainter* painter, int size, int symbolKind) const;
    // One editor entry per line plot of the layer, whatever its flags.
    void MakeEditorEntries(QList<TextEditStruct1>& entries) const;

    int GetMargin() const { return margin_; }
    int GetSampleLength() const { return sampleLength_; }

protected:
    void drawContents(QPainter* painter) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    // The layer's line plots in the layer's order.
    QList<VPlotData*> LinePlots() const;
    void DrawSample(QPainter* painter, const VPlotData& plot, double y, double scale) const;
    void EditLegend();
    // The width of a plot's name as the legend lays it out. Kept per name
    // and font: laying out rich text is costly, and the box is measured
    // again whenever a plot is shown or hidden.
    double NameWidth(const QString& name) const;

    mutable QHash<QString, double> nameWidths_;
    mutable QFont nameWidthsFont_;
    int margin_ = 2;
    int sampleLength_ = 40;
};
