/*
 * Turns the text that names a control into a class or a live object. resolveControlString settles
 * what the text refers to, asking the class registry before the registry tree. createRemoteControl
 * and attachRunningControl act on the two forms that it passes through unchanged, and both report
 * success as a bool and pass the interface out through a pointer.
 */
#include "win32/control_instantiation.h"

#include "win32/class_registry.h"
#include "win32/com_object.h"
#include "win32/control_string.h"
#include "win32/emulated_registry.h"
#include "win32/running_objects.h"

#include <QUuid>

namespace {

constexpr DWORD authenticationWindowsNt = 10;
constexpr DWORD authorisationNone = 0;
constexpr DWORD authenticationLevelDefault = 0;
constexpr DWORD impersonationImpersonate = 3;

bool isMarkedControl(const QString& classKey)
{
    // Only subkeys count: storing text at "<class>/Control/Default" makes the subkey, whereas
    // storing it at "<class>/Control" makes a value and leaves the class unmarked.
    const QStringList subkeys = EmulatedRegistry::subkeys(QStringLiteral("/Classes/CLSID/") + classKey);
    return subkeys.contains(u"Control", Qt::CaseInsensitive) || subkeys.contains(u"Insertable", Qt::CaseInsensitive);
}

QString classOfDisplayName(const QString& name)
{
    // When several marked classes share the display name, the first in lower-case key order wins.
    for (const QString& classKey : EmulatedRegistry::subkeys(QStringLiteral("/Classes/CLSID"))) {
        if (EmulatedRegistry::value(QStringLiteral("/Classes/CLSID/") + classKey + QStringLiteral("/Default")) == name && isMarkedControl(classKey))
            return classKey;
    }
    return QString();
}

// The pointer leads into the string's own buffer, so it holds only while that string lives
// unchanged.
OLECHAR* characters(QString& text)
{
    return reinterpret_cast<OLECHAR*>(text.data());
}

}  // namespace

QString resolveControlString(const QString& control)
{
    if (isRemoteControlString(control) || control.endsWith(u"}&") || !QUuid(control).isNull())
        return control;
    CLSID clsid;
    if (SUCCEEDED(CLSIDFromProgID(reinterpret_cast<LPCOLESTR>(control.utf16()), &clsid)))
        return clsid.toString();
    QString resolved = EmulatedRegistry::value(QStringLiteral("/Classes/") + control + QStringLiteral("/CLSID/Default"));
    if (resolved.isEmpty())
        resolved = classOfDisplayName(control);
    return resolved.isEmpty() ? control : resolved;
}

bool createRemoteControl(const QString& control, IUnknown** created)
{
    // The records below point to one another and into these strings, so all of them must stay
    // alive until CoGetClassObject returns.
    RemoteControlString remote = parseRemoteControlString(control);
    COAUTHIDENTITY identity{characters(remote.user),     ULONG(remote.user.size()),
                            characters(remote.domain),   ULONG(remote.domain.size()),
                            characters(remote.password), ULONG(remote.password.size()),
                            SEC_WINNT_AUTH_IDENTITY_UNICODE};
    COAUTHINFO authentication{authenticationWindowsNt,    authorisationNone, nullptr, authenticationLevelDefault,
                              impersonationImpersonate, &identity,         0};
    COSERVERINFO server{0, characters(remote.server), &authentication, 0};

    void* factory = nullptr;
    HRESULT result = CoGetClassObject(QUuid(remote.classId), CLSCTX_REMOTE_SERVER, &server, IID_IClassFactory, &factory);
    ComPtr<IUnknown> instance;
    if (SUCCEEDED(result)) {
        ComPtr<IClassFactory> maker(static_cast<IClassFactory*>(factory));
        void* made = nullptr;
        result = maker->CreateInstance(nullptr, IID_IUnknown, &made);
        instance.reset(static_cast<IUnknown*>(made));
    }
    // Stricter than SUCCEEDED: S_FALSE also ends here, with *created left unwritten.
    if (result != S_OK) {
        qWarning("initializeRemote Failed (HRESULT 0x%08X)", unsigned(result));
        return false;
    }
    *created = instance.detach();
    return true;
}

bool attachRunningControl(const QString& control, IUnknown** attached)
{
    // The + 1 keeps the closing brace, so "{...}&" yields "{...}".
    const QString classId = control.left(control.lastIndexOf(u"}&") + 1);
    return SUCCEEDED(GetActiveObject(QUuid(classId), nullptr, attached)) && *attached;
}
