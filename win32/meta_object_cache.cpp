/*
 * Holds one table of meta objects and a client count behind functions that do not lock, so a
 * caller keeps lock() from a failed find through the insert that follows.
 */
#include "win32/meta_object_cache.h"

#include "win32/ax_meta_object.h"

#include <QMap>

namespace {

struct Cache {
    QMap<QString, AxMetaObject*> byKey;
    int clients = 0;
};

Cache& cache()
{
    static Cache value;
    return value;
}

}  // namespace

namespace MetaObjectCache {

QMutex& lock()
{
    static QMutex value;
    return value;
}

void attachClient()
{
    ++cache().clients;
}

void detachClient()
{
    Cache& all = cache();
    if (--all.clients > 0)
        return;
    qDeleteAll(all.byKey);
    all.byKey.clear();
}

AxMetaObject* find(const QString& key)
{
    return cache().byKey.value(key);
}

void insert(const QString& key, AxMetaObject* meta)
{
    // QMap would replace an existing key's pointer without deleting the old object.
    cache().byKey.insert(key, meta);
}

int clientCount()
{
    return cache().clients;
}

int size()
{
    return int(cache().byKey.size());
}

}  // namespace MetaObjectCache
