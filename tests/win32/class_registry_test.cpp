/*
 * Checks creating objects from class factories registered within the process, and the separate
 * table of running objects. A small factory makes embeddable objects that note the storage they
 * were set up in, so a test can see what OleCreate did even when no object came back. Each
 * registration returns a cookie, and revoking it ends the lookup by class and by name. References
 * matter throughout: tests drop or keep their own reference to the factory depending on whether
 * they still need to read it, and the fixture counts objects left alive.
 */
#include "tests/win32/com_test_support.h"

#include "win32/class_registry.h"
#include "win32/com_object.h"
#include "win32/memory_storage.h"
#include "win32/running_objects.h"

namespace didevod::test {
namespace {

// An embeddable object that records the storage it was set up in where its
// maker can read it after the object has gone.
class EmbeddedObject final : public ComObject<IPersistStorage> {
public:
    EmbeddedObject(HRESULT initResult, IStorage*& storage) : initResult_(initResult), storage_(storage) {}

    HRESULT QueryInterface(const IID& iid, void** object) override
    {
        if (iid == IID_IUnknown || iid == IID_IPersistStorage)
            return answerFace(static_cast<IPersistStorage*>(this), object);
        return noFace(object);
    }
    HRESULT GetClassID(CLSID*) override { return E_NOTIMPL; }
    HRESULT IsDirty() override { return S_FALSE; }
    HRESULT InitNew(IStorage* given) override
    {
        // The storage is noted before the result is returned, so a failing set-up is recorded as
        // well. No reference is taken, so the pointer serves only to compare addresses.
        storage_ = given;
        return initResult_;
    }
    HRESULT Load(IStorage*) override { return E_NOTIMPL; }
    HRESULT Save(IStorage*, BOOL) override { return E_NOTIMPL; }
    HRESULT SaveCompleted(IStorage*) override { return S_OK; }
    HRESULT HandsOffStorage() override { return S_OK; }

private:
    HRESULT initResult_;
    // Refers to the factory's lastStorage, so the factory must still exist when InitNew runs.
    IStorage*& storage_;
};

class EmbeddedFactory final : public ComObject<IClassFactory> {
public:
    explicit EmbeddedFactory(HRESULT initResult) : initResult_(initResult) {}

    // The storage the last object made was set up in.
    IStorage* lastStorage = nullptr;

    HRESULT QueryInterface(const IID& iid, void** object) override
    {
        if (iid == IID_IUnknown || iid == IID_IClassFactory)
            return answerFace(static_cast<IClassFactory*>(this), object);
        return noFace(object);
    }
    HRESULT CreateInstance(IUnknown* outer, const IID& iid, void** object) override
    {
        if (outer)
            return CLASS_E_NOAGGREGATION;
        auto* made = new EmbeddedObject(initResult_, lastStorage);
        const HRESULT result = made->QueryInterface(iid, object);
        // The new object starts with a reference belonging to this method. QueryInterface adds the
        // caller's, so releasing here leaves the caller as sole owner, or destroys the object when
        // the interface was refused.
        made->Release();
        return result;
    }
    HRESULT LockServer(BOOL) override { return S_OK; }

private:
    HRESULT initResult_;
};

const CLSID embeddedClass{0x1E0C5B7A, 0x44F2, 0x4B1D, 0x8A, 0x6E, 0x2C, 0x91, 0x0D, 0x3F, 0x72, 0xA4};

using ClassRegistryTest = ComLayerTest;

TEST_F(ClassRegistryTest, ProgrammaticIdentifiersIgnoreLetterCase)
{
    auto* factory = new EmbeddedFactory(S_OK);
    const DWORD cookie = registerClassFactory(embeddedClass, QStringLiteral("Didevod.Embedded"), factory);
    // The registration holds its own reference, so the factory lives on until the cookie is
    // revoked.
    factory->Release();

    CLSID clsid;
    EXPECT_EQ(CLSIDFromProgID(u"didevod.EMBEDDED", &clsid), S_OK);
    EXPECT_EQ(clsid, embeddedClass);
    EXPECT_EQ(CLSIDFromProgID(u"Didevod.Other", &clsid), CO_E_CLASSSTRING);

    revokeClassFactory(cookie);
    // Revoking removes the name along with the class, so even the exact spelling is no longer
    // found.
    EXPECT_EQ(CLSIDFromProgID(u"Didevod.Embedded", &clsid), CO_E_CLASSSTRING);
}

TEST_F(ClassRegistryTest, OnlyRegisteredClassesOfThisProcessAreCreated)
{
    auto* factory = new EmbeddedFactory(S_OK);
    // An empty name registers the class for lookup by its identifier only.
    const DWORD cookie = registerClassFactory(embeddedClass, QString(), factory);
    factory->Release();

    void* object = nullptr;
    EXPECT_EQ(CoCreateInstance(embeddedClass, nullptr, CLSCTX_INPROC_SERVER, IID_IPersistStorage, &object), S_OK);
    // Takes over the reference that CoCreateInstance returned, which leaves the raw pointer free
    // for the calls below.
    ComPtr<IPersistStorage> made(static_cast<IPersistStorage*>(object));
    // The class is registered, but asking only for a remote server finds nothing, and the out
    // pointer is cleared rather than keeping the earlier object.
    EXPECT_EQ(CoGetClassObject(embeddedClass, CLSCTX_REMOTE_SERVER, nullptr, IID_IClassFactory, &object),
              REGDB_E_CLASSNOTREG);
    EXPECT_EQ(object, nullptr);
    revokeClassFactory(cookie);
    EXPECT_EQ(CoCreateInstance(embeddedClass, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &object),
              REGDB_E_CLASSNOTREG);
}

TEST_F(ClassRegistryTest, OleCreateSetsTheObjectUpInItsStorage)
{
    // The first round lets InitNew succeed and the second makes it fail, in which case OleCreate
    // must pass on STG_E_ACCESSDENIED and hand out no object.
    for (HRESULT initResult : {S_OK, STG_E_ACCESSDENIED}) {
        auto* factory = new EmbeddedFactory(initResult);
        const DWORD cookie = registerClassFactory(embeddedClass, QString(), factory);
        ComPtr<IStorage> storage;
        ASSERT_EQ(StgCreateDocfile(nullptr, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, storage.put()),
                  S_OK);

        void* object = nullptr;
        EXPECT_EQ(OleCreate(embeddedClass, IID_IUnknown, OLERENDER_DRAW, storage.get(), &object), initResult);
        ComPtr<IUnknown> made(static_cast<IUnknown*>(object));
        // Both rounds reach InitNew with the caller's storage. The value is read from the factory
        // because in the failing round the object is already gone.
        EXPECT_EQ(factory->lastStorage, storage.get());
        EXPECT_EQ(made.get() != nullptr, initResult == S_OK);

        EXPECT_EQ(OleCreate(embeddedClass, IID_IUnknown, OLERENDER_DRAW, nullptr, &object), E_INVALIDARG);
        revokeClassFactory(cookie);
        // Unlike in the other tests, this reference is kept to the end because lastStorage is read
        // after the creation.
        factory->Release();
    }
}

TEST_F(ClassRegistryTest, RunningObjectsAreFoundByClassUntilRevoked)
{
    auto* factory = new EmbeddedFactory(S_OK);
    // The factory serves here merely as some object to register. The cast picks the same face its
    // QueryInterface gives for IID_IUnknown, so the pointers can be compared below.
    IUnknown* first = static_cast<IClassFactory*>(factory);
    DWORD strong = 0;
    ASSERT_EQ(RegisterActiveObject(first, embeddedClass, ACTIVEOBJECT_STRONG, &strong), S_OK);
    factory->Release();  // the table keeps it alive

    IUnknown* found = nullptr;
    ASSERT_EQ(GetActiveObject(embeddedClass, nullptr, &found), S_OK);
    EXPECT_EQ(found, first);
    found->Release();

    // An interface identifier stands in for a class nobody registered; the failed lookup also sets
    // the out pointer to null.
    EXPECT_EQ(GetActiveObject(IID_IUnknown, nullptr, &found), MK_E_UNAVAILABLE);
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(RevokeActiveObject(strong, nullptr), S_OK);
    // The first revocation used up the cookie and dropped the table's reference, the last one to
    // the factory, so a second attempt is refused.
    EXPECT_EQ(RevokeActiveObject(strong, nullptr), E_INVALIDARG);
    EXPECT_EQ(GetActiveObject(embeddedClass, nullptr, &found), MK_E_UNAVAILABLE);
}

}  // namespace
}  // namespace didevod::test
