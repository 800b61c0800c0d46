#pragma once

// Strings of our component-object layer. A BSTR points at its first UTF-16
// character; a 32-bit count of its bytes sits in front of it and a NUL after
// the last character. The count, not a NUL, gives its length, so it may hold
// NULs. A null BSTR is the empty string.

#include "win32/com_types.h"

// A new string of the characters up to the first NUL of text; null for null text.
BSTR SysAllocString(LPCOLESTR text);
// A new string of length characters copied from text (zeros when text is
// null); null when the length does not fit the byte count or memory runs out.
BSTR SysAllocStringLen(LPCOLESTR text, UINT length);
void SysFreeString(BSTR text);
UINT SysStringLen(BSTR text);
UINT SysStringByteLen(BSTR text);
