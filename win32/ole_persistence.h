#pragma once

// Saving an embedded object into a storage, in our component-object layer.

#include "win32/com_interfaces.h"

// Marks the storage as holding an object of the class.
HRESULT WriteClassStg(IStorage* storage, const CLSID& clsid);
// Writes the object's class into the storage, then has the object save
// itself there; the caller completes the save with SaveCompleted.
HRESULT OleSave(IPersistStorage* object, IStorage* storage, BOOL sameAsLoad);
