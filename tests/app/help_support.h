#pragma once

// A small manual tree, the help viewers open in the application, and the
// byte form of the viewer's list files.

#include "app/help_window.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_dir.h"
#include "tests/workspace/scoped_environment.h"

#include <QApplication>
#include <QByteArray>
#include <QDataStream>
#include <QDir>
#include <QAction>
#include <QMenu>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace didevod::test {

// $M: doc/html/index.html ("Didevod Manual", linking to the Geometry page),
// doc/html/setup/geometry.html ("Geometry") and a long plots page whose
// anchor "3d_navigation" lies far down.
class ManualTree {
public:
    ManualTree()
    {
        Write("doc/html/index.html",
              "<html><head><title>Didevod Manual</title></head><body><h1>Didevod Manual</h1>"
              "<p><a href=\"setup/geometry.html\">Geometry</a></p></body></html>");
        Write("doc/html/setup/geometry.html",
              "<html><head><title>Geometry</title></head><body><h1>Geometry</h1>"
              "<p>Where the detectors look from.</p><p><a href=\"../index.html\">Contents</a></p></body></html>");
        std::string plots = "<html><head><title>3D Plots</title></head><body><h1>3D Plots</h1>";
        for (int i = 0; i < 200; ++i)
            plots += "<p>Rotating and zooming a three-dimensional plot, paragraph " + std::to_string(i) + ".</p>";
        plots += "<h2><a name=\"3d_navigation\">Navigation</a></h2><p>Drag with the left button.</p></body></html>";
        Write("doc/html/VeltarPLOT/general/3D_plots.html", plots);
    }

    void Write(const std::string& relativePath, const std::string& text) const
    {
        WriteFileText(dir_.path() / relativePath, text);
    }

    // Makes `relativePath` a link to a page in a folder beside the tree.
    void LinkOutside(const std::string& relativePath) const
    {
        WriteFileText(outside_.path() / "secret.html", "<html><title>Elsewhere</title></html>");
        std::filesystem::create_symlink(outside_.path() / "secret.html", dir_.path() / relativePath);
    }

    // The root as given to VUV_DIDEVOD_DIR.
    QByteArray Root() const { return QByteArray::fromStdString(dir_.path().string()); }
    std::filesystem::path Path() const { return dir_.path(); }
    // The canonical path of a page below doc/html.
    QString Page(const QString& page) const
    {
        return QDir(QString::fromStdString(std::filesystem::canonical(dir_.path()).string()))
            .filePath(QStringLiteral("doc/html/") + page);
    }
    QUrl PageUrl(const QString& page) const { return QUrl::fromLocalFile(Page(page)); }

private:
    TempDir dir_;
    TempDir outside_;
};

// The help viewers shown now, in no particular order.
inline std::vector<HelpWindow*> OpenViewers()
{
    std::vector<HelpWindow*> viewers;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* viewer = qobject_cast<HelpWindow*>(widget); viewer != nullptr && viewer->isVisible())
            viewers.push_back(viewer);
    }
    return viewers;
}

// The one viewer that `open` shows; null (and a failure) when it shows none or several.
template <typename Open>
HelpWindow* NewViewer(Open open)
{
    const std::vector<HelpWindow*> before = OpenViewers();
    open();
    HelpWindow* opened = nullptr;
    int count = 0;
    for (HelpWindow* viewer : OpenViewers()) {
        if (std::find(before.begin(), before.end(), viewer) == before.end()) {
            opened = viewer;
            ++count;
        }
    }
    EXPECT_EQ(count, 1) << "viewers opened";
    return count == 1 ? opened : nullptr;
}

// Closes a viewer and lets it go, as the event loop would.
inline void CloseViewer(HelpWindow* viewer)
{
    viewer->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The texts of a menu's or menu bar's items after the first `skip` (separators included).
inline QStringList ItemTexts(const QWidget* menu, int skip = 0)
{
    QStringList texts;
    const QList<QAction*> actions = menu->actions();
    for (qsizetype i = skip; i < actions.size(); ++i)
        texts.append(actions[i]->text());
    return texts;
}

// A list file's bytes as a plain data stream of Qt 3.3 writes them.
inline QByteArray ListFileBytes(const QStringList& texts)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_3_3);
    out << texts;
    return bytes;
}

// The list a plain data stream of Qt 3.3 reads from the file.
inline QStringList ReadListFile(const std::filesystem::path& path)
{
    const std::string bytes = ReadFileText(path);
    QDataStream in(QByteArray::fromStdString(bytes));
    in.setVersion(QDataStream::Qt_3_3);
    QStringList texts;
    in >> texts;
    return texts;
}

}  // namespace didevod::test
