/*
 * Holds one COM control for a Qt object and lets Qt's meta calls reach it. The control is made
 * from its string, at once by setControl or on the first request for an interface or a meta
 * object; its type information then yields the meta object whose indexes dispatchMetacall turns
 * into property and method calls through IDispatch. Values cross as VARIANTs in both directions.
 * The data behind d_ ties the control to its dispatch interface, event sinks and meta object,
 * which releaseControl drops together, before the storages go.
 */
#include "win32/ax_client_base.h"

#include "win32/assert_warning.h"
#include "win32/ax_client_base_data.h"
#include "win32/ax_client_object.h"
#include "win32/ax_event_sink.h"
#include "win32/ax_meta_object.h"
#include "win32/call_cancel.h"
#include "win32/class_registry.h"
#include "win32/com_type_names.h"
#include "win32/control_instantiation.h"
#include "win32/control_string.h"
#include "win32/dispatch_result.h"
#include "win32/memory_storage.h"
#include "win32/meta_object_cache.h"
#include "win32/type_info_meta_builder.h"
#include "win32/variant.h"
#include "win32/variant_conversions.h"

#include <QMetaMethod>
#include <QMetaProperty>
#include <QMutex>

#include <map>
#include <memory>
#include <vector>

namespace {

// The temporary document of an instantiation, and the storage in it that holds the control.
constexpr DWORD rootStorageMode =
    STGM_DELETEONRELEASE | STGM_TRANSACTED | STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE;
// The inner storage needs no STGM_DELETEONRELEASE: it is part of the root document, which deletes
// itself when released.
constexpr DWORD controlStorageMode = STGM_TRANSACTED | STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE;
constexpr const OLECHAR* controlStorageName = u"GraphContainer";

// Longest member name passed to GetIDsOfNames.
constexpr qsizetype maxMemberNameLength = 255;

// The meta object of a client without a control: class "AxClientBase" with
// the built-in members, made once for the process for each class of carrier
// (a widget's must derive from QWidget's). Called under the cache lock.
const AxMetaObject* fallbackMetaObject(const QMetaObject* parent)
{
    static std::map<const QMetaObject*, std::unique_ptr<AxMetaObject>> fallbacks;
    // A class of carrier seen for the first time gets a null entry here, which is filled below.
    // Entries are not erased, so the returned pointer outlives the client that asked.
    std::unique_ptr<AxMetaObject>& fallback = fallbacks[parent];
    if (!fallback) {
        AxClassDescription description{"AxClientBase", parent, {}, {}, {}, {}};
        addBuiltInMembers(description);
        fallback = std::make_unique<AxMetaObject>(std::move(description), AxMetaObject::ProcessLifetime());
    }
    return fallback.get();
}

// The control's DISPID of a member name; DISPID_UNKNOWN when it has none.
DISPID dispidOf(IDispatch* dispatch, const QByteArray& name)
{
    if (name.isEmpty() || name.size() > maxMemberNameLength)
        return DISPID_UNKNOWN;
    QString text = QString::fromLatin1(name);
    // GetIDsOfNames takes writable UTF-16 strings, so it gets the QString's own buffer; text must
    // live until the call returns.
    LPOLESTR names[] = {reinterpret_cast<OLECHAR*>(text.data())};
    DISPID id = DISPID_UNKNOWN;
    if (FAILED(dispatch->GetIDsOfNames(IID_NULL, names, 1, LOCALE_SYSTEM_DEFAULT, &id)))
        return DISPID_UNKNOWN;
    return id;
}

// Stores a value in a meta call's storage of the given type; a wrapper made
// for an interface the property read returned goes into Qt's value instead.
bool storeValue(QMetaType type, QVariant value, void* storage, QVariant* wrapperSlot)
{
    // The storage has the type the property declares, which need not be QObject*, so it is left
    // untouched and the wrapper goes into the slot alone.
    if (value.metaType() == QMetaType::fromType<QObject*>() && wrapperSlot) {
        *wrapperSlot = value;
        return true;
    }
    if (type == QMetaType::fromType<QVariant>()) {
        *static_cast<QVariant*>(storage) = value;
        return true;
    }
    // The conversion works on the local copy, so a failed one leaves the storage with the object
    // it held.
    if (value.metaType() != type && !value.convert(type))
        return false;
    // The storage already holds a live object of this type. It is destroyed before the new one is
    // built in its place; otherwise whatever the old one owns would leak.
    type.destruct(storage);
    type.construct(storage, value.constData());
    return true;
}

}  // namespace

AxClientBase::AxClientBase(IUnknown* control) : d_(new AxClientBaseData)
{
    {
        QMutexLocker lock(&MetaObjectCache::lock());
        MetaObjectCache::attachClient();
    }
    // The client takes a reference of its own to a control handed in ready made; the caller still
    // has to release the one it holds.
    if (control) {
        control->AddRef();
        d_->ptr = control;
        d_->instantiationTried = true;
    }
}

AxClientBase::~AxClientBase()
{
    // The control goes before the storages it lives in. The two checks then confirm that
    // releaseControl left neither pointer behind.
    AxClientBase::releaseControl();
    checkCondition(!d_->ptr, "!ptr", clientSource, __LINE__);
    checkCondition(!d_->disp, "!disp", clientSource, __LINE__);
    releaseStorages();
    {
        QMutexLocker lock(&MetaObjectCache::lock());
        MetaObjectCache::detachClient();
    }
    delete d_;
}

// Naming the present control again, in whatever letter case, leaves it running. The answer is then
// whether the string is non-empty, so an empty string given to an empty client returns false.
bool AxClientBase::setControl(const QString& control)
{
    if (control.toLower() == controlId_.toLower())
        return !controlId_.isEmpty();
    // The comparison is repeated on the resolved string, so that another spelling of the control
    // already chosen does not make it anew.
    const QString selected = resolveControlString(control);
    if (selected.toLower() == controlId_.toLower())
        return !controlId_.isEmpty();

    // releaseControl empties controlId_, so the new string can be stored only after it.
    releaseControl();
    releaseStorages();
    controlId_ = selected;
    d_->cacheAllowed = true;
    if (!instantiateControl(&d_->ptr))
        d_->instantiationTried = true;
    if (!d_->ptr) {
        qWarning("AxClientBase::setControl: requested control %s could not be instantiated.",
                 maskedControlString(control).toLatin1().constData());
        // This clears controlId_ again, so controlString does not go on naming a control that
        // could not be made.
        releaseControl();
        releaseStorages();
        return false;
    }
    return true;
}

QString AxClientBase::controlString() const
{
    return controlId_;
}

bool AxClientBase::hasControl() const
{
    return d_->ptr != nullptr;
}

// Hands out an interface of the control, making the control first when there is none. An earlier
// failure does not prevent a new attempt here: instantiationTried is set but not consulted. A null
// iid still makes the control and then returns E_NOTIMPL.
HRESULT AxClientBase::queryControlInterface(const QUuid& iid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (!d_->ptr) {
        instantiateControl(&d_->ptr);
        d_->instantiationTried = true;
    }
    if (!d_->ptr || iid.isNull())
        return E_NOTIMPL;
    return d_->ptr->QueryInterface(iid, object);
}

// The flag is kept by address, not copied, so it must outlive its use here, and another thread can
// set it while a write is under way. Null means that writes are not stopped.
void AxClientBase::setConversionStop(const std::atomic<bool>* stop)
{
    d_->conversionStop = stop;
}

// Makes the control named by controlId_ and stores it in *control, which must be null on entry.
// True means that a control was made; an empty string, or a client that already holds a control,
// gives false.
bool AxClientBase::instantiateControl(IUnknown** control)
{
    if (!control || *control || controlId_.isEmpty())
        return false;
    // A new pair of storages replaces the old only when no control lives in it.
    if (d_->ptr)
        return false;
    // createStorages overwrites both pointers, so any earlier pair must be released first.
    releaseStorages();
    if (!createStorages())
        return false;

    bool reached = false;
    if (controlId_.contains(u"/{")) {
        const QString remote = controlId_;
        // The string is cut down to the plain identifier before the remote attempt, so that
        // OleCreate below can use it when that attempt fails.
        controlId_ = parseRemoteControlString(remote).controlId();
        reached = createRemoteControl(remote, control);
    } else if (controlId_.contains(u"}&")) {
        reached = attachRunningControl(controlId_, control);
    }
    if (!reached) {
        // Success is judged by the pointer alone: it starts null, and a null *control makes the
        // function return false.
        void* created = nullptr;
        OleCreate(QUuid(controlId_), IID_IUnknown, OLERENDER_DRAW, controlStorage_, &created);
        *control = static_cast<IUnknown*>(created);
    }
    return *control != nullptr;
}

// Brings the client back to the state without a control. The sinks are disconnected while the
// control is still referenced, because a connection to its events is ended through the control
// itself. Calling this with nothing held changes nothing.
void AxClientBase::releaseControl()
{
    for (AxEventSink* sink : std::as_const(d_->eventSinks)) {
        sink->disconnectFromControl();
        sink->Release();
    }
    d_->eventSinks.clear();
    if (d_->disp) {
        d_->disp->Release();
        d_->disp = nullptr;
    }
    if (d_->ptr) {
        d_->ptr->Release();
        d_->ptr = nullptr;
        // The flag is reset only when a control was held; after a failed attempt it stays set, and
        // axMetaObject does not try again.
        d_->instantiationTried = false;
    }
    controlId_ = QString();
    // A shared meta object is left alone; one belonging to this client is deleted, and pointers
    // obtained earlier from metaObject() are then invalid. The fallback is not stored in
    // generatedMeta, so it cannot be deleted here.
    if (d_->generatedMeta && !d_->sharedMetaObject)
        delete d_->generatedMeta;
    d_->generatedMeta = nullptr;
    d_->sharedMetaObject = false;
}

bool AxClientBase::createStorages()
{
    // The second call needs the root made by the first, and && skips it when that failed. If only
    // the second fails, the root stays in rootStorage_ until releaseStorages runs.
    return SUCCEEDED(StgCreateDocfile(nullptr, rootStorageMode, 0, &rootStorage_)) &&
           SUCCEEDED(rootStorage_->CreateStorage(controlStorageName, controlStorageMode, &controlStorage_));
}

// The control lives in the storages, so they go after it.
void AxClientBase::releaseStorages()
{
    // The inner storage is released before the document that contains it.
    for (IStorage** storage : {&controlStorage_, &rootStorage_}) {
        if (*storage)
            (*storage)->Release();
        *storage = nullptr;
    }
}

const QMetaObject* AxClientBase::metaObject() const
{
    return axMetaObject();
}

// Returns the meta object generated earlier, else one built from the control's type information,
// else the fallback. Since the fallback is not remembered in d_, a call made after a control has
// appeared can still generate the proper one.
const AxMetaObject* AxClientBase::axMetaObject() const
{
    if (d_->generatedMeta)
        return d_->generatedMeta;
    const QMetaObject* parent = baseMetaObject();
    auto* self = const_cast<AxClientBase*>(this);
    // One attempt is enough: without the flag, each meta call on a client whose control cannot be
    // made would try to create it again.
    if (!d_->ptr && !d_->instantiationTried) {
        self->instantiateControl(&d_->ptr);
        d_->instantiationTried = true;
    }
    // The lock is taken only after the control has been made. QMutex is not recursive, and a
    // client constructed on this thread during the creation would wait for the lock forever.
    QMutexLocker lock(&MetaObjectCache::lock());
    if (d_->ptr && d_->metaObjectEnabled) {
        if (AxMetaObject* generated = self->generateMetaObject(parent)) {
            d_->generatedMeta = generated;
            return generated;
        }
    }
    return fallbackMetaObject(parent);
}

AxMetaObject* AxClientBase::generateMetaObject(const QMetaObject* parent)
{
    return buildMetaObjectFromTypeInfo(*this, parent);
}

// The interface is requested once and kept until releaseControl, so callers borrow the pointer and
// must not release it. A control without IDispatch gives null.
IDispatch* AxClientBase::dispatchInterface()
{
    if (!d_->disp && d_->ptr)
        d_->disp = queryFace<IDispatch>(d_->ptr, IID_IDispatch).detach();
    return d_->disp;
}

// The index counts from the root of the class chain. The first property of this class is the
// control string, which works without a control; the others need one and are looked up by name,
// because meta object indexes are not DISPIDs.
bool AxClientBase::qt_property(int index, int code, QVariant* value)
{
    const QMetaObject* meta = metaObject();
    const int offset = meta->propertyOffset();
    if (index == offset) {
        // setControl can delete the object that meta points to, so meta must not be used after
        // this call.
        if (code == PropertyWrite)
            return value && setControl(value->toString());
        if (code == PropertyRead && value)
            *value = controlString();
        return code >= PropertyRead && code <= PropertyStored;
    }
    if (!d_->ptr || index < offset)
        return false;
    IDispatch* dispatch = dispatchInterface();
    const QMetaProperty property = meta->property(index);
    if (!dispatch || !property.isValid())
        return false;
    const DISPID id = dispidOf(dispatch, property.name());
    if (id == DISPID_UNKNOWN)
        return false;
    switch (code) {
    case PropertyWrite:
        return value && writeProperty(dispatch, property, id, *value);
    case PropertyRead:
        return value && readProperty(dispatch, property, id, value);
    case PropertyReset:
        return true;
    case PropertyDesignable:
        return property.isDesignable();
    case PropertyScriptable:
        return property.isScriptable();
    case PropertyStored:
        return property.isStored();
    default:
        return false;
    }
}

bool AxClientBase::writeProperty(IDispatch* dispatch, const QMetaProperty& property, DISPID id, const QVariant& value)
{
    VARIANT argument;
    // The argument starts as an error value, not as empty, because VT_EMPTY after the conversion
    // is the sign that there is nothing to write.
    argument.vt = VT_ERROR;
    argument.scode = DISP_E_TYPEMISMATCH;
    QVariantToVARIANT(value, argument, property.typeName(), d_->conversionStop);
    if (argument.vt == VT_EMPTY) {
        // A conversion stopped on request also ends with VT_EMPTY; that is no unhandled type, so
        // it gets no message.
        if (!(d_->conversionStop && *d_->conversionStop))
            qDebug("AxClientBase::setProperty(): Unhandled property type");
        return false;
    }
    // IDispatch expects the new value of a property as an argument named DISPID_PROPERTYPUT, hence
    // one argument, of which one is named.
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS parameters{&argument, &named, 1, 1};
    EXCEPINFO exception{};
    UINT argumentError = 0;
    HRESULT result = S_OK;
    {
        // A control that stores a list of millions of values stops too.
        const CancellableCall call(d_->conversionStop);
        result = dispatch->Invoke(id, IID_NULL, LOCALE_SYSTEM_DEFAULT, DISPATCH_PROPERTYPUT, &parameters, nullptr,
                                  &exception, &argumentError);
    }
    // The argument is freed before the result is examined, so the cancelled and failed paths do
    // not leak it.
    clearVARIANT(argument);
    // The cancellation was asked for, so it returns false without being reported as an error of
    // the control.
    if (result == RPC_E_CALL_CANCELED)
        return false;
    return reportDispatchResult(result, exception, *this, property.name(), int(argumentError));
}

bool AxClientBase::readProperty(IDispatch* dispatch, const QMetaProperty& property, DISPID id, QVariant* value)
{
    DISPPARAMS noArguments{nullptr, nullptr, 0, 0};
    VARIANT result;
    VariantInit(&result);
    EXCEPINFO exception{};
    const HRESULT outcome = dispatch->Invoke(id, IID_NULL, LOCALE_SYSTEM_DEFAULT, DISPATCH_PROPERTYGET, &noArguments,
                                             &result, &exception, nullptr);
    if (!reportDispatchResult(outcome, exception, *this, property.name(), 0)) {
        VariantClear(&result);
        return false;
    }
    *value = VARIANTToQVariant(result, property.typeName());
    // An interface pointer would outlive the reference the result holds: it
    // is handed out wrapped in a client of its own, owned by this client's
    // carrier and named after the property.
    if (isInterfaceType(value->metaType())) {
        // Removing the by-reference bit lets both forms of an interface result through: 0x4009, a
        // VT_DISPATCH by reference, becomes 9, plain VT_DISPATCH.
        const VARTYPE type = result.vt & ~VT_BYREF;
        auto* object = value->value<IUnknown*>();
        *value = object && (type == VT_DISPATCH || type == VT_UNKNOWN)
                     ? QVariant::fromValue<QObject*>(new AxClientObject(object, asQObject(), property.name()))
                     : QVariant();
    }
    // The result may be cleared only now, since the wrapper is made from the pointer it holds.
    VariantClear(&result);
    // A null interface was turned into an invalid QVariant above, so it counts as a failed read.
    return value->isValid();
}

// Calls a method of the control with Qt's argument array: arguments[0] is the place for the return
// value, and parameter n, counted from 0, is in arguments[n + 1].
bool AxClientBase::qt_invoke(int index, void** arguments)
{
    const AxMetaObject* meta = axMetaObject();
    if (!d_->ptr || index < meta->methodOffset())
        return false;
    IDispatch* dispatch = dispatchInterface();
    const AxMethod* method = meta->methodDescription(index);
    if (!dispatch || !method)
        return false;

    DISPID id = dispidOf(dispatch, method->name);
    bool isPropertyWrite = false;
    // A setter that the control does not know as a method is tried as a property: setCaption loses
    // its first three letters, and Caption is looked up.
    if (id == DISPID_UNKNOWN && (method->name.startsWith("set") || method->name.startsWith("Set"))) {
        id = dispidOf(dispatch, method->name.mid(3));
        isPropertyWrite = id != DISPID_UNKNOWN;
    }
    if (id == DISPID_UNKNOWN)
        return false;

    const qsizetype count = method->parameters.size();
    std::vector<VARIANT> values(std::size_t(count), VARIANT{});
    // IDispatch takes arguments last first. With three parameters, position 0 goes to values[2]
    // and position 2 to values[0]; the loop that reads the out values back uses the same formula.
    for (qsizetype position = 0; position < count; ++position)
        callArgumentToVARIANT({&method->parameters[position], arguments[position + 1]},
                              values[std::size_t(count - 1 - position)]);
    // Only a setter with exactly one argument is sent as a property put, with the named argument
    // that this requires.
    const bool asPropertyWrite = isPropertyWrite && count == 1;
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS parameters{values.data(), asPropertyWrite ? &named : nullptr, UINT(count), asPropertyWrite ? 1u : 0u};
    const bool hasReturn = method->returnValue.typeName != "void";
    VARIANT result;
    VariantInit(&result);
    EXCEPINFO exception{};
    UINT argumentError = 0;
    const HRESULT outcome =
        dispatch->Invoke(id, IID_NULL, LOCALE_SYSTEM_DEFAULT, asPropertyWrite ? DISPATCH_PROPERTYPUT : DISPATCH_METHOD,
                         &parameters, hasReturn ? &result : nullptr, &exception, &argumentError);

    // Results and out values come only from a call that succeeded.
    if (outcome == S_OK) {
        // A caller that does not want the return value passes null in arguments[0].
        if (hasReturn && arguments[0])
            VARIANTToCallArgument(result, {&method->returnValue, arguments[0]});
        for (qsizetype position = 0; position < count; ++position) {
            // The direction is tested as a bit, so a parameter that is both in and out is copied
            // back too.
            if (method->parameters[position].direction & ParameterOut)
                VARIANTToCallArgument(values[std::size_t(count - 1 - position)],
                                      {&method->parameters[position], arguments[position + 1]});
        }
    }
    // The arguments are freed whether or not the call succeeded, and only after the out values
    // have been copied.
    for (VARIANT& value : values)
        clearVARIANT(value);
    VariantClear(&result);
    // The control reports the bad argument by its reversed position, which is turned back here: of
    // three arguments, error 0 is the last one, 3 - 0 - 1 = 2.
    return reportDispatchResult(outcome, exception, *this, method->name, int(count) - int(argumentError) - 1);
}

// A property is writable unless an override forbids it: a missing table and a name not in the
// table both give true.
bool AxClientBase::propertyWritableOverride(const QByteArray& name) const
{
    return !d_->writableOverrides || d_->writableOverrides->value(name, true);
}

void AxClientBase::setPropertyWritableOverride(const QByteArray& name, bool writable)
{
    // The table is made only once; a further emplace would discard the overrides set before.
    if (!d_->writableOverrides)
        d_->writableOverrides.emplace();
    d_->writableOverrides->insert(name, writable);
}

// Handles the members this class adds, with id counted from the first of them. With 10 methods, id
// 3 is handled here and gives -1, while id 12 returns 2 for the next class down the chain to
// handle. Other kinds of call return id unchanged.
int AxClientBase::dispatchMetacall(QMetaObject::Call call, int id, void** arguments)
{
    const bool onMethod = call == QMetaObject::InvokeMetaMethod || call == QMetaObject::RegisterMethodArgumentMetaType;
    const bool onProperty = call == QMetaObject::ReadProperty || call == QMetaObject::WriteProperty ||
                            call == QMetaObject::ResetProperty || call == QMetaObject::RegisterPropertyMetaType ||
                            call == QMetaObject::BindableProperty;
    if (!onMethod && !onProperty)
        return id;
    const QMetaObject* meta = metaObject();
    const int offset = onMethod ? meta->methodOffset() : meta->propertyOffset();
    const int count = (onMethod ? meta->methodCount() : meta->propertyCount()) - offset;
    if (id >= count)
        return id - count;
    const int index = id + offset;
    switch (call) {
    case QMetaObject::InvokeMetaMethod:
        // Signals and slots share one range of indexes, so the method's type decides between
        // emitting from the Qt object and calling into the control.
        if (meta->method(index).methodType() == QMetaMethod::Signal)
            qt_emit(index, arguments);
        else
            qt_invoke(index, arguments);
        break;
    case QMetaObject::RegisterMethodArgumentMetaType:
        *static_cast<QMetaType*>(arguments[0]) = QMetaType();  // the tables name every type
        break;
    // Here -1 tells Qt that there is no type to register.
    case QMetaObject::RegisterPropertyMetaType:
        *static_cast<int*>(arguments[0]) = -1;
        break;
    case QMetaObject::BindableProperty:
        break;  // the control's properties are not bindable in Qt's sense
    default:
        propertyMetacall(call, index, arguments);
        break;
    }
    return -1;
}

// Qt's property calls pass the value's storage first and, after the value
// itself, a status that tells Qt the call failed when set to 0.
void AxClientBase::propertyMetacall(QMetaObject::Call call, int index, void** arguments)
{
    // The type is read before any write, because writing the control string can replace the meta
    // object.
    const QMetaType type = metaObject()->property(index).metaType();
    auto reportFailure = [&] {
        if (arguments[2])
            *static_cast<int*>(arguments[2]) = 0;
    };
    // A reset carries neither value nor status, so it is finished before anything reads the
    // arguments.
    if (call == QMetaObject::ResetProperty) {
        qt_property(index, PropertyReset, nullptr);
        return;
    }
    if (call == QMetaObject::WriteProperty) {
        // For a QVariant property the storage is the variant itself and is copied as it is;
        // building one from its type would nest a variant inside another.
        QVariant value =
            type == QMetaType::fromType<QVariant>() ? *static_cast<QVariant*>(arguments[0]) : QVariant(type, arguments[0]);
        if (!qt_property(index, PropertyWrite, &value))
            reportFailure();
        return;
    }
    QVariant value;
    auto* qtValue = static_cast<QVariant*>(arguments[1]);
    // The storage is written only after a successful read. If either step fails, Qt's own value is
    // emptied, so that no earlier content passes for the result.
    if (!qt_property(index, PropertyRead, &value) || !storeValue(type, value, arguments[0], qtValue)) {
        if (qtValue)
            *qtValue = QVariant();
        reportFailure();
    } else if (value.metaType() == QMetaType::fromType<QObject*>() && arguments[2]) {
        *static_cast<int*>(arguments[2]) = 1;  // Qt takes the value it was given
    }
}

// Emits a signal given by its index in the whole class chain. QMetaObject::activate counts from
// the class's own first method, so with an offset of 5, index 7 is passed as 2. Without a control
// nothing is emitted.
bool AxClientBase::activateSignal(int index, void** arguments)
{
    const QMetaObject* meta = metaObject();
    if (!d_->ptr || index < meta->methodOffset())
        return false;
    QMetaObject::activate(asQObject(), meta, index - meta->methodOffset(), arguments);
    return true;
}

// The client takes over the caller's reference to the sink and releases it in releaseControl or
// when another sink replaces it. The replaced sink is disconnected first, so the control stops
// sending it events.
void AxClientBase::insertEventSink(const QUuid& connection, AxEventSink* sink)
{
    const QString key = connection.toString();
    if (AxEventSink* replaced = d_->eventSinks.value(key)) {
        replaced->disconnectFromControl();
        replaced->Release();
    }
    d_->eventSinks.insert(key, sink);
}

// Null when the connection has no sink; otherwise the pointer is borrowed, as the client keeps the
// reference.
AxEventSink* AxClientBase::eventSink(const QUuid& connection) const
{
    return d_->eventSinks.value(connection.toString());
}
