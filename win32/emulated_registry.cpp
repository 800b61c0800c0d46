/*
 * Keeps one process-wide tree of keys in memory and reads, writes, lists and prunes it by path.
 * The public functions walk it with keyAt under a single mutex, and only setValue lets that walk
 * create keys. Results leave as copies, so no pointer into the tree is used after the lock is
 * released.
 */
#include "win32/emulated_registry.h"

#include <QMap>
#include <QMutex>

#include <algorithm>
#include <memory>

namespace {

struct Key {
    QString name;                               // as first written
    QMap<QString, QString> values;              // by lower-case value name; "" is the default
    // Held by pointer because Key is still incomplete here.
    QMap<QString, std::shared_ptr<Key>> children;  // by lower-case key name
};

struct Registry {
    QMutex mutex;
    Key root;
};

Registry& registry()
{
    static Registry value;
    return value;
}

QStringList segmentsOf(const QString& path)
{
    // Doubled and outer slashes vanish, so "/" gives no segments, which keyAt takes as the root.
    return path.split(u'/', Qt::SkipEmptyParts);
}

QString valueNameOf(const QString& segment)
{
    const QString lower = segment.toLower();
    return lower == u"default" || lower == u"." ? QString() : lower;
}

// The key at the segments, or null; with create set, missing keys are made.
Key* keyAt(Key& root, const QStringList& segments, bool create)
{
    Key* key = &root;
    for (const QString& segment : segments) {
        const QString lookup = segment.toLower();
        auto found = key->children.find(lookup);
        if (found == key->children.end()) {
            if (!create)
                return nullptr;
            // The first spelling stays: after "Control" is made, a path with "CONTROL" finds the
            // same key and does not rename it.
            found = key->children.insert(lookup, std::make_shared<Key>(Key{segment, {}, {}}));
        }
        key = found->get();
    }
    return key;
}

}  // namespace

namespace EmulatedRegistry {

QString value(const QString& path)
{
    QStringList segments = segmentsOf(path);
    if (segments.isEmpty())
        return QString();
    // What remains after the last segment is taken is the key path; for "/Default" nothing remains
    // and the root's own default is read.
    const QString name = valueNameOf(segments.takeLast());
    Registry& all = registry();
    QMutexLocker lock(&all.mutex);
    const Key* key = keyAt(all.root, segments, false);
    return key ? key->values.value(name) : QString();
}

void setValue(const QString& path, const QString& text)
{
    QStringList segments = segmentsOf(path);
    if (segments.isEmpty())
        return;
    const QString name = valueNameOf(segments.takeLast());
    Registry& all = registry();
    QMutexLocker lock(&all.mutex);
    // With create set, keyAt makes what is missing and does not return null, so the result is used
    // unchecked.
    keyAt(all.root, segments, true)->values.insert(name, text);
}

QStringList subkeys(const QString& keyPath)
{
    Registry& all = registry();
    QMutexLocker lock(&all.mutex);
    const Key* key = keyAt(all.root, segmentsOf(keyPath), false);
    QStringList names;
    if (!key)
        return names;
    for (const auto& child : key->children)
        names.append(child->name);  // the map keeps lower-case order
    return names;
}

void removeKey(const QString& keyPath)
{
    QStringList segments = segmentsOf(keyPath);
    if (segments.isEmpty())
        return;
    // The last segment is a key name here, so "Default" is not turned into the empty name as it is
    // in value paths.
    const QString last = segments.takeLast().toLower();
    Registry& all = registry();
    QMutexLocker lock(&all.mutex);
    // A missing parent or child leaves the tree as it was; the root itself cannot be removed.
    if (Key* parent = keyAt(all.root, segments, false))
        parent->children.remove(last);
}

}  // namespace EmulatedRegistry
