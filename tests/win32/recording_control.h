#pragma once

// A stand-in control for the client tests. It is described by a table of
// members (name, DISPID, kind, types, a forced result), records every
// IDispatch::Invoke it receives with deep copies of the arguments, offers a
// connection point per event interface and one for property notifications,
// and fires events and notifications on demand. Registration makes it
// creatable by class identifier, programmatic identifier and display name.

#include "tests/win32/com_test_support.h"

#include "win32/com_object.h"

#include <QList>
#include <QMap>
#include <QString>

#include <memory>

namespace didevod::test {

enum class MemberKind { Get, Put, Method, Event };

struct ControlMember {
    QString name;
    DISPID dispid;
    MemberKind kind;
    QList<VARTYPE> types;  // parameters of a method or event, in declaration order
    HRESULT forcedResult = S_OK;
};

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
// The event interface of the stand-in.
inline constexpr IID IID_RecordingEvents{0x5A7C0E92, 0x3B2D, 0x4F68, 0x9C, 0x41, 0x7E, 0x0B, 0x2A, 0x6D, 0x53, 0xF8};

class ConnectionPoint;

class RecordingControl final : public ComObject<IDispatch, IConnectionPointContainer> {
public:
    explicit RecordingControl(QList<ControlMember> members);

    static int liveInstances();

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

private:
    ~RecordingControl() override;

    const ControlMember* member(DISPID dispid, MemberKind kind) const;
    HRESULT answer(const ControlMember& member, DISPPARAMS* parameters, VARIANT* result);
    void raise(EXCEPINFO* exception);

    QList<ControlMember> members_;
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
    };

    static const CLSID& classId();

    explicit StandInRegistration(QList<ControlMember> members);
    StandInRegistration(QList<ControlMember> members, const Options& options);
    StandInRegistration(const StandInRegistration&) = delete;
    StandInRegistration& operator=(const StandInRegistration&) = delete;
    ~StandInRegistration();

    int created() const;

private:
    class Factory;
    Factory* factory_;
    DWORD cookie_;
    Options options_;
};

// The stand-in behind an object of the layer, or null.
RecordingControl* recordingControlOf(IUnknown* object);

}  // namespace didevod::test
