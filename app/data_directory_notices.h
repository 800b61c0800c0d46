#pragma once

// What the application tells the user at start-up about the directories it
// takes from the environment: which variables are missing, and, at the first
// start, which default directories it found.

#include <QString>

// "The following environment variables have not been set:" and one line per
// missing (unset or empty) variable; empty when none is missing. VUV_QNK_DIR
// counts only outside batch mode.
QString MissingEnvironmentText(bool batch);

// Rich text listing the atomic data and opacity-table directories and (outside
// batch mode) the atomic-model tool, each with a red note when it is missing;
// empty when the environment names none of them. Paths are escaped.
QString DefaultDirectoriesText(bool batch);
