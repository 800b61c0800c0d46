#pragma once

// A stand-in control for the client tests. It is described by a table of
// members (name, DISPID, kind, types, a forced result) from which it also
// makes its type information, records every IDispatch::Invoke it receives
// with deep copies of the arguments, offers a connection point per event
// interface and one for property notifications, and fires events and
// notifications on demand. As an embedded object it records what its
// container asks of it (a line per call in oleCalls), answers a configured
// size, status and name, and draws a fixed picture. Registration makes it
// creatable by class identifier, programmatic identifier and display name.

#include "tests/win32/com_test_support.h"
#include "tests/win32/stand_in_type_library.h"

#include "win32/com_object.h"
#include "win32/data_transfer.h"
#include "win32/ole_interfaces.h"

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QMap>
#include <QString>

#include <memory>
#include <thread>

namespace didevod::test {

// What the control raises when a member's forced result is DISP_E_EXCEPTION.
struct ControlException {
    WORD code = 0;
    SCODE scode = 0;
    QString source;
    QString description;
    QString helpFile;
    DWORD helpContext = 0;
    bool deferred = false;  // filled in only by the record's fill-in function
};

struct RecordedInvoke {
    DISPID dispid;
    WORD flags;
    LCID locale;
    QList<DISPID> namedArguments;
    QList<OwnedVariant> arguments;  // as received: the last argument first
    bool wantsResult;
};

// The stand-in's own identifier: asking a control for it yields the
// RecordingControl behind it.
inline constexpr IID IID_RecordingControl{0x5A7C0E91, 0x3B2D, 0x4F68, 0x9C, 0x41, 0x7E, 0x0B, 0x2A, 0x6D, 0x53, 0xF8};

// How the stand-in behaves beyond its members.
struct StandInBehaviour {
    StandInLibraryExtras library;
    // It names its class and dispatch type information itself; without, its
    // library is found only through the registry.
    bool offersTypeInfo = true;
    // It has the faces of an embedded object (object, control, in-place,
    // view and site faces).
    bool embeddable = true;
    DWORD miscStatus = 0;
    SIZEL extentAnswer{0, 0};  // what GetExtent answers; zero: the last SetExtent
    QString shortUserType = QStringLiteral("Recording Graph");
    // Draws the left half of its bounds in this colour.
    QColor drawColour = QColor(200, 30, 30);
    // It saves itself into a storage: the stream "Contents" holding savedBytes.
    bool persistsToStorage = false;
    QByteArray savedBytes = QByteArrayLiteral("recorded graph");
    // It gives its drawing as a metafile picture of this mapping, extent
    // and metafile; with pictureAnswer, a faulty answer instead.
    enum class PictureAnswer { None, Picture, NullHandle, NoMetafile };
    PictureAnswer pictureAnswer = PictureAnswer::None;
    LONG pictureMapping = MM_ANISOTROPIC;
    SIZEL pictureExtent{5080, 2540};
    QByteArray metafileBytes = QByteArrayLiteral("stand-in metafile");
};

class ConnectionPoint;

class RecordingControl final
    : public ComObject<IDispatch, IConnectionPointContainer, IProvideClassInfo, IOleObject, IOleControl,
                       IOleInPlaceObject, IOleInPlaceActiveObject, IViewObject, IObjectWithSite, IPersistStorage,
                       IDataObject> {
public:
    explicit RecordingControl(QList<ControlMember> members, StandInBehaviour behaviour = {},
                              const CLSID& classId = CLSID());

    static int liveInstances();
    // The thread the last control to end ended on.
    static std::thread::id lastEndedOn();

    ITypeLib* typeLibrary() const { return library_.get(); }
    // One line per call its container made on its embedding faces.
    const QStringList& oleCalls() const { return oleCalls_; }
    void clearOleCalls() { oleCalls_.clear(); }
    int advisesOn(const IID& connection) const;
    IOleClientSite* clientSite() const { return clientSite_; }

    const QList<RecordedInvoke>& invokes() const { return invokes_; }
    const QStringList& namesAsked() const { return namesAsked_; }
    // The value a property get answers and a property put stores.
    void setValue(DISPID dispid, const OwnedVariant& value) { values_[dispid] = value; }
    const OwnedVariant& value(DISPID dispid) { return values_[dispid]; }
    // Written through a method's by-reference argument at a declaration position.
    void setOutValue(DISPID dispid, int position, const OwnedVariant& value) { outValues_[dispid][position] = value; }
    void setException(const ControlException& exception) { exception_ = exception; }

    // Calls every advised event sink; arguments in declaration order.
    HRESULT fire(DISPID dispid, QList<VARIANT> arguments);
    HRESULT notifyChanged(DISPID dispid);
    HRESULT requestEdit(DISPID dispid);
    IConnectionPoint* connectionPoint(const IID& connection) const;

    HRESULT QueryInterface(const IID& iid, void** object) override;
    HRESULT GetTypeInfoCount(UINT* count) override;
    HRESULT GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override;
    HRESULT GetIDsOfNames(const IID& iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override;
    HRESULT Invoke(DISPID member, const IID& iid, LCID locale, WORD flags, DISPPARAMS* parameters, VARIANT* result,
                   EXCEPINFO* exception, UINT* argumentError) override;
    HRESULT EnumConnectionPoints(IEnumConnectionPoints** points) override;
    HRESULT FindConnectionPoint(const IID& iid, IConnectionPoint** point) override;
    HRESULT GetClassInfo(ITypeInfo** info) override;

    HRESULT SetClientSite(IOleClientSite* site) override;
    HRESULT GetClientSite(IOleClientSite** site) override;
    HRESULT SetHostNames(LPCOLESTR container, LPCOLESTR object) override;
    HRESULT Close(DWORD saveOption) override;
    HRESULT DoVerb(LONG verb, MSG* message, IOleClientSite* site, LONG index, HWND parent,
                   const RECT* position) override;
    HRESULT GetUserClassID(CLSID* clsid) override;
    HRESULT GetUserType(DWORD form, LPOLESTR* name) override;
    HRESULT SetExtent(DWORD aspect, SIZEL* size) override;
    HRESULT GetExtent(DWORD aspect, SIZEL* size) override;
    HRESULT Advise(IAdviseSink* sink, DWORD* cookie) override;
    HRESULT Unadvise(DWORD cookie) override;
    HRESULT GetMiscStatus(DWORD aspect, DWORD* status) override;

    HRESULT GetControlInfo(CONTROLINFO* info) override;
    HRESULT OnMnemonic(MSG* message) override;
    HRESULT OnAmbientPropertyChange(DISPID property) override;
    HRESULT FreezeEvents(BOOL freeze) override;

    HRESULT GetWindow(HWND* window) override;
    HRESULT ContextSensitiveHelp(BOOL enterMode) override;
    HRESULT InPlaceDeactivate() override;
    HRESULT UIDeactivate() override;
    HRESULT SetObjectRects(const RECT* position, const RECT* clip) override;
    HRESULT ReactivateAndUndo() override;
    HRESULT TranslateAccelerator(MSG* message) override;
    HRESULT OnFrameWindowActivate(BOOL active) override;
    HRESULT OnDocWindowActivate(BOOL active) override;
    HRESULT ResizeBorder(const RECT* border, IOleInPlaceUIWindow* window, BOOL isFrame) override;
    HRESULT EnableModeless(BOOL enable) override;

    HRESULT Draw(DWORD aspect, LONG index, void* aspectData, DVTARGETDEVICE* target, HDC targetDevice,
                 HDC drawDevice, const RECTL* bounds, const RECTL* windowBounds, DrawContinue keepDrawing,
                 std::uintptr_t argument) override;
    HRESULT SetAdvise(DWORD aspects, DWORD flags, IAdviseSink* sink) override;
    HRESULT GetAdvise(DWORD* aspects, DWORD* flags, IAdviseSink** sink) override;

    HRESULT SetSite(IUnknown* site) override;
    HRESULT GetSite(const IID& iid, void** site) override;

    HRESULT GetClassID(CLSID* clsid) override;
    HRESULT IsDirty() override;
    HRESULT InitNew(IStorage* storage) override;
    HRESULT Load(IStorage* storage) override;
    HRESULT Save(IStorage* storage, BOOL sameAsLoad) override;
    HRESULT SaveCompleted(IStorage* storage) override;
    HRESULT HandsOffStorage() override;

    HRESULT GetData(FORMATETC* format, STGMEDIUM* medium) override;
    HRESULT GetDataHere(FORMATETC* format, STGMEDIUM* medium) override;
    HRESULT QueryGetData(FORMATETC* format) override;
    HRESULT GetCanonicalFormatEtc(FORMATETC* format, FORMATETC* canonical) override;
    HRESULT SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release) override;
    HRESULT EnumFormatEtc(DWORD direction, IEnumFORMATETC** formats) override;
    HRESULT DAdvise(FORMATETC* format, DWORD flags, IAdviseSink* sink, DWORD* connection) override;
    HRESULT DUnadvise(DWORD connection) override;
    HRESULT EnumDAdvise(IEnumSTATDATA** advises) override;

private:
    ~RecordingControl() override;

    const ControlMember* member(DISPID dispid, MemberKind kind) const;
    HRESULT answer(const ControlMember& member, DISPPARAMS* parameters, VARIANT* result);
    void raise(EXCEPINFO* exception);
    void record(const QString& call) { oleCalls_.append(call); }

    QList<ControlMember> members_;
    StandInBehaviour behaviour_;
    CLSID classId_;
    ComPtr<ITypeLib> library_;
    QStringList oleCalls_;
    IOleClientSite* clientSite_ = nullptr;
    IAdviseSink* adviseSink_ = nullptr;
    IAdviseSink* viewSink_ = nullptr;
    IUnknown* site_ = nullptr;
    SIZEL extent_{0, 0};
    QList<RecordedInvoke> invokes_;
    QStringList namesAsked_;
    QMap<DISPID, OwnedVariant> values_;
    QMap<DISPID, QMap<int, OwnedVariant>> outValues_;
    ControlException exception_;
    ConnectionPoint* events_;
    ConnectionPoint* notifications_;
};

// The stand-in as a class of the layer while it lives: in the class registry
// (with its programmatic identifier when asked) and in the emulated registry
// under its class identifier, with its display name and the "Control" mark.
class StandInRegistration {
public:
    struct Options {
        QString progId = QStringLiteral("Didevod.RecordingControl");
        QString displayName = QStringLiteral("Didevod Recording Control");
        bool progIdInClassRegistry = true;
        bool progIdInRegistry = false;
        bool markedControl = true;
        StandInBehaviour behaviour;
        // The class it is registered under; null: classId().
        CLSID registeredClass;
        // Each control made is kept (a reference held) until the
        // registration goes, so that its records outlive its client.
        bool keepControls = false;
    };

    static const CLSID& classId();

    explicit StandInRegistration(QList<ControlMember> members);
    StandInRegistration(QList<ControlMember> members, const Options& options);
    StandInRegistration(const StandInRegistration&) = delete;
    StandInRegistration& operator=(const StandInRegistration&) = delete;
    ~StandInRegistration();

    int created() const;
    const CLSID& registeredClass() const { return registeredClass_; }
    // The controls made, when they are kept; the first made first.
    QList<RecordingControl*> keptControls() const;

private:
    class Factory;
    Factory* factory_;
    DWORD cookie_;
    Options options_;
    CLSID registeredClass_;
};

// The stand-in behind an object of the layer, or null.
RecordingControl* recordingControlOf(IUnknown* object);

}  // namespace didevod::test
