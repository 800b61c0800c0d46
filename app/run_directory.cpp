/*
 * Makes the directory a run writes into, or clears an existing one of the files an earlier run of
 * that name left. Prepare leads: it checks the name, resolves the working directory, then either
 * creates the run directory with its results directory or, once allowOverwrite agrees, removes the
 * old files. Removal takes two passes, collecting and checking all files before the first unlink.
 * The helpers return error codes or a RemovalRefusal; Prepare turns them into a warning and
 * returns 1, or 0 when the directory is ready.
 */
#include "app/run_directory.h"

#include "app/message_helpers.h"
#include "workspace/system_reason.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cstdlib>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kLongestRunName = 63;  // bytes in UTF-8

// Reads errno, so it must follow the failed system call before another call can change it.
std::error_code LastSystemError()
{
    return {errno, std::generic_category()};
}

// Removing an entry takes write and search access to its directory, for the
// user the removal runs as; the entry is named with the system's reason
// when that access is missing.
std::optional<RemovalRefusal> RefusalToRemove(const QString& entry, const QString& directory)
{
    if (::faccessat(AT_FDCWD, QFile::encodeName(directory).constData(), W_OK | X_OK, AT_EACCESS) == 0)
        return std::nullopt;
    return RemovalRefusal{entry, LastSystemError()};
}

bool IsPlainDirectory(const QFileInfo& entry)
{
    // isDir() follows links, so a link to a directory has to be ruled out separately.
    return entry.isDir() && !entry.isSymLink();
}

// Why the working directory, which the run directory goes into, has no
// real path that is a directory.
std::error_code NoDirectoryReason(const QString& path)
{
    // With a null buffer, realpath allocates the result, which must be freed here.
    char* real = ::realpath(QFile::encodeName(path).constData(), nullptr);
    if (real == nullptr)
        return {errno, std::generic_category()};
    std::free(real);
    // The path does resolve, so what it leads to can only be something other than a directory.
    return std::make_error_code(std::errc::not_a_directory);
}

void WarnUncreated(std::error_code reason)
{
    ShowWarning(WithSystemReason(QStringLiteral("Unable to create working directory."), reason));
}

// The message's own line, then the file that stayed, then why.
void WarnUndeleted(const RemovalRefusal& refusal)
{
    ShowWarning(WithSystemReason(
        QStringLiteral("Unable to delete existing files.\n") + QDir::toNativeSeparators(refusal.file), refusal.reason));
}

}  // namespace

std::error_code MakeDirectory(const QString& path)
{
    // Creates the last path component only; the umask narrows the mode, and an existing entry
    // fails with EEXIST.
    if (::mkdir(QFile::encodeName(path).constData(), 0777) == 0)
        return {};
    return {errno, std::generic_category()};
}

bool IsValidRunName(const QString& name)
{
    // The limit counts bytes, not letters: 32 letters of two bytes each make 64 and are refused.
    const QByteArray bytes = name.toUtf8();
    if (bytes.isEmpty() || bytes.size() > kLongestRunName)
        return false;
    // A separator would lead out of the working directory, and a null byte would cut the path
    // short in the system calls.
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
    // Empty when the path does not exist. Links are resolved here so that the comparison with
    // path_ further down is meaningful.
    const QString canonicalWorkingDir = QFileInfo(workingDir_).canonicalFilePath();
    if (canonicalWorkingDir.isEmpty() || !QFileInfo(canonicalWorkingDir).isDir()) {
        WarnUncreated(NoDirectoryReason(workingDir_));
        return 1;
    }
    path_ = canonicalWorkingDir + QLatin1Char('/') + runName_;
    const QFileInfo run(path_);
    // exists() is false for a link whose target is gone, so isSymLink() is needed to know that the
    // name is really free.
    if (!run.exists() && !run.isSymLink()) {
        const std::error_code failure = Create();
        if (failure)
            WarnUncreated(failure);
        return failure ? 1 : 0;
    }
    // path_ is a canonical directory plus one name, so a different canonical path means that the
    // entry leads elsewhere.
    if (!IsPlainDirectory(run) || run.canonicalFilePath() != path_) {
        ShowWarning(QStringLiteral("The run directory %1 is not a directory inside the working directory.")
                        .arg(QDir::toNativeSeparators(path_)));
        return 1;
    }
    if (!allowOverwrite()) {
        ShowWarning(QStringLiteral("Results with the same name already exist."));
        return 1;
    }
    // Every check comes before the first removal: a refused start changes nothing.
    const QFileInfo results(path_ + QStringLiteral("/results"));
    if ((results.exists() || results.isSymLink()) && !IsPlainDirectory(results)) {
        WarnUncreated(std::make_error_code(std::errc::file_exists));
        return 1;
    }
    if (const std::optional<RemovalRefusal> refusal = RemoveRunFiles()) {
        WarnUndeleted(*refusal);
        return 1;
    }
    const std::error_code failure = EnsureResults();
    if (failure)
        WarnUncreated(failure);
    return failure ? 1 : 0;
}

std::error_code RunDirectory::EnsureResults() const
{
    const QFileInfo results(path_ + QStringLiteral("/results"));
    if (IsPlainDirectory(results))
        return {};
    return MakeDirectory(results.filePath());  // a link or a file there: EEXIST
}

std::error_code RunDirectory::Create() const
{
    if (const std::error_code failure = MakeDirectory(path_))
        return failure;
    // If this fails, the run directory stays; the next Prepare finds it and EnsureResults makes
    // what is lacking.
    return MakeDirectory(path_ + QStringLiteral("/results"));
}

std::optional<RemovalRefusal> RunDirectory::RemoveRunFiles() const
{
    QStringList files;
    QStringList timeDirectories;
    // A refusal here comes before anything has been removed. An unlink that fails in the loop
    // below leaves the earlier files already gone.
    if (std::optional<RemovalRefusal> refusal = CollectRunFiles(files, timeDirectories))
        return refusal;
    for (const QString& file : files) {
        if (::unlink(QFile::encodeName(file).constData()) != 0)  // a link goes, never what it leads to
            return RemovalRefusal{file, LastSystemError()};
    }
    for (const QString& directory : timeDirectories)
        QDir().rmdir(directory);  // stays when it holds what the run did not write
    return std::nullopt;
}

std::optional<RemovalRefusal> RunDirectory::CollectRunFiles(QStringList& files, QStringList& timeDirectories) const
{
    for (const char* suffix : {".swc", ".etd"}) {
        const QFileInfo entry(path_ + QLatin1Char('/') + runName_ + QLatin1String(suffix));
        if (!entry.exists() && !entry.isSymLink())
            continue;
        // unlink can't remove a directory, so one that bears a run file's name refuses the whole
        // removal.
        if (IsPlainDirectory(entry))
            return RemovalRefusal{entry.filePath(), std::make_error_code(std::errc::is_a_directory)};
        if (std::optional<RemovalRefusal> refusal = RefusalToRemove(entry.filePath(), path_))
            return refusal;
        files += entry.filePath();
    }
    const QString resultsPath = path_ + QStringLiteral("/results");
    // Without a real results directory, only the two files above are up for removal.
    if (!IsPlainDirectory(QFileInfo(resultsPath)))
        return std::nullopt;
    static const QRegularExpression timeDirectoryName(QStringLiteral("^t([0-9]+)$"));
    const QFileInfoList entries =
        QDir(resultsPath).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo& entry : entries) {
        const QRegularExpressionMatch match = timeDirectoryName.match(entry.fileName());
        // The listing also contains links to directories; skipping them keeps the removal inside
        // the run directory.
        if (!match.hasMatch() || !IsPlainDirectory(entry))
            continue;
        // The digits are passed on as written: files in t0012 must carry _0012, not _12.
        if (std::optional<RemovalRefusal> refusal = CollectStepFiles(entry.filePath(), match.captured(1), files))
            return refusal;
        timeDirectories += entry.filePath();
    }
    return std::nullopt;
}

// Only names built from this run and this step are collected. For run "a.b" in t5, "a.b_5.out"
// matches, while "a.b_15.out" and "a.b_5.tar.gz" do not; escaping the run name keeps its dot from
// matching "axb_5.out". The files are appended to the caller's list, and the first one that can't
// be removed ends the search.
std::optional<RemovalRefusal> RunDirectory::CollectStepFiles(const QString& directory, const QString& digits,
                                                             QStringList& files) const
{
    // <run>_<digits>.<extension>: the step's output and population files.
    const QRegularExpression stepFileName(QLatin1Char('^') + QRegularExpression::escape(runName_) +
                                          QLatin1Char('_') + digits + QStringLiteral("\\.[A-Za-z0-9]+$"));
    const QFileInfoList entries =
        QDir(directory).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo& entry : entries) {
        if (IsPlainDirectory(entry) || !stepFileName.match(entry.fileName()).hasMatch())
            continue;  // not a file this run wrote
        if (std::optional<RemovalRefusal> refusal = RefusalToRemove(entry.filePath(), directory))
            return refusal;
        files += entry.filePath();
    }
    return std::nullopt;
}
