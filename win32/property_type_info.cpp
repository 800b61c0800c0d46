/*
 * Answers ITypeInfo queries from its own copy of a property list. A caller can take the member
 * count from GetTypeAttr, walk GetVarDesc by index, and pass the memid found there to GetNames or
 * GetDocumentation for the text. Functions, implemented interfaces and a containing library are
 * answered as absent. Attribute and variable records are allocated for each call and go back
 * through the matching Release method.
 */
#include "win32/property_type_info.h"

#include "win32/bstr.h"

#include <memory>

namespace {

class PropertyTypeInfo final : public ComObject<ITypeInfo> {
public:
    PropertyTypeInfo(const IID& iid, const QString& name, const QList<DispatchProperty>& properties)
        : iid_(iid), name_(name), properties_(properties)
    {
    }

    HRESULT QueryInterface(const IID& iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_ITypeInfo)
            return answerFace(static_cast<ITypeInfo*>(this), object);
        return noFace(object);
    }

    HRESULT GetTypeAttr(TYPEATTR** attributes) override
    {
        if (!attributes)
            return E_POINTER;
        auto* made = new TYPEATTR{};
        made->guid = iid_;
        made->typekind = TKIND_DISPATCH;
        // This count is the limit for GetVarDesc: with 3 properties, indexes 0 to 2 are answered
        // and 3 is not found.
        made->cVars = WORD(properties_.size());
        made->wMajorVerNum = 1;
        *attributes = made;
        return S_OK;
    }

    HRESULT GetFuncDesc(UINT, FUNCDESC** function) override
    {
        // The out pointer is optional here, but is cleared when given so that the caller is not
        // left with a stale record.
        if (function)
            *function = nullptr;
        return TYPE_E_ELEMENTNOTFOUND;
    }

    HRESULT GetVarDesc(UINT index, VARDESC** variable) override
    {
        if (!variable)
            return E_POINTER;
        *variable = nullptr;
        if (index >= UINT(properties_.size()))
            return TYPE_E_ELEMENTNOTFOUND;
        // Lookup here is by position in the list; the id reported as memid is what GetNames and
        // GetDocumentation expect.
        const DispatchProperty& property = properties_[qsizetype(index)];
        auto* made = new VARDESC{};
        made->memid = property.id;
        made->varkind = VAR_DISPATCH;
        // A list is not reported under its own type value: the record says VT_SAFEARRAY and
        // lptdesc leads to the element type, VT_VARIANT. That pointer is borrowed from this
        // object, so the record must not be used after the object is gone.
        if (property.type == (VT_ARRAY | VT_VARIANT)) {
            made->elemdescVar.tdesc.vt = VT_SAFEARRAY;
            made->elemdescVar.tdesc.lptdesc = &listElement_;
        } else {
            made->elemdescVar.tdesc.vt = property.type;
        }
        *variable = made;
        return S_OK;
    }

    HRESULT GetNames(MEMBERID member, BSTR* names, UINT maxNames, UINT* count) override
    {
        if (!names || !count)
            return E_POINTER;
        *count = 0;
        const DispatchProperty* property = find(member);
        if (!property)
            return TYPE_E_ELEMENTNOTFOUND;
        // A property has no parameters, so its own name is the only one to give. With maxNames 0
        // the call still succeeds and reports a count of 0.
        if (maxNames > 0) {
            names[0] = textOf(property->name);
            *count = 1;
        }
        return S_OK;
    }

    HRESULT GetRefTypeOfImplType(UINT, HREFTYPE*) override { return TYPE_E_ELEMENTNOTFOUND; }

    HRESULT GetRefTypeInfo(HREFTYPE, ITypeInfo** info) override
    {
        if (info)
            *info = nullptr;
        return TYPE_E_ELEMENTNOTFOUND;
    }

    HRESULT GetDocumentation(MEMBERID member, BSTR* name, BSTR* documentation, DWORD* helpContext,
                             BSTR* helpFile) override
    {
        if (documentation)
            *documentation = nullptr;
        if (helpContext)
            *helpContext = 0;
        if (helpFile)
            *helpFile = nullptr;
        // MEMBERID_NIL asks about the interface itself and is answered with name_; another id must
        // belong to a property.
        const DispatchProperty* property = member == MEMBERID_NIL ? nullptr : find(member);
        if (member != MEMBERID_NIL && !property)
            return TYPE_E_ELEMENTNOTFOUND;
        if (name)
            *name = textOf(property ? property->name : name_);
        return S_OK;
    }

    HRESULT GetContainingTypeLib(ITypeLib** library, UINT* index) override
    {
        if (library)
            *library = nullptr;
        if (index)
            *index = 0;
        return E_NOTIMPL;
    }

    void ReleaseTypeAttr(TYPEATTR* attributes) override { delete attributes; }
    void ReleaseFuncDesc(FUNCDESC* function) override { delete function; }
    // The element description of a list belongs to listElement_, so deleting the record is enough.
    void ReleaseVarDesc(VARDESC* variable) override { delete variable; }

private:
    ~PropertyTypeInfo() override = default;

    // Returns the first property with the id, or null. The pointer leads into properties_ and is
    // used only within the calling method.
    const DispatchProperty* find(MEMBERID member) const
    {
        for (const DispatchProperty& property : properties_) {
            if (property.id == member)
                return &property;
        }
        return nullptr;
    }

    // Makes a new string that the receiver must free. The copy ends at the first null character,
    // which utf16 supplies at the end of the text.
    static BSTR textOf(const QString& text) { return SysAllocString(reinterpret_cast<LPCOLESTR>(text.utf16())); }

    IID iid_;
    QString name_;
    QList<DispatchProperty> properties_;
    // The element type of every list property; the variable records point at it.
    TYPEDESC listElement_{{nullptr}, VT_VARIANT};
};

}  // namespace

ComPtr<ITypeInfo> MakePropertyTypeInfo(const IID& iid, const QString& name, const QList<DispatchProperty>& properties)
{
    return ComPtr<ITypeInfo>(new PropertyTypeInfo(iid, name, properties));
}
