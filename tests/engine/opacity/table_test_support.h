#pragma once
// A run's tabular materials as the store of the run input sets them up:
// one material a table file, headers scanned, arrays allocated; then the
// load of every table.

#include "engine/state/module_opacity_tables.h"
#include "tests/support/eosopa_table_writer.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace table_test {

// The table store the tests read back.
inline const module_opacity_tables& v() { return opacity_tables_module(); }

// Clears the engine error and output, and sets up one material per entry,
// tabular with that file, or without a table for an empty path (no run is
// loaded). The header scans' errors stay raised.
void store_tables(const std::vector<std::filesystem::path>& files);
// store_tables, then load_tabular_opacities when the store succeeded.
void store_and_load(const std::vector<std::filesystem::path>& files);

std::string error_text();
// What the engine wrote to its main output since the last store_tables.
const std::string& main_output();

// The checked-in format-6 fixture.
std::filesystem::path f6_fixture();

// Table files written into a temporary directory for one test.
class table_files : public ::testing::Test {
protected:
    std::filesystem::path text(const char* name, const didevod::test::eosopa_table_spec& s)
    {
        return didevod::test::write_eosopa_text(dir.path() / name, s);
    }
    std::filesystem::path records(const char* name, const didevod::test::eosopa_table_spec& s)
    {
        return didevod::test::write_eosopa_records(dir.path() / name, s);
    }
    std::filesystem::path file(const char* name, bool unformatted, const didevod::test::eosopa_table_spec& s)
    {
        return unformatted ? records(name, s) : text(name, s);
    }
    std::filesystem::path raw(const char* name, const std::string& content)
    {
        didevod::test::WriteFileText(dir.path() / name, content);
        return dir.path() / name;
    }

    didevod::test::TempDir dir;
};

}  // namespace table_test
