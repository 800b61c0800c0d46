#pragma once

// The menu bar of a plot window: the graph widget's own popup menus under
// fixed titles ("File", "View", "Axes", "Text", "Graph", "Layers", "Help";
// the graph's edit menu is not placed), with "E&xit" at the end of the File
// menu. Each title's action carries its menu identifier as data.
//
// Exit closes the application's main window, which asks about unsaved work
// as its own Exit does; without one registered, every window is asked to
// close.

#include <QMenuBar>
#include <QPointer>

class VGLGraphWidget;
class VMenuAxes;
class VMenuFile;
class VMenuGraph;
class VMenuHelp;
class VMenuLayer;
class VMenuText;
class VMenuView;

class VGMenuBar : public QMenuBar {
    Q_OBJECT

public:
    enum MenuId { FileMenu = 1000, ViewMenu = 1001, AxesMenu = 1002, TextMenu = 1003, GraphMenu = 1004,
                  LayersMenu = 1007, HelpMenu = 1008 };

    // The menus of the graph widget, in the parent window.
    VGMenuBar(VGLGraphWidget* graph, QWidget* parent, const char* name = nullptr);

    VGLGraphWidget* GetGraphWidget() const { return graph_; }
    // The title action of a menu, or null.
    QAction* FindMenuAction(int id) const;

    // The window whose close ends the application (not owned).
    static void SetApplicationWindow(QWidget* window);

public slots:
    void OnExit();

private:
    void FillMenus();

    VGLGraphWidget* graph_;
    VMenuLayer* layerMenu_ = nullptr;
    VMenuText* textMenu_ = nullptr;
    VMenuAxes* axesMenu_ = nullptr;
    VMenuFile* fileMenu_ = nullptr;
    VMenuGraph* graphMenu_ = nullptr;
    VMenuHelp* helpMenu_ = nullptr;
    VMenuView* viewMenu_ = nullptr;
};
