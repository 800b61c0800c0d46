#pragma once

// The rich-text lines of text boxes and legends: laid out and drawn through
// a QTextDocument that loads no external resource. Lines may come from
// template files, and an image or style sheet a line names is never read
// from a file or the network.

#include <QSizeF>
#include <QString>
#include <QTextDocument>

class QFont;
class QPainter;

class SafeTextDocument : public QTextDocument {
    Q_OBJECT

public:
    // A document of one rich-text line in font, without margin; it wraps
    // at wrapWidth pixels when that is positive, and not at all otherwise.
    SafeTextDocument(const QString& line, const QFont& font, double wrapWidth = 0.0);

protected:
    QVariant loadResource(int type, const QUrl& name) override;
};

// The line wrapped in "<nobr>" ... "</nobr>" unless it already holds "<nobr>".
QString NoBreak(const QString& line);

// The laid-out size of one line (wrapped at a positive wrapWidth).
QSizeF RichTextSize(const QString& line, const QFont& font, double wrapWidth = 0.0);

// Draws one line (wrapped at a positive wrapWidth) with its top left corner
// at (x, y).
void DrawRichText(QPainter& painter, const QString& line, const QFont& font, double x, double y,
                  double wrapWidth = 0.0);

// Every run of digits directly followed by "pt" (the expression
// "\d+\d?(?=pt)") becomes the decimal text of trunc(n * factor): "12pt"
// times 1.5 gives "18pt", and in "10.5pt" only the 5 is scaled. A factor
// that is not finite and positive changes nothing.
void ScalePointSizesInText(double factor, QString& text);
