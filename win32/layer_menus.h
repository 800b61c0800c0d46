#pragma once

// Menus of our layer, as a control offers them to its container: a menu holds
// items in order, each a separator, a text with a command identifier, a text
// that opens a sub-menu, or a kind the container does not show (a bitmap or
// an owner-drawn item). Texts are 8-bit text in the local code page.

#include "win32/com_types.h"

#include <cstdint>

struct MenuRecord;
using HMENU = MenuRecord*;

inline constexpr UINT MF_STRING = 0x0000;
inline constexpr UINT MF_BITMAP = 0x0004;
inline constexpr UINT MF_POPUP = 0x0010;
inline constexpr UINT MF_OWNERDRAW = 0x0100;
inline constexpr UINT MF_SEPARATOR = 0x0800;

HMENU CreateMenu();
HMENU CreatePopupMenu();
// Appends an item; for MF_POPUP, item is the sub-menu (which the menu then
// owns), else the command identifier.
BOOL AppendMenuA(HMENU menu, UINT flags, std::uintptr_t item, const char* text);
// Destroys the menu and its sub-menus.
BOOL DestroyMenu(HMENU menu);
// -1 for a menu the layer does not hold.
int GetMenuItemCount(HMENU menu);

inline constexpr UINT MIIM_ID = 0x0002;
inline constexpr UINT MIIM_SUBMENU = 0x0004;
inline constexpr UINT MIIM_TYPE = 0x0010;
inline constexpr UINT MFT_STRING = MF_STRING;
inline constexpr UINT MFT_BITMAP = MF_BITMAP;
inline constexpr UINT MFT_OWNERDRAW = MF_OWNERDRAW;
inline constexpr UINT MFT_SEPARATOR = MF_SEPARATOR;

// What GetMenuItemInfoA reads of an item. cbSize is 44, the size controls
// give the record; fMask says what to read. For MIIM_TYPE the text goes into
// dwTypeData (at most cch - 1 characters and a NUL) and cch gets the text's
// length; with no buffer only the length is given.
struct MENUITEMINFOA {
    UINT cbSize;
    UINT fMask;
    UINT fType;
    UINT fState;
    UINT wID;
    HMENU hSubMenu;
    void* hbmpChecked;
    void* hbmpUnchecked;
    std::uintptr_t dwItemData;
    char* dwTypeData;
    UINT cch;
};

inline constexpr UINT menuItemInfoSize = 44;

BOOL GetMenuItemInfoA(HMENU menu, UINT item, BOOL byPosition, MENUITEMINFOA* info);
