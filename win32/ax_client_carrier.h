#pragma once

// A Qt class that carries an ActiveX client: its meta object is the client's,
// the client's members come after the Qt class's own in its meta calls, and
// the client emits its signals through it.

#include "win32/ax_client_base.h"

#include <QMetaMethod>

#include <cstring>
#include <utility>

template <class QtBase>
class AxClientCarrier : public QtBase, public AxClientBase {
public:
    template <class... QtArguments>
    explicit AxClientCarrier(IUnknown* control, QtArguments&&... arguments)
        : QtBase(std::forward<QtArguments>(arguments)...), AxClientBase(control)
    {
    }
    ~AxClientCarrier() override { releaseControl(); }

    const QMetaObject* metaObject() const override { return AxClientBase::metaObject(); }

    int qt_metacall(QMetaObject::Call call, int id, void** arguments) override
    {
        id = QtBase::qt_metacall(call, id, arguments);
        if (id < 0)
            return id;
        return dispatchMetacall(call, id, arguments);
    }

    // The carrier's class name gives the carrier, "AxClientBase" its client.
    void* qt_metacast(const char* name) override
    {
        if (name && std::strcmp(name, className()) == 0)
            return this;
        if (name && std::strcmp(name, "AxClientBase") == 0)
            return static_cast<AxClientBase*>(this);
        return QtBase::qt_metacast(name);
    }

    bool qt_emit(int index, void** arguments) override { return activateSignal(index, arguments); }
    QObject* asQObject() const override { return const_cast<AxClientCarrier*>(this); }
    const QMetaObject* baseMetaObject() const override { return &QtBase::staticMetaObject; }
    bool hasSignalReceivers(const QMetaMethod& signal) const override { return this->isSignalConnected(signal); }
};
