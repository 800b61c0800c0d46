#pragma once
// An engine's disk image-plane file (.dti, .ods) written out to another disk
// of pixels, for benchmarks of sizes the engine takes too long to make: the
// viewer's work depends on the pixels, not on their values.

#include "tests/viewer/image_plane_header.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace didevod::test {

inline std::vector<std::string> Fields(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> fields;
    for (std::string field; in >> field;)
        fields.push_back(field);
    return fields;
}

// The value as a 1PE11.3 field reads back.
inline double AsWritten(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.3E", value);
    return std::strtod(text, nullptr);
}

// Writes the new disk's records, a line each, from the engine's records (a
// line each) and the new disk's ring spacing.
using DiskRecords = std::function<void(const std::vector<std::string>& records, double ringSpacing, std::ostream& out)>;

// Writes `from`, a disk of `engineRings` rings, to `to` as a disk of `rings`
// x `angles` pixels: the header's counts and ring spacing changed, the
// records as `writeRecords` makes them from the engine's records and the new
// ring spacing.
inline void RewriteDisk(const std::filesystem::path& from, const std::filesystem::path& to, int engineRings, int rings,
                        int angles, const DiskRecords& writeRecords)
{
    std::ifstream in(from);
    std::vector<std::string> header;
    std::vector<std::string> records;
    for (std::string line; std::getline(in, line);)
        (line.rfind('#', 0) == 0 ? header : records).push_back(line);
    double spacing = 0.0;
    std::ofstream out(to);
    for (std::string line : header) {
        if (line.find("N[r] =") != std::string::npos) {
            out << GridCountLine(true, rings, angles);
        } else if (const std::size_t d = line.find("D[r] (cm) ="); d != std::string::npos) {
            spacing = AsWritten(std::stod(Fields(line.substr(d + 11)).front()) * (engineRings - 1) / (rings - 1));
            out << GridSizeLine('D', true, spacing, 0.0);
        } else {
            out << line << '\n';
        }
    }
    writeRecords(records, spacing, out);
}

}  // namespace didevod::test
