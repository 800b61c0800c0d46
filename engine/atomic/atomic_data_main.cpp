// The main body of an atomic data file: its sections in the order of the
// format version. Files of versions up to 9 give the radiative and
// autoionisation sections before the rate tables that create their
// transitions; their records are kept in memory (at full precision, for
// binary files too) and applied after the rate tables.

#include "engine/atomic/atomic_data_file.h"

#include "engine/atomic/atomic_data_body.h"
#include "engine/runtime/output_files.h"
#include "engine/runtime/timers.h"
#include "engine/state/blank_padded_text.h"
#include "engine/state/engine_error.h"
#include "engine/state/module_atomic.h"

#include <filesystem>
#include <string>
#include <system_error>

namespace {

constexpr std::int32_t timer_read_main = 15;
constexpr std::string_view autoionisation_title = "  Autoionization Rates:";
constexpr std::string_view exit_channel_title = "Radiative Exit Channels";

bool has_autoionisation_title(std::string_view title)
{
    return title.substr(0, autoionisation_title.size()) == autoionisation_title;
}

bool has_exit_channel_title(std::string_view title)
{
    return title.size() >= 25 && title.substr(2, exit_channel_title.size()) == exit_channel_title;
}

// Earlier readers went through scratch files in the run directory; one
// left behind by an interrupted run must not remain.
void remove_stale_scratch_files()
{
    std::error_code ignored;
    for (const char* name : {"aul.scratch", "autoiz.scratch"})
        std::filesystem::remove(std::filesystem::path(step_output().output_prefix + name), ignored);
}

struct early_sections {
    std::vector<radiative_record> radiative;
    std::vector<autoionisation_record> autoionisation;
};

// Versions up to 9: the radiative section and, when present, the
// autoionisation section, before the rate tables. Leaves the title line
// that follows them in `title`.
bool read_early_sections(atomic_data_body& body, early_sections& early, std::string& title)
{
    body.in.set_section("read_atomic_data_file_main", "radiative transitions");
    if (!body.in.text(title) || !read_radiative_section(body, false, early.radiative)) return false;
    body.in.set_section("read_atomic_data_file_main", "autoionisation");
    if (!body.in.text(title)) return false;
    if (has_autoionisation_title(title) && atomic_module().izgas(body.igas) >= 1) {
        if (!read_autoionisation_section(body, false, early.autoionisation) || !body.in.text(title)) return false;
    }
    return true;
}

// Versions 10 to 14: the radiative section after the rate tables, then an
// optional autoionisation section; the end of the file ends the reading.
bool read_late_sections(atomic_data_body& body)
{
    std::vector<radiative_record> none;
    std::vector<autoionisation_record> no_records;
    std::string title;
    body.in.set_section("read_atomic_data_file_main", "radiative transitions");
    if (!body.in.text(title) || !read_radiative_section(body, true, none)) return false;
    bool at_end = false;
    if (!body.in.text_or_end(title, at_end)) return !engine_error_state.error_flag;
    if (!has_autoionisation_title(title) || atomic_module().izgas(body.igas) < 1) return true;
    return read_autoionisation_section(body, true, no_records);
}

// The radiative data go to the transitions of the bound-bound table, in
// the storing pass.
bool replay_radiative_records(atomic_data_body& body, const early_sections& early)
{
    if (body.storing)
        for (const radiative_record& r : early.radiative)
            if (!store_radiative_record(body, r)) return false;
    return true;
}

// Autoionisation follows the bound-free table, in both passes.
bool replay_autoionisation_records(atomic_data_body& body, const early_sections& early)
{
    body.in.set_section("read_atomic_data_file_main", "autoionisation");
    for (const autoionisation_record& r : early.autoionisation)
        if (!apply_autoionisation_record(body, r)) return false;
    return true;
}

bool read_body(atomic_data_body& body)
{
    if (!read_level_section(body)) return false;
    const bool early_order = body.version <= 9;
    if (early_order) remove_stale_scratch_files();
    early_sections early;
    std::string title;
    if (early_order) {
        if (!read_early_sections(body, early, title)) return false;
    } else {
        body.in.set_section("read_atomic_data_file_main", "bound-bound rate table");
        if (!body.in.text(title)) return false;
    }
    atomic_module().num_trans_impl_in_gas(body.igas) = 0;
    if (body.version >= 8 && has_exit_channel_title(title) && !read_exit_channels(body, title)) return false;
    if (!read_bound_bound_table(body)) return false;
    if (early_order && !replay_radiative_records(body, early)) return false;
    if (!read_bound_free_table(body)) return false;
    return early_order ? replay_autoionisation_records(body, early) : read_late_sections(body);
}

}  // namespace

void read_atomic_data_file_main(const int& unit, const int& igas, const int& pass, const int& variant,
                                int& transitions, int& radiative, engine_array<std::int32_t, 1>& file_level_map)
{
    start_stop_timer(timer_read_main, 0);
    auto& atomic = atomic_module();
    atomic_data_input in(unit, variant == -1, without_padding(atomic.zozevu_filename(igas)));
    atomic_data_body body{in, igas, (pass & 1) != 0, atomic.atomic_table_format_type(igas), transitions,
                          radiative, file_level_map, 0, {}, std::nullopt};
    read_body(body);
    start_stop_timer(timer_read_main, 1);
}
