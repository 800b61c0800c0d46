/*
 * Collects what the manual tests compare: page names scanned out of the sources as plain text, the
 * .html files on disk, and the content of one page once Qt has parsed it. The functions share no
 * changing state and may be called in any order. PagesNamedInCode sends names from the plot folder
 * through PlotPage, so that all its results are relative to the same root as the paths ManualFiles
 * gives.
 */
#include "tests/doc/manual_pages.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>

namespace didevod::test {

namespace {

// The folders of the program's own code (not the engine's, which has no help).
const QStringList kProductFolders = {QStringLiteral("app"),    QStringLiteral("setup"), QStringLiteral("display"),
                                     QStringLiteral("plot"),   QStringLiteral("viewer"), QStringLiteral("win32"),
                                     QStringLiteral("workspace")};

QString PlotPage(const QString& literal)
{
    if (literal.startsWith(QLatin1Char('/')))
        return QStringLiteral("VeltarPlot") + literal;
    return QStringLiteral("VeltarPlot/dialogs/") + literal;
}

}  // namespace

std::vector<NamedPage> PagesNamedInCode(const QString& sourceDir)
{
    // The quotes are part of the match but not of capture 1, so only a whole string literal
    // counts; one with a space or a colon, such as a web address, does not match. The anchor stays
    // in the capture.
    static const QRegularExpression literal(QStringLiteral(R"re("(/?[A-Za-z0-9_./-]+\.html(#[A-Za-z0-9_-]+)?)")re"));
    const QDir source(sourceDir);
    std::vector<NamedPage> pages;
    for (const QString& folder : kProductFolders) {
        QDirIterator files(source.filePath(folder), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QString text = QString::fromUtf8(file.readAll());
            for (const QRegularExpressionMatch& match : literal.globalMatch(text)) {
                const QString name = match.captured(1);
                const bool plotLibrary = folder == QLatin1String("plot");
                pages.push_back({source.relativeFilePath(path), plotLibrary ? PlotPage(name) : name});
            }
        }
    }
    return pages;
}

QStringList ManualFiles(const QString& htmlDir)
{
    const QDir root(htmlDir);
    QStringList files;
    QDirIterator it(htmlDir, {QStringLiteral("*.html")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << root.relativeFilePath(it.next());
    // Directory iteration promises no order, so sorting makes the result repeatable.
    files.sort();
    return files;
}

PageContent ReadPage(const QString& path)
{
    QFile file(path);
    PageContent content;
    // An unreadable file gives a page with every field empty rather than an error.
    if (!file.open(QIODevice::ReadOnly))
        return content;
    QTextDocument document;
    document.setHtml(QString::fromUtf8(file.readAll()));
    content.title = document.metaInformation(QTextDocument::DocumentTitle);
    content.text = document.toPlainText();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            for (const QString& name : format.anchorNames())
                content.anchors.insert(name);
            // A named anchor without an href also counts as an anchor format, hence the second
            // test, which keeps empty links out.
            if (format.isAnchor() && !format.anchorHref().isEmpty())
                content.links << format.anchorHref();
            if (format.isImageFormat())
                content.images << format.toImageFormat().name();
        }
    }
    return content;
}

}  // namespace didevod::test
