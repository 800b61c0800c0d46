#pragma once

// The manual as the tests see it: the page names the program's code hands
// to the help viewers, and what each page holds as Qt's rich-text browser
// reads it (title, text, links, anchors, images).

#include <QString>
#include <QStringList>

#include <set>
#include <vector>

namespace didevod::test {

// A page name found in the code, below doc/html/, with its anchor if any.
struct NamedPage {
    QString sourceFile;  // relative to the source tree
    QString page;        // e.g. "setup/geometry.html" or "VeltarPlot/general/3D_plots.html#3d_navigation"
};

// Every ".html" literal of the program's sources under `sourceDir`. The
// plotting library names its pages below its own folder, VeltarPlot/: a
// name beginning with "/" from that folder, a bare name (what its dialogs
// pass) from VeltarPlot/dialogs/.
std::vector<NamedPage> PagesNamedInCode(const QString& sourceDir);

// Every .html file below `htmlDir`, relative to it, sorted.
QStringList ManualFiles(const QString& htmlDir);

// One page as the rich-text browser reads it.
struct PageContent {
    QString title;
    QString text;
    std::set<QString> anchors;
    QStringList links;
    QStringList images;
};
PageContent ReadPage(const QString& path);

}  // namespace didevod::test
