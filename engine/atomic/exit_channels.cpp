// Radiative exit channels (format version 8 on): for a level, radiative
// transitions into special levels whose term begins "im", kept as implicit
// transitions beside the numbered ones. Energies come in hartree.

#include "engine/atomic/atomic_data_body.h"

#include "engine/runtime/timers.h"
#include "engine/state/engine_error.h"
#include "engine/state/module_atomic.h"
#include "engine/state/module_atrans.h"

#include <cmath>

namespace fio = didevod::fortran;

namespace {

constexpr std::int32_t timer_read_impl_trans = 38;
// Bounds the count read from the file before read_block sizes its vector by it.
constexpr std::int32_t max_channels_in_block = 20000;
constexpr std::int32_t max_blocks = 1000000;
constexpr double rydberg_ev = 13.605804;
constexpr double hartree_ev = 2.0 * rydberg_ev;
// UTA width of a channel: hartree to eV, times 4 pi sqrt(2).
constexpr double uta_width_factor = hartree_ev * 12.5663706144 * 1.414213562;

// One channel as the file gives it: level is a file level number, and energy, width and shift are
// in hartree. Conversion to eV and to single precision waits until store_channel.
struct exit_channel {
    std::int32_t level = 0;
    double energy = 0, f = 0, width = 0, shift = 0, g_lower = 0, g_upper = 0;
};

// The channels of one block with the same pair form a run; its first channel
// records the run's length and its lowest-energy channel (the first of
// equal lowest energies).
struct channel_run {
    // first and lowest are indices into the implicit transition arrays, counted from 1 over all
    // gases, not positions in the block. A length of 0 means no run has started.
    std::int32_t first = 0, length = 0, lowest = 0;
    std::int32_t lower = 0, upper = 0;
    float lowest_energy = 0;
};

// The selection tests come first because the term is looked up through file_level_map, which is
// used here only for selected levels.
bool channel_kept(atomic_data_body& body, std::int32_t block_level, std::int32_t channel_level)
{
    if (!file_level_selected(body, block_level) || !file_level_selected(body, channel_level)) return false;
    const std::string_view term = atomic_module().trmsym_level(body.file_level_map(channel_level));
    return term.substr(0, 2) == "im";
}

// Writes transition n and keeps its run up to date. Channels 5, 6, 7 with one level pair and
// energies 3, 2, 2 leave length 3 and lowest index 6 at entry 5.
void store_channel(atomic_data_body& body, std::int32_t n, std::int32_t block_level, const exit_channel& c,
                   channel_run& run)
{
    auto& atrans = atrans_module();
    const auto& atomic = atomic_module();
    const std::int32_t lower = body.file_level_map(block_level);
    const std::int32_t upper = body.file_level_map(c.level);
    atrans.llower_impl(n) = lower;
    atrans.lupper_impl(n) = upper;
    const auto energy = static_cast<float>(c.energy * hartree_ev);
    atrans.etrans_impl(n) = energy;
    // Compares the mapped levels, and only with the current run, so a pair that returns after a
    // different one starts a second run.
    if (run.length > 0 && run.lower == lower && run.upper == upper) {
        ++run.length;
        if (energy < run.lowest_energy) {
            run.lowest_energy = energy;
            run.lowest = n;
        }
    } else {
        run = {n, 1, n, lower, upper, energy};
    }
    // Rewritten after each stored channel, so the run's first entry is right at every point and no
    // closing step is needed when a run or block ends.
    atrans.num_same_l_u_impl(run.first) = run.length;
    atrans.index_min_de_impl(run.first) = run.lowest;
    atrans.oscstr_impl(n) = static_cast<float>(c.f);
    atrans.utawdth_impl(n) = static_cast<float>(c.width * uta_width_factor);
    float shift = static_cast<float>(c.shift * hartree_ev);
    // Tin ions of stages 6 to 39: the shift is reduced in proportion to the
    // channel energy.
    const std::int32_t stage = atomic.ionstg_level(lower);
    // A channel of 131 eV has its shift lowered by 131 * 0.4 / 13.1 = 4 eV.
    if (atomic.izgas(body.igas) == 50 && stage >= 6 && stage <= 39) shift -= std::fabs(energy) * 0.4f / 13.1f;
    atrans.utashft_impl(n) = shift;
    atrans.glower_impl(n) = static_cast<float>(c.g_lower);
    atrans.gupper_impl(n) = static_cast<float>(c.g_upper);
}

// Reads all m channels as a single list of 7 m values, so a record may spread over several lines.
// The vector gets its final size first because the items refer to fields inside it.
bool read_block(atomic_data_body& body, std::int32_t m, std::vector<exit_channel>& channels)
{
    channels.assign(static_cast<std::size_t>(m), exit_channel{});
    std::vector<fio::InItem> items;
    items.reserve(channels.size() * 7);
    for (exit_channel& c : channels)
        items.insert(items.end(), {c.level, c.energy, c.f, c.width, c.shift, c.g_lower, c.g_upper});
    return body.in.list(items);
}

bool read_blocks(atomic_data_body& body)
{
    auto& atomic = atomic_module();
    // Numbering continues after the earlier gases: with 40 and 25 transitions in gases 1 and 2,
    // the first channel kept for gas 3 becomes number 66. Those counts must therefore be final
    // before this gas is read.
    std::int32_t n = 0;
    for (std::int32_t g = 1; g < body.igas; ++g) n += atomic.num_trans_impl_in_gas(g);
    std::vector<exit_channel> channels;
    for (std::int32_t block = 1; block <= max_blocks; ++block) {
        std::int32_t level = 0, m = 0;
        if (!body.in.list({level, m})) return false;
        // A level below 1 is the normal end mark. Its count is read with it but not used.
        if (level < 1) return true;
        if (!check_file_level(body, level) || !body.in.in_range("exit channels of a block", m, 0, max_channels_in_block) ||
            !read_block(body, m, channels))
            return false;
        // A fresh run for each block keeps runs from crossing block boundaries.
        channel_run run;
        for (const exit_channel& c : channels) {
            if (!check_file_level(body, c.level)) return false;
            if (!channel_kept(body, level, c.level)) continue;
            // Kept channels are counted whether or not storing is on; with it off, nothing is
            // written to the transition arrays. The range check before the store keeps n within
            // their size.
            ++atomic.num_trans_impl_in_gas(body.igas);
            ++n;
            if (!body.storing) continue;
            if (!body.in.in_range("implicit transition", n, 1, atrans_module().num_trans_impl)) return false;
            store_channel(body, n, level, c, run);
        }
    }
    return true;
}

}  // namespace

bool read_exit_channels(atomic_data_body& body, std::string& title)
{
    body.in.set_section("read_atomic_data_file_main", "radiative exit channels");
    start_stop_timer(timer_read_impl_trans, 0);
    // A failed block read skips the title, but the timer call below still runs, so the timer is
    // closed on both outcomes.
    const bool read = read_blocks(body) && body.in.text(title);
    start_stop_timer(timer_read_impl_trans, 1);
    return read;
}
