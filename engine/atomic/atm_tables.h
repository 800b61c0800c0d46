#pragma once
// The atomic-model (ATM) tables (rows in atm_tables.def), reached through
// atm_tables(). Per-gas tables have num_atomic_species entries; per-level
// and per-group tables have atm_level_capacity rows for every gas, indexed
// (row, gas) from 1.
//
// allocate_initial_atomic_arrays() releases and allocates all of them in
// the order of the table; the first failure is reported (owner
// "allocate_initial_atomic_arrays", code 9000) and ends the call, leaving
// the later tables unallocated (also those of an earlier run). Only when
// all are allocated are they filled:
// format numbers -1, split indices -9, texts blank, everything else 0.

#include "engine/state/engine_array.h"

#include <cstdint>
#include <string_view>

inline constexpr std::int32_t atm_level_capacity = 75000;

// Texts of N characters, atm_level_capacity rows per gas.
template <int N>
class atm_text_table {
public:
    static constexpr int length = N;

    engine_text_array& storage() { return texts_; }
    const engine_text_array& storage() const { return texts_; }

    std::string_view operator()(std::int32_t row, std::int32_t gas) const
    {
        return texts_(position(row, gas));
    }
    char* element(std::int32_t row, std::int32_t gas) { return texts_.element(position(row, gas)); }
    void assign(std::int32_t row, std::int32_t gas, std::string_view text)
    {
        texts_.assign(position(row, gas), text);
    }

private:
    std::int32_t position(std::int32_t row, std::int32_t gas) const
    {
#ifdef DIDEVOD_BOUNDS_CHECKS
        if (row < 1 || row > atm_level_capacity)
            engine_array_detail::index_out_of_bounds(texts_.name(), 1, row, 1, atm_level_capacity);
#endif
        return row + atm_level_capacity * (gas - 1);
    }

    engine_text_array texts_;
};

using atm_gas_ints = engine_array<std::int32_t, 1>;
using atm_level_ints = engine_array<std::int32_t, 2>;
using atm_level_reals = engine_array<double, 2>;
using atm_config_texts = atm_text_table<130>;
using atm_term_texts = atm_text_table<10>;

struct atm_file_tables {
#define ATM_TABLE(shape, name, fill) shape name;
#include "engine/atomic/atm_tables.def"
#undef ATM_TABLE
};

atm_file_tables& atm_tables();

void allocate_initial_atomic_arrays();
