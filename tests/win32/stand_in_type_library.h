#pragma once

// The type information of the stand-in control, made from its member table:
// a library holding the control's class, its dispatch interface (and the
// interface that one derives from, when members are put there), its event
// interface, the enumerations and a few named types (the OLE_COLOR and
// VB_OLE_COLOR aliases, the font and picture interfaces IFontDisp and
// Picture, a record "QRect", an alias "Length" of a double, two aliases
// "Loop1" and "Loop2" that name each other), and IDispatch itself. Descriptions are made on demand from one
// shared table, so any of them may outlive the others.

#include "win32/com_object.h"
#include "win32/type_info.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace didevod::test {

enum class MemberKind { Get, Put, Method, Event, Variable };

// A type of the member table: a variant type, with VT_BYREF for a pointer to
// it and VT_ARRAY for a safe array of it, or with VT_USERDEFINED a type of
// the library by name.
struct StandInType {
    StandInType(VARTYPE type = VT_EMPTY) : vt(type) {}
    StandInType(VARTYPE type, QString userType) : vt(type), named(std::move(userType)) {}

    VARTYPE vt;
    QString named;
};

// The type that names a type of the library, or a pointer to it.
inline StandInType userType(const QString& name, bool pointer = false)
{
    return {VARTYPE(VT_USERDEFINED | (pointer ? VT_BYREF : 0)), name};
}

struct ControlMember {
    QString name;
    DISPID dispid;
    MemberKind kind;
    // A method's or event's parameters in declaration order; the value type
    // of an accessor or a variable.
    QList<StandInType> types = {};
    HRESULT forcedResult = S_OK;
    StandInType result = VT_EMPTY;  // a method's result; none when empty
    QStringList parameterNames = {};  // "p1", "p2", … when not given
    short optionalCount = 0;        // the last parameters that are optional
    WORD flags = 0;                 // FUNCFLAG_* (VARFLAG_* for a variable)
    bool answersName = true;        // GetIDsOfNames knows it
    bool onBaseInterface = false;   // declared by the interface the dispatch interface derives from
};

// An enumeration of the library; empty names are left unnamed.
struct StandInEnum {
    QString name;
    QList<std::pair<QString, int>> items;
};

// What the library declares beyond the members.
struct StandInLibraryExtras {
    QList<StandInEnum> enums;
    WORD majorVersion = 1;
    WORD minorVersion = 0;
    // The base interface derives from the dispatch interface again, a cycle
    // only a faulty library has.
    bool cyclicInterfaces = false;
};

// The identifiers of the stand-in's interfaces.
inline constexpr IID IID_RecordingDispatch{0x5A7C0E93, 0x3B2D, 0x4F68, 0x9C, 0x41, 0x7E, 0x0B, 0x2A, 0x6D, 0x53, 0xF8};
inline constexpr IID IID_RecordingBase{0x5A7C0E94, 0x3B2D, 0x4F68, 0x9C, 0x41, 0x7E, 0x0B, 0x2A, 0x6D, 0x53, 0xF8};
inline constexpr IID IID_RecordingEvents{0x5A7C0E92, 0x3B2D, 0x4F68, 0x9C, 0x41, 0x7E, 0x0B, 0x2A, 0x6D, 0x53, 0xF8};

// The library of a control of class classId with the given members.
ComPtr<ITypeLib> makeStandInTypeLibrary(const CLSID& classId, const QList<ControlMember>& members,
                                        const StandInLibraryExtras& extras = {});

// Attribute, function and variable records handed out by any stand-in
// description and not handed back.
int outstandingTypeRecords();

// A description of the library by its identifier; empty when it has none.
ComPtr<ITypeInfo> typeInfoOf(ITypeLib* library, const GUID& guid);
// A description of the library by its name; empty when it has none.
ComPtr<ITypeInfo> typeInfoNamed(ITypeLib* library, const QString& name);
// How the library's descriptions refer to the one of that name.
HREFTYPE referenceTo(ITypeLib* library, const QString& name);

}  // namespace didevod::test
