/*
 * Keeps pairs of entry and view in one list, in the order they were last shown, and picks which
 * views to give up. Adding or showing a pair puts it at the front, while a plain look-up leaves
 * the order alone. Pairs taken out go back to the caller, as no widget is deleted here.
 */
#include "viewer/recent_views.h"

#include <algorithm>

std::list<RecentViews::Entry>::const_iterator RecentViews::Position(const QTreeWidgetItem* item) const
{
    return std::find_if(views_.begin(), views_.end(), [item](const Entry& entry) { return entry.first == item; });
}

QWidget* RecentViews::Show(const QTreeWidgetItem* item)
{
    const auto found = Position(item);
    if (found == views_.end())
        return nullptr;
    // Relinks the node itself, so no pair is copied; a pair already in front stays where it is.
    views_.splice(views_.begin(), views_, found);
    return views_.front().second;
}

QWidget* RecentViews::Find(const QTreeWidgetItem* item) const
{
    const auto found = Position(item);
    return found != views_.end() ? found->second : nullptr;
}

void RecentViews::Add(QTreeWidgetItem* item, QWidget* view)
{
    views_.emplace_front(item, view);
}

std::vector<RecentViews::Entry> RecentViews::TakeStale(const std::function<bool(const QWidget*)>& mustStay,
                                                      const std::function<std::size_t(const QWidget*)>& bytesOf)
{
    std::vector<Entry> stale;
    std::size_t position = 0;
    std::size_t held = 0;
    bool full = false;  // a view did not fit: none shown before it is kept
    for (auto it = views_.begin(); it != views_.end(); ++position) {
        const std::size_t bytes = bytesOf(it->second);
        // Once set, full stays set: with 3 views and 100 bytes kept, views of 60, 50 and 10 bytes
        // leave only the first, as 110 is too much and the third goes too, although 70 would fit.
        full = full || (position > 0 && (position >= kept_.views || held + bytes > kept_.bytes));
        if (full && !mustStay(it->second)) {
            stale.push_back(*it);
            it = views_.erase(it);
        } else {
            held += bytes;
            ++it;
        }
    }
    std::reverse(stale.begin(), stale.end());
    return stale;
}

std::vector<RecentViews::Entry> RecentViews::TakeAll()
{
    std::vector<Entry> all(views_.begin(), views_.end());
    views_.clear();
    return all;
}

std::vector<const QWidget*> RecentViews::Views() const
{
    std::vector<const QWidget*> views;
    for (const Entry& entry : views_)
        views.push_back(entry.second);
    return views;
}
