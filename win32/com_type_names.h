#pragma once

// The Qt types that stand for component-object values, and the one table of
// type names shared by the value conversions and the meta objects built from a
// control's type information. Type names may arrive in older Qt spellings
// ("QValueList<QVariant>", "Q_LLONG", "QCString"); they are read in Qt 6 terms.

#include "win32/com_interfaces.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QMetaType>

Q_DECLARE_METATYPE(IUnknown*)
Q_DECLARE_METATYPE(IDispatch*)

// The Qt 6 spelling of a type name: "QValueList<QVariant>" is "QVariantList",
// "QValueList<T>" is "QList<T>", "Q_LLONG" and "Q_ULLONG" are "qlonglong" and
// "qulonglong", "QCString" is "QByteArray"; the result is normalised as Qt
// normalises signatures.
QByteArray qtTypeName(QByteArrayView name);

// The value type a type-name hint names, when it is one of the types the
// conversions know (the Qt values of the conversion tables and the two
// interface pointer types); an invalid type for any other hint or none. A
// hint is never used to look up or create any other type.
QMetaType hintedValueType(const char* hint);

// Registers the interface pointer types under their names (once).
void registerComMetaTypes();

inline bool isInterfaceType(QMetaType type)
{
    return type == QMetaType::fromType<IUnknown*>() || type == QMetaType::fromType<IDispatch*>();
}
