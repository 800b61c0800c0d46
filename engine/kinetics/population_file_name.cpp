/*
 * Builds the population file's path: time index -1 gives name.pop under the output prefix, and
 * another index gives name_<step text>.pop in the working directory, with trailing blanks cut from
 * the run name.
 */
#include "engine/kinetics/population_file.h"

#include "engine/kinetics/population_file_layout.h"
#include "engine/runtime/output_files.h"
#include "engine/state/blank_padded_text.h"
#include "engine/state/engine_error.h"

#include <filesystem>

namespace {

constexpr std::int32_t run_level_time_index = -1;

}  // namespace

std::string population_file_name()
{
    const std::string name(without_trailing_blanks(step_output().run_name));
    if (current_time_index == run_level_time_index)
        return (std::filesystem::path(step_output().output_prefix) / (name + ".pop")).string();
    return (std::filesystem::path(".") / (name + "_" + step_index_text(current_time_index) + ".pop")).string();
}
