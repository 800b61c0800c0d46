/*
 * Checks who owns what when variants are cleared, copied and read through references. Clearing
 * frees a string or array and releases an interface, but leaves alone what a VT_BYREF variant
 * points to. Copying duplicates strings and arrays and adds a reference to interfaces, so source
 * and copy can be cleared independently. A bare VARIANT in these tests is cleaned up by hand,
 * while OwnedVariant frees its content when it goes out of scope.
 */
#include "tests/win32/com_test_support.h"

#include "win32/bstr.h"
#include "win32/com_object.h"
#include "win32/safe_array.h"
#include "win32/value_conversions.h"
#include "win32/variant.h"

namespace didevod::test {
namespace {

// A plain object that tells how many references it holds.
class CountedObject final : public ComObject<IUnknown> {
public:
    HRESULT QueryInterface(const IID& iid, void** object) override
    {
        return iid == IID_IUnknown ? answerFace(static_cast<IUnknown*>(this), object) : noFace(object);
    }
    // Release returns the count that remains, so taking and dropping one reference reads the count
    // without changing it.
    ULONG references()
    {
        AddRef();
        return Release();
    }
};

using VariantTest = ComLayerTest;

TEST_F(VariantTest, ClearFreesWhatTheVariantOwns)
{
    VARIANT text;
    text.vt = VT_BSTR;
    text.bstrVal = QStringToBSTR(QStringLiteral("owned"));
    EXPECT_EQ(VariantClear(&text), S_OK);
    EXPECT_EQ(text.vt, VT_EMPTY);

    VARIANT array;
    array.vt = VT_ARRAY | VT_I4;
    array.parray = SafeArrayCreateVector(VT_I4, 0, 3);
    EXPECT_EQ(VariantClear(&array), S_OK);

    auto* object = new CountedObject;
    // The second reference is the one given to held. VariantClear drops it, which leaves the
    // creator's own for the check and the final Release.
    object->AddRef();
    VARIANT held;
    held.vt = VT_UNKNOWN;
    held.punkVal = object;
    EXPECT_EQ(VariantClear(&held), S_OK);
    EXPECT_EQ(object->references(), 1u);
    object->Release();
}

TEST_F(VariantTest, ClearLeavesWhatAReferencePointsTo)
{
    BSTR text = QStringToBSTR(QStringLiteral("kept"));
    VARIANT reference;
    reference.vt = VT_BYREF | VT_BSTR;
    reference.pbstrVal = &text;
    EXPECT_EQ(VariantClear(&reference), S_OK);
    EXPECT_EQ(BSTRToQString(text), QStringLiteral("kept"));
    SysFreeString(text);
}

TEST_F(VariantTest, ClearRefusesUnknownTypes)
{
    // VT_VARIANT makes sense only behind VT_BYREF or as an array element, and an array needs an
    // element type. The payload is set to zero, so the refusal rests on the type alone.
    for (VARTYPE vt : {VARTYPE(14), VARTYPE(VT_VARIANT), VARTYPE(VT_ARRAY | VT_EMPTY), VARTYPE(0x8000 | VT_I4)}) {
        VARIANT value;
        value.vt = vt;
        value.lVal = 0;
        EXPECT_EQ(VariantClear(&value), DISP_E_BADVARTYPE) << vt;
    }
}

TEST_F(VariantTest, CopyDuplicatesStringsAndArraysAndReferencesInterfaces)
{
    OwnedVariant text = makeString(QStringLiteral("copy me"));
    OwnedVariant copy;
    ASSERT_EQ(VariantCopy(&copy.get(), &text.get()), S_OK);
    EXPECT_NE(copy->bstrVal, text->bstrVal);
    EXPECT_EQ(BSTRToQString(copy->bstrVal), QStringLiteral("copy me"));

    OwnedVariant array;
    array->vt = VT_ARRAY | VT_R8;
    array->parray = SafeArrayCreateVector(VT_R8, 1, 2);
    ASSERT_EQ(VariantCopy(&copy.get(), &array.get()), S_OK);  // the earlier copy is freed first
    EXPECT_NE(copy->parray, array->parray);
    // The vector was created with lower bound 1, and the copy has to keep it so that the same
    // indexes reach the same elements.
    LONG lower = 0;
    SafeArrayGetLBound(copy->parray, 1, &lower);
    EXPECT_EQ(lower, 1);

    auto* object = new CountedObject;
    OwnedVariant held;
    held->vt = VT_UNKNOWN;
    held->punkVal = object;  // takes the creator's reference
    ASSERT_EQ(VariantCopy(&copy.get(), &held.get()), S_OK);
    // One reference belongs to held and one was added by the copy; each variant releases its own
    // at the end of the scope.
    EXPECT_EQ(object->references(), 2u);
}

TEST_F(VariantTest, CopyIndReadsThroughReferences)
{
    LONG number = 42;
    VARIANT reference;
    reference.vt = VT_BYREF | VT_I4;
    reference.plVal = &number;
    OwnedVariant copy;
    ASSERT_EQ(VariantCopyInd(&copy.get(), &reference), S_OK);
    EXPECT_EQ(copy->vt, VT_I4);
    EXPECT_EQ(copy->lVal, 42);

    OwnedVariant inner = makeString(QStringLiteral("inside"));
    reference.vt = VT_BYREF | VT_VARIANT;
    reference.pvarVal = &inner.get();
    // The result has the type of the inner variant, VT_BSTR, with a string of its own, so nothing
    // in the copy depends on inner.
    ASSERT_EQ(VariantCopyInd(&copy.get(), &reference), S_OK);
    EXPECT_EQ(copy->vt, VT_BSTR);
    EXPECT_NE(copy->bstrVal, inner->bstrVal);

    // A null pointer behind the reference is reported as an error and not read.
    reference.vt = VT_BYREF | VT_I4;
    reference.plVal = nullptr;
    EXPECT_EQ(VariantCopyInd(&copy.get(), &reference), E_INVALIDARG);
}

TEST_F(VariantTest, DereferenceRefusesNullAndNestedReferences)
{
    VARIANT view;
    VARIANT reference;
    reference.vt = VT_BYREF | VT_R8;
    reference.pdblVal = nullptr;
    EXPECT_FALSE(dereferenceVariant(reference, &view));

    // A reference to a variant is followed once. Here that variant is itself a reference, so the
    // call fails even though number could be reached.
    LONG number = 7;
    VARIANT inner;
    inner.vt = VT_BYREF | VT_I4;
    inner.plVal = &number;
    reference.vt = VT_BYREF | VT_VARIANT;
    reference.pvarVal = &inner;
    EXPECT_FALSE(dereferenceVariant(reference, &view));
}

}  // namespace
}  // namespace didevod::test
