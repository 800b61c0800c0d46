#pragma once

// What the viewer sets up once per process before it opens a window: its
// name, where the manual lies, and the graph control that Copy Graph hands
// a graph to (the set-up application registers the same control at its
// start).

#include <QString>

// The folder of the manual's pages: below VUV_DIDEVOD_DIR when it is set,
// else below the installation directory, the parent of the program's own.
QString ViewerManualFolder();

// The viewer's own page of the manual.
QString ViewerManualPage();

// Names the application, points the plotting library's help at the manual
// and registers the graph control. Call once, after the QApplication exists.
void PrepareViewerApplication();
