#pragma once

// The process-wide cache of the meta objects made from controls' type
// information, keyed by control class, so further clients of a class share
// one. It lives while clients live: the last client to go frees it with every
// meta object in it. One lock serialises the counting of clients and every
// making or look-up of a meta object; the functions below expect it held.

#include <QMutex>
#include <QString>

class AxMetaObject;

namespace MetaObjectCache {

QMutex& lock();

void attachClient();
// At the last client, frees every cached meta object.
void detachClient();

AxMetaObject* find(const QString& key);
// The cache takes the meta object; the key is one find answered null for.
void insert(const QString& key, AxMetaObject* meta);

// The number of living clients, and of cached meta objects.
int clientCount();
int size();

}  // namespace MetaObjectCache
