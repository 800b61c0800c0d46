/*
 * Turns a path argument into a run's directory and name, lists the run's numbered step directories
 * and builds the paths of their files. LocateRun comes first: ListSteps searches under the
 * directory it finds, and FilePath begins file names with the run name. No listing is kept, so
 * every ListSteps call looks at the disk again.
 */
#include "viewer/run_location.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace {

const QString kCopyExtension = QStringLiteral(".swc");

// The run's name: its copy's, which names its files even in a renamed
// directory, else the directory's.
QString RunNameInDirectory(const QFileInfo& directory)
{
    const QStringList copies =
        QDir(directory.absoluteFilePath()).entryList({QLatin1Char('*') + kCopyExtension}, QDir::Files);
    // With two or more copies none can be preferred, so the directory's name decides, as with
    // none.
    return copies.size() == 1 ? copies.constFirst().chopped(kCopyExtension.size()) : directory.fileName();
}

}  // namespace

std::optional<RunLocation> LocateRun(const QString& argument, QString* problem)
{
    // A directory named with a trailing "/" is the same directory.
    const QFileInfo info(QDir::cleanPath(argument));
    // Tested before the extension, so a directory named "a.swc" counts as a run directory.
    if (info.isDir())
        return RunLocation{info.absoluteFilePath(), RunNameInDirectory(info)};
    if (!info.exists()) {
        *problem = QStringLiteral("There is no run at %1.").arg(QDir::toNativeSeparators(argument));
        return std::nullopt;
    }
    if (!info.fileName().endsWith(kCopyExtension) || info.fileName().size() == kCopyExtension.size()) {
        *problem = QStringLiteral("%1 is neither a run's workspace copy (.swc) nor a run directory.")
                       .arg(QDir::toNativeSeparators(argument));
        return std::nullopt;
    }
    return RunLocation{info.absolutePath(), info.fileName().chopped(kCopyExtension.size())};
}

QString StepDirectory::FilePath(const RunLocation& run, const QString& extension) const
{
    // The digits come from the label, not the index, to keep leading zeros: run "a", "t0012" and
    // ".sis" give "a_0012.sis".
    return path + QLatin1Char('/') + run.runName + QLatin1Char('_') + label.mid(1) + extension;
}

std::vector<StepDirectory> ListSteps(const RunLocation& run)
{
    // At most nine digits, so toInt cannot overflow a 32-bit int.
    static const QRegularExpression stepName(QStringLiteral(R"(^t(\d{4,9})$)"));
    const QDir results(run.directory + QStringLiteral("/results"));
    std::vector<StepDirectory> steps;
    for (const QFileInfo& entry : results.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QRegularExpressionMatch match = stepName.match(entry.fileName());
        if (match.hasMatch())
            steps.push_back({match.captured(1).toInt(), entry.fileName(), entry.absoluteFilePath()});
    }
    // By number, since by name "t10000" would precede "t9999".
    std::sort(steps.begin(), steps.end(),
              [](const StepDirectory& a, const StepDirectory& b) { return a.index < b.index; });
    return steps;
}
