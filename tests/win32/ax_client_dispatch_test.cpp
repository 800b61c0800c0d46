/*
 * Checks how property access and slot calls on a client become IDispatch calls, and how answers
 * and failures come back. A test connects first, sets the answers the control should give, acts on
 * the client through Qt's meta-object interface, and then reads the recorded call for its DISPID,
 * flags and arguments. Failures are followed on two ways out, the logged warning and the exception
 * signal. Where nothing may be sent, the record of calls has to stay empty or keep its length.
 */
#include "tests/win32/com_test_support.h"
#include "tests/win32/stand_in_client.h"

#include "win32/bstr.h"
#include "win32/safe_array.h"
#include "win32/value_conversions.h"

#include <QMetaMethod>
#include <QRect>
#include <QSignalSpy>

namespace didevod::test {
namespace {

// Holds one connection between a client and a recording control. client_ and control_ are plain
// pointers taken from connection_: they are null before connectClient() and must not be used after
// disconnect().
class AxClientDispatchTest : public ComLayerTest {
protected:
    // A client of the stand-in whose members of one DISPID are forced to answer forced.
    void connectClient(DISPID forcedMember = DISPID_UNKNOWN, HRESULT forced = S_OK)
    {
        connectClient(standardMembers(forcedMember, forced));
    }

    void connectClient(QList<ControlMember> members)
    {
        ASSERT_TRUE(connectStandIn(connection_, std::move(members)));
        client_ = connection_.client.get();
        control_ = connection_.control;
    }

    void disconnect() { connection_.reset(); }

    void TearDown() override
    {
        // The connection goes before the base class takes down its own part. Tests that disconnect
        // by themselves come through here too, so resetting an already reset connection has to
        // work.
        disconnect();
        ComLayerTest::TearDown();
    }

    // Needs at least one recorded call. The reference points into the control's own record, so
    // read it before making the client call again.
    const RecordedInvoke& lastInvoke() const { return control_->invokes().back(); }

    StandInClient connection_;
    AxClientObject* client_ = nullptr;
    RecordingControl* control_ = nullptr;
};

TEST_F(AxClientDispatchTest, PropertyWriteReachesTheControlAsAPropertyPut)
{
    connectClient();
    ASSERT_TRUE(client_->setProperty("Value", 42));
    const RecordedInvoke& put = lastInvoke();
    EXPECT_EQ(put.dispid, valueId);
    EXPECT_EQ(put.flags, DISPATCH_PROPERTYPUT);
    EXPECT_EQ(put.locale, LOCALE_SYSTEM_DEFAULT);
    // IDispatch marks the new value of a property put by naming it DISPID_PROPERTYPUT; the value
    // is thus the sole argument and also a named one.
    EXPECT_EQ(put.namedArguments, QList<DISPID>{DISPID_PROPERTYPUT});
    ASSERT_EQ(put.arguments.size(), 1);
    EXPECT_EQ(put.arguments[0]->vt, VT_I4);
    EXPECT_EQ(put.arguments[0]->lVal, 42);
    EXPECT_FALSE(put.wantsResult);
}

TEST_F(AxClientDispatchTest, PropertyValuesTakeTheirVariantForms)
{
    connectClient();
    ASSERT_TRUE(client_->setProperty("AxisColor", QColor(Qt::blue)));
    EXPECT_EQ(lastInvoke().arguments[0]->vt, VT_I4);
    // An OLE colour keeps red in the lowest byte and blue in the third, so blue's 255 moves up 16
    // bits and gives 0x00FF0000.
    EXPECT_EQ(lastInvoke().arguments[0]->lVal, 0x00FF0000);

    ASSERT_TRUE(client_->setProperty("graphVars", QVariantList{4, 1u, 0.5}));
    const VARIANT& list = lastInvoke().arguments[0].get();
    ASSERT_EQ(list.vt, VT_ARRAY | VT_VARIANT);
    // The array counts from 0, so index 1 is the element given as 1u. It has to stay unsigned,
    // which shows that each element keeps a type of its own instead of sharing the list's.
    const LONG second = 1;
    OwnedVariant element;
    SafeArrayGetElement(list.parray, &second, &element.get());
    EXPECT_EQ(element->vt, VT_UI4);
}

TEST_F(AxClientDispatchTest, PropertyReadReturnsTheControlsValue)
{
    connectClient();
    // The answer is set before the read, because property() calls the control at once.
    control_->setValue(titleId, makeString(QStringLiteral("Electron temperature")));
    EXPECT_EQ(client_->property("Title"), QVariant(QStringLiteral("Electron temperature")));
    EXPECT_EQ(lastInvoke().flags, DISPATCH_PROPERTYGET);
    EXPECT_TRUE(lastInvoke().wantsResult);
    EXPECT_TRUE(lastInvoke().arguments.isEmpty());

    control_->setValue(valueId, makeString(QStringLiteral("17")));
    EXPECT_EQ(client_->property("Value"), QVariant(17));  // cast to the property's type
}

TEST_F(AxClientDispatchTest, SetterSlotWithoutAMemberBecomesAPropertyPut)
{
    connectClient();
    ASSERT_TRUE(QMetaObject::invokeMethod(client_, "SetValue", Q_ARG(int, 5)));
    // Only the last two names are compared, so names asked earlier do not matter. SetValue is
    // asked first; as the control has no such member, the prefix is cut off and Value is asked.
    EXPECT_EQ(control_->namesAsked().mid(control_->namesAsked().size() - 2),
              (QStringList{QStringLiteral("SetValue"), QStringLiteral("Value")}));
    const RecordedInvoke& put = lastInvoke();
    EXPECT_EQ(put.dispid, valueId);
    EXPECT_EQ(put.flags, DISPATCH_PROPERTYPUT);
    EXPECT_EQ(put.namedArguments, QList<DISPID>{DISPID_PROPERTYPUT});
    EXPECT_EQ(put.arguments[0]->lVal, 5);
}

TEST_F(AxClientDispatchTest, MethodCallPassesArgumentsLastFirstAndReturnsResults)
{
    connectClient();
    control_->setValue(computeId, makeInt(99));
    // Parameters are counted from 0 in declared order here, so 1 means b, although b comes first
    // in the recorded arguments.
    control_->setOutValue(computeId, 1, makeDouble(7.5));
    const int index = client_->metaObject()->indexOfSlot("Compute(int,double&)");
    ASSERT_GE(index, 0);
    int result = 0;
    int a = 3;
    double b = 1.25;
    // qt_metacall expects the address for the return value first, then those of the arguments in
    // declared order.
    void* arguments[] = {&result, &a, &b};
    // A negative answer means the call was handled; an index that is still 0 or more would belong
    // to a further derived class.
    EXPECT_LT(client_->qt_metacall(QMetaObject::InvokeMetaMethod, index, arguments), 0);

    const RecordedInvoke& call = lastInvoke();
    EXPECT_EQ(call.flags, DISPATCH_METHOD);
    EXPECT_TRUE(call.wantsResult);
    EXPECT_TRUE(call.namedArguments.isEmpty());
    ASSERT_EQ(call.arguments.size(), 2);
    EXPECT_EQ(call.arguments[0]->vt, VT_R8);  // b, passed by reference
    // The control saw the 1.25 that b held on entry; the 7.5 was written back into b afterwards,
    // as the last check shows.
    EXPECT_EQ(call.arguments[0]->dblVal, 1.25);
    EXPECT_EQ(call.arguments[1]->vt, VT_I4);
    EXPECT_EQ(call.arguments[1]->lVal, 3);
    EXPECT_EQ(result, 99);
    EXPECT_EQ(b, 7.5);
}

TEST_F(AxClientDispatchTest, UnknownPropertyNameAnswersFalseWithoutAWord)
{
    connectClient();
    MessageLog log;
    EXPECT_FALSE(client_->setProperty("Missing", 1));
    // A plain QObject would keep an undeclared name as a dynamic property and give the value back;
    // here the read stays invalid.
    EXPECT_FALSE(client_->property("Missing").isValid());
    EXPECT_TRUE(log.messages().isEmpty());
    EXPECT_TRUE(control_->invokes().isEmpty());
}

TEST_F(AxClientDispatchTest, NamesLongerThan255CharactersAreNotAsked)
{
    // One character above the limit, the shortest name that has to be refused.
    const QByteArray longName(256, 'n');
    QList<ControlMember> members = standardMembers();
    // The control does have this member, readable and writable under one DISPID, so the write can
    // fail only because of the name's length.
    members.append({QString::fromLatin1(longName), 50, MemberKind::Get, {VT_I4}});
    members.append({QString::fromLatin1(longName), 50, MemberKind::Put, {VT_I4}});
    connectClient(members);
    EXPECT_FALSE(client_->setProperty(longName.constData(), 1));
    EXPECT_TRUE(control_->namesAsked().isEmpty());
}

TEST_F(AxClientDispatchTest, ValueWithoutAVariantFormIsNotSent)
{
    connectClient();
    MessageLog log;
    EXPECT_FALSE(client_->setProperty("Area", QRect(0, 0, 4, 3)));
    EXPECT_EQ(log.messages(), QStringList{QStringLiteral("AxClientBase::setProperty(): Unhandled property type")});
    // The conversion comes before the call, so a value that cannot be converted never reaches the
    // control.
    EXPECT_TRUE(control_->invokes().isEmpty());
}

// A list being converted when the stop is set is not sent, and the write
// fails without a word; with the stop given but not set, it goes.
TEST_F(AxClientDispatchTest, AListConvertedWhenTheStopIsSetIsNotSent)
{
    connectClient();
    const QVariantList list(200'000, QVariant(0.5));
    std::atomic<bool> stop = false;
    client_->setConversionStop(&stop);
    ASSERT_TRUE(client_->setProperty("graphVars", list));
    EXPECT_EQ(lastInvoke().arguments[0]->vt, VT_ARRAY | VT_VARIANT);
    // Counted after the list that went through, as the base for telling which of the two later
    // writes arrives.
    const std::size_t sent = control_->invokes().size();
    stop = true;
    MessageLog log;
    EXPECT_FALSE(client_->setProperty("graphVars", list));
    EXPECT_TRUE(client_->setProperty("Value", 42)) << "only a list's conversion looks at the stop";
    EXPECT_TRUE(log.messages().isEmpty());
    // One more call than before: the Value write arrived, the stopped list did not.
    EXPECT_EQ(control_->invokes().size(), sent + 1);
    EXPECT_EQ(lastInvoke().arguments[0]->vt, VT_I4);
}

TEST_F(AxClientDispatchTest, EveryFailedCallIsReportedByItsResult)
{
    const QString prefix = QStringLiteral("AxClientBase: Error calling IDispatch member Value: ");
    // Each result is paired with the reason in its warning. S_FALSE is here although COM counts it
    // as a success code: a write answered with it still fails, as an unknown error.
    const std::pair<HRESULT, const char*> reasons[] = {
        {DISP_E_UNKNOWNINTERFACE, "Unknown interface."},
        {DISP_E_MEMBERNOTFOUND, "Member not found."},
        {DISP_E_PARAMNOTFOUND, "Parameter 0 not found."},
        {DISP_E_TYPEMISMATCH, "Type mismatch in parameter 0."},
        {DISP_E_NONAMEDARGS, "No named arguments."},
        {DISP_E_BADVARTYPE, "Bad variant type."},
        {DISP_E_EXCEPTION, "Exception thrown by server."},
        {DISP_E_OVERFLOW, "Overflow."},
        {DISP_E_UNKNOWNLCID, "Unknown locale ID."},
        {DISP_E_BADPARAMCOUNT, "Bad parameter count."},
        {DISP_E_PARAMNOTOPTIONAL, "Non-optional parameter missing."},
        {S_FALSE, "Unknown error."},
        {E_FAIL, "Unknown error."},
    };
    for (const auto& [result, reason] : reasons) {
        connectClient(valueId, result);
        MessageLog log;
        EXPECT_FALSE(client_->setProperty("Value", 1)) << reason;
        EXPECT_EQ(log.messages(), QStringList{prefix + QLatin1String(reason)});
        disconnect();
    }
}

TEST_F(AxClientDispatchTest, ServerExceptionIsEmittedWithItsDetails)
{
    struct Case {
        ControlException exception;
        int code;
        QString help;
    };
    // The emitted code is the exception's first number, or its second when the first is 0: the
    // first case gives 0x80040201, the second 1001. The help text joins file and context, as in
    // "graph.chm [42]"; in the third case the context is 0, so the help stays null although a file
    // is named.
    const Case cases[] = {
        {{0, MakeHresult(0x80040201u), QStringLiteral("Graph"), QStringLiteral("No data"), QStringLiteral("graph.chm"),
          42, true},
         int(0x80040201u), QStringLiteral("graph.chm [42]")},
        {{1001, 0, QStringLiteral("Graph"), QStringLiteral("Bad axis"), QString(), 0, false}, 1001, QString()},
        {{7, 0, QStringLiteral("Graph"), QStringLiteral("Bad axis"), QStringLiteral("graph.chm"), 0, false}, 7,
         QString()},
    };
    for (const Case& entry : cases) {
        connectClient(refreshId, DISP_E_EXCEPTION);
        control_->setException(entry.exception);
        QSignalSpy spy(client_, SIGNAL(exception(int,QString,QString,QString)));
        // A signature that matches no signal of the client would leave the spy invalid, and the
        // count below would then say nothing about the call.
        ASSERT_TRUE(spy.isValid());
        MessageLog log;
        QMetaObject::invokeMethod(client_, "Refresh");
        ASSERT_EQ(spy.size(), 1);
        const QList<QVariant> arguments = spy.takeFirst();
        EXPECT_EQ(arguments[0].toInt(), entry.code);
        EXPECT_EQ(arguments[1].toString(), entry.exception.source);
        EXPECT_EQ(arguments[2].toString(), entry.exception.description);
        EXPECT_EQ(arguments[3].toString(), entry.help);
        // QString compares null and empty as equal, so this needs its own check: no help has to
        // arrive as a null string.
        EXPECT_EQ(arguments[3].toString().isNull(), entry.help.isNull());
        // The signal does not replace the warning; a server exception gives both.
        EXPECT_TRUE(log.contains(
            QStringLiteral("AxClientBase: Error calling IDispatch member Refresh: Exception thrown by server.")));
        disconnect();
    }
}

}  // namespace
}  // namespace didevod::test
