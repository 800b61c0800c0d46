// A QFile made by new, opened through the device it is.
#include <QFile>

bool ProbeQFileMadeByNew(const QString& path)
{
    QIODevice* device = new QFile(path);
    const bool opened = device->open(QIODevice::WriteOnly);
    delete device;
    return opened;
}
