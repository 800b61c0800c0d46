/*
 * Fires events and property notifications from a recording control and follows them through the
 * client's sinks into Qt signals. The fixture fetches two sinks, one for the control's events and
 * one for property changes, and a recorder keeps a single ordered list of what its slots hear.
 * Tests connect the signals they need, act as the control, then compare the list and the HRESULT
 * the control got back. The sinks exist only after the client's meta object has been asked for, so
 * that call has to come before they are fetched.
 */
#include "tests/win32/com_test_support.h"
#include "tests/win32/stand_in_client.h"

#include "win32/ax_event_sink.h"
#include "win32/value_conversions.h"

#include <QSignalSpy>

namespace didevod::test {
namespace {

// Records, in order, what reaches it from the client's signals.
class SignalRecorder : public QObject {
    Q_OBJECT

public:
    QStringList heard;
    double movedAnswer = 0;

public slots:
    void onSignal(const QString& name, int argc, void*) { heard.append(QStringLiteral("signal %1 %2").arg(name).arg(argc)); }
    void onPropertyChanged(const QString& name) { heard.append(QStringLiteral("propertyChanged ") + name); }
    void onClicked(int x) { heard.append(QStringLiteral("Clicked %1").arg(x)); }
    void onMoved(int x, double& y)
    {
        // The incoming value is written down before it is overwritten, so the record shows what
        // the control sent and y carries the answer back.
        heard.append(QStringLiteral("Moved %1 %2").arg(x).arg(y));
        y = movedAnswer;
    }
    void onScaled(double factor, const QString& label) { heard.append(QStringLiteral("Scaled %1 %2").arg(factor).arg(label)); }
    void onLevelChanged(int value) { heard.append(QStringLiteral("LevelChanged %1").arg(value)); }
    void onTitleChanged(const QString& title) { heard.append(QStringLiteral("TitleChanged ") + title); }
};

class AxEventSinkTest : public ComLayerTest {
protected:
    void SetUp() override
    {
        ComLayerTest::SetUp();
        ASSERT_TRUE(connectStandIn(connection_, standardMembers()));
        client_ = connection_.client.get();
        control_ = connection_.control;
        client_->metaObject();  // makes and connects the sinks
        // The fixture takes no reference to either sink; a test that uses one after the client has
        // released its control must hold its own.
        events_ = client_->eventSink(IID_RecordingEvents);
        notifications_ = client_->eventSink(IID_IPropertyNotifySink);
        ASSERT_NE(events_, nullptr);
        ASSERT_NE(notifications_, nullptr);
    }

    void TearDown() override
    {
        connection_.reset();
        ComLayerTest::TearDown();
    }

    // Connects by signature text because the control's signals exist just in the meta object built
    // at run time, so there is no member function to point to. A misspelt signature fails here and
    // not as silence later.
    void listen(const char* signal, const char* slot)
    {
        ASSERT_TRUE(QObject::connect(client_, signal, &recorder_, slot));
    }

    StandInClient connection_;
    AxClientObject* client_ = nullptr;
    RecordingControl* control_ = nullptr;
    AxEventSink* events_ = nullptr;
    AxEventSink* notifications_ = nullptr;
    SignalRecorder recorder_;
};

TEST_F(AxEventSinkTest, EventsReachTheirSignalAfterTheGenericOne)
{
    listen(SIGNAL(signal(QString,int,void*)), SLOT(onSignal(QString,int,void*)));
    listen(SIGNAL(Clicked(int)), SLOT(onClicked(int)));
    EXPECT_EQ(control_->fire(clickedId, {makeInt(12).get()}), S_OK);
    EXPECT_EQ(recorder_.heard, (QStringList{QStringLiteral("signal Clicked(int) 1"), QStringLiteral("Clicked 12")}));
}

TEST_F(AxEventSinkTest, ArgumentsArriveLastFirst)
{
    listen(SIGNAL(Scaled(double,QString)), SLOT(onScaled(double,QString)));
    const OwnedVariant factor = makeDouble(2.5);
    const OwnedVariant label = makeString(QStringLiteral("gain"));
    // Automation stores arguments in reverse, the last one first. The two types differ, so a sink
    // that read them in stored order would not produce this line.
    EXPECT_EQ(control_->fire(scaledId, {factor.get(), label.get()}), S_OK);
    EXPECT_EQ(recorder_.heard, QStringList{QStringLiteral("Scaled 2.5 gain")});
}

TEST_F(AxEventSinkTest, WhatReceiversWriteToOutParametersGoesBackToTheControl)
{
    listen(SIGNAL(Moved(int,double&)), SLOT(onMoved(int,double&)));
    recorder_.movedAnswer = 6.5;
    double y = 1.5;
    VARIANT reference;
    // VT_BYREF makes the variant point at y without owning it, so an answer written by a slot has
    // to be stored through the pointer to reach the control.
    reference.vt = VT_BYREF | VT_R8;
    reference.pdblVal = &y;
    EXPECT_EQ(control_->fire(movedId, {makeInt(3).get(), reference}), S_OK);
    EXPECT_EQ(recorder_.heard, QStringList{QStringLiteral("Moved 3 1.5")});
    EXPECT_EQ(y, 6.5);
}

TEST_F(AxEventSinkTest, EventResultsTellTheControlWhatHappened)
{
    listen(SIGNAL(signal(QString,int,void*)), SLOT(onSignal(QString,int,void*)));
    EXPECT_EQ(control_->fire(999, {}), DISP_E_MEMBERNOTFOUND);  // never mapped
    EXPECT_EQ(control_->fire(clickedId, {makeInt(1).get()}), S_OK);  // nobody listens to Clicked
    EXPECT_EQ(recorder_.heard, QStringList{QStringLiteral("signal Clicked(int) 1")});

    listen(SIGNAL(Clicked(int)), SLOT(onClicked(int)));
    recorder_.heard.clear();
    // With Clicked connected, a call needs one argument that converts to int. None, two, and the
    // text "left" each fail with an error of their own.
    EXPECT_EQ(control_->fire(clickedId, {}), DISP_E_PARAMNOTOPTIONAL);
    EXPECT_EQ(recorder_.heard, QStringList{QStringLiteral("signal Clicked(int) 0")});  // only the generic signal
    EXPECT_EQ(control_->fire(clickedId, {makeInt(1).get(), makeInt(2).get()}), DISP_E_BADPARAMCOUNT);
    EXPECT_EQ(control_->fire(clickedId, {makeString(QStringLiteral("left")).get()}), DISP_E_TYPEMISMATCH);
}

TEST_F(AxEventSinkTest, BlockedSignalsHearNothing)
{
    listen(SIGNAL(signal(QString,int,void*)), SLOT(onSignal(QString,int,void*)));
    listen(SIGNAL(Clicked(int)), SLOT(onClicked(int)));
    listen(SIGNAL(propertyChanged(QString)), SLOT(onPropertyChanged(QString)));
    client_->blockSignals(true);
    // Blocking is a matter of the Qt side: the control still gets success for its event and its
    // notification.
    EXPECT_EQ(control_->fire(clickedId, {makeInt(1).get()}), S_OK);
    EXPECT_EQ(control_->notifyChanged(levelId), S_OK);
    EXPECT_TRUE(recorder_.heard.isEmpty());
}

TEST_F(AxEventSinkTest, PropertyNotificationsEmitTheNameThenTheValueReadBack)
{
    listen(SIGNAL(propertyChanged(QString)), SLOT(onPropertyChanged(QString)));
    listen(SIGNAL(LevelChanged(int)), SLOT(onLevelChanged(int)));
    // Changing the stored value sends no notification by itself, so the signals below come from
    // notifyChanged.
    control_->setValue(levelId, makeInt(7));
    // DISPID_UNKNOWN names no single property, so there is no name to emit and no value to read;
    // the call is accepted without a signal.
    EXPECT_EQ(control_->notifyChanged(DISPID_UNKNOWN), S_OK);
    EXPECT_TRUE(recorder_.heard.isEmpty());
    // The notification carries a DISPID and no value, so the 7 in LevelChanged must have been read
    // back from the control.
    EXPECT_EQ(control_->notifyChanged(levelId), S_OK);
    EXPECT_EQ(recorder_.heard, (QStringList{QStringLiteral("propertyChanged Level"), QStringLiteral("LevelChanged 7")}));
}

TEST_F(AxEventSinkTest, EventOfTheSamePrototypeTakesOverAChangeSignal)
{
    notifications_->mapProperty(titleId, "Title", "TitleChanged(QString)");
    notifications_->mapProperty(axisColorId, "AxisColor", "TitleChanged(QString)");
    // When the control has an event with the same prototype, a property change must not emit that
    // signal too, or receivers would hear one change twice. The entry for the change signal is
    // removed, while the property name stays mapped.
    notifications_->mapEvent(titleChangedId, "TitleChanged(QString)");
    // Only the first entry of that prototype, in DISPID order, is taken over.
    EXPECT_FALSE(notifications_->changeSignalsByDispid().contains(titleId));
    EXPECT_TRUE(notifications_->changeSignalsByDispid().contains(axisColorId));
    EXPECT_EQ(notifications_->propertiesByDispid().value(titleId), QByteArray("Title"));
    // The event has to be mapped on the events sink as well, since that is the sink which receives
    // it when fired.
    events_->mapEvent(titleChangedId, "TitleChanged(QString)");

    listen(SIGNAL(propertyChanged(QString)), SLOT(onPropertyChanged(QString)));
    listen(SIGNAL(TitleChanged(QString)), SLOT(onTitleChanged(QString)));
    control_->setValue(titleId, makeString(QStringLiteral("from the property")));
    // Without its change signal, the notification emits just the property name; TitleChanged is
    // left to the event that follows.
    EXPECT_EQ(control_->notifyChanged(titleId), S_OK);
    EXPECT_EQ(control_->fire(titleChangedId, {makeString(QStringLiteral("from the event")).get()}), S_OK);
    EXPECT_EQ(recorder_.heard,
              (QStringList{QStringLiteral("propertyChanged Title"), QStringLiteral("TitleChanged from the event")}));
}

TEST_F(AxEventSinkTest, EditRequestsFollowTheWritableOverride)
{
    EXPECT_EQ(control_->requestEdit(levelId), S_OK);
    client_->setPropertyWritableOverride("Level", false);
    // S_FALSE is how a sink denies an edit. DISPID_UNKNOWN names no property that could be locked,
    // so it is granted even with the override in place.
    EXPECT_EQ(control_->requestEdit(levelId), S_FALSE);
    EXPECT_EQ(control_->requestEdit(DISPID_UNKNOWN), S_OK);
}

// What a control passes in is checked before it is read.
TEST_F(AxEventSinkTest, MalformedCallsAreRefused)
{
    OwnedVariant one = makeInt(1);
    DISPID named[] = {0, 1, 2};
    struct Case {
        DISPPARAMS parameters;
        HRESULT result;
    };
    // The fields are arguments, names, argument count and name count. In turn: two arguments
    // without an array, three names for one argument, and one name without an array of names.
    const Case cases[] = {
        {{nullptr, nullptr, 2, 0}, E_INVALIDARG},
        {{&one.get(), named, 1, 3}, E_INVALIDARG},
        {{&one.get(), nullptr, 1, 1}, E_INVALIDARG},
    };
    // Each case is copied because Invoke takes a pointer to parameters that aren't const.
    for (Case entry : cases)
        EXPECT_EQ(events_->Invoke(clickedId, IID_NULL, 0, DISPATCH_METHOD, &entry.parameters, nullptr, nullptr,
                                  nullptr),
                  entry.result);
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    // Invoke reserves the interface id, which has to be IID_NULL, so another id is refused before
    // the event is looked at.
    EXPECT_EQ(events_->Invoke(clickedId, IID_IDispatch, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr),
              DISP_E_UNKNOWNINTERFACE);
    // The event is mapped, so it is the property-get flag that is refused here.
    EXPECT_EQ(events_->Invoke(clickedId, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, nullptr, nullptr, nullptr),
              DISP_E_MEMBERNOTFOUND);

    // A sink the client has let go answers only that it is no longer there.
    events_->AddRef();
    client_->releaseControl();
    EXPECT_EQ(events_->Invoke(clickedId, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr), E_UNEXPECTED);
    // A late change notification is simply accepted, unlike a late event, which gets an error.
    EXPECT_EQ(events_->OnChanged(levelId), S_OK);
    events_->Release();
}

}  // namespace
}  // namespace didevod::test

#include "ax_event_sink_test.moc"
