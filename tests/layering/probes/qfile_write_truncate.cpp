// A QFile opened for writing with the flags named through QFile.
#include <QFile>

bool ProbeQFileWriteTruncate(const QString& path)
{
    QFile file(path);
    return file.open(QFile::WriteOnly | QFile::Truncate);
}
