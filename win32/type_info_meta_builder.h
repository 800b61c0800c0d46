#pragma once

// The making of a client's meta object from its control's type information:
// properties from the control's accessors and variables, slots from its
// methods and property setters, signals from its events and the change
// signals of its bindable properties, enums from its type library's
// enumerations, and class information from its class and interfaces. While
// it works it creates and connects the client's event sinks. A meta object
// made for a control class is cached; a further client of the class takes it
// and only connects its own sinks.

class AxClientBase;
class AxMetaObject;
class QMetaObject;

// The client's meta object with the given parent; the caller holds the cache
// lock. The client owns it unless it marks its data's sharedMetaObject.
AxMetaObject* buildMetaObjectFromTypeInfo(AxClientBase& client, const QMetaObject* parent);

// How many "Interface %1" and "Event Interface %1" entries the process has
// numbered so far; the numbering runs on across all meta objects made.
int numberedInterfaceEntries();
int numberedEventInterfaceEntries();
