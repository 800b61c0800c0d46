/*
 * Turns COM type descriptions into Qt type names by recursive descent, and reworks such names into
 * the forms that signatures and calls use. typeNameFor and userTypeName start the descent at depth
 * 0; typeNameAt picks a helper by variant type, and the helpers call back into it for the type
 * inside. An empty name means no mapping, and the helpers pass it up without adding a suffix to
 * it. The functions after userTypeName work on the text of a name alone.
 */
#include "win32/type_info_names.h"

#include "win32/bstr.h"
#include "win32/call_arguments.h"
#include "win32/com_object.h"
#include "win32/com_type_names.h"
#include "win32/type_info_records.h"
#include "win32/value_conversions.h"

#include <QRegularExpression>

#include <array>

namespace {

// Nesting followed through pointers, arrays, aliases and user-defined types.
constexpr int maxTypeDepth = 16;
// More dimensions than any real array has.
constexpr USHORT maxArrayDimensions = 32;

struct TypeSpelling {
    VARTYPE vt;
    const char* name;
};

// The names go through qtTypeName before use, so an entry may have an older spelling such as
// Q_LLONG. A type without a row, such as VT_ERROR, ends up with an empty name.
constexpr std::array<TypeSpelling, 20> baseNames{{
    {VT_I2, "short"},     {VT_I4, "int"},        {VT_INT, "int"},           {VT_R4, "float"},
    {VT_R8, "double"},    {VT_CY, "Q_LLONG"},    {VT_DATE, "QDateTime"},    {VT_BSTR, "QString"},
    {VT_DISPATCH, "IDispatch*"}, {VT_BOOL, "bool"}, {VT_VARIANT, "QVariant"}, {VT_UNKNOWN, "IUnknown*"},
    {VT_I1, "char"},      {VT_UI1, "uint"},      {VT_UI2, "uint"},          {VT_UI4, "uint"},
    {VT_UINT, "uint"},    {VT_VOID, "void"},     {VT_HRESULT, "HRESULT"},   {VT_EMPTY, ""},
}};

// Types a pointer to which is a reference to the value.
constexpr std::array<VARTYPE, 13> referencedScalars{VT_I2,  VT_I4,  VT_R4,  VT_R8,  VT_CY, VT_BSTR, VT_BOOL,
                                                    VT_I1,  VT_UI1, VT_UI2, VT_UI4, VT_INT, VT_UINT};

// Judges by variant type, not by name. VT_DATE is not in the table: a pointer to it gets its '&'
// in pointerName, through the name QDateTime.
bool isReferencedScalar(VARTYPE vt)
{
    return std::find(referencedScalars.cbegin(), referencedScalars.cend(), vt) != referencedScalars.cend();
}

QByteArray typeNameAt(const TYPEDESC& type, ITypeInfo* info, const EnumNames& enums, int depth);
QByteArray userTypeNameAt(HREFTYPE reference, ITypeInfo* info, const EnumNames& enums, int depth);

// Names a pointer from the name of what it points to. The checks run from the special to the
// general, and '*' is what remains for types such as interfaces: a user-defined IDispatch becomes
// "IDispatch*".
QByteArray pointerName(const TYPEDESC& pointee, ITypeInfo* info, const EnumNames& enums, int depth)
{
    const QByteArray name = typeNameAt(pointee, info, enums, depth);
    if (name.isEmpty())
        return name;
    const VARTYPE vt = pointee.vt & ~VT_BYREF;
    if (isReferencedScalar(vt))
        return name + '&';
    // A font or picture is already reached through an interface pointer, so the first pointer is
    // the value itself and only a second makes it a reference: IFontDisp* is "QFont", IFontDisp**
    // is "QFont&".
    if (name == "QFont" || name == "QPixmap")
        return vt == VT_PTR ? name + '&' : name;
    // The inner pointer has already added its mark, so a second level adds nothing: a pointer to a
    // pointer to VT_I4 stays "int&".
    if (vt == VT_PTR)
        return name;
    static const QSet<QByteArray> referencedValues{"QColor", "QDateTime", "QVariantList", "QByteArray", "QStringList"};
    if (referencedValues.contains(name) || enums.contains(name))
        return name + '&';
    if (name == "QVariant")
        return "const QVariant&";
    return name + '*';
}

QByteArray arrayName(const ARRAYDESC* array, ITypeInfo* info, const EnumNames& enums, int depth)
{
    // The dimension count comes from the control, so it is held against the fixed limit and
    // against the bounds present before the loop below indexes them.
    if (!array || array->cDims > maxArrayDimensions || array->cDims > array->rgbounds.size())
        return {};
    QByteArray name = typeNameAt(array->tdescElem, info, enums, depth);
    if (name.isEmpty())
        return name;
    // Dimensions are appended in stored order: an int array with bounds of 3 and 4 elements
    // becomes "int[3][4]".
    for (USHORT dimension = 0; dimension < array->cDims; ++dimension)
        name += '[' + QByteArray::number(array->rgbounds[dimension].cElements) + ']';
    return name;
}

QByteArray safeArrayName(const TYPEDESC* element, ITypeInfo* info, const EnumNames& enums, int depth)
{
    if (!element)
        return {};
    // Bytes and strings are recognised by variant type before the element is named; by name a byte
    // would be "uint" and no longer differ from the wider unsigned types.
    if (element->vt == VT_UI1)
        return "QByteArray";
    if (element->vt == VT_BSTR)
        return "QStringList";
    const QByteArray name = typeNameAt(*element, info, enums, depth);
    return name.isEmpty() ? name : qtTypeName("QValueList<" + name + ">");
}

QByteArray typeNameAt(const TYPEDESC& type, ITypeInfo* info, const EnumNames& enums, int depth)
{
    // Ends the descent for cyclic descriptions. An alias takes two levels, one here and one in
    // userTypeNameAt, so an alias of itself stops at depth 17 with an empty name.
    if (depth > maxTypeDepth)
        return {};
    QByteArray name;
    switch (type.vt & ~VT_BYREF) {
    case VT_PTR: name = type.lptdesc ? pointerName(*type.lptdesc, info, enums, depth + 1) : QByteArray(); break;
    case VT_SAFEARRAY: name = safeArrayName(type.lptdesc, info, enums, depth + 1); break;
    case VT_CARRAY: name = arrayName(type.lpadesc, info, enums, depth + 1); break;
    case VT_USERDEFINED: name = userTypeNameAt(type.hreftype, info, enums, depth + 1); break;
    default:
        for (const TypeSpelling& spelling : baseNames) {
            if (spelling.vt == (type.vt & ~VT_BYREF)) {
                name = qtTypeName(spelling.name);
                break;
            }
        }
        break;
    }
    if ((type.vt & VT_BYREF) && !name.isEmpty())
        name += '&';
    return name;
}

QByteArray documentationName(ITypeInfo* info)
{
    // GetDocumentation hands over a string that the caller owns, so it is freed here once its text
    // is copied.
    BSTR name = nullptr;
    if (FAILED(info->GetDocumentation(MEMBERID_NIL, &name, nullptr, nullptr, nullptr)))
        return {};
    const QByteArray text = BSTRToQString(name).toLatin1();
    SysFreeString(name);
    return text;
}

QByteArray userTypeNameAt(HREFTYPE reference, ITypeInfo* info, const EnumNames& enums, int depth)
{
    if (!info || depth > maxTypeDepth)
        return {};
    ComPtr<ITypeInfo> referenced;
    if (FAILED(info->GetRefTypeInfo(reference, referenced.put())) || !referenced)
        return {};
    const QByteArray name = documentationName(referenced.get());
    // Collected enumerations come first, so they keep their own name whatever kind of type stands
    // behind it.
    if (enums.contains(name))
        return name;
    // These names must be matched before the type kind is looked at: OLE_COLOR is an alias of an
    // integer, and following the alias would lose the colour.
    if (name == "OLE_COLOR" || name == "VB_OLE_COLOR")
        return "QColor";
    if (name == "IFontDisp" || name == "IFontDisp*" || name == "IFont" || name == "IFont*")
        return "QFont";
    if (name == "Picture" || name == "Picture*")
        return "QPixmap";
    const TypeAttributes attributes(referenced.get());
    // Without attributes the kind is unknown, so the documented name is used as it stands.
    if (!attributes)
        return name;
    switch (attributes->typekind) {
    // No '*' here: these types are normally reached through a VT_PTR, and pointerName adds it.
    case TKIND_DISPATCH:
    case TKIND_COCLASS: return "IDispatch";
    // The aliased type is resolved in the referenced description, not in info, because type
    // references inside it are only valid relative to the description that holds them.
    case TKIND_ALIAS: return typeNameAt(attributes->tdescAlias, referenced.get(), enums, depth + 1);
    default: return name;
    }
}

}  // namespace

QByteArray typeNameFor(const TYPEDESC& type, ITypeInfo* info, const EnumNames& enums)
{
    return typeNameAt(type, info, enums, 0);
}

QByteArray userTypeName(HREFTYPE reference, ITypeInfo* info, const EnumNames& enums)
{
    return userTypeNameAt(reference, info, enums, 0);
}

QByteArray constRefTypeName(const QByteArray& typeName)
{
    static const QSet<QByteArray> byConstReference{"QString",    "QDateTime",    "QVariant",   "QColor",
                                                   "QFont",      "QPixmap",      "QVariantList", "QByteArray",
                                                   "QStringList"};
    // Only an exact match is changed, so an output parameter such as "QString&" stays a
    // non-constant reference.
    return byConstReference.contains(typeName) ? "const " + typeName + '&' : typeName;
}

QByteArray widenedTypeName(const QByteArray& typeName)
{
    // The word boundaries keep longer names intact: "const short&" becomes "const int&", but
    // "ushort" is left alone.
    static const QRegularExpression narrowInteger(QStringLiteral("\\b(short|char)\\b"));
    static const QRegularExpression narrowReal(QStringLiteral("\\bfloat\\b"));
    QString text = QString::fromLatin1(typeName);
    text.replace(narrowInteger, QStringLiteral("int"));
    text.replace(narrowReal, QStringLiteral("double"));
    return text.toLatin1();
}

QByteArray widenedPrototype(const QByteArray& prototype)
{
    const qsizetype open = prototype.indexOf('(');
    if (open < 0)
        return prototype;
    // Only the part from the parenthesis on is widened, so a method's own name is not touched:
    // "short(short,float)" becomes "short(int,double)". Text without a parenthesis is returned
    // unchanged.
    return prototype.left(open) + widenedTypeName(prototype.mid(open));
}

ParameterType describeParameterType(const QByteArray& typeName, const EnumNames& enums)
{
    // Strips the decoration that constRefTypeName and pointerName add, so "const QString&" and
    // "QString&" both look up "QString". One '&' is removed; a '*' stays, as it is part of the
    // type.
    QByteArray name = typeName.trimmed();
    if (name.startsWith("const "))
        name = name.mid(6).trimmed();
    if (name.endsWith('&'))
        name.chop(1);
    if (name == "short")
        return {QMetaType::fromType<int>(), ExtraShort};
    if (name == "char")
        return {QMetaType::fromType<int>(), ExtraChar};
    if (name == "float")
        return {QMetaType::fromType<double>(), ExtraFloat};
    if (name == "long" || enums.contains(name))
        return {QMetaType::fromType<int>(), ExtraNone};
    // QMetaType::fromName finds only registered names, so the COM types have to be registered
    // before the lookup.
    registerComMetaTypes();
    return {QMetaType::fromName(qtTypeName(name)), ExtraNone};
}
