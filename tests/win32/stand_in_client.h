#pragma once

// The control most client tests talk to: the members of the recording
// stand-in, and a client of it.

#include "tests/win32/recording_control.h"

#include "win32/ax_client_object.h"

#include <memory>

namespace didevod::test {

// DISPIDs of the stand-in's members.
enum : DISPID {
    valueId = 1,
    titleId = 2,
    axisColorId = 3,
    graphVarsId = 4,
    areaId = 5,
    levelId = 6,
    missingId = 7,
    computeId = 10,
    refreshId = 11,
    clickedId = 100,
    movedId = 101,
    scaledId = 102,
    titleChangedId = 103,
};

// The stand-in's members: properties Value (int), Title (string), AxisColor
// (a colour, write only), graphVars (a list, write only), Area (a record type
// with no variant form, write only), Level (int, read only, bindable) and
// Missing (int, but unknown to GetIDsOfNames); methods Compute(int a,
// double& b) → int and Refresh(); events Clicked(int x), Moved(int x,
// double& y), Scaled(double factor, QString label), TitleChanged(QString
// title). forced sets the result of every member of one DISPID.
QList<ControlMember> standardMembers(DISPID forcedMember = DISPID_UNKNOWN, HRESULT forced = S_OK);

// The stand-in registered and a client of it; the client goes first.
struct StandInClient {
    std::unique_ptr<StandInRegistration> registration;
    std::unique_ptr<AxClientObject> client;
    RecordingControl* control = nullptr;

    void reset()
    {
        client.reset();
        registration.reset();
        control = nullptr;
    }
};

// The stand-in's class identifier as a control string, braced and in capitals.
inline QString standInClass()
{
    return StandInRegistration::classId().toString().toUpper();
}

// False when the client got no control.
bool connectStandIn(StandInClient& connection, QList<ControlMember> members,
                    const StandInRegistration::Options& options = {});

// The stand-in behind a client's control.
RecordingControl* controlOf(AxClientBase& client);

}  // namespace didevod::test
