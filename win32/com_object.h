#pragma once

// Building blocks for objects of our component-object layer: the reference
// count every object shares, and an owning interface pointer for callers.

#include "win32/com_interfaces.h"
#include "win32/live_counts.h"

#include <atomic>
#include <utility>

// Reference counting for an object with one or more interface faces. It starts
// with one reference for its creator and deletes itself at the last Release.
// The concrete class answers QueryInterface, handing out faces with answerFace.
template <class... Faces>
class ComObject : public Faces... {
public:
    ComObject() { adjustLiveCount(LiveKind::ComObject, +1); }
    ComObject(const ComObject&) = delete;
    ComObject& operator=(const ComObject&) = delete;

    ULONG AddRef() override { return ++references_; }
    ULONG Release() override
    {
        const ULONG left = --references_;
        if (left == 0)
            delete this;
        return left;
    }

protected:
    virtual ~ComObject() { adjustLiveCount(LiveKind::ComObject, -1); }

    // Stores one of this object's faces in object, with a reference added.
    template <class Face>
    HRESULT answerFace(Face* face, void** object)
    {
        *object = face;
        AddRef();
        return S_OK;
    }

    static HRESULT noFace(void** object)
    {
        *object = nullptr;
        return E_NOINTERFACE;
    }

private:
    std::atomic<ULONG> references_{1};
};

// The dispatch face of an object that describes no type information and
// resolves no names: only its Invoke means anything.
struct DispatchWithoutTypeInfo : IDispatch {
    HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo** info) override
    {
        if (info)
            *info = nullptr;
        return E_NOTIMPL;
    }
    HRESULT GetIDsOfNames(const IID&, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }

protected:
    ~DispatchWithoutTypeInfo() = default;
};

// Owns one reference to an interface and releases it when it goes.
template <class Interface>
class ComPtr {
public:
    ComPtr() = default;
    // Takes over a reference the caller holds.
    explicit ComPtr(Interface* adopted) : pointer_(adopted) {}
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;
    ComPtr(ComPtr&& other) noexcept : pointer_(std::exchange(other.pointer_, nullptr)) {}
    ComPtr& operator=(ComPtr&& other) noexcept
    {
        reset(std::exchange(other.pointer_, nullptr));
        return *this;
    }
    ~ComPtr() { reset(); }

    Interface* get() const { return pointer_; }
    Interface* operator->() const { return pointer_; }
    explicit operator bool() const { return pointer_ != nullptr; }

    // Releases the held reference and lends the slot to a call that fills it.
    Interface** put()
    {
        reset();
        return &pointer_;
    }

    void reset(Interface* adopted = nullptr)
    {
        if (pointer_)
            pointer_->Release();
        pointer_ = adopted;
    }
    // Hands the reference to the caller.
    Interface* detach() { return std::exchange(pointer_, nullptr); }

private:
    Interface* pointer_ = nullptr;
};

// Asks object for the face iid names; an empty pointer when it has none.
template <class Face>
ComPtr<Face> queryFace(IUnknown* object, const IID& iid)
{
    void* face = nullptr;
    if (!object || FAILED(object->QueryInterface(iid, &face)))
        return {};
    return ComPtr<Face>(static_cast<Face*>(face));
}
