/*
 * Turns the directory settings and recent workspaces into text and back, leaving the opening and
 * saving of the file to the caller. PreferencesFileText and the readers must be changed together:
 * values are taken by line order, so a line added, dropped or moved on one side gives the later
 * settings their neighbours' values.
 */
#include "app/preferences_file.h"

#include "workspace/preferences_line_readers.h"

#include <QTextStream>

namespace {

constexpr int kFileFormat = 1;
constexpr int kSectionFormat = 1;

const QString kFileName = QStringLiteral(".didevodsetuprc");
const QString kEndOfRecentSection = QStringLiteral("[End Recent Workspaces]");

int ReadInt(QTextStream& in)
{
    return ReadIntValueFromTextStream(in, nullptr);
}

void ReadDirectorySection(QTextStream& in, PreferenceSettings& settings)
{
    // The value is dropped, but the line has to be consumed. Otherwise useDefaultWorkspaceDir
    // would take the format number, and each later setting the line before its own.
    ReadInt(in);  // the section's format
    settings.useDefaultWorkspaceDir = ReadInt(in);
    settings.lastAccessedDir = ReadStringValueFromTextStream(in);
    settings.userWorkspaceDir = ReadStringValueFromTextStream(in);
    settings.useDefaultRunDir = ReadInt(in);
    settings.userRunDir = ReadStringValueFromTextStream(in);
    settings.useUserAtomicDataDir = ReadInt(in);
    settings.userAtomicDataDir = ReadStringValueFromTextStream(in);
    settings.useUserRuroredizDir = ReadInt(in);
    settings.userRuroredizDir = ReadStringValueFromTextStream(in);
}

// The entries of the recent-workspace section: as many as its count says,
// but never more than the lines before the section's end.
QStringList ReadRecentSection(QTextStream& in)
{
    ReadInt(in);  // the section's format
    const int count = ReadInt(in);
    QStringList entries;
    // With a count of 5 but two entries, the third line read is the end marker and two entries are
    // returned. A count of 0 or less gives an empty list.
    for (int i = 0; i < count && !in.atEnd(); ++i) {
        const QString line = in.readLine();
        // Compared by its start because the written line has a colon after the bracket.
        if (line.startsWith(kEndOfRecentSection))
            break;
        entries.append(PreferenceLineValue(line));
    }
    return entries;
}

int ReadSections(QTextStream& in, PreferenceSettings& settings, QStringList& recentWorkspaces)
{
    if (!in.readLine().startsWith(QStringLiteral("[Directories]")))
        return 1;
    // Read into a fresh object, so the caller's settings are replaced as a whole and keep nothing
    // of their old values.
    PreferenceSettings read;
    ReadDirectorySection(in, read);
    // These two lines are skipped unchecked, only to bring the stream to the recent section's
    // format line.
    in.readLine();  // "[End Directories]:"
    in.readLine();  // "[Recent Workspaces]:"
    recentWorkspaces = ReadRecentSection(in);
    settings = read;
    return 0;
}

}  // namespace

QString PreferencesFilePath()
{
    const QString home = qEnvironmentVariable("HOME");
    if (home.isEmpty())
        return {};
    // A home of "/home/u" and one of "/home/u/" give the same path, with a single slash before the
    // file name.
    return home.endsWith(QLatin1Char('/')) ? home + kFileName : home + QLatin1Char('/') + kFileName;
}

QString PreferencesFileText(const PreferenceSettings& settings, const QStringList& recentWorkspaces)
{
    QString text;
    QTextStream out(&text);
    out << "Format: " << kFileFormat << '\n';
    // The two data-directory flags are written as stored, so 1 means the user's own directory
    // although the key says "default".
    out << "[Directories]:\n"
        << "Local format = " << kSectionFormat << '\n'
        << "Use default workspace directory = " << settings.useDefaultWorkspaceDir << '\n'
        << "Last accessed directory         = " << settings.lastAccessedDir << '\n'
        << "User set workspace directory    = " << settings.userWorkspaceDir << '\n'
        << "Use default TVN run directory   = " << settings.useDefaultRunDir << '\n'
        << "User set TVN run directory      = " << settings.userRunDir << '\n'
        << "Use default atomic data directory  = " << settings.useUserAtomicDataDir << '\n'
        << "User set atomic data directory     = " << settings.userAtomicDataDir << '\n'
        << "Use default RUROREDIZ directory    = " << settings.useUserRuroredizDir << '\n'
        << "User set RUROREDIZ directory       = " << settings.userRuroredizDir << '\n'
        << "[End Directories]:\n";
    out << "[Recent Workspaces]:\n"
        << "Local format = " << kSectionFormat << '\n'
        << "Number of recent workspaces       = " << recentWorkspaces.size() << '\n';
    for (const QString& path : recentWorkspaces)
        out << "Recent workspace        = " << path << '\n';
    out << "[End Recent Workspaces]:\n";
    out << "[End]\n";
    out.flush();
    return text;
}

int ReadPreferencesText(QTextStream& in, PreferenceSettings& settings, QStringList& recentWorkspaces)
{
    const QString formatLine = in.readLine();
    if (!formatLine.startsWith(QStringLiteral("Format:")))
        return 1;
    // In "Format: 1" the colon is at index 6, so the number is taken from index 8. A missing or
    // unreadable number becomes 0.
    const int format = formatLine.mid(formatLine.indexOf(QLatin1Char(':')) + 2).toInt();
    // Nothing is read, yet 0 is returned, so the caller goes on with the settings it had.
    if (format <= 0)
        return 0;
    return ReadSections(in, settings, recentWorkspaces);
}
