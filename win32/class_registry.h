#pragma once

// Classes of our component-object layer: the registry of class factories in
// this process, by class identifier and programmatic identifier, and the
// creation routines built on it. No other process exists to create objects
// in, so a remote server never has a class.

#include "win32/com_interfaces.h"

#include <QString>

inline constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;
inline constexpr DWORD CLSCTX_LOCAL_SERVER = 0x4;
inline constexpr DWORD CLSCTX_REMOTE_SERVER = 0x10;

inline constexpr ULONG SEC_WINNT_AUTH_IDENTITY_UNICODE = 0x2;

// Who asks a remote server for an object, and how.
struct COAUTHIDENTITY {
    OLECHAR* User;
    ULONG UserLength;
    OLECHAR* Domain;
    ULONG DomainLength;
    OLECHAR* Password;
    ULONG PasswordLength;
    ULONG Flags;
};

struct COAUTHINFO {
    DWORD dwAuthnSvc;
    DWORD dwAuthzSvc;
    LPOLESTR pwszServerPrincName;
    DWORD dwAuthnLevel;
    DWORD dwImpersonationLevel;
    COAUTHIDENTITY* pAuthIdentityData;
    DWORD dwCapabilities;
};

struct COSERVERINFO {
    DWORD dwReserved1;
    LPOLESTR pwszName;
    COAUTHINFO* pAuthInfo;
    DWORD dwReserved2;
};

// Makes factory (referenced until revoked) the maker of objects of clsid, and
// of progId when that is not empty. Answers the cookie that revokes it.
DWORD registerClassFactory(const CLSID& clsid, const QString& progId, IClassFactory* factory);
void revokeClassFactory(DWORD cookie);

// The class of a programmatic identifier (letter case ignored);
// CO_E_CLASSSTRING when no factory is registered under it.
HRESULT CLSIDFromProgID(LPCOLESTR progId, CLSID* clsid);
// The registered factory of clsid asked for iid; REGDB_E_CLASSNOTREG for an
// unregistered class and for every remote server.
HRESULT CoGetClassObject(const CLSID& clsid, DWORD context, COSERVERINFO* server, const IID& iid, void** object);
HRESULT CoCreateInstance(const CLSID& clsid, IUnknown* outer, DWORD context, const IID& iid, void** object);

inline constexpr DWORD OLERENDER_NONE = 0;
inline constexpr DWORD OLERENDER_DRAW = 1;

// Creates an embeddable object of clsid in storage: the object is made, set up
// in the storage through its IPersistStorage (when it has one) and asked for
// iid. The layer keeps no presentation cache, so the two render options it
// accepts differ only for the object itself.
HRESULT OleCreate(const CLSID& clsid, const IID& iid, DWORD renderOption, IStorage* storage, void** object);
