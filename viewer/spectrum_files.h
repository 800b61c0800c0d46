#pragma once

// The spectrum files of a time step: the space-integrated spectrum (.sis),
// the horizontal and vertical space-resolved spectra (.srh, .srv) and the
// spectra of every pixel (.sra).
//
// .sis: one line per photon energy, the energy (eV) and the spectral flux at
// the detector (erg/cm^2/s/eV).
// .srh, .srv: one line per photon energy and strip position, the strip
// position running fastest: energy (eV), position (cm), spectral flux of the
// strip (erg/cm^2/s/eV).
// .sra: per pixel (line of sight, in line-of-sight order) a block of a "#"
// line, the pixel's image-plane position, a "#" line, then one line per
// photon energy: energy (eV) and intensity (erg/cm^2/s/sr/eV).
//
// The photon energies of a file never decrease, but one energy may stand
// on two or three lines in a row: the run's photon grid keeps every point
// of some kinds (continuum, response functions, extra energies, line
// centres) even where they meet, and the files' six digits make points
// closer than that look equal; the values of such lines agree to about
// those digits. A file that is cut short or damaged, or whose photon
// energy decreases, keeps the points before the fault, with a message.
// The files are read line by line as they come, each line by the columns
// the run writes it to (.sis and .sra 1P2E12.5, .srh and .srv
// 1P,3(E12.5,'  ')): a field cut short is a fault, never another number.
// Only the numbers are kept.

#include "viewer/result_text.h"

#include <atomic>
#include <optional>
#include <vector>

struct Spectrum {
    std::vector<double> energies;  // eV, in file order
    std::vector<double> values;    // erg/cm^2/s/eV, one per energy
};

struct ResolvedSpectrum {
    std::vector<double> energies;   // eV, in file order
    std::vector<double> positions;  // cm, in strip order
    std::vector<double> values;     // one per (energy, position), the position running fastest

    double Value(std::size_t energy, std::size_t position) const
    {
        return values[energy * positions.size() + position];
    }
};

FileRead<Spectrum> ReadIntegratedSpectrum(const QString& path);
// The same, ended early when `stop` is set: nullopt then.
std::optional<FileRead<Spectrum>> ReadIntegratedSpectrum(const QString& path, const std::atomic<bool>& stop);

// Only whole energies are kept: an energy whose strips are not all there
// (a file cut short) is left out.
FileRead<ResolvedSpectrum> ReadResolvedSpectrum(const QString& path);
// The same, ended early when `stop` is set: nullopt then.
std::optional<FileRead<ResolvedSpectrum>> ReadResolvedSpectrum(const QString& path, const std::atomic<bool>& stop);

// The spectra of every pixel as a resolved spectrum whose positions are the
// pixel numbers 1, 2, ...; only whole pixels are kept.
FileRead<ResolvedSpectrum> ReadPixelSpectra(const QString& path);
// The same, ended early when `stop` is set: nullopt then.
std::optional<FileRead<ResolvedSpectrum>> ReadPixelSpectra(const QString& path, const std::atomic<bool>& stop);
