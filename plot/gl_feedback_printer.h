#pragma once

// Vector printing of a graph from the OpenGL feedback buffer. While the
// graph draws its feedback pass, plots, axes and texts put markers into the
// feedback stream that say which line style, symbol or text follows, and
// leave the matching print records with the printer.
//
// Marker ids: plots use their plot ids, axes -1 (x), -2 (y) and -3 (z);
// texts take ids from the graph widgets' feedback text counter.

#include <QFont>
#include <QString>

class QWidget;

class GLFeedbackPrinter {
public:
    GLFeedbackPrinter(int bufferSize, QWidget* widget);
    virtual ~GLFeedbackPrinter();

    GLFeedbackPrinter(const GLFeedbackPrinter&) = delete;
    GLFeedbackPrinter& operator=(const GLFeedbackPrinter&) = delete;

    // A line style follows: width in pixels, a Qt pen style and the
    // caller's flag.
    virtual void MarkLine(int id, float width, int penStyle, int flag);
    // Point symbols follow: size in pixels and symbol kind.
    virtual void MarkPoint(int id, int size, int kind);
    // A text whose baseline starts at the GL point (x, y, z), with the
    // caller's flag and two integers kept beside it.
    virtual void MarkText(double x, double y, double z, int id, const QString& text, const QFont& font, bool flag,
                          int a, int b);

    QWidget* GetWidget() const { return widget_; }
    int GetBufferSize() const { return bufferSize_; }

private:
    QWidget* widget_;
    int bufferSize_;
};
