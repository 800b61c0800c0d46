/*
 * Builds Qt meta objects at run time from a description and checks them through Qt's own
 * reflection calls. A small class compiled with moc serves as the model: its meta object is
 * translated into a description, the description is laid out again, and the result is compared
 * with what moc made. The last test writes its description by hand, to get an order of members
 * that moc would not give.
 */
#include "tests/win32/com_test_support.h"

#include "win32/ax_meta_object.h"

#include <QMetaMethod>
#include <QMetaProperty>

namespace didevod::test {
namespace {

// No instance is made; the tests read nothing but its static meta object. setGraphVars is neither
// a signal nor a slot, so it must not turn up among the methods.
class SampleFace : public QObject {
    Q_OBJECT
    Q_PROPERTY(int Value MEMBER value_ NOTIFY ValueChanged)
    Q_PROPERTY(QString Title MEMBER title_)
    Q_PROPERTY(QVariantList graphVars MEMBER vars_ WRITE setGraphVars)
    Q_CLASSINFO("Version", "2.5")

public:
    void setGraphVars(const QVariantList&) {}

signals:
    void ValueChanged(int value);
    void Clicked(int x, const QString& label);

public slots:
    void setValue(int) {}
    int Compute(int, double&) { return 0; }

private:
    int value_ = 0;
    QString title_;
    QVariantList vars_;
};

// The members a compiled class declares itself, described for a client's meta
// object: built-in members first, then the class's signals, slots and properties.
AxClassDescription describeCompiledClass(const QMetaObject& face, const QMetaObject* parent)
{
    AxClassDescription description{"TestClient", parent, {}, {}, {}, {}};
    // Has to come before the class's own members, since the notify index computed below counts on
    // the built-in signals being at the front.
    addBuiltInMembers(description);
    for (int index = face.classInfoOffset(); index < face.classInfoCount(); ++index)
        description.classInfo.append(std::pair<QByteArray, QByteArray>(face.classInfo(index).name(), face.classInfo(index).value()));
    // Starting at the offset leaves out the methods inherited from QObject, which the new meta
    // object gets from its parent.
    for (int index = face.methodOffset(); index < face.methodCount(); ++index) {
        const QMetaMethod method = face.method(index);
        QList<std::pair<QByteArray, QByteArray>> parameters;
        for (int position = 0; position < method.parameterCount(); ++position)
            parameters.append(std::pair(method.parameterTypes()[position], method.parameterNames()[position]));
        description.methods.append(describeMethod(method.name(), method.typeName(), parameters,
                                                  method.methodType() == QMetaMethod::Signal));
    }
    // The signals that addBuiltInMembers puts first: signal, propertyChanged and exception.
    const int builtInSignals = 3;
    for (int index = face.propertyOffset(); index < face.propertyCount(); ++index) {
        const QMetaProperty property = face.property(index);
        AxProperty described{property.name(), property.typeName()};
        if (property.isWritable())
            described.flags |= PropertyWritable;
        // Turns an index that counts inherited methods into a position among the description's
        // signals. ValueChanged is the face's first method, so its index equals the offset and the
        // result is 3 + 0 = 3. This works because moc places signals before slots, which makes a
        // local method index a local signal index too.
        if (property.hasNotifySignal())
            described.notifySignal = builtInSignals + property.notifySignalIndex() - face.methodOffset();
        description.properties.append(described);
    }
    return description;
}

// Lists signatures from the given absolute index to the end, so a caller can skip inherited or
// built-in methods.
QStringList signaturesOf(const QMetaObject& meta, int first)
{
    QStringList signatures;
    for (int index = first; index < meta.methodCount(); ++index)
        signatures.append(QString::fromLatin1(meta.method(index).methodSignature()));
    return signatures;
}

using AxMetaObjectTest = ComLayerTest;

TEST_F(AxMetaObjectTest, LaysOutTheDescribedClassForQt)
{
    const AxMetaObject meta(describeCompiledClass(SampleFace::staticMetaObject, &QObject::staticMetaObject));
    EXPECT_STREQ(meta.className(), "TestClient");
    EXPECT_EQ(meta.superClass(), &QObject::staticMetaObject);
    // The class's own methods follow directly after those of its base, so the offset must equal
    // the number of methods QObject has.
    EXPECT_EQ(meta.methodOffset(), QObject::staticMetaObject.methodCount());

    const int first = meta.methodOffset();
    // Three built-in signals, two signals of the face, then its two slots; the indexes first + 4
    // to first + 6 used below rely on this order.
    EXPECT_EQ(signaturesOf(meta, first),
              (QStringList{"signal(QString,int,void*)", "propertyChanged(QString)",
                           "exception(int,QString,QString,QString)", "ValueChanged(int)", "Clicked(int,QString)",
                           "setValue(int)", "Compute(int,double&)"}));
    // The face's own members come out as moc laid them out.
    EXPECT_EQ(signaturesOf(meta, first + 3), signaturesOf(SampleFace::staticMetaObject,
                                                          SampleFace::staticMetaObject.methodOffset()));
    EXPECT_EQ(meta.method(first + 4).methodType(), QMetaMethod::Signal);
    EXPECT_EQ(meta.method(first + 5).methodType(), QMetaMethod::Slot);
    EXPECT_EQ(meta.method(first + 4).parameterNames(), (QByteArrayList{"x", "label"}));
    EXPECT_EQ(meta.method(first).parameterNames(), (QByteArrayList{"name", "argc", "argv"}));

    const QMetaMethod compute = meta.method(first + 6);
    EXPECT_EQ(compute.returnMetaType(), QMetaType::fromType<int>());
    // The parameter is declared as double&, but its meta type is plain double; the reference
    // remains visible in the signature.
    EXPECT_EQ(compute.parameterMetaType(1), QMetaType::fromType<double>());
    EXPECT_EQ(meta.indexOfSignal("Clicked(int,QString)"), first + 4);
    EXPECT_EQ(meta.indexOfSlot("Compute(int,double&)"), first + 6);
}

TEST_F(AxMetaObjectTest, PropertiesKeepTheirTypesFlagsAndNotifySignals)
{
    const AxMetaObject meta(describeCompiledClass(SampleFace::staticMetaObject, &QObject::staticMetaObject));
    const int first = meta.propertyOffset();
    // The built-in control property and the three of the face.
    ASSERT_EQ(meta.propertyCount() - first, 4);
    const QMetaProperty control = meta.property(first);
    EXPECT_STREQ(control.name(), "control");
    EXPECT_EQ(control.metaType(), QMetaType::fromType<QString>());
    EXPECT_TRUE(control.isWritable());
    EXPECT_TRUE(control.isDesignable());

    const QMetaProperty value = meta.property(meta.indexOfProperty("Value"));
    EXPECT_EQ(value.metaType(), QMetaType::fromType<int>());
    // Proves the index shift made in describeCompiledClass: an error of one would name a
    // neighbouring signal.
    ASSERT_TRUE(value.hasNotifySignal());
    EXPECT_EQ(value.notifySignal().methodSignature(), QByteArray("ValueChanged(int)"));

    const QMetaProperty list = meta.property(meta.indexOfProperty("graphVars"));
    EXPECT_EQ(list.metaType(), QMetaType::fromType<QVariantList>());
    // QVariantList is an alias of QList<QVariant>, so the type name is checked apart from the meta
    // type, to see that the spelling is kept.
    EXPECT_STREQ(list.typeName(), "QVariantList");
    EXPECT_TRUE(list.isWritable());

    ASSERT_EQ(meta.classInfoCount(), 1);
    EXPECT_STREQ(meta.classInfo(0).name(), "Version");
    EXPECT_STREQ(meta.classInfo(0).value(), "2.5");
}

TEST_F(AxMetaObjectTest, MethodDescriptionsCarryTheCallParameters)
{
    const AxMetaObject meta(describeCompiledClass(SampleFace::staticMetaObject, &QObject::staticMetaObject));
    // methodDescription takes the absolute index that Qt's lookup functions return, inherited
    // methods included.
    const AxMethod* compute = meta.methodDescription(meta.indexOfSlot("Compute(int,double&)"));
    ASSERT_NE(compute, nullptr);
    EXPECT_EQ(compute->name, QByteArray("Compute"));
    EXPECT_EQ(compute->returnValue.type, QMetaType::fromType<int>());
    ASSERT_EQ(compute->parameters.size(), 2);
    EXPECT_EQ(compute->parameters[0].direction, ParameterIn);
    // The reference that isn't const makes this parameter in and out, while its type is kept
    // without the reference; a call needs both facts to write a result back.
    EXPECT_EQ(compute->parameters[1].direction, ParameterInOut);
    EXPECT_EQ(compute->parameters[1].type, QMetaType::fromType<double>());
    EXPECT_EQ(meta.methodDescription(0), nullptr);  // QObject's own
}

// Signals given after slots are still laid out first, as Qt requires.
TEST_F(AxMetaObjectTest, SignalsComeFirst)
{
    AxClassDescription description{"Mixed", &QObject::staticMetaObject, {}, {}, {}, {}};
    // The slot is added first on purpose, so the layout has to move it behind the signal.
    description.methods.append(describeMethod("Run", "void", {}, false));
    description.methods.append(describeMethod("Done", "void", {{"int", "code"}}, true));
    const AxMetaObject meta(std::move(description));
    EXPECT_EQ(meta.method(meta.methodOffset()).methodSignature(), QByteArray("Done(int)"));
    // The description must move together with its method; if it kept the order of adding, this
    // index would give Run.
    EXPECT_EQ(meta.methodDescription(meta.methodOffset())->name, QByteArray("Done"));
}

}  // namespace
}  // namespace didevod::test

#include "ax_meta_object_test.moc"
