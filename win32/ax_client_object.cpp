/*
 * Gives the wrapper its parent, its held interface and its name.
 */
#include "win32/ax_client_object.h"

AxClientObject::AxClientObject(IUnknown* object, QObject* parent, const QByteArray& name)
    : AxClientCarrier<QObject>(object, parent)
{
    setObjectName(QString::fromLatin1(name));
}
