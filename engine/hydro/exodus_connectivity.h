#pragma once
// Reading the connectivity of one block from a file the caller holds open.

#include <cstdint>
#include <string>
#include <vector>

namespace didevod::hydro {
class exodus_file;
}

// "connect"b and its "elem_type" attribute: `connect` holds node n of
// element e at (e - 1) * nodes_per_element + n - 1; the element type is
// cut to 10 characters. False, with the reading failure raised, when the
// variable, its attribute or its shape is wrong.
bool get_connectivity(const didevod::hydro::exodus_file& file, std::int32_t b,
                      std::vector<int>& connect, std::int32_t& attribute_length,
                      std::string& element_type);
