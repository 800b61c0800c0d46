/*
 * Turns VARIANT values into QVariant and checks both the type and the value that come out. A table
 * covers scalars, strings and arrays, each with an optional hint naming the Qt type wanted;
 * further tests cover references, malformed arrays and dispatch objects. The hint can change the
 * result entirely: the same VT_I4 is a number without one and a colour with QColor. Inputs are
 * held in OwnedVariant, which frees their strings, arrays and interfaces when the test ends.
 */
#include "tests/win32/com_test_support.h"

#include "win32/bstr.h"
#include "win32/com_object.h"
#include "win32/com_type_names.h"
#include "win32/safe_array.h"
#include "win32/value_conversions.h"
#include "win32/variant_conversions.h"

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QPixmap>
#include <QStringList>

namespace didevod::test {
namespace {

// The filler is a plain function pointer, so the lambdas passed here cannot capture anything. Each
// has to set the union member that belongs to vt, because that is the one read back later.
OwnedVariant scalar(VARTYPE vt, void (*fill)(VARIANT&))
{
    OwnedVariant value;
    value->vt = vt;
    fill(value.get());
    return value;
}

// A one-dimensional array of variants with lower bound 1.
OwnedVariant variantArray(const QList<OwnedVariant>& elements)
{
    OwnedVariant value;
    value->vt = VT_ARRAY | VT_VARIANT;
    value->parray = SafeArrayCreateVector(VT_VARIANT, 1, ULONG(elements.size()));
    for (LONG index = 0; index < elements.size(); ++index) {
        // The vector starts at 1, so list index 0 goes to position 1. SafeArrayPutElement stores a
        // copy, and the variants in the list keep their own content.
        const LONG position = index + 1;
        SafeArrayPutElement(value->parray, &position, &elements[index].get());
    }
    return value;
}

// A null hint asks for the natural Qt type of the variant; otherwise the hint names the type
// wanted.
struct FromComCase {
    const char* name;
    OwnedVariant value;
    const char* hint;
    QVariant expected;
};

using VariantToQVariantTest = ComLayerTest;

TEST_F(VariantToQVariantTest, EachVariantTypeBecomesItsQtValue)
{
    OwnedVariant strings;
    strings->vt = VT_ARRAY | VT_BSTR;
    // Two elements from lower bound -1 sit at indexes -1 and 0. Code that assumed a start at 0
    // would miss the first string and read past the last.
    strings->parray = SafeArrayCreateVector(VT_BSTR, -1, 2);
    for (LONG index : {-1, 0}) {
        BSTR text = QStringToBSTR(QString::number(index));
        SafeArrayPutElement(strings->parray, &index, text);
        // The array has stored its own copy of the string, so this one still has to be freed here.
        SysFreeString(text);
    }
    OwnedVariant bytes;
    bytes->vt = VT_ARRAY | VT_UI1;
    bytes->parray = SafeArrayCreateVector(VT_UI1, 5, 2);
    for (LONG index : {5, 6}) {
        // Index 5 gives 80, or 0x50, and index 6 gives 96, or 0x60: the two bytes expected in the
        // table.
        const BYTE value = BYTE(index * 16);
        SafeArrayPutElement(bytes->parray, &index, &value);
    }
    OwnedVariant textWithNul;
    textWithNul->vt = VT_BSTR;
    textWithNul->bstrVal = SysAllocStringLen(u"ab\0cd", 5);

    // Colours have red in the lowest byte, so 0x0000FF00 is green as a colour and 65280 as a
    // number. A value with the top bit set, 0x80000005, names a system colour and is looked up,
    // giving white here. A VT_BOOL of 1 counts as true although VARIANT_TRUE is -1. The DATE of
    // -1.25 is 06:00 on 29 December 1899. VT_ERROR and VT_EMPTY both give an invalid QVariant.
    const QList<FromComCase> cases{
        {"I1", scalar(VT_I1, [](VARIANT& v) { v.cVal = -5; }), nullptr, -5},
        {"UI1", scalar(VT_UI1, [](VARIANT& v) { v.bVal = 200; }), nullptr, 200},
        {"I2", scalar(VT_I2, [](VARIANT& v) { v.iVal = -300; }), nullptr, -300},
        {"UI2", scalar(VT_UI2, [](VARIANT& v) { v.uiVal = 60000; }), nullptr, 60000},
        {"INT", scalar(VT_INT, [](VARIANT& v) { v.intVal = 12; }), nullptr, 12},
        {"I4", scalar(VT_I4, [](VARIANT& v) { v.lVal = 0x0000FF00; }), nullptr, 65280},
        {"I4 as colour", scalar(VT_I4, [](VARIANT& v) { v.lVal = 0x0000FF00; }), "QColor", QColor(Qt::green)},
        {"I4 as system colour", scalar(VT_I4, [](VARIANT& v) { v.lVal = LONG(0x80000005); }), "QColor",
         QColor(Qt::white)},
        {"UI4 keeps its sign", scalar(VT_UI4, [](VARIANT& v) { v.ulVal = 0x80000000u; }), nullptr, 0x80000000u},
        {"UI4 as colour", scalar(VT_UI4, [](VARIANT& v) { v.ulVal = 0x00FF0000; }), "QColor", QColor(Qt::blue)},
        {"UINT", scalar(VT_UINT, [](VARIANT& v) { v.uintVal = 3000000000u; }), nullptr, 3000000000u},
        {"R4", scalar(VT_R4, [](VARIANT& v) { v.fltVal = 1.5f; }), nullptr, 1.5},
        {"R8", scalar(VT_R8, [](VARIANT& v) { v.dblVal = -2.25; }), nullptr, -2.25},
        {"CY", scalar(VT_CY, [](VARIANT& v) { v.cyVal.int64 = 123456789012; }), nullptr, qlonglong(123456789012)},
        {"DATE", scalar(VT_DATE, [](VARIANT& v) { v.date = -1.25; }), nullptr,
         QDateTime(QDate(1899, 12, 29), QTime(6, 0))},
        {"invalid DATE", scalar(VT_DATE, [](VARIANT& v) { v.date = 949998.0; }), nullptr, QDateTime()},
        {"BSTR up to its NUL", textWithNul, nullptr, QStringLiteral("ab")},
        {"BOOL", scalar(VT_BOOL, [](VARIANT& v) { v.boolVal = 1; }), nullptr, true},
        {"BOOL false", scalar(VT_BOOL, [](VARIANT& v) { v.boolVal = 0; }), nullptr, false},
        {"array of strings", strings, nullptr, QStringList{QStringLiteral("-1"), QStringLiteral("0")}},
        {"array of variants", variantArray({makeInt(4), makeString(QStringLiteral("t"))}), nullptr,
         QVariantList{4, QStringLiteral("t")}},
        {"array of bytes", bytes, nullptr, QByteArray("\x50\x60", 2)},
        {"list cast to a string-list hint", variantArray({makeInt(1), makeString(QStringLiteral("b"))}),
         "QStringList", QStringList{QStringLiteral("1"), QStringLiteral("b")}},
        {"string cast to an int hint", makeString(QStringLiteral("12")), "int", 12},
        {"CY cast to an older unsigned hint", scalar(VT_CY, [](VARIANT& v) { v.cyVal.int64 = 5; }), "Q_ULLONG",
         qulonglong(5)},
        {"ERROR", scalar(VT_ERROR, [](VARIANT& v) { v.scode = E_FAIL; }), nullptr, QVariant()},
        {"EMPTY", OwnedVariant(), nullptr, QVariant()},
    };
    for (const FromComCase& entry : cases) {
        SCOPED_TRACE(entry.name);
        const QVariant converted = VARIANTToQVariant(entry.value.get(), entry.hint);
        // The meta types are compared first because QVariant equality converts between numeric
        // types: an int 5 equals a uint 5, so the value check alone would miss a wrong type.
        EXPECT_EQ(converted.metaType(), entry.expected.metaType());
        EXPECT_EQ(converted, entry.expected);
    }
}

TEST_F(VariantToQVariantTest, ReferencesAreReadThroughTheirPointers)
{
    LONG number = 0x000000FF;
    VARIANT reference;
    reference.vt = VT_BYREF | VT_I4;
    reference.plVal = &number;
    EXPECT_EQ(VARIANTToQVariant(reference, "QColor"), QVariant(QColor(Qt::red)));

    // The reference only points at inner, which keeps ownership, so the bare VARIANT is never
    // cleared.
    OwnedVariant inner = makeDouble(0.5);
    reference.vt = VT_BYREF | VT_VARIANT;
    reference.pvarVal = &inner.get();
    EXPECT_EQ(VARIANTToQVariant(reference), QVariant(0.5));

    for (VARTYPE vt : {VARTYPE(VT_I4), VARTYPE(VT_BOOL), VARTYPE(VT_BSTR), VARTYPE(VT_ARRAY | VT_VARIANT)}) {
        reference.vt = VT_BYREF | vt;
        // The pointer members share one union slot, so setting byref to null covers every type in
        // the loop. The result has to be an invalid QVariant, not a zero, false or empty string.
        reference.byref = nullptr;
        EXPECT_FALSE(VARIANTToQVariant(reference).isValid()) << vt;
    }
}

TEST_F(VariantToQVariantTest, ArraysThatAreNotPlainVectorsGiveEmptyValues)
{
    const SAFEARRAYBOUND square[] = {{2, 0}, {2, 0}};
    OwnedVariant twoDimensional;
    twoDimensional->vt = VT_ARRAY | VT_VARIANT;
    twoDimensional->parray = SafeArrayCreate(VT_VARIANT, 2, square);
    // An array of two dimensions gives an empty list, still of the list type announced by the
    // variant, and not an invalid QVariant.
    EXPECT_EQ(VARIANTToQVariant(twoDimensional.get()), QVariant(QVariantList()));

    // An array whose element type differs from what the variant announces.
    OwnedVariant mislabelled;
    mislabelled->vt = VT_ARRAY | VT_VARIANT;
    // The elements are 4-byte integers, while the variant announces whole VARIANT structures.
    // Reading them as announced would run past the storage, so the array's own element type has to
    // be compared first.
    mislabelled->parray = SafeArrayCreateVector(VT_I4, 0, 3);
    EXPECT_EQ(VARIANTToQVariant(mislabelled.get()), QVariant(QVariantList()));

    OwnedVariant overstated;
    overstated->vt = VT_ARRAY | VT_UI1;
    overstated->parray = SafeArrayCreateVector(VT_UI1, 0, 4);
    // The header now claims 1000 elements although storage was allocated for 4. The conversion has
    // to notice the mismatch and return an empty byte array, not copy 1000 bytes.
    overstated->parray->rgsabound[0].cElements = 1000;
    EXPECT_EQ(VARIANTToQVariant(overstated.get()), QVariant(QByteArray()));
    // The true count is put back before overstated goes out of scope, so the array is destroyed
    // with the bounds it was created with.
    overstated->parray->rgsabound[0].cElements = 4;
}

TEST_F(VariantToQVariantTest, DispatchObjectsByHint)
{
    ComPtr<IFont> font(QFontToIFont(QFont(QStringLiteral("Liberation Serif"), 40)));
    OwnedVariant value;
    ASSERT_TRUE(QVariantToVARIANT(QFont(QStringLiteral("Liberation Serif"), 40), value.get()));
    const QVariant asFont = VARIANTToQVariant(value.get(), "QFont");
    EXPECT_EQ(asFont.value<QFont>().pointSize(), 40);

    // Without a hint the raw interface, which the value does not reference.
    const QVariant raw = VARIANTToQVariant(value.get());
    ASSERT_EQ(raw.metaType(), QMetaType::fromType<IDispatch*>());
    // The QVariant carries the same bare pointer that value holds, so it can be used only while
    // value keeps the object alive.
    EXPECT_EQ(raw.value<IDispatch*>(), value->pdispVal);

    // An object without a picture gives a null pixmap for the pixmap hint.
    EXPECT_EQ(VARIANTToQVariant(value.get(), "QPixmap").metaType(), QMetaType::fromType<QPixmap>());
    // The hint settles the type even when the object has nothing to offer: the font object gives a
    // QPixmap that is null, not an invalid QVariant.
    EXPECT_TRUE(VARIANTToQVariant(value.get(), "QPixmap").value<QPixmap>().isNull());
}

}  // namespace
}  // namespace didevod::test
