/*
 * Builds the global state that the atomic tests start from and handles their text files.
 * prepare_gases comes first, as it clears old errors and allocates the per-gas arrays; model files
 * are then installed and read, and number_selected_levels turns the selected levels into one
 * running numbering over all gases. The file helpers throw when a file cannot be opened or
 * written, so a broken set-up does not pass for a test result.
 */
#include "atomic_test_model.h"

#include "engine/atomic/atm_group_counts.h"
#include "engine/atomic/atm_tables.h"
#include "engine/atomic/atomic_module_allocation.h"
#include "engine/state/engine_allocation.h"
#include "engine/state/engine_error.h"
#include "engine/state/module_atomic.h"

#include <fstream>
#include <stdexcept>

namespace atomic_test {

void prepare_gases(int gases)
{
    // An error left by an earlier test would make the set-up steps that check this flag give up.
    engine_error_state = engine_error_record{};
    auto& atomic = atomic_module();
    atomic.num_atomic_species = gases;
    allocate_char_1d(atomic.atomic_model_filename, 320, "atomic_model_filename", "allocate_initial_arrays",
                     gases, " ");
    allocate_char_1d(atomic.atomic_data_dir, 320, "atomic_data_dir", "allocate_initial_arrays", gases, " ");
    allocate_char_1d(atomic.zozevu_filename, 320, "zozevu_filename", "allocate_initial_arrays", gases, " ");
    alloc_initial_atomic_modules();
}

// Needs the model files read. The first pass sets each gas's range: 4 and 6 selected levels give 1
// to 4 and 5 to 10. A gas with none gets a count of 0.
void number_selected_levels()
{
    auto& atomic = atomic_module();
    const atm_file_tables& t = atm_tables();
    std::int32_t running = 0;
    for (std::int32_t g = 1; g <= atomic.num_atomic_species; ++g) {
        atomic.lkmin_level(g) = running + 1;
        for (std::int32_t l = 1; l <= t.atm_file_num_levels_level(g); ++l)
            if (atomic.level_selection_level(l, g) > 0) ++running;
        atomic.lkmax_level(g) = running;
        atomic.nlevlk_level(g) = running - atomic.lkmin_level(g) + 1;
    }
    atomic.num_levels_level = running;
    collapse_levels_atm();
    alloc_atomic_level_modules();
    // The second pass writes to the arrays allocated just above, so it must not run after a
    // failure.
    if (engine_error_state.error_flag) return;

    std::int32_t level = 0;
    for (std::int32_t g = 1; g <= atomic.num_atomic_species; ++g) {
        for (std::int32_t l = 1; l <= t.atm_file_num_levels_level(g); ++l) {
            if (atomic.level_selection_level(l, g) <= 0) continue;
            ++level;
            const std::int32_t stage = atomic.ion_index_level(l, g);
            atomic.kgas_level(level) = g;
            atomic.ionstg_level(level) = stage;
            // 0 means not yet set, so the first selected level of a stage becomes its ground
            // level.
            if (atomic.igroun_level(g, stage) == 0) atomic.igroun_level(g, stage) = level;
        }
    }
}

std::filesystem::path fixture(std::string_view name)
{
    return std::filesystem::path(DIDEVOD_TEST_DATA_DIR) / "atomic" / std::string(name);
}

std::vector<std::string> read_lines(const std::filesystem::path& path)
{
    // Binary mode keeps line ends as they are in the file.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

void write_lines(const std::filesystem::path& path, const std::vector<std::string>& lines)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    for (const std::string& line : lines) out << line << '\n';
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

// Needs prepare_gases to have allocated the file name array. The data file is created empty beside
// the model's folder.
std::filesystem::path install_model(const std::filesystem::path& root, const std::vector<std::string>& lines,
                                    int gas, std::string_view name)
{
    const std::filesystem::path element = root / "lib" / "Z06_C";
    const std::filesystem::path model = element / "atm" / std::string(name);
    write_lines(model, lines);
    write_lines(element / "data" / "z06_c.dat", {});
    atomic_module().atomic_model_filename.assign(gas, model.string());
    return model;
}

std::string trimmed(std::string_view text)
{
    // Only blanks are cut: "ab  " gives end = 1 and thus "ab". Text of blanks alone gives an empty
    // string.
    const std::size_t end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string() : std::string(text.substr(0, end + 1));
}

}  // namespace atomic_test
