#pragma once

// What the viewer knows of a run. Opening a run lists its time steps and
// reads only the headers of the image-plane files (their grids and the
// quantities their pixels carry), each only as far as a bounded first part,
// so that a run of many steps opens at once whatever its headers hold. A step's summaries and space-integrated spectrum are read on first
// use, by whichever thread asks first (the window's background reader or
// the view that needs them); images and space-resolved spectra are read
// when they are shown.
//
// A file the step did not write is absent (nullopt, or an empty path); one
// it wrote is read, and a damaged one carries its message. What the step
// wrote is what its directory held when the run was listed: a file that
// disappears later is read like any other, and says it no longer exists.

#include "viewer/image_plane_files.h"
#include "viewer/result_lines.h"
#include "viewer/run_location.h"
#include "viewer/spectrum_files.h"
#include "viewer/summary_files.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <vector>

class StepResults {
public:
    StepResults(const RunLocation& run, const StepDirectory& step);
    StepResults(const StepResults&) = delete;
    StepResults& operator=(const StepResults&) = delete;

    StepDirectory step;
    QString fileStem;                                     // the step's files without extension
    std::optional<FileRead<ImagePlaneFile>> detectorImage;  // .dti, header only
    std::optional<FileRead<ImagePlaneFile>> isoSurfaces;    // .ods, header only

    // The path of the step's file with the extension (".srh", ...); empty
    // when the step did not write it (it was not there when the run was listed).
    QString WrittenFile(const QString& extension) const;

    // Read on first use; safe to call from any thread.
    const std::optional<FileRead<StepSummary>>& Summary() const;                      // .sim
    const std::optional<FileRead<std::vector<FilterSignal>>>& FramingCameras() const;  // from .log
    const std::optional<FileRead<Spectrum>>& IntegratedSpectrum() const;              // .sis
    // The same, its reading, or the wait for another thread's, ended early
    // when `stop` is set: null then, and whoever asks next reads it.
    const std::optional<FileRead<Spectrum>>* IntegratedSpectrum(const std::atomic<bool>& stop) const;
    // Reads all three, ended early when `stop` is set.
    void ReadSummariesAndSpectrum(const std::atomic<bool>& stop = NeverStopped()) const;
    // Whether the three have been read, without reading them.
    bool SummariesAndSpectrumRead() const { return read_.load(); }

    // The step's simulation time (s), when its summary gives it.
    std::optional<double> Time() const;
    // "t0001" and, when known, the simulation time.
    QString Caption() const;
    // The caption as far as the step has been read: without the time while
    // the summary is unread. Never reads.
    QString CaptionSoFar() const;

private:
    QStringList listedNames_;  // the step directory's entries when the run was listed
    mutable std::mutex mutex_;
    mutable bool summaryRead_ = false;
    mutable bool camerasRead_ = false;
    mutable bool spectrumRead_ = false;
    mutable std::optional<FileRead<StepSummary>> summary_;
    mutable std::optional<FileRead<std::vector<FilterSignal>>> framingCameras_;
    mutable std::optional<FileRead<Spectrum>> spectrum_;
    // The spectrum, of millions of lines, is read under a lock of its own
    // and looked at by its waiters as they wait.
    mutable std::mutex spectrumMutex_;
    mutable std::condition_variable spectrumDone_;
    mutable bool spectrumReading_ = false;
    mutable std::atomic<bool> read_ = false;
};

struct RunResults {
    RunLocation run;
    std::deque<StepResults> steps;  // ascending time index; a deque, as a step cannot move
    QString etdPath;                // the run's level and transition tables; empty when absent
};

// Lists the run's steps and reads the image-plane headers.
RunResults ReadRunResults(const RunLocation& run);
