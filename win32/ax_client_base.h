#pragma once

// The client core of the ActiveX container. It turns a control string into a
// live control created in a storage of its own, exposes the control's
// properties, methods and events as the properties, slots and signals of its
// meta object, carries property writes and reads and slot calls to the
// control's IDispatch, and hands the control's events to Qt through event
// sinks. A Qt class carries it (a widget or a plain object): that class's
// metaObject answers the client's, and its qt_metacall passes the meta calls
// of the client's members on to dispatchMetacall.

#include "win32/com_interfaces.h"

#include <QByteArray>
#include <QMetaObject>
#include <QString>
#include <QUuid>
#include <QVariant>

#include <atomic>

class AxEventSink;
class AxMetaObject;
class QMetaMethod;
class QMetaProperty;
class QObject;
struct AxClientBaseData;

class AxClientBase {
public:
    // What qt_property is asked to do with a property.
    enum PropertyCode : int {
        PropertyWrite = 0,
        PropertyRead = 1,
        PropertyReset = 2,
        PropertyDesignable = 3,
        PropertyScriptable = 4,
        PropertyStored = 5,
    };

    // With an interface, the client holds it (a reference added) as its control.
    explicit AxClientBase(IUnknown* control = nullptr);
    AxClientBase(const AxClientBase&) = delete;
    AxClientBase& operator=(const AxClientBase&) = delete;
    virtual ~AxClientBase();

    // Selects and creates the control a control string names; a string equal
    // to the current one (ignoring case) changes nothing. False, with the
    // warning "AxClientBase::setControl: requested control <c> could not be
    // instantiated.", when no control could be made.
    bool setControl(const QString& control);
    QString controlString() const;
    bool hasControl() const;
    // The control's own answer for iid; E_NOTIMPL without a control or for the null identifier.
    HRESULT queryControlInterface(const QUuid& iid, void** object);
    // While stop is given (null: none), the write of a list property fails,
    // the control not called, when stop is set while the list is converted
    // for the control: the conversion of millions of values takes seconds.
    // A write under way is a cancellable call (call_cancel.h): a control
    // that answers RPC_E_CALL_CANCELED once stop is set fails it as quietly.
    void setConversionStop(const std::atomic<bool>* stop);

    // The meta object of the client: the one made for its control, else the
    // fallback with the "control" property and the three built-in signals.
    virtual const QMetaObject* metaObject() const;
    // Calls the slot at a method index with Qt's call array.
    virtual bool qt_invoke(int index, void** arguments);
    // Writes, reads or queries the property at a property index.
    virtual bool qt_property(int index, int code, QVariant* value);
    // Emits the signal at a method index on the carrying object.
    virtual bool qt_emit(int index, void** arguments) = 0;
    virtual const char* className() const = 0;
    virtual QObject* asQObject() const = 0;
    virtual bool propertyWritableOverride(const QByteArray& name) const;
    virtual void setPropertyWritableOverride(const QByteArray& name, bool writable);
    // Disconnects the event sinks and releases the control; the client is empty afterwards.
    virtual void releaseControl();
    // Creates the control controlString names into control; answers whether one was made.
    virtual bool instantiateControl(IUnknown** control);
    // The static meta object of the carrying Qt class.
    virtual const QMetaObject* baseMetaObject() const = 0;
    // Whether anything is connected to a signal of the carrying object.
    virtual bool hasSignalReceivers(const QMetaMethod& signal) const = 0;

    // The meta calls of the client's own members, for the carrier's
    // qt_metacall: id counts from the client's first member, as Qt's
    // qt_metacall convention has it after the carrier's base class. Answers
    // -1 when the call was for a member of the client, else id less the
    // client's members.
    int dispatchMetacall(QMetaObject::Call call, int id, void** arguments);
    // Emits the signal at a method index of the client's meta object through
    // the carrying object; false for an empty client or a parent's signal.
    bool activateSignal(int index, void** arguments);

    // The sinks through which the control's events arrive, by connection
    // interface; the client disconnects and releases them with the control.
    void insertEventSink(const QUuid& connection, AxEventSink* sink);
    AxEventSink* eventSink(const QUuid& connection) const;

    const AxMetaObject* axMetaObject() const;
    AxClientBaseData& clientData() const { return *d_; }

protected:
    // Makes the meta object of the control from its type information; the
    // client owns it unless the maker marks it shared. Null when no meta
    // object can be made, so the client answers the fallback.
    virtual AxMetaObject* generateMetaObject(const QMetaObject* parent);

private:
    IDispatch* dispatchInterface();
    bool writeProperty(IDispatch* dispatch, const QMetaProperty& property, DISPID id, const QVariant& value);
    bool readProperty(IDispatch* dispatch, const QMetaProperty& property, DISPID id, QVariant* value);
    void propertyMetacall(QMetaObject::Call call, int index, void** arguments);
    bool createStorages();
    void releaseStorages();

    AxClientBaseData* d_;
    QString controlId_;
    IStorage* rootStorage_ = nullptr;
    IStorage* controlStorage_ = nullptr;
};
