#pragma once

// Replay of an OpenGL feedback buffer (GL_3D_COLOR: x, y, z, r, g, b, a per
// vertex, window coordinates with y up) onto a drawing surface, scaled from
// widget pixels to the printed page.
//
// Markers that the drawing code passes through the buffer say what follows:
// a pass-through of 1000 (line style), 2000 (point symbol) or 3000 (text),
// each followed by a pass-through of the print record's id; 4999 ends a
// text. A text marker is followed by the point that anchors the text
// unless clipping removed it.
//
// The buffer is read only within the count: a token whose values would run
// past it ends the replay. A marker whose record is missing is skipped.
// Unknown tokens and pass-through values are reported with the debug
// message "Unrecognized token." and passed over. Points before any point
// marker are squares (kind 1) one unit (the mean scale) across.

#include <QColor>
#include <QFont>
#include <QHash>
#include <QPen>
#include <QPoint>
#include <QPolygon>
#include <QString>

class QPainter;

struct LinePrintData {
    int id = 0;
    float width = 1.0f;
    int flag = 0;
    int penStyle = Qt::SolidLine;
};

struct PointPrintData {
    int id = 0;
    int kind = 0;
    int size = 1;
};

struct TextPrintData {
    int id = 0;
    QString text;
    QFont font;
    bool flag = false;
    int a = 0;
    int b = 0;
};

// The print records by id; the printer that collects them owns them.
struct FeedbackRecords {
    QHash<int, LinePrintData> lines;
    QHash<int, PointPrintData> points;
    QHash<int, TextPrintData> texts;
};

// Printed size over widget size (x, y); screen over printer vertical
// resolution times scaleY for fonts; the printer's horizontal resolution
// (dots per inch); the printed height, where window y = 0 lies.
struct ReplayPage {
    double scaleX = 1.0;
    double scaleY = 1.0;
    double fontScale = 1.0;
    int printerDpiX = 0;
    double height = 0.0;
};

// The page pixel of a point in window pixels (y up), as lines are printed.
QPoint RoundedPagePixel(const ReplayPage& page, double windowX, double windowY);
// The printed width, in page pixels, of a line `width` window pixels wide.
int PrintedLineWidth(const ReplayPage& page, float width);
// The printed size, in page pixels, of a symbol `size` window pixels wide.
double PrintedSymbolSize(const ReplayPage& page, double size);
// The width of the outline of the outlined symbol kinds, in page pixels.
inline constexpr int kPrintedOutlineWidth = 4;

// Which token kinds are drawn.
struct ReplaySwitches {
    bool lines = true;
    bool points = true;
    bool polygons = true;
    bool text = true;
};

// What the replay draws on, in page pixels (y down).
class FeedbackSurface {
public:
    virtual ~FeedbackSurface() = default;
    virtual QPen GetPen() const = 0;
    virtual void SetPen(const QPen& pen) = 0;
    virtual void SetFont(const QFont& font) = 0;
    virtual void DrawLine(const QPoint& from, const QPoint& to) = 0;
    // Filled in the colour, without outline.
    virtual void FillPolygon(const QPolygon& polygon, const QColor& color) = 0;
    // A point symbol of the kind (0 to 9; others draw nothing), size pixels.
    virtual void DrawSymbol(int kind, int size, const QPointF& centre, const QColor& color) = 0;
    // The text with its baseline starting at the point, in the pen's colour.
    virtual void DrawText(const QPoint& baseline, const QString& text) = 0;
};

// The product surface: a painter, usually on a printer.
class PainterFeedbackSurface : public FeedbackSurface {
public:
    explicit PainterFeedbackSurface(QPainter& painter) : painter_(painter) {}
    QPen GetPen() const override;
    void SetPen(const QPen& pen) override;
    void SetFont(const QFont& font) override;
    void DrawLine(const QPoint& from, const QPoint& to) override;
    void FillPolygon(const QPolygon& polygon, const QColor& color) override;
    void DrawSymbol(int kind, int size, const QPointF& centre, const QColor& color) override;
    void DrawText(const QPoint& baseline, const QString& text) override;

private:
    QPainter& painter_;
};

// Replays the first count floats of buffer; nothing for a count of 0 or less.
void ReplayFeedback(const float* buffer, int count, const FeedbackRecords& records, const ReplayPage& page,
                    const ReplaySwitches& switches, FeedbackSurface& surface);
