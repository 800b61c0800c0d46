// The rate tables of an atomic data file: the bound-bound table (pairs of
// levels of one ion stage, collisional de-excitation coefficients) and the
// bound-free table (collisional, radiative and dielectronic recombination
// coefficients). They create most transitions of a gas.

#include "engine/atomic/atomic_data_body.h"

#include "engine/atomic/atomic_model_settings.h"
#include "engine/runtime/timers.h"
#include "engine/state/engine_error.h"
#include "engine/state/module_atdata.h"
#include "engine/state/module_atrans.h"

#include <algorithm>
#include <span>

namespace fio = didevod::fortran;

namespace {

constexpr std::int32_t timer_read_rate_coeff = 39;
constexpr std::int32_t end_of_table = -1;
// Rates below this are raised to it before they are stored.
constexpr double smallest_rate = 1e-100;

float clamped(double value) { return static_cast<float>(std::max(value, smallest_rate)); }

std::int32_t temperature_points(const atomic_data_body& body) { return atdata_module().ndatte(body.igas); }
std::int32_t density_points(const atomic_data_body& body) { return atdata_module().ndatde(body.igas); }

// A rate record; with end_allowed the end of the file before it is no
// failure (false with at_end set).
bool read_rate_record(atomic_data_body& body, rate_record& record, bool end_allowed, bool& at_end)
{
    at_end = false;
    const std::span<double> values(record.values.data(), static_cast<std::size_t>(temperature_points(body)));
    bool read = false;
    if (has_pair_integers(body.version)) {
        const fio::InItem items[] = {record.upper, record.lower, values};
        read = body.in.list_or_end(items, at_end);
        record.first = record.upper;
    } else {
        const fio::InItem items[] = {record.first, values};
        read = body.in.list_or_end(items, at_end);
        if (read && record.first != end_of_table) split_level_code(body.version, record.first, record.upper, record.lower);
    }
    if (at_end && !end_allowed) return body.in.fail("unexpected end of file");
    return read;
}

bool read_rate_record(atomic_data_body& body, rate_record& record)
{
    bool at_end = false;
    return read_rate_record(body, record, false, at_end);
}

void store_bound_bound(const atomic_data_body& body, std::int32_t t, const rate_record& deexcitation)
{
    auto& atdata = atdata_module();
    for (std::int32_t k = 1; k <= temperature_points(body); ++k) {
        atdata.cldexa_level(k, t) = clamped(deexcitation.values[static_cast<std::size_t>(k - 1)]);
        atdata.clreca_level(k, t) = 0.0f;
        atdata.rdreca_level(k, t) = 0.0f;
        for (std::int32_t j = 1; j <= density_points(body); ++j) atdata.dielra_level(k, j, t) = 0.0f;
    }
    atdata.autiza_level(t) = 0.0f;
}

// groups: not kept, collisional recombination, radiative recombination,
// then one dielectronic record per density point.
void store_bound_free(const atomic_data_body& body, std::int32_t t, std::span<const rate_record> group)
{
    auto& atdata = atdata_module();
    auto& atrans = atrans_module();
    atrans.oscstr_level(t) = 0.0;
    atdata.spnema_level(t) = 0.0f;
    atrans.osc2ph_level(t) = 0.0f;
    atdata.spn2ph_level(t) = 0.0f;
    atrans.nistid_level(t) = 0;
    atrans.wl_nist_level(t) = 0.0;
    atrans.f_zozevu_level(t) = 0.0;
    atrans.f_nist_level(t) = 0.0;
    atrans.f_other_level(t) = 0.0;
    for (std::int32_t k = 1; k <= temperature_points(body); ++k) {
        const auto value = [&](std::size_t record) { return clamped(group[record].values[static_cast<std::size_t>(k - 1)]); };
        if (!use_rad_trans_only) {
            atdata.cldexa_level(k, t) = 0.0f;
            atdata.clreca_level(k, t) = value(1);
            for (std::int32_t j = 1; j <= density_points(body); ++j)
                atdata.dielra_level(k, j, t) = value(2 + static_cast<std::size_t>(j));
        }
        atdata.rdreca_level(k, t) = value(2);
    }
    atdata.autiza_level(t) = 0.0f;
}

// The bound-bound table ends at a -1 record, or at a record that cannot
// belong to it (two ion stages, or an upper level below the one before):
// that record begins the bound-free table.
bool bound_bound_table(atomic_data_body& body)
{
    std::int32_t previous_upper = 0;
    for (;;) {
        rate_record first;
        if (!read_rate_record(body, first)) return false;
        if (first.first == end_of_table) return true;
        if (!check_file_level(body, first.upper) || !check_file_level(body, first.lower)) return false;
        if (body.file_stage[static_cast<std::size_t>(first.upper)] !=
                body.file_stage[static_cast<std::size_t>(first.lower)] ||
            first.upper < previous_upper) {
            body.stepped_back = first;
            return true;
        }
        previous_upper = first.upper;
        rate_record deexcitation;
        if (!read_rate_record(body, deexcitation)) return false;
        if (use_rad_trans_only || !file_level_selected(body, first.upper) || !file_level_selected(body, first.lower))
            continue;
        std::int32_t upper = 0, lower = 0, t = 0;
        if (!engine_pair(body, first.upper, first.lower, upper, lower)) return false;
        if (!new_transition(body, upper, lower, bound_bound_type, t)) return false;
        if (body.storing) store_bound_bound(body, t, deexcitation);
    }
}

}  // namespace

bool read_bound_bound_table(atomic_data_body& body)
{
    body.in.set_section("read_atomic_data_file_main", "bound-bound rate table");
    start_stop_timer(timer_read_rate_coeff, 0);
    const bool read = bound_bound_table(body);
    start_stop_timer(timer_read_rate_coeff, 1);
    return read;
}

bool read_bound_free_table(atomic_data_body& body)
{
    body.in.set_section("read_atomic_data_file_main", "bound-free rate table");
    std::vector<rate_record> group(3 + static_cast<std::size_t>(density_points(body)));
    for (;;) {
        if (body.stepped_back) {
            group[0] = *body.stepped_back;
            body.stepped_back.reset();
        } else {
            bool at_end = false;
            // A formatted file may end right after its last group.
            if (!read_rate_record(body, group[0], !body.in.unformatted(), at_end)) return at_end;
        }
        if (group[0].first == end_of_table) return true;
        for (std::size_t r = 1; r < group.size(); ++r)
            if (!read_rate_record(body, group[r])) return false;
        if (!pair_selected(body, group[0].upper, group[0].lower)) {
            if (engine_error_state.error_flag) return false;
            continue;
        }
        std::int32_t upper = 0, lower = 0, t = 0;
        if (!engine_pair(body, group[0].upper, group[0].lower, upper, lower)) return false;
        if (!new_transition(body, upper, lower, bound_free_type, t)) return false;
        ++body.radiative;
        if (body.storing) store_bound_free(body, t, group);
    }
}
