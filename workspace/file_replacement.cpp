#include "workspace/file_replacement.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <filesystem>
#include <system_error>

namespace {

std::filesystem::path NativePath(const QString& path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

}  // namespace

bool ReplaceFileContent(const QString& path, QByteArrayView bytes)
{
    const QFileInfo link(path);
    const QFileInfo target(link.isSymLink() ? link.symLinkTarget() : link.absoluteFilePath());
    QTemporaryFile file(target.absoluteFilePath() + QStringLiteral(".XXXXXX"));
    if (!file.open())
        return false;
    const QFileDevice::Permissions permissions =
        target.exists() ? target.permissions()
                        : QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                              QFileDevice::ReadOther;
    if (!file.setPermissions(permissions) || file.write(bytes.data(), bytes.size()) != bytes.size())
        return false;
    if (!file.flush())
        return false;
    file.close();
    if (file.error() != QFileDevice::NoError)
        return false;
    std::error_code failure;
    std::filesystem::rename(NativePath(file.fileName()), NativePath(target.absoluteFilePath()), failure);
    if (failure)
        return false;
    file.setAutoRemove(false);  // it is the file now
    return true;
}
