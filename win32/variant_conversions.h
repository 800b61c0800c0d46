#pragma once

// Conversions between QVariant and VARIANT, type by type. Lists travel as
// one-dimensional arrays of variants with lower bound 0, string lists as
// arrays of strings, byte arrays as arrays of bytes, colours as OLE colours in
// a VT_I4, 64-bit integers as the unscaled 64 bits of a VT_CY, and interface
// pointers as QVariants of type IUnknown* or IDispatch*.

#include "win32/com_types.h"

#include <QVariant>

#include <atomic>
#include <functional>

// Fills out (first emptied without freeing what it held) from value, cast
// first to the type the hint names when the hint names a known type other
// than the value's. False, with out left VT_EMPTY, for a type that does not
// convert, or for a list once stop is set while its items are converted.
bool QVariantToVARIANT(const QVariant& value, VARIANT& out, const char* typeName = nullptr,
                       const std::atomic<bool>* stop = nullptr);

// The Qt value of a variant (read through a reference), shaped by the hint:
// "QColor" turns integers into colours, "QFont" and "QPixmap" ask a dispatch
// object for its font or picture, and any other known type casts the result
// when it can. An invalid QVariant for a type that does not convert, a null
// reference, or an array that is not one-dimensional and well formed.
QVariant VARIANTToQVariant(const VARIANT& value, const char* typeName = nullptr);

// Calls visit with each element of a one-dimensional array of variants,
// in order, the array's data lent meanwhile, up to the first call that
// answers false. False, with no call made, for an array that is not one
// (VARIANTToQVariant makes an empty list of it).
bool forEachVariantElement(SAFEARRAY* array, const std::function<bool(const VARIANT&)>& visit);

// Frees what a variant made by these conversions owns. A by-reference variant
// owns its storage here: the value in it is freed, then the storage.
void clearVARIANT(VARIANT& value);

// Moves value into new storage of its own and makes value refer to it.
bool makeVariantByReference(VARIANT& value);
