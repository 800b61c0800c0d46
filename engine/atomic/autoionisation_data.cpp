// The autoionisation section of an atomic data file: a rate between a
// level and a level of the next ion stage. A pair that the rate tables did
// not number becomes a new transition; either way it becomes type 9.

#include "engine/atomic/atomic_data_body.h"

#include "engine/atomic/transition_index.h"
#include "engine/state/engine_error.h"
#include "engine/state/module_atdata.h"
#include "engine/state/module_atrans.h"

#include <algorithm>

namespace fio = didevod::fortran;

namespace {

// A record whose first number is 0 ends the section. The pair is given
// lower level first.
bool read_autoionisation_record(atomic_data_body& body, autoionisation_record& r, bool& end)
{
    std::int32_t code = 0;
    double second_value = 0, unused[3] = {};
    std::vector<fio::InItem> items;
    if (has_pair_integers(body.version))
        items = {r.lower, r.upper, r.rate, second_value};
    else
        items = {code, r.rate, second_value};
    if (body.in.unformatted()) items.insert(items.end(), {unused[0], unused[1], unused[2]});
    if (!body.in.list(items)) return false;
    if (!has_pair_integers(body.version)) split_level_code(body.version, code, r.lower, r.upper);
    end = (has_pair_integers(body.version) ? r.lower : code) == 0;
    return true;
}

}  // namespace

bool apply_autoionisation_record(atomic_data_body& body, const autoionisation_record& r)
{
    std::int32_t upper = 0, lower = 0;
    if (!engine_pair(body, r.upper, r.lower, upper, lower)) return false;
    std::int32_t t = get_transition_index_level(upper, lower);
    if (t == 0) {
        if (!new_transition(body, upper, lower, autoionisation_type, t)) return false;
        ++body.radiative;
    } else if (body.storing) {
        atrans_module().ittype_level(t) = autoionisation_type;
    }
    if (body.storing) atdata_module().autiza_level(t) = static_cast<float>(std::max(r.rate, 0.0));
    return true;
}

bool read_autoionisation_section(atomic_data_body& body, bool apply_now, std::vector<autoionisation_record>& kept)
{
    body.in.set_section("read_atomic_data_file_main", "autoionisation");
    for (;;) {
        autoionisation_record r;
        bool end = false;
        if (!read_autoionisation_record(body, r, end)) return false;
        if (end) return true;
        if (!pair_selected(body, r.upper, r.lower)) {
            if (engine_error_state.error_flag) return false;
            continue;
        }
        if (!apply_now)
            kept.push_back(r);
        else if (!apply_autoionisation_record(body, r))
            return false;
    }
}
