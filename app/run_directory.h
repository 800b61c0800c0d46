#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <system_error>

// A run's name must be a single directory name: 1 to 63 bytes in UTF-8, no
// '/', '\\' or NUL, not "." or "..".
bool IsValidRunName(const QString& name);
QString InvalidRunNameMessage(const QString& name);

// Makes the directory (not its parents); the system's reason when it could
// not (EEXIST whatever lies there already, a link to a directory too).
std::error_code MakeDirectory(const QString& path);

// A run's file that could not be removed, and the system's reason.
struct RemovalRefusal {
    QString file;
    std::error_code reason;
};

// Prepares <workingDir>/<runName> with its "results" directory for a new run.
// The working directory must exist; the run directory lies directly inside
// it and, when it exists, must be a real directory. An existing run is
// refused unless `allowOverwrite` (asked only then) says yes; then only the
// run's own files are removed. Every refusal has been reported; a refused
// preparation changes nothing.
class RunDirectory {
public:
    RunDirectory(const QString& workingDir, const QString& runName);

    // 0 when the run directory is ready; 1 after a message.
    int Prepare(const std::function<bool()>& allowOverwrite);
    // The run directory, absolute and canonical; valid after Prepare.
    const QString& Path() const { return path_; }

    // Removes what the run itself writes: <run>.swc and <run>.etd, and in
    // each real directory of results named "t" and digits the files (and
    // links) named <run>_<those digits>.<extension>, then that directory
    // when nothing else is left in it. Everything is checked first: the
    // first entry that cannot go (a directory in place of a file, a file in
    // a directory without write access), with nothing removed; none when
    // every file went.
    std::optional<RemovalRefusal> RemoveRunFiles() const;

private:
    std::optional<RemovalRefusal> CollectRunFiles(QStringList& files, QStringList& timeDirectories) const;
    std::optional<RemovalRefusal> CollectStepFiles(const QString& directory, const QString& digits,
                                                   QStringList& files) const;
    // The system's reason when the run directory or its results could not be made.
    std::error_code Create() const;
    // The results directory of an existing run: a real directory, made when
    // missing; the system's reason when it could not be.
    std::error_code EnsureResults() const;
    bool RemoveTimeDirectory(const QString& path) const;

    QString workingDir_;
    QString runName_;
    QString path_;
};
