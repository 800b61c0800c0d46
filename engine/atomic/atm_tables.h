#pragma once
// The atomic-model (ATM) tables (rows in atm_tables.def), reached through
// atm_tables(). Per-gas tables have num_atomic_species entries; per-level
// and per-group tables have atm_level_capacity rows for every gas, indexed
// (row, gas) from 1.
//
// allocate_initial_atomic_arrays() releases all of them, then allocates and
// fills them in the order of the table: format numbers -1, split indices -9,
// texts blank, everything else 0. The first failure is reported (owner
// "allocate_initial_atomic_arrays", code 9000) and ends the call, leaving
// the later tables unallocated (also those of an earlier run).

#include "engine/state/engine_array.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::int32_t atm_level_capacity = 75000;

// Texts of N characters, atm_level_capacity rows per gas. The rows are
// filled lazily: a row reads as the fill text until it is written, and
// only the rows up to the highest one written of each gas are ever touched,
// so a table costs memory and time for the levels read, not for the
// capacity.
template <int N>
class atm_text_table {
public:
    static constexpr int length = N;

    // Releases, then allocates capacity rows for every gas, all reading as
    // blanks; false when the storage cannot be had.
    [[nodiscard]] bool allocate(std::string_view name, std::int32_t gases)
    {
        release();
        const std::int64_t rows = std::int64_t{atm_level_capacity} * std::max(gases, 0);
        if (rows > std::numeric_limits<std::int32_t>::max() ||
            !texts_.allocate(name, N, static_cast<std::int32_t>(rows)))
            return false;
        rows_touched_.assign(static_cast<std::size_t>(std::max(gases, 0)), 0);
        fill_.assign(N, ' ');
        return true;
    }
    void release()
    {
        texts_.release();
        rows_touched_.clear();
    }
    // Every row := text, blank-padded or cut to N characters.
    void fill(std::string_view text)
    {
        fill_.assign(text.substr(0, std::min<std::size_t>(text.size(), N)));
        fill_.resize(N, ' ');
        std::fill(rows_touched_.begin(), rows_touched_.end(), 0);
    }
    // This table := from, a table of the same gases.
    void copy_from(const atm_text_table& from)
    {
        fill_ = from.fill_;
        for (std::size_t g = 0; g < rows_touched_.size() && g < from.rows_touched_.size(); ++g) {
            const auto gas = static_cast<std::int32_t>(g + 1);
            rows_touched_[g] = from.rows_touched_[g];
            if (rows_touched_[g] > 0)
                std::copy_n(from.texts_.element(position(1, gas)), std::size_t{N} * rows_touched_[g],
                            texts_.element(position(1, gas)));
        }
    }

    const engine_text_array& storage() const { return texts_; }

    std::string_view operator()(std::int32_t row, std::int32_t gas) const
    {
        const std::int32_t at = position(row, gas);
        if (row > rows_touched_[static_cast<std::size_t>(gas - 1)]) return fill_;
        return texts_(at);
    }
    char* element(std::int32_t row, std::int32_t gas)
    {
        const std::int32_t at = position(row, gas);
        touch_rows_up_to(row, gas);
        return texts_.element(at);
    }
    void assign(std::int32_t row, std::int32_t gas, std::string_view text)
    {
        const std::int32_t at = position(row, gas);
        touch_rows_up_to(row, gas);
        texts_.assign(at, text);
    }

private:
    std::int32_t position(std::int32_t row, std::int32_t gas) const
    {
#ifdef DIDEVOD_BOUNDS_CHECKS
        if (row < 1 || row > atm_level_capacity)
            engine_array_detail::index_out_of_bounds(texts_.name(), 1, row, 1, atm_level_capacity);
        if (gas < 1 || gas > static_cast<std::int32_t>(rows_touched_.size()))
            engine_array_detail::index_out_of_bounds(texts_.name(), 2, gas, 1,
                                                     static_cast<std::int64_t>(rows_touched_.size()));
#endif
        return row + atm_level_capacity * (gas - 1);
    }

    // Rows not yet touched up to `row` take the fill text.
    void touch_rows_up_to(std::int32_t row, std::int32_t gas)
    {
        std::int32_t& touched = rows_touched_[static_cast<std::size_t>(gas - 1)];
        for (; touched < row; ++touched) std::copy_n(fill_.data(), N, texts_.element(position(touched + 1, gas)));
    }

    engine_text_array texts_;
    std::vector<std::int32_t> rows_touched_;  // per gas: rows 1..n hold their own text
    std::string fill_;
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
