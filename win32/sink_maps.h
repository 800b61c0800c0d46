#pragma once

// What an event sink for one connection interface of a control knows: the
// event signals, the change signals and the property names by DISPID.

#include "win32/com_types.h"

#include <QByteArray>
#include <QMap>
#include <QUuid>

struct AxSinkMaps {
    QUuid connection;
    QMap<DISPID, QByteArray> signalByDispid;
    QMap<DISPID, QByteArray> changeSignalByDispid;
    QMap<DISPID, QByteArray> propertyByDispid;
};
