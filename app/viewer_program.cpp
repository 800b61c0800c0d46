#include "app/viewer_program.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kViewerName = QStringLiteral("Dodazud");

}  // namespace

QString ViewerProgramPath(const QString& programDir, const QString& installationDir)
{
    const QString beside = QDir(programDir).filePath(kViewerName);
    if (QFileInfo(beside).isFile())
        return beside;
    return QDir(installationDir).filePath(QStringLiteral("bin/") + kViewerName);
}
