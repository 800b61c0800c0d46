/*
 * Reads a property that holds a COM interface and checks that the client hands it out as a wrapper
 * object, itself a working client of that interface. The fixture connects a client to a recording
 * control and stores a second recording control in that control's extra property. Calls made on
 * the wrapper can then be found in the child's own log, and instance counts show who still holds
 * the child.
 */
#include "tests/win32/com_test_support.h"
#include "tests/win32/stand_in_client.h"

#include <QPointer>

namespace didevod::test {
namespace {

constexpr DISPID childId = 40;

class AxClientObjectTest : public ComLayerTest {
protected:
    void SetUp() override
    {
        ComLayerTest::SetUp();
        QList<ControlMember> members = standardMembers();
        members.append({QStringLiteral("Child"), childId, MemberKind::Get, {VT_DISPATCH}});
        ASSERT_TRUE(connectStandIn(connection_, members));
        child_ = new RecordingControl(standardMembers(), {}, QUuid::createUuid());
        OwnedVariant value;
        value->vt = VT_DISPATCH;
        value->pdispVal = child_;  // the variant takes the child's first reference
        connection_.control->setValue(childId, value);
    }

    void TearDown() override
    {
        // Client and control go before the base class tears the COM layer down, so the fixture
        // holds no COM object by then.
        connection_.reset();
        ComLayerTest::TearDown();
    }

    StandInClient connection_;
    RecordingControl* child_ = nullptr;
};

TEST_F(AxClientObjectTest, InterfaceReadFromAPropertyComesWrappedInAChildOfTheReader)
{
    const QVariant read = connection_.client->property("Child");
    auto* wrapper = dynamic_cast<AxClientObject*>(read.value<QObject*>());
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(wrapper->objectName(), QStringLiteral("Child"));
    EXPECT_EQ(wrapper->parent(), connection_.client.get());
    EXPECT_TRUE(wrapper->qt_metacast("AxClientObject"));

    // The wrapper talks to the child as a client talks to its control.
    ASSERT_TRUE(wrapper->setProperty("Value", 12));
    // The count of exactly 1 shows that reading the property and building the wrapper invoked
    // nothing on the child; its single call is the property put.
    ASSERT_EQ(child_->invokes().size(), 1);
    EXPECT_EQ(child_->invokes().back().flags, DISPATCH_PROPERTYPUT);
    EXPECT_EQ(child_->invokes().back().arguments[0]->lVal, 12);
    child_->setValue(titleId, makeString(QStringLiteral("inner")));
    EXPECT_EQ(wrapper->property("Title").toString(), QStringLiteral("inner"));
    EXPECT_TRUE(QMetaObject::invokeMethod(wrapper, "Refresh"));
    EXPECT_EQ(child_->invokes().back().dispid, refreshId);
}

TEST_F(AxClientObjectTest, WrapperGoesWithItsReaderAndLetsTheInterfaceGo)
{
    // Taken after SetUp, so the count already includes the control and the child; that is why
    // dropping both gives controls - 2.
    const int controls = RecordingControl::liveInstances();
    QPointer<QObject> wrapper = connection_.client->property("Child").value<QObject*>();
    ASSERT_TRUE(wrapper);
    connection_.control->setValue(childId, OwnedVariant());  // now only the wrapper holds the child
    EXPECT_EQ(RecordingControl::liveInstances(), controls);
    connection_.client.reset();
    // QPointer clears itself when its object is destroyed, so a null here proves that the wrapper
    // went with its parent.
    EXPECT_FALSE(wrapper);
    EXPECT_EQ(RecordingControl::liveInstances(), controls - 2);  // the control and the child
}

// Each read makes a new wrapper; a property of no interface makes none.
TEST_F(AxClientObjectTest, OnlyInterfaceValuesAreWrapped)
{
    QObject* first = connection_.client->property("Child").value<QObject*>();
    QObject* second = connection_.client->property("Child").value<QObject*>();
    EXPECT_NE(first, second);
    connection_.control->setValue(valueId, makeInt(3));
    EXPECT_EQ(connection_.client->property("Value"), QVariant(3));
    // The two reads of Child left two wrappers under the client, and the integer read in between
    // added none.
    EXPECT_EQ(connection_.client->children().size(), 2);
}

}  // namespace
}  // namespace didevod::test
