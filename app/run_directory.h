#pragma once

#include <QString>

#include <functional>

// A run's name must be a single directory name: 1 to 63 bytes in UTF-8, no
// '/', '\\' or NUL, not "." or "..".
bool IsValidRunName(const QString& name);
QString InvalidRunNameMessage(const QString& name);

// Prepares <workingDir>/<runName> with its "results" directory for a new run.
// The working directory must exist; the run directory lies directly inside
// it and, when it exists, must be a real directory. An existing run is
// refused unless `allowOverwrite` (asked only then) says yes; then only the
// run's own files are removed. Every refusal has been reported; nothing is
// changed before the checks.
class RunDirectory {
public:
    RunDirectory(const QString& workingDir, const QString& runName);

    // 0 when the run directory is ready; 1 after a message.
    int Prepare(const std::function<bool()>& allowOverwrite);
    // The run directory, absolute and canonical; valid after Prepare.
    const QString& Path() const { return path_; }

    // Removes <run>.swc and <run>.etd, and in results each real directory
    // named "t" and digits: its files and links, then the directory when it
    // is empty. False at the first entry that cannot be removed.
    bool RemoveRunFiles() const;

private:
    bool Create() const;
    // The results directory of an existing run: a real directory, made when missing.
    bool EnsureResults() const;
    bool RemoveTimeDirectory(const QString& path) const;

    QString workingDir_;
    QString runName_;
    QString path_;
};
