#pragma once
// What a piece of engine code writes into the module arrays: a snapshot of
// every allocated numeric module array (its shape and a hash of its own
// storage), and the names of the arrays whose snapshot differs between two
// of them. Text and record arrays are left out.

#include "engine/state/engine_array.h"
#include "engine/state/module_registry.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <string_view>

namespace didevod::test {

struct array_state {
    const void* array = nullptr;
    std::int64_t size = 0;
    std::uint64_t hash = 0;
    bool operator==(const array_state& other) const { return size == other.size && hash == other.hash; }
};

using module_array_snapshot = std::map<std::string, array_state>;

namespace snapshot_detail {

template <class T, int Rank>
array_state state_of(void* array)
{
    auto& a = *static_cast<engine_array<T, Rank>*>(array);
    array_state s{array, a.size(), 1469598103934665603ULL};
    const auto* bytes = reinterpret_cast<const unsigned char*>(a.own_data());
    for (std::size_t k = 0; k < static_cast<std::size_t>(a.size()) * sizeof(T); ++k)
        s.hash = (s.hash ^ bytes[k]) * 1099511628211ULL;
    return s;
}

template <class T>
bool add_state(const module_array_row& row, module_array_snapshot& snapshot)
{
    array_state s;
    switch (row.rank) {
    case 1: s = state_of<T, 1>(row.array); break;
    case 2: s = state_of<T, 2>(row.array); break;
    case 3: s = state_of<T, 3>(row.array); break;
    case 4: s = state_of<T, 4>(row.array); break;
    default: return false;
    }
    snapshot[std::string(row.module) + "." + row.name] = s;
    return true;
}

}  // namespace snapshot_detail

inline module_array_snapshot snapshot_module_arrays()
{
    module_array_snapshot snapshot;
    for (const module_array_row& row : module_array_registry()) {
        if (!row.allocated()) continue;
        const std::string_view element = row.element;
        if (element == "r8") snapshot_detail::add_state<double>(row, snapshot);
        else if (element == "r4") snapshot_detail::add_state<float>(row, snapshot);
        else if (element == "i4") snapshot_detail::add_state<std::int32_t>(row, snapshot);
        else if (element == "i2") snapshot_detail::add_state<std::int16_t>(row, snapshot);
        else if (element == "l4") snapshot_detail::add_state<engine_logical>(row, snapshot);
    }
    return snapshot;
}

// The arrays (module.name -> the array) allocated in either snapshot whose
// state differs.
inline std::map<std::string, const void*> changed_arrays(const module_array_snapshot& before,
                                                         const module_array_snapshot& after)
{
    std::map<std::string, const void*> changed;
    for (const auto& [name, state] : after) {
        const auto old = before.find(name);
        if (old == before.end() || !(old->second == state)) changed[name] = state.array;
    }
    for (const auto& [name, state] : before)
        if (!after.contains(name)) changed[name] = state.array;
    return changed;
}

}  // namespace didevod::test
