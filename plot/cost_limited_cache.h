#pragma once

// A cache of owned items under string keys with a limit on their total
// cost. The least recently used items go first when an insertion goes over
// the limit; looking a key up (Find) makes its item the most recently used.
//
// Ownership is explicit: Insert takes the item, or hands it back when the
// cache refuses it (the key is taken, or the item alone costs more than
// the limit); Take hands an item back without deleting it; items the cache
// drops on its own (eviction, Clear, destruction) are deleted.

#include <QHash>
#include <QString>
#include <QStringList>

#include <list>
#include <memory>

template <typename T>
class CostLimitedCache {
public:
    explicit CostLimitedCache(qint64 maxCost) : maxCost_(maxCost) {}

    CostLimitedCache(const CostLimitedCache&) = delete;
    CostLimitedCache& operator=(const CostLimitedCache&) = delete;

    // Null when kept; the item itself when refused.
    std::unique_ptr<T> Insert(const QString& key, std::unique_ptr<T> item, qint64 cost)
    {
        if (item == nullptr || cost < 0 || cost > maxCost_ || index_.contains(key)) {
            return item;
        }
        entries_.push_front(Entry{key, std::move(item), cost});
        index_.insert(key, entries_.begin());
        totalCost_ += cost;
        while (totalCost_ > maxCost_) {
            Drop(std::prev(entries_.end()));
        }
        return nullptr;
    }

    // The item under key, now the most recently used; null when none.
    T* Find(const QString& key)
    {
        const auto found = index_.constFind(key);
        if (found == index_.constEnd()) {
            return nullptr;
        }
        entries_.splice(entries_.begin(), entries_, *found);
        return entries_.front().item.get();
    }

    bool Contains(const QString& key) const { return index_.contains(key); }

    // The item under key leaves the cache undeleted; null when none.
    std::unique_ptr<T> Take(const QString& key)
    {
        const auto found = index_.constFind(key);
        return found == index_.constEnd() ? nullptr : Release(*found);
    }

    // The same for the entry holding item.
    std::unique_ptr<T> TakeItem(const T* item)
    {
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (it->item.get() == item) {
                return Release(it);
            }
        }
        return nullptr;
    }

    // Deletes every item.
    void Clear()
    {
        entries_.clear();
        index_.clear();
        totalCost_ = 0;
    }

    qint64 GetMaxCost() const { return maxCost_; }
    qint64 GetTotalCost() const { return totalCost_; }
    int GetCount() const { return int(entries_.size()); }
    // Most recently used first.
    QStringList GetKeys() const
    {
        QStringList keys;
        for (const Entry& entry : entries_) {
            keys.append(entry.key);
        }
        return keys;
    }

private:
    struct Entry {
        QString key;
        std::unique_ptr<T> item;
        qint64 cost;
    };
    using Iterator = typename std::list<Entry>::iterator;

    std::unique_ptr<T> Release(Iterator it)
    {
        std::unique_ptr<T> item = std::move(it->item);
        Drop(it);
        return item;
    }

    void Drop(Iterator it)
    {
        totalCost_ -= it->cost;
        index_.remove(it->key);
        entries_.erase(it);
    }

    qint64 maxCost_;
    qint64 totalCost_ = 0;
    std::list<Entry> entries_;
    QHash<QString, Iterator> index_;
};
