/*
 * Turns environment variables into directory prefixes and composes the path at which an element's
 * default model file is expected. FindLibraryModelFile first makes the library directory end in a
 * separator, which the layout helpers rely on when they join texts. It then derives the element
 * folder and the model kind and picks one of two layouts by whether the library has an "atm"
 * directory at its top. Directories alone are probed, so a returned path may name a file that does
 * not exist.
 */
#include "workspace/data_library_paths.h"

#include "workspace/workspace_messages.h"

#include <QDir>

namespace {

bool EndsInSeparator(const QString& path)
{
    return path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\'));
}

// A backslash would be part of the file name on this platform, so the
// separator added is always "/".
QString DirectoryFromEnvironment(const char* variable)
{
    // An unset variable has to stay empty: a separator added to it would name the root directory.
    QString value = qEnvironmentVariable(variable);
    if (!value.isEmpty() && !EndsInSeparator(value))
        value += QLatin1Char('/');
    return value;
}

QString ModelFileName(const QString& folder, const QString& kind)
{
    return folder + QLatin1Char('_') + kind + QStringLiteral(".atm");
}

// Library with atm/<kind>/<folder>_<kind>.atm.
QString FindInKindLayout(const QString& libraryDir, const QString& folder, const QString& kind)
{
    QDir dir(libraryDir);
    if (!dir.cd(QStringLiteral("atm")))
        return libraryDir + QStringLiteral("atm");
    // An ID outside 1 to 6 arrives as an empty kind and gives a null text.
    if (kind.isEmpty())
        return {};
    if (!dir.cd(kind))
        return libraryDir + QStringLiteral("atm/") + kind;
    // Carbon with ID 4 gives <library>/atm/emis_kshell_spectra/Z06_C_emis_kshell_spectra.atm.
    return dir.absoluteFilePath(ModelFileName(folder, kind));
}

// Library with <folder>/atm/<folder>_<kind>.atm.
QString FindInElementLayout(const QString& libraryDir, const QString& folder, const QString& kind)
{
    const QString elementDir = folder + QStringLiteral("/atm");
    QDir dir(libraryDir);
    if (!dir.cd(elementDir))
        return elementDir + QStringLiteral(" not accessed");
    // Carbon with ID 4 gives <library>/Z06_C/atm/Z06_C_emis_kshell_spectra.atm.
    return QDir(libraryDir).absolutePath() + QLatin1Char('/') + elementDir + QLatin1Char('/') +
           ModelFileName(folder, kind);
}

}  // namespace

QString GetAtomicDataEnvPath()
{
    return DirectoryFromEnvironment("VUV_ZOZEVUDATA_DIR");
}

QString GetOpacityTableEnvPath()
{
    return DirectoryFromEnvironment("VUV_KOLMENDATA_DIR");
}

QString GetDefaultModelName(int defaultModelId)
{
    static const char* const kKinds[] = {"backlit_image",     "backlit_kshell_spectra",
                                         "emis_image",        "emis_kshell_spectra",
                                         "vis_uv_spectra",    "low_temperature"};
    constexpr int kNumKinds = static_cast<int>(sizeof kKinds / sizeof kKinds[0]);
    if (defaultModelId < 1 || defaultModelId > kNumKinds)
        return {};
    // IDs count from 1, so ID 4 reads entry 3.
    return QString::fromLatin1(kKinds[defaultModelId - 1]);
}

QString ElementFolderName(int atomicNumber, const QString& elementSymbol)
{
    return QStringLiteral("Z%1_").arg(atomicNumber, 2, 10, QLatin1Char('0')) + elementSymbol;
}

QString FindLibraryModelFile(const QString& libraryDir, int atomicNumber,
                             const QString& elementSymbol, int defaultModelId)
{
    QString dir = libraryDir.trimmed();
    if (dir.isEmpty()) {
        workspace_messages::ShowWarning(
            QStringLiteral("Location of Atomic Data Library is not defined.\n\n"
                           "Check documentation for information on setting up data libraries."));
        return {};
    }
    if (!EndsInSeparator(dir))
        dir += QLatin1Char('/');
    const QString folder = ElementFolderName(atomicNumber, elementSymbol);
    const QString kind = GetDefaultModelName(defaultModelId);
    // A top-level "atm" directory settles the layout, even when element folders exist beside it.
    if (QDir(QDir::cleanPath(dir + QStringLiteral("atm"))).exists())
        return FindInKindLayout(dir, folder, kind);
    return FindInElementLayout(dir, folder, kind);
}
