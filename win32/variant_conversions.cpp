/*
 * Converts Qt values to variants and back by switching on the type held on either side. Going out,
 * a value is cast to the hinted type first; then one union member is filled, or a VectorBuilder
 * makes an array that the variant takes over. Coming in, the variant is reduced to a by-value
 * view, converted, and cast to the hint last. Lists recurse through the two public conversions,
 * item by item. The by-reference functions at the end both rely on storageSize, where 0 marks a
 * type they do not handle.
 */
#include "win32/variant_conversions.h"

#include "win32/bstr.h"
#include "win32/com_memory.h"
#include "win32/com_object.h"
#include "win32/com_type_names.h"
#include "win32/safe_array.h"
#include "win32/value_conversions.h"
#include "win32/variant.h"

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QPixmap>
#include <QStringList>

#include <cstring>

namespace {

// The data of a one-dimensional array of elementType, lent for as long as the
// access lives. Anything else about the array (more dimensions, another
// element type or size, bounds beyond its data) leaves it unreadable.
class VectorAccess {
public:
    // Each check must pass before the next call is made, and the data is requested last. An early
    // return leaves array_ null, so the destructor does not end an access that never began.
    VectorAccess(SAFEARRAY* array, VARTYPE elementType, ULONG elementSize)
    {
        VARTYPE held = VT_EMPTY;
        LONG lower = 0;
        LONG upper = 0;
        if (!array || SafeArrayGetDim(array) != 1 || FAILED(SafeArrayGetVartype(array, &held)) ||
            held != elementType || SafeArrayGetElemsize(array) != elementSize ||
            FAILED(SafeArrayGetLBound(array, 1, &lower)) || FAILED(SafeArrayGetUBound(array, 1, &upper)))
            return;
        // Counted in 64 bits because the span of two LONG bounds can exceed a LONG. Bounds 0 and 4
        // give 5 elements; an upper bound one below the lower gives 0, which is still a readable
        // array.
        const std::int64_t count = std::int64_t(upper) - lower + 1;
        if (count < 0 || FAILED(SafeArrayAccessData(array, &data_)))
            return;
        array_ = array;
        count_ = qsizetype(count);
    }
    // A copy would end the same access twice.
    VectorAccess(const VectorAccess&) = delete;
    VectorAccess& operator=(const VectorAccess&) = delete;
    ~VectorAccess()
    {
        if (array_)
            SafeArrayUnaccessData(array_);
    }

    bool readable() const { return array_ != nullptr; }
    template <class Element>
    const Element* elements() const
    {
        // The cast itself checks nothing. It relies on the constructor having matched the element
        // size and on the caller naming an Element of that size.
        return static_cast<const Element*>(data_);
    }
    qsizetype count() const { return count_; }

private:
    SAFEARRAY* array_ = nullptr;
    void* data_ = nullptr;
    qsizetype count_ = 0;
};

// A new one-dimensional array of count elements with lower bound 0, with its data lent to fill.
class VectorBuilder {
public:
    VectorBuilder(VARTYPE elementType, qsizetype count)
        : array_(SafeArrayCreateVector(elementType, 0, ULONG(count)))
    {
        // Without access the array is of no use, so it is destroyed here. Clearing array_ makes
        // made() false and keeps release() from ending an access that was not granted.
        if (array_ && FAILED(SafeArrayAccessData(array_, &data_))) {
            SafeArrayDestroy(array_);
            array_ = nullptr;
        }
    }
    VectorBuilder(const VectorBuilder&) = delete;
    VectorBuilder& operator=(const VectorBuilder&) = delete;
    // Destroys an array that was never handed over, as on an early return while filling. release()
    // ends the access first, since a locked array cannot be destroyed; after a hand-over it yields
    // null, so the variant's array is left alone.
    ~VectorBuilder() { SafeArrayDestroy(release()); }

    bool made() const { return array_ != nullptr; }
    template <class Element>
    Element* elements()
    {
        return static_cast<Element*>(data_);
    }
    // Ends the access and hands the array over.
    SAFEARRAY* release()
    {
        if (array_)
            SafeArrayUnaccessData(array_);
        data_ = nullptr;
        return std::exchange(array_, nullptr);
    }

private:
    SAFEARRAY* array_ = nullptr;
    void* data_ = nullptr;
};

// Ownership of the array moves into out here, so out must hold nothing that still needs freeing.
// The constant true lets callers end with this call.
bool storeArray(VARIANT& out, VARTYPE elementType, VectorBuilder& builder)
{
    out.vt = VT_ARRAY | elementType;
    out.parray = builder.release();
    return true;
}

// Items converted between two looks at a stop request.
constexpr qsizetype itemsBetweenLooks = qsizetype{1} << 16;

// A null pointer means the conversion cannot be stopped.
bool stopped(const std::atomic<bool>* stop)
{
    return stop && *stop;
}

// On a stop the builder destroys the partly filled array together with its items, and out is not
// touched.
bool listToVARIANT(const QVariantList& list, VARIANT& out, const std::atomic<bool>* stop)
{
    VectorBuilder builder(VT_VARIANT, list.size());
    if (!builder.made())
        return false;
    auto* cells = builder.elements<VARIANT>();
    for (qsizetype index = 0; index < list.size(); ++index) {
        // Looks at items 0, 65536, 131072 and so on. Because index 0 counts, even a short nested
        // list looks once before it converts anything.
        if (index % itemsBetweenLooks == 0 && stopped(stop))
            return false;
        // An item's own type name as its hint matters only for interfaces: it
        // keeps a dispatch interface one. A failed item stays empty.
        const QVariant& item = list[index];
        QVariantToVARIANT(item, cells[index], isInterfaceType(item.metaType()) ? item.typeName() : nullptr, stop);
    }
    // The final look is needed because a nested list that stopped only leaves its cell empty, its
    // false being ignored above. Without it a list with such holes could be delivered as complete.
    return !stopped(stop) && storeArray(out, VT_VARIANT, builder);
}

bool stringListToVARIANT(const QStringList& list, VARIANT& out)
{
    VectorBuilder builder(VT_BSTR, list.size());
    if (!builder.made())
        return false;
    auto* cells = builder.elements<BSTR>();
    // The strings belong to the array from here on and are freed with it.
    for (qsizetype index = 0; index < list.size(); ++index)
        cells[index] = QStringToBSTR(list[index]);
    return storeArray(out, VT_BSTR, builder);
}

bool bytesToVARIANT(const QByteArray& bytes, VARIANT& out)
{
    VectorBuilder builder(VT_UI1, bytes.size());
    if (!builder.made())
        return false;
    // Empty input skips the copy but still yields an array, one with no elements, rather than an
    // empty variant.
    if (!bytes.isEmpty())
        std::memcpy(builder.elements<BYTE>(), bytes.constData(), std::size_t(bytes.size()));
    return storeArray(out, VT_UI1, builder);
}

// An interface value as VT_DISPATCH when the hint asks for a dispatch
// interface (the object is asked for one) or it is one, else VT_UNKNOWN.
bool interfaceToVARIANT(const QVariant& value, VARIANT& out, const char* typeName)
{
    const bool isDispatch = value.metaType() == QMetaType::fromType<IDispatch*>();
    IUnknown* object = isDispatch ? value.value<IDispatch*>() : value.value<IUnknown*>();
    // An IUnknown pointer cannot simply be relabelled as a dispatch one, so the object is queried.
    // A null object passes as a null VT_DISPATCH; a real object without that interface fails the
    // conversion.
    if (hintedValueType(typeName) == QMetaType::fromType<IDispatch*>() && !isDispatch) {
        auto dispatch = queryFace<IDispatch>(object, IID_IDispatch);
        if (object && !dispatch)
            return false;
        out.vt = VT_DISPATCH;
        out.pdispVal = dispatch.detach();
        return true;
    }
    // The QVariant carries a bare pointer, while the variant owns a reference that clearing it
    // will release, so one is added here.
    if (object)
        object->AddRef();
    // A dispatch pointer keeps its type unless the hint explicitly asks for IUnknown.
    if (isDispatch && hintedValueType(typeName) != QMetaType::fromType<IUnknown*>()) {
        out.vt = VT_DISPATCH;
        out.pdispVal = value.value<IDispatch*>();
    } else {
        out.vt = VT_UNKNOWN;
        out.punkVal = object;
    }
    return true;
}

// The dispatch face of a new font or picture object.
bool dispatchFaceToVARIANT(IUnknown* object, VARIANT& out)
{
    ComPtr<IUnknown> owner(object);
    auto dispatch = queryFace<IDispatch>(owner.get(), IID_IDispatch);
    if (!dispatch)
        return false;
    out.vt = VT_DISPATCH;
    out.pdispVal = dispatch.detach();
    return true;
}

// Brings the three date and time types to one form. A lone time of 06:00 becomes 1899-12-30 06:00,
// which as a DATE is 0.25.
QDateTime asDateTime(const QVariant& value)
{
    switch (value.metaType().id()) {
    case QMetaType::QDate:
        return value.toDate().startOfDay();
    case QMetaType::QTime:
        return QDateTime(QDate(1899, 12, 30), value.toTime());  // a time of day alone is day 0
    default:
        return value.toDateTime();
    }
}

// The elements of a one-dimensional array, each converted; an empty list for
// an array that is not one.
template <class List, class Element, class Convert>
QVariant listFromVector(SAFEARRAY* array, VARTYPE elementType, Convert convert)
{
    // The size of Element goes into the check, so the typed indexing below steps exactly as the
    // array's own elements lie.
    VectorAccess access(array, elementType, sizeof(Element));
    List list;
    if (!access.readable())
        return list;
    list.reserve(access.count());
    for (qsizetype index = 0; index < access.count(); ++index)
        list.append(convert(access.elements<Element>()[index]));
    return list;
}

QVariant bytesFromVARIANT(SAFEARRAY* array)
{
    VectorAccess access(array, VT_UI1, 1);
    if (!access.readable())
        return QByteArray();
    // This constructor copies the bytes, which it must, as the access ends on return.
    return QByteArray(access.elements<char>(), access.count());
}

// With a font or picture hint, an object lacking that interface gives a default QFont or QPixmap,
// not an invalid value. Otherwise the result holds the bare pointer without a reference, so it is
// usable only while something else keeps the object alive.
QVariant dispatchFromVARIANT(IDispatch* object, const QMetaType& hinted)
{
    if (hinted == QMetaType::fromType<QFont>()) {
        auto font = queryFace<IFont>(object, IID_IFont);
        return font ? IFontToQFont(font.get()) : QFont();
    }
    if (hinted == QMetaType::fromType<QPixmap>()) {
        auto picture = queryFace<IPicture>(object, IID_IPicture);
        return picture ? IPictureToQPixmap(picture.get()) : QPixmap();
    }
    return QVariant::fromValue(object);
}

// The value arrives widened to 64 bits so that both signs fit: a VT_UI4 of 4294967295 comes back
// as that uint, where an int would read -1.
QVariant integerFromVARIANT(qint64 value, bool isUnsigned, const QMetaType& hinted)
{
    if (hinted == QMetaType::fromType<QColor>())
        return OLEColorToQColor(OLE_COLOR(value));
    return isUnsigned ? QVariant(uint(value)) : QVariant(int(value));
}

// Expects a type code without VT_BYREF; a flagged code matches no case and gives an invalid
// QVariant.
QVariant byValueToQVariant(const VARIANT& value, const QMetaType& hinted)
{
    switch (value.vt) {
    case VT_I1: return int(value.cVal);
    case VT_UI1: return int(value.bVal);
    case VT_I2: return int(value.iVal);
    case VT_UI2: return int(value.uiVal);
    case VT_INT: return int(value.intVal);
    case VT_I4: return integerFromVARIANT(value.lVal, false, hinted);
    case VT_UI4: return integerFromVARIANT(value.ulVal, true, hinted);
    case VT_UINT: return uint(value.uintVal);
    case VT_R4: return double(value.fltVal);
    case VT_R8: return value.dblVal;
    // The raw 64 bits are passed on without the currency scale of 10000, so an amount of 1.5
    // arrives as 15000. This mirrors how 64-bit integers are stored on the way out.
    case VT_CY: return qlonglong(value.cyVal.int64);
    case VT_DATE: return DATEToQDateTime(value.date);
    case VT_BSTR: return BSTRToQString(value.bstrVal);
    // Tests for nonzero rather than for VARIANT_TRUE, so a 1 counts as true too.
    case VT_BOOL: return value.boolVal != 0;
    case VT_DISPATCH: return dispatchFromVARIANT(value.pdispVal, hinted);
    case VT_UNKNOWN: return QVariant::fromValue(value.punkVal);
    case VT_ARRAY | VT_BSTR:
        return listFromVector<QStringList, BSTR>(value.parray, VT_BSTR, [](BSTR text) { return BSTRToQString(text); });
    case VT_ARRAY | VT_VARIANT:
        return listFromVector<QVariantList, VARIANT>(value.parray, VT_VARIANT,
                                                     [](const VARIANT& item) { return VARIANTToQVariant(item); });
    case VT_ARRAY | VT_UI1: return bytesFromVARIANT(value.parray);
    default: return QVariant();
    }
}

// Casts a converted value to the hinted type when it can.
QVariant castToHint(const QVariant& value, const QMetaType& hinted)
{
    // No hint, nothing to cast, or the right type already: the value passes through unchanged.
    if (!hinted.isValid() || !value.isValid() || value.metaType() == hinted)
        return value;
    // Done by hand so that it is all or nothing: a list of 1 and "a" becomes "1", "a", while a
    // single item with no string form returns the original list.
    if (hinted == QMetaType::fromType<QStringList>() && value.metaType() == QMetaType::fromType<QVariantList>()) {
        QStringList strings;
        for (const QVariant& item : value.toList()) {
            if (!item.canConvert<QString>())
                return value;
            strings.append(item.toString());
        }
        return strings;
    }
    // convert alters the variant even when it fails, so it works on a copy and the original is
    // returned on failure.
    QVariant cast = value;
    return cast.convert(hinted) ? cast : value;
}

// Bytes a by-reference variant's storage needs for one value. An array counts as its pointer
// alone, whatever its elements.
std::size_t storageSize(VARTYPE vt)
{
    if (vt & VT_ARRAY)
        return sizeof(SAFEARRAY*);
    switch (vt) {
    case VT_I1:
    case VT_UI1: return 1;
    case VT_I2:
    case VT_UI2:
    case VT_BOOL: return sizeof(SHORT);
    case VT_I4:
    case VT_UI4:
    case VT_INT:
    case VT_UINT:
    case VT_ERROR: return sizeof(LONG);
    case VT_R4: return sizeof(float);
    case VT_R8: return sizeof(double);
    case VT_CY: return sizeof(CY);
    case VT_DATE: return sizeof(DATE);
    case VT_BSTR: return sizeof(BSTR);
    case VT_DISPATCH: return sizeof(IDispatch*);
    case VT_UNKNOWN: return sizeof(IUnknown*);
    case VT_VARIANT: return sizeof(VARIANT);
    default: return 0;
    }
}

}  // namespace

bool QVariantToVARIANT(const QVariant& value, VARIANT& out, const char* typeName, const std::atomic<bool>* stop)
{
    // Must come first: the failure paths below return without writing to out and count on it being
    // empty.
    VariantInit(&out);
    // Interfaces bypass castToHint because changing their type may take a query on the object,
    // which interfaceToVARIANT does with the hint itself.
    if (isInterfaceType(value.metaType()))
        return interfaceToVARIANT(value, out, typeName);
    const QVariant copy = castToHint(value, hintedValueType(typeName));
    // The switch goes by the type after the cast, so an int 5 whose hint resolves to QString
    // leaves as the string "5".
    switch (copy.metaType().id()) {
    case QMetaType::QVariantList:
        return listToVARIANT(copy.toList(), out, stop);
    case QMetaType::QString:
        out.vt = VT_BSTR;
        out.bstrVal = QStringToBSTR(copy.toString());
        return true;
    case QMetaType::QStringList:
        return stringListToVARIANT(copy.toStringList(), out);
    case QMetaType::QFont:
        return dispatchFaceToVARIANT(QFontToIFont(copy.value<QFont>()), out);
    case QMetaType::QPixmap:
        return dispatchFaceToVARIANT(QPixmapToIPicture(copy.value<QPixmap>()), out);
    case QMetaType::QColor:
        out.vt = VT_I4;
        out.lVal = LONG(QColorToOLEColor(copy.value<QColor>()));
        return true;
    case QMetaType::Int:
        out.vt = VT_I4;
        out.lVal = copy.toInt();
        return true;
    case QMetaType::UInt:
        out.vt = VT_UI4;
        out.ulVal = copy.toUInt();
        return true;
    case QMetaType::Bool:
        out.vt = VT_BOOL;
        out.boolVal = copy.toBool() ? VARIANT_TRUE : VARIANT_FALSE;
        return true;
    case QMetaType::Double:
        out.vt = VT_R8;
        out.dblVal = copy.toDouble();
        return true;
    case QMetaType::QDate:
    case QMetaType::QTime:
    case QMetaType::QDateTime:
        out.vt = VT_DATE;
        out.date = QDateTimeToDATE(asDateTime(copy));
        return true;
    case QMetaType::QByteArray:
        return bytesToVARIANT(copy.toByteArray(), out);
    case QMetaType::LongLong:
    // Signed and unsigned share VT_CY, so the way back yields a signed qlonglong for both.
    case QMetaType::ULongLong:
        out.vt = VT_CY;
        out.cyVal.int64 = copy.toLongLong();
        return true;
    default:
        return false;
    }
}

QVariant VARIANTToQVariant(const VARIANT& value, const char* typeName)
{
    // The view borrows from value, so it must not be cleared here.
    VARIANT view;
    if (!dereferenceVariant(value, &view))
        return QVariant();
    // The hint is used twice: during conversion for colours, fonts and pictures, which a plain
    // cast would not produce, and then for the final cast. A VT_I4 of 255 hinted as QColor becomes
    // red in the first step and passes the second untouched.
    const QMetaType hinted = hintedValueType(typeName);
    return castToHint(byValueToQVariant(view, hinted), hinted);
}

bool forEachVariantElement(SAFEARRAY* array, const std::function<bool(const VARIANT&)>& visit)
{
    VectorAccess access(array, VT_VARIANT, sizeof(VARIANT));
    if (!access.readable())
        return false;
    const VARIANT* elements = access.elements<VARIANT>();
    // A visit that answers false ends the loop, but the result is still true; an empty array also
    // gives true, with no visit made.
    for (qsizetype index = 0; index < access.count(); ++index) {
        if (!visit(elements[index]))
            break;
    }
    return true;
}

void clearVARIANT(VARIANT& value)
{
    if (!(value.vt & VT_BYREF)) {
        VariantClear(&value);
        return;
    }
    const VARTYPE base = value.vt & ~VT_BYREF;
    if (value.byref && storageSize(base) > 0) {
        // What the storage holds is freed before the storage itself, as the pointer to it lies
        // inside. Release goes through ppunkVal for both interface types, since IDispatch derives
        // from IUnknown.
        if (base & VT_ARRAY)
            SafeArrayDestroy(*value.pparray);
        else if (base == VT_BSTR)
            SysFreeString(*value.pbstrVal);
        else if ((base == VT_DISPATCH || base == VT_UNKNOWN) && *value.ppunkVal)
            (*value.ppunkVal)->Release();
        else if (base == VT_VARIANT)
            VariantClear(value.pvarVal);
        // Pairs with the CoTaskMemAlloc in makeVariantByReference, so a reference to memory from
        // elsewhere, such as a local variable, must not be passed in.
        CoTaskMemFree(value.byref);
    }
    VariantInit(&value);
}

bool makeVariantByReference(VARIANT& value)
{
    const std::size_t size = storageSize(value.vt);
    // The flag needs its own test because storageSize answers for any code with VT_ARRAY,
    // by-reference ones included. This refusal leaves value as it was.
    if (size == 0 || (value.vt & VT_BYREF))
        return false;
    void* storage = CoTaskMemAlloc(size);
    if (!storage) {
        // Unlike the refusal above, a failed allocation empties value, so the caller has nothing
        // left to free.
        VariantClear(&value);
        return false;
    }
    // The value's bytes sit at the start of the union whatever its type.
    std::memcpy(storage, &value.cVal, size);
    // The bytes were moved, not duplicated: a string pointer now lives only in the storage.
    // Setting byref overwrites the same union, so the copy has to come before it.
    value.vt |= VT_BYREF;
    value.byref = storage;
    return true;
}
