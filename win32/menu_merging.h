#pragma once

// The merging of a control's menus into the Qt menu bar around its
// AxClientWidget while the control is active in place: the control's shared
// menu becomes items of the menu bar (sub-menus become popups), and choosing
// one of them posts WM_COMMAND with the item's command identifier to the
// window the control named. The menu bar is the first one found among the
// descendants of the widget, then of each ancestor up to its window.

#include "win32/ole_interfaces.h"

#include <QHash>
#include <QKeySequence>
#include <QMetaObject>
#include <QPointer>
#include <QString>

class QAction;
class QMenu;
class QMenuBar;
class QStatusBar;
class QWidget;

// The first menu bar or status bar among the descendants of the widget, then
// of its parent and so on up to its window; null when there is none.
QMenuBar* menuBarAround(QWidget* widget);
QStatusBar* statusBarAround(QWidget* widget);

// A menu text as a label and the shortcut after its last whitespace, when
// what follows reads as one key sequence; else the whole text and none.
struct MenuItemLabel {
    QString label;
    QKeySequence shortcut;
};
MenuItemLabel splitMenuText(const QString& text);

class MenuMerger {
public:
    explicit MenuMerger(QWidget* client);
    MenuMerger(const MenuMerger&) = delete;
    MenuMerger& operator=(const MenuMerger&) = delete;
    ~MenuMerger();

    // How many items the menu bar's "&File", "&View" and "&Window" menus
    // hold, as group widths 0, 2 and 4; E_NOTIMPL without a menu bar.
    HRESULT insertMenus(OLEMENUGROUPWIDTHS* widths);
    // With a shared menu, merges its items and sends their commands to owner;
    // without, removes every merged item. E_NOTIMPL without a menu bar.
    HRESULT setMenu(HMENU shared, HWND owner);
    // Posts the command of a merged item; false for an item not merged.
    bool chooseItem(QAction* item);

private:
    struct MergedItem {
        HMENU menu;
        UINT command;
        QMenu* popup;
    };

    QMenuBar* menuBar();
    template <class Target>
    void addItems(Target* target, HMENU menu, int depth);
    QMenu* newPopup(HMENU menu, QWidget* parent, int depth);
    void removeMerged();

    QPointer<QWidget> client_;
    QPointer<QMenuBar> menuBar_;
    HWND owner_ = nullptr;
    QHash<QAction*, MergedItem> items_;
    QList<QPointer<QAction>> barItems_;  // what was added to the menu bar itself
    QMetaObject::Connection choices_;    // the menu bar's choices, while items are merged
};
