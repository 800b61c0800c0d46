#include "app/hydro_file_check.h"

#include "engine/hydro/netcdf_file_check.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>

#include <algorithm>
#include <limits>
#include <mutex>
#include <optional>

#include <sys/resource.h>

namespace {

// A verdict holds for the file as it was when it was read.
struct CheckedFile {
    qint64 size = 0;
    QDateTime modified;
    bool passed = false;
};

// Never destroyed: a simulation thread may still ask while the process exits.
std::mutex& VerdictsMutex()
{
    static auto* mutex = new std::mutex;
    return *mutex;
}

QHash<QString, CheckedFile>& Verdicts()
{
    static auto* verdicts = new QHash<QString, CheckedFile>;
    return *verdicts;
}

// Time the child is given: a minute, and a second for each 10 MB it reads.
int ChildTimeLimitMs(qint64 bytes)
{
    constexpr qint64 kBaseMs = 60000;
    constexpr qint64 kBytesPerSecond = 10 << 20;
    constexpr qint64 kLongestMs = std::numeric_limits<int>::max();
    return static_cast<int>(std::min(kLongestMs, kBaseMs + bytes / kBytesPerSecond * 1000));
}

// Runs the child on the file: true when it ended by itself with a status
// other than "cannot open"; nullopt when it could not be started at all.
std::optional<bool> ChildReadsFile(const QString& program, const QString& path, qint64 bytes)
{
    QProcess child;
    child.setStandardInputFile(QProcess::nullDevice());
    child.setStandardOutputFile(QProcess::nullDevice());
    child.setStandardErrorFile(QProcess::nullDevice());
    child.start(program, {QString::fromLatin1(kCheckNetcdfFileOption), path});
    if (!child.waitForStarted())
        return std::nullopt;
    if (!child.waitForFinished(ChildTimeLimitMs(bytes))) {
        child.kill();
        child.waitForFinished();
        return false;
    }
    const int status = child.exitCode();
    return child.exitStatus() == QProcess::NormalExit &&
           status != static_cast<int>(didevod::hydro::netcdf_walk_result::cannot_open) && status >= 0 &&
           status <= static_cast<int>(didevod::hydro::netcdf_walk_result::parts_unreadable);
}

bool PassesCheck(const QString& program, const QString& path)
{
    const QFileInfo file(path);
    if (!file.isFile())
        return true;  // the reader itself refuses what is not a regular file
    const QString key = file.absoluteFilePath();
    const CheckedFile now{file.size(), file.lastModified(), false};
    {
        const std::lock_guard lock(VerdictsMutex());
        const auto known = Verdicts().constFind(key);
        if (known != Verdicts().constEnd() && known->size == now.size && known->modified == now.modified)
            return known->passed;
    }
    const std::optional<bool> passed = ChildReadsFile(program, key, now.size);
    if (!passed)
        return false;  // not remembered: the next open tries again
    const std::lock_guard lock(VerdictsMutex());
    Verdicts().insert(key, {now.size, now.modified, *passed});
    return *passed;
}

}  // namespace

int RunNetcdfFileCheck(const char* path)
{
    // A file that crashes the child leaves no core file behind.
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    return static_cast<int>(didevod::hydro::read_every_part_of_netcdf_file(path));
}

void RegisterNetcdfFileCheck(const QString& program)
{
    if (program.isEmpty()) {
        didevod::hydro::register_netcdf_file_check(nullptr);
        return;
    }
    didevod::hydro::register_netcdf_file_check([program](const std::string& path) {
        return PassesCheck(program, QFile::decodeName(QByteArray::fromStdString(path)));
    });
}

QString HydroFileRefusal(const QString& path)
{
    if (didevod::hydro::netcdf_file_passes_check(QFile::encodeName(path).toStdString()))
        return {};
    return path + QStringLiteral(" is damaged or not a netCDF file");
}
