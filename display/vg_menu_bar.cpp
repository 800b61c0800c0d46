/*
 * Gathers the popup menus that a graph widget hands out into one menu bar and handles Exit.
 * Construction fetches the menus, appends Exit to the File menu and wraps each menu in a title
 * action whose data is its identifier, which the lookup by id searches. The window that Exit
 * closes is held once for all bars, so it is registered through a static call.
 */
#include "display/vg_menu_bar.h"

#include "plot/graph_menus.h"
#include "plot/graph_widget.h"

#include <QApplication>

namespace {

// The QPointer becomes null when the window is destroyed, so a later Exit falls back to closing
// all windows.
QPointer<QWidget>& ApplicationWindow()
{
    static QPointer<QWidget> window;
    return window;
}

}  // namespace

VGMenuBar::VGMenuBar(VGLGraphWidget* graph, QWidget* parent, const char* name) : QMenuBar(parent), graph_(graph)
{
    setObjectName(QString::fromLatin1(name));
    FillMenus();
}

void VGMenuBar::SetApplicationWindow(QWidget* window)
{
    ApplicationWindow() = window;
}

void VGMenuBar::FillMenus()
{
    layerMenu_ = graph_->GetMenuLayer();
    textMenu_ = graph_->GetMenuText();
    axesMenu_ = graph_->GetMenuAxes();
    fileMenu_ = graph_->GetMenuFile();
    graphMenu_ = graph_->GetMenuGraph();
    helpMenu_ = graph_->GetMenuHelp();
    viewMenu_ = graph_->GetMenuView();

    fileMenu_->addSeparator();
    fileMenu_->addAction(QStringLiteral("E&xit"), this, &VGMenuBar::OnExit);

    const struct {
        const char* title;
        QMenu* menu;
        MenuId id;
    } entries[] = {{"File", fileMenu_, FileMenu},   {"View", viewMenu_, ViewMenu},      {"Axes", axesMenu_, AxesMenu},
                   {"Text", textMenu_, TextMenu},   {"Graph", graphMenu_, GraphMenu},  {"Layers", layerMenu_, LayersMenu},
                   {"Help", helpMenu_, HelpMenu}};
    for (const auto& entry : entries) {
        auto* action = new QAction(QString::fromLatin1(entry.title), this);
        action->setMenu(entry.menu);
        action->setData(int(entry.id));
        addAction(action);
    }
}

QAction* VGMenuBar::FindMenuAction(int id) const
{
    for (QAction* action : actions()) {
        // Unset data reads as 0, which matches no MenuId.
        if (action->data().toInt() == id) {
            return action;
        }
    }
    return nullptr;
}

void VGMenuBar::OnExit()
{
    if (QWidget* window = ApplicationWindow()) {
        window->close();
    } else {
        QApplication::closeAllWindows();
    }
}
