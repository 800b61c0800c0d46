#pragma once

// The tabulated opacity files that a material can name by file name alone:
// the entries "*.zkr" of the opacity-table directory in force.

#include <QString>
#include <QStringList>

class SetupPreferences;

// The user's directory when the preferences choose it, else the one of the
// environment (VUV_KOLMENDATA_DIR); empty when neither is set.
QString OpacityTableDirectory(const SetupPreferences& preferences);

// The names matching "*.zkr" in any letter case, files and directories
// alike, sorted ignoring case. Only names are listed, nothing is opened; a
// directory that is empty, missing or unreadable gives no names.
QStringList ListOpacityFiles(const QString& directory);
