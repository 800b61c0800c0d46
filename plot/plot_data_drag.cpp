#include "plot/plot_data_drag.h"

#include <QDataStream>
#include <QMimeData>

namespace {

constexpr quint32 kPayloadMagic = 0xAAAAAAAA;

}  // namespace

VPlotDataDrag::VPlotDataDrag(VPlotData*, QObject* source, const char* name) : QDrag(source)
{
    setObjectName(QString::fromLatin1(name));
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(kMimeType), QByteArray());
    setMimeData(data);
}

bool VPlotDataDrag::canDecode(const QMimeData* data)
{
    return data != nullptr && data->hasFormat(QString::fromLatin1(kMimeType));
}

VPlotData* VPlotDataDrag::decode(const QDropEvent*, VGLGraphWidget*)
{
    return nullptr;
}

int VPlotDataDrag::GetPayloadVersion(const QByteArray& payload)
{
    QDataStream stream(payload);
    quint32 magic = 0;
    qint32 version = 0;
    stream >> magic >> version;
    return stream.status() == QDataStream::Ok && magic == kPayloadMagic ? version : 0;
}
