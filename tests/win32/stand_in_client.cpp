#include "tests/win32/stand_in_client.h"

namespace didevod::test {

QList<ControlMember> standardMembers(DISPID forcedMember, HRESULT forced)
{
    // Describes a double passed by reference, which Compute and Moved use for their second
    // parameter.
    const StandInType reference(VT_BYREF | VT_R8);
    QList<ControlMember> members{
        {QStringLiteral("Value"), valueId, MemberKind::Get, {VT_I4}},
        {QStringLiteral("Value"), valueId, MemberKind::Put, {VT_I4}},
        {QStringLiteral("Title"), titleId, MemberKind::Get, {VT_BSTR}},
        {QStringLiteral("Title"), titleId, MemberKind::Put, {VT_BSTR}},
        {QStringLiteral("AxisColor"), axisColorId, MemberKind::Put, {userType(QStringLiteral("OLE_COLOR"))}},
        {QStringLiteral("graphVars"), graphVarsId, MemberKind::Put, {VARTYPE(VT_ARRAY | VT_VARIANT)}},
        {QStringLiteral("Area"), areaId, MemberKind::Put, {userType(QStringLiteral("QRect"))}},
        {QStringLiteral("Level"), levelId, MemberKind::Get, {VT_I4}, S_OK, {}, {}, 0, FUNCFLAG_FBINDABLE},
        {QStringLiteral("Missing"), missingId, MemberKind::Get, {VT_I4}, S_OK, {}, {}, 0, 0, false},
        {QStringLiteral("Missing"), missingId, MemberKind::Put, {VT_I4}, S_OK, {}, {}, 0, 0, false},
        {QStringLiteral("Compute"), computeId, MemberKind::Method, {VT_I4, reference}, S_OK, VT_I4,
         {QStringLiteral("a"), QStringLiteral("b")}},
        {QStringLiteral("Refresh"), refreshId, MemberKind::Method, {}},
        {QStringLiteral("Clicked"), clickedId, MemberKind::Event, {VT_I4}, S_OK, {}, {QStringLiteral("x")}},
        {QStringLiteral("Moved"), movedId, MemberKind::Event, {VT_I4, reference}, S_OK, {},
         {QStringLiteral("x"), QStringLiteral("y")}},
        {QStringLiteral("Scaled"), scaledId, MemberKind::Event, {VT_R8, VT_BSTR}, S_OK, {},
         {QStringLiteral("factor"), QStringLiteral("label")}},
        {QStringLiteral("TitleChanged"), titleChangedId, MemberKind::Event, {VT_BSTR}, S_OK, {},
         {QStringLiteral("title")}},
    };
    // A getter and setter share one DISPID, so forcing valueId changes both Value entries. The
    // default DISPID_UNKNOWN matches none of the members above.
    for (ControlMember& member : members) {
        if (member.dispid == forcedMember)
            member.forcedResult = forced;
    }
    return members;
}

bool connectStandIn(StandInClient& connection, QList<ControlMember> members,
                    const StandInRegistration::Options& options)
{
    // Drops an earlier client before its registration. The new registration must then exist before
    // setControl, which looks the class up by its identifier. After a failure the new registration
    // and client stay in the connection until the next reset.
    connection.reset();
    connection.registration = std::make_unique<StandInRegistration>(std::move(members), options);
    connection.client = std::make_unique<AxClientObject>();
    if (!connection.client->setControl(StandInRegistration::classId().toString()))
        return false;
    connection.control = controlOf(*connection.client);
    return connection.control != nullptr;
}

RecordingControl* controlOf(AxClientBase& client)
{
    void* object = nullptr;
    client.queryControlInterface(IID_IUnknown, &object);
    // Takes over the reference that the query handed out and releases it on return. The caller
    // gets a plain pointer, which StandInClient only sets to null on reset, so it should not be
    // used after the client has let go of the control.
    ComPtr<IUnknown> control(static_cast<IUnknown*>(object));
    return recordingControlOf(control.get());
}

}  // namespace didevod::test
