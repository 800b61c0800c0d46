/*
 * Moves values between the typed storage of a Qt call array and a control's VARIANTs. Outgoing
 * arguments pass through argumentToValue(), then are either wrapped by reference for a call or
 * written through a reference the control supplied. Incoming values are coerced to the parameter's
 * exact type and then put in place by store(), so the pointers in the call array stay the same.
 * CallFrame supplies such an array when there is none from Qt, and describeParameter() sets the
 * types and directions that steer all this.
 */
#include "win32/call_arguments.h"

#include "win32/bstr.h"
#include "win32/com_interfaces.h"
#include "win32/com_type_names.h"
#include "win32/safe_array.h"
#include "win32/variant.h"
#include "win32/variant_conversions.h"

namespace {

// "const QString&" is looked up as "QString" and "double&" as "double".
QByteArray valueTypeName(const CallParameter& parameter)
{
    QByteArray name = parameter.typeName.trimmed();
    if (name.startsWith("const "))
        name = name.mid(6);
    if (name.endsWith('&'))
        name.chop(1);
    return qtTypeName(name);
}

// By-reference storage for a value narrower than the VARIANT the conversions make.
void narrowForReference(VARIANT& value, int extra)
{
    // The integer casts keep the low bits: 70000 with ExtraShort becomes 4464.
    if (value.vt == VT_I4 && extra == ExtraShort) {
        value.vt = VT_I2;
        value.iVal = SHORT(value.lVal);
    } else if (value.vt == VT_I4 && extra == ExtraChar) {
        value.vt = VT_I1;
        value.cVal = std::int8_t(value.lVal);
    } else if (value.vt == VT_R8 && extra == ExtraFloat) {
        value.vt = VT_R4;
        value.fltVal = float(value.dblVal);
    }
}

int integerWidth(VARTYPE vt)
{
    // 0 marks a type that writeIntegerBack() doesn't handle, VT_UI4 for one; the caller then tries
    // writeSameTypeBack().
    switch (vt) {
    case VT_I1: return 1;
    case VT_I2: return 2;
    case VT_I4:
    case VT_INT: return 4;
    default: return 0;
    }
}

int extraWidth(int extra)
{
    return extra == ExtraChar ? 1 : extra == ExtraShort ? 2 : 4;
}

// Writes an int through a signed integer reference, no wider than the
// reference's storage nor than the parameter's COM type.
bool writeIntegerBack(LONG number, int extra, VARIANT& slot)
{
    // The smaller width wins, so neither side's storage is overrun. A VT_I4 slot with ExtraShort
    // gives min(4, 2) = 2: two bytes are written and the slot is retagged VT_I2, so that a reader
    // takes only those two.
    const VARTYPE slotType = slot.vt & ~VT_BYREF;
    const int slotWidth = integerWidth(slotType);
    if (slotWidth == 0)
        return false;
    switch (std::min(slotWidth, extraWidth(extra))) {
    case 1:
        *slot.pcVal = std::int8_t(number);
        slot.vt = VT_BYREF | VT_I1;
        break;
    case 2:
        *slot.piVal = SHORT(number);
        slot.vt = VT_BYREF | VT_I2;
        break;
    default:
        *slot.plVal = number;
        break;
    }
    return true;
}

// Writes a by-value VARIANT through a reference of the same type, freeing
// what the storage held. Takes over what value owns when it succeeds.
bool writeSameTypeBack(VARIANT& value, VARIANT& slot)
{
    const VARTYPE slotType = slot.vt & ~VT_BYREF;
    if (value.vt == VT_R8 && slotType == VT_R4) {
        *slot.pfltVal = float(value.dblVal);
        return true;
    }
    if (slotType != value.vt)
        return false;
    // Tested before the switch because an array's vt also carries its element type. The comparison
    // above has already made sure that both element types agree.
    if (value.vt & VT_ARRAY) {
        SafeArrayDestroy(*slot.pparray);
        *slot.pparray = value.parray;
        return true;
    }
    switch (value.vt) {
    case VT_BSTR:
        SysFreeString(*slot.pbstrVal);
        *slot.pbstrVal = value.bstrVal;
        return true;
    case VT_DISPATCH:
    case VT_UNKNOWN:
        if (*slot.ppunkVal)
            (*slot.ppunkVal)->Release();
        *slot.ppunkVal = value.punkVal;
        return true;
    case VT_BOOL: *slot.pboolVal = value.boolVal; return true;
    case VT_UI4: *slot.pulVal = value.ulVal; return true;
    case VT_R8: *slot.pdblVal = value.dblVal; return true;
    case VT_CY: *slot.pcyVal = value.cyVal; return true;
    case VT_DATE: *slot.pdate = value.date; return true;
    default: return false;
    }
}

bool coerce(QVariant& value, QMetaType type)
{
    if (value.metaType() == type)
        return true;
    // A failed convert() alters the variant, so it runs on a copy; the caller's warning can then
    // still name the original type.
    QVariant cast = value;
    if (!value.isValid() || !cast.convert(type))
        return false;
    value = cast;
    return true;
}

void store(const CallArgument& argument, const QVariant& value)
{
    // Replaces the value at the same address. The storage must already hold a live value of this
    // type, and value must have exactly this type, which coerce() establishes beforehand.
    const QMetaType type = argument.parameter->type;
    type.destruct(argument.data);
    type.construct(argument.data, value.constData());
}

const char* typeNameOf(const QVariant& value)
{
    return value.isValid() ? value.typeName() : "Invalid";
}

QVariant valueOf(const CallArgument& argument)
{
    const QMetaType type = argument.parameter->type;
    // Such a parameter's storage is itself a QVariant; return its content instead of a variant
    // wrapped in another.
    if (type == QMetaType::fromType<QVariant>())
        return *static_cast<const QVariant*>(argument.data);
    return QVariant(type, argument.data);
}

// The argument as a by-value VARIANT, or false (with the debug message) when it does not convert.
bool argumentToValue(const CallArgument& argument, VARIANT& out)
{
    const QByteArray hint = valueTypeName(*argument.parameter);
    if (QVariantToVARIANT(valueOf(argument), out, hint.constData()))
        return true;
    qDebug("QUObjectToVARIANT: Unhandled QUType %s!", argument.parameter->type.name());
    return false;
}

}  // namespace

CallParameter describeParameter(const QByteArray& name, const QByteArray& typeName)
{
    CallParameter parameter;
    parameter.name = name;
    parameter.typeName = typeName;
    // Registration has to precede the lookup by name. A name still unknown leaves type invalid,
    // and a CallFrame with that parameter is then incomplete.
    registerComMetaTypes();
    parameter.type = QMetaType::fromName(valueTypeName(parameter));
    const QByteArray trimmed = typeName.trimmed();
    if (trimmed.endsWith('&') && !trimmed.startsWith("const "))
        parameter.direction = ParameterInOut;
    return parameter;
}

bool callArgumentToVARIANT(const CallArgument& argument, VARIANT& out)
{
    if (!argumentToValue(argument, out))
        return false;
    if (!(argument.parameter->direction & ParameterOut))
        return true;
    // Narrowing comes first because the new storage is made for the type the VARIANT has at that
    // moment.
    narrowForReference(out, argument.parameter->extra);
    return makeVariantByReference(out);
}

bool writeCallArgumentBack(const CallArgument& argument, VARIANT& slot)
{
    if (!(slot.vt & VT_BYREF) || !slot.byref)
        return false;
    VARIANT value;
    if (!argumentToValue(argument, value))
        return false;
    if (slot.vt == (VT_BYREF | VT_VARIANT)) {
        // The slot's old content is freed and the new value moves in with all it owns, so value is
        // not cleared here.
        VariantClear(slot.pvarVal);
        *slot.pvarVal = value;
        return true;
    }
    // Integers go first: a VT_I4 value would fail the exact type match against a VT_I2 or VT_I1
    // slot. It owns nothing, so there is nothing to clear.
    if (value.vt == VT_I4 && writeIntegerBack(value.lVal, argument.parameter->extra, slot))
        return true;
    if (writeSameTypeBack(value, slot))
        return true;
    // Neither writer took the value over, so what it owns is still to be freed here.
    VariantClear(&value);
    return false;
}

bool VARIANTToCallArgument(const VARIANT& value, const CallArgument& argument)
{
    const QMetaType type = argument.parameter->type;
    if (type == QMetaType::fromType<QVariant>()) {
        *static_cast<QVariant*>(argument.data) = VARIANTToQVariant(value);
        return true;
    }
    const QByteArray hint = valueTypeName(*argument.parameter);
    QVariant converted = VARIANTToQVariant(value, hint.constData());
    // Done by hand because QVariant's own conversion from QString to QByteArray gives UTF-8, not
    // the local 8-bit encoding.
    if (type == QMetaType::fromType<QByteArray>() && converted.metaType() == QMetaType::fromType<QString>())
        converted = converted.toString().toLocal8Bit();
    if (!coerce(converted, type)) {
        qWarning("Can't coerce VARIANT type to requested type (%s to %s)", typeNameOf(converted), type.name());
        return false;
    }
    store(argument, converted);
    return true;
}

bool QVariantToCallArgument(const QVariant& value, const CallArgument& argument)
{
    const QMetaType type = argument.parameter->type;
    if (type == QMetaType::fromType<QVariant>()) {
        *static_cast<QVariant*>(argument.data) = value;
        return true;
    }
    QVariant converted = value;
    if (coerce(converted, type)) {
        store(argument, converted);
        return true;
    }
    // An item's name fails the conversion to int above and ends up here. keyToValue() reports
    // success through the flag, which tells an item whose value is -1 from an unknown name.
    const QMetaEnum& enumeration = argument.parameter->enumeration;
    if (enumeration.isValid() && value.metaType() == QMetaType::fromType<QString>() &&
        type == QMetaType::fromType<int>()) {
        const QString text = value.toString();
        bool isNumber = false;
        int number = text.toInt(&isNumber);
        if (!isNumber)
            number = enumeration.keyToValue(text.toLatin1().constData(), &isNumber);
        if (isNumber) {
            store(argument, number);
            return true;
        }
    }
    qWarning("Can't coerce QVariant to requested type (%s to %s)", typeNameOf(value), type.name());
    return false;
}

CallFrame::CallFrame(QMetaType returnType, const QList<CallParameter>& parameters) : parameters_(parameters)
{
    // Entry 0 is kept even without a return value, as a null pointer with an invalid type, so that
    // parameter n is at n + 1. For a void method taking an int and a QString there are three
    // entries, the first null.
    const bool hasReturn = returnType.isValid() && returnType != QMetaType::fromType<void>();
    types_.append(hasReturn ? returnType : QMetaType());
    values_.append(hasReturn ? returnType.create() : nullptr);
    complete_ = !hasReturn || values_.front();
    for (const CallParameter& parameter : parameters) {
        void* value = parameter.type.isValid() ? parameter.type.create() : nullptr;
        complete_ = complete_ && value;
        types_.append(parameter.type);
        values_.append(value);
    }
}

CallFrame::~CallFrame()
{
    // Null entries are a missing return value or a type that could not be made. The rest came from
    // create() and are freed by the matching destroy().
    for (qsizetype index = 0; index < types_.size(); ++index) {
        if (values_[index])
            types_[index].destroy(values_[index]);
    }
}
