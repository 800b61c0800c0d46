// A QFile opened for writing with the flag named through QIODeviceBase.
#include <QFile>

bool ProbeQFileWriteOnly(const QString& path)
{
    QFile file(path);
    return file.open(QIODeviceBase::WriteOnly);
}
