#include "viewer/run_results.h"

#include <QDir>
#include <QFileInfo>

#include <chrono>

namespace {

QString PathIfExists(const QString& path)
{
    return QFileInfo::exists(path) ? path : QString();
}

// The names in the step's directory, whatever they are: a name that is no
// regular file is offered like the others, and its reader says what it is.
QStringList NamesIn(const QString& directory)
{
    return QDir(directory).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
}

// The reader's result for the file, or nullopt when the step did not write
// it. The files a step opens are created even when nothing is written into
// them, so an empty file is read (and reported) like any other.
template <class Reader>
auto ReadIfWritten(const QString& path, Reader read) -> std::optional<decltype(read(QString()))>
{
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

// How long a wait for another thread's reading goes between looks at the
// waiter's stop: a stop ends it well within a second.
constexpr std::chrono::milliseconds kStopLookInterval{20};

// The value, read under the lock the first time it is asked for.
template <class Value, class Reader>
const Value& ReadOnce(std::mutex& mutex, bool& read, Value& value, Reader reader)
{
    const std::lock_guard lock(mutex);
    if (!read) {
        value = reader();
        read = true;
    }
    return value;
}

}  // namespace

StepResults::StepResults(const RunLocation& run, const StepDirectory& directory)
    : step(directory), fileStem(directory.FilePath(run, QString())), listedNames_(NamesIn(directory.path))
{
    detectorImage = ReadIfWritten(WrittenFile(QStringLiteral(".dti")), DetectorImageHeader);
    isoSurfaces = ReadIfWritten(WrittenFile(QStringLiteral(".ods")), IsoSurfaceHeader);
}

QString StepResults::WrittenFile(const QString& extension) const
{
    const QString path = fileStem + extension;
    return listedNames_.contains(QFileInfo(path).fileName()) ? path : QString();
}

const std::optional<FileRead<StepSummary>>& StepResults::Summary() const
{
    return ReadOnce(mutex_, summaryRead_, summary_,
                    [this] { return ReadIfWritten(WrittenFile(QStringLiteral(".sim")), ReadSimulationSummary); });
}

const std::optional<FileRead<std::vector<FilterSignal>>>& StepResults::FramingCameras() const
{
    return ReadOnce(mutex_, camerasRead_, framingCameras_,
                    [this] { return ReadIfWritten(WrittenFile(QStringLiteral(".log")), ReadFramingCameraSignals); });
}

const std::optional<FileRead<Spectrum>>& StepResults::IntegratedSpectrum() const
{
    return *IntegratedSpectrum(NeverStopped());
}

const std::optional<FileRead<Spectrum>>* StepResults::IntegratedSpectrum(const std::atomic<bool>& stop) const
{
    std::unique_lock lock(spectrumMutex_);
    // Another thread's reading is waited for, unless it stops: then this
    // one reads.
    while (!spectrumRead_ && spectrumReading_) {
        if (stop)
            return nullptr;
        spectrumDone_.wait_for(lock, kStopLookInterval);
    }
    if (spectrumRead_)
        return &spectrum_;
    spectrumReading_ = true;
    lock.unlock();
    const QString path = WrittenFile(QStringLiteral(".sis"));
    std::optional<FileRead<Spectrum>> read;
    bool stopped = false;
    if (!path.isEmpty()) {
        read = ReadIntegratedSpectrum(path, stop);
        stopped = !read;
    }
    lock.lock();
    spectrumReading_ = false;
    if (!stopped) {
        spectrum_ = std::move(read);
        spectrumRead_ = true;
    }
    spectrumDone_.notify_all();
    return stopped ? nullptr : &spectrum_;
}

void StepResults::ReadSummariesAndSpectrum(const std::atomic<bool>& stop) const
{
    Summary();
    FramingCameras();
    if (IntegratedSpectrum(stop) != nullptr)
        read_ = true;
}

std::optional<double> StepResults::Time() const
{
    const std::optional<FileRead<StepSummary>>& summary = Summary();
    return summary ? summary->data.time : std::nullopt;
}

QString StepResults::Caption() const
{
    const std::optional<double> time = Time();
    return time ? QStringLiteral("%1  (%2 s)").arg(step.label, QString::number(*time, 'g', 6)) : step.label;
}

QString StepResults::CaptionSoFar() const
{
    return SummariesAndSpectrumRead() ? Caption() : step.label;
}

RunResults ReadRunResults(const RunLocation& run)
{
    RunResults results{run, {}, PathIfExists(run.directory + QLatin1Char('/') + run.runName + QStringLiteral(".etd"))};
    for (const StepDirectory& step : ListSteps(run))
        results.steps.emplace_back(run, step);
    return results;
}
