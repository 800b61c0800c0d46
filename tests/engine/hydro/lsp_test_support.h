#pragma once
// Shared set-up of the particle-in-cell tests: the authored files of
// tests/data/hydro/lsp, variants of them written into a temporary
// directory, and generated LSP-2 files of any grid size.

#include "hydro_test_fixture.h"

#include "engine/hydro/lsp_state.h"
#include "engine/state/engine_allocation.h"
#include "engine/state/module_hydro.h"
#include "lsp2_generated_file.h"
#include "tests/support/temp_dir.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// Atomic weights (g/mol) of the particle runs' materials, and Avogadro's
// number as the file format takes it.
inline constexpr double proton_weight = 1.00728;
inline constexpr double carbon_weight = 12.011;
inline constexpr double avogadro = 6.022e23;

inline std::string lsp_fixture(std::string_view name) {
    return std::string(DIDEVOD_TEST_DATA_DIR) + "/hydro/lsp/" + std::string(name);
}

// The lines of a text file (LF or CR LF), and back.
inline std::vector<std::string> read_lines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

inline void write_lines(const std::filesystem::path& path, const std::vector<std::string>& lines) {
    std::ofstream out(path, std::ios::binary);
    for (const auto& line : lines) out << line << '\n';
}

// The run input of a particle-in-cell run: input type 5 or 6 on `path`,
// materials of the given atomic weights, hot electrons included.
inline void set_particle_run(std::int32_t type, const std::string& path, std::initializer_list<double> atomic_weights) {
    auto& settings = hydro_input_settings();
    settings.grid.input_data_type = type;
    settings.grid.geometry_type = 221;
    keep_spatial_grid_settings();
    settings.datafile_name = path;
    settings.distance_units = "cm";
    settings.temperature_units = "eV";
    settings.density_units = "g/cm^3";
    plasma_num_materials() = static_cast<std::int32_t>(atomic_weights.size());
    auto& weights = plasma_module().material_atomic_weight;
    allocate_r8_1d(weights, "material_atomic_weight", "test", plasma_num_materials(), 0.0);
    std::int32_t m = 0;
    for (double weight : atomic_weights) weights(++m) = weight;
    hydro_zone_module().include_hot_electrons = true;
}

class particle_test : public HydroTest {
protected:
    void SetUp() override;
    // A copy of the fixture whose lines from `line` (from 1) on are replaced
    // by `replacement`, line for line.
    std::string variant(std::string_view fixture, std::size_t line, const std::vector<std::string>& replacement);
    std::string write_file(std::string_view name, const std::vector<std::string>& lines);

    didevod::test::TempDir directory;
};

inline void particle_test::SetUp() {
    HydroTest::SetUp();
    set_particle_run(5, lsp_fixture("run.lsp"), {12.011});
}

inline std::string particle_test::variant(std::string_view fixture, std::size_t line,
                                          const std::vector<std::string>& replacement) {
    auto lines = read_lines(lsp_fixture(fixture));
    std::copy(replacement.begin(), replacement.end(), lines.begin() + static_cast<std::ptrdiff_t>(line - 1));
    // A new name for every variant: the readers share the text of a file
    // whose size and modification time they have seen.
    static int variants_written = 0;
    return write_file("variant" + std::to_string(++variants_written) + "_" + std::string(fixture), lines);
}

inline std::string particle_test::write_file(std::string_view name, const std::vector<std::string>& lines) {
    const auto path = directory.path() / std::string(name);
    write_lines(path, lines);
    return path.string();
}
