/*
 * Turns the text table into typed rows for the registry tests. Each line is split at '|' and
 * trimmed, must have exactly seven fields, and is sorted into arrays or views by its first field.
 * Both row lists read the file afresh on each call, and a missing file or malformed line throws.
 */
#pragma once
// Reads tests/data/engine_module_arrays.txt, the hand transcription of the
// module arrays and views against which the generated registry is checked.

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace module_test {

// The member order is the column order of the file, because the rows are filled by position.
struct transcribed_array {
    std::string module, name, element, extents, fill, routine, owner;
};

struct transcribed_view {
    std::string kind, module, view, population_target, spectral_target, condition, switched_by;
};

// An empty field in the middle is kept, but nothing is produced after a final '|': "a||b" gives
// three fields and "a|b|" only two.
inline std::vector<std::string> split_fields(const std::string& line) {
    std::vector<std::string> fields;
    std::istringstream input(line);
    std::string field;
    while (std::getline(input, field, '|')) {
        const std::size_t first = field.find_first_not_of(' ');
        fields.push_back(first == std::string::npos
                             ? ""
                             : field.substr(first, field.find_last_not_of(' ') - first + 1));
    }
    return fields;
}

inline std::vector<std::vector<std::string>> transcribed_lines() {
    std::ifstream file(DIDEVOD_TEST_DATA_DIR "/engine_module_arrays.txt");
    if (!file) throw std::runtime_error("engine_module_arrays.txt is missing");
    std::vector<std::vector<std::string>> lines;
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> fields = split_fields(line);
        if (fields.size() != 7) throw std::runtime_error("bad transcription line: " + line);
        lines.push_back(fields);
    }
    return lines;
}

// Array lines begin with their module name and view lines with a kind, so these three words must
// not be used as module names.
inline bool is_view_kind(const std::string& kind) {
    return kind == "view" || kind == "count_view" || kind == "collapse_view";
}

inline std::vector<transcribed_array> transcribed_arrays() {
    std::vector<transcribed_array> arrays;
    for (const auto& f : transcribed_lines())
        if (!is_view_kind(f[0])) arrays.push_back({f[0], f[1], f[2], f[3], f[4], f[5], f[6]});
    return arrays;
}

inline std::vector<transcribed_view> transcribed_views() {
    std::vector<transcribed_view> views;
    for (const auto& f : transcribed_lines())
        if (is_view_kind(f[0])) views.push_back({f[0], f[1], f[2], f[3], f[4], f[5], f[6]});
    return views;
}

}  // namespace module_test
