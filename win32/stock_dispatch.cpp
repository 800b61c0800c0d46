/*
 * Serves name lookup and calls for objects that expose only properties, from a table of names,
 * ids, readers and optional writers passed in by the object. A caller turns a name into an id with
 * stockGetIDsOfNames and hands the id to stockInvoke, which checks the arguments before running
 * the reader or writer. A writer can use numericValue to accept a number in various variant types.
 */
#include "win32/stock_dispatch.h"

#include "win32/variant.h"

#include <QString>

namespace {

const StockProperty* findById(const StockProperties& properties, DISPID id)
{
    for (const StockProperty& property : properties) {
        if (property.id == id)
            return &property;
    }
    return nullptr;
}

}  // namespace

HRESULT stockGetIDsOfNames(const StockProperties& properties, LPOLESTR* names, UINT count, DISPID* ids)
{
    if (!names || !ids || count == 0)
        return E_INVALIDARG;
    HRESULT result = S_OK;
    // Names after the first would be parameter names, so their ids stay unknown. Asking for a
    // known property plus one parameter fills ids[0] but still returns DISP_E_UNKNOWNNAME.
    for (UINT index = 0; index < count; ++index)
        ids[index] = DISPID_UNKNOWN;
    const QString member = names[0] ? QString::fromUtf16(names[0]) : QString();
    for (const StockProperty& property : properties) {
        if (member.compare(QString::fromUtf16(property.name), Qt::CaseInsensitive) == 0)
            ids[0] = property.id;
    }
    if (ids[0] == DISPID_UNKNOWN || count > 1)
        result = DISP_E_UNKNOWNNAME;  // properties have no parameters to name
    return result;
}

HRESULT stockInvoke(const StockProperties& properties, DISPID member, const IID& iid, WORD flags,
                    DISPPARAMS* parameters, VARIANT* result)
{
    if (iid != IID_NULL)
        return DISP_E_UNKNOWNINTERFACE;
    if (!parameters || (parameters->cArgs > 0 && !parameters->rgvarg))
        return E_INVALIDARG;
    const StockProperty* property = findById(properties, member);
    if (!property)
        return DISP_E_MEMBERNOTFOUND;
    // Reading is tested first, so a call that carries both the get and put flags is a read.
    if (flags & DISPATCH_PROPERTYGET) {
        if (parameters->cArgs != 0)
            return DISP_E_BADPARAMCOUNT;
        if (!result)
            return E_POINTER;
        // Frees what the result held, since the reader simply overwrites the type and value. The
        // variant must therefore be initialised on entry.
        VariantClear(result);
        return property->get(result);
    }
    if (flags & DISPATCH_PROPERTYPUT) {
        // An empty writer marks a read-only property.
        if (!property->put)
            return DISP_E_MEMBERNOTFOUND;
        if (parameters->cArgs != 1)
            return DISP_E_BADPARAMCOUNT;
        // By the dispatch convention the new value of a property arrives as a named argument with
        // the id DISPID_PROPERTYPUT.
        if (parameters->cNamedArgs != 1 || !parameters->rgdispidNamedArgs ||
            parameters->rgdispidNamedArgs[0] != DISPID_PROPERTYPUT)
            return DISP_E_PARAMNOTFOUND;
        VARIANT value;
        if (!dereferenceVariant(parameters->rgvarg[0], &value))
            return DISP_E_TYPEMISMATCH;
        return property->put(value);
    }
    return DISP_E_MEMBERNOTFOUND;
}

bool numericValue(const VARIANT& value, double* number)
{
    VARIANT view;
    if (!dereferenceVariant(value, &view))
        return false;
    switch (view.vt) {
    case VT_I1: *number = view.cVal; return true;
    case VT_UI1: *number = view.bVal; return true;
    case VT_I2: *number = view.iVal; return true;
    case VT_UI2: *number = view.uiVal; return true;
    case VT_I4: *number = view.lVal; return true;
    case VT_UI4: *number = view.ulVal; return true;
    case VT_INT: *number = view.intVal; return true;
    case VT_UINT: *number = view.uintVal; return true;
    // A true variant boolean is -1, so it comes out as -1 and not 1.
    case VT_BOOL: *number = view.boolVal; return true;
    case VT_R4: *number = view.fltVal; return true;
    case VT_R8: *number = view.dblVal; return true;
    // Currency is stored as a whole number of ten-thousandths, so 12500 gives 1.25.
    case VT_CY: *number = double(view.cyVal.int64) / 10000.0; return true;
    // Other types, such as strings and dates, are refused and leave number untouched.
    default: return false;
    }
}
