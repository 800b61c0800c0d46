#include "plot/help_pages.h"

#include "plot/graph_widget.h"
#include "plot/help_window.h"
#include "plot/program_start.h"

#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>

namespace {

QString& BrowserProgram()
{
    static QString program;
    return program;
}

PlotScreenSize& ScreenSizeSource()
{
    static PlotScreenSize source;
    return source;
}

QSize DesktopSize()
{
    if (ScreenSizeSource()) {
        return ScreenSizeSource()();
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->availableSize() : QSize();
}

// Room kept on the screen for the frame the window manager adds around a
// window (a title bar above, borders), which is not known before it shows.
constexpr int kTitleBarAllowance = 30;
constexpr int kBorderAllowance = 5;

bool IsStartableProgram(const QString& program)
{
    const QFileInfo info(program);
    return !program.isEmpty() && info.isFile() && info.isExecutable();
}

}  // namespace

void PlaceHelpWindowOnScreen(QWidget& window)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area(screen != nullptr ? screen->availableGeometry().topLeft() : QPoint(0, 0), DesktopSize());
    const QSize frameAllowance(2 * kBorderAllowance, kTitleBarAllowance + kBorderAllowance);
    const QSize room = area.size() - frameAllowance;
    if (room.isEmpty()) {
        return;
    }
    window.resize(window.size().boundedTo(room));
    // A window not yet shown is moved by its frame's corner: the frame,
    // title bar included, is what is centred.
    QRect frame(QPoint(0, 0), window.size() + frameAllowance);
    frame.moveCenter(area.center());
    window.move(frame.topLeft());
}

void SetPlotBrowserProgram(const QString& program)
{
    BrowserProgram() = program;
}

QString GetPlotBrowserProgram()
{
    return BrowserProgram();
}

void SetPlotScreenSizeSource(PlotScreenSize source)
{
    ScreenSizeSource() = std::move(source);
}

void OpenHelpPage(const QString& page)
{
    if (IsStartableProgram(BrowserProgram())) {
        StartProgramOnItsOwn(BrowserProgram(), {page});
        return;
    }
    auto* window = new VHelpWindow(page, QStringLiteral("."), nullptr, "help viewer");
    // Opened from a modal dialog's Help, the window would be blocked by that
    // dialog; it takes the input itself until it is closed.
    if (QApplication::activeModalWidget() != nullptr) {
        window->setWindowModality(Qt::ApplicationModal);
    }
    const QSize desktop = DesktopSize();
    if (desktop.width() > 400 && desktop.height() > 500) {
        PlaceHelpWindowOnScreen(*window);
        window->show();
    } else {
        window->showMaximized();
    }
}

void ShowLibraryHelpPage(VGLGraphWidget& graph, const QString& pageName)
{
    const QString folder = VGLGraphWidget::GetHelpPath();
    if (folder.isEmpty()) {
        return;
    }
    graph.ShowHelp(folder + pageName);
}
