#pragma once

// The ActiveX client without a window: a QObject whose properties, slots and
// signals are those of a COM object it holds. A property read that returns an
// interface hands it out wrapped in one, owned by the reading client's object
// and named after the property. A wrapper made with an interface never takes
// its meta object from the cache: it makes its own from that interface's type
// information.

#include "win32/ax_client_carrier.h"

#include <QObject>

class AxClientObject final : public AxClientCarrier<QObject> {
public:
    // With an object, the wrapper holds it (a reference added).
    explicit AxClientObject(IUnknown* object = nullptr, QObject* parent = nullptr, const QByteArray& name = {});

    const char* className() const override { return "AxClientObject"; }
};
