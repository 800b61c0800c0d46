// The checking read of a netCDF-4 file against the run's own read of it, on
// a generated 2 GB EXODUS-II file: a planar mesh of a million zones with an
// electron temperature and a density at 250 data sets. The file is written
// once into the temporary directory and removed when the benchmarks end.
// A one-data-set load is what a steady-state run reads; every data set is
// what a time-dependent run over the whole file reads. The run checks all
// the data sets it loads in one checking process, started once.

#include "engine/hydro/exodus_loader.h"
#include "engine/hydro/exodus_field_reads.h"
#include "engine/hydro/exodus_reader.h"
#include "engine/hydro/hydro_input_settings.h"
#include "engine/hydro/netcdf_file_check.h"
#include "engine/hydro/plasma_access.h"
#include "engine/state/engine_allocation.h"
#include "engine/state/engine_error.h"
#include "engine/state/fortran_units.h"

#include <benchmark/benchmark.h>
#include <netcdf.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr std::size_t zones = 1000000;
constexpr std::size_t data_sets = 250;  // 2 variables x 4 bytes x 10^6 zones x 250 = 2 GB

void must(int status) {
    if (status != NC_NOERR) std::abort();
}

// One variable of `type` over `dims`.
int defined(int ncid, const char* name, nc_type type, std::vector<int> dims) {
    int varid = -1;
    must(nc_def_var(ncid, name, type, static_cast<int>(dims.size()), dims.data(), &varid));
    return varid;
}

void write_mesh(const std::string& path) {
    int ncid = -1;
    must(nc_create(path.c_str(), NC_NETCDF4 | NC_CLOBBER, &ncid));
    int len_string, time_step, num_dim, num_nodes, num_elem, num_el_blk, in_blk, per_el, num_elem_var;
    must(nc_def_dim(ncid, "len_string", 33, &len_string));
    must(nc_def_dim(ncid, "time_step", NC_UNLIMITED, &time_step));
    must(nc_def_dim(ncid, "num_dim", 1, &num_dim));
    must(nc_def_dim(ncid, "num_nodes", zones + 1, &num_nodes));
    must(nc_def_dim(ncid, "num_elem", zones, &num_elem));
    must(nc_def_dim(ncid, "num_el_blk", 1, &num_el_blk));
    must(nc_def_dim(ncid, "num_el_in_blk1", zones, &in_blk));
    must(nc_def_dim(ncid, "num_nod_per_el1", 2, &per_el));
    must(nc_def_dim(ncid, "num_elem_var", 2, &num_elem_var));
    const int times = defined(ncid, "time_whole", NC_FLOAT, {time_step});
    const int coor_names = defined(ncid, "coor_names", NC_CHAR, {num_dim, len_string});
    const int coord = defined(ncid, "coord", NC_FLOAT, {num_dim, num_nodes});
    const int connect = defined(ncid, "connect1", NC_INT, {in_blk, per_el});
    const int names = defined(ncid, "name_elem_var", NC_CHAR, {num_elem_var, len_string});
    const int te = defined(ncid, "vals_elem_var1eb1", NC_FLOAT, {time_step, in_blk});
    const int rho = defined(ncid, "vals_elem_var2eb1", NC_FLOAT, {time_step, in_blk});
    must(nc_put_att_text(ncid, connect, "elem_type", 4, "BAR2"));
    must(nc_put_att_text(ncid, NC_GLOBAL, "title", 5, "bench"));
    must(nc_enddef(ncid));
    std::vector<char> name_text(2 * 33, '\0');
    name_text[0] = 'x';
    must(nc_put_var_text(ncid, coor_names, name_text.data()));
    name_text.assign(2 * 33, '\0');
    name_text[0] = 't', name_text[1] = 'e', name_text[33] = 'r', name_text[34] = 'h', name_text[35] = 'o';
    must(nc_put_var_text(ncid, names, name_text.data()));
    std::vector<float> x(zones + 1);
    for (std::size_t n = 0; n <= zones; ++n) x[n] = 1.0e-6f * static_cast<float>(n);  // cm
    must(nc_put_var_float(ncid, coord, x.data()));
    std::vector<int> nodes(2 * zones);
    for (std::size_t z = 0; z < zones; ++z) {
        nodes[2 * z] = static_cast<int>(z + 1);
        nodes[2 * z + 1] = static_cast<int>(z + 2);
    }
    must(nc_put_var_int(ncid, connect, nodes.data()));
    std::vector<float> temperature(zones), density(zones, 0.01f);  // eV, g/cm^3
    for (std::size_t t = 0; t < data_sets; ++t) {
        const float time = 1.0e-11f * static_cast<float>(t);  // s
        const std::size_t record[] = {t, 0}, one[] = {1, zones};
        must(nc_put_var1_float(ncid, times, record, &time));
        for (std::size_t z = 0; z < zones; ++z) temperature[z] = 100.0f + static_cast<float>(t + z % 100);
        must(nc_put_vara_float(ncid, te, record, one, temperature.data()));
        must(nc_put_vara_float(ncid, rho, record, one, density.data()));
    }
    must(nc_close(ncid));
}

struct generated_mesh {
    std::string path = (std::filesystem::temp_directory_path() / "didevod_bench_2gb.exo").string();
    generated_mesh() { write_mesh(path); }
    ~generated_mesh() { std::filesystem::remove(path); }
};

const std::string& mesh_path() {
    static generated_mesh mesh;
    return mesh.path;
}

void prepare_run() {
    static std::string discarded;
    didevod::fortran::capture_standard_output(&discarded);
    auto& settings = hydro_input_settings();
    settings.grid.input_data_type = 1;
    settings.datafile_name = mesh_path();
    settings.node_position_read_mode = 0;
    settings.density_lookup_mode = 0;
    settings.kw_coord = {"x", "", ""};
    settings.kw_elec_temperature = "te";
    settings.kw_ion_temperature = "";
    settings.kw_rad_temperature = "";
    settings.kw_total_density = "";
    plasma_num_materials() = 1;
    allocate_char_1d(settings.kw_volume_fraction, 33, "kw_volume_fraction", "bench", 1, " ");
    settings.kw_volume_fraction.assign(1, "rho");
    // The name tables decide which variables the readers read.
    get_exodus_file_info(mesh_path());
}

// The run's load of data set t, as the simulation-data phase calls it.
void run_reads(std::int32_t t) {
    auto& s = hydro_input_settings();
    double time = 0.0;
    engine_error_state.error_flag = false;
    get_exodus_hydro_data(s.datafile_name, t, s.node_position_read_mode, s.density_lookup_mode, s.kw_coord,
                          s.kw_displ, s.kw_elec_temperature, s.kw_ion_temperature, s.kw_rad_temperature,
                          s.kw_total_density, s.kw_volume_fraction, time);
    if (engine_error_state.error_flag) {
        std::fprintf(stderr, "%s\n", std::string(engine_error_state.trimmed_message()).c_str());
        std::abort();
    }
}

// The checking process's read before a run that loads `data_sets`: the
// fields of all of them in one read, as the run's one check asks for.
void check_reads(const std::vector<std::int32_t>& data_sets) {
    std::vector<didevod::hydro::netcdf_field_read> fields;
    for (const std::int32_t t : data_sets) {
        const auto reads = field_reads_at(t);
        fields.insert(fields.end(), reads.begin(), reads.end());
    }
    std::string why;
    if (didevod::hydro::read_as_the_run_reads(mesh_path(), fields, why) != didevod::hydro::netcdf_walk_result::readable)
        std::abort();
}

std::vector<std::int32_t> every_data_set() {
    std::vector<std::int32_t> all(data_sets);
    for (std::size_t t = 0; t < data_sets; ++t) all[t] = static_cast<std::int32_t>(t + 1);
    return all;
}

void BM_RunReadOfOneDataSet(benchmark::State& state) {
    prepare_run();
    for (auto _ : state) run_reads(125);
}
BENCHMARK(BM_RunReadOfOneDataSet)->Unit(benchmark::kMillisecond);

void BM_CheckOfOneDataSet(benchmark::State& state) {
    prepare_run();
    for (auto _ : state) check_reads({125});
}
BENCHMARK(BM_CheckOfOneDataSet)->Unit(benchmark::kMillisecond);

void BM_RunReadOfEveryDataSet(benchmark::State& state) {
    prepare_run();
    for (auto _ : state)
        for (std::int32_t t = 1; t <= static_cast<std::int32_t>(data_sets); ++t) run_reads(t);
}
BENCHMARK(BM_RunReadOfEveryDataSet)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_CheckOfEveryDataSet(benchmark::State& state) {
    prepare_run();
    for (auto _ : state) check_reads(every_data_set());
}
BENCHMARK(BM_CheckOfEveryDataSet)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
