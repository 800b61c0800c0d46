#include "tests/win32/com_test_support.h"
#include "tests/win32/stand_in_type_library.h"

#include "win32/call_arguments.h"
#include "win32/type_info_names.h"

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QPixmap>

#include <deque>

namespace didevod::test {
namespace {

const CLSID libraryClass{0x1C2B3A49, 0x5D6E, 0x4F70, 0x81, 0x92, 0xA3, 0xB4, 0xC5, 0xD6, 0xE7, 0xF8};

// Type descriptions for a table, each pointing into storage the maker keeps.
class Types {
public:
    // The library is kept as a bare pointer without adding a reference, so its owner has to
    // outlive this object. The tests pass the fixture's library_, which is released only in
    // TearDown.
    explicit Types(ITypeLib* library) : library_(library) {}

    TYPEDESC plain(VARTYPE vt) const
    {
        TYPEDESC type{};
        type.vt = vt;
        return type;
    }
    TYPEDESC pointerTo(const TYPEDESC& pointee) { return wrapping(VT_PTR, pointee); }
    TYPEDESC arrayOf(const TYPEDESC& element) { return wrapping(VT_SAFEARRAY, element); }
    // The name is turned into a reference handle here, through the library; what the handle stands
    // for is worked out later, when nameOf passes info_ along with the description.
    TYPEDESC named(const QString& name) const
    {
        TYPEDESC type{};
        type.vt = VT_USERDEFINED;
        type.hreftype = referenceTo(library_, name);
        return type;
    }
    // The dimension count is passed apart from the bounds so that the two can disagree: 3
    // dimensions with the single bound {3, 0} make a description whose other bounds are missing.
    TYPEDESC fixedArray(const TYPEDESC& element, USHORT dimensions, std::vector<SAFEARRAYBOUND> bounds)
    {
        arrays_.push_back({element, dimensions, std::move(bounds)});
        TYPEDESC type{};
        type.vt = VT_CARRAY;
        type.lpadesc = &arrays_.back();
        return type;
    }

private:
    // Copies the inner description into kept_ and points at the copy, so callers can pass
    // temporaries. Nested calls build from the inside out: pointerTo(arrayOf(plain(VT_VARIANT)))
    // stores the variant first, then the array pointing to it, and returns the pointer to that
    // array.
    TYPEDESC wrapping(VARTYPE vt, const TYPEDESC& inner)
    {
        kept_.push_back(inner);
        TYPEDESC type{};
        type.vt = vt;
        type.lptdesc = &kept_.back();
        return type;
    }

    ITypeLib* library_;
    // Both stores are deques because push_back on a deque leaves existing elements where they are.
    // Descriptions already handed out hold addresses of these elements, and a growing vector would
    // leave them dangling.
    std::deque<TYPEDESC> kept_;
    std::deque<ARRAYDESC> arrays_;
};

class TypeInfoNamesTest : public ComLayerTest {
protected:
    void SetUp() override
    {
        ComLayerTest::SetUp();
        StandInLibraryExtras extras;
        // LineStyle is named here and again in the default argument of nameOf; the two have to
        // match for the enumeration rows to give its name.
        extras.enums = {{QStringLiteral("LineStyle"), {{QStringLiteral("Solid"), 1}}}};
        library_ = makeStandInTypeLibrary(libraryClass, {}, extras);
        info_ = typeInfoOf(library_.get(), IID_RecordingDispatch);
    }
    void TearDown() override
    {
        // The type info goes before the library it came from, and both go before the base class
        // ends its own set-up, the reverse of the order in SetUp.
        info_.reset();
        library_.reset();
        ComLayerTest::TearDown();
    }

    QByteArray nameOf(const TYPEDESC& type, const EnumNames& enums = {"LineStyle"}) const
    {
        return typeNameFor(type, info_.get(), enums);
    }

    ComPtr<ITypeLib> library_;
    ComPtr<ITypeInfo> info_;
};

TEST_F(TypeInfoNamesTest, BaseTypesTakeTheirQtNames)
{
    // Several types share a name: the unsigned ones of up to 32 bits all give uint. VT_BYREF is a
    // flag on top of the base type and adds an ampersand, so VT_I4 | VT_BYREF gives int&. The rows
    // with an empty string, 64-bit integers among them, have no name at all.
    const std::pair<VARTYPE, const char*> table[] = {
        {VT_I2, "short"},        {VT_I4, "int"},         {VT_INT, "int"},       {VT_R4, "float"},
        {VT_R8, "double"},       {VT_CY, "qlonglong"},   {VT_DATE, "QDateTime"}, {VT_BSTR, "QString"},
        {VT_DISPATCH, "IDispatch*"}, {VT_BOOL, "bool"},  {VT_VARIANT, "QVariant"}, {VT_UNKNOWN, "IUnknown*"},
        {VT_I1, "char"},         {VT_UI1, "uint"},       {VT_UI2, "uint"},      {VT_UI4, "uint"},
        {VT_UINT, "uint"},       {VT_VOID, "void"},      {VT_HRESULT, "HRESULT"}, {VT_ERROR, ""},
        {VT_DECIMAL, ""},        {VT_I8, ""},            {VT_UI8, ""},          {VARTYPE(VT_I4 | VT_BYREF), "int&"},
    };
    Types types(library_.get());
    for (const auto& [vt, expected] : table)
        EXPECT_EQ(nameOf(types.plain(vt)), QByteArray(expected)) << "VARTYPE " << vt;
}

TEST_F(TypeInfoNamesTest, ArraysPointersAndUserTypesFollowTheirRules)
{
    // Declared before the table because its entries point into this object; it is then also
    // destroyed after them.
    Types types(library_.get());
    struct Case {
        const char* what;
        TYPEDESC type;
        const char* expected;
    };
    // A pointer turns a plain value into a reference, but an interface keeps its star, so a
    // pointer to VT_DISPATCH gives IDispatch**. Fonts and pictures are objects already reached by
    // pointer: one pointer to IFontDisp is still QFont, and only the second gives QFont&. Bounds
    // are pairs of count and lower bound, so {3, 0} and {4, 0} give double[3][4]. Aliases are
    // followed to their target, Length to double, and aliases that only lead to each other end in
    // an empty name.
    const Case table[] = {
        {"array of bytes", types.arrayOf(types.plain(VT_UI1)), "QByteArray"},
        {"array of strings", types.arrayOf(types.plain(VT_BSTR)), "QStringList"},
        {"array of variants", types.arrayOf(types.plain(VT_VARIANT)), "QVariantList"},
        {"array of ints", types.arrayOf(types.plain(VT_I4)), "QList<int>"},
        {"array of nameless", types.arrayOf(types.plain(VT_I8)), ""},
        {"fixed array", types.fixedArray(types.plain(VT_R8), 2, {{3, 0}, {4, 0}}), "double[3][4]"},
        {"fixed array with missing bounds", types.fixedArray(types.plain(VT_R8), 3, {{3, 0}}), ""},
        {"pointer to int", types.pointerTo(types.plain(VT_I4)), "int&"},
        {"pointer to string", types.pointerTo(types.plain(VT_BSTR)), "QString&"},
        {"pointer to date", types.pointerTo(types.plain(VT_DATE)), "QDateTime&"},
        {"pointer to variant", types.pointerTo(types.plain(VT_VARIANT)), "const QVariant&"},
        {"pointer to variant array", types.pointerTo(types.arrayOf(types.plain(VT_VARIANT))), "QVariantList&"},
        {"pointer to dispatch", types.pointerTo(types.plain(VT_DISPATCH)), "IDispatch**"},
        {"pointer to nameless", types.pointerTo(types.plain(VT_I8)), ""},
        {"pointer to colour", types.pointerTo(types.named("OLE_COLOR")), "QColor&"},
        {"pointer to font", types.pointerTo(types.named("IFontDisp")), "QFont"},
        {"pointer to pointer to font", types.pointerTo(types.pointerTo(types.named("IFontDisp"))), "QFont&"},
        {"pointer to pointer to picture", types.pointerTo(types.pointerTo(types.named("Picture"))), "QPixmap&"},
        {"pointer to enumeration", types.pointerTo(types.named("LineStyle")), "LineStyle&"},
        {"pointer to interface", types.pointerTo(types.named("IRecordingBase")), "IDispatch*"},
        {"pointer to record", types.pointerTo(types.named("QRect")), "QRect*"},
        {"OLE_COLOR", types.named("OLE_COLOR"), "QColor"},
        {"VB_OLE_COLOR", types.named("VB_OLE_COLOR"), "QColor"},
        {"Picture", types.named("Picture"), "QPixmap"},
        {"enumeration", types.named("LineStyle"), "LineStyle"},
        {"alias", types.named("Length"), "double"},
        {"dispatch interface", types.named("IRecordingBase"), "IDispatch"},
        {"class", types.named("RecordingControl"), "IDispatch"},
        {"record", types.named("QRect"), "QRect"},
        {"aliases naming each other", types.named("Loop1"), ""},
        {"unknown reference", types.named("NoSuchType"), ""},
    };
    for (const Case& entry : table)
        EXPECT_EQ(nameOf(entry.type), QByteArray(entry.expected)) << entry.what;
}

TEST_F(TypeInfoNamesTest, NestingIsFollowedSixteenDeep)
{
    // 15 pointers and the int they end in make 16 descriptions, which are still followed; 17
    // pointers make 18 and give no name. However many pointers are stacked, the int gets a single
    // ampersand.
    for (const auto& [depth, expected] : {std::pair(15, "int&"), std::pair(17, "")}) {
        Types types(library_.get());
        TYPEDESC type = types.plain(VT_I4);
        // Each round wraps the previous description, whose copy stays in types, so overwriting
        // type leaves the chain below it intact.
        for (int level = 0; level < depth; ++level)
            type = types.pointerTo(type);
        EXPECT_EQ(nameOf(type), QByteArray(expected)) << depth;
    }
}

TEST_F(TypeInfoNamesTest, ParametersAreSpelledAndPassedByTheirTypes)
{
    // Value classes become const references, while numbers, names already ending in an ampersand
    // and pointers stay as they are.
    const std::pair<const char*, const char*> spellings[] = {
        {"QString", "const QString&"},     {"QDateTime", "const QDateTime&"},   {"QVariant", "const QVariant&"},
        {"QColor", "const QColor&"},       {"QFont", "const QFont&"},           {"QPixmap", "const QPixmap&"},
        {"QVariantList", "const QVariantList&"}, {"QByteArray", "const QByteArray&"}, {"QStringList", "const QStringList&"},
        {"int", "int"},                    {"double&", "double&"},              {"IDispatch*", "IDispatch*"},
    };
    for (const auto& [name, spelled] : spellings)
        EXPECT_EQ(constRefTypeName(name), QByteArray(spelled)) << name;

    struct Case {
        const char* name;
        QMetaType type;
        int extra;
    };
    // The extra value records a narrow type that travels in a wider one: short and char go as int,
    // float as double, each with its own mark. A const or an ampersand does not change the meta
    // type. LineStyle becomes int because it is in the set of enumeration names passed below, and
    // HRESULT gives an invalid meta type.
    const Case passing[] = {
        {"int", QMetaType::fromType<int>(), ExtraNone},
        {"long", QMetaType::fromType<int>(), ExtraNone},
        {"short&", QMetaType::fromType<int>(), ExtraShort},
        {"char", QMetaType::fromType<int>(), ExtraChar},
        {"uint", QMetaType::fromType<uint>(), ExtraNone},
        {"qlonglong", QMetaType::fromType<qlonglong>(), ExtraNone},
        {"qulonglong", QMetaType::fromType<qulonglong>(), ExtraNone},
        {"bool", QMetaType::fromType<bool>(), ExtraNone},
        {"const QString&", QMetaType::fromType<QString>(), ExtraNone},
        {"double", QMetaType::fromType<double>(), ExtraNone},
        {"float", QMetaType::fromType<double>(), ExtraFloat},
        {"const QVariant&", QMetaType::fromType<QVariant>(), ExtraNone},
        {"const QColor&", QMetaType::fromType<QColor>(), ExtraNone},
        {"QDateTime&", QMetaType::fromType<QDateTime>(), ExtraNone},
        {"const QFont&", QMetaType::fromType<QFont>(), ExtraNone},
        {"const QPixmap&", QMetaType::fromType<QPixmap>(), ExtraNone},
        {"const QVariantList&", QMetaType::fromType<QVariantList>(), ExtraNone},
        {"const QByteArray&", QMetaType::fromType<QByteArray>(), ExtraNone},
        {"const QStringList&", QMetaType::fromType<QStringList>(), ExtraNone},
        {"LineStyle", QMetaType::fromType<int>(), ExtraNone},
        {"IDispatch*", QMetaType::fromType<IDispatch*>(), ExtraNone},
        {"HRESULT", QMetaType(), ExtraNone},
    };
    for (const Case& entry : passing) {
        const ParameterType passed = describeParameterType(entry.name, {"LineStyle"});
        EXPECT_EQ(passed.type, entry.type) << entry.name;
        EXPECT_EQ(passed.extra, entry.extra) << entry.name;
    }
}

// Signatures widen only whole type names.
TEST_F(TypeInfoNamesTest, PrototypesWidenNarrowNumbers)
{
    // The second row holds short, char and float only as the beginnings of longer names, and all
    // of it has to come back unchanged. In the first row char& becomes int&, so what follows the
    // name is kept.
    const std::pair<const char*, const char*> table[] = {
        {"Set(short,char&,float)", "Set(int,int&,double)"},
        {"shortcut(Shorten,charset*,floatValue)", "shortcut(Shorten,charset*,floatValue)"},
        {"Set(const QString&)", "Set(const QString&)"},
    };
    for (const auto& [prototype, widened] : table)
        EXPECT_EQ(widenedPrototype(prototype), QByteArray(widened));
}

}  // namespace
}  // namespace didevod::test
