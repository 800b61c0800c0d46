#include "tests/win32/recording_control.h"

#include "win32/bstr.h"
#include "win32/class_registry.h"
#include "win32/emulated_registry.h"
#include "win32/value_conversions.h"
#include "win32/variant.h"

#include <atomic>
#include <vector>

namespace didevod::test {

namespace {

// Shared by all controls and atomic, so one thread can read it while another ends a control.
std::atomic<int> liveControls{0};
std::atomic<std::thread::id> lastControlEndedOn;

constexpr HRESULT CONNECT_E_CANNOTCONNECT = MakeHresult(0x80040202u);

// Fills in the texts of a raised exception, either directly from raise or later, when the caller
// runs it as the deferred fill-in. It reads the ControlException through pvReserved, which points
// into the control, so the control must still be alive at a deferred call. The strings it makes
// belong to whoever receives the record.
HRESULT fillInException(EXCEPINFO* record)
{
    const auto* exception = static_cast<const ControlException*>(record->pvReserved);
    record->bstrSource = QStringToBSTR(exception->source);
    record->bstrDescription = QStringToBSTR(exception->description);
    record->bstrHelpFile = exception->helpFile.isEmpty() ? nullptr : QStringToBSTR(exception->helpFile);
    record->dwHelpContext = exception->helpContext;
    return S_OK;
}

// Writes a value through a by-reference argument of the same base type.
void storeThroughReference(VARIANT& slot, const VARIANT& value)
{
    // An argument passed by value, or a reference to nowhere, is left alone without an error.
    if (!(slot.vt & VT_BYREF) || !slot.byref)
        return;
    // Without the flag, VT_BYREF | VT_I4 becomes VT_I4 and takes value.lVal. The value's own type
    // is not looked at and nothing is converted, so the stored value has to match the type the
    // caller passes.
    switch (slot.vt & ~VT_BYREF) {
    case VT_I2: *slot.piVal = value.iVal; break;
    case VT_I4: *slot.plVal = value.lVal; break;
    case VT_R8: *slot.pdblVal = value.dblVal; break;
    case VT_BSTR:
        // The slot owns the string it holds, so the old one is freed before the new copy takes its
        // place. VariantCopy below clears its target by itself.
        SysFreeString(*slot.pbstrVal);
        *slot.pbstrVal = SysAllocStringLen(value.bstrVal, SysStringLen(value.bstrVal));
        break;
    case VT_VARIANT: VariantCopy(slot.pvarVal, &value); break;
    default: break;
    }
}

}  // namespace

// One connection point of the stand-in; it forgets its control when that goes.
class ConnectionPoint final : public ComObject<IConnectionPoint> {
public:
    // The control is held as a bare pointer. The control owns a reference on its points, so a
    // counted pointer back would form a ring that never ends.
    ConnectionPoint(RecordingControl* container, const IID& connection) : container_(container), iid_(connection) {}

    void forgetContainer() { container_ = nullptr; }
    // A copy of the list in cookie order, so a sink that advises or unadvises during a call does
    // not disturb the caller's loop. The pointers carry no reference of their own.
    QList<IUnknown*> sinks() const { return sinks_.values(); }
    // Counts the successful Advise calls; Unadvise does not lower it.
    int advises() const { return advises_; }

    HRESULT QueryInterface(const IID& iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IConnectionPoint)
            return answerFace(static_cast<IConnectionPoint*>(this), object);
        return noFace(object);
    }
    HRESULT GetConnectionInterface(IID* iid) override
    {
        if (!iid)
            return E_POINTER;
        *iid = iid_;
        return S_OK;
    }
    HRESULT GetConnectionPointContainer(IConnectionPointContainer** container) override
    {
        if (!container)
            return E_POINTER;
        *container = container_;
        // Once the control has gone, the caller gets a null container along with the error.
        if (!container_)
            return E_UNEXPECTED;
        container_->AddRef();
        return S_OK;
    }
    HRESULT Advise(IUnknown* sink, DWORD* cookie) override
    {
        if (!sink || !cookie)
            return E_POINTER;
        // The sink is asked for exactly the interface this point stands for. The reference that
        // comes with the answer is the one the map keeps until Unadvise or the end of the point.
        void* face = nullptr;
        if (FAILED(sink->QueryInterface(iid_, &face)))
            return CONNECT_E_CANNOTCONNECT;
        *cookie = nextCookie_++;
        // The pointer is the sink's face for iid_, merely stored as IUnknown. That is why fire and
        // notifyChanged can cast it back to the interface they call.
        sinks_.insert(*cookie, static_cast<IUnknown*>(face));
        ++advises_;
        return S_OK;
    }
    HRESULT Unadvise(DWORD cookie) override
    {
        // take removes the entry and gives null for a cookie it does not know, so a second
        // Unadvise with the same cookie reports an error instead of releasing twice.
        IUnknown* sink = sinks_.take(cookie);
        if (!sink)
            return CONNECT_E_NOCONNECTION;
        sink->Release();
        return S_OK;
    }

private:
    ~ConnectionPoint() override
    {
        // Sinks that were never unadvised still hold their reference here.
        for (IUnknown* sink : std::as_const(sinks_))
            sink->Release();
    }

    RecordingControl* container_;
    IID iid_;
    QMap<DWORD, IUnknown*> sinks_;
    // Cookies start at 1, which leaves 0 free for clients to mean that there is no connection.
    DWORD nextCookie_ = 1;
    int advises_ = 0;
};

namespace {

// Walks a fixed list of connection points, each handed out with a reference.
class PointEnumerator final : public ComObject<IEnumConnectionPoints> {
public:
    // The enumerator takes its own reference on each point, so the points outlast the control if
    // need be. The start position is there for Clone.
    explicit PointEnumerator(QList<IConnectionPoint*> points, ULONG next = 0) : points_(std::move(points)), next_(next)
    {
        for (IConnectionPoint* point : std::as_const(points_))
            point->AddRef();
    }

    HRESULT QueryInterface(const IID& iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IEnumConnectionPoints)
            return answerFace(static_cast<IEnumConnectionPoints*>(this), object);
        return noFace(object);
    }
    HRESULT Next(ULONG count, IConnectionPoint** points, ULONG* fetched) override
    {
        if (!points)
            return E_POINTER;
        ULONG given = 0;
        // Hands out at most as many points as are left, each with a reference the caller must
        // release. With two points and a count of 5, given ends at 2 and the answer is S_FALSE.
        for (; given < count && next_ < ULONG(points_.size()); ++given, ++next_) {
            points[given] = points_[next_];
            points[given]->AddRef();
        }
        if (fetched)
            *fetched = given;
        return given == count ? S_OK : S_FALSE;
    }
    HRESULT Skip(ULONG count) override
    {
        next_ = std::min<ULONG>(next_ + count, ULONG(points_.size()));
        return next_ < ULONG(points_.size()) ? S_OK : S_FALSE;
    }
    HRESULT Reset() override
    {
        next_ = 0;
        return S_OK;
    }
    // The copy goes on from the current position, takes its own references on the points and moves
    // independently from then on.
    HRESULT Clone(IEnumConnectionPoints** copy) override
    {
        if (!copy)
            return E_POINTER;
        *copy = new PointEnumerator(points_, next_);
        return S_OK;
    }

private:
    ~PointEnumerator() override
    {
        for (IConnectionPoint* point : std::as_const(points_))
            point->Release();
    }

    QList<IConnectionPoint*> points_;
    ULONG next_;
};

}  // namespace

// The type library is built from the fields, as the parameters have been moved from by then.
// Fields are initialised in the order the class declares them, so members_, behaviour_ and
// classId_ have to be declared ahead of library_. Each new connection point starts with the one
// reference the control owns.
RecordingControl::RecordingControl(QList<ControlMember> members, StandInBehaviour behaviour, const CLSID& classId)
    : members_(std::move(members)), behaviour_(std::move(behaviour)), classId_(classId),
      library_(makeStandInTypeLibrary(classId_, members_, behaviour_.library)),
      events_(new ConnectionPoint(this, IID_RecordingEvents)),
      notifications_(new ConnectionPoint(this, IID_IPropertyNotifySink))
{
    ++liveControls;
}

RecordingControl::~RecordingControl()
{
    // A client may still hold a point, so the point is told to forget the control before the
    // control's reference on it goes. In the other order the point could already be gone when it
    // is told.
    for (ConnectionPoint* point : {events_, notifications_}) {
        point->forgetContainer();
        point->Release();
    }
    for (IUnknown* held : std::initializer_list<IUnknown*>{clientSite_, adviseSink_, viewSink_, site_}) {
        if (held)
            held->Release();
    }
    // Stored before the count goes down, so a test that waits for the count to fall finds the
    // thread already noted.
    lastControlEndedOn = std::this_thread::get_id();
    --liveControls;
}

// The number of successful Advise calls so far, including connections that were ended since. An
// interface without a connection point gives 0.
int RecordingControl::advisesOn(const IID& connection) const
{
    const ConnectionPoint* point = connection == IID_RecordingEvents      ? events_
                                   : connection == IID_IPropertyNotifySink ? notifications_
                                                                          : nullptr;
    return point ? point->advises() : 0;
}

int RecordingControl::liveInstances()
{
    return liveControls;
}

std::thread::id RecordingControl::lastEndedOn()
{
    return lastControlEndedOn;
}

// Which faces exist depends on the behaviour. The dispatch face, the connection points and the
// control's own id are there in every case, type information if it is offered, and all further
// faces only for an embeddable control.
HRESULT RecordingControl::QueryInterface(const IID& iid, void** object)
{
    if (!object)
        return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IDispatch)
        return answerFace(static_cast<IDispatch*>(this), object);
    if (iid == IID_IConnectionPointContainer)
        return answerFace(static_cast<IConnectionPointContainer*>(this), object);
    // Gives out the object as a RecordingControl and not as one of its interfaces, because
    // recordingControlOf casts the result straight back to that type.
    if (iid == IID_RecordingControl)
        return answerFace(this, object);
    if (iid == IID_IProvideClassInfo && behaviour_.offersTypeInfo)
        return answerFace(static_cast<IProvideClassInfo*>(this), object);
    // Everything below this line is for embedding, so a control that is not embeddable refuses it
    // whatever its other settings are.
    if (!behaviour_.embeddable)
        return noFace(object);
    if (iid == IID_IOleObject)
        return answerFace(static_cast<IOleObject*>(this), object);
    if (iid == IID_IOleControl)
        return answerFace(static_cast<IOleControl*>(this), object);
    if (iid == IID_IOleInPlaceObject || iid == IID_IOleWindow)
        return answerFace(static_cast<IOleInPlaceObject*>(this), object);
    if (iid == IID_IOleInPlaceActiveObject)
        return answerFace(static_cast<IOleInPlaceActiveObject*>(this), object);
    if (iid == IID_IViewObject)
        return answerFace(static_cast<IViewObject*>(this), object);
    if (iid == IID_IObjectWithSite)
        return answerFace(static_cast<IObjectWithSite*>(this), object);
    if (iid == IID_IPersistStorage && behaviour_.persistsToStorage)
        return answerFace(static_cast<IPersistStorage*>(this), object);
    if (iid == IID_IDataObject && behaviour_.pictureAnswer != StandInBehaviour::PictureAnswer::None)
        return answerFace(static_cast<IDataObject*>(this), object);
    return noFace(object);
}

HRESULT RecordingControl::GetTypeInfoCount(UINT* count)
{
    if (!count)
        return E_POINTER;
    *count = behaviour_.offersTypeInfo ? 1 : 0;
    return S_OK;
}

HRESULT RecordingControl::GetTypeInfo(UINT index, LCID, ITypeInfo** info)
{
    if (!info)
        return E_POINTER;
    *info = nullptr;
    // The output is already null here, so a caller that ignores the error does not pick up a stale
    // pointer.
    if (!behaviour_.offersTypeInfo || index != 0)
        return DISP_E_BADINDEX;
    *info = typeInfoOf(library_.get(), IID_RecordingDispatch).detach();
    return S_OK;
}

// Describes the class, found in the library by the class id, whereas GetTypeInfo gives the
// dispatch interface. The detached pointer passes its reference to the caller.
HRESULT RecordingControl::GetClassInfo(ITypeInfo** info)
{
    if (!info)
        return E_POINTER;
    *info = typeInfoOf(library_.get(), classId_).detach();
    return *info ? S_OK : E_FAIL;
}

HRESULT RecordingControl::GetIDsOfNames(const IID&, LPOLESTR* names, UINT count, LCID, DISPID* ids)
{
    if (!names || !ids || count == 0)
        return E_INVALIDARG;
    // Only the first name is looked up. Any further ones would be parameter names, which the
    // control does not know.
    const QString name = QString::fromUtf16(names[0]);
    // Noted before the search and in the caller's spelling, so names that turn out to be unknown
    // are on record too.
    namesAsked_.append(name);
    for (UINT index = 0; index < count; ++index)
        ids[index] = DISPID_UNKNOWN;
    for (const ControlMember& candidate : std::as_const(members_)) {
        // Events are called by the control and not on it, so their names do not resolve. The
        // search runs on after a match, so of several members with one name the last decides the
        // DISPID.
        if (candidate.kind != MemberKind::Event && candidate.answersName &&
            candidate.name.compare(name, Qt::CaseInsensitive) == 0)
            ids[0] = candidate.dispid;
    }
    // Asking for parameter names as well reports an unknown name, though the first id may have
    // been filled in.
    return ids[0] == DISPID_UNKNOWN || count > 1 ? DISP_E_UNKNOWNNAME : S_OK;
}

HRESULT RecordingControl::Invoke(DISPID dispid, const IID& iid, LCID locale, WORD flags, DISPPARAMS* parameters,
                                 VARIANT* result, EXCEPINFO* exception, UINT*)
{
    // The call is recorded before anything is checked, so refused and failing calls show up as
    // well.
    RecordedInvoke record{dispid, flags, locale, {}, {}, result != nullptr};
    if (parameters) {
        for (UINT index = 0; index < parameters->cNamedArgs; ++index)
            record.namedArguments.append(parameters->rgdispidNamedArgs[index]);
        // Arguments keep the order of the parameter block, which is last argument first: a call
        // f(a, b) is recorded as b, a.
        for (UINT index = 0; index < parameters->cArgs; ++index)
            record.arguments.append(OwnedVariant(parameters->rgvarg[index]));
    }
    invokes_.append(record);
    if (iid != IID_NULL)
        return DISP_E_UNKNOWNINTERFACE;
    // A put takes precedence over a method and a method over a get, so a call flagged as both
    // method and property get is looked up as a method.
    const MemberKind kind = (flags & DISPATCH_PROPERTYPUT) ? MemberKind::Put
                            : (flags & DISPATCH_METHOD)    ? MemberKind::Method
                                                           : MemberKind::Get;
    const ControlMember* found = member(dispid, kind);
    if (!found)
        return DISP_E_MEMBERNOTFOUND;
    // The exception record is filled first and the forced result is returned right after, so the
    // caller sees DISP_E_EXCEPTION together with the record.
    if (found->forcedResult == DISP_E_EXCEPTION)
        raise(exception);
    if (found->forcedResult != S_OK)
        return found->forcedResult;
    return answer(*found, parameters, result);
}

// A variable answers property gets and puts.
const ControlMember* RecordingControl::member(DISPID dispid, MemberKind kind) const
{
    for (const ControlMember& candidate : members_) {
        const bool variableAccess =
            candidate.kind == MemberKind::Variable && (kind == MemberKind::Get || kind == MemberKind::Put);
        // The kind is compared along with the DISPID because a property's get and put may be two
        // members that share one DISPID.
        if (candidate.dispid == dispid && (candidate.kind == kind || variableAccess))
            return &candidate;
    }
    return nullptr;
}

HRESULT RecordingControl::answer(const ControlMember& member, DISPPARAMS* parameters, VARIANT* result)
{
    MemberKind kind = member.kind;
    // A variable has one entry for both directions, so the caller's result pointer tells them
    // apart: with one it is a get, without one a put.
    if (kind == MemberKind::Variable)
        kind = result ? MemberKind::Get : MemberKind::Put;
    switch (kind) {
    case MemberKind::Put:
        if (!parameters || parameters->cArgs != 1)
            return DISP_E_BADPARAMCOUNT;
        // Values are kept by DISPID, so what a put stores is what a get member with the same
        // DISPID returns.
        values_[member.dispid] = OwnedVariant(parameters->rgvarg[0]);
        return S_OK;
    case MemberKind::Get:
        // A property that was never given a value gets a fresh default entry here, so the get
        // still succeeds.
        return result ? VariantCopy(result, &values_[member.dispid].get()) : E_POINTER;
    case MemberKind::Method: {
        const auto declared = UINT(member.types.size());
        // Trailing optional arguments may be left out: with 3 declared and 1 optional, 2 or 3
        // arguments are accepted.
        if (!parameters || parameters->cArgs > declared || parameters->cArgs < declared - UINT(member.optionalCount))
            return DISP_E_BADPARAMCOUNT;
        const auto& outs = outValues_.value(member.dispid);
        // The keys count arguments from the left while rgvarg runs from the right: with 3
        // arguments, key 0 is rgvarg[2]. A key has to be below the number of arguments passed.
        for (auto out = outs.cbegin(); out != outs.cend(); ++out)
            storeThroughReference(parameters->rgvarg[parameters->cArgs - 1 - UINT(out.key())], out.value().get());
        // A caller that does not want the return value passes no result, and the method still
        // succeeds.
        if (result)
            VariantCopy(result, &values_[member.dispid].get());
        return S_OK;
    }
    case MemberKind::Event:
    case MemberKind::Variable:
        break;
    }
    return DISP_E_MEMBERNOTFOUND;
}

void RecordingControl::raise(EXCEPINFO* exception)
{
    // A caller may pass no record; it then learns no more than DISP_E_EXCEPTION.
    if (!exception)
        return;
    exception->wCode = exception_.code;
    exception->scode = exception_.scode;
    // Points at the control's own field and copies nothing. The deferred fill-in depends on it, as
    // the record is all it is given.
    exception->pvReserved = &exception_;
    // When deferred, only the codes are set now and the texts follow when the caller runs the
    // callback. Otherwise they are filled in at once.
    if (exception_.deferred)
        exception->pfnDeferredFillIn = fillInException;
    else
        fillInException(exception);
}

// Calls each sink in turn and returns the answer of the last one. If nobody is connected, the
// result is CONNECT_E_NOCONNECTION.
HRESULT RecordingControl::fire(DISPID dispid, QList<VARIANT> arguments)
{
    // Callers list the arguments in reading order, but a parameter block holds them last first, so
    // {a, b} is sent as {b, a}.
    std::vector<VARIANT> received(arguments.crbegin(), arguments.crend());
    DISPPARAMS parameters{received.data(), nullptr, UINT(received.size()), 0};
    HRESULT outcome = CONNECT_E_NOCONNECTION;
    for (IUnknown* sink : events_->sinks())
        outcome = static_cast<IDispatch*>(sink)->Invoke(dispid, IID_NULL, LOCALE_SYSTEM_DEFAULT, DISPATCH_METHOD,
                                                        &parameters, nullptr, nullptr, nullptr);
    return outcome;
}

HRESULT RecordingControl::notifyChanged(DISPID dispid)
{
    HRESULT outcome = CONNECT_E_NOCONNECTION;
    for (IUnknown* sink : notifications_->sinks())
        outcome = static_cast<IPropertyNotifySink*>(sink)->OnChanged(dispid);
    return outcome;
}

// Each sink is asked, and a refusal does not end the loop, so with several sinks the last one's
// answer is the one returned.
HRESULT RecordingControl::requestEdit(DISPID dispid)
{
    HRESULT outcome = CONNECT_E_NOCONNECTION;
    for (IUnknown* sink : notifications_->sinks())
        outcome = static_cast<IPropertyNotifySink*>(sink)->OnRequestEdit(dispid);
    return outcome;
}

// Gives a borrowed pointer without a reference, or null for an interface the control has no point
// for. FindConnectionPoint adds the reference that COM callers expect.
IConnectionPoint* RecordingControl::connectionPoint(const IID& connection) const
{
    return connection == IID_RecordingEvents      ? events_
           : connection == IID_IPropertyNotifySink ? notifications_
                                                  : nullptr;
}

HRESULT RecordingControl::EnumConnectionPoints(IEnumConnectionPoints** points)
{
    if (!points)
        return E_POINTER;
    *points = new PointEnumerator({events_, notifications_});
    return S_OK;
}

HRESULT RecordingControl::FindConnectionPoint(const IID& iid, IConnectionPoint** point)
{
    if (!point)
        return E_POINTER;
    *point = connectionPoint(iid);
    // The caller's pointer has been set to null by now, so an unknown interface leaves nothing to
    // release.
    if (!*point)
        return CONNECT_E_NOCONNECTION;
    (*point)->AddRef();
    return S_OK;
}

// Creates controls for one registration. Each gets the same members, behaviour and class id, and
// the factory counts the ones it made. When asked to keep them, it holds a reference on each until
// it ends itself, so a test can look at a control that its client has already let go.
class StandInRegistration::Factory final : public ComObject<IClassFactory> {
public:
    Factory(QList<ControlMember> members, StandInBehaviour behaviour, const CLSID& classId, bool keepControls)
        : members_(std::move(members)), behaviour_(std::move(behaviour)), classId_(classId),
          keepControls_(keepControls)
    {
    }

    int created() const { return created_; }
    const QList<RecordingControl*>& kept() const { return kept_; }

    HRESULT QueryInterface(const IID& iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IClassFactory)
            return answerFace(static_cast<IClassFactory*>(this), object);
        return noFace(object);
    }
    HRESULT CreateInstance(IUnknown* outer, const IID& iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        if (outer)
            return CLASS_E_NOAGGREGATION;
        auto* control = new RecordingControl(members_, behaviour_, classId_);
        // The new control starts with one reference, the factory's. A successful query adds a
        // second one for the caller.
        const HRESULT result = control->QueryInterface(iid, object);
        if (SUCCEEDED(result))
            ++created_;
        // Keeping the control means keeping the factory's reference. Otherwise it is released,
        // which leaves the caller as the only owner or, if the query failed, ends the control at
        // once.
        if (keepControls_ && SUCCEEDED(result))
            kept_.append(control);
        else
            control->Release();
        return result;
    }
    HRESULT LockServer(BOOL) override { return S_OK; }

private:
    ~Factory() override
    {
        for (RecordingControl* control : std::as_const(kept_))
            control->Release();
    }

    QList<ControlMember> members_;
    StandInBehaviour behaviour_;
    CLSID classId_;
    bool keepControls_;
    QList<RecordingControl*> kept_;
    int created_ = 0;
};

const CLSID& StandInRegistration::classId()
{
    static const CLSID id{0x3F2A6C1D, 0x7B84, 0x4E95, 0xA0, 0xC3, 0x58, 0xD1, 0xE6, 0xF4, 0x7B, 0x20};
    return id;
}

StandInRegistration::StandInRegistration(QList<ControlMember> members)
    : StandInRegistration(std::move(members), Options())
{
}

// Without a class of its own in the options, the registration uses the shared classId().
StandInRegistration::StandInRegistration(QList<ControlMember> members, const Options& options)
    : options_(options), registeredClass_(options.registeredClass.isNull() ? classId() : options.registeredClass)
{
    // The factory starts with one reference, which belongs to this registration and is released in
    // its destructor.
    factory_ = new Factory(std::move(members), options.behaviour, registeredClass_, options.keepControls);
    // QUuid writes its digits in lower case, so the id is put into upper case for the key. The
    // destructor builds its key the same way and has to match.
    const QString classKey = QStringLiteral("/Classes/CLSID/") + registeredClass_.toString().toUpper();
    // A ProgID can be published in two independent ways: here, along with the factory, and further
    // down as a key in the emulated registry. Tests can choose either, both or neither.
    cookie_ = registerClassFactory(registeredClass_, options_.progIdInClassRegistry ? options_.progId : QString(), factory_);
    EmulatedRegistry::setValue(classKey + QStringLiteral("/Default"), options_.displayName);
    if (options_.markedControl)
        EmulatedRegistry::setValue(classKey + QStringLiteral("/Control/Default"), QString());
    if (options_.progIdInRegistry)
        EmulatedRegistry::setValue(QStringLiteral("/Classes/") + options_.progId + QStringLiteral("/CLSID/Default"),
                                   classId().toString().toUpper());
}

StandInRegistration::~StandInRegistration()
{
    // Revoked before the registration drops its own reference, and the registry keys go last. Both
    // keys are removed whether or not the options had them written.
    revokeClassFactory(cookie_);
    factory_->Release();
    EmulatedRegistry::removeKey(QStringLiteral("/Classes/CLSID/") + registeredClass_.toString().toUpper());
    EmulatedRegistry::removeKey(QStringLiteral("/Classes/") + options_.progId);
}

int StandInRegistration::created() const
{
    return factory_->created();
}

// The pointers are borrowed from the factory and stay valid while it holds its references. The
// list is empty unless the options ask to keep controls.
QList<RecordingControl*> StandInRegistration::keptControls() const
{
    return factory_->kept();
}

RecordingControl* recordingControlOf(IUnknown* object)
{
    void* control = nullptr;
    if (!object || FAILED(object->QueryInterface(IID_RecordingControl, &control)))
        return nullptr;
    auto* recording = static_cast<RecordingControl*>(control);
    recording->Release();  // the caller's object keeps it alive
    return recording;
}

}  // namespace didevod::test
