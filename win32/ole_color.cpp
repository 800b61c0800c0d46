// OLE colours. System colours come from one fixed table (a light desktop
// theme), so translations do not depend on the machine.

#include "win32/ole_objects.h"

#include <array>

namespace {

constexpr COLORREF rgb(BYTE red, BYTE green, BYTE blue)
{
    return COLORREF(red) | (COLORREF(green) << 8) | (COLORREF(blue) << 16);
}

// By system colour index: scroll bar, desktop, active and inactive caption,
// menu, window, window frame, menu text, window text, caption text, active and
// inactive border, application workspace, highlight, highlighted text, button
// face, button shadow, grey text, button text, inactive caption text, button
// highlight, 3-D dark shadow, 3-D light, tooltip text, tooltip background,
// (unused), hot-tracked item, active and inactive caption gradient, menu
// highlight, menu bar.
constexpr std::array<COLORREF, 31> systemColors{
    rgb(200, 200, 200), rgb(58, 110, 165),  rgb(0, 84, 166),    rgb(128, 128, 128), rgb(240, 240, 240),
    rgb(255, 255, 255), rgb(100, 100, 100), rgb(0, 0, 0),       rgb(0, 0, 0),       rgb(255, 255, 255),
    rgb(180, 180, 180), rgb(244, 247, 252), rgb(171, 171, 171), rgb(0, 120, 215),   rgb(255, 255, 255),
    rgb(240, 240, 240), rgb(160, 160, 160), rgb(109, 109, 109), rgb(0, 0, 0),       rgb(220, 220, 220),
    rgb(255, 255, 255), rgb(105, 105, 105), rgb(227, 227, 227), rgb(0, 0, 0),       rgb(255, 255, 225),
    rgb(0, 0, 0),       rgb(0, 102, 204),   rgb(185, 209, 234), rgb(215, 228, 242), rgb(0, 120, 215),
    rgb(240, 240, 240),
};

}  // namespace

HRESULT OleTranslateColor(OLE_COLOR color, HPALETTE, COLORREF* rgbOut)
{
    COLORREF translated = 0;
    switch (color >> 24) {
    case 0x00:
    case 0x02:
        translated = color & 0x00FFFFFFu;
        break;
    case 0x80: {
        const OLE_COLOR index = color & 0x00FFFFFFu;
        if (index >= systemColors.size())
            return E_INVALIDARG;
        translated = systemColors[index];
        break;
    }
    default:
        return E_INVALIDARG;
    }
    if (rgbOut)
        *rgbOut = translated;
    return S_OK;
}
