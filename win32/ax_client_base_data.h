#pragma once

// The private state of an ActiveX client, shared with the makers of its meta
// object and event sinks.

#include "win32/com_interfaces.h"

#include <QByteArray>
#include <QMap>
#include <QString>

#include <atomic>
#include <optional>

class AxEventSink;
class AxMetaObject;

struct AxClientBaseData {
    // One sink per connection interface, by the interface's identifier in braces.
    QMap<QString, AxEventSink*> eventSinks;
    bool eventsEnabled = true;
    bool metaObjectEnabled = true;
    bool classInfoEnabled = true;
    bool sharedMetaObject = false;    // generatedMeta belongs to the process-wide cache
    bool instantiationTried = false;  // no control is created implicitly any more
    bool cacheAllowed = false;        // the meta object may come from and go into the cache
    IUnknown* ptr = nullptr;          // the control; the client is empty while it is null
    IDispatch* disp = nullptr;        // the control's dispatch interface, asked for on first need
    std::optional<QMap<QByteArray, bool>> writableOverrides;
    const std::atomic<bool>* conversionStop = nullptr;
    AxMetaObject* generatedMeta = nullptr;
};
