#include "viewer/run_results.h"

#include <QFileInfo>

namespace {

QString PathIfExists(const QString& path)
{
    return QFileInfo::exists(path) ? path : QString();
}

// The reader's result for the step's file, or nullopt when the step did not
// write it. The files a step opens are created even when nothing is written
// into them, so an empty file is read (and reported) like any other.
template <class Reader>
auto ReadIfWritten(const StepResults& step, const QString& extension, Reader read)
    -> std::optional<decltype(read(QString()))>
{
    const QString path = step.WrittenFile(extension);
    if (path.isEmpty())
        return std::nullopt;
    return read(path);
}

FileRead<ImagePlaneFile> DetectorImageHeader(const QString& path)
{
    return ReadDetectorImageFile(path, ResultPart::HeaderLines);
}

FileRead<ImagePlaneFile> IsoSurfaceHeader(const QString& path)
{
    return ReadIsoSurfaceFile(path, ResultPart::HeaderLines);
}

}  // namespace

QString StepResults::WrittenFile(const QString& extension) const
{
    return PathIfExists(fileStem + extension);
}

std::optional<double> StepResults::Time() const
{
    return summary ? summary->data.time : std::nullopt;
}

QString StepResults::Caption() const
{
    const std::optional<double> time = Time();
    return time ? QStringLiteral("%1  (%2 s)").arg(step.label, QString::number(*time, 'g', 6)) : step.label;
}

RunResults ReadRunResults(const RunLocation& run)
{
    RunResults results{run, {}, PathIfExists(run.directory + QLatin1Char('/') + run.runName + QStringLiteral(".etd"))};
    for (const StepDirectory& step : ListSteps(run)) {
        StepResults s;
        s.step = step;
        s.fileStem = step.FilePath(run, QString());
        s.summary = ReadIfWritten(s, QStringLiteral(".sim"), ReadSimulationSummary);
        s.framingCameras = ReadIfWritten(s, QStringLiteral(".log"), ReadFramingCameraSignals);
        s.spectrum = ReadIfWritten(s, QStringLiteral(".sis"), ReadIntegratedSpectrum);
        s.detectorImage = ReadIfWritten(s, QStringLiteral(".dti"), DetectorImageHeader);
        s.isoSurfaces = ReadIfWritten(s, QStringLiteral(".ods"), IsoSurfaceHeader);
        results.steps.push_back(std::move(s));
    }
    return results;
}
