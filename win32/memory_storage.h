#pragma once

// Structured storage of our component-object layer, held in memory: a tree of
// storages (which carry a class identifier) and streams of bytes, with names
// of up to 31 characters compared without regard to letter case. A storage
// opened transacted works on its own copy of its contents until Commit hands
// them to its parent (or Revert takes them back from it).

#include "win32/com_interfaces.h"

#include <atomic>

class QByteArray;
struct ILockBytes;

inline constexpr DWORD STGM_READ = 0x00000000;
inline constexpr DWORD STGM_WRITE = 0x00000001;
inline constexpr DWORD STGM_READWRITE = 0x00000002;
inline constexpr DWORD STGM_SHARE_EXCLUSIVE = 0x00000010;
inline constexpr DWORD STGM_SHARE_DENY_WRITE = 0x00000020;
inline constexpr DWORD STGM_SHARE_DENY_READ = 0x00000030;
inline constexpr DWORD STGM_SHARE_DENY_NONE = 0x00000040;
inline constexpr DWORD STGM_CREATE = 0x00001000;
inline constexpr DWORD STGM_TRANSACTED = 0x00010000;
inline constexpr DWORD STGM_DELETEONRELEASE = 0x04000000;

inline constexpr DWORD STGTY_STORAGE = 1;
inline constexpr DWORD STGTY_STREAM = 2;
inline constexpr DWORD STATFLAG_DEFAULT = 0;
inline constexpr DWORD STATFLAG_NONAME = 1;
inline constexpr DWORD STREAM_SEEK_SET = 0;
inline constexpr DWORD STREAM_SEEK_CUR = 1;
inline constexpr DWORD STREAM_SEEK_END = 2;

// A new, empty temporary document. The layer keeps documents in memory only:
// a file name answers STG_E_INVALIDNAME, and the document goes with its last
// reference.
HRESULT StgCreateDocfile(LPCOLESTR name, DWORD mode, DWORD reserved, IStorage** storage);

// A new, empty document on the byte array (which it keeps a reference to);
// each Commit of the document writes its image (StgWriteImage) there. With
// stop, a write to a stream of the document fails with E_ABORT once stop
// is set: an object saved into it may write hundreds of megabytes.
HRESULT StgCreateDocfileOnILockBytes(ILockBytes* lockBytes, DWORD mode, DWORD reserved, IStorage** storage,
                                     const std::atomic<bool>* stop = nullptr);

// The image of a storage of this layer (as the storage itself sees its
// contents), in this layer's own container format, little-endian:
//   the 4 bytes "DVSG", version (uint16, 1), then the storage's body:
//   its class identifier (16 bytes, RFC 4122 order), the number of its
//   elements (uint32), then each element in the order of its upper-case
//   name: type (uint8, STGTY_STORAGE or STGTY_STREAM), name length in
//   UTF-16 units (uint32) and the UTF-16 units, then for a stream its byte
//   count (uint64) and bytes, for a storage its body.
// STG_E_INVALIDPOINTER for a storage of another making. With stop, a
// stream's bytes are written a piece at a time and E_ABORT answered, the
// image incomplete, once stop is set: a document's image may be hundreds of
// megabytes.
HRESULT StgWriteImage(IStorage* storage, QByteArray* image, const std::atomic<bool>* stop = nullptr);
inline constexpr char storageImageMagic[4] = {'D', 'V', 'S', 'G'};
inline constexpr std::uint16_t storageImageVersion = 1;
