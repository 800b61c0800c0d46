#pragma once

// The dispatch face of a layer object whose members are plain properties
// (fonts and pictures): names resolve to fixed DISPIDs, and Invoke reads or
// writes one property through a pair of functions.

#include "win32/com_types.h"

#include <functional>
#include <vector>

struct StockProperty {
    const char16_t* name;
    DISPID id;
    std::function<HRESULT(VARIANT* value)> get;
    std::function<HRESULT(const VARIANT& value)> put;  // empty for a read-only property
};

using StockProperties = std::vector<StockProperty>;

HRESULT stockGetIDsOfNames(const StockProperties& properties, LPOLESTR* names, UINT count, DISPID* ids);
HRESULT stockInvoke(const StockProperties& properties, DISPID member, const IID& iid, WORD flags,
                    DISPPARAMS* parameters, VARIANT* result);

// The value of a numeric or boolean variant (read through a reference);
// false for any other type.
bool numericValue(const VARIANT& value, double* number);
