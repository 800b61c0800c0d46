#pragma once

// The ambient properties a host site tells its control: the colours, font
// and caption of the AxClientWidget, whether it is disabled, and fixed
// answers about how the container works. Boolean answers are 0 and 1.

#include "win32/com_types.h"

class QWidget;

// Fills value (which the caller owns afterwards) with the ambient property;
// DISP_E_MEMBERNOTFOUND for an unknown one, E_POINTER for a null value.
HRESULT ambientProperty(DISPID property, const QWidget& widget, VARIANT* value);
