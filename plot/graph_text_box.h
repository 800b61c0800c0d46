#pragma once

// A text box of a graph or of one of its layers: a child label of the graph
// widget that carries rich-text lines, places itself by its kind, and can be
// dragged, resized and edited with the mouse. Kinds: 0 x-axis title, 1
// y-axis title, 2 z-axis title, 3 graph title, 4 line-plot legend, 5
// contour legend, 6 free text. Titles, legends and axis titles belong to
// their owner (the graph or the layer), which deletes them.
//
// Placement: the box centre in percent of the graph widget, x from the left
// and y up from the bottom; a stored placement is in whole percents, and
// (-1, -1) asks for automatic
// placement by kind: x titles centred under (or over) their axis beside its
// tick labels, y titles beside theirs, the graph title top centre, free text
// at 30 % across and 90 % up, legends at the layer's legend offset from the
// top right corner of its axes box. An axis title keeps its distance from
// its axis through the axis's title offset; a legend follows the layer's
// legend offset. Placements are held within the widget (0 to 100 %).
//
// Lines are rich text, drawn one under the other a font height apart. They
// are laid out without loading anything they name (rich_text.h).

#include <QFont>
#include <QLabel>
#include <QList>
#include <QPair>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QStringList>

class QDataStream;
class QPainter;
class QPixmap;
class VGLGraphWidget;
class VGraphLayer;

class VGraphTextBox : public QLabel {
    Q_OBJECT

public:
    enum Kind { XAxisTitle = 0, YAxisTitle = 1, ZAxisTitle = 2, GraphTitle = 3, LineLegend = 4, ContourLegend = 5,
                FreeText = 6 };
    // What the mouse is doing to the box.
    enum MouseMode { MouseNone = 0, MouseMove = 1, MouseResizeBoth = 2, MouseResizeHeight = 3,
                     MouseResizeWidth = 4 };

    // parent is the graph widget; layer is null for the graph's own boxes.
    VGraphTextBox(VGraphLayer* layer, QWidget* parent, const char* name = nullptr, Qt::WindowFlags flags = {});
    ~VGraphTextBox() override;

    int GetKind() const { return kind_; }
    void SetKind(int kind) { kind_ = kind; }
    VGraphLayer* GetLayer() const { return layer_; }
    VGLGraphWidget* GetGraph() const { return graph_; }
    bool IsLegend() const { return kind_ == LineLegend || kind_ == ContourLegend; }

    QStringList GetLines() const { return lines_; }
    void SetLines(const QStringList& lines) { lines_ = lines; }

    // The stored placement, (-1, -1) when automatic.
    QPoint GetPlacement() const { return placement_; }
    // Held within 0 to 100 %, a coordinate of -1 (automatic) kept.
    virtual void SetPlacement(const QPoint& placement);
    // Where the last Relayout put the centre, in whole percents (the stored
    // placement where it is one).
    QPoint GetLayoutPlacement() const { return layoutPlacement_; }

    // The frame is drawn only when set; a legend draws nothing when clear.
    bool IsBoxShown() const { return boxShown_; }
    void SetBoxShown(bool shown) { boxShown_ = shown; }
    // A framed box keeps its frame when deselected.
    bool IsFramed() const { return framed_; }
    void SetFramed(bool framed) { framed_ = framed; }
    bool IsUserResized() const { return userResized_; }
    void SetUserResized(bool resized) { userResized_ = resized; }
    bool IsSelected() const { return selected_; }
    virtual void SetSelected(bool selected) { selected_ = selected; }
    // Degrees clockwise: 0, 90, 180 or 270.
    double GetRotation() const { return rotation_; }
    void SetRotation(double rotation) { rotation_ = rotation; }
    // Output scales: 1 except while printing.
    double GetScaleX() const { return scaleX_; }
    double GetScaleY() const { return scaleY_; }
    void SetScales(double x, double y)
    {
        scaleX_ = x;
        scaleY_ = y;
    }
    // The contents rectangle as last laid out or resized.
    QRect GetBoxRect() const { return boxRect_; }
    void SetBoxRect(const QRect& rect) { boxRect_ = rect; }
    int GetMouseMode() const { return mouseMode_; }

    // Boxes a layer sizes to their text are this much wider than it.
    static constexpr double kBoxWidthFactor = 1.2;

    // The size of the lines: the widest plus 5 pixels by the sum of their
    // heights (5 x 0 without lines).
    virtual QRect GetTextRect() const;
    // Resizes the box around its text for the rotation, keeping its centre.
    virtual void ResizeKeepingCenter(int rotation);
    // Places the box for a graph widget of width x height pixels.
    virtual void Relayout(int width, int height);
    // Opens the editor as a double click at (0, 0) does.
    virtual void SimulateDoubleClick();

    // The lines joined with "<br>" go to the owner of a title (the layer's
    // axis title, the graph title), then the lines are that text split at
    // every "<br>", empty pieces dropped.
    virtual void ApplyText();
    // A line as the editor takes it: unchanged when it holds "<body style="
    // or "<span style=", else a document in the box font around it.
    virtual QString GetRichText(const QString& line) const;
    // ScalePointSizesInText on every line.
    virtual void ScalePointSizes(double factor);

    // ---- Printing: the box drawn through a painter whose viewport is the
    // whole graph's picture.
    virtual void DrawToPainter(QPainter* painter);
    virtual void DrawFrameToPainter(QPainter* painter);
    // The contents drawn into a white pixmap at scales (sx, sy).
    virtual void RenderPixmap(QPixmap* pixmap, double sx, double sy);

    // ---- Stream forms, each written after the caller's own tag.
    virtual void WriteFont(QDataStream& stream) const;
    // A QPoint: the layer's legend offset for legends, else the placement.
    virtual void WritePlacement(QDataStream& stream) const;
    // int32 count, then each line.
    virtual void WriteLines(QDataStream& stream) const;
    // int32 100, int8 kind, int8 visible, int8 framed, then scaleX, scaleY
    // and rotation as doubles: 31 bytes.
    virtual void WriteSettings(QDataStream& stream) const;

    // Tool tips of rectangles inside the box, served on a tool-tip event.
    void AddRectToolTip(const QRect& rect, const QString& text);
    void ClearRectToolTips();
    const QList<QPair<QRect, QString>>& GetRectToolTips() const { return rectToolTips_; }

    // A dragged box lands with its press point under the drop point (graph
    // pixels): its placement moves by the displacement, and an axis title
    // tells its axis, a legend its layer, where it now is.
    void MoveByDrop(const QPoint& dropPoint);
    // The box being dragged by the mouse, or null.
    static VGraphTextBox* DraggedBox();

protected:
    // The lines (a legend draws its rows); nothing for a box whose layer is
    // hidden or whose axis is switched off.
    virtual void drawContents(QPainter* painter);
    // The lines' drawing, for the box's own scales.
    void DrawLines(QPainter* painter);
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // Selects the box with the frame style of a selected box.
    void MarkSelected();
    // The x of the axes box's right side in a graph widget width pixels wide.
    double AxesRight(int width) const;

private:
    // The automatic or stored centre for the kind, in percent; false when
    // the kind is placed by nobody (z titles, boxes without their axis).
    bool ComputePlacement(int width, int height, QPointF* centre) const;
    bool PlaceAxisTitle(int width, int height, QPointF* centre) const;
    QPointF LegendCentre(int width, int height) const;
    void StartMoveDrag();
    void EndMouseAction();
    void ShowEdgeCursor(const QPoint& position);
    void EditText();

    VGLGraphWidget* graph_;
    VGraphLayer* layer_;
    QStringList lines_;
    bool boxShown_ = true;
    bool userResized_ = false;
    int kind_ = FreeText;
    QPoint pressPoint_;
    QPoint placement_{-1, -1};
    QPoint layoutPlacement_{-1, -1};
    QRect boxRect_{QPoint(-1, -1), QPoint(-3, -3)};
    int mouseMode_ = MouseNone;
    bool framed_ = false;
    double scaleX_ = 1.0;
    double scaleY_ = 1.0;
    double rotation_ = 0.0;
    bool selected_ = false;
    QList<QPair<QRect, QString>> rectToolTips_;
};
