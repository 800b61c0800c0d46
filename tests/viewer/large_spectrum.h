#pragma once
// A space-integrated spectrum of many photon energies, as a run of a fine
// photon grid writes it (1P2E12.5): energies 0.01 eV apart from 100 eV, to
// the file's six digits, a continuum falling with energy, and a line every
// 9973 energies ten times above it.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace didevod::test {

// A value as the file's field gives it.
inline double LargeSpectrumPrinted(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%12.5E", value);
    return std::strtod(text, nullptr);
}

inline double LargeSpectrumEnergy(std::size_t i)
{
    return LargeSpectrumPrinted(100.0 + 0.01 * static_cast<double>(i));
}

inline void WriteLargeIntegratedSpectrum(const std::filesystem::path& path, std::size_t energies)
{
    std::ofstream out(path);
    char line[64];
    for (std::size_t i = 0; i < energies; ++i) {
        const double energy = LargeSpectrumEnergy(i);
        const double flux = 1e15 * std::exp(-energy / 2000.0) * (i % 9973 == 0 ? 10.0 : 1.0);
        std::snprintf(line, sizeof line, "%12.5E%12.5E\n", energy, flux);
        out << line;
    }
}

}  // namespace didevod::test
