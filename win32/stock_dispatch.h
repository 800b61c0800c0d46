#pragma once

// The dispatch face of a layer object whose members are plain properties
// (fonts and pictures): names resolve to fixed DISPIDs, and Invoke reads or
// writes one property through a pair of functions.

#include "win32/com_object.h"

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

// A layer object with a face of its own (answering faceIid and IID_IUnknown)
// and a dispatch face over the stock properties it lists.
template <class Face, const IID& faceIid>
class StockDispatchObject : public ComObject<Face, IDispatch> {
public:
    HRESULT QueryInterface(const IID& iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        if (iid == IID_IUnknown || iid == faceIid)
            return this->answerFace(static_cast<Face*>(this), object);
        if (iid == IID_IDispatch)
            return this->answerFace(static_cast<IDispatch*>(this), object);
        return this->noFace(object);
    }

    HRESULT GetTypeInfoCount(UINT* count) override
    {
        if (!count)
            return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo** info) override
    {
        if (info)
            *info = nullptr;
        return E_NOTIMPL;
    }
    HRESULT GetIDsOfNames(const IID&, LPOLESTR* names, UINT count, LCID, DISPID* ids) override
    {
        return stockGetIDsOfNames(properties(), names, count, ids);
    }
    HRESULT Invoke(DISPID member, const IID& iid, LCID, WORD flags, DISPPARAMS* parameters, VARIANT* result,
                   EXCEPINFO*, UINT*) override
    {
        return stockInvoke(properties(), member, iid, flags, parameters, result);
    }

protected:
    virtual StockProperties properties() = 0;
};
