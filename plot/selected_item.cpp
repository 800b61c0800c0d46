/*
 * Clear, CopyTo and Set assign into the existing record, so each item sharing it sees the change.
 */
#include "plot/selected_item.h"

SelectedItem::SelectedItem() : record_(std::make_shared<Record>()) {}

void SelectedItem::Clear()
{
    *record_ = Record{};
}

void SelectedItem::CopyTo(SelectedItem& other) const
{
    *other.record_ = *record_;
}

void SelectedItem::Set(int kind, int a, int b, int c, int d)
{
    *record_ = Record{kind, a, b, c, d};
}
