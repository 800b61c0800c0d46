#include "tests/win32/com_test_support.h"
#include "tests/win32/stand_in_client.h"

#include "win32/class_registry.h"
#include "win32/emulated_registry.h"
#include "win32/live_counts.h"
#include "win32/running_objects.h"

#include <QMetaProperty>

namespace didevod::test {
namespace {

// Gives the whole warning text, so tests can compare it exactly. The caller passes the string as
// the message should show it, with a password already masked.
QString notInstantiated(const QString& control)
{
    return QStringLiteral("AxClientBase::setControl: requested control %1 could not be instantiated.").arg(control);
}

// A stand-in made through the class registry, outside any client.
ComPtr<IUnknown> createStandIn()
{
    void* created = nullptr;
    // A failed creation is reported but does not stop the caller, since gtest's ASSERT macros
    // cannot be used in a function that returns a value.
    EXPECT_EQ(CoCreateInstance(StandInRegistration::classId(), nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &created),
              S_OK);
    return ComPtr<IUnknown>(static_cast<IUnknown*>(created));
}

using AxClientControlTest = ComLayerTest;

TEST_F(AxClientControlTest, BracedClassIdentifierIsUsedAsItIs)
{
    StandInRegistration standIn(standardMembers());
    // A class registered under the braced text as its programmatic identifier
    // would win if the braced form were looked up.
    const CLSID decoyClass{0x11111111, 0x2222, 0x3333, 0x44, 0x44, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55};
    const DWORD cookie = registerClassFactory(decoyClass, standInClass(), nullptr);

    AxClientObject client;
    EXPECT_TRUE(client.setControl(standInClass()));
    EXPECT_EQ(client.controlString(), standInClass());
    EXPECT_EQ(standIn.created(), 1);
    // The checks above are EXPECTs, so this is reached even when one fails and the decoy does not
    // stay registered for later tests.
    revokeClassFactory(cookie);
}

TEST_F(AxClientControlTest, ProgrammaticIdentifierAsksTheClassRegistryFirst)
{
    StandInRegistration::Options options;
    options.progIdInClassRegistry = true;
    StandInRegistration standIn(standardMembers(), options);
    EmulatedRegistry::setValue(QStringLiteral("/Classes/") + options.progId + QStringLiteral("/CLSID/Default"),
                               QStringLiteral("{00000000-1111-2222-3333-444444444444}"));

    AxClientObject client;
    EXPECT_TRUE(client.setControl(options.progId));
    // Compared as a QUuid, so letter case and braces in the client's string do not matter.
    EXPECT_EQ(QUuid(client.controlString()), StandInRegistration::classId());
}

TEST_F(AxClientControlTest, ProgrammaticIdentifierFallsBackToTheRegistry)
{
    StandInRegistration::Options options;
    options.progIdInClassRegistry = false;
    options.progIdInRegistry = true;
    StandInRegistration standIn(standardMembers(), options);

    AxClientObject client;
    EXPECT_TRUE(client.setControl(options.progId));
    EXPECT_EQ(client.controlString(), standInClass());
    EXPECT_EQ(standIn.created(), 1);
}

TEST_F(AxClientControlTest, DisplayNameSelectsOnlyClassesMarkedAsControls)
{
    for (bool marked : {true, false}) {
        StandInRegistration::Options options;
        options.markedControl = marked;
        // Registered anew in each turn and gone at its end, so the unmarked class is not found
        // through the marked one's registration.
        StandInRegistration standIn(standardMembers(), options);
        MessageLog log;
        AxClientObject client;
        EXPECT_EQ(client.setControl(options.displayName), marked);
        EXPECT_EQ(client.hasControl(), marked);
        EXPECT_EQ(log.contains(notInstantiated(options.displayName)), !marked);
    }
}

TEST_F(AxClientControlTest, TheSameStringInOtherLetterCaseKeepsTheControl)
{
    StandInRegistration standIn(standardMembers());
    AxClientObject client;
    ASSERT_TRUE(client.setControl(standInClass()));
    // Succeeds without instantiating again: the creation count stays at 1, and so does the number
    // of live controls.
    EXPECT_TRUE(client.setControl(standInClass().toLower()));
    EXPECT_EQ(standIn.created(), 1);
    EXPECT_EQ(RecordingControl::liveInstances(), 1);
}

TEST_F(AxClientControlTest, UnknownStringWarnsAndLeavesTheClientEmpty)
{
    MessageLog log;
    AxClientObject client;
    EXPECT_FALSE(client.setControl(QStringLiteral("Didevod.NoSuchControl")));
    EXPECT_FALSE(client.hasControl());
    // Null, not merely empty: the refused string is not kept as the client's control string.
    EXPECT_TRUE(client.controlString().isNull());
    EXPECT_EQ(log.messages(), QStringList{notInstantiated(QStringLiteral("Didevod.NoSuchControl"))});
}

// No other machine can be reached, so remote creation always fails; the
// password never reaches a message.
TEST_F(AxClientControlTest, RemoteCreationFailsWithoutShowingThePassword)
{
    StandInRegistration standIn(standardMembers());
    MessageLog log;
    AxClientObject client;
    const QString remote = QStringLiteral("DOM/alice:pw@server/") + standInClass();
    EXPECT_FALSE(client.setControl(remote));
    // The list is compared whole, so the order counts too: the remote failure comes first, then
    // the general warning, in which the password is replaced by three asterisks.
    EXPECT_EQ(log.messages(),
              (QStringList{QStringLiteral("initializeRemote Failed (HRESULT 0x80040154)"),
                           notInstantiated(QStringLiteral("DOM/alice:***@server/") + standInClass())}));
    // The class is registered locally, yet a failed remote request does not fall back to making it
    // here.
    EXPECT_EQ(standIn.created(), 0);
}

TEST_F(AxClientControlTest, RunningObjectStringAttachesToTheRunningControl)
{
    StandInRegistration standIn(standardMembers());
    ComPtr<IUnknown> running = createStandIn();
    DWORD cookie = 0;
    // A strong registration holds its own reference to the control until it is revoked.
    ASSERT_EQ(RegisterActiveObject(running.get(), StandInRegistration::classId(), ACTIVEOBJECT_STRONG, &cookie), S_OK);
    {
        AxClientObject client;
        ASSERT_TRUE(client.setControl(standInClass() + QStringLiteral("&")));
        void* attached = nullptr;
        ASSERT_EQ(client.queryControlInterface(IID_IUnknown, &attached), S_OK);
        // COM gives one object the same IUnknown pointer at each query, so equal pointers prove
        // that the client attached to the running control and not to a copy.
        EXPECT_EQ(attached, running.get());
        // The query added a reference, which has to be given back or the control would outlive its
        // holders.
        static_cast<IUnknown*>(attached)->Release();
        EXPECT_EQ(standIn.created(), 1);  // only the running one
    }
    // Takes the control out of the running objects although the test still holds it, so the next
    // request with the same string finds nothing to attach to.
    RevokeActiveObject(cookie, nullptr);

    AxClientObject client;
    EXPECT_TRUE(client.setControl(standInClass() + QStringLiteral("&")));
    EXPECT_EQ(standIn.created(), 2);  // nothing ran, so a new one was made
}

// Each instantiation makes a document and a storage for its control; they go
// with the control, not before it, and never stay behind.
TEST_F(AxClientControlTest, EachControlsStoragesGoWithIt)
{
    StandInRegistration standIn(standardMembers());
    // Taken after the registration, so that whatever it keeps alive belongs to the baseline.
    const long before = liveCounts().comObjects;
    AxClientObject client;
    ASSERT_TRUE(client.setControl(standInClass()));
    const long withControl = liveCounts().comObjects;
    EXPECT_EQ(withControl - before, 6);  // control, its two connection points and type library, document, storage

    // The identifier without braces is another string, so a new control.
    ASSERT_TRUE(client.setControl(StandInRegistration::classId().toString(QUuid::WithoutBraces)));
    // The second control's six objects replace the first one's six; had the old ones stayed, the
    // count would be twelve above the baseline.
    EXPECT_EQ(liveCounts().comObjects, withControl);
    EXPECT_EQ(standIn.created(), 2);

    // A refused string also drops the control held so far, which brings the count back to the
    // baseline.
    EXPECT_FALSE(client.setControl(QStringLiteral("Didevod.NoSuchControl")));
    EXPECT_EQ(liveCounts().comObjects, before);
}

TEST_F(AxClientControlTest, ClientWithoutAControlHasTheFallbackMetaObject)
{
    AxClientObject client;
    // Counted before the first metaObject() call, so a meta object built on demand would show as a
    // difference.
    const long metaObjects = liveCounts().metaObjects;
    const QMetaObject* meta = client.metaObject();
    EXPECT_STREQ(meta->className(), "AxClientBase");
    EXPECT_EQ(meta->superClass(), &QObject::staticMetaObject);
    // The offset skips inherited properties such as objectName, leaving the one the fallback
    // declares itself.
    EXPECT_EQ(meta->propertyCount() - meta->propertyOffset(), 1);
    EXPECT_STREQ(meta->property(meta->propertyOffset()).name(), "control");
    EXPECT_GE(meta->indexOfSignal("signal(QString,int,void*)"), 0);
    EXPECT_GE(meta->indexOfSignal("propertyChanged(QString)"), 0);
    EXPECT_GE(meta->indexOfSignal("exception(int,QString,QString,QString)"), 0);
    EXPECT_EQ(liveCounts().metaObjects, metaObjects);  // none made for it

    void* object = nullptr;
    EXPECT_EQ(client.queryControlInterface(IID_IDispatch, &object), E_NOTIMPL);
    EXPECT_EQ(object, nullptr);
}

TEST_F(AxClientControlTest, ControlPropertySelectsTheControl)
{
    StandInRegistration standIn(standardMembers());
    AxClientObject client;
    EXPECT_TRUE(client.setProperty("control", standInClass()));
    EXPECT_TRUE(client.hasControl());
    EXPECT_EQ(client.property("control").toString(), standInClass());
    MessageLog log;
    // The property write reports the failed instantiation as false, and the control selected
    // before is gone.
    EXPECT_FALSE(client.setProperty("control", QStringLiteral("Didevod.NoSuchControl")));
    EXPECT_FALSE(client.hasControl());
}

TEST_F(AxClientControlTest, ClientMadeWithAnInterfaceHoldsIt)
{
    StandInRegistration standIn(standardMembers());
    ComPtr<IUnknown> control = createStandIn();
    {
        AxClientObject client(control.get());
        EXPECT_TRUE(client.hasControl());
        // A control handed over as an interface gives the client its own meta object instead of
        // the AxClientBase fallback, while the control string stays empty because none was
        // requested.
        EXPECT_STREQ(client.metaObject()->className(), "AxClientObject");
        EXPECT_TRUE(client.controlString().isEmpty());
    }
    EXPECT_EQ(RecordingControl::liveInstances(), 1);  // the test still holds it
}

}  // namespace
}  // namespace didevod::test
