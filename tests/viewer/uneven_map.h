#pragma once
// A space-resolved spectrum as a run's photon grid gives it: energies
// spaced unevenly, growing by 0.3 % each, and every 17th given on two lines
// in a row whose values agree to the file's digits; positions ascending.
// The slab run carries two: a map larger than is drawn in full, and a
// small one.

#include "tests/viewer/engine_runs.h"
#include "viewer/spectrum_files.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace didevod::test {

// Writes `lines` energy lines (repeats included) of `strips` strips each;
// the flux grows with energy and strip, and one strip of one energy stands
// out.
inline void WriteUnevenMap(const std::filesystem::path& file, int strips, int lines)
{
    std::ofstream out(file);
    char text[96];
    int energy = -1;
    bool givenTwice = false;
    for (int line = 0; line < lines; ++line) {
        const bool again = energy % 17 == 5 && !givenTwice;
        givenTwice = again;
        if (!again)
            ++energy;
        for (int s = 0; s < strips; ++s) {
            const double usual = 1.0e6 * (1 + energy) * (1 + s % 7) * (again ? 1.000003 : 1.0);
            const double flux = energy == 40 && s == strips / 2 ? 4.905e9 : usual;
            std::snprintf(text, sizeof text, "%12.5E  %12.5E  %12.5E  \n", 100.0 * std::pow(1.003, energy),
                          -0.039 + 0.002 * s, flux);
            out << text;
        }
    }
}

// The slab run copied into `place`, its first step's horizontal strips a
// map of 1100 energy lines by 40 strips, more than is drawn in full, and
// its vertical strips one of 120 by 13.
inline std::filesystem::path RunWithUnevenMaps(const std::filesystem::path& place)
{
    const std::filesystem::path slab = RunDirectoryOf(SlabRun());
    if (slab.empty())
        return {};
    const std::filesystem::path run = place / "slab";
    std::filesystem::copy(slab, run, std::filesystem::copy_options::recursive);
    WriteUnevenMap(StepFile(run, 1, ".srh"), 40, 1100);
    WriteUnevenMap(StepFile(run, 1, ".srv"), 13, 120);
    return run;
}

// The map as its file gives it, every energy line in file order.
inline ResolvedSpectrum MapOfFile(const std::filesystem::path& file)
{
    const FileRead<ResolvedSpectrum> read = ReadResolvedSpectrum(Q(file));
    EXPECT_EQ(read.problem, "");
    return read.data;
}

}  // namespace didevod::test
