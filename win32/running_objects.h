#pragma once

// The running-object table of our component-object layer: objects of this
// process that announce themselves as the active object of their class.

#include "win32/com_interfaces.h"

inline constexpr DWORD ACTIVEOBJECT_STRONG = 0x0;  // the table holds a reference
inline constexpr DWORD ACTIVEOBJECT_WEAK = 0x1;    // the object revokes itself before it goes

HRESULT RegisterActiveObject(IUnknown* object, const CLSID& clsid, DWORD flags, DWORD* cookie);
HRESULT RevokeActiveObject(DWORD cookie, void* reserved);
// The most recently registered object of clsid with a reference added;
// MK_E_UNAVAILABLE when none runs.
HRESULT GetActiveObject(const CLSID& clsid, void* reserved, IUnknown** object);

// Locks an object in its running state. Every object of the layer runs while
// it is referenced and no other process can close it, so this answers only
// whether there is an object.
HRESULT OleLockRunning(IUnknown* object, BOOL lock, BOOL lastUnlockCloses);
