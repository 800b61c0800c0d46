#pragma once

// Paths in a folder at which writing a file fails, each for its own reason,
// with the message the plotting library gives for it (plot/file_writing.h):
// a missing folder, a folder that is a file, a full device, and a folder
// without write permission (made read-only, which stops the superuser too).

#include <QDir>
#include <QFile>
#include <QString>

#include <vector>

namespace didevod::test {

struct FailingPath {
    QString path;
    QString failure;  // the message shown
};

// The paths, made in the folder, of files named `name`.
inline std::vector<FailingPath> FailingPathsIn(const QString& folder, const QString& name)
{
    const QDir dir(folder);
    std::vector<FailingPath> paths;
    const QString missing = dir.filePath(QStringLiteral("no such folder/") + name);
    paths.push_back({missing, "Unable to open file " + missing + "\nNo such file or directory"});
    QFile plain(dir.filePath(QStringLiteral("plain file")));
    plain.open(QIODevice::WriteOnly);
    const QString underFile = dir.filePath(QStringLiteral("plain file/") + name);
    paths.push_back({underFile, "Unable to open file " + underFile + "\nNot a directory"});
    if (QFile::exists(QStringLiteral("/dev/full"))) {
        const QString full = dir.filePath(QStringLiteral("full ") + name);
        QFile::link(QStringLiteral("/dev/full"), full);
        paths.push_back({full, "Unable to write file " + full + "\nNo space left on device"});
    }
    dir.mkdir(QStringLiteral("read-only"));
    QFile::setPermissions(dir.filePath(QStringLiteral("read-only")), QFile::ReadOwner | QFile::ExeOwner);
    const QString refused = dir.filePath(QStringLiteral("read-only/") + name);
    paths.push_back({refused, "Unable to open file " + refused + "\nPermission denied"});
    return paths;
}

}  // namespace didevod::test
