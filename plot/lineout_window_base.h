#pragma once

// The form of the line-out window: actions, menus, the tool bar with the
// read-out label, and an empty central widget with a one-cell grid. Every
// slot is virtual; the form's own bodies only warn that the slot is not
// implemented, and the window overrides them.

#include <QMainWindow>

class QAction;
class QActionGroup;
class QGridLayout;
class QLabel;
class QMenu;
class QToolBar;

class VLineoutWindowBase : public QMainWindow {
    Q_OBJECT

public:
    VLineoutWindowBase(QWidget* parent, const char* name, Qt::WindowFlags flags);

    QAction* m_helpContentsAction;
    QAction* m_helpAboutAction;
    QAction* m_rescaleXAction;
    QAction* m_rescaleYAction;
    QAction* m_rescaleAllAction;
    QAction* m_zoomOutAction;
    QAction* m_fileCloseAction;
    QAction* m_viewContourPlot;
    QAction* m_viewHorizLineout;
    QAction* m_viewVertLineout;
    QAction* m_editXTitle;
    QAction* m_editYTitle;
    QActionGroup* m_actionGroup;
    QAction* m_dataAction;
    QAction* m_selectAction;
    QAction* m_lineoutAction;
    QAction* m_zoomInAction;
    QToolBar* Toolbar;
    QLabel* textLabel1;
    // The tool bar's place of textLabel1: the label shows while it is visible.
    QAction* textLabel1Action;
    QMenu* fileMenu;
    QMenu* viewMenu;
    QMenu* helpMenu;
    QGridLayout* VLineoutWindowBaseLayout;

public slots:
    virtual void helpContents();
    virtual void helpAbout();
    virtual void DoZoomOut();
    virtual void DoRescaleX();
    virtual void DoRescaleY();
    virtual void DoRescaleAll();
    virtual void DoMoveUp();
    virtual void DoMoveDown();
    virtual void DoMoveRight();
    virtual void DoMoveLeft();
    virtual void DoViewContour(bool on);
    virtual void DoViewHLineout(bool on);
    virtual void DoViewVLineout(bool on);
    virtual void DoEditXTitle();
    virtual void DoEditYTitle();
    virtual void DoEditAxesProperties();
    virtual void SelectAction(QAction* action);

protected slots:
    // The form's texts.
    virtual void languageChange();

private:
    void CreateActions();
    void CreateToolBarAndMenus();
    void Connect();
};
