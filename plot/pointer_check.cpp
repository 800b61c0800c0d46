#include "plot/pointer_check.h"

#include <QString>
#include <QtGlobal>

namespace {

// The last folder and the file name of a source path.
QString ShortSourcePath(const char* file)
{
    const QString path = QString::fromLocal8Bit(file);
    const qsizetype fileStart = path.lastIndexOf(QLatin1Char('/'));
    return fileStart <= 0 ? path : path.mid(path.lastIndexOf(QLatin1Char('/'), fileStart - 1) + 1);
}

}  // namespace

bool ReportNullPointer(bool present, const char* file, int line)
{
    if (!present) {
        qWarning("In file %s, line %d: Null pointer", qPrintable(ShortSourcePath(file)), line);
    }
    return present;
}
