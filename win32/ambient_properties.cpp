/*
 * Answers a control's questions about its container by writing one VARIANT per call, computed from
 * the widget's state at that moment.
 */
#include "win32/ambient_properties.h"

#include "win32/com_object.h"
#include "win32/ole_interfaces.h"
#include "win32/value_conversions.h"

#include <QWidget>

namespace {

void setBoolean(VARIANT* value, bool answer)
{
    value->vt = VT_BOOL;
    value->boolVal = answer ? 1 : 0;
}

void setColour(VARIANT* value, const QColor& colour)
{
    // An OLE colour is a 32-bit unsigned number, hence VT_UI4 and ulVal.
    value->vt = VT_UI4;
    value->ulVal = QColorToOLEColor(colour);
}

}  // namespace

HRESULT ambientProperty(DISPID property, const QWidget& widget, VARIANT* value)
{
    if (!value)
        return E_POINTER;
    switch (property) {
    case DISPID_AMBIENT_BACKCOLOR: setColour(value, widget.palette().color(widget.backgroundRole())); break;
    case DISPID_AMBIENT_FORECOLOR: setColour(value, widget.palette().color(widget.foregroundRole())); break;
    case DISPID_AMBIENT_DISPLAYNAME:
        value->vt = VT_BSTR;
        // The string is freed by the caller, with the VARIANT it owns.
        value->bstrVal = QStringToBSTR(widget.windowTitle());
        break;
    case DISPID_AMBIENT_FONT: {
        ComPtr<IFont> font(QFontToIFont(widget.font()));
        value->vt = VT_DISPATCH;
        // detach gives up the smart pointer's reference without releasing it, so that reference
        // passes to the VARIANT.
        value->pdispVal = queryFace<IDispatch>(font.get(), IID_IDispatch).detach();
        break;
    }
    case DISPID_AMBIENT_MESSAGEREFLECT:
    case DISPID_AMBIENT_SHOWGRABHANDLES:
    case DISPID_AMBIENT_SHOWHATCHING:
    case DISPID_AMBIENT_DISPLAYASDEFAULT: setBoolean(value, false); break;
    case DISPID_AMBIENT_USERMODE:
    case DISPID_AMBIENT_SUPPORTSMNEMONICS:
    case DISPID_AMBIENT_AUTOCLIP: setBoolean(value, true); break;
    case DISPID_AMBIENT_UIDEAD: setBoolean(value, !widget.isEnabled()); break;
    // Nothing has been written to value on this path.
    default: return DISP_E_MEMBERNOTFOUND;
    }
    return S_OK;
}
