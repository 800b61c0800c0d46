#pragma once

// Arrays of our component-object layer. The layer keeps a record of every
// array it made with the size of its data block; element access goes through
// SafeArrayAccessData, which refuses an array it did not make and bounds that
// reach beyond the block, so an array handed over by a control is never read
// past its end. Elements of type VT_VARIANT, VT_BSTR, VT_DISPATCH and
// VT_UNKNOWN are owned by the array: copied in, copied out, freed with it.

#include "win32/com_types.h"

// Null for an element type the layer does not hold, no dimensions, or a size
// beyond 2 GiB.
SAFEARRAY* SafeArrayCreate(VARTYPE vt, UINT dimensionCount, const SAFEARRAYBOUND* bounds);
SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, LONG lowerBound, ULONG count);
// Frees the elements and the array; DISP_E_ARRAYISLOCKED while it is locked.
HRESULT SafeArrayDestroy(SAFEARRAY* array);
HRESULT SafeArrayCopy(SAFEARRAY* array, SAFEARRAY** copy);

UINT SafeArrayGetDim(const SAFEARRAY* array);
UINT SafeArrayGetElemsize(const SAFEARRAY* array);
HRESULT SafeArrayGetVartype(const SAFEARRAY* array, VARTYPE* vt);
// Bounds of dimension (1 for the first); DISP_E_BADINDEX for a missing one.
HRESULT SafeArrayGetLBound(const SAFEARRAY* array, UINT dimension, LONG* bound);
HRESULT SafeArrayGetUBound(const SAFEARRAY* array, UINT dimension, LONG* bound);

HRESULT SafeArrayLock(SAFEARRAY* array);
HRESULT SafeArrayUnlock(SAFEARRAY* array);
// Locks the array and lends its data block; E_INVALIDARG for an array the
// layer did not make or whose bounds exceed its block.
HRESULT SafeArrayAccessData(SAFEARRAY* array, void** data);
HRESULT SafeArrayUnaccessData(SAFEARRAY* array);

// One index per dimension, dimension 1 first. The element is passed as the
// value itself for VT_BSTR, VT_DISPATCH and VT_UNKNOWN, else as a pointer to it;
// strings, variants and interfaces are copied (or referenced).
HRESULT SafeArrayPutElement(SAFEARRAY* array, const LONG* indices, const void* element);
// Copies the element out: a new string, a variant copy, an interface with a
// reference added, or the bytes of a plain value.
HRESULT SafeArrayGetElement(SAFEARRAY* array, const LONG* indices, void* element);
