/*
 * Feeds Qt values to QVariantToVARIANT and checks the type tag and the content of the VARIANT it
 * writes. Most cases sit in one table, whose loop converts an entry, compares the tag and only
 * then runs the entry's own check, since that check reads the union member belonging to the tag.
 * Further tests cover values that have no variant form, alone and inside a list, and the
 * references a variant takes on an interface pointer. Results are mostly held in OwnedVariant, so
 * what they own goes with the scope.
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
#include <QRect>

#include <functional>

namespace didevod::test {
namespace {

// The element types and the first element's text of a one-dimensional array.
QList<VARTYPE> elementTypes(SAFEARRAY* array)
{
    QList<VARTYPE> types;
    LONG lower = 0;
    // An upper bound below the lower one means no elements. An empty array reports such bounds,
    // and if reading the bounds failed these starting values would skip the loop in the same way.
    LONG upper = -1;
    SafeArrayGetLBound(array, 1, &lower);
    SafeArrayGetUBound(array, 1, &upper);
    for (LONG index = lower; index <= upper; ++index) {
        // The element is fetched into a whole VARIANT, so this works only for arrays whose
        // elements are variants, not for arrays of strings or bytes. Each round has its own holder
        // for the copy.
        OwnedVariant element;
        SafeArrayGetElement(array, &index, &element.get());
        types.append(element->vt);
    }
    return types;
}

LONG lowerBound(SAFEARRAY* array)
{
    // Starts from an unlikely bound, so a failed call is not mistaken for a lower bound of 0.
    LONG lower = -99;
    SafeArrayGetLBound(array, 1, &lower);
    return lower;
}

// One conversion and its expected outcome. A null hint leaves the choice of type to the value; an
// empty check compares the type tag alone.
struct ToComCase {
    const char* name;
    QVariant value;
    const char* hint;
    VARTYPE vt;
    std::function<void(const VARIANT&)> check;
};

using QVariantToVariantTest = ComLayerTest;

TEST_F(QVariantToVariantTest, EachQtTypeBecomesItsVariant)
{
    const QDateTime dateTime(QDate(2024, 2, 29), QTime(13, 45, 30, 250));
    // Dates count days from 30 December 1899, with the time as a fraction: 1 January 1900 is 2.0
    // and 06:00 is 0.25. The date-time above is day 45351 plus 49530.25 of 86400 seconds. Colours
    // are laid out as 0x00BBGGRR, so red is 0xFF. 64-bit integers go into the CY unscaled, and the
    // largest unsigned one reads back as -1.
    const QList<ToComCase> cases{
        {"list", QVariantList{1, 2u, 2.5, QStringLiteral("x")}, nullptr, VT_ARRAY | VT_VARIANT,
         [](const VARIANT& v) {
             // Each item takes a type from its own value, not one shared by the list.
             EXPECT_EQ(elementTypes(v.parray), (QList<VARTYPE>{VT_I4, VT_UI4, VT_R8, VT_BSTR}));
             EXPECT_EQ(lowerBound(v.parray), 0);
         }},
        {"empty list", QVariantList{}, nullptr, VT_ARRAY | VT_VARIANT,
         [](const VARIANT& v) { EXPECT_TRUE(elementTypes(v.parray).isEmpty()); }},
        {"string", QStringLiteral("X Axis"), nullptr, VT_BSTR,
         [](const VARIANT& v) { EXPECT_EQ(BSTRToQString(v.bstrVal), QStringLiteral("X Axis")); }},
        {"string list", QStringList{QStringLiteral("a"), QStringLiteral("b")}, nullptr, VT_ARRAY | VT_BSTR,
         [](const VARIANT& v) {
             LONG index = 1;
             BSTR second = nullptr;
             SafeArrayGetElement(v.parray, &index, &second);
             EXPECT_EQ(BSTRToQString(second), QStringLiteral("b"));
             // SafeArrayGetElement hands out a copy of the string, which the test has to free.
             SysFreeString(second);
             EXPECT_EQ(lowerBound(v.parray), 0);
         }},
        {"font", QFont(QStringLiteral("Liberation Sans"), 12), nullptr, VT_DISPATCH,
         [](const VARIANT& v) { EXPECT_TRUE(queryFace<IFont>(v.pdispVal, IID_IFont)); }},
        {"pixmap", QPixmap(3, 2), nullptr, VT_DISPATCH,
         [](const VARIANT& v) { EXPECT_TRUE(queryFace<IPicture>(v.pdispVal, IID_IPicture)); }},
        {"red", QColor(Qt::red), nullptr, VT_I4, [](const VARIANT& v) { EXPECT_EQ(v.lVal, 0x000000FF); }},
        {"blue", QColor(Qt::blue), nullptr, VT_I4, [](const VARIANT& v) { EXPECT_EQ(v.lVal, 0x00FF0000); }},
        {"int", -7, nullptr, VT_I4, [](const VARIANT& v) { EXPECT_EQ(v.lVal, -7); }},
        {"uint", 4000000000u, nullptr, VT_UI4, [](const VARIANT& v) { EXPECT_EQ(v.ulVal, 4000000000u); }},
        {"true", true, nullptr, VT_BOOL, [](const VARIANT& v) { EXPECT_EQ(v.boolVal, -1); }},
        {"false", false, nullptr, VT_BOOL, [](const VARIANT& v) { EXPECT_EQ(v.boolVal, 0); }},
        {"double", 15.25, nullptr, VT_R8, [](const VARIANT& v) { EXPECT_EQ(v.dblVal, 15.25); }},
        {"date-time", dateTime, nullptr, VT_DATE,
         [](const VARIANT& v) { EXPECT_NEAR(v.date, 45351.573266782, 1e-9); }},
        {"date", QDate(1900, 1, 1), nullptr, VT_DATE, [](const VARIANT& v) { EXPECT_EQ(v.date, 2.0); }},
        {"time of day", QTime(6, 0), nullptr, VT_DATE, [](const VARIANT& v) { EXPECT_EQ(v.date, 0.25); }},
        {"null date-time", QDateTime(), nullptr, VT_DATE, [](const VARIANT& v) { EXPECT_EQ(v.date, 949998.0); }},
        {"bytes", QByteArray("\x01\x02\xff", 3), nullptr, VT_ARRAY | VT_UI1,
         [](const VARIANT& v) {
             void* data = nullptr;
             // Access locks the array until the matching unaccess call. A failure here leaves only
             // this lambda, not the test.
             ASSERT_EQ(SafeArrayAccessData(v.parray, &data), S_OK);
             EXPECT_EQ(QByteArray(static_cast<const char*>(data), 3), QByteArray("\x01\x02\xff", 3));
             SafeArrayUnaccessData(v.parray);
         }},
        {"long long", qlonglong(123456789012), nullptr, VT_CY,
         [](const VARIANT& v) { EXPECT_EQ(v.cyVal.int64, 123456789012); }},
        {"unsigned long long", qulonglong(0xFFFFFFFFFFFFFFFFull), nullptr, VT_CY,
         [](const VARIANT& v) { EXPECT_EQ(v.cyVal.int64, -1); }},
        {"string cast to an int hint", QStringLiteral("42"), "int", VT_I4,
         [](const VARIANT& v) { EXPECT_EQ(v.lVal, 42); }},
        {"int cast to an older 64-bit hint", 9, "Q_LLONG", VT_CY, [](const VARIANT& v) { EXPECT_EQ(v.cyVal.int64, 9); }},
        {"string list cast to an older list hint", QStringList{QStringLiteral("a")}, "QValueList<QVariant>",
         VT_ARRAY | VT_VARIANT, [](const VARIANT& v) { EXPECT_EQ(elementTypes(v.parray), QList<VARTYPE>{VT_BSTR}); }},
        {"string that does not cast keeps its type", QStringLiteral("abc"), "int", VT_BSTR, {}},
        {"hint naming no known type", 3, "Banana", VT_I4, {}},
    };
    for (const ToComCase& entry : cases) {
        SCOPED_TRACE(entry.name);
        OwnedVariant out;
        EXPECT_TRUE(QVariantToVARIANT(entry.value, out.get(), entry.hint));
        // Fatal, because the check would otherwise read a union member that the conversion did not
        // write, perhaps as a pointer.
        ASSERT_EQ(out->vt, entry.vt);
        if (entry.check)
            entry.check(out.get());
    }
}

TEST_F(QVariantToVariantTest, ListItemsThatDoNotConvertStayEmpty)
{
    // The rectangle has no variant form, yet the list still converts. Its slot stays as VT_EMPTY,
    // so the items after it keep their positions.
    OwnedVariant out;
    ASSERT_TRUE(QVariantToVARIANT(QVariantList{QRect(0, 0, 1, 1), 1}, out.get()));
    EXPECT_EQ(elementTypes(out->parray), (QList<VARTYPE>{VT_EMPTY, VT_I4}));
}

TEST_F(QVariantToVariantTest, TypesWithoutAVariantFormAreRefused)
{
    for (const QVariant& value : {QVariant(QRect(1, 2, 3, 4)), QVariant(), QVariant(QPointF(1, 2))}) {
        VARIANT out;
        // Set to a type no refusal should leave behind, so finding VT_EMPTY afterwards shows that
        // the conversion reset the output even though it returned false.
        out.vt = VT_ERROR;
        EXPECT_FALSE(QVariantToVARIANT(value, out)) << value.typeName();
        EXPECT_EQ(out.vt, VT_EMPTY);
    }
}

// The least a COM object needs to pass as an IDispatch: it answers two interface ids and refuses
// the other calls. The tests use it to count references.
class PlainObject final : public ComObject<IDispatch> {
public:
    HRESULT QueryInterface(const IID& iid, void** object) override
    {
        // Both ids give the same pointer, as COM identifies an object by its IUnknown pointer.
        if (iid == IID_IUnknown || iid == IID_IDispatch)
            return answerFace(static_cast<IDispatch*>(this), object);
        return noFace(object);
    }
    HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(const IID&, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID, const IID&, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return DISP_E_MEMBERNOTFOUND;
    }
    ULONG references()
    {
        // Release returns the count that is left, so the pair reads the count without changing it.
        AddRef();
        return Release();
    }
};

TEST_F(QVariantToVariantTest, InterfacePointersAreReferencedByTheVariant)
{
    ComPtr<PlainObject> object(new PlainObject);
    // Typed as IUnknown, so without a hint the conversion has no sign of the dispatch face and
    // yields VT_UNKNOWN.
    IUnknown* base = static_cast<IDispatch*>(object.get());
    {
        OwnedVariant dispatch;
        ASSERT_TRUE(QVariantToVARIANT(QVariant::fromValue(base), dispatch.get(), "IDispatch*"));
        EXPECT_EQ(dispatch->vt, VT_DISPATCH);  // asked for its dispatch face
        EXPECT_EQ(dispatch->pdispVal, static_cast<IDispatch*>(object.get()));
        OwnedVariant unknown;
        ASSERT_TRUE(QVariantToVARIANT(QVariant::fromValue(base), unknown.get()));
        EXPECT_EQ(unknown->vt, VT_UNKNOWN);
        // One reference belongs to the local pointer and one to each of the two variants. The
        // QVariants carry a bare pointer and add none.
        EXPECT_EQ(object->references(), 3u);
    }
    EXPECT_EQ(object->references(), 1u);
}

}  // namespace
}  // namespace didevod::test
