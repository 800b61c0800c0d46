#pragma once

// The type information of a dispatch interface whose members are properties
// only: what a control made in this program tells its container about
// itself, so that the container can offer the properties as Qt properties.
// Each property is a dispatch variable of a base type, or a list (a safe
// array of variants).

#include "win32/com_object.h"
#include "win32/type_info.h"

#include <QList>
#include <QString>

struct DispatchProperty {
    QString name;
    DISPID id;
    // A base variant type, or VT_ARRAY | VT_VARIANT for a list.
    VARTYPE type;
};

// The description of the interface iid, named name.
ComPtr<ITypeInfo> MakePropertyTypeInfo(const IID& iid, const QString& name, const QList<DispatchProperty>& properties);
