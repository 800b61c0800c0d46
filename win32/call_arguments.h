#pragma once

// The arguments of slot calls and signal emissions that cross to a control.
// Qt hands a call over as an array of pointers to values (the return value
// first); a CallParameter tells what one of them is as the control sees it,
// and the conversions move values between that array and the control's
// VARIANTs.

#include "win32/com_types.h"

#include <QByteArray>
#include <QList>
#include <QMetaEnum>
#include <QMetaType>
#include <QVariant>

enum ParameterDirection : int {
    ParameterIn = 1,
    ParameterOut = 2,
    ParameterInOut = 3,
};

// The narrower COM type behind an int or double parameter.
enum ParameterExtra : int {
    ExtraNone = 0,
    ExtraChar = 1,   // int passed as VT_I1 by reference
    ExtraShort = 2,  // int passed as VT_I2 by reference
    ExtraFloat = 4,  // double passed as VT_R4 by reference
};

struct CallParameter {
    QByteArray name;
    QByteArray typeName;  // as declared: "int", "double&", "const QString&", "IDispatch*"
    QMetaType type;       // the type of the value in the call array
    int direction = ParameterIn;
    int extra = ExtraNone;
    QMetaEnum enumeration;  // valid for a parameter of an enumeration type
};

// A parameter described from its declared type: the value type is the type
// without "const" and "&"; a parameter is passed in, and also out when its
// type is a reference that is not const.
CallParameter describeParameter(const QByteArray& name, const QByteArray& typeName);

// One value of a call: its parameter and the value's storage in the call array.
struct CallArgument {
    const CallParameter* parameter;
    void* data;
};

// A new VARIANT for the argument: by value, or for an parameter passed out (or in and out) by
// reference to new storage (narrowed to the parameter's COM type) that the
// VARIANT owns until clearVARIANT. False, with the debug message
// "QUObjectToVARIANT: Unhandled QUType <type>!", for a value that does not convert.
bool callArgumentToVARIANT(const CallArgument& argument, VARIANT& out);

// Writes the argument's value through a by-reference VARIANT a control handed
// over, freeing what the storage held; a by-reference VT_VARIANT takes any
// value. False, with the VARIANT unchanged, when it is not by reference or its
// type does not take the value.
bool writeCallArgumentBack(const CallArgument& argument, VARIANT& slot);

// Stores a VARIANT's value in the argument's storage, converted to its type.
// False, with the warning "Can't coerce VARIANT type to requested type
// (<from> to <to>)", when it does not convert.
bool VARIANTToCallArgument(const VARIANT& value, const CallArgument& argument);

// Stores a Qt value in the argument's storage, converted to its type; for an
// enumeration a text is read as a number or the name of one of its items.
// False, with the warning "Can't coerce QVariant to requested type (<from> to
// <to>)", when it does not convert.
bool QVariantToCallArgument(const QVariant& value, const CallArgument& argument);

// Storage for the values of one call: the return value (when the method has
// one) and one value of each parameter's type, laid out as Qt's call array.
class CallFrame {
public:
    CallFrame(QMetaType returnType, const QList<CallParameter>& parameters);
    CallFrame(const CallFrame&) = delete;
    CallFrame& operator=(const CallFrame&) = delete;
    ~CallFrame();

    // False when a type could not be made.
    bool isComplete() const { return complete_; }
    void** arguments() { return values_.data(); }
    CallArgument parameter(int index) { return {&parameters_[index], values_[index + 1]}; }

private:
    QList<QMetaType> types_;
    QList<void*> values_;
    QList<CallParameter> parameters_;
    bool complete_ = true;
};
