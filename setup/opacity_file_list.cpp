/*
 * Chooses the opacity-table directory and lists the matching names in it, as two independent
 * steps.
 */
#include "setup/opacity_file_list.h"

#include "setup/setup_preferences.h"
#include "workspace/data_library_paths.h"

#include <QDir>

QString OpacityTableDirectory(const SetupPreferences& preferences)
{
    if (preferences.UseUserRuroredizDirectory() != 0)
        return preferences.GetUserRuroredizDirectory();
    return GetOpacityTableEnvPath();
}

QStringList ListOpacityFiles(const QString& directory)
{
    // QDir reads an empty path as the current directory, whose entries would be listed instead.
    if (directory.isEmpty())
        return {};
    return QDir(directory).entryList({QStringLiteral("*.zkr")}, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot,
                                     QDir::Name | QDir::IgnoreCase);
}
