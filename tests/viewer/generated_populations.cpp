/*
 * Generates synthetic population files, and whole runs of them, by joining kept or made-up tables
 * to computed zone blocks. ManyZoneRun picks the tables file, either the given run's first step or
 * one that WriteManyGroupTables writes beforehand, and has WriteManyZonePopulations reuse it for
 * each step. That function splits the file with TablesOf, which also yields the groups, and
 * ZonePopulations turns those into numbers zone by zone. The functions share no state but depend
 * on one fixed-column layout: what TableRow and the headings print must stay where TablesOf slices
 * it.
 */
#include "tests/viewer/generated_populations.h"

#include "tests/support/file_text.h"
#include "tests/viewer/engine_runs.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace didevod::test {
namespace {

namespace fs = std::filesystem;

struct Group {
    int element = 0;
    int stage = 0;
    double energy = 0.0;  // eV
};

// The text before the first zone block, and the groups its table lists.
std::string TablesOf(const std::string& text, std::vector<Group>& groups)
{
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line) && !line.starts_with("# Energy Levels, collapsed")) {
    }
    // The heading has 31 characters before its bracket, so the six-wide group count starts at
    // column 32.
    const int count = std::stoi(line.substr(32, 6));
    // Skips the bare comment line and the two column heading lines, leaving the stream at the
    // first group.
    for (int skipped = 0; skipped < 3; ++skipped)
        std::getline(lines, line);
    for (int g = 0; g < count && std::getline(lines, line); ++g)
        groups.push_back(
            {std::stoi(line.substr(12, 2)), std::stoi(line.substr(24, 2)), std::stod(line.substr(36, 10))});
    const std::size_t firstBlock = text.find("# DCA zone index");
    // Searching backwards from the first zone heading finds the separator that opens its block.
    // The cut falls before it, because each generated block brings its own separator.
    const std::size_t end = text.rfind("#\n# ---", firstBlock);
    return text.substr(0, end == std::string::npos ? text.size() : end);
}

// The populations of one zone whose mean ion stage lies `heat` of the way
// from each element's lowest stage to its highest.
std::vector<double> ZonePopulations(const std::vector<Group>& groups, double heat)
{
    std::map<int, std::pair<int, int>> stages;  // per element, its lowest and highest stage
    for (const Group& g : groups) {
        // The first group of an element sets both ends to its stage; later ones only widen the
        // range.
        auto [it, added] = stages.try_emplace(g.element, g.stage, g.stage);
        it->second = {std::min(it->second.first, g.stage), std::max(it->second.second, g.stage)};
    }
    std::map<std::pair<int, int>, double> lowest;  // per stage, its lowest energy
    for (const Group& g : groups) {
        auto [it, added] = lowest.try_emplace({g.element, g.stage}, g.energy);
        it->second = std::min(it->second, g.energy);
    }
    std::vector<double> p;
    std::map<int, double> sums;
    for (const Group& g : groups) {
        const auto [low, high] = stages[g.element];
        const double mean = low + heat * (high - low);
        // A Gaussian in ion stage around the mean, times a Boltzmann factor measured from the
        // stage's own lowest level. For hydrogen at heat 0.5 the mean is 1.5, so both stages weigh
        // exp(-0.25) and each ends up at 0.5.
        const double value = std::exp(-(g.stage - mean) * (g.stage - mean)) *
                             std::exp(-(g.energy - lowest[{g.element, g.stage}]) / 50.0);
        // Far stages and high levels can underflow to zero. The floor is applied before summing,
        // so the division below still makes each element total 1.
        p.push_back(std::max(value, 1e-30));
        sums[g.element] += p.back();
    }
    for (std::size_t g = 0; g < groups.size(); ++g)
        p[g] /= sums[groups[g].element];
    return p;
}

// A row of the level or the group table.
std::string TableRow(std::size_t index, const Group& group)
{
    char row[128];
    std::snprintf(row, sizeof row, "%6zu      %2d          %2d          %10.3E     1        1S          1s(1)\n", index,
                  group.element, group.stage, group.energy);
    return row;
}

// Pads to at least four digits, so 7 gives "0007"; the step's directory and its files share the
// result.
std::string StepDigits(int index)
{
    char digits[16];
    std::snprintf(digits, sizeof digits, "%04d", index);
    return digits;
}

}  // namespace

void WriteManyZonePopulations(const fs::path& tables, const fs::path& to, int zones, double heat)
{
    std::vector<Group> groups;
    std::string text = TablesOf(ReadFileText(tables), groups);
    char line[256];
    for (int z = 1; z <= zones; ++z) {
        std::snprintf(line, sizeof line, "#\n# --------------------------------------------------\n"
                                         "# DCA zone index = %6d       Hydro zone index = %6d\n"
                                         "# Group     Group\n# index     population\n",
                      z, z);
        text += line;
        // Spreads the zones evenly from `heat` to 1: with heat 0.5 and five zones, zone 3 gets
        // 0.75 and zone 5 gets 1. A single zone keeps `heat`, as the divisor is at least 1.
        const double zoneHeat = std::min(1.0, heat + (1.0 - heat) * (z - 1) / std::max(zones - 1, 1));
        const std::vector<double> p = ZonePopulations(groups, zoneHeat);
        for (std::size_t g = 0; g < p.size(); ++g) {
            std::snprintf(line, sizeof line, "%6zu      %12.4E\n", g + 1, p[g]);
            text += line;
        }
    }
    WriteFileText(to, text);
}

void WriteManyGroupTables(const fs::path& to, int groups)
{
    constexpr int kCarbonStages = 7;
    std::vector<Group> table{{1, 1, 0.0}, {1, 2, 13.6}};
    const int carbon = groups - 2;
    for (int level = 0; level < carbon; ++level) {
        // Integer division deals the levels out in order over stages 1 to 7. With 16 groups carbon
        // has 14 levels, so level 5 falls in stage 3, whose first level is 4, and gets 80 + 2 = 82
        // eV.
        const int stage = 1 + level * kCarbonStages / carbon;
        const int first = (stage - 1) * carbon / kCarbonStages;  // the stage's first level
        table.push_back({6, stage, 40.0 * (stage - 1) + 2.0 * (level - first)});
    }
    char heading[128];
    std::string text = "#  File format type:   3\n#\n# ---\n#\n";
    std::snprintf(heading, sizeof heading, "# Energy Levels From ATM Files (%6d levels)\n#\n# Level\n# index\n",
                  groups);
    text += heading;
    for (std::size_t g = 0; g < table.size(); ++g)
        text += TableRow(g + 1, table[g]);
    // The spacing before the bracket matters, since TablesOf reads the count by column.
    std::snprintf(heading, sizeof heading,
                  "#\n# ---\n# Energy Levels, collapsed     (%6d groups)\n#\n# Group\n# index\n", groups);
    text += heading;
    for (std::size_t g = 0; g < table.size(); ++g)
        text += TableRow(g + 1, table[g]);
    text += "#\n# ---\n# Level to Group Mapping\n#\n# Level     Group\n# index     index\n";
    for (int g = 1; g <= groups; ++g) {
        std::snprintf(heading, sizeof heading, "%6d      %6d\n", g, g);
        text += heading;
    }
    // This heading marks where TablesOf ends the tables when the file is reused, so this one zone
    // is then dropped.
    text += "#\n# ---\n# DCA zone index =      1       Hydro zone index =      1\n# Group     Group\n"
            "# index     population\n";
    const std::vector<double> p = ZonePopulations(table, 0.5);
    for (std::size_t g = 0; g < p.size(); ++g) {
        std::snprintf(heading, sizeof heading, "%6zu      %12.4E\n", g + 1, p[g]);
        text += heading;
    }
    WriteFileText(to, text);
}

fs::path ManyZoneRun(const fs::path& run, int steps, int zones, const fs::path& where, std::optional<int> groups)
{
    const std::string name = run.filename().string();
    const fs::path copy = where / name;
    fs::create_directories(copy / "results");
    fs::copy_file(run / (name + ".swc"), copy / (name + ".swc"), fs::copy_options::overwrite_existing);
    fs::path tables = StepFile(run, 1, ".pop");
    if (groups) {
        // Kept beside the run's copy, not inside it, with the group count in the name so that
        // tables of different sizes don't overwrite each other.
        tables = where / ("tables_of_" + std::to_string(*groups) + "_groups.pop");
        WriteManyGroupTables(tables, *groups);
    }
    for (int index = 1; index <= steps; ++index) {
        const std::string digits = StepDigits(index);
        const fs::path step = copy / "results" / ("t" + digits);
        fs::create_directories(step);
        const fs::path stem = step / (name + "_" + digits);
        char time[64];
        std::snprintf(time, sizeof time, "time = %.8E\n", (index - 1) * 1e-11);
        // The extension is appended as text because replacing it on the path would cut a run name
        // that contains a dot.
        WriteFileText(stem.string() + ".sim",
                      std::string("#  File format type:   1\n#\nDomain decomposition used:   0\n# Simulation properties\n") +
                          time + "# xrd filter results space-integrated\ncount_xrd = 0\n");
        // The coldest zone warms from 0 at the first step to 0.5 at the last, so five steps give
        // 0, 0.125, 0.25, 0.375 and 0.5. A single step stays at 0.
        WriteManyZonePopulations(tables, stem.string() + ".pop", zones, 0.5 * (index - 1) / std::max(steps - 1, 1));
    }
    return copy;
}

}  // namespace didevod::test
