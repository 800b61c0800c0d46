/*
 * Turns the text output of a run step into numbers that tests can compare. The readers split a
 * file into lines, find their table by a heading or a "#" marker, and use the count of numbers in
 * a row to tell data from other text. Rows of an unexpected width are dropped silently, so a
 * changed column layout shows up as missing entries, not as an error. resonance_line searches the
 * result of transition_lines, and value_at interpolates in a list of points such as those of a
 * pixel spectrum.
 */
#include "tests/examples/example_results.h"

#include <algorithm>
#include <cmath>

namespace didevod::test {

namespace {

// Searching backwards from position 0 can match only at the start, so the rest of the line is not
// scanned.
bool starts_with(const std::string& line, const char* text) { return line.rfind(text, 0) == 0; }

}  // namespace

std::vector<pop_level> population_levels(const step_files& step)
{
    const std::vector<std::string> lines = SplitLines(step.text(".pop"));
    std::vector<pop_level> levels;
    // Without the heading the iterator stays at the end, the loop does not run and the result is
    // empty.
    auto line = std::find_if(lines.begin(), lines.end(),
                             [](const std::string& l) { return starts_with(l, "# Energy Levels From ATM Files"); });
    // The table starts after its three heading lines and ends at the next "#".
    for (line += line == lines.end() ? 0 : 4; line < lines.end() && !starts_with(*line, "#"); ++line) {
        const std::vector<double> v = numbers_of(*line);
        if (v.size() >= 5)
            levels.push_back({static_cast<int>(v[1]), static_cast<int>(v[2]), v[3], v[4]});
    }
    return levels;
}

// A zone heading opens a new list and a "# ---" rule closes it; other "#" lines inside a zone are
// passed over. A zone without rows keeps its empty list, so positions still follow the order of
// the zones in the file.
std::vector<std::vector<double>> zone_populations(const step_files& step)
{
    std::vector<std::vector<double>> zones;
    bool in_zone = false;
    for (const std::string& line : SplitLines(step.text(".pop"))) {
        if (starts_with(line, "# DCA zone index")) {
            zones.emplace_back();
            in_zone = true;
        } else if (in_zone && !starts_with(line, "#")) {
            const std::vector<double> v = numbers_of(line);
            if (v.size() == 2)
                zones.back().push_back(v[1]);
        } else if (starts_with(line, "# ---")) {
            in_zone = false;
        }
    }
    return zones;
}

// The file name is the step's stem up to its last underscore, so a stem "run_0001" leads to
// "run.etd". Levels must come before the transitions, which refer to them by number.
std::vector<etd_line> transition_lines(const step_files& step)
{
    // The file lies in the run directory, two above the step's.
    const fs::path file = step.directory.parent_path().parent_path() /
                          (step.stem.substr(0, step.stem.rfind('_')) + ".etd");
    struct level {
        int stage;
        double energy;  // above the stage's ground
    };
    std::vector<level> levels;
    std::vector<etd_line> lines;
    bool in_transitions = false;
    for (const std::string& line : SplitLines(ReadFileText(file))) {
        // The flag is set before "#" lines are skipped, because the heading that switches tables
        // is itself such a line.
        if (starts_with(line, "# Transition data"))
            in_transitions = true;
        if (starts_with(line, "#"))
            continue;
        const std::vector<double> v = numbers_of(line);
        if (!in_transitions && v.size() >= 5) {
            levels.push_back({static_cast<int>(v[1]), v[2]});
        } else if (in_transitions && v.size() == 6 && v[3] == 1.0) {
            // Level numbers count from 1 in file order, so number 1 is levels[0]. A number outside
            // the table makes at() throw.
            const level& upper = levels.at(static_cast<std::size_t>(v[0]) - 1);
            const level& lower = levels.at(static_cast<std::size_t>(v[1]) - 1);
            lines.push_back({upper.stage, lower.stage, v[4], lower.energy == 0.0});
        }
    }
    return lines;
}

// Gives the first match in file order, not the strongest line. NaN for no match compares false
// with everything, so a numeric check on it fails.
double resonance_line(const step_files& step, int stage)
{
    for (const etd_line& line : transition_lines(step))
        if (line.lower_stage == stage && line.from_ground)
            return line.energy;
    return std::nan("");
}

std::vector<heat_cool> heating_cooling(const step_files& step)
{
    std::vector<heat_cool> zones;
    for (const std::string& line : SplitLines(step.text(".hcr"))) {
        if (starts_with(line, "#"))
            continue;
        const std::vector<double> v = numbers_of(line);
        if (v.size() == 6)
            zones.push_back({v[1], v[2], v[3]});
    }
    return zones;
}

std::vector<pixel_spectrum> pixel_spectra(const step_files& step)
{
    // Each block: "#", the position (two E12.5 fields), "#", then the points.
    std::vector<pixel_spectrum> pixels;
    const std::vector<std::string> lines = SplitLines(step.text(".sra"));
    for (std::size_t i = 0; i + 2 < lines.size(); ++i) {
        if (lines[i] != "#" || lines[i + 2] != "#")
            continue;
        // The fields are cut by width because two full ones can touch, as in
        // "-1.00000E-01-2.00000E-01", where splitting at spaces would fail.
        pixel_spectrum pixel{std::stod(lines[i + 1].substr(0, 12)), std::stod(lines[i + 1].substr(12, 12)), {}};
        for (i += 3; i < lines.size() && lines[i] != "#"; ++i) {
            const std::vector<double> v = numbers_of(lines[i]);
            if (v.size() == 2)
                pixel.points.emplace_back(v[0], v[1]);
        }
        // The inner loop stops on the "#" that opens the next block. Stepping back lets the outer
        // ++i land on it again; otherwise that pixel would be missed.
        --i;
        pixels.push_back(std::move(pixel));
    }
    return pixels;
}

std::vector<double> filter_fluxes(const step_files& step, const std::string& section)
{
    const std::vector<std::string> lines = SplitLines(step.text(".log"));
    std::vector<double> fluxes;
    // A section that is not in the log gives an empty result; otherwise the table ends at its
    // first empty line.
    auto line = std::find_if(lines.begin(), lines.end(),
                             [&](const std::string& l) { return starts_with(l, (section + " Fluxes").c_str()); });
    // The table follows the section's four heading lines and an empty line.
    for (line += line == lines.end() ? 0 : 6; line < lines.end() && !line->empty(); ++line) {
        const std::vector<double> v = numbers_of(*line);
        if (v.size() == 2)
            fluxes.push_back(v[1]);
    }
    return fluxes;
}

// Linear interpolation in points sorted by rising energy, held at the end values outside their
// range and 0 for an empty spectrum. With (1, 10) and (3, 20), e = 2 gives 10 + 10 * 1 / 2 = 15.
double value_at(const std::vector<std::pair<double, double>>& spectrum, double e)
{
    // Pairs compare by energy first, and the very low second value makes this the first point at
    // or above e. The point before it is then strictly below e, so the division cannot be by zero
    // even with repeated energies.
    const auto above = std::lower_bound(spectrum.begin(), spectrum.end(), std::make_pair(e, -1e300));
    if (above == spectrum.begin())
        return spectrum.empty() ? 0.0 : spectrum.front().second;
    if (above == spectrum.end())
        return spectrum.back().second;
    const auto below = above - 1;
    return below->second + (above->second - below->second) * (e - below->first) / (above->first - below->first);
}

}  // namespace didevod::test
