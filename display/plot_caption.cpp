/*
 * Writes a time as caption text and puts it in place of an older one.
 */
#include "display/plot_caption.h"

namespace {

const QString kTimeMark = QStringLiteral(", t = ");
constexpr int kTimeTextLength = 50;

}  // namespace

QString PlotTimeText(double seconds)
{
    return QString::number(seconds, 'g', 6) + QLatin1Char('s');
}

QString WithCaptionTime(const QString& caption, const QString& timeText)
{
    const qsizetype mark = caption.indexOf(kTimeMark);
    if (mark < 0)
        return caption;
    QString updated = caption;
    // QString::replace stops at the caption's end, so a shorter old time goes whole.
    updated.replace(mark + kTimeMark.size(), kTimeTextLength, timeText);
    return updated;
}
