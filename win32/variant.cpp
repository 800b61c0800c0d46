/*
 * Initialises, clears, copies and dereferences variants, with ownership decided by the type tag.
 * Without VT_BYREF a variant owns its string, array or interface reference; with it, it only
 * points at storage held elsewhere, which clearing leaves alone. Both copy functions build the new
 * value in a local variant and clear the target afterwards, so a source that cannot be copied
 * leaves the target as it was. VariantCopyInd gets a borrowed view from dereferenceVariant and
 * lets VariantCopy duplicate it.
 */
#include "win32/variant.h"

#include "win32/bstr.h"
#include "win32/com_interfaces.h"
#include "win32/safe_array.h"

namespace {

// Lists the same types as the switch in readThroughReference. A type added only here would pass
// the check there and read as zero, so change both together.
bool isScalarType(VARTYPE base)
{
    switch (base) {
    case VT_I2:
    case VT_I4:
    case VT_R4:
    case VT_R8:
    case VT_CY:
    case VT_DATE:
    case VT_BSTR:
    case VT_DISPATCH:
    case VT_ERROR:
    case VT_BOOL:
    case VT_UNKNOWN:
    case VT_I1:
    case VT_UI1:
    case VT_UI2:
    case VT_UI4:
    case VT_INT:
    case VT_UINT:
        return true;
    default:
        return false;
    }
}

// Reads the value a by-reference variant points to into a by-value view.
void readThroughReference(const VARIANT& source, VARIANT* view)
{
    view->vt = source.vt & ~VT_BYREF;
    if (source.vt & VT_ARRAY) {
        // The view shares the array with its owner, as it does strings and interfaces below, so it
        // must not be cleared.
        view->parray = *source.pparray;
        return;
    }
    switch (view->vt) {
    case VT_I1: view->cVal = *source.pcVal; break;
    case VT_UI1: view->bVal = *source.pbVal; break;
    case VT_I2: view->iVal = *source.piVal; break;
    case VT_UI2: view->uiVal = *source.puiVal; break;
    case VT_BOOL: view->boolVal = *source.pboolVal; break;
    case VT_I4: view->lVal = *source.plVal; break;
    case VT_UI4: view->ulVal = *source.pulVal; break;
    case VT_INT: view->intVal = *source.pintVal; break;
    case VT_UINT: view->uintVal = *source.puintVal; break;
    case VT_ERROR: view->scode = *source.pscode; break;
    case VT_R4: view->fltVal = *source.pfltVal; break;
    case VT_R8: view->dblVal = *source.pdblVal; break;
    case VT_CY: view->cyVal = *source.pcyVal; break;
    case VT_DATE: view->date = *source.pdate; break;
    case VT_BSTR: view->bstrVal = *source.pbstrVal; break;
    case VT_DISPATCH: view->pdispVal = *source.ppdispVal; break;
    case VT_UNKNOWN: view->punkVal = *source.ppunkVal; break;
    default: break;
    }
}

}  // namespace

bool isKnownVartype(VARTYPE vt)
{
    const VARTYPE base = vt & VT_TYPEMASK;
    const VARTYPE flags = vt & ~VT_TYPEMASK;
    // Array and by-reference are the only modifiers accepted, alone or together; VT_VECTOR, for
    // one, is refused.
    if (flags != 0 && flags != VT_ARRAY && flags != VT_BYREF && flags != (VT_ARRAY | VT_BYREF))
        return false;
    if (base == VT_EMPTY || base == VT_NULL)
        return flags == 0;
    // A variant cannot contain another by value, so this type is valid only as an array element or
    // behind a reference.
    if (base == VT_VARIANT)
        return flags != 0;
    return isScalarType(base);
}

void VariantInit(VARIANT* value)
{
    *value = VARIANT{};
}

HRESULT VariantClear(VARIANT* value)
{
    if (!value)
        return E_INVALIDARG;
    // An unknown tag says nothing about what is owned, so the variant is refused and left
    // untouched.
    if (!isKnownVartype(value->vt))
        return DISP_E_BADVARTYPE;
    if (!(value->vt & VT_BYREF)) {
        if (value->vt & VT_ARRAY) {
            const HRESULT result = SafeArrayDestroy(value->parray);
            // The variant keeps its tag and array when the array cannot be destroyed, so the
            // caller still holds it.
            if (FAILED(result))
                return result;
        } else if (value->vt == VT_BSTR) {
            SysFreeString(value->bstrVal);
        } else if ((value->vt == VT_DISPATCH || value->vt == VT_UNKNOWN) && value->punkVal) {
            // The two interface pointers share the union's storage and IDispatch derives from
            // IUnknown, so one call serves both types.
            value->punkVal->Release();
        }
    }
    VariantInit(value);
    return S_OK;
}

HRESULT VariantCopy(VARIANT* target, const VARIANT* source)
{
    if (!target || !source)
        return E_INVALIDARG;
    if (target == source)
        return S_OK;
    if (!isKnownVartype(source->vt))
        return DISP_E_BADVARTYPE;
    // Starts as a bitwise copy, which is enough for plain values and by-reference variants. The
    // branches below replace or add a reference to whatever would otherwise have two owners.
    VARIANT copy = *source;
    if (!(source->vt & VT_BYREF)) {
        if (source->vt & VT_ARRAY) {
            const HRESULT result = SafeArrayCopy(source->parray, &copy.parray);
            if (FAILED(result))
                return result;
        } else if (source->vt == VT_BSTR && source->bstrVal) {
            copy.bstrVal = SysAllocStringLen(source->bstrVal, SysStringLen(source->bstrVal));
            if (!copy.bstrVal)
                return E_OUTOFMEMORY;
        } else if ((source->vt == VT_DISPATCH || source->vt == VT_UNKNOWN) && source->punkVal) {
            source->punkVal->AddRef();
        }
    }
    // The copy already holds its own resources here, so clearing the target cannot take away
    // something the source depends on.
    const HRESULT cleared = VariantClear(target);
    if (FAILED(cleared)) {
        // Gives back the string, array or reference just acquired, since the target will not take
        // it over.
        VariantClear(&copy);
        return cleared;
    }
    *target = copy;
    return S_OK;
}

HRESULT VariantCopyInd(VARIANT* target, const VARIANT* source)
{
    if (!target || !source)
        return E_INVALIDARG;
    if (!(source->vt & VT_BYREF))
        return VariantCopy(target, source);
    if (!isKnownVartype(source->vt))
        return DISP_E_BADVARTYPE;
    // Only borrows from the source, so no path here clears it.
    VARIANT view;
    if (!dereferenceVariant(*source, &view))
        return E_INVALIDARG;
    VARIANT copy;
    VariantInit(&copy);
    const HRESULT result = VariantCopy(&copy, &view);
    if (FAILED(result))
        return result;
    // The source may point into the target itself, for example at its bstrVal, so the target is
    // cleared only after the value has been copied.
    const HRESULT cleared = VariantClear(target);
    if (FAILED(cleared)) {
        VariantClear(&copy);
        return cleared;
    }
    *target = copy;
    return S_OK;
}

bool dereferenceVariant(const VARIANT& source, VARIANT* view)
{
    VariantInit(view);
    if (!(source.vt & VT_BYREF)) {
        *view = source;
        return true;
    }
    if (!source.byref)
        return false;
    // An exact match: a reference to an array of variants also carries VT_ARRAY and is handled by
    // readThroughReference.
    if (source.vt == (VT_BYREF | VT_VARIANT)) {
        // One level of reference is followed, so the view that comes out is never by reference
        // itself.
        if (source.pvarVal->vt & VT_BYREF)
            return false;
        *view = *source.pvarVal;
        return true;
    }
    readThroughReference(source, view);
    return true;
}
