/*
 * Checks the SAFEARRAY functions by calling them as a client would: creating arrays, reading
 * bounds, storing and fetching elements, locking the data and destroying the result. Expected
 * positions and bounds are written out as literal numbers, so a change in layout or index
 * arithmetic shows up directly. Arrays that were created are destroyed within the same test, which
 * matters most for strings and variants because the arrays own copies of them.
 */
#include "tests/win32/com_test_support.h"

#include "win32/bstr.h"
#include "win32/safe_array.h"
#include "win32/value_conversions.h"
#include "win32/variant.h"

namespace didevod::test {
namespace {

using SafeArrayTest = ComLayerTest;

// A SAFEARRAYBOUND holds the element count first and the lower bound second, so {4, 3} spans 3 to
// 3 + 4 - 1 = 6 and {2, -1} spans -1 to 0. Dimensions are numbered from 1, which makes both 0 and
// 3 bad indexes here.
TEST_F(SafeArrayTest, BoundsOfEachDimension)
{
    const SAFEARRAYBOUND bounds[] = {{4, 3}, {2, -1}};
    SAFEARRAY* array = SafeArrayCreate(VT_I4, 2, bounds);
    ASSERT_NE(array, nullptr);
    LONG lower = 0;
    LONG upper = 0;
    EXPECT_EQ(SafeArrayGetDim(array), 2u);
    EXPECT_EQ(SafeArrayGetElemsize(array), 4u);
    EXPECT_EQ(SafeArrayGetLBound(array, 1, &lower), S_OK);
    EXPECT_EQ(SafeArrayGetUBound(array, 1, &upper), S_OK);
    EXPECT_EQ(lower, 3);
    EXPECT_EQ(upper, 6);
    EXPECT_EQ(SafeArrayGetLBound(array, 2, &lower), S_OK);
    EXPECT_EQ(SafeArrayGetUBound(array, 2, &upper), S_OK);
    EXPECT_EQ(lower, -1);
    EXPECT_EQ(upper, 0);
    EXPECT_EQ(SafeArrayGetUBound(array, 3, &upper), DISP_E_BADINDEX);
    EXPECT_EQ(SafeArrayGetUBound(array, 0, &upper), DISP_E_BADINDEX);
    EXPECT_EQ(SafeArrayDestroy(array), S_OK);
}

TEST_F(SafeArrayTest, EmptyVectorHasUpperBoundBelowLowerBound)
{
    SAFEARRAY* array = SafeArrayCreateVector(VT_VARIANT, 0, 0);
    ASSERT_NE(array, nullptr);
    LONG upper = 0;
    EXPECT_EQ(SafeArrayGetUBound(array, 1, &upper), S_OK);
    // The upper bound is lower + count - 1, here 0 + 0 - 1, so a loop from lower to upper runs
    // zero times.
    EXPECT_EQ(upper, -1);
    EXPECT_EQ(SafeArrayDestroy(array), S_OK);
}

TEST_F(SafeArrayTest, ElementsAreAddressedFirstIndexFastest)
{
    const SAFEARRAYBOUND bounds[] = {{2, 0}, {3, 1}};
    SAFEARRAY* array = SafeArrayCreate(VT_I4, 2, bounds);
    for (LONG column = 1; column <= 3; ++column) {
        for (LONG row = 0; row <= 1; ++row) {
            const LONG indices[] = {row, column};
            const LONG value = 10 * column + row;
            ASSERT_EQ(SafeArrayPutElement(array, indices, &value), S_OK);
        }
    }
    void* data = nullptr;
    ASSERT_EQ(SafeArrayAccessData(array, &data), S_OK);
    // With two rows, an element sits at row + 2 * (column - 1). Row 1 of column 3 is at 1 + 2 * 2
    // = 5 and holds 10 * 3 + 1 = 31.
    const auto* values = static_cast<const LONG*>(data);
    EXPECT_EQ(values[0], 10);
    EXPECT_EQ(values[1], 11);
    EXPECT_EQ(values[2], 20);
    EXPECT_EQ(values[5], 31);
    EXPECT_EQ(SafeArrayUnaccessData(array), S_OK);

    // Rows run from 0 to 1, so row 2 is the first one past the end.
    const LONG outside[] = {2, 1};
    LONG value = 0;
    EXPECT_EQ(SafeArrayGetElement(array, outside, &value), DISP_E_BADINDEX);
    EXPECT_EQ(SafeArrayPutElement(array, outside, &value), DISP_E_BADINDEX);
    SafeArrayDestroy(array);
}

TEST_F(SafeArrayTest, LockedArrayIsNotDestroyed)
{
    SAFEARRAY* array = SafeArrayCreateVector(VT_R8, 0, 2);
    void* data = nullptr;
    ASSERT_EQ(SafeArrayAccessData(array, &data), S_OK);
    EXPECT_EQ(array->cLocks, 1u);
    // A refused destroy must leave the array intact, since the calls below still use it.
    EXPECT_EQ(SafeArrayDestroy(array), DISP_E_ARRAYISLOCKED);
    EXPECT_EQ(SafeArrayUnaccessData(array), S_OK);
    // The single lock is already gone, so a second release has nothing to undo and must not wrap
    // the count below zero.
    EXPECT_EQ(SafeArrayUnaccessData(array), E_UNEXPECTED);
    EXPECT_EQ(SafeArrayDestroy(array), S_OK);
}

// A control may hand over an array whose record lies about its contents.
TEST_F(SafeArrayTest, DataAccessRefusesArraysItDidNotMakeOrThatClaimTooMuch)
{
    SAFEARRAY* array = SafeArrayCreateVector(VT_UI1, 0, 4);
    void* data = nullptr;

    // The copy has the same field values and data pointer as the real array, yet access must fail
    // and leave data null.
    SAFEARRAY forged = *array;
    EXPECT_EQ(SafeArrayAccessData(&forged, &data), E_INVALIDARG);
    EXPECT_EQ(data, nullptr);

    // Five one-byte elements would reach past the four that were allocated. The true count is put
    // back before the next case.
    array->rgsabound[0].cElements = 5;
    EXPECT_EQ(SafeArrayAccessData(array, &data), E_INVALIDARG);
    array->rgsabound[0].cElements = 4;

    // Four elements of two bytes claim 8 bytes where 4 exist.
    array->cbElements = 2;
    EXPECT_EQ(SafeArrayAccessData(array, &data), E_INVALIDARG);
    array->cbElements = 1;

    // A refused access must not leave a lock behind, or the destroy below would fail.
    EXPECT_EQ(array->cLocks, 0u);
    EXPECT_EQ(SafeArrayDestroy(array), S_OK);
}

TEST_F(SafeArrayTest, RefusesUnknownElementTypesAndHugeSizes)
{
    // 0x10000 * 0x10000 is 2^32 elements, which wraps to 0 in 32-bit arithmetic, so an unchecked
    // product would look tiny.
    const SAFEARRAYBOUND huge[] = {{0x10000u, 0}, {0x10000u, 0}};
    EXPECT_EQ(SafeArrayCreate(VT_R8, 2, huge), nullptr);
    EXPECT_EQ(SafeArrayCreateVector(VT_NULL, 0, 1), nullptr);
    EXPECT_EQ(SafeArrayCreate(VT_I4, 0, huge), nullptr);
}

TEST_F(SafeArrayTest, OwnsCopiesOfStringsAndVariants)
{
    SAFEARRAY* strings = SafeArrayCreateVector(VT_BSTR, 0, 2);
    BSTR text = QStringToBSTR(QStringLiteral("axis"));
    const LONG first[] = {0};
    // A BSTR is passed as the string itself, while the VARIANT below is passed by address.
    ASSERT_EQ(SafeArrayPutElement(strings, first, text), S_OK);
    SysFreeString(text);  // the array keeps its own copy
    BSTR out = nullptr;
    // Fetching yields another copy that belongs to the caller, hence the SysFreeString below.
    ASSERT_EQ(SafeArrayGetElement(strings, first, &out), S_OK);
    EXPECT_EQ(BSTRToQString(out), QStringLiteral("axis"));
    SysFreeString(out);

    SAFEARRAY* variants = SafeArrayCreateVector(VT_VARIANT, 0, 1);
    OwnedVariant element = makeString(QStringLiteral("label"));
    ASSERT_EQ(SafeArrayPutElement(variants, first, &element.get()), S_OK);

    SAFEARRAY* copy = nullptr;
    ASSERT_EQ(SafeArrayCopy(variants, &copy), S_OK);
    OwnedVariant copied;
    ASSERT_EQ(SafeArrayGetElement(copy, first, &copied.get()), S_OK);
    EXPECT_EQ(copied->vt, VT_BSTR);
    EXPECT_EQ(BSTRToQString(copied->bstrVal), QStringLiteral("label"));

    // Destroying frees every string the arrays own; the fixture checks none is left.
    EXPECT_EQ(SafeArrayDestroy(strings), S_OK);
    EXPECT_EQ(SafeArrayDestroy(variants), S_OK);
    EXPECT_EQ(SafeArrayDestroy(copy), S_OK);
}

}  // namespace
}  // namespace didevod::test
