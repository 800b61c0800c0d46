#pragma once
// Engine set-up shared by the atomic tests: what the store of the run input
// does around the atomic-model reader, in a few lines.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace atomic_test {

// The engine state of a run with `gases` gases before any model file is
// read: per-gas file names (blank) and the initial atomic arrays. The
// engine error state is cleared.
void prepare_gases(int gases);

// Numbers the selected levels of all gases in one sequence, counts the
// groups, allocates the level arrays and fills kgas_level, ionstg_level and
// igroun_level, as the store does after the model files are read.
void number_selected_levels();

std::filesystem::path fixture(std::string_view name);
std::vector<std::string> read_lines(const std::filesystem::path& path);
void write_lines(const std::filesystem::path& path, const std::vector<std::string>& lines);

// Copies a fixture (or writes given lines) to <root>/lib/Z06_C/atm/<name>
// beside an empty <root>/lib/Z06_C/data/z06_c.dat, and names it as the
// model file of gas `gas`. Returns the model file's path.
std::filesystem::path install_model(const std::filesystem::path& root, const std::vector<std::string>& lines,
                                    int gas = 1, std::string_view name = "c5.atm");

// The text of a blank-padded field without its trailing blanks.
std::string trimmed(std::string_view text);

}  // namespace atomic_test
