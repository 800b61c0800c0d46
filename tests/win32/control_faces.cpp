#include "tests/win32/control_faces.h"

namespace didevod::test {

QList<ControlMember> standardMembers(DISPID forcedMember, HRESULT forced)
{
    QList<ControlMember> members{
        {QStringLiteral("Value"), valueId, MemberKind::Get, {}},
        {QStringLiteral("Value"), valueId, MemberKind::Put, {}},
        {QStringLiteral("Title"), titleId, MemberKind::Get, {}},
        {QStringLiteral("Title"), titleId, MemberKind::Put, {}},
        {QStringLiteral("AxisColor"), axisColorId, MemberKind::Put, {}},
        {QStringLiteral("graphVars"), graphVarsId, MemberKind::Put, {}},
        {QStringLiteral("Area"), areaId, MemberKind::Put, {}},
        {QStringLiteral("Level"), levelId, MemberKind::Get, {}},
        {QStringLiteral("Compute"), computeId, MemberKind::Method, {VT_I4, VT_BYREF | VT_R8}},
        {QStringLiteral("Refresh"), refreshId, MemberKind::Method, {}},
        {QStringLiteral("Clicked"), clickedId, MemberKind::Event, {VT_I4}},
        {QStringLiteral("Moved"), movedId, MemberKind::Event, {VT_I4, VT_BYREF | VT_R8}},
        {QStringLiteral("Scaled"), scaledId, MemberKind::Event, {VT_R8, VT_BSTR}},
        {QStringLiteral("TitleChanged"), titleChangedId, MemberKind::Event, {VT_BSTR}},
    };
    for (ControlMember& member : members) {
        // A property's Get and Put share one DISPID, so forcing valueId affects both. The default
        // DISPID_UNKNOWN matches no entry.
        if (member.dispid == forcedMember)
            member.forcedResult = forced;
    }
    return members;
}

bool connectStandIn(StandInClient& connection, QList<ControlMember> members)
{
    // Drops an earlier client before its registration.
    connection.reset();
    // The class must be registered before setControl can find it.
    connection.registration = std::make_unique<StandInRegistration>(std::move(members));
    connection.client = std::make_unique<TestClient>(&ControlFace::staticMetaObject);
    if (!connection.client->setControl(StandInRegistration::classId().toString()))
        return false;
    void* object = nullptr;
    connection.client->queryControlInterface(IID_IUnknown, &object);
    // This reference is released when the function returns, so the stored control pointer does not
    // keep the object alive and is cleared by reset.
    ComPtr<IUnknown> control(static_cast<IUnknown*>(object));
    connection.control = recordingControlOf(control.get());
    return connection.control != nullptr;
}

// The face is only ever read for its meta data; its own members do nothing.
void ControlFace::setValue(int) {}

int ControlFace::Compute(int, double&)
{
    return 0;
}

void ControlFace::Refresh() {}

}  // namespace didevod::test
