/*
 * Builds the two start-up texts from the environment and the file system, reading both afresh at
 * each call and keeping no state. One text is plain with newlines, the other is rich text, so they
 * cannot be shown by the same plain-text means. Both collect their lines first and add the heading
 * only if there is one, so an empty result means nothing to show. A variable set to a directory
 * that does not exist passes the first check.
 */
#include "app/data_directory_notices.h"

#include "workspace/data_library_paths.h"

#include <QDir>
#include <QFileInfo>

namespace {

bool IsMissing(const char* variable)
{
    return qEnvironmentVariable(variable).isEmpty();
}

// The atomic-model tool, found only as a regular file that may be run.
QString QuenrikPath()
{
    const QString toolDir = qEnvironmentVariable("VUV_QNK_DIR");
    // An unset variable gives an empty path instead of "/bin/Quenrik" at the file system's root.
    // cleanPath folds doubled slashes: "/opt/q/" gives "/opt/q/bin/Quenrik".
    return toolDir.isEmpty() ? QString() : QDir::cleanPath(toolDir + QStringLiteral("/bin/Quenrik"));
}

bool IsExecutableFile(const QString& path)
{
    const QFileInfo file(path);
    // Directories usually carry the execute permission too, so isExecutable alone would accept
    // one.
    return file.isFile() && file.isExecutable();
}

QString Line(const QString& label, const QString& path)
{
    // Only the path is escaped; the label goes in as markup, so it must be literal text of this
    // file.
    return QStringLiteral("<br><nobr>") + label + path.toHtmlEscaped() + QStringLiteral("</nobr>");
}

QString MissingNote(const QString& text)
{
    return QStringLiteral("<br><nobr><span style=\"color:#ff0000\">") + text + QStringLiteral("</span></nobr>");
}

}  // namespace

QString MissingEnvironmentText(bool batch)
{
    const struct {
        const char* variable;
        const char* line;
        bool interactiveOnly;
    } variables[] = {
        {"VUV_ZOZEVUDATA_DIR", "VUV_ZOZEVUDATA_DIR (for the DCA atomic data)\n", false},
        {"VUV_KOLMENDATA_DIR", "VUV_KOLMENDATA_DIR (for Rurorediz data)\n", false},
        {"VUV_QNK_DIR", "VUV_QNK_DIR (for Quenrik)\n", true},
    };
    QString lines;
    for (const auto& v : variables) {
        // In batch mode an interactive-only variable is skipped before it is looked up.
        if ((!v.interactiveOnly || !batch) && IsMissing(v.variable))
            lines += QString::fromLatin1(v.line);
    }
    if (lines.isEmpty())
        return {};
    return QStringLiteral("The following environment variables have not been set:\n\n") + lines;
}

QString DefaultDirectoriesText(bool batch)
{
    QString items;
    if (const QString atomicData = GetAtomicDataEnvPath(); !atomicData.isEmpty()) {
        items += Line(QStringLiteral("ZOZEVU directory:    "), atomicData);
        if (!QFileInfo(atomicData).isDir())
            items += MissingNote(QStringLiteral("The ZOZEVU directory cannot be found"));
    }
    if (const QString tables = GetOpacityTableEnvPath(); !tables.isEmpty()) {
        items += Line(QStringLiteral("RUROREDIZ directory: "), tables);
        if (!QFileInfo(tables).isDir())
            items += MissingNote(QStringLiteral("The RUROREDIZ directory cannot be found"));
    }
    // Batch mode leaves the path empty, so the emptiness test that handles an unset variable also
    // drops the tool.
    if (const QString quenrik = batch ? QString() : QuenrikPath(); !quenrik.isEmpty()) {
        items += Line(QStringLiteral("Quenrik:  "), quenrik);
        if (!IsExecutableFile(quenrik))
            items += MissingNote(QStringLiteral("Quenrik cannot be found"));
    }
    if (items.isEmpty())
        return {};
    return QStringLiteral("Default directories:<br>") + items;
}
