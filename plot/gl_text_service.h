#pragma once

// Text in an OpenGL scene. A Qt OpenGL widget has no text call of its own:
// during the GL pass the drawing code (2-D and 3-D axes, anything else that
// labels the scene) hands its strings to this service, which remembers
// where they go, and once the pass is over the widget paints them with a
// QPainter on top of the GL picture.
//
// A string's baseline starts at the point it is given, in the GL colour that
// is current when it is given. What happens to it depends on the pass the
// service was told about (BeginPass):
//   render    queued, painted by Paint;
//   feedback  handed to the printer as a text marker (nothing without one),
//             with an id from the graph widgets' feedback text counter;
//   select    dropped: picking never sees text.
// Drawing calls need the GL context current; Paint does not.

#include "plot/draw_mode.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QPointF>
#include <QString>

class GLFeedbackPrinter;
class QPainter;

// What a printed text keeps beside its string for whoever reads the print
// records (the axes put their label alignment in a).
struct TextPrintCodes {
    bool flag = false;
    int a = 0;
    int b = 0;
};

class GLTextService {
public:
    // A text waiting for Paint. Projected points are in framebuffer pixels
    // counted up from the bottom edge; window points in widget pixels down
    // from the top edge.
    struct QueuedText {
        QPointF position;
        bool fromBottom = false;
        QString text;
        QFont font;
        QColor color;
    };

    // Starts a pass: forgets texts not painted and sets the mode and printer
    // (the printer is used only in a feedback pass and is not owned).
    void BeginPass(DrawMode mode, GLFeedbackPrinter* printer);
    DrawMode GetMode() const { return mode_; }

    // At the GL point (x, y, z), projected with the current modelview and
    // projection matrices and viewport.
    void DrawText(double x, double y, double z, const QString& text, const QFont& font, const TextPrintCodes& codes = {});
    // At window pixel (x, y), y counting down from the top of the window.
    void DrawWindowText(int x, int y, const QString& text, const QFont& font, const TextPrintCodes& codes = {});

    // Paints the queued texts on the painter's device, whose size is the
    // window's, then empties the queue.
    void Paint(QPainter& painter);
    const QList<QueuedText>& GetQueue() const { return queue_; }

private:
    void Queue(const QPointF& position, bool fromBottom, const QString& text, const QFont& font);
    void Mark(double x, double y, double z, const QString& text, const QFont& font, const TextPrintCodes& codes);

    DrawMode mode_ = kDrawRender;
    GLFeedbackPrinter* printer_ = nullptr;
    QList<QueuedText> queue_;
};
