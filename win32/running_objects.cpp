/*
 * Keeps one list of registered objects for the process behind a mutex, with a cookie for removal
 * and the class for lookup. Registration appends and lookup scans from the back, so revoking the
 * newest object of a class uncovers the one before it.
 */
#include "win32/running_objects.h"

#include <QList>
#include <QMutex>

namespace {

struct RunningEntry {
    DWORD cookie;
    CLSID clsid;
    IUnknown* object;
    bool strong;
};

struct RunningObjectTable {
    QMutex mutex;
    QList<RunningEntry> entries;
    DWORD nextCookie = 1;
};

RunningObjectTable& table()
{
    static RunningObjectTable value;
    return value;
}

}  // namespace

HRESULT RegisterActiveObject(IUnknown* object, const CLSID& clsid, DWORD flags, DWORD* cookie)
{
    if (!object || !cookie)
        return E_INVALIDARG;
    const bool strong = !(flags & ACTIVEOBJECT_WEAK);
    // The reference is taken before the entry becomes visible to other threads.
    if (strong)
        object->AddRef();
    RunningObjectTable& all = table();
    QMutexLocker lock(&all.mutex);
    *cookie = all.nextCookie++;
    all.entries.append({*cookie, clsid, object, strong});
    return S_OK;
}

HRESULT RevokeActiveObject(DWORD cookie, void*)
{
    RunningEntry revoked{};
    {
        RunningObjectTable& all = table();
        QMutexLocker lock(&all.mutex);
        qsizetype index = 0;
        while (index < all.entries.size() && all.entries[index].cookie != cookie)
            ++index;
        if (index == all.entries.size())
            return E_INVALIDARG;
        // Only the removal happens under the lock. The Release below may destroy the object, and a
        // destructor that came back to this table would deadlock on the non-recursive mutex.
        revoked = all.entries.takeAt(index);
    }
    if (revoked.strong)
        revoked.object->Release();
    return S_OK;
}

HRESULT GetActiveObject(const CLSID& clsid, void*, IUnknown** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    RunningObjectTable& all = table();
    QMutexLocker lock(&all.mutex);
    // AddRef runs with the lock still held, so a revoke on another thread cannot drop the table's
    // reference between the find and the AddRef.
    for (qsizetype index = all.entries.size() - 1; index >= 0; --index) {
        if (all.entries[index].clsid == clsid) {
            *object = all.entries[index].object;
            (*object)->AddRef();
            return S_OK;
        }
    }
    return MK_E_UNAVAILABLE;
}

HRESULT OleLockRunning(IUnknown* object, BOOL, BOOL)
{
    return object ? S_OK : E_INVALIDARG;
}
