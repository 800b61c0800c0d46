#pragma once
// Shared set-up of the tests of the run-input stores: a valid single-cell
// run input that each test changes a few fields of, and a fixture that
// resets the engine's error state, records the posts and the services the
// stores call, and keeps the reading of atomic-model files from running
// (the tests give no files).

#include "engine/los/detector_values.h"
#include "engine/opacity/opacity_tables.h"
#include "engine/runtime/engine_input.h"
#include "engine/runtime/service_seam.h"
#include "engine/state/engine_allocation.h"
#include "engine/state/engine_error.h"
#include "tests/support/recording_callbacks.h"
#include "workspace/engine_input_record.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace store_test {

template <std::size_t N>
void set_text(char (&buffer)[N], std::string_view text)
{
    std::memset(buffer, 0, N);
    std::memcpy(buffer, text.data(), std::min(text.size(), N - 1));
}

inline bool ends_with(std::string_view text, std::string_view end)
{
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

inline std::string trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

// One carbon material of one gas (Z 6, 12.011) as a uniform cell of 1 keV,
// geometry 111, LTE, a 1 x 1 detector and a spectral grid of 1 to 5000 eV.
inline EngineInputRecord single_cell_record()
{
    EngineInputRecord r{};
    r.run_counts.num_materials = 1;
    r.run_counts.num_atomic_elements = 1;

    auto& file = r.simulation_file;
    file.uniform_temperature = 1.0;
    file.uniform_density = 0.1;
    file.uniform_areal_mass = 1.0e-3;
    file.material_number_fraction[0] = 1.0;
    file.num_time_indices = 1;
    file.time_index[0] = 1;
    file.input_data_type = 3;
    set_text(file.hydro_file_name, "none");
    set_text(file.material_var_name[0], "carbon_fraction");
    set_text(file.temperature_units, "keV");
    set_text(file.density_units, "g/cm^3");
    set_text(file.position_units, "cm");
    set_text(file.areal_mass_units, "g/cm^2");

    r.geometry = {-1.0, 1.0, -2.0, 2.0, 1.0, 111};

    auto& m = r.material;
    m.mean_atomic_weight[0] = 12.011;
    m.num_material_elements[0] = 1;
    m.element_atomic_number[0][0] = 6;
    m.element_number_fraction[0][0] = 1.0;
    set_text(m.material_name[0], "Carbon");

    auto& a = r.atomic_model;
    a.element_atomic_weight[0] = 12.011;
    a.element_atomic_number_real[0] = 6.0;
    a.coll_exc_multiplier = a.coll_iz_multiplier = a.photo_exc_multiplier = a.photo_iz_multiplier = 1.0;
    a.spont_emis_multiplier = a.rad_rec_multiplier = a.autoiz_diel_rec_multiplier = 1.0;
    a.min_osc_strength = 1.0e-12;
    a.num_angles_rr1 = 5;
    set_text(a.atomic_model_file[0], "carbon.atm");

    r.spectral_grid.min_photon_energy = 1.0;
    r.spectral_grid.max_photon_energy = 5000.0;
    r.spectral_grid.num_pts_continuum = 1000;

    auto& d = r.detector;
    d.detector_extent_1 = d.detector_extent_2 = 0.1;
    d.detector_position[0] = 10.0;
    d.pixel_count_1 = d.pixel_count_2 = 1;
    return r;
}

// Services of other subsystems that need files the tests do not give.
inline const std::set<std::string, std::less<>>& services_kept_from_running()
{
    static const std::set<std::string, std::less<>> services = {
        "read_atomic_model_file", "collapse_levels_atm", "alloc_atomic_level_modules", "setup_ltrans_level"};
    return services;
}

class StoreFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine_error_state.error_flag = false;
        engine_error_state.error_code = 0;
        reset_engine_message_buffer();
        services.clear();
        set_service_observer([this](std::string_view service) {
            services.emplace_back(service);
            return !services_kept_from_running().contains(service);
        });
        engine_input() = single_cell_record();
    }

    void TearDown() override
    {
        set_service_observer(nullptr);
        set_engine_allocation_failure_hook(nullptr);
        engine_error_state.error_flag = false;
    }

    static std::string error_text() { return trimmed(engine_error_state.trimmed_message()); }

    int count_of(std::string_view service) const
    {
        return static_cast<int>(std::count(services.begin(), services.end(), service));
    }

    std::vector<didevod::test::RecordedPost> infos_of_kind(int kind) const
    {
        std::vector<didevod::test::RecordedPost> found;
        for (const auto& post : callbacks.posts())
            if (post.event_type == 1100 && post.kind_or_code == kind) found.push_back(post);
        return found;
    }

    EngineInputRecord& input() { return engine_input(); }

    didevod::test::RecordingCallbacks callbacks;
    std::vector<std::string> services;
};

}  // namespace store_test
