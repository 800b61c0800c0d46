/*
 * Takes preference values by position: each stream reader uses up one line and ignores its label.
 */
#include "workspace/preferences_line_readers.h"

#include <QString>
#include <QTextStream>

QString PreferenceLineValue(const QString& line)
{
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    // In "n = 12" the '=' is at 2, so the value starts at 4.
    return line.mid(equals + 2);
}

QString ReadStringValueFromTextStream(QTextStream& in)
{
    return PreferenceLineValue(in.readLine());
}

int ReadIntValueFromTextStream(QTextStream& in, bool* ok)
{
    return ReadStringValueFromTextStream(in).toInt(ok, 10);
}
