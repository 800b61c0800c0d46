#pragma once

// What the viewer knows of a run when it opens it: per time step the
// summaries and the space-integrated spectrum, read at once, and the
// headers of the image-plane files (their grids and the quantities their
// pixels carry). A step's images and space-resolved spectra are read when
// they are shown, so that a run of many large images opens quickly.
//
// A file the step did not write is absent (nullopt, or an empty path); one
// it wrote is read, and a damaged one carries its message.

#include "viewer/image_plane_files.h"
#include "viewer/run_location.h"
#include "viewer/spectrum_files.h"
#include "viewer/summary_files.h"

#include <optional>
#include <vector>

struct StepResults {
    StepDirectory step;
    QString fileStem;                                                   // the step's files without extension
    std::optional<FileRead<StepSummary>> summary;                       // .sim
    std::optional<FileRead<std::vector<FilterSignal>>> framingCameras;  // from .log
    std::optional<FileRead<Spectrum>> spectrum;                         // .sis
    std::optional<FileRead<ImagePlaneFile>> detectorImage;              // .dti, header only
    std::optional<FileRead<ImagePlaneFile>> isoSurfaces;                // .ods, header only

    // The path of the step's file with the extension (".srh", ...); empty
    // when the step did not write it.
    QString WrittenFile(const QString& extension) const;
    // The step's simulation time (s), when its summary gives it.
    std::optional<double> Time() const;
    // "t0001" and, when known, the simulation time.
    QString Caption() const;
};

struct RunResults {
    RunLocation run;
    std::vector<StepResults> steps;  // ascending time index
    QString etdPath;                 // the run's level and transition tables; empty when absent
};

RunResults ReadRunResults(const RunLocation& run);
