#pragma once

// A Qt object carrying an ActiveX client, as the container's widget and
// wrapper carry one. Its meta object copies the members of a moc-compiled
// "face" class (after the built-in members every client has), so slot calls,
// property accesses and signals take the client's real dispatch paths by
// index.

#include "win32/ax_client_base.h"
#include "win32/ax_meta_object.h"

#include <QObject>

namespace didevod::test {

// The members a compiled class declares itself, described for a client's meta
// object: built-in members first, then the class's signals, slots and properties.
AxClassDescription describeCompiledClass(const QMetaObject& face, const QMetaObject* parent);

class TestClient : public QObject, public AxClientBase {
public:
    explicit TestClient(const QMetaObject* face = nullptr, IUnknown* control = nullptr);
    ~TestClient() override;

    const QMetaObject* metaObject() const override;
    int qt_metacall(QMetaObject::Call call, int id, void** arguments) override;
    void* qt_metacast(const char* name) override;

    bool qt_emit(int index, void** arguments) override;
    const char* className() const override { return "TestClient"; }
    QObject* asQObject() const override { return const_cast<TestClient*>(this); }
    const QMetaObject* baseMetaObject() const override { return &QObject::staticMetaObject; }
    bool hasSignalReceivers(const QMetaMethod& signal) const override;

    // The meta objects this client made; each is deleted with its control.
    int generatedCount() const { return generated_; }
    // A property the face does not declare, for meta objects made from now on.
    void addProperty(const AxProperty& property) { extraProperties_.append(property); }

protected:
    AxMetaObject* generateMetaObject(const QMetaObject* parent) override;

private:
    const QMetaObject* face_;
    QList<AxProperty> extraProperties_;
    int generated_ = 0;
};

}  // namespace didevod::test
