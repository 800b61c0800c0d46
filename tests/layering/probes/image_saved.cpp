// An image saved by Qt to the path given.
#include <QImage>

bool ProbeImageSaved(const QString& path)
{
    return QImage(1, 1, QImage::Format_RGB32).save(path);
}
