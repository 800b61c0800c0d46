/*
 * Copies a control's menu into a Qt menu bar and turns choices back into posted commands. setMenu
 * finds the bar, and addItems walks the control's menu recursively through readItem and newPopup,
 * recording what it makes in items_. A choice arrives by the bar's triggered signal at chooseItem,
 * which looks the action up there. removeMerged works from barItems_, which holds just the
 * top-level actions. The bar belongs to others and may go first, hence the guarded pointers.
 */
#include "win32/menu_merging.h"

#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>

#include <type_traits>

namespace {

// Menu texts are read up to this many characters.
constexpr UINT maxMenuText = 256;
// Sub-menus are followed this deep.
constexpr int maxMenuDepth = 16;

template <class Found>
Found* foundAround(QWidget* widget)
{
    // The window itself is still searched but nothing above it, so a dialog does not pick up the
    // bar of its parent window. A null widget skips the loop.
    for (QWidget* level = widget; level; level = level->isWindow() ? nullptr : level->parentWidget()) {
        if (auto* found = level->findChild<Found*>())
            return found;
    }
    return nullptr;
}

struct ItemInfo {
    UINT type = 0;
    UINT command = 0;
    HMENU subMenu = nullptr;
    QString text;
};

// An item of a control's menu; false when it cannot be read.
bool readItem(HMENU menu, UINT position, ItemInfo* item)
{
    char text[maxMenuText + 1] = {};
    MENUITEMINFOA info{};
    info.cbSize = menuItemInfoSize;
    info.fMask = MIIM_TYPE | MIIM_ID | MIIM_SUBMENU;
    info.dwTypeData = text;
    info.cch = sizeof(text);
    if (!GetMenuItemInfoA(menu, position, true, &info))
        return false;
    item->type = info.fType;
    item->command = info.wID;
    item->subMenu = info.hSubMenu;
    item->text = (info.fType & (MFT_SEPARATOR | MFT_BITMAP | MFT_OWNERDRAW)) ? QString() : QString::fromLocal8Bit(text);
    return true;
}

}  // namespace

QMenuBar* menuBarAround(QWidget* widget)
{
    return foundAround<QMenuBar>(widget);
}

QStatusBar* statusBarAround(QWidget* widget)
{
    return foundAround<QStatusBar>(widget);
}

MenuItemLabel splitMenuText(const QString& text)
{
    qsizetype split = text.size() - 1;
    while (split >= 0 && !text[split].isSpace())
        --split;
    if (split < 0)
        return {text, {}};
    const QKeySequence shortcut = QKeySequence::fromString(text.mid(split + 1), QKeySequence::PortableText);
    // "Cu&t Ctrl+X" splits at index 4 into "Cu&t" and Ctrl+X. In "Save As" the word "As" names no
    // key, and a trailing space leaves an empty sequence with count 0, so both keep their whole
    // text. The count is tested first because shortcut[0] needs a key to be there.
    if (shortcut.count() != 1 || shortcut[0].key() == Qt::Key_unknown)
        return {text, {}};
    return {text.left(split), shortcut};
}

MenuMerger::MenuMerger(QWidget* client) : client_(client) {}

MenuMerger::~MenuMerger()
{
    // The connected lambda holds this, and the bar can outlive the merger, so the connection goes
    // first.
    QObject::disconnect(choices_);
    removeMerged();
}

QMenuBar* MenuMerger::menuBar()
{
    // The guarded pointer turns null when the bar is destroyed, and the next call then searches
    // again.
    if (!menuBar_)
        menuBar_ = menuBarAround(client_);
    return menuBar_;
}

HRESULT MenuMerger::insertMenus(OLEMENUGROUPWIDTHS* widths)
{
    QMenuBar* bar = menuBar();
    if (!bar)
        return E_NOTIMPL;
    if (!widths)
        return E_INVALIDARG;
    const std::pair<const char*, int> groups[] = {{"&File", 0}, {"&View", 2}, {"&Window", 4}};
    for (QAction* action : bar->actions()) {
        for (const auto& [text, group] : groups) {
            // Groups without a matching menu keep the width the caller put there.
            if (action->text() == QLatin1String(text) && action->menu())
                widths->width[group] = LONG(action->menu()->actions().size());
        }
    }
    return S_OK;
}

HRESULT MenuMerger::setMenu(HMENU shared, HWND owner)
{
    if (!shared) {
        if (menuBar_) {
            owner_ = nullptr;
            removeMerged();
        }
        return S_OK;
    }
    owner_ = owner;
    QMenuBar* bar = menuBar();
    if (!bar)
        return E_NOTIMPL;
    addItems(bar, shared, 0);
    if (GetMenuItemCount(shared) > 0) {
        // Dropping the former connection keeps a single one, so a choice posts its command once.
        // The bar's signal also reports choices made in its popups.
        QObject::disconnect(choices_);
        choices_ = QObject::connect(bar, &QMenuBar::triggered, bar, [this](QAction* item) { chooseItem(item); });
    }
    return S_OK;
}

// Adds a control menu's items: separators, and plain text items with their
// sub-menus made popups. In a popup, a shortcut after an item's last
// whitespace becomes its accelerator. Every item added is recorded with its
// command, and what is added to the menu bar itself is kept for removal.
template <class Target>
void MenuMerger::addItems(Target* target, HMENU menu, int depth)
{
    constexpr bool onMenuBar = std::is_same_v<Target, QMenuBar>;
    const int count = GetMenuItemCount(menu);
    for (int position = 0; position < count; ++position) {
        ItemInfo item;
        if (!readItem(menu, UINT(position), &item))
            continue;
        if (item.type & MFT_SEPARATOR) {
            QAction* separator = target->addSeparator();
            if constexpr (onMenuBar)
                barItems_.append(separator);
            continue;
        }
        if (item.type != MFT_STRING || item.text.isEmpty())
            continue;
        const MenuItemLabel label = onMenuBar ? MenuItemLabel{item.text, {}} : splitMenuText(item.text);
        // The bar is depth 0 and its popups depth 1, so an item in a popup at depth 16 gets no
        // sub-menu and becomes a plain action.
        QMenu* popup = item.subMenu && depth < maxMenuDepth ? newPopup(item.subMenu, target, depth + 1) : nullptr;
        QAction* action = popup ? target->addMenu(popup) : target->addAction(label.label);
        if (popup)
            popup->setTitle(label.label);
        if (!label.shortcut.isEmpty())
            action->setShortcut(label.shortcut);
        items_.insert(action, {menu, item.command, popup});
        if constexpr (onMenuBar)
            barItems_.append(action);
    }
}

QMenu* MenuMerger::newPopup(HMENU menu, QWidget* parent, int depth)
{
    auto* popup = new QMenu(parent);
    addItems(popup, menu, depth);
    return popup;
}

void MenuMerger::removeMerged()
{
    for (const QPointer<QAction>& action : std::as_const(barItems_)) {
        if (!action)
            continue;
        if (menuBar_)
            menuBar_->removeAction(action);
        const MergedItem item = items_.value(action);
        // The popup owns its menu action and is the parent of the popups nested in it, so deleting
        // it frees them all. A separator has no entry in items_, which gives a null popup here,
        // and is deleted directly like a plain item.
        delete item.popup;
        if (!item.popup)
            delete action.data();
    }
    barItems_.clear();
    items_.clear();
}

bool MenuMerger::chooseItem(QAction* item)
{
    const auto found = items_.constFind(item);
    // The bar also reports choices from menus that were not merged; those have no entry.
    if (found == items_.cend() || !found->menu)
        return false;
    PostMessage(owner_, WM_COMMAND, WPARAM(found->command), 0);
    return true;
}
