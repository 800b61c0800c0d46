#include "workspace/preferences_line_readers.h"

#include <QString>
#include <QTextStream>

QString ReadStringValueFromTextStream(QTextStream& in)
{
    QString line = in.readLine();
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    line.remove(0, equals + 2);
    return line;
}

int ReadIntValueFromTextStream(QTextStream& in, bool* ok)
{
    return ReadStringValueFromTextStream(in).toInt(ok, 10);
}
