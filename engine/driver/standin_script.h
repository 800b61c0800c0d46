#pragma once
// What the stand-ins of services that are not built yet return. The
// stand-ins are neutral (nothing found, nothing marked, no crossings)
// unless a test sets values here. Goes with the stand-ins.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct scripted_crossings {
    std::vector<std::int32_t> zones;  // zone of each crossing
    std::int32_t message_code = 0;    // left in engine_message_buffer when not 0
    std::string message;
};

struct standin_script_type {
    // mark_dca_zones: the zones it marks.
    std::vector<std::int32_t> dca_zones;
    // GetIntersectionOfLineWithGrid, by line of sight (detector grid point).
    std::map<std::int32_t, scripted_crossings> crossings;
    // read_populations: whether a file of each kind is found.
    bool local_populations_found = false;
    bool nonlocal_populations_found = false;
};

standin_script_type& standin_script();
void reset_standin_script();
