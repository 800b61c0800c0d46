/*
 * Stamps the storage with the object's class before asking the object to save and stops at the
 * first failure, so a failed save can leave the class written.
 */
#include "win32/ole_persistence.h"

HRESULT WriteClassStg(IStorage* storage, const CLSID& clsid)
{
    if (!storage)
        return E_INVALIDARG;
    return storage->SetClass(clsid);
}

HRESULT OleSave(IPersistStorage* object, IStorage* storage, BOOL sameAsLoad)
{
    if (!object || !storage)
        return E_INVALIDARG;
    CLSID clsid;
    HRESULT result = object->GetClassID(&clsid);
    if (SUCCEEDED(result))
        result = WriteClassStg(storage, clsid);
    if (SUCCEEDED(result))
        result = object->Save(storage, sameAsLoad);
    return result;
}
