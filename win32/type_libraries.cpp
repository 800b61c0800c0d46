/*
 * Keeps a process-wide table of type libraries under lower-cased paths and answers LoadTypeLib
 * from it. The table holds one reference to each library in it, and a successful load gives the
 * caller another. One mutex guards every access.
 */
#include "win32/type_info.h"

#include "win32/com_object.h"

#include <QMap>
#include <QMutex>

namespace {

struct InstalledLibraries {
    QMutex mutex;
    QMap<QString, ITypeLib*> byPath;  // by path without regard to letter case
};

InstalledLibraries& installed()
{
    static InstalledLibraries value;
    return value;
}

}  // namespace

void installTypeLibrary(const QString& path, ITypeLib* library)
{
    if (!library)
        return;
    // Taken before the old entry is released, so reinstalling the same library cannot drop its
    // last reference.
    library->AddRef();
    InstalledLibraries& all = installed();
    QMutexLocker lock(&all.mutex);
    if (ITypeLib* replaced = all.byPath.take(path.toLower()))
        replaced->Release();
    all.byPath.insert(path.toLower(), library);
}

void removeTypeLibrary(const QString& path)
{
    InstalledLibraries& all = installed();
    QMutexLocker lock(&all.mutex);
    if (ITypeLib* removed = all.byPath.take(path.toLower()))
        removed->Release();
}

HRESULT LoadTypeLib(LPCOLESTR path, ITypeLib** library)
{
    if (!path || !library)
        return E_INVALIDARG;
    *library = nullptr;
    InstalledLibraries& all = installed();
    QMutexLocker lock(&all.mutex);
    ITypeLib* found = all.byPath.value(QString::fromUtf16(path).toLower());
    if (!found)
        return TYPE_E_CANTLOADLIBRARY;
    // Done under the lock, so a concurrent removal cannot release the library first.
    found->AddRef();
    *library = found;
    return S_OK;
}
