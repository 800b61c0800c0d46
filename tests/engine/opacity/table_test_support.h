#pragma once
// A run's tabular materials as the store of the run input sets them up:
// one material a table file, headers scanned, arrays allocated; then the
// load of every table.

#include "tests/support/eosopa_table_writer.h"
#include "tests/support/temp_dir.h"

#include <filesystem>
#include <string>
#include <vector>

namespace table_test {

// Clears the engine error and output, and sets up one tabular material per
// file (no run is loaded). The header scans' errors stay raised.
void store_tables(const std::vector<std::filesystem::path>& files);
// store_tables, then load_tabular_opacities when the store succeeded.
void store_and_load(const std::vector<std::filesystem::path>& files);

std::string error_text();
// What the engine wrote to its main output since the last store_tables.
const std::string& main_output();

// The checked-in format-6 fixture.
std::filesystem::path f6_fixture();

}  // namespace table_test
