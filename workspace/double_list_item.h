#pragma once

// One double in an owned-item list (extra photon energies, optical depths).

#include "workspace/linked_list.h"

struct DoubleListItem {
    double value = 0.0;
    DoubleListItem* next = nullptr;
    DoubleListItem* prev = nullptr;

    void CopyFrom(const DoubleListItem& other) { value = other.value; }
};

using DoubleList = LinkedList<DoubleListItem>;
