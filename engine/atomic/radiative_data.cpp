// The radiative section of an atomic data file: oscillator strengths,
// spontaneous emission rates, UTA widths and shifts and, from version 10
// on, NIST identifiers and oscillator strengths of other sources. A record
// adds its data to the transition that the rate tables created for its
// pair; a run that keeps only radiative transitions creates it here.

#include "engine/atomic/atomic_data_body.h"

#include "engine/atomic/atomic_model_settings.h"
#include "engine/atomic/transition_index.h"
#include "engine/state/engine_error.h"
#include "engine/state/module_atdata.h"
#include "engine/state/module_atrans.h"

#include <algorithm>
#include <string>

namespace fio = didevod::fortran;

namespace {

// First column of f in the fixed-column records (versions up to 10); the
// fields that follow are 9 columns wide.
int first_real_column(std::int32_t version)
{
    // Version 9 begins a record with two level numbers in columns 1 to 8 and 10 to 17, so f starts
    // at column 19. The other versions begin with one combined code that fills the columns before
    // f: 1 to 9 or 1 to 11.
    if (version == 9) return 19;
    return version <= 6 ? 10 : 12;
}

bool read_fixed_columns(atomic_data_body& body, radiative_record& r)
{
    const std::int32_t v = body.version;
    std::string line;
    if (!body.in.text(line)) return false;
    atomic_data_input& in = body.in;
    if (v == 9) {
        if (!in.integer_field(line, 1, 8, r.upper) || !in.integer_field(line, 10, 17, r.lower)) return false;
    } else {
        std::int32_t code = 0;
        if (!in.integer_field(line, 1, first_real_column(v) - 1, code)) return false;
        split_level_code(v, code, r.upper, r.lower);
    }
    const int c = first_real_column(v);
    // Field k covers nine columns from c + 9k: with f at column 12, a lies in 21 to 29 and field 4
    // in 48 to 56. Fields 2 and 3 are passed over.
    const auto real = [&](int k, double& value) { return in.real_field(line, c + 9 * k, c + 9 * k + 8, value, 0, 1); };
    if (!real(0, r.f) || !real(1, r.a)) return false;
    // Fields that a version lacks keep the values the record was created with.
    if (v <= 3) return true;
    if (!real(4, r.uta_width_cfg) || !real(5, r.uta_width_trm) || !real(6, r.uta_shift)) return false;
    return v <= 5 || real(7, r.f_two_photon);
}

bool read_binary_up_to_10(atomic_data_body& body, radiative_record& r)
{
    const std::int32_t v = body.version;
    std::int32_t code = 0, unused_1 = 0, unused_2 = 0;
    std::vector<fio::InItem> items;
    if (v == 9) {
        items = {r.upper, r.lower};
    } else {
        items = {code};
    }
    items.insert(items.end(), {r.f, r.a});
    // The two unused integers take up places 2 and 3, which the fixed-column reader skips; without
    // them the widths and the shift would be filled from the wrong values.
    if (v >= 4) items.insert(items.end(), {unused_1, unused_2, r.uta_width_cfg, r.uta_width_trm, r.uta_shift});
    if (v >= 6) items.emplace_back(r.f_two_photon);
    if (!body.in.list(items)) return false;
    // The code has its value only once the list has been read, so the split has to follow the
    // read.
    if (v != 9) split_level_code(v, code, r.upper, r.lower);
    return true;
}

bool read_free_form(atomic_data_body& body, radiative_record& r)
{
    std::int32_t unused_1 = 0, unused_2 = 0;
    std::vector<fio::InItem> items = {r.upper, r.lower, r.f, r.a, unused_1, unused_2, r.uta_width_cfg,
                                      r.uta_width_trm, r.uta_shift, r.f_two_photon, r.nist_id};
    if (body.version >= 14) items.insert(items.end(), {r.wl_nist, r.f_zozevu, r.f_nist, r.f_other});
    return body.in.list(items);
}

// A record whose upper level is 0 ends the section.
bool read_radiative_record(atomic_data_body& body, radiative_record& r, bool& end)
{
    bool read = false;
    if (body.version >= 11)
        read = read_free_form(body, r);
    else
        read = body.in.unformatted() ? read_binary_up_to_10(body, r) : read_fixed_columns(body, r);
    // A failed read does not count as the end of the section, even with upper at 0.
    end = read && r.upper == 0;
    return read;
}

}  // namespace

// Takes a record in the file's level numbers and writes it over the transition of its pair. False
// means a failure; a pair without a transition is skipped as a success.
bool store_radiative_record(atomic_data_body& body, const radiative_record& r)
{
    std::int32_t upper = 0, lower = 0, t = 0;
    if (!engine_pair(body, r.upper, r.lower, upper, lower)) return false;
    // The bound-bound table creates no transitions in this mode, so there is none to look up.
    if (use_rad_trans_only) {
        if (!new_transition(body, upper, lower, bound_bound_type, t)) return false;
    } else {
        t = get_transition_index_level(upper, lower);
        if (t == 0) return true;
    }
    auto& atrans = atrans_module();
    auto& atdata = atdata_module();
    const std::int32_t v = body.version;
    atrans.oscstr_level(t) = r.f;
    atrans.osc2ph_level(t) = static_cast<float>(v >= 6 ? r.f_two_photon : 0.0);
    // A negative rate is stored as 0.
    atdata.spnema_level(t) = static_cast<float>(std::max(r.a, 0.0));
    atdata.spn2ph_level(t) = 0.0f;
    // The UTA data of versions below 8 are not used.
    atrans.uta_width_cfg_level(t) = v >= 8 ? r.uta_width_cfg : 0.0;
    atrans.uta_width_trm_level(t) = v >= 8 ? r.uta_width_trm : 0.0;
    atrans.uta_shift_level(t) = v >= 8 ? r.uta_shift : 0.0;
    if (v >= 10) {
        atrans.nistid_level(t) = r.nist_id;
        atrans.wl_nist_level(t) = r.wl_nist;
        atrans.f_zozevu_level(t) = r.f_zozevu;
        atrans.f_nist_level(t) = r.f_nist;
        atrans.f_other_level(t) = r.f_other;
    }
    return true;
}

// Selected records are counted in body.radiative in either mode. With store_now off they go to
// kept, still in file numbering, which is the form store_radiative_record takes.
bool read_radiative_section(atomic_data_body& body, bool store_now, std::vector<radiative_record>& kept)
{
    body.in.set_section("read_atomic_data_file_main", "radiative transitions");
    for (;;) {
        // A new record each time round, so that fields missing from this version cannot carry over
        // from the record before.
        radiative_record r;
        bool end = false;
        if (!read_radiative_record(body, r, end)) return false;
        if (end) return true;
        if (!pair_selected(body, r.upper, r.lower)) {
            // The error flag tells a failed selection from a pair that is merely left out.
            if (engine_error_state.error_flag) return false;
            continue;
        }
        ++body.radiative;
        if (!store_now)
            kept.push_back(r);
        else if (body.storing && !store_radiative_record(body, r))
            return false;
    }
}
