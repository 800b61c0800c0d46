#include "plot/rich_text.h"

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QPainter>
#include <QRegularExpression>

#include <cmath>

SafeTextDocument::SafeTextDocument(const QString& line, const QFont& font)
{
    setDocumentMargin(0);
    setDefaultFont(font);
    setHtml(line);
}

QVariant SafeTextDocument::loadResource(int, const QUrl&)
{
    return QVariant();
}

QString NoBreak(const QString& line)
{
    return line.contains(QStringLiteral("<nobr>")) ? line
                                                   : QStringLiteral("<nobr>") + line + QStringLiteral("</nobr>");
}

QSizeF RichTextSize(const QString& line, const QFont& font)
{
    return SafeTextDocument(line, font).size();
}

void DrawRichText(QPainter& painter, const QString& line, const QFont& font, double x, double y)
{
    SafeTextDocument document(line, font);
    painter.save();
    painter.translate(x, y);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, painter.pen().color());
    document.documentLayout()->draw(&painter, context);
    painter.restore();
}

void ScalePointSizesInText(double factor, QString& text)
{
    if (!std::isfinite(factor) || factor <= 0.0) {
        return;
    }
    static const QRegularExpression pointSize(QStringLiteral("\\d+\\d?(?=pt)"));
    qsizetype from = 0;
    QRegularExpressionMatch match = pointSize.match(text, from);
    while (match.hasMatch()) {
        bool ok = false;
        const double size = match.captured().toDouble(&ok);
        const QString scaled = ok ? QString::number(std::trunc(size * factor), 'f', 0) : match.captured();
        text.replace(match.capturedStart(), match.capturedLength(), scaled);
        from = match.capturedStart() + scaled.size() + 1;
        match = pointSize.match(text, from);
    }
}
