#pragma once

// Before a run starts: will its largest output fit on the file system of
// its run directory? The estimate is a lower bound taken from the workspace
// alone (the spectrum of every pixel, which grows with pixels times photon
// energies times spectra written), so that no run that would fit is refused.

#include <QString>

#include <cstdint>

class WorkspaceRunParams;

// The least number of bytes the run's per-pixel spectra take; 0 when it
// writes none.
std::uint64_t LeastPixelSpectraBytes(const WorkspaceRunParams& params);

// Empty when `needed` bytes fit in the `available` ones; otherwise the
// refusal naming both sizes and the directory.
QString OutputSpaceRefusal(std::uint64_t needed, std::uint64_t available, const QString& directory);

// The refusal for the run of `params` in `directory` (an existing directory
// on the file system the run writes to), or empty.
QString RunOutputSpaceRefusal(const WorkspaceRunParams& params, const QString& directory);
