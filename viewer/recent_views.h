#pragma once

// The views made for the entries of the viewer's list, the most recently
// shown first. A run of many steps has far more entries than a user looks
// at together, and each graph holds its data and its OpenGL surface: only
// the views shown last are kept, as many as fit in a number of views and
// in a number of bytes of the data they hold (an image of ten million
// pixels holds a quarter of a gigabyte), the one shown last always; the
// others are handed back to be deleted and made again when their entry is
// shown next.

#include <cstddef>
#include <functional>
#include <list>
#include <utility>
#include <vector>

class QTreeWidgetItem;
class QWidget;

class RecentViews {
public:
    using Entry = std::pair<QTreeWidgetItem*, QWidget*>;

    struct Kept {
        std::size_t views = 0;
        std::size_t bytes = 0;
    };

    explicit RecentViews(Kept kept) : kept_(kept) {}

    // The entry's view, now the most recently shown; null when it has none.
    QWidget* Show(const QTreeWidgetItem* item);
    // The entry's view without changing the order; null when it has none.
    QWidget* Find(const QTreeWidgetItem* item) const;
    // The entry's new view, the most recently shown.
    void Add(QTreeWidgetItem* item, QWidget* view);
    // The views beyond those kept, least recently shown first, that
    // mustStay does not hold back; they leave the list. The most recently
    // shown views are kept while they number no more than the views kept
    // and hold (bytesOf) no more than the bytes kept together with those
    // held back among them; the most recent is kept in any case.
    std::vector<Entry> TakeStale(const std::function<bool(const QWidget*)>& mustStay,
                                 const std::function<std::size_t(const QWidget*)>& bytesOf);
    // Every view; the list is empty afterwards.
    std::vector<Entry> TakeAll();
    // Every view, the most recently shown first.
    std::vector<const QWidget*> Views() const;
    std::size_t Count() const { return views_.size(); }

private:
    std::list<Entry>::const_iterator Position(const QTreeWidgetItem* item) const;

    Kept kept_;
    std::list<Entry> views_;  // most recently shown first
};
