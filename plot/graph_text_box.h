#pragma once

// A text box of a graph or of one of its layers: a child label of the graph
// widget that carries rich-text lines. Kinds: 0 x-axis title, 1 y-axis
// title, 2 z-axis title, 3 graph title, 4 line-plot legend, 5 contour
// legend, 6 free text.
//
// The placement is in graph pixels, (-1, -1) meaning automatic. Relayout
// places the box for a widget of the given size.

#include <QLabel>
#include <QPoint>
#include <QRect>
#include <QStringList>

class VGraphLayer;

class VGraphTextBox : public QLabel {
    Q_OBJECT

public:
    enum Kind { XAxisTitle = 0, YAxisTitle = 1, ZAxisTitle = 2, GraphTitle = 3, LineLegend = 4, ContourLegend = 5,
                FreeText = 6 };

    VGraphTextBox(VGraphLayer* layer, QWidget* parent, const char* name = nullptr, Qt::WindowFlags flags = {});
    ~VGraphTextBox() override;

    int GetKind() const { return kind_; }
    void SetKind(int kind) { kind_ = kind; }
    VGraphLayer* GetLayer() const { return layer_; }
    bool IsLegend() const { return kind_ == LineLegend || kind_ == ContourLegend; }

    QStringList GetLines() const { return lines_; }
    void SetLines(const QStringList& lines);

    QPoint GetPlacement() const { return placement_; }
    virtual void SetPlacement(const QPoint& placement);

    bool IsShown() const { return shown_; }
    // Keeps the flag and shows or hides the box.
    void SetShown(bool shown);
    // A framed box keeps its frame when deselected.
    bool IsFramed() const { return framed_; }
    void SetFramed(bool framed) { framed_ = framed; }
    bool IsUserResized() const { return userResized_; }
    void SetUserResized(bool resized) { userResized_ = resized; }
    bool IsSelected() const { return selected_; }
    virtual void SetSelected(bool selected);
    double GetRotation() const { return rotation_; }

    // The rectangle the lines take in the box's font.
    QRect GetTextRect() const;
    // Resizes the box to its text about its centre.
    virtual void ResizeKeepingCenter(int rotation);
    virtual void Relayout(int width, int height);

private:
    VGraphLayer* layer_;
    int kind_ = FreeText;
    QStringList lines_;
    QPoint placement_{-1, -1};
    bool shown_ = true;
    bool framed_ = false;
    bool userResized_ = false;
    bool selected_ = false;
    double rotation_ = 0.0;
};
