#pragma once

// The Qt names of the types a control's type information describes, and how
// a method's parameter of such a type is spelled and passed. Names come out in
// Qt 6 spellings ("QVariantList", "qlonglong"); a type that maps to none gets
// an empty name. Type information comes from the control: chains of pointers,
// arrays, aliases and user-defined types are followed at most 16 deep, so a
// deeper or cyclic type has an empty name.

#include "win32/type_info.h"

#include <QByteArray>
#include <QMetaType>
#include <QSet>

// The names of the enumerations collected from the control's type library;
// a type of one of them is named by it.
using EnumNames = QSet<QByteArray>;

// The type name of a type described in info.
QByteArray typeNameFor(const TYPEDESC& type, ITypeInfo* info, const EnumNames& enums);
// The type name of the user-defined type a reference of info names.
QByteArray userTypeName(HREFTYPE reference, ITypeInfo* info, const EnumNames& enums);

// How a parameter of a type is declared: "QString" is "const QString&" and the
// like for the types passed by constant reference; other names are unchanged.
QByteArray constRefTypeName(const QByteArray& typeName);

// A type name as signatures write it: "short" and "char" are "int", "float"
// is "double" (whole words only).
QByteArray widenedTypeName(const QByteArray& typeName);
// A prototype with every parameter type widened.
QByteArray widenedPrototype(const QByteArray& prototype);

// What a parameter of a type name passes in a call: the value's type and, for
// the narrower types an int or a double stands for, the parameter extra
// (ParameterExtra). An enumeration passes an int; an unknown type an invalid type.
struct ParameterType {
    QMetaType type;
    int extra = 0;
};
ParameterType describeParameterType(const QByteArray& typeName, const EnumNames& enums);
