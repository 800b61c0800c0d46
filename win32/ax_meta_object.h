#pragma once

// Meta objects made at run time for the ActiveX container: a class
// description (methods with their call parameters, properties, class
// information) is laid out in the tables Qt's meta-object system reads, so the
// container's objects have properties, slots and signals that Qt connects to,
// reads, writes and invokes by name. Calls on them reach the object's
// qt_metacall; no static call function exists.

#include "win32/call_arguments.h"
#include "win32/sink_maps.h"

#include <QByteArray>
#include <QList>
#include <QMetaObject>

#include <utility>
#include <vector>

struct AxMethod {
    QByteArray name;
    CallParameter returnValue;  // type name "void" for none
    QList<CallParameter> parameters;
    bool isSignal = false;
};

// Property flags as Qt's meta-object tables hold them.
enum AxPropertyFlag : uint {
    PropertyReadable = 0x00000001,
    PropertyWritable = 0x00000002,
    PropertyResettable = 0x00000004,
    PropertyEnumOrFlag = 0x00000008,
    PropertyStdCppSet = 0x00000100,
    PropertyDesignable = 0x00001000,
    PropertyScriptable = 0x00004000,
    PropertyStored = 0x00010000,
};

struct AxProperty {
    QByteArray name;
    QByteArray typeName;  // an enumeration's name for a property of an enumeration type
    uint flags = PropertyReadable | PropertyDesignable | PropertyScriptable | PropertyStored;
    int notifySignal = -1;  // position among the class's own signals
    // What the control says of the property beyond Qt's flags.
    bool bindable = false;      // it notifies its changes
    bool requestsEdit = false;  // it asks before it changes
};

// An enumeration: its items' names and values, in their order.
struct AxEnum {
    QByteArray name;
    QList<std::pair<QByteArray, int>> items;
};

struct AxClassDescription {
    QByteArray className;
    const QMetaObject* parent = nullptr;
    QList<std::pair<QByteArray, QByteArray>> classInfo;
    QList<AxMethod> methods;  // signals are laid out first, in their given order
    QList<AxProperty> properties;
    // Properties and parameters of an enumeration's type hold its value as an int.
    QList<AxEnum> enums;
};


// A method described by its name and declared parameter types and names.
AxMethod describeMethod(const QByteArray& name, const QByteArray& returnType,
                        const QList<std::pair<QByteArray, QByteArray>>& typesAndNames, bool isSignal);

// Adds what every client's meta object has: the property "control" (a
// QString, readable and writable) and the signals
// "signal(const QString&,int,void*)", "propertyChanged(const QString&)" and
// "exception(int,const QString&,const QString&,const QString&)".
void addBuiltInMembers(AxClassDescription& description);

class AxMetaObject : public QMetaObject {
public:
    // A meta object made for a client; the layer counts it while it lives.
    explicit AxMetaObject(AxClassDescription description);
    // One that lives as long as the process, outside the layer's counts.
    struct ProcessLifetime {};
    AxMetaObject(AxClassDescription description, ProcessLifetime);
    AxMetaObject(const AxMetaObject&) = delete;
    AxMetaObject& operator=(const AxMetaObject&) = delete;
    virtual ~AxMetaObject();

    // The description of the method at a QMetaObject::method index; null for
    // a method of a parent class.
    const AxMethod* methodDescription(int index) const;
    // The description of a property of this class by name; null for none.
    const AxProperty* propertyDescription(const QByteArray& name) const;

    // The sinks a client of this meta object connects, with their maps, so
    // that a further client of the same class connects the same ones.
    const QList<AxSinkMaps>& connections() const { return connections_; }
    void recordConnection(const AxSinkMaps& maps) { connections_.append(maps); }

private:
    void layOut();
    void attachEnumerations();

    AxClassDescription description_;
    bool counted_;
    QList<AxSinkMaps> connections_;
    std::vector<uint> strings_;
    std::vector<uint> data_;
    std::vector<const QtPrivate::QMetaTypeInterface*> metaTypes_;
};
