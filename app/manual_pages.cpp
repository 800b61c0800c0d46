#include "app/manual_pages.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace {

const QString kHtmlFolder = QStringLiteral("doc/html/");

struct PageName {
    QString file;
    QString anchor;
};

PageName SplitAnchor(const QString& page)
{
    const qsizetype hash = page.indexOf(QLatin1Char('#'));
    if (hash < 0)
        return {page, QString()};
    return {page.left(hash), page.mid(hash + 1)};
}

}  // namespace

QString InstallationDirectory(const QString& executableDir)
{
    return QDir::cleanPath(QDir(executableDir).absoluteFilePath(QStringLiteral(".."))) + QLatin1Char('/');
}

QString GetDidevodDir(const QString& applicationDir)
{
    QString root = qEnvironmentVariable("VUV_DIDEVOD_DIR");
    if (root.isEmpty())
        root = applicationDir;
    if (!root.isEmpty() && !root.endsWith(QLatin1Char('/')))
        root += QLatin1Char('/');
    return root;
}

QString GetManualPagePath(const QString& page, const QString& applicationDir)
{
    return GetDidevodDir(applicationDir) + kHtmlFolder + page;
}

QString PlotHelpFolder(const QString& applicationDir)
{
    return GetDidevodDir(applicationDir) + QStringLiteral("doc/html");
}

std::optional<QUrl> ManualPageUrl(const QString& page, const QString& applicationDir)
{
    const PageName name = SplitAnchor(page);
    const QString folder = QFileInfo(GetManualPagePath(QString(), applicationDir)).canonicalFilePath();
    const QFileInfo file(QFileInfo(GetManualPagePath(name.file, applicationDir)).canonicalFilePath());
    if (folder.isEmpty() || !file.isFile() || !file.filePath().startsWith(folder + QLatin1Char('/')))
        return std::nullopt;
    QUrl url = QUrl::fromLocalFile(file.filePath());
    if (!name.anchor.isEmpty())
        url.setFragment(name.anchor);
    return url;
}
