#pragma once

// The control the client tests talk to: the members of the recording stand-in
// and the compiled class whose members the test client's meta object copies.

#include "tests/win32/recording_control.h"
#include "tests/win32/test_client.h"

#include <QColor>
#include <QObject>
#include <QRect>
#include <QVariantList>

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
    computeId = 10,
    refreshId = 11,
    clickedId = 100,
    movedId = 101,
    scaledId = 102,
    titleChangedId = 103,
};

// The stand-in's members; forced sets the result of every member of one DISPID.
QList<ControlMember> standardMembers(DISPID forcedMember = DISPID_UNKNOWN, HRESULT forced = S_OK);

// The stand-in registered and a client of it with ControlFace's members; the
// client goes first.
struct StandInClient {
    std::unique_ptr<StandInRegistration> registration;
    std::unique_ptr<TestClient> client;
    RecordingControl* control = nullptr;

    void reset()
    {
        client.reset();
        registration.reset();
        control = nullptr;
    }
};

// False when the client got no control.
bool connectStandIn(StandInClient& connection, QList<ControlMember> members);

// A graph control as Qt sees it. "Missing" has no member in the control and
// "Area" has no variant form; "setValue" has no member of its own.
class ControlFace : public QObject {
    Q_OBJECT
    Q_PROPERTY(int Value MEMBER value_)
    Q_PROPERTY(QString Title MEMBER title_)
    Q_PROPERTY(QColor AxisColor MEMBER axisColor_)
    Q_PROPERTY(QVariantList graphVars MEMBER graphVars_)
    Q_PROPERTY(QRect Area MEMBER area_)
    Q_PROPERTY(int Missing MEMBER missing_)
    Q_PROPERTY(int Level MEMBER level_ NOTIFY LevelChanged)

signals:
    void Clicked(int x);
    void Moved(int x, double& y);
    void Scaled(double factor, const QString& label);
    void LevelChanged(int value);
    void TitleChanged(const QString& title);

public slots:
    void setValue(int value);
    int Compute(int a, double& b);
    void Refresh();

private:
    int value_ = 0;
    QString title_;
    QColor axisColor_;
    QVariantList graphVars_;
    QRect area_;
    int missing_ = 0;
    int level_ = 0;
};

}  // namespace didevod::test
