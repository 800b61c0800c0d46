#pragma once
// EXODUS-II meshes written at test time by the format's own library, through
// the program write_exodus_fixture (its header says what each mesh, layout
// and feature holds).

#include <filesystem>
#include <string>
#include <vector>

namespace didevod::test {

struct ExodusFixture {
    std::string mesh;    // "slab" or "cylinder"
    std::string layout;  // "normal", "default", "large" or "netcdf4"
    std::vector<std::string> features;
};

// Writes `fixture` to `path`; false (with the writer's message on standard
// error) when the library could not write it.
bool WriteExodusFixture(const std::filesystem::path& path, const ExodusFixture& fixture);

// Copies the netCDF file `from` into the container `kind` of nccopy ("cdf5",
// "nc4", ...) at `to`; false when nccopy fails.
bool CopyToNetcdfContainer(const std::filesystem::path& from, const std::filesystem::path& to, const char* kind);

}  // namespace didevod::test
