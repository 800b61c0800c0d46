#include "tests/win32/com_test_support.h"
#include "tests/win32/stand_in_client.h"

#include "win32/ax_client_base_data.h"
#include "win32/ax_meta_object.h"
#include "win32/ax_event_sink.h"
#include "win32/class_registry.h"
#include "win32/emulated_registry.h"
#include "win32/live_counts.h"
#include "win32/meta_object_cache.h"
#include "win32/safe_array.h"
#include "win32/type_info_meta_builder.h"

#include <QMetaEnum>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QSignalSpy>

namespace didevod::test {
namespace {

// QUuid writes lower-case digits in braces. The upper-case form is used in the registry keys here
// and is expected as the class information of an interface without a registered name.
QString braced(const QUuid& id)
{
    return id.toString().toUpper();
}

// A graph control with a member of every kind the builder reads: accessor
// pairs, non-browsable, restricted, bindable and enumeration-typed
// properties, a method with two optional parameters, a hidden method,
// variables, a member of the interface the dispatch interface derives from,
// an event, and two unnamed enumerations beside a named one.
QList<ControlMember> graphControlMembers()
{
    const QStringList plotNames{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    // After the types come the forced result, the method's result, the parameter names, the number
    // of optional parameters, the flags, answersName and onBaseInterface. The closing "true, true"
    // of Reset thus means known by name and declared on the base interface. A Get and a Put row
    // with the same dispid describe one property; Secret has only a Get row and must come out
    // read-only.
    return {
        {QStringLiteral("Value"), 1, MemberKind::Get, {VT_I4}},
        {QStringLiteral("Value"), 1, MemberKind::Put, {VT_I4}},
        {QStringLiteral("scale"), 2, MemberKind::Get, {VT_R8}},
        {QStringLiteral("scale"), 2, MemberKind::Put, {VT_R8}},
        {QStringLiteral("Hidden"), 3, MemberKind::Get, {VT_BSTR}, S_OK, {}, {}, 0, FUNCFLAG_FNONBROWSABLE},
        {QStringLiteral("Hidden"), 3, MemberKind::Put, {VT_BSTR}, S_OK, {}, {}, 0, FUNCFLAG_FNONBROWSABLE},
        {QStringLiteral("Secret"), 4, MemberKind::Get, {VT_I4}, S_OK, {}, {}, 0, FUNCFLAG_FRESTRICTED},
        {QStringLiteral("Level"), 5, MemberKind::Get, {VT_I4}, S_OK, {}, {}, 0, FUNCFLAG_FBINDABLE},
        {QStringLiteral("Level"), 5, MemberKind::Put, {VT_I4}, S_OK, {}, {}, 0, FUNCFLAG_FBINDABLE},
        {QStringLiteral("Style"), 6, MemberKind::Get, {userType(QStringLiteral("LineStyle"))}},
        {QStringLiteral("Style"), 6, MemberKind::Put, {userType(QStringLiteral("LineStyle"))}},
        {QStringLiteral("Plot"), 7, MemberKind::Method, {VT_I4, VT_I4, VT_R4}, S_OK, {}, plotNames, 2},
        {QStringLiteral("Tidy"), 8, MemberKind::Method, {}, S_OK, {}, {}, 0, FUNCFLAG_FHIDDEN},
        {QStringLiteral("firstData"), 20, MemberKind::Variable, {VT_I4}},
        {QStringLiteral("graphVars"), 21, MemberKind::Variable, {VARTYPE(VT_ARRAY | VT_VARIANT)}},
        {QStringLiteral("lastData"), 22, MemberKind::Variable, {VT_I4}},
        {QStringLiteral("Locked"), 23, MemberKind::Variable, {VT_BOOL}, S_OK, {}, {}, 0, VARFLAG_FREADONLY},
        {QStringLiteral("Reset"), 30, MemberKind::Method, {}, S_OK, {}, {}, 0, 0, true, true},
        {QStringLiteral("Title"), 31, MemberKind::Get, {VT_BSTR}, S_OK, {}, {}, 0, FUNCFLAG_FREQUESTEDIT, true, true},
        {QStringLiteral("Title"), 31, MemberKind::Put, {VT_BSTR}, S_OK, {}, {}, 0, FUNCFLAG_FREQUESTEDIT, true, true},
        {QStringLiteral("Clicked"), 100, MemberKind::Event, {VT_I4}, S_OK, {}, {QStringLiteral("x")}},
    };
}

StandInRegistration::Options graphControlOptions()
{
    StandInRegistration::Options options;
    options.behaviour.library.majorVersion = 2;
    options.behaviour.library.minorVersion = 5;
    // Empty names make the builder invent some: enum0 and enum1 for the enumerations, and value
    // plus the item's position for the items. The item with value 6 is second in its enumeration,
    // so it is expected as value1, not value6.
    options.behaviour.library.enums = {
        {QString(), {{QString(), 0}, {QString(), 1}}},
        {QString(), {{QStringLiteral("Near"), 5}, {QString(), 6}}},
        {QStringLiteral("LineStyle"), {{QStringLiteral("Solid"), 1}, {QStringLiteral("Dashed"), 2}}},
    };
    return options;
}

// Starts at the method offset, which leaves out QObject's methods but keeps the client's built-in
// ones. The signatures come in index order, so comparing the lists also checks the order of the
// methods.
QStringList ownSignatures(const QMetaObject& meta, QMetaMethod::MethodType type)
{
    QStringList signatures;
    for (int index = meta.methodOffset(); index < meta.methodCount(); ++index) {
        if (meta.method(index).methodType() == type)
            signatures.append(QString::fromLatin1(meta.method(index).methodSignature()));
    }
    return signatures;
}

// One expected property. Rows are matched by position, so their order is part of what is checked.
struct PropertyRow {
    const char* name;
    const char* typeName;
    bool writable;
    bool designable;
    bool scriptable;
    const char* notifySignal;  // empty: none
};

class TypeInfoMetaBuilderTest : public ComLayerTest {
protected:
    // A fixture's members live on until after TearDown, so the client and control are dropped by
    // hand before the base class tears down.
    void TearDown() override
    {
        connection_.reset();
        ComLayerTest::TearDown();
    }

    // Uses EXPECT because a fatal assertion cannot stand in a function that returns a value.
    // Without a client the result is null, so tests that go on to read the meta object assert on
    // it first.
    const QMetaObject* connect(QList<ControlMember> members, const StandInRegistration::Options& options = {})
    {
        EXPECT_TRUE(connectStandIn(connection_, std::move(members), options));
        return connection_.client ? connection_.client->metaObject() : nullptr;
    }

    // Holds the client and the control under test; a test that connects in a loop resets it
    // between rounds.
    StandInClient connection_;
};

TEST_F(TypeInfoMetaBuilderTest, MetaObjectMirrorsTheControlsTypeLibrary)
{
    // Only the dispatch interface gets a name in the registry. The base and event interfaces have
    // none, so their identifiers are expected in its place below.
    EmulatedRegistry::setValue(QStringLiteral("/Classes/Interface/") + braced(IID_RecordingDispatch) +
                                   QStringLiteral("/Default"),
                               QStringLiteral("IRecordingControl"));
    // The numbers in the class information go on from those already given out, so the expected
    // keys are counted from here: with 4 interface entries before, the two new ones are 5 and 6.
    const int interfacesBefore = numberedInterfaceEntries();
    const int eventInterfacesBefore = numberedEventInterfaceEntries();
    const QMetaObject* meta = connect(graphControlMembers(), graphControlOptions());
    ASSERT_NE(meta, nullptr);
    EXPECT_STREQ(meta->className(), "AxClientObject");
    EXPECT_EQ(meta->superClass(), &QObject::staticMetaObject);

    auto interfaceEntry = [](const char* kind, int number) { return QStringLiteral("%1 %2").arg(kind).arg(number); };
    QList<std::pair<QString, QString>> classInfo;
    for (int index = meta->classInfoOffset(); index < meta->classInfoCount(); ++index)
        classInfo.append({meta->classInfo(index).name(), QString::fromUtf8(meta->classInfo(index).value())});
    // The dispatch interface comes before the one it derives from, and the control's own event
    // interface before the property notifications.
    const QList<std::pair<QString, QString>> expectedClassInfo{
        {QStringLiteral("CoClass"), QStringLiteral("Didevod Recording Control")},
        {QStringLiteral("Version"), QStringLiteral("2.5")},
        {interfaceEntry("Interface", interfacesBefore + 1), QStringLiteral("IRecordingControl")},
        {interfaceEntry("Interface", interfacesBefore + 2), braced(IID_RecordingBase)},
        {interfaceEntry("Event Interface", eventInterfacesBefore + 1), braced(IID_RecordingEvents)},
        {interfaceEntry("Event Interface", eventInterfacesBefore + 2), braced(IID_IPropertyNotifySink)},
    };
    EXPECT_EQ(classInfo, expectedClassInfo);

    // The first three are the built-in signals. LevelChanged stems from no event: Level is the one
    // property flagged bindable, and its change signal comes before the events.
    EXPECT_EQ(ownSignatures(*meta, QMetaMethod::Signal),
              (QStringList{"signal(QString,int,void*)", "propertyChanged(QString)",
                           "exception(int,QString,QString,QString)", "LevelChanged(int)", "Clicked(int)"}));
    // A setter slot follows the case of its property's first letter: Value gives SetValue, scale
    // gives setScale. Secret and Locked cannot be written and get no slot, and the hidden method
    // Tidy gets none either. Plot appears once for each number of arguments it accepts, with its
    // float parameter shown as double.
    EXPECT_EQ(ownSignatures(*meta, QMetaMethod::Slot),
              (QStringList{"SetValue(int)", "setScale(double)", "SetHidden(QString)", "SetLevel(int)",
                           "SetStyle(LineStyle)", "Plot(int)", "Plot(int,int)", "Plot(int,int,double)",
                           "setFirstData(int)", "setGraphVars(QVariantList)", "setLastData(int)", "Reset()",
                           "SetTitle(QString)"}));

    // The built-in property comes first, then the control's in table order, with Title from the
    // base interface last. The non-browsable flag takes away designable, the restricted flag
    // scriptable. Locked is read-only through VARFLAG_FREADONLY, Secret because it lacks a put
    // accessor.
    const PropertyRow properties[] = {
        {"control", "QString", true, true, true, ""},
        {"Value", "int", true, true, true, ""},
        {"scale", "double", true, true, true, ""},
        {"Hidden", "QString", true, false, true, ""},
        {"Secret", "int", false, true, false, ""},
        {"Level", "int", true, true, true, "LevelChanged(int)"},
        {"Style", "int", true, true, true, ""},
        {"firstData", "int", true, true, true, ""},
        {"graphVars", "QVariantList", true, true, true, ""},
        {"lastData", "int", true, true, true, ""},
        {"Locked", "bool", false, true, true, ""},
        {"Title", "QString", true, true, true, ""},
    };
    // Fatal, because the loop reads one property for each row and would run past the end if some
    // were absent.
    ASSERT_EQ(meta->propertyCount() - meta->propertyOffset(), int(std::size(properties)));
    for (int position = 0; position < int(std::size(properties)); ++position) {
        const PropertyRow& row = properties[position];
        const QMetaProperty property = meta->property(meta->propertyOffset() + position);
        EXPECT_STREQ(property.name(), row.name);
        EXPECT_STREQ(property.typeName(), row.typeName) << row.name;
        EXPECT_TRUE(property.isReadable()) << row.name;
        EXPECT_EQ(property.isWritable(), row.writable) << row.name;
        EXPECT_EQ(property.isDesignable(), row.designable) << row.name;
        EXPECT_EQ(property.isScriptable(), row.scriptable) << row.name;
        // Without a notify signal the method is invalid and its signature empty, which matches the
        // empty string in the table.
        EXPECT_EQ(QString::fromLatin1(property.notifySignal().methodSignature()), QLatin1String(row.notifySignal))
            << row.name;
    }
    // The type name of Style is int in the table above, while its setter slot takes LineStyle. The
    // property must still be tied to the enumeration, so that its keys can be looked up.
    const QMetaProperty style = meta->property(meta->indexOfProperty("Style"));
    EXPECT_TRUE(style.isEnumType());
    EXPECT_STREQ(style.enumerator().name(), "LineStyle");

    ASSERT_EQ(meta->enumeratorCount() - meta->enumeratorOffset(), 3);
    // Writes each item as key=value, so that one list comparison covers names, values and order.
    auto itemsOf = [](const QMetaEnum& enumeration) {
        QStringList items;
        for (int index = 0; index < enumeration.keyCount(); ++index)
            items.append(QStringLiteral("%1=%2").arg(enumeration.key(index)).arg(enumeration.value(index)));
        return items;
    };
    const QMetaEnum first = meta->enumerator(meta->enumeratorOffset());
    const QMetaEnum second = meta->enumerator(meta->enumeratorOffset() + 1);
    const QMetaEnum named = meta->enumerator(meta->enumeratorOffset() + 2);
    EXPECT_STREQ(first.name(), "enum0");
    EXPECT_EQ(itemsOf(first), (QStringList{"value0=0", "value1=1"}));
    EXPECT_STREQ(second.name(), "enum1");
    EXPECT_EQ(itemsOf(second), (QStringList{"Near=5", "value1=6"}));
    EXPECT_STREQ(named.name(), "LineStyle");
    EXPECT_EQ(itemsOf(named), (QStringList{"Solid=1", "Dashed=2"}));
}

// What the control's type information says beyond Qt's flags stays known to
// the container.
TEST_F(TypeInfoMetaBuilderTest, PropertyRecordsKeepEditRequestsAndBinding)
{
    connect(graphControlMembers(), graphControlOptions());
    AxClientObject& client = *connection_.client;
    // Neither query passes a value to fill in, so the return value alone carries the answer.
    EXPECT_TRUE(client.qt_property(client.metaObject()->indexOfProperty("Title"), AxClientBase::PropertyDesignable,
                                   nullptr));
    EXPECT_FALSE(client.qt_property(client.metaObject()->indexOfProperty("Hidden"), AxClientBase::PropertyDesignable,
                                    nullptr));
    EXPECT_FALSE(client.qt_property(client.metaObject()->indexOfProperty("Secret"), AxClientBase::PropertyScriptable,
                                    nullptr));
    // Title carries only the request-edit flag and Level only the bindable one. Checking both
    // fields of both records would show the two flags mixed up.
    const AxProperty* title = client.axMetaObject()->propertyDescription("Title");
    const AxProperty* level = client.axMetaObject()->propertyDescription("Level");
    ASSERT_NE(title, nullptr);
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(title->requestsEdit);
    EXPECT_FALSE(title->bindable);
    EXPECT_TRUE(level->bindable);
    EXPECT_FALSE(level->requestsEdit);
}

TEST_F(TypeInfoMetaBuilderTest, AccessorWritesAndSetterSlotsReachTheControlAsPropertyPuts)
{
    connect(graphControlMembers(), graphControlOptions());
    AxClientObject& client = *connection_.client;
    RecordingControl& control = *connection_.control;
    EXPECT_EQ(client.metaObject()->indexOfSlot("Value()"), -1);  // no getter slot

    // One write goes through Qt's property system and the other through the setter slot. Both must
    // arrive as a single property put each, in the order they were made.
    ASSERT_TRUE(client.setProperty("Value", 17));
    ASSERT_TRUE(QMetaObject::invokeMethod(&client, "setScale", Q_ARG(double, 0.25)));
    ASSERT_EQ(control.invokes().size(), 2);
    for (const RecordedInvoke& put : control.invokes()) {
        EXPECT_EQ(put.flags, DISPATCH_PROPERTYPUT);
        // Automation wants the new value of a property put passed as an argument named
        // DISPID_PROPERTYPUT.
        EXPECT_EQ(put.namedArguments, QList<DISPID>{DISPID_PROPERTYPUT});
    }
    EXPECT_EQ(control.invokes()[0].dispid, 1);
    EXPECT_EQ(control.invokes()[0].arguments[0]->lVal, 17);
    EXPECT_EQ(control.invokes()[1].dispid, 2);
    EXPECT_EQ(control.invokes()[1].arguments[0]->dblVal, 0.25);
}

// Copy Graph writes these by name, whether the control declares them as
// put accessors or as variables.
TEST_F(TypeInfoMetaBuilderTest, GraphDataPropertiesAreWritableAndSendTheirVariantTypes)
{
    // The put round declares no get accessor at all, so writing must not depend on one.
    for (MemberKind kind : {MemberKind::Put, MemberKind::Variable}) {
        const QList<ControlMember> members{
            {QStringLiteral("firstData"), 1, kind, {VT_I4}},
            {QStringLiteral("graphVars"), 2, kind, {VARTYPE(VT_ARRAY | VT_VARIANT)}},
            {QStringLiteral("lastData"), 3, kind, {VT_I4}},
        };
        const QMetaObject* meta = connect(members);
        ASSERT_NE(meta, nullptr);
        const std::pair<const char*, QMetaType> expected[] = {
            {"firstData", QMetaType::fromType<int>()},
            {"graphVars", QMetaType::fromType<QVariantList>()},
            {"lastData", QMetaType::fromType<int>()},
        };
        // Compares the meta types and not just their names, since setProperty converts a value to
        // the property's type before it is written.
        for (const auto& [name, type] : expected) {
            const QMetaProperty property = meta->property(meta->indexOfProperty(name));
            EXPECT_EQ(property.metaType(), type) << name;
            EXPECT_TRUE(property.isWritable()) << name;
        }

        // The second element is unsigned on purpose: the elements must keep their own types inside
        // the array, so 4, 1u and 0 arrive as VT_I4, VT_UI4 and VT_I4.
        ASSERT_TRUE(connection_.client->setProperty("graphVars", QVariantList{4, 1u, 0}));
        const VARIANT& sent = connection_.control->invokes().back().arguments[0].get();
        ASSERT_EQ(sent.vt, VT_ARRAY | VT_VARIANT);
        const VARTYPE elementTypes[] = {VT_I4, VT_UI4, VT_I4};
        // SafeArrayGetElement takes the address of the index and copies the element out, so a
        // fresh variant receives it in each round.
        for (LONG index = 0; index < 3; ++index) {
            OwnedVariant element;
            ASSERT_EQ(SafeArrayGetElement(sent.parray, &index, &element.get()), S_OK);
            EXPECT_EQ(element->vt, elementTypes[index]);
        }
        // Ends this round's connection, so the next one starts with a new control and an empty
        // record of calls.
        connection_.reset();
    }
}

TEST_F(TypeInfoMetaBuilderTest, OptionalParametersGiveOneSlotPerCut)
{
    const QMetaObject* meta = connect(graphControlMembers(), graphControlOptions());
    const AxMetaObject* ax = connection_.client->axMetaObject();
    // Plot has three parameters, of which the last two are optional. One is always needed, so the
    // cuts have 1, 2 and 3 parameters.
    const std::pair<const char*, int> cuts[] = {{"Plot(int)", 1}, {"Plot(int,int)", 2}, {"Plot(int,int,double)", 3}};
    for (const auto& [signature, count] : cuts) {
        const AxMethod* method = ax->methodDescription(meta->indexOfSlot(signature));
        ASSERT_NE(method, nullptr) << signature;
        EXPECT_EQ(method->parameters.size(), count) << signature;
    }
    // A VT_R4 parameter is a double to Qt; the extra mark records that the control declared a
    // float.
    const AxMethod* whole = ax->methodDescription(meta->indexOfSlot("Plot(int,int,double)"));
    EXPECT_EQ(whole->parameters[2].type, QMetaType::fromType<double>());
    EXPECT_EQ(whole->parameters[2].extra, ExtraFloat);
    EXPECT_EQ(whole->parameters[0].name, QByteArray("a"));

    // Qt picks the overload by the arguments given, here Plot(int). The control must then see one
    // argument, with nothing sent for the two left out.
    ASSERT_TRUE(QMetaObject::invokeMethod(connection_.client.get(), "Plot", Q_ARG(int, 9)));
    const RecordedInvoke& call = connection_.control->invokes().back();
    EXPECT_EQ(call.flags, DISPATCH_METHOD);
    ASSERT_EQ(call.arguments.size(), 1);
    EXPECT_EQ(call.arguments[0]->lVal, 9);
}

// Further clients of a class take the meta object the first made; each
// connects sinks of its own.
TEST_F(TypeInfoMetaBuilderTest, FurtherClientsOfAClassShareItsMetaObject)
{
    // Declared before the clients and therefore destroyed after them, so the class stays
    // registered as long as they live.
    StandInRegistration standIn(graphControlMembers(), graphControlOptions());
    AxClientObject first;
    ASSERT_TRUE(first.setControl(braced(StandInRegistration::classId())));
    const QMetaObject* shared = first.metaObject();
    // Taken once the first client has its meta object. The second must leave all three counts as
    // they are, which shows that nothing was built again.
    const int interfaces = numberedInterfaceEntries();
    const int eventInterfaces = numberedEventInterfaceEntries();
    const long metaObjects = liveCounts().metaObjects;

    AxClientObject second;
    ASSERT_TRUE(second.setControl(braced(StandInRegistration::classId())));
    EXPECT_EQ(second.metaObject(), shared);
    EXPECT_TRUE(second.clientData().sharedMetaObject);
    EXPECT_EQ(numberedInterfaceEntries(), interfaces);
    EXPECT_EQ(numberedEventInterfaceEntries(), eventInterfaces);
    EXPECT_EQ(liveCounts().metaObjects, metaObjects);

    // The sharing covers the meta object only: the second client's control must have one
    // connection of its own to each of the two event interfaces.
    RecordingControl* control = controlOf(second);
    EXPECT_EQ(control->advisesOn(IID_RecordingEvents), 1);
    EXPECT_EQ(control->advisesOn(IID_IPropertyNotifySink), 1);
    QSignalSpy clicked(&second, SIGNAL(Clicked(int)));
    QSignalSpy level(&second, SIGNAL(LevelChanged(int)));
    // The notification for dispid 5 names the property but carries no value, so Level is set
    // first. LevelChanged then delivers the 3 set here, while Clicked delivers the 4 passed with
    // the event.
    control->setValue(5, makeInt(3));
    EXPECT_EQ(control->fire(100, {makeInt(4).get()}), S_OK);
    EXPECT_EQ(control->notifyChanged(5), S_OK);
    ASSERT_EQ(clicked.size(), 1);
    EXPECT_EQ(clicked.front().front().toInt(), 4);
    ASSERT_EQ(level.size(), 1);
    EXPECT_EQ(level.front().front().toInt(), 3);
}

TEST_F(TypeInfoMetaBuilderTest, TheLastClientToGoEmptiesTheCache)
{
    StandInRegistration standIn(graphControlMembers(), graphControlOptions());
    // Rounds 0 and 2 drop the second client first, round 1 the first one. Repeating also shows
    // that the cache can fill again after it was emptied.
    for (int round = 0; round < 3; ++round) {
        auto first = std::make_unique<AxClientObject>();
        auto second = std::make_unique<AxClientObject>();
        ASSERT_TRUE(first->setControl(braced(StandInRegistration::classId())));
        ASSERT_TRUE(second->setControl(braced(StandInRegistration::classId())));
        EXPECT_EQ(first->metaObject(), second->metaObject());
        EXPECT_EQ(MetaObjectCache::size(), 1);
        EXPECT_EQ(liveCounts().metaObjects, 1);
        // Either may go first; the meta object stays while one lives.
        (round % 2 ? first : second).reset();
        // One client is left, so the shared meta object must still be there.
        EXPECT_EQ(liveCounts().metaObjects, 1);
        // One of the two pointers is empty by now, and resetting it does nothing.
        first.reset();
        second.reset();
        EXPECT_EQ(MetaObjectCache::size(), 0);
        EXPECT_EQ(MetaObjectCache::clientCount(), 0);
        EXPECT_EQ(liveCounts().metaObjects, 0);
    }
}

// A wrapper made with an interface never shares: its meta object is its own.
TEST_F(TypeInfoMetaBuilderTest, ClientMadeWithAnInterfaceOwnsItsMetaObject)
{
    StandInRegistration standIn(graphControlMembers(), graphControlOptions());
    void* created = nullptr;
    // Made directly through COM, so that the client is handed a finished object instead of a class
    // identifier.
    ASSERT_EQ(CoCreateInstance(StandInRegistration::classId(), nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &created),
              S_OK);
    ComPtr<IUnknown> control(static_cast<IUnknown*>(created));
    {
        // The block ends the wrapper's life before the last count, while the control itself is
        // still held outside.
        AxClientObject wrapper(control.get());
        EXPECT_GE(wrapper.metaObject()->indexOfProperty("Value"), 0);
        EXPECT_FALSE(wrapper.clientData().sharedMetaObject);
        // The count of live meta objects is 1 although the cache is empty, so the one in use
        // belongs to the wrapper.
        EXPECT_EQ(MetaObjectCache::size(), 0);
        EXPECT_EQ(liveCounts().metaObjects, 1);
    }
    EXPECT_EQ(liveCounts().metaObjects, 0);
}

// An event of the same prototype as a bindable property's change signal
// emits it; the property's notifications then no longer do.
TEST_F(TypeInfoMetaBuilderTest, EventTakesOverTheChangeSignalOfItsPrototype)
{
    // Title is bindable, so its change signal would be TitleChanged(QString), exactly the
    // prototype of the event. Level has no such event and serves as the comparison.
    const QList<ControlMember> members{
        {QStringLiteral("Title"), 2, MemberKind::Get, {VT_BSTR}, S_OK, {}, {}, 0, FUNCFLAG_FBINDABLE},
        {QStringLiteral("Level"), 3, MemberKind::Get, {VT_I4}, S_OK, {}, {}, 0, FUNCFLAG_FBINDABLE},
        {QStringLiteral("TitleChanged"), 100, MemberKind::Event, {VT_BSTR}, S_OK, {}, {QStringLiteral("title")}},
    };
    const QMetaObject* meta = connect(members);
    ASSERT_NE(meta, nullptr);
    // Both sources ask for this signal, but it may be declared only once.
    EXPECT_EQ(ownSignatures(*meta, QMetaMethod::Signal).count(QStringLiteral("TitleChanged(QString)")), 1);
    RecordingControl& control = *connection_.control;
    // The property's value differs from the event's argument, so the spy can tell which of them
    // emitted the signal.
    control.setValue(2, makeString(QStringLiteral("from the property")));
    control.setValue(3, makeInt(8));
    QSignalSpy title(connection_.client.get(), SIGNAL(TitleChanged(QString)));
    QSignalSpy level(connection_.client.get(), SIGNAL(LevelChanged(int)));
    QSignalSpy changed(connection_.client.get(), SIGNAL(propertyChanged(QString)));

    EXPECT_EQ(control.notifyChanged(2), S_OK);
    EXPECT_EQ(control.notifyChanged(3), S_OK);
    EXPECT_EQ(control.fire(100, {makeString(QStringLiteral("from the event")).get()}), S_OK);
    // Two emissions here would mean that the property's notification still raises the signal as
    // well.
    ASSERT_EQ(title.size(), 1);
    EXPECT_EQ(title.front().front().toString(), QStringLiteral("from the event"));
    ASSERT_EQ(level.size(), 1);
    EXPECT_EQ(level.front().front().toInt(), 8);
    // The general propertyChanged signal is not taken over: it comes for both notifications,
    // Title's included.
    EXPECT_EQ(changed.size(), 2);
}

// Signals have no default arguments: an optional event parameter is an
// ordinary one of the signal.
TEST_F(TypeInfoMetaBuilderTest, EventWithAnOptionalParameterGivesAConnectableSignal)
{
    // The trailing 1 marks steps as optional. For a method this would give two slots,
    // Zoomed(double) and Zoomed(double,int); the event must give the full signal.
    const QMetaObject* meta = connect({{QStringLiteral("Zoomed"), 100, MemberKind::Event, {VT_R8, VT_I4}, S_OK, {},
                                        {QStringLiteral("factor"), QStringLiteral("steps")}, 1}});
    ASSERT_NE(meta, nullptr);
    QSignalSpy zoomed(connection_.client.get(), SIGNAL(Zoomed(double,int)));
    // A spy on a signal that does not exist is invalid, so this fails if the signal was declared
    // with another signature.
    ASSERT_TRUE(zoomed.isValid());
    EXPECT_EQ(connection_.control->fire(100, {makeDouble(1.5).get(), makeInt(2).get()}), S_OK);
    ASSERT_EQ(zoomed.size(), 1);
    EXPECT_EQ(zoomed.front().back().toInt(), 2);
}

// Type information comes from the control: counts and links are not trusted.
TEST_F(TypeInfoMetaBuilderTest, FaultyTypeInformationIsReadOnlyAsFarAsItHolds)
{
    // More names than parameters: the names beyond them are never read.
    const QStringList names{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    // Several faults go into one library: too many names for Fit, too many parameters for Many,
    // and a base interface that leads back to the dispatch interface. A builder that followed the
    // links without a check would never return.
    StandInRegistration::Options options;
    options.behaviour.library.cyclicInterfaces = true;
    // Of a member with 300 parameters, 255 names are read: the member's and 254.
    const QList<StandInType> many(300, StandInType(VT_I4));
    const QMetaObject* meta = connect({{QStringLiteral("Fit"), 1, MemberKind::Method, {VT_I4}, S_OK, {}, names},
                                       {QStringLiteral("Many"), 3, MemberKind::Method, many},
                                       {QStringLiteral("Base"), 2, MemberKind::Method, {}, S_OK, {}, {}, 0, 0, true,
                                        true}},
                                      options);
    ASSERT_NE(meta, nullptr);
    // The cycle back to the dispatch interface ends the walk after the base.
    const QStringList slotNames = ownSignatures(*meta, QMetaMethod::Slot);
    // Fatal, since the entries are read by index next. A fourth slot would mean that the cycle had
    // been walked again.
    ASSERT_EQ(slotNames.size(), 3);
    EXPECT_EQ(slotNames[0], QStringLiteral("Fit(int)"));
    // The name Many does not contain "int", so the occurrences in the signature are its
    // parameters.
    EXPECT_EQ(slotNames[1].count(QStringLiteral("int")), 254);
    EXPECT_EQ(slotNames[2], QStringLiteral("Base()"));
    EXPECT_EQ(outstandingTypeRecords(), 0);  // every record handed back
}

// Without class or type information from the control, its library is found
// through the registry: by the class's type-library entry, else the file of
// its server, with ".tlb" in place of the file's own extension.
TEST_F(TypeInfoMetaBuilderTest, LibraryIsFoundThroughTheRegistryWhenTheControlNamesNone)
{
    const QString classKey = QStringLiteral("/Classes/CLSID/") + braced(StandInRegistration::classId());
    const QString libraryId = QStringLiteral("{0D8E2B1A-5C3F-4A7E-9B61-2F4C8D0E7A35}");
    // The key below the class that leads to the library, the path written to the registry, and the
    // file the library is installed as. The two paths differ only for graph.dll, whose library
    // must be found as graph.tlb.
    struct Case {
        QString entry;
        QString path;
        QString installedAt;
    };
    const Case cases[] = {
        {QStringLiteral("/TypeLib/."), QStringLiteral("C:/Graph/graph.ocx"), QStringLiteral("C:/Graph/graph.ocx")},
        {QStringLiteral("/InprocServer32/."), QStringLiteral("C:/Graph/graph.dll"), QStringLiteral("C:/Graph/graph.tlb")},
        {QStringLiteral("/LocalServer32/."), QStringLiteral("C:/Graph/graph.exe"), QStringLiteral("C:/Graph/graph.exe")},
    };
    for (const Case& entry : cases) {
        StandInRegistration::Options options;
        // With type information from the control, the registry would not be needed and the lookup
        // would go untested.
        options.behaviour.offersTypeInfo = false;
        ComPtr<ITypeLib> library = makeStandInTypeLibrary(StandInRegistration::classId(), standardMembers());
        installTypeLibrary(entry.installedAt, library.get());
        ASSERT_TRUE(connectStandIn(connection_, standardMembers(), options));
        if (entry.entry.startsWith(QStringLiteral("/TypeLib"))) {
            EmulatedRegistry::setValue(classKey + entry.entry, libraryId);
            EmulatedRegistry::setValue(QStringLiteral("/Classes/TypeLib/%1/1.0/0/win32/.").arg(libraryId), entry.path);
        } else {
            // A server entry holds the file's path directly, with no identifier in between.
            EmulatedRegistry::setValue(classKey + entry.entry, entry.path);
        }
        // The entries are written after connecting and before this call, so the test needs the
        // library to be looked up no earlier than here.
        const QMetaObject* meta = connection_.client->metaObject();
        // The property comes from the dispatch interface and the signal from the event interface,
        // so both must have been found in the library.
        EXPECT_GE(meta->indexOfProperty("Value"), 0) << qPrintable(entry.entry);
        EXPECT_GE(meta->indexOfSignal("Clicked(int)"), 0) << qPrintable(entry.entry);
        connection_.reset();
        // Otherwise the next case could be served by this one's library and pass without its own
        // entry being used.
        removeTypeLibrary(entry.installedAt);
        EmulatedRegistry::removeKey(QStringLiteral("/Classes/TypeLib"));
    }
}

}  // namespace
}  // namespace didevod::test
