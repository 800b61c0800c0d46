#include "app/run_output_estimate.h"

#include "workspace/workspace_run_params.h"

#include <QLocale>
#include <QStorageInfo>

#include <algorithm>
#include <limits>

namespace {

// The layout of the per-pixel spectrum file: for each pixel "#", its image
// position (2E12.5) and "#", then one line (1P,2E12.5) per photon energy.
constexpr std::uint64_t kPixelHeaderBytes = 2 + 25 + 2;
constexpr std::uint64_t kSpectrumPointBytes = 25;

// Spectra written: one per time index, or one per flagged time of a
// time-dependent run.
std::uint64_t SpectraWritten(const WorkspaceRunParams& params)
{
    const TVNRunParams& times = params.runTimes;
    if (params.simType.collRadModelId != SimTypeRunParams::kTimeDependent)
        return static_cast<std::uint64_t>(std::max(times.numHydroTimes(), 0));
    return static_cast<std::uint64_t>(
        std::count(times.computeSpectrumFlags.begin(), times.computeSpectrumFlags.end(), true));
}

// Pixels whose lines of sight are computed: a portion other than the whole
// image is at least a quadrant of it.
std::uint64_t LeastComputedPixels(const DetectorRunParams& detector)
{
    const std::uint64_t pixels = static_cast<std::uint64_t>(std::max(detector.pixelCountHoriz, 0)) *
                                 static_cast<std::uint64_t>(std::max(detector.pixelCountVert, 0));
    return detector.portionToComputeID == 0 ? pixels : pixels / 4;
}

QString SizeText(std::uint64_t bytes)
{
    return QLocale::c().formattedDataSize(static_cast<qint64>(std::min<std::uint64_t>(bytes, std::numeric_limits<qint64>::max())), 1,
                                          QLocale::DataSizeSIFormat);
}

}  // namespace

std::uint64_t LeastPixelSpectraBytes(const WorkspaceRunParams& params)
{
    const DetectorRunParams& detector = params.detector;
    if (detector.spectrumPerPixel != 1 || detector.detectorShape != DetectorRunParams::kRectangle)
        return 0;
    // Every continuum point of the spectral grid is written; lines add more.
    const std::uint64_t points = static_cast<std::uint64_t>(std::max(params.spectralGrid.numPtsContinuum, 0));
    return LeastComputedPixels(detector) * (kPixelHeaderBytes + points * kSpectrumPointBytes) *
           SpectraWritten(params);
}

QString OutputSpaceRefusal(std::uint64_t needed, std::uint64_t available, const QString& directory)
{
    if (needed <= available)
        return {};
    return QStringLiteral("The run would write at least ") + SizeText(needed) +
           QStringLiteral(" (the spectrum of every pixel), more than the ") + SizeText(available) +
           QStringLiteral(" free on the file system of\n") + directory;
}

QString RunOutputSpaceRefusal(const WorkspaceRunParams& params, const QString& directory)
{
    const std::uint64_t needed = LeastPixelSpectraBytes(params);
    if (needed == 0)
        return {};
    const QStorageInfo storage(directory);
    if (!storage.isValid() || !storage.isReady())
        return {};  // nothing known of the space: the run finds out as it writes
    return OutputSpaceRefusal(needed, static_cast<std::uint64_t>(std::max<qint64>(storage.bytesAvailable(), 0)),
                              directory);
}
