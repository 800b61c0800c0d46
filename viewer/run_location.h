#pragma once

// Where a run's results lie. A run directory holds the copy of the run's
// workspace, <run>.swc, and under results/ one directory per time index,
// "t" and the index with at least four digits, whose files are named
// <run>_<the same digits>.<extension>.

#include <QString>

#include <optional>
#include <vector>

struct RunLocation {
    QString directory;  // absolute path of the run directory
    QString runName;
};

// The run that an argument names: the path of a run's .swc copy, or of a
// run directory (the run's name is its one copy's, else the directory's).
// nullopt, with a message in *problem, when it names neither.
std::optional<RunLocation> LocateRun(const QString& argument, QString* problem);

struct StepDirectory {
    int index = 0;  // the time index
    QString label;  // "t0001"
    QString path;   // absolute

    // The path of the step's file with that extension (".sis", ...).
    QString FilePath(const RunLocation& run, const QString& extension) const;
};

// The run's time-step directories in ascending time index.
std::vector<StepDirectory> ListSteps(const RunLocation& run);
