#pragma once

// Type information of our component-object layer: what a control tells about
// its classes, interfaces, members, enumerations and aliases. A type library
// holds type descriptions; each description (ITypeInfo) answers its attributes,
// its functions and variables with their element types, the names of a
// member and its parameters, and the descriptions it refers to. Descriptions
// come from the control, so a reader checks every count and index it is given.

#include "win32/com_interfaces.h"

#include <QString>

#include <vector>

struct ITypeLib;

using MEMBERID = DISPID;
using HREFTYPE = DWORD;

// The member id that names a type description itself in GetDocumentation.
inline constexpr MEMBERID MEMBERID_NIL = -1;

inline constexpr IID IID_ITypeInfo{0x00020401, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};
inline constexpr IID IID_ITypeLib{0x00020402, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};
inline constexpr IID IID_IProvideClassInfo{0xB196B283, 0xBAB4, 0x101A, 0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07};

enum TYPEKIND : int {
    TKIND_ENUM = 0,
    TKIND_RECORD = 1,
    TKIND_MODULE = 2,
    TKIND_INTERFACE = 3,
    TKIND_DISPATCH = 4,
    TKIND_COCLASS = 5,
    TKIND_ALIAS = 6,
    TKIND_UNION = 7,
};

struct ARRAYDESC;

// A type: a base variant type, or a pointer to (VT_PTR) or safe array of
// (VT_SAFEARRAY) the type lptdesc points to, a fixed array (VT_CARRAY), or a
// type description of the library (VT_USERDEFINED, by hreftype).
struct TYPEDESC {
    union {
        TYPEDESC* lptdesc;
        ARRAYDESC* lpadesc;
        HREFTYPE hreftype;
    };
    VARTYPE vt;
};

// A fixed array: its element type and one bound per dimension.
struct ARRAYDESC {
    TYPEDESC tdescElem;
    USHORT cDims;
    std::vector<SAFEARRAYBOUND> rgbounds;
};

inline constexpr USHORT PARAMFLAG_NONE = 0x00;
inline constexpr USHORT PARAMFLAG_FIN = 0x01;
inline constexpr USHORT PARAMFLAG_FOUT = 0x02;
inline constexpr USHORT PARAMFLAG_FLCID = 0x04;
inline constexpr USHORT PARAMFLAG_FRETVAL = 0x08;
inline constexpr USHORT PARAMFLAG_FOPT = 0x10;
inline constexpr USHORT PARAMFLAG_FHASDEFAULT = 0x20;

struct PARAMDESC {
    USHORT wParamFlags;
};

// The type of a parameter, a function's result or a variable.
struct ELEMDESC {
    TYPEDESC tdesc;
    PARAMDESC paramdesc;
};

enum FUNCKIND : int {
    FUNC_VIRTUAL = 0,
    FUNC_PUREVIRTUAL = 1,
    FUNC_NONVIRTUAL = 2,
    FUNC_STATIC = 3,
    FUNC_DISPATCH = 4,
};

enum INVOKEKIND : int {
    INVOKE_FUNC = 1,
    INVOKE_PROPERTYGET = 2,
    INVOKE_PROPERTYPUT = 4,
    INVOKE_PROPERTYPUTREF = 8,
};

inline constexpr WORD FUNCFLAG_FRESTRICTED = 0x0001;
inline constexpr WORD FUNCFLAG_FSOURCE = 0x0002;
inline constexpr WORD FUNCFLAG_FBINDABLE = 0x0004;
inline constexpr WORD FUNCFLAG_FREQUESTEDIT = 0x0008;
inline constexpr WORD FUNCFLAG_FHIDDEN = 0x0040;
inline constexpr WORD FUNCFLAG_FNONBROWSABLE = 0x0400;

// A function: cParams element descriptions in lprgelemdescParam, the last
// cParamsOpt of them optional.
struct FUNCDESC {
    MEMBERID memid;
    FUNCKIND funckind;
    INVOKEKIND invkind;
    SHORT cParams;
    SHORT cParamsOpt;
    ELEMDESC* lprgelemdescParam;
    ELEMDESC elemdescFunc;  // the result
    WORD wFuncFlags;
};

enum VARKIND : int {
    VAR_PERINSTANCE = 0,
    VAR_STATIC = 1,
    VAR_CONST = 2,
    VAR_DISPATCH = 3,
};

inline constexpr WORD VARFLAG_FREADONLY = 0x0001;
inline constexpr WORD VARFLAG_FSOURCE = 0x0002;
inline constexpr WORD VARFLAG_FBINDABLE = 0x0004;
inline constexpr WORD VARFLAG_FREQUESTEDIT = 0x0008;
inline constexpr WORD VARFLAG_FHIDDEN = 0x0040;
inline constexpr WORD VARFLAG_FRESTRICTED = 0x0080;
inline constexpr WORD VARFLAG_FNONBROWSABLE = 0x0400;

// A variable: a property of a dispatch interface, or a constant of an
// enumeration (its value in lpvarValue).
struct VARDESC {
    MEMBERID memid;
    VARIANT* lpvarValue;  // VAR_CONST only
    ELEMDESC elemdescVar;
    WORD wVarFlags;
    VARKIND varkind;
};

struct TYPEATTR {
    GUID guid;
    TYPEKIND typekind;
    WORD cFuncs;
    WORD cVars;
    WORD cImplTypes;  // interfaces a class or interface implements
    WORD wTypeFlags;
    WORD wMajorVerNum;
    WORD wMinorVerNum;
    TYPEDESC tdescAlias;  // TKIND_ALIAS only
};

// The attribute, function and variable records a description hands out
// belong to it until the matching Release call.
struct ITypeInfo : IUnknown {
    virtual HRESULT GetTypeAttr(TYPEATTR** attributes) = 0;
    virtual HRESULT GetFuncDesc(UINT index, FUNCDESC** function) = 0;
    virtual HRESULT GetVarDesc(UINT index, VARDESC** variable) = 0;
    // The member's name, then its parameters' names, at most maxNames of them.
    virtual HRESULT GetNames(MEMBERID member, BSTR* names, UINT maxNames, UINT* count) = 0;
    virtual HRESULT GetRefTypeOfImplType(UINT index, HREFTYPE* reference) = 0;
    virtual HRESULT GetRefTypeInfo(HREFTYPE reference, ITypeInfo** info) = 0;
    // Names and documentation of a member, or of the description for
    // MEMBERID_NIL; each out-pointer may be null, the strings go to the caller.
    virtual HRESULT GetDocumentation(MEMBERID member, BSTR* name, BSTR* documentation, DWORD* helpContext,
                                     BSTR* helpFile) = 0;
    virtual HRESULT GetContainingTypeLib(ITypeLib** library, UINT* index) = 0;
    virtual void ReleaseTypeAttr(TYPEATTR* attributes) = 0;
    virtual void ReleaseFuncDesc(FUNCDESC* function) = 0;
    virtual void ReleaseVarDesc(VARDESC* variable) = 0;

protected:
    ~ITypeInfo() = default;
};

struct ITypeLib : IUnknown {
    virtual UINT GetTypeInfoCount() = 0;
    virtual HRESULT GetTypeInfo(UINT index, ITypeInfo** info) = 0;
    virtual HRESULT GetTypeInfoType(UINT index, TYPEKIND* kind) = 0;
    virtual HRESULT GetTypeInfoOfGuid(const GUID& guid, ITypeInfo** info) = 0;
    // Of the description at index, or of the library itself for -1.
    virtual HRESULT GetDocumentation(INT index, BSTR* name, BSTR* documentation, DWORD* helpContext,
                                     BSTR* helpFile) = 0;

protected:
    ~ITypeLib() = default;
};

// A control's answer to which class it is: the class's type description.
struct IProvideClassInfo : IUnknown {
    virtual HRESULT GetClassInfo(ITypeInfo** info) = 0;

protected:
    ~IProvideClassInfo() = default;
};

// The type libraries this process can load by path: a library is installed
// under a path (a reference added) until it is removed. No file is read; the
// layer has no type-library file format.
void installTypeLibrary(const QString& path, ITypeLib* library);
void removeTypeLibrary(const QString& path);

// The library installed under path; TYPE_E_CANTLOADLIBRARY when none is.
HRESULT LoadTypeLib(LPCOLESTR path, ITypeLib** library);

inline constexpr HRESULT TYPE_E_ELEMENTNOTFOUND = MakeHresult(0x8002802Bu);
inline constexpr HRESULT TYPE_E_CANTLOADLIBRARY = MakeHresult(0x80029C4Au);
