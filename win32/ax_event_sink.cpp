/*
 * Receives a COM control's event calls and property notifications and emits them again as Qt
 * signals on the client's object. Maps keyed by DISPID, filled by mapProperty and mapEvent or
 * copied by adoptMaps, decide which signal a call becomes. Invoke looks up an event and hands it
 * to emitEvent, while OnChanged looks up a property and hands it to emitChangeSignal.
 * disconnectFromControl clears the client pointer that these calls check, and it has to run before
 * the last reference to the sink goes.
 */
#include "win32/ax_event_sink.h"

#include "win32/assert_warning.h"
#include "win32/ax_client_base.h"
#include "win32/ax_meta_object.h"
#include "win32/call_arguments.h"

#include <QMetaMethod>
#include <QMetaProperty>
#include <QObject>
#include <QString>

namespace {

// Both prototypes are in Qt's normalized form, in which a const QString& parameter reads QString.
constexpr const char* genericSignal = "signal(QString,int,void*)";
constexpr const char* propertyChangedSignal = "propertyChanged(QString)";

// The signal of the client's meta object with the prototype, or an invalid method.
QMetaMethod signalOf(const QMetaObject* meta, const QByteArray& prototype)
{
    const int index = meta->indexOfSignal(QMetaObject::normalizedSignature(prototype.constData()).constData());
    return index < 0 ? QMetaMethod() : meta->method(index);
}

}  // namespace

AxEventSink::AxEventSink(AxClientBase* client) : reportTarget_(client) {}

// disconnectFromControl sets cpoint_ to null, so a sink destroyed while it still holds its
// connection point trips this check.
AxEventSink::~AxEventSink()
{
    checkCondition(!cpoint_, "!cpoint", clientSource, __LINE__);
}

HRESULT AxEventSink::connectTo(IConnectionPoint* point, const QUuid& connection)
{
    if (!point)
        return E_POINTER;
    // This reference is held whatever Advise returns, so disconnectFromControl has to follow a
    // failed Advise too.
    point->AddRef();
    cpoint_ = point;
    // Set before Advise, because a connection point queries the sink for its event interface
    // during that call and QueryInterface recognises the interface by this UUID.
    maps_.connection = connection;
    return point->Advise(static_cast<IDispatch*>(this), &adviseCookie_);
}

void AxEventSink::disconnectFromControl()
{
    // Cleared before Unadvise, so an event fired during the disconnection gets E_UNEXPECTED from
    // Invoke and reaches no receiver. A second call finds cpoint_ null and returns early.
    reportTarget_ = nullptr;
    if (!cpoint_)
        return;
    cpoint_->Unadvise(adviseCookie_);
    cpoint_->Release();
    cpoint_ = nullptr;
}

void AxEventSink::mapProperty(DISPID member, const QByteArray& name, const QByteArray& changeSignal)
{
    maps_.propertyByDispid.insert(member, name);
    maps_.changeSignalByDispid.insert(member, changeSignal);
}

// Map the properties first: a mapProperty call made later would put the change signal back, and a
// change could then emit the same signal twice.
void AxEventSink::mapEvent(DISPID member, const QByteArray& prototype)
{
    maps_.signalByDispid.insert(member, prototype);
    yieldChangeSignal(prototype);
}

void AxEventSink::yieldChangeSignal(const QByteArray& prototype)
{
    auto& changeSignals = maps_.changeSignalByDispid;
    for (auto entry = changeSignals.begin(); entry != changeSignals.end(); ++entry) {
        if (entry.value() == prototype) {
            // Erasing invalidates the iterator, so the loop has to end here. A second property
            // with the same change signal keeps its entry.
            changeSignals.erase(entry);
            break;
        }
    }
}

// The connection UUID is not copied; it stays whatever connectTo set.
void AxEventSink::adoptMaps(const AxSinkMaps& maps)
{
    maps_.signalByDispid = maps.signalByDispid;
    maps_.changeSignalByDispid = maps.changeSignalByDispid;
    maps_.propertyByDispid = maps.propertyByDispid;
}

HRESULT AxEventSink::QueryInterface(const IID& iid, void** object)
{
    if (!object)
        return E_POINTER;
    if (iid == IID_IPropertyNotifySink)
        return answerFace(static_cast<IPropertyNotifySink*>(this), object);
    // Before connectTo the stored UUID is null, and without the isNull test a query for the null
    // IID would match it.
    if (iid == IID_IUnknown || iid == IID_IDispatch || (!maps_.connection.isNull() && iid == maps_.connection))
        return answerFace(static_cast<IDispatch*>(this), object);
    return noFace(object);
}

HRESULT AxEventSink::Invoke(DISPID member, const IID& iid, LCID, WORD flags, DISPPARAMS* parameters, VARIANT*,
                            EXCEPINFO*, UINT*)
{
    if (iid != IID_NULL)
        return DISP_E_UNKNOWNINTERFACE;
    // A bit test, so a call that combines DISPATCH_METHOD with DISPATCH_PROPERTYGET is accepted
    // too.
    if (!(flags & DISPATCH_METHOD))
        return DISP_E_MEMBERNOTFOUND;
    if (!reportTarget_)
        return E_UNEXPECTED;
    // A null rgvarg is accepted only with zero arguments, because emitEvent indexes the array
    // without further checks.
    if (!parameters || (parameters->cArgs > 0 && !parameters->rgvarg) ||
        parameters->cNamedArgs > parameters->cArgs || (parameters->cNamedArgs > 0 && !parameters->rgdispidNamedArgs))
        return E_INVALIDARG;
    const QMetaObject* meta = reportTarget_->metaObject();
    const QByteArray prototype = maps_.signalByDispid.value(member);
    if (!meta || prototype.isEmpty())
        return DISP_E_MEMBERNOTFOUND;
    QObject* carrier = reportTarget_->asQObject();
    if (carrier->signalsBlocked())
        return S_OK;

    // The generic signal goes out before the event's own and carries the prototype, the argument
    // count and the raw VARIANT array, still in last-first order.
    const QMetaMethod generic = signalOf(meta, genericSignal);
    if (generic.isValid() && reportTarget_->hasSignalReceivers(generic)) {
        QString name = QString::fromLatin1(prototype);
        int argumentCount = int(parameters->cArgs);
        void* argumentArray = parameters->rgvarg;
        // Qt's argument array holds addresses of values, with slot 0 for the return value. The
        // third parameter is itself a pointer, so its slot holds the address of argumentArray.
        void* arguments[] = {nullptr, &name, &argumentCount, &argumentArray};
        reportTarget_->qt_emit(generic.methodIndex(), arguments);
    }
    const QMetaMethod signal = signalOf(meta, prototype);
    if (!signal.isValid() || !reportTarget_->hasSignalReceivers(signal))
        return S_OK;
    return emitEvent(signal, *parameters);
}

HRESULT AxEventSink::emitEvent(const QMetaMethod& signal, const DISPPARAMS& parameters)
{
    const AxMethod* description = reportTarget_->axMetaObject()->methodDescription(signal.methodIndex());
    if (!description)
        return DISP_E_MEMBERNOTFOUND;
    // The count has to match exactly: optional parameters are not filled in, and argumentOf relies
    // on count being the array's length. With three parameters, position 0 reads rgvarg[2] and
    // position 2 reads rgvarg[0].
    const auto count = UINT(description->parameters.size());
    if (parameters.cArgs < count)
        return DISP_E_PARAMNOTOPTIONAL;
    if (parameters.cArgs > count)
        return DISP_E_BADPARAMCOUNT;

    CallFrame frame(QMetaType::fromType<void>(), description->parameters);
    if (!frame.isComplete())
        return DISP_E_TYPEMISMATCH;
    // The arguments arrive last first.
    auto argumentOf = [&](UINT position) -> VARIANT& { return parameters.rgvarg[count - 1 - position]; };
    // All arguments are converted before the signal is emitted, so one bad value means no receiver
    // runs.
    for (UINT position = 0; position < count; ++position) {
        if (!VARIANTToCallArgument(argumentOf(position), frame.parameter(int(position))))
            return DISP_E_TYPEMISMATCH;
    }
    reportTarget_->qt_emit(signal.methodIndex(), frame.arguments());
    // The frame still holds what the receivers wrote, since a direct connection runs its slot
    // inside qt_emit.
    for (UINT position = 0; position < count; ++position) {
        const CallArgument argument = frame.parameter(int(position));
        if (argument.parameter->direction & ParameterOut)
            writeCallArgumentBack(argument, argumentOf(position));
    }
    return S_OK;
}

// A DISPID without a mapped name, or a client with blocked signals, still yields S_OK.
HRESULT AxEventSink::OnChanged(DISPID member)
{
    if (member == DISPID_UNKNOWN || !reportTarget_)
        return S_OK;
    const QByteArray name = maps_.propertyByDispid.value(member);
    const QMetaObject* meta = reportTarget_->metaObject();
    if (!meta || name.isEmpty() || reportTarget_->asQObject()->signalsBlocked())
        return S_OK;
    const QMetaMethod changed = signalOf(meta, propertyChangedSignal);
    if (changed.isValid() && reportTarget_->hasSignalReceivers(changed)) {
        QString text = QString::fromLatin1(name);
        void* arguments[] = {nullptr, &text};
        reportTarget_->qt_emit(changed.methodIndex(), arguments);
    }
    emitChangeSignal(member, name);
    return S_OK;
}

// The property's change signal with its current value, read back from the control.
void AxEventSink::emitChangeSignal(DISPID member, const QByteArray& name)
{
    const QByteArray prototype = maps_.changeSignalByDispid.value(member);
    if (prototype.isEmpty())
        return;
    const AxMetaObject* meta = reportTarget_->axMetaObject();
    const QMetaMethod signal = signalOf(meta, prototype);
    const AxMethod* description = signal.isValid() ? meta->methodDescription(signal.methodIndex()) : nullptr;
    // The change signal carries just the new value, so a signal with any other number of
    // parameters is not emitted.
    if (!description || description->parameters.size() != 1 || !reportTarget_->hasSignalReceivers(signal))
        return;
    // The notification brings a DISPID but no value, so the value is read through qt_property. If
    // the read fails or yields an invalid QVariant, no change signal goes out.
    QVariant value;
    const int property = meta->indexOfProperty(name.constData());
    if (property < 0 || !reportTarget_->qt_property(property, AxClientBase::PropertyRead, &value) ||
        !value.isValid())
        return;
    CallFrame frame(QMetaType::fromType<void>(), description->parameters);
    if (frame.isComplete() && QVariantToCallArgument(value, frame.parameter(0)))
        reportTarget_->qt_emit(signal.methodIndex(), frame.arguments());
}

// The control asks before it changes a property: S_OK permits the change and S_FALSE refuses it.
HRESULT AxEventSink::OnRequestEdit(DISPID member)
{
    if (member == DISPID_UNKNOWN || !reportTarget_)
        return S_OK;
    return reportTarget_->propertyWritableOverride(maps_.propertyByDispid.value(member)) ? S_OK : S_FALSE;
}
