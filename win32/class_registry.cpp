/*
 * Holds one process-wide, mutex-guarded list of class factories that the creation routines search.
 * OleCreate goes through CoCreateInstance, which goes through CoGetClassObject, which gets a
 * referenced factory from factoryOf. An entry owns one reference from registration until it is
 * revoked or the registry is destroyed. The lock covers the list alone: QueryInterface,
 * CreateInstance and the Release on revoking run after it is dropped, so those calls may enter the
 * registry again.
 */
#include "win32/class_registry.h"

#include "win32/com_object.h"

#include <QList>
#include <QMutex>

namespace {

struct ClassEntry {
    DWORD cookie;
    CLSID clsid;
    QString progId;
    IClassFactory* factory;
};

struct ClassRegistry {
    QMutex mutex;
    QList<ClassEntry> entries;
    // Counting from 1 keeps 0 free as registerClassFactory's answer for a null factory.
    DWORD nextCookie = 1;

    // A factory still registered when the process ends gets back the
    // reference the registry took.
    ~ClassRegistry()
    {
        for (const ClassEntry& entry : std::as_const(entries))
            entry.factory->Release();
    }
};

ClassRegistry& registry()
{
    static ClassRegistry value;
    return value;
}

// The factory of clsid with a reference added, or null.
IClassFactory* factoryOf(const CLSID& clsid)
{
    ClassRegistry& all = registry();
    QMutexLocker lock(&all.mutex);
    for (const ClassEntry& entry : std::as_const(all.entries)) {
        // Entries stand in order of registration, so the first match wins: with two factories for
        // one class under cookies 1 and 2, the second is found once cookie 1 is revoked.
        if (entry.clsid == clsid) {
            // Added under the lock, so a revocation on another thread cannot drop the last
            // reference before the caller has its own.
            entry.factory->AddRef();
            return entry.factory;
        }
    }
    return nullptr;
}

}  // namespace

DWORD registerClassFactory(const CLSID& clsid, const QString& progId, IClassFactory* factory)
{
    if (!factory)
        return 0;
    factory->AddRef();
    ClassRegistry& all = registry();
    QMutexLocker lock(&all.mutex);
    const DWORD cookie = all.nextCookie++;
    all.entries.append({cookie, clsid, progId, factory});
    return cookie;
}

void revokeClassFactory(DWORD cookie)
{
    IClassFactory* factory = nullptr;
    {
        ClassRegistry& all = registry();
        QMutexLocker lock(&all.mutex);
        for (qsizetype index = 0; index < all.entries.size(); ++index) {
            if (all.entries[index].cookie == cookie) {
                factory = all.entries.takeAt(index).factory;
                break;
            }
        }
    }
    // Waits until the lock is gone: a last Release may run a destructor that calls back here, and
    // QMutex would deadlock. An unknown cookie leaves factory null.
    if (factory)
        factory->Release();
}

HRESULT CLSIDFromProgID(LPCOLESTR progId, CLSID* clsid)
{
    if (!progId || !clsid)
        return E_INVALIDARG;
    const QString name = QString::fromUtf16(progId);
    ClassRegistry& all = registry();
    QMutexLocker lock(&all.mutex);
    for (const ClassEntry& entry : std::as_const(all.entries)) {
        // Classes registered without a programmatic identifier are skipped, or an empty name would
        // find one.
        if (!entry.progId.isEmpty() && entry.progId.compare(name, Qt::CaseInsensitive) == 0) {
            *clsid = entry.clsid;
            return S_OK;
        }
    }
    *clsid = CLSID{};
    return CO_E_CLASSSTRING;
}

HRESULT CoGetClassObject(const CLSID& clsid, DWORD context, COSERVERINFO*, const IID& iid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    // Remote alone fails here: 0x10 & (0x1 | 0x4) is 0, while 0x14 passes through its local bit.
    if (!(context & (CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER)))
        return REGDB_E_CLASSNOTREG;
    ComPtr<IClassFactory> factory(factoryOf(clsid));
    if (!factory)
        return REGDB_E_CLASSNOTREG;
    return factory->QueryInterface(iid, object);
}

HRESULT CoCreateInstance(const CLSID& clsid, IUnknown* outer, DWORD context, const IID& iid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    void* factory = nullptr;
    const HRESULT found = CoGetClassObject(clsid, context, nullptr, IID_IClassFactory, &factory);
    if (FAILED(found))
        return found;
    ComPtr<IClassFactory> maker(static_cast<IClassFactory*>(factory));
    return maker->CreateInstance(outer, iid, object);
}

HRESULT OleCreate(const CLSID& clsid, const IID& iid, DWORD renderOption, IStorage* storage, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (!storage || (renderOption != OLERENDER_NONE && renderOption != OLERENDER_DRAW))
        return E_INVALIDARG;
    void* made = nullptr;
    const HRESULT created =
        CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, IID_IUnknown, &made);
    if (FAILED(created))
        return created;
    ComPtr<IUnknown> instance(static_cast<IUnknown*>(made));
    if (auto persistence = queryFace<IPersistStorage>(instance.get(), IID_IPersistStorage)) {
        const HRESULT initialised = persistence->InitNew(storage);
        if (FAILED(initialised))
            return initialised;
    }
    return instance->QueryInterface(iid, object);
}
