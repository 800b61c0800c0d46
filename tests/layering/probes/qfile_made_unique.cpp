// A QFile made by make_unique and opened with a mode held in a variable.
#include <QFile>

#include <memory>

bool ProbeQFileMadeUnique(const QString& path, bool append)
{
    auto file = std::make_unique<QFile>(path);
    const QIODevice::OpenMode mode = append ? QIODevice::Append : QIODevice::WriteOnly;
    return file->open(mode);
}
