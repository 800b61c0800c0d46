#pragma once

// Whole-list copy for owned-item lists, whose items copy their fields (not
// their links) with CopyFrom: the target's items are replaced by copies of the
// source's, in order.

#include "workspace/linked_list.h"

template <typename T>
void CopyListItems(LinkedList<T>& target, const LinkedList<T>& source)
{
    if (&target == &source)
        return;
    target.RemoveAllItems();
    for (const T* item = source.head(); item != nullptr; item = item->next)
        target.AddNewItem()->CopyFrom(*item);
}
