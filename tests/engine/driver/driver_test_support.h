#pragma once
// Shared set-up of the run-driver tests and benchmarks: a scripted seam
// (which service faults, and how), a step directory to run in, and a small
// hydrogen-like atomic model loaded into the engine's modules.

#include "engine/driver/run_driver.h"
#include "engine/hydro/hydro_input_settings.h"
#include "engine/los/detector_values.h"
#include "engine/photon_mesh/photon_mesh.h"
#include "engine/runtime/engine_callbacks.h"
#include "engine/runtime/engine_input.h"
#include "engine/runtime/output_files.h"
#include "engine/runtime/run_state.h"
#include "engine/runtime/service_seam.h"
#include "engine/runtime/stored_run_input.h"
#include "engine/state/active_atomic_model.h"
#include "engine/state/engine_allocation.h"
#include "engine/state/engine_error.h"
#include "engine/state/fortran_units.h"
#include "engine/state/module_atomic.h"
#include "engine/state/module_atrans.h"
#include "engine/state/module_hydro.h"
#include "engine/state/module_photoiz_xsec.h"
#include "engine/state/module_plasma.h"
#include "tests/support/parallel_lines_of_sight.h"
#include "tests/support/scripted_line_geometry.h"
#include "tests/support/temp_dir.h"
#include "workspace/engine_input_record.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace didevod::test {

enum class fault_kind { none, error, abort_step, abort_run };

// What a scripted service does when it is entered for the n-th time.
struct service_fault {
    std::string service;
    fault_kind kind = fault_kind::none;
    int occurrence = 1;
    std::int32_t code = 1;
    std::string text = "Exception thrown in -scripted-:  scripted failure";
};

// The values of an engine array, in order.
inline std::vector<std::int32_t> values_of(const engine_array<std::int32_t, 1>& array)
{
    return {array.begin(), array.end()};
}

// The services of other subsystems that the driver tests let run: plain
// allocations, the population file reader and what the tests script
// (marked zones, crossings). The others need a complete run input (mesh,
// plasma, atomic data, detector) and are kept from running; a test still
// sees them entered and can fault them.
inline bool service_runs_in_driver_tests(std::string_view service)
{
    static const std::set<std::string, std::less<>> services = {
        "allocate_popul_storage_arrays", "read_populations", "mark_dca_zones", "mark_crossed_zones",
        "allocate_photon_energy_arrays"};
    return services.contains(service);
}

// Installs itself as the service observer for its lifetime: records every
// service entered, applies the fault, and runs `on_enter` first when set.
class scripted_seam {
public:
    scripted_seam()
    {
        set_service_observer([this](std::string_view service) { return enter(service); });
    }
    ~scripted_seam() { set_service_observer(nullptr); }
    scripted_seam(const scripted_seam&) = delete;
    scripted_seam& operator=(const scripted_seam&) = delete;

    service_fault fault;
    std::function<void(std::string_view)> on_enter;
    std::vector<std::string> calls;

    int count(std::string_view service) const
    {
        return static_cast<int>(std::count(calls.begin(), calls.end(), service));
    }

private:
    bool enter(std::string_view service)
    {
        calls.emplace_back(service);
        if (on_enter)
            on_enter(service);
        if (service == fault.service && count(service) == fault.occurrence)
            apply_fault();
        return service_runs_in_driver_tests(service);
    }

    void apply_fault() const
    {
        switch (fault.kind) {
        case fault_kind::error: raise_engine_error(fault.code, fault.text); break;
        case fault_kind::abort_step: SetAbortRequest(1); break;
        case fault_kind::abort_run: SetAbortRequest(2); break;
        case fault_kind::none: break;
        }
    }
};

// A run directory with results/t0003 made current for the object's lifetime
// (steps write "./" names and the .etd two levels up).
class step_directory {
public:
    explicit step_directory(const std::string& step = "t0003")
        : previous_(std::filesystem::current_path())
    {
        step_path_ = temp_.path() / "results" / step;
        std::filesystem::create_directories(step_path_);
        std::filesystem::current_path(step_path_);
    }
    ~step_directory() { std::filesystem::current_path(previous_); }
    step_directory(const step_directory&) = delete;
    step_directory& operator=(const step_directory&) = delete;

    const std::filesystem::path& run_path() const { return temp_.path(); }
    const std::filesystem::path& step_path() const { return step_path_; }

private:
    TempDir temp_;
    std::filesystem::path previous_;
    std::filesystem::path step_path_;
};

// A banner clock that always reads the same moment, so written headers
// compare with their fixtures.
inline banner_date_time fixed_banner_time()
{
    return {2026, 12, 1, 10, 20, 30, 400};
}

// Engine state every driver test starts from: the subsystems connected,
// nothing scripted, no error, no abort, one line of sight, no zones, run
// "run".
inline void reset_driver_state()
{
    didevod::fortran::close_all_units();
    connect_engine_subsystems();
    scripted::crossings() = {};
    run_switches() = run_switches_type{};
    kinetics_settings().use_scrt_2drz = false;
    kinetics_settings().use_scrt_2dxy = false;
    kinetics_settings().use_scrt_2dpi = false;
    clear_population_flags();
    run_state().nonlocal_phase_active = false;
    engine_error_state.error_flag = false;
    engine_error_state.error_code = 0;
    reset_engine_message_buffer();
    user_abort_state = 0;
    SetAbortRequest(0);
    current_time_index = 3;
    step_output().run_name = "run";
    step_output().output_prefix = "./";
    step_output().run_mode = 0;
    step_output().spectrum_step = true;
    step_output().etd_written = false;
    num_photon_energies = 0;
    run_state().num_tdep_pop_times = 0;
    run_state().num_intersected_zones = 0;
    engine_input().run_header = RunHeader{};
    std::copy_n("run", 3, engine_input().run_header.run_name);
    detector_values_type& detector = detector_values();
    detector.num_los = 1;
    detector.image_projection_type = 0;
    detector.detector_shape = 0;
    detector.num_rays_per_los = 0;  // the zone survey traces nothing
    detector.num_xrd_filter_files = 0;
    detector.num_framing_camera_filter_files = 0;
    spectral_settings().min_photon_energy = 1.0;
    spectral_settings().max_photon_energy = 5000.0;
    plasma_module().num_zones = 0;
    plasma_module().num_materials = 0;
    hydro_input_settings().time_dependent_run = 0;
    hydro_input_settings().grid.geometry_type = 111;
    hydro_times_module().hydro_sim_time = 0.0;
}

// One material of density 1 g/cm^3 modelled by the kinetics in the given
// zones and absent elsewhere: the zones the kinetics computes.
inline void hold_dca_material_in(const std::vector<std::int32_t>& zones)
{
    module_plasma& plasma = plasma_module();
    plasma.num_materials = 1;
    allocate_r4_2d(plasma.material_density, "material_density", "test", 1, plasma.num_zones, 0.0);
    for (const std::int32_t zone : zones)
        if (zone >= 1 && zone <= plasma.num_zones)
            plasma.material_density(1, zone) = 1.0f;
}

// One species (Z = 1) of five levels and five transitions, the same in the
// population and the spectral model:
//   level  stage  energy (eV)  g   J
//     1      1      0.0        2  0.5
//     2      1     10.2        8  1.5
//     3      1     12.09      18  2.5
//     4      2     13.6        1  0.0   ground of stage 2
//     5      1     20.0        2  0.5   above the next ground
//   t1 type 1, 1->2, f 0.4162; t2 type 1, 1->3, f 0.0791; t3 type 9;
//   t4 type 6, 1->4, sigma0 6.3e-18; t5 type 1, 1->5, f 0.01.
inline void load_hydrogen_model()
{
    module_atomic& atomic = atomic_module();
    module_atrans& atrans = atrans_module();
    atomic.num_atomic_species = 1;
    atomic.num_levels_group_pop = 5;
    atomic.num_levels_group_spec = 5;
    atomic.max_levels_in_a_group = 1;
    atrans.num_trans_group_pop = 5;
    atrans.num_trans_group_spec = 5;
    alloc_initial_module_atomic();
    alloc_file_names_module_atomic();
    alloc_atomic_group_pop_module_atomic();
    alloc_atomic_group_spec_module_atomic();
    alloc_initial_module_atrans();
    alloc_trans_group_pop_module_atrans();
    alloc_trans_group_spec_module_atrans();
    alloc_trans_group_pop_module_photoiz_xsec();
    alloc_trans_group_spec_module_photoiz_xsec();

    atomic.atomwt(1) = 1.008;
    atomic.atomic_model_filename.assign(1, "h_model.atm");
    const double energies[] = {0.0, 10.2, 12.09, 13.6, 20.0};
    const double weights[] = {2.0, 8.0, 18.0, 1.0, 2.0};
    const double momenta[] = {0.5, 1.5, 2.5, 0.0, 0.5};
    const std::int32_t stages[] = {1, 1, 1, 2, 1};
    const char* symbols[] = {"2S", "2P", "2D", "1S", "2S"};
    const char* configurations[] = {"1s1", "2p1", "3d1", "1s0", "4s1"};
    const std::int32_t types[] = {1, 1, 9, 6, 1};
    const std::int32_t uppers[] = {2, 3, 4, 4, 5};
    const double transition_energies[] = {10.2, 12.09, 13.6, 13.6, 20.0};
    const double strengths[] = {0.4162, 0.0791, 0.0, 0.0, 0.01};
    for (const std::int32_t model : {0, 1}) {
        set_active_atomic_model(model);
        atomic.izgas(1) = 1;
        atomic.lkmin(1) = 1;
        atomic.lkmax(1) = 5;
        atomic.igroun(1, 1) = 1;
        atomic.igroun(1, 2) = 4;
        for (std::int32_t l = 1; l <= 5; ++l) {
            const std::size_t i = static_cast<std::size_t>(l - 1);
            atomic.energy(l) = energies[i];
            atomic.statwt(l) = weights[i];
            atomic.xjqn(l) = momenta[i];
            atomic.ionstg(l) = stages[i];
            atomic.kgas(l) = 1;
            atomic.trmsym.assign(l, symbols[i]);
            atomic.config_etd.assign(l, configurations[i]);
        }
        for (std::int32_t t = 1; t <= 5; ++t) {
            const std::size_t i = static_cast<std::size_t>(t - 1);
            atrans.ittype(t) = types[i];
            atrans.llower(t) = 1;
            atrans.lupper(t) = uppers[i];
            atrans.etrans(t) = transition_energies[i];
            atrans.oscstr(t) = strengths[i];
            atrans.uta_lineshift(t) = 0.0;
        }
        photoiz_xsec_module().pixs0(4) = 6.3e-18f;
        photoiz_xsec_module().hvedge(4) = 13.6f;
    }
}

}  // namespace didevod::test
