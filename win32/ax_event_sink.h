#pragma once

// The object through which a control's events and property notifications
// reach Qt. One sink serves one connection interface of the control: it is
// advised to that connection point and turns each event into the generic
// signal "signal(const QString&,int,void*)" and the event's own signal, and
// each property notification into "propertyChanged(const QString&)" and the
// property's change signal, all emitted on the client's carrying object.

#include "win32/com_object.h"
#include "win32/sink_maps.h"

class AxClientBase;
class QMetaMethod;

class AxEventSink final : public ComObject<DispatchWithoutTypeInfo, IPropertyNotifySink> {
public:
    explicit AxEventSink(AxClientBase* client);

    // Advises the connection point with this sink's dispatch face and keeps
    // the point (a reference added) and the cookie.
    HRESULT connectTo(IConnectionPoint* point, const QUuid& connection);
    // Stops reporting and disconnects: Unadvise, and the point released.
    void disconnectFromControl();

    // A bindable property: its notifications name it and emit its change signal.
    void mapProperty(DISPID member, const QByteArray& name, const QByteArray& changeSignal);
    // An event: it emits the signal of the prototype, which takes over the
    // first change signal (in DISPID order) of the same prototype.
    void mapEvent(DISPID member, const QByteArray& prototype);
    // Property notifications no longer emit the first change signal (in
    // DISPID order) of the prototype: an event of another sink emits it.
    void yieldChangeSignal(const QByteArray& prototype);

    bool isConnected() const { return cpoint_ != nullptr; }
    QUuid connection() const { return maps_.connection; }
    const QMap<DISPID, QByteArray>& signalsByDispid() const { return maps_.signalByDispid; }
    const QMap<DISPID, QByteArray>& changeSignalsByDispid() const { return maps_.changeSignalByDispid; }
    const QMap<DISPID, QByteArray>& propertiesByDispid() const { return maps_.propertyByDispid; }
    // The maps, to be given to the sink of a further client of the same class.
    const AxSinkMaps& maps() const { return maps_; }
    // Takes the maps another client's sink of the same connection made.
    void adoptMaps(const AxSinkMaps& maps);

    HRESULT QueryInterface(const IID& iid, void** object) override;
    // An event of the control: the arguments arrive last first, and values the
    // receivers write to out parameters go back into the control's VARIANTs.
    HRESULT Invoke(DISPID member, const IID& iid, LCID locale, WORD flags, DISPPARAMS* parameters, VARIANT* result,
                   EXCEPINFO* exception, UINT* argumentError) override;
    HRESULT OnChanged(DISPID member) override;
    HRESULT OnRequestEdit(DISPID member) override;

private:
    ~AxEventSink() override;

    HRESULT emitEvent(const QMetaMethod& signal, const DISPPARAMS& parameters);
    void emitChangeSignal(DISPID member, const QByteArray& name);

    IConnectionPoint* cpoint_ = nullptr;
    DWORD adviseCookie_ = 0;
    AxSinkMaps maps_;  // its connection is the null UUID until connected
    AxClientBase* reportTarget_;
};
