/*
 * Keeps menus as plain records in memory, with a set of the live ones that stands between callers
 * and the pointers they pass in. Each routine that takes a menu checks it against that set before
 * reading through it. Menus form trees: AppendMenuA links a live sub-menu to an item, and
 * DestroyMenu takes the whole tree down.
 */
#include "win32/layer_menus.h"

#include <QByteArray>
#include <QList>
#include <QSet>

#include <algorithm>
#include <cstring>

struct MenuRecord {
    struct Item {
        UINT type;  // MFT_*
        UINT id;
        HMENU subMenu;
        QByteArray text;
    };
    QList<Item> items;
};

namespace {

QSet<HMENU>& menus()
{
    static QSet<HMENU> value;
    return value;
}

// Looks up the pointer value without following it, so a destroyed menu can be asked about.
bool isMenu(HMENU menu)
{
    return menu && menus().contains(menu);
}

}  // namespace

HMENU CreateMenu()
{
    auto* menu = new MenuRecord;
    menus().insert(menu);
    return menu;
}

HMENU CreatePopupMenu()
{
    return CreateMenu();
}

BOOL AppendMenuA(HMENU menu, UINT flags, std::uintptr_t item, const char* text)
{
    if (!isMenu(menu))
        return false;
    // MF_POPUP is not kept in the type; a set subMenu marks such an item. A null text becomes an
    // empty one.
    MenuRecord::Item added{flags & (MF_SEPARATOR | MF_BITMAP | MF_OWNERDRAW), 0, nullptr, QByteArray(text)};
    if (flags & MF_POPUP) {
        added.subMenu = reinterpret_cast<HMENU>(item);
        if (!isMenu(added.subMenu))
            return false;
    } else {
        added.id = UINT(item);
    }
    menu->items.append(added);
    return true;
}

BOOL DestroyMenu(HMENU menu)
{
    if (!isMenu(menu))
        return false;
    // Removed before the sub-menus are visited, so a menu that contains itself is refused on the
    // second visit and the recursion ends.
    menus().remove(menu);
    for (const MenuRecord::Item& item : std::as_const(menu->items)) {
        if (item.subMenu)
            DestroyMenu(item.subMenu);
    }
    delete menu;
    return true;
}

int GetMenuItemCount(HMENU menu)
{
    return isMenu(menu) ? int(menu->items.size()) : -1;
}

BOOL GetMenuItemInfoA(HMENU menu, UINT item, BOOL byPosition, MENUITEMINFOA* info)
{
    if (!isMenu(menu) || !info || info->cbSize != menuItemInfoSize)
        return false;
    const MenuRecord::Item* found = nullptr;
    if (byPosition) {
        if (item < UINT(menu->items.size()))
            found = &menu->items[item];
    } else {
        // The first match among this menu's own items wins. Items with a sub-menu have identifier
        // 0.
        const auto byId = std::find_if(menu->items.cbegin(), menu->items.cend(),
                                       [&](const MenuRecord::Item& candidate) { return candidate.id == item; });
        found = byId == menu->items.cend() ? nullptr : &*byId;
    }
    if (!found)
        return false;
    if (info->fMask & MIIM_ID)
        info->wID = found->id;
    if (info->fMask & MIIM_SUBMENU)
        info->hSubMenu = found->subMenu;
    if (info->fMask & MIIM_TYPE) {
        info->fType = found->type;
        if (info->dwTypeData && info->cch > 0) {
            // For the text "Open" and cch 3, two characters and a NUL are written, and cch then
            // becomes 4.
            const std::size_t copied = std::min<std::size_t>(std::size_t(found->text.size()), info->cch - 1);
            std::memcpy(info->dwTypeData, found->text.constData(), copied);
            info->dwTypeData[copied] = '\0';
        }
        info->cch = UINT(found->text.size());
    }
    return true;
}
