#pragma once

// Variant routines of our component-object layer. A variant owns what it
// holds by value: its string, its array and one reference to its interface.
// A by-reference variant owns nothing; its storage belongs to whoever made it.

#include "win32/com_types.h"

void VariantInit(VARIANT* value);
// Frees what the variant owns and leaves it empty; DISP_E_BADVARTYPE for a
// type the layer does not know, DISP_E_ARRAYISLOCKED for a locked array.
HRESULT VariantClear(VARIANT* value);
// Clears target, then makes it a copy of source: strings and arrays are
// duplicated, interfaces referenced; a by-reference variant copies the pointer.
HRESULT VariantCopy(VARIANT* target, const VARIANT* source);
// As VariantCopy, but a by-reference source gives a copy of the value it points
// to; E_INVALIDARG for a null reference or a reference to a reference.
HRESULT VariantCopyInd(VARIANT* target, const VARIANT* source);

// Whether vt is a type code the layer handles (with its flags).
bool isKnownVartype(VARTYPE vt);
// A by-value view of what source holds: itself, or for a by-reference variant
// the value it points to (read through a by-reference VT_VARIANT too). The view
// owns nothing. False for a null reference or a reference to a reference.
bool dereferenceVariant(const VARIANT& source, VARIANT* view);
