#pragma once

// How the plotting library shows a help page: with the browser program
// the application configured, when that names an executable file, or
// else in the library's own help window. The page is handed over as one
// program argument or a local file URL, never through a shell.

#include <QSize>
#include <QString>

#include <functional>

// The external browser; empty (the default) means the help window.
void SetPlotBrowserProgram(const QString& program);
QString GetPlotBrowserProgram();

// The size of the desktop, which decides whether the help window opens at
// its own size or maximised. Default: the primary screen's available size.
using PlotScreenSize = std::function<QSize()>;
void SetPlotScreenSizeSource(PlotScreenSize source);

class QWidget;
class VGLGraphWidget;

// Places a help window, before it is shown, wholly on the desktop: no
// larger than its free area less room for the window frame, and centred in
// it with that frame. The application's manual window opens the same way.
void PlaceHelpWindowOnScreen(QWidget& window);

// Shows `page`, whether or not it exists.
void OpenHelpPage(const QString& page);

// The manual's first page, below the help folder.
inline constexpr char kPlotManualPage[] = "/index.html";

// Shows the help folder's page `pageName` (which begins with "/") through
// the graph's ShowHelp; with no help folder set nothing happens.
void ShowLibraryHelpPage(VGLGraphWidget& graph, const QString& pageName);
