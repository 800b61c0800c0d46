#include "app/run_directory.h"

#include "app/message_helpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

constexpr int kLongestRunName = 63;  // bytes in UTF-8

bool RemoveEntry(const QString& path)
{
    const QFileInfo entry(path);
    if (!entry.exists() && !entry.isSymLink())
        return true;
    return QFile::remove(path);  // a link goes, never what it leads to
}

bool IsPlainDirectory(const QFileInfo& entry)
{
    return entry.isDir() && !entry.isSymLink();
}

}  // namespace

bool IsValidRunName(const QString& name)
{
    const QByteArray bytes = name.toUtf8();
    if (bytes.isEmpty() || bytes.size() > kLongestRunName)
        return false;
    if (bytes.contains('/') || bytes.contains('\\') || bytes.contains('\0'))
        return false;
    return name != QStringLiteral(".") && name != QStringLiteral("..");
}

QString InvalidRunNameMessage(const QString& name)
{
    return QStringLiteral("Invalid run name \"%1\": it must be 1 to 63 characters, a single directory name "
                          "without '/' or '\\', and not '.' or '..'.")
        .arg(name);
}

RunDirectory::RunDirectory(const QString& workingDir, const QString& runName)
    : workingDir_(workingDir), runName_(runName)
{
}

int RunDirectory::Prepare(const std::function<bool()>& allowOverwrite)
{
    if (!IsValidRunName(runName_)) {
        ShowWarning(InvalidRunNameMessage(runName_));
        return 1;
    }
    const QString canonicalWorkingDir = QFileInfo(workingDir_).canonicalFilePath();
    if (canonicalWorkingDir.isEmpty() || !QFileInfo(canonicalWorkingDir).isDir()) {
        ShowWarning(QStringLiteral("Unable to create working directory."));
        return 1;
    }
    path_ = canonicalWorkingDir + QLatin1Char('/') + runName_;
    const QFileInfo run(path_);
    if (!run.exists() && !run.isSymLink()) {
        if (Create())
            return 0;
        ShowWarning(QStringLiteral("Unable to create working directory."));
        return 1;
    }
    if (!IsPlainDirectory(run) || run.canonicalFilePath() != path_) {
        ShowWarning(QStringLiteral("The run directory %1 is not a directory inside the working directory.")
                        .arg(QDir::toNativeSeparators(path_)));
        return 1;
    }
    if (!allowOverwrite()) {
        ShowWarning(QStringLiteral("Results with the same name already exist."));
        return 1;
    }
    if (!RemoveRunFiles()) {
        ShowWarning(QStringLiteral("Unable to delete existing files."));
        return 1;
    }
    if (EnsureResults())
        return 0;
    ShowWarning(QStringLiteral("Unable to create working directory."));
    return 1;
}

bool RunDirectory::EnsureResults() const
{
    const QFileInfo results(path_ + QStringLiteral("/results"));
    if (IsPlainDirectory(results))
        return true;
    return !results.exists() && !results.isSymLink() && QDir(path_).mkdir(QStringLiteral("results"));
}

bool RunDirectory::Create() const
{
    return QDir(QFileInfo(path_).path()).mkdir(runName_) && QDir(path_).mkdir(QStringLiteral("results"));
}

bool RunDirectory::RemoveRunFiles() const
{
    for (const char* suffix : {".swc", ".etd"}) {
        if (!RemoveEntry(path_ + QLatin1Char('/') + runName_ + QLatin1String(suffix)))
            return false;
    }
    const QString resultsPath = path_ + QStringLiteral("/results");
    if (!IsPlainDirectory(QFileInfo(resultsPath)))
        return true;
    static const QRegularExpression timeDirectoryName(QStringLiteral("^t[0-9]+$"));
    const QFileInfoList entries =
        QDir(resultsPath).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo& entry : entries) {
        if (!timeDirectoryName.match(entry.fileName()).hasMatch() || !IsPlainDirectory(entry))
            continue;
        if (!RemoveTimeDirectory(entry.filePath()))
            return false;
    }
    return true;
}

bool RunDirectory::RemoveTimeDirectory(const QString& path) const
{
    const QFileInfoList entries =
        QDir(path).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo& entry : entries) {
        if (IsPlainDirectory(entry))
            continue;  // not ours to empty
        if (!QFile::remove(entry.filePath()))
            return false;
    }
    QDir().rmdir(path);  // stays when it holds directories
    return true;
}
