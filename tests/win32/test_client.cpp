/*
 * Turns a moc-compiled class into the description of a client's meta object, and routes Qt's
 * virtual entry points of a QObject into AxClientBase. A call by index passes QObject first and
 * then dispatchMetacall; a signal goes out through activateSignal.
 */
#include "tests/win32/test_client.h"

#include <QMetaMethod>
#include <QMetaProperty>

#include <cstring>

namespace didevod::test {

AxClassDescription describeCompiledClass(const QMetaObject& face, const QMetaObject* parent)
{
    AxClassDescription description{"TestClient", parent, {}, {}, {}};
    addBuiltInMembers(description);
    for (int index = face.classInfoOffset(); index < face.classInfoCount(); ++index)
        description.classInfo.append(std::pair<QByteArray, QByteArray>(face.classInfo(index).name(), face.classInfo(index).value()));
    for (int index = face.methodOffset(); index < face.methodCount(); ++index) {
        const QMetaMethod method = face.method(index);
        QList<std::pair<QByteArray, QByteArray>> parameters;
        for (int position = 0; position < method.parameterCount(); ++position)
            parameters.append(std::pair(method.parameterTypes()[position], method.parameterNames()[position]));
        description.methods.append(describeMethod(method.name(), method.typeName(), parameters,
                                                  method.methodType() == QMetaMethod::Signal));
    }
    // The built-in signals take the first places, and moc numbers a class's signals before its
    // other methods. With a method offset of 5, a notify index of 6 becomes 3 + 6 - 5 = 4, the
    // face's second signal.
    const int builtInSignals = 3;
    for (int index = face.propertyOffset(); index < face.propertyCount(); ++index) {
        const QMetaProperty property = face.property(index);
        AxProperty described{property.name(), property.typeName()};
        if (property.isWritable())
            described.flags |= PropertyWritable;
        if (property.hasNotifySignal())
            described.notifySignal = builtInSignals + property.notifySignalIndex() - face.methodOffset();
        description.properties.append(described);
    }
    return description;
}

TestClient::TestClient(const QMetaObject* face, IUnknown* control) : AxClientBase(control), face_(face) {}

TestClient::~TestClient()
{
    // Done here, while virtual calls still reach this class and its members still exist.
    releaseControl();
}

const QMetaObject* TestClient::metaObject() const
{
    return AxClientBase::metaObject();
}

int TestClient::qt_metacall(QMetaObject::Call call, int id, void** arguments)
{
    // QObject handles its own ids and returns the rest lowered by their number; a negative id
    // means the call is done.
    id = QObject::qt_metacall(call, id, arguments);
    if (id < 0)
        return id;
    return dispatchMetacall(call, id, arguments);
}

void* TestClient::qt_metacast(const char* name)
{
    // AxClientBase is the second base, so its address differs from the object's and needs the
    // cast.
    if (name && std::strcmp(name, "AxClientBase") == 0)
        return static_cast<AxClientBase*>(this);
    return QObject::qt_metacast(name);
}

bool TestClient::qt_emit(int index, void** arguments)
{
    return activateSignal(index, arguments);
}

bool TestClient::hasSignalReceivers(const QMetaMethod& signal) const
{
    return isSignalConnected(signal);
}

AxMetaObject* TestClient::generateMetaObject(const QMetaObject* parent)
{
    if (!face_)
        return nullptr;
    ++generated_;
    AxClassDescription description = describeCompiledClass(*face_, parent);
    // Appended last, so the face's properties keep their indexes.
    description.properties.append(extraProperties_);
    return new AxMetaObject(std::move(description));
}

}  // namespace didevod::test
