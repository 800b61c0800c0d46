/*
 * Checks how typed C++ arguments become VARIANTs and how VARIANTs are stored back into typed
 * variables. A parameter description, made from a type name and optionally narrowed, is paired
 * with a pointer to the value, and that pair drives the conversions in both directions. The tests
 * cover building arguments for a call, writing results through references a control supplied, and
 * storing incoming values. Refused conversions are checked for leaving their target as it was or
 * empty.
 */
#include "tests/win32/com_test_support.h"

#include "win32/bstr.h"
#include "win32/call_arguments.h"
#include "win32/com_type_names.h"
#include "win32/value_conversions.h"
#include "win32/variant_conversions.h"

#include <QColor>
#include <QMetaEnum>
#include <QPoint>

namespace didevod::test {
namespace {

using CallArgumentsTest = ComLayerTest;

// Builds a description from the type name alone and then overrides parts of it. A direction of 0
// keeps the one derived from the type, so "double&" stays in-out unless the caller asks for
// something else.
CallParameter parameter(const QByteArray& typeName, int extra = ExtraNone, int direction = 0)
{
    CallParameter described = describeParameter("value", typeName);
    described.extra = extra;
    if (direction != 0)
        described.direction = direction;
    return described;
}

TEST_F(CallArgumentsTest, DirectionFollowsTheDeclaredType)
{
    EXPECT_EQ(parameter("int").direction, ParameterIn);
    EXPECT_EQ(parameter("const QString&").direction, ParameterIn);
    EXPECT_EQ(parameter("double&").direction, ParameterInOut);
    EXPECT_EQ(parameter("double&").type, QMetaType::fromType<double>());
    // Older type names are accepted too: the Qt 3 list name resolves to the same type as
    // QVariantList.
    EXPECT_EQ(parameter("QValueList<QVariant>").type, QMetaType::fromType<QVariantList>());
    EXPECT_EQ(parameter("IDispatch*").type, QMetaType::fromType<IDispatch*>());
}

TEST_F(CallArgumentsTest, InParametersPassByValueAndInOutByNarrowedReference)
{
    struct Case {
        QByteArray typeName;
        int extra;
        QVariant value;
        VARTYPE vt;
        int direction = 0;  // as the type declares
    };
    const Case cases[] = {
        {"int", ExtraNone, 7, VT_I4},
        {"double&", ExtraNone, 1.5, VT_BYREF | VT_R8, ParameterOut},  // an out-only value still needs a place
        {"double&", ExtraNone, 1.5, VT_R8, ParameterIn},
        {"int&", ExtraNone, 7, VT_BYREF | VT_I4},
        {"int&", ExtraShort, 7, VT_BYREF | VT_I2},
        {"int&", ExtraChar, 7, VT_BYREF | VT_I1},
        {"double&", ExtraFloat, 0.5, VT_BYREF | VT_R4},
        {"QString&", ExtraNone, QStringLiteral("in"), VT_BYREF | VT_BSTR},
        {"QColor&", ExtraNone, QColor(Qt::red), VT_BYREF | VT_I4},
        {"const QString&", ExtraNone, QStringLiteral("in"), VT_BSTR},
    };
    for (const Case& entry : cases) {
        const CallParameter described = parameter(entry.typeName, entry.extra, entry.direction);
        // The argument is a raw pointer into this copy, so the conversion works on storage of the
        // value's own type and the table entry stays intact for the comparison below.
        QVariant value = entry.value;
        VARIANT out;
        ASSERT_TRUE(callArgumentToVARIANT({&described, value.data()}, out)) << entry.typeName.constData();
        EXPECT_EQ(out.vt, entry.vt) << entry.typeName.constData() << " extra " << entry.extra;
        // Reading the VARIANT back by the parameter's type name shows that narrowing lost nothing.
        // The values are chosen for that: 7 fits one byte and 0.5 is exact in a float.
        const QVariant back = VARIANTToQVariant(out, QMetaType(described.type).name());
        EXPECT_EQ(back, entry.value) << entry.typeName.constData();
        clearVARIANT(out);  // frees the reference's storage and what it holds
    }
}

TEST_F(CallArgumentsTest, ValuesWithoutAVariantFormAreRefused)
{
    const CallParameter described = parameter("QPoint");
    QPoint point(1, 2);
    VARIANT out;
    MessageLog log;
    EXPECT_FALSE(callArgumentToVARIANT({&described, &point}, out));
    // A refusal leaves the variant empty, so this test has nothing to clear.
    EXPECT_EQ(out.vt, VT_EMPTY);
    EXPECT_TRUE(log.contains(QStringLiteral("QUObjectToVARIANT: Unhandled QUType QPoint!")));
}

// Values written back through a control's references are no wider than the
// parameter's COM type, and what the reference held before is freed.
TEST_F(CallArgumentsTest, WritesBackThroughTheControlsReferences)
{
    LONG number = 0;
    VARIANT slot;
    slot.vt = VT_BYREF | VT_I4;
    slot.plVal = &number;
    const CallParameter shortParameter = parameter("int&", ExtraShort);
    int value = -2;
    // The slot arrives as a four-byte reference but the parameter is a short, so the slot is
    // retagged as VT_I2. The -2 is then read through piVal, which shares its address with plVal in
    // the union.
    ASSERT_TRUE(writeCallArgumentBack({&shortParameter, &value}, slot));
    EXPECT_EQ(slot.vt, VT_BYREF | VT_I2);
    EXPECT_EQ(*slot.piVal, -2);

    const CallParameter charParameter = parameter("int&", ExtraChar);
    value = 100;
    // The previous call changed the tag to VT_I2, so it is set again; the pointer still refers to
    // number.
    slot.vt = VT_BYREF | VT_I4;
    ASSERT_TRUE(writeCallArgumentBack({&charParameter, &value}, slot));
    EXPECT_EQ(slot.vt, VT_BYREF | VT_I1);
    EXPECT_EQ(*slot.pcVal, 100);

    std::int16_t narrow = 0;
    slot.vt = VT_BYREF | VT_I2;
    slot.piVal = &narrow;
    // Without an extra the parameter itself is a plain int, so here it is the slot's own VT_I2
    // that limits the write to two bytes.
    const CallParameter plain = parameter("int&");
    value = 12;
    ASSERT_TRUE(writeCallArgumentBack({&plain, &value}, slot));
    EXPECT_EQ(narrow, 12);  // a short reference never takes four bytes

    BSTR held = QStringToBSTR(QStringLiteral("old"));
    slot.vt = VT_BYREF | VT_BSTR;
    slot.pbstrVal = &held;
    const CallParameter text = parameter("QString&");
    QString replacement = QStringLiteral("new");
    ASSERT_TRUE(writeCallArgumentBack({&text, &replacement}, slot));
    EXPECT_EQ(BSTRToQString(held), QStringLiteral("new"));  // "old" was freed: the fixture counts strings
    // The write replaced the string inside held, so the test now owns "new" and must free it.
    SysFreeString(held);

    OwnedVariant anything = makeInt(1);
    // A reference to a VARIANT can take a value of another type: the integer 1 is replaced by a
    // string, which the OwnedVariant frees when it goes.
    slot.vt = VT_BYREF | VT_VARIANT;
    slot.pvarVal = &anything.get();
    ASSERT_TRUE(writeCallArgumentBack({&text, &replacement}, slot));
    EXPECT_EQ(anything->vt, VT_BSTR);

    double real = 0;
    slot.vt = VT_BYREF | VT_R8;
    slot.pdblVal = &real;
    // A reference to a double does not take the string "new", so the call reports failure.
    EXPECT_FALSE(writeCallArgumentBack({&text, &replacement}, slot));
    OwnedVariant byValue = makeInt(3);
    // A VARIANT passed by value has no caller's variable behind it, so the write is refused and
    // the 3 stays.
    EXPECT_FALSE(writeCallArgumentBack({&plain, &value}, byValue.get()));
    EXPECT_EQ(byValue->lVal, 3);
}

TEST_F(CallArgumentsTest, VariantsAreStoredAsTheParametersType)
{
    const CallParameter colour = parameter("QColor");
    QColor color;
    // The integer is read as a colour with red in the lowest byte, green in the next and blue in
    // the third, so 0x0000FF00 is pure green.
    OwnedVariant green = makeInt(0x0000FF00);
    ASSERT_TRUE(VARIANTToCallArgument(green.get(), {&colour, &color}));
    EXPECT_EQ(color, QColor(Qt::green));

    const CallParameter bytes = parameter("QCString");
    QByteArray text;
    ASSERT_TRUE(VARIANTToCallArgument(makeString(QStringLiteral("abc")).get(), {&bytes, &text}));
    EXPECT_EQ(text, QByteArray("abc"));

    // A QVariant parameter imposes no type of its own, so the double arrives as a double.
    const CallParameter anything = parameter("QVariant");
    QVariant variant;
    ASSERT_TRUE(VARIANTToCallArgument(makeDouble(2.5).get(), {&anything, &variant}));
    EXPECT_EQ(variant, QVariant(2.5));

    const CallParameter number = parameter("int");
    int stored = 5;
    MessageLog log;
    // "many" is not a number; the failed conversion must leave the 5 in place, because the
    // caller's variable may already hold a meaningful value.
    EXPECT_FALSE(VARIANTToCallArgument(makeString(QStringLiteral("many")).get(), {&number, &stored}));
    EXPECT_EQ(stored, 5);
    EXPECT_TRUE(log.contains(QStringLiteral("Can't coerce VARIANT type to requested type (QString to int)")));
}

TEST_F(CallArgumentsTest, EnumerationParametersTakeItemNames)
{
    CallParameter color = parameter("int");
    // With an enumeration attached, text is accepted for the int parameter: "blue" gives the value
    // of Qt::blue, while "4", which names no item, is taken as the number 4.
    color.enumeration = QMetaEnum::fromType<Qt::GlobalColor>();
    int value = 0;
    ASSERT_TRUE(QVariantToCallArgument(QStringLiteral("blue"), {&color, &value}));
    EXPECT_EQ(value, int(Qt::blue));
    ASSERT_TRUE(QVariantToCallArgument(QStringLiteral("4"), {&color, &value}));
    EXPECT_EQ(value, 4);

    MessageLog log;
    EXPECT_FALSE(QVariantToCallArgument(QStringLiteral("Sideways"), {&color, &value}));
    // The 4 from the previous conversion survives, as the unknown name must not reset the
    // variable.
    EXPECT_EQ(value, 4);
    EXPECT_TRUE(log.contains(QStringLiteral("Can't coerce QVariant to requested type (QString to int)")));
}

}  // namespace
}  // namespace didevod::test
