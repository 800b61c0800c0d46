/*
 * Implements structured storages and streams as a tree of nodes in memory. MemoryStorage and
 * MemoryStream objects are views that share nodes through shared pointers, so a node lives as long
 * as its tree or a view holds it. A transacted storage works on a deep copy, and Commit and Revert
 * copy between that and the contents its parent sees. The tree can be serialized into a
 * little-endian image, either by StgWriteImage or by Commit on a root that has a byte array. An
 * optional stop flag, which must outlive the objects given it, cuts writing short.
 */
#include "win32/memory_storage.h"

#include "win32/com_memory.h"
#include "win32/com_object.h"
#include "win32/lock_bytes.h"

#include <QByteArray>
#include <QDataStream>
#include <QIODevice>
#include <QString>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>

namespace {

constexpr qsizetype maxNameLength = 31;
constexpr std::uint64_t maxStreamBytes = 0x7FFFFFFFu;
// The access bits of a mode. Reading, writing and both are the values 0, 1 and 2; the remaining
// value, 3, is refused wherever a storage or an element is made.
constexpr DWORD accessMask = 0x3;
constexpr DWORD shareMask = 0x70;

struct StreamNode {
    QByteArray bytes;
};

struct StorageNode;

// One entry of a storage. Just one of the two pointers is set once the creating call has returned,
// and code that finds no stream takes the entry for a storage.
struct Element {
    QString name;
    std::shared_ptr<StreamNode> stream;    // set for a stream
    std::shared_ptr<StorageNode> storage;  // set for a storage
};

// The map key is the name in upper case, which makes lookups ignore case, while Element::name
// keeps the spelling it was created with.
struct StorageNode {
    CLSID clsid;
    std::map<QString, Element> elements;  // by upper-case name
};

// Copies the whole tree below the node, with new nodes at every level, so a change in the copy
// never reaches the original. The stream bytes are shared by QByteArray until one side writes to
// them, so a copy costs little for large streams.
StorageNode copyOf(const StorageNode& node)
{
    StorageNode copy{node.clsid, {}};
    for (const auto& [key, element] : node.elements) {
        Element duplicate{element.name, nullptr, nullptr};
        if (element.stream)
            duplicate.stream = std::make_shared<StreamNode>(*element.stream);
        else
            duplicate.storage = std::make_shared<StorageNode>(copyOf(*element.storage));
        copy.elements.emplace(key, std::move(duplicate));
    }
    return copy;
}

// Accepts 1 to 31 characters. Only the four listed characters are refused, so a name may begin
// with a control character.
bool isValidName(const QString& name)
{
    return !name.isEmpty() && name.size() <= maxNameLength &&
           std::none_of(name.cbegin(), name.cend(), [](QChar c) { return QStringView(u"/\\:!").contains(c); });
}

bool canWrite(DWORD mode)
{
    return (mode & accessMask) == STGM_WRITE || (mode & accessMask) == STGM_READWRITE;
}

bool canRead(DWORD mode)
{
    return (mode & accessMask) != STGM_WRITE;
}

HRESULT fillStatistics(STATSTG* statistics, DWORD flags, const QString& name, DWORD type, std::uint64_t size,
                       DWORD mode, const CLSID& clsid)
{
    if (!statistics)
        return STG_E_INVALIDPOINTER;
    *statistics = STATSTG{nullptr, type, size, mode, clsid};
    // Without a name there is nothing to allocate, and pwcsName stays null.
    if (flags & STATFLAG_NONAME)
        return S_OK;
    // Includes the terminating NUL: an 8-character name takes 9 * 2 = 18 bytes. The caller frees
    // the block with CoTaskMemFree.
    const auto bytes = std::size_t(name.size() + 1) * sizeof(OLECHAR);
    statistics->pwcsName = static_cast<LPOLESTR>(CoTaskMemAlloc(bytes));
    if (!statistics->pwcsName)
        return E_OUTOFMEMORY;
    std::memcpy(statistics->pwcsName, name.utf16(), bytes);
    return S_OK;
}

// The length in UTF-16 units comes first and no NUL follows, so a reader must take the length from
// the count.
void writeName(QDataStream& out, const QString& name)
{
    out << quint32(name.size());
    for (const QChar character : name)
        out << quint16(character.unicode());
}

// Written as 16 raw bytes in the RFC 4122 order, which the stream's byte order setting does not
// affect.
void writeClass(QDataStream& out, const CLSID& clsid)
{
    const QByteArray bytes = clsid.toRfc4122();
    out.writeRawData(bytes.constData(), int(bytes.size()));
}

// A stream's bytes written between two looks at a stop request.
constexpr qsizetype streamBytesBetweenLooks = qsizetype{1} << 24;

bool stopped(const std::atomic<bool>* stop)
{
    return stop && *stop;
}

// A storage's class and its elements in name order (see StgWriteImage);
// false once stop is set.
bool writeStorageBody(QDataStream& out, const StorageNode& node, const std::atomic<bool>* stop)
{
    writeClass(out, node.clsid);
    out << quint32(node.elements.size());
    for (const auto& [key, element] : node.elements) {
        // The type byte tells a reader which layout follows the name. A stream named "AB" with 3
        // bytes takes 1 + 4 + 4 + 8 + 3 = 20 bytes.
        out << quint8(element.stream ? STGTY_STREAM : STGTY_STORAGE);
        writeName(out, element.name);
        if (element.stream) {
            const QByteArray& bytes = element.stream->bytes;
            out << quint64(bytes.size());
            // Written in pieces of 16 MiB so that a stop is noticed inside a large stream: 40 MiB
            // goes out as 16, 16 and 8. After a stop, fewer bytes may follow than the size written
            // above promises.
            for (qsizetype start = 0; start < bytes.size() && !stopped(stop); start += streamBytesBetweenLooks)
                out.writeRawData(bytes.constData() + start, int(std::min(streamBytesBetweenLooks, bytes.size() - start)));
        } else {
            // The result can be dropped, because the check just below sees the same stop flag and
            // ends this level too.
            writeStorageBody(out, *element.storage, stop);
        }
        if (stopped(stop))
            return false;
    }
    return true;
}

// The image, or an incomplete one once stop is set.
QByteArray imageOf(const StorageNode& node, const std::atomic<bool>* stop = nullptr)
{
    QByteArray image;
    QDataStream out(&image, QIODevice::WriteOnly);
    // Set before the first number is written, since QDataStream is big-endian by default. The
    // magic goes out as raw bytes either way.
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData(storageImageMagic, 4);
    out << storageImageVersion;
    writeStorageBody(out, node, stop);
    return image;
}

// A view of one stream node with its own position. Two streams opened on the same element see each
// other's bytes but move independently. The position may lie past the end but never above
// maxStreamBytes.
class MemoryStream final : public ComObject<IStream> {
public:
    MemoryStream(std::shared_ptr<StreamNode> node, QString name, DWORD mode, const std::atomic<bool>* stop)
        : node_(std::move(node)), name_(std::move(name)), mode_(mode), stop_(stop)
    {
    }

    HRESULT QueryInterface(const IID& iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IStream)
            return answerFace(static_cast<IStream*>(this), object);
        return noFace(object);
    }

    HRESULT Read(void* buffer, ULONG count, ULONG* read) override
    {
        if (!buffer)
            return STG_E_INVALIDPOINTER;
        if (!canRead(mode_))
            return STG_E_ACCESSDENIED;
        const std::uint64_t size = std::uint64_t(node_->bytes.size());
        // A position at or past the end reads 0 bytes with S_OK. Testing it first keeps the
        // subtraction from wrapping.
        const ULONG available = position_ >= size ? 0 : ULONG(std::min<std::uint64_t>(count, size - position_));
        if (available > 0)
            std::memcpy(buffer, node_->bytes.constData() + position_, available);
        position_ += available;
        if (read)
            *read = available;
        return S_OK;
    }

    HRESULT Write(const void* buffer, ULONG count, ULONG* written) override
    {
        if (written)
            *written = 0;
        if (!buffer)
            return STG_E_INVALIDPOINTER;
        if (!canWrite(mode_))
            return STG_E_ACCESSDENIED;
        // Checked before any byte changes, so a stopped write leaves the stream and its position
        // as they were.
        if (stopped(stop_))
            return E_ABORT;
        // Cannot overflow, because the position is at most maxStreamBytes and count has 32 bits.
        const std::uint64_t end = position_ + count;
        if (end > maxStreamBytes)
            return STG_E_MEDIUMFULL;
        // Fills any gap with zeros: with 4 bytes and the position at 10, writing 2 makes 12 bytes,
        // of which 4 to 9 are zero. The data pointer is taken only afterwards, as resizing may
        // move the bytes.
        if (end > std::uint64_t(node_->bytes.size()))
            node_->bytes.resize(qsizetype(end), '\0');
        std::memcpy(node_->bytes.data() + position_, buffer, count);
        position_ = end;
        if (written)
            *written = count;
        return S_OK;
    }

    HRESULT Seek(std::int64_t move, DWORD origin, std::uint64_t* newPosition) override
    {
        std::int64_t base = 0;
        switch (origin) {
        case STREAM_SEEK_SET: base = 0; break;
        case STREAM_SEEK_CUR: base = std::int64_t(position_); break;
        case STREAM_SEEK_END: base = node_->bytes.size(); break;
        default: return STG_E_INVALIDFUNCTION;
        }
        // A target before the start is refused and the position stays put: from 10, a move of -10
        // reaches 0 and -11 fails. A target past the end is allowed up to the size limit.
        if (move < -base || base + move > std::int64_t(maxStreamBytes))
            return STG_E_INVALIDFUNCTION;
        position_ = std::uint64_t(base + move);
        if (newPosition)
            *newPosition = position_;
        return S_OK;
    }

    // Leaves the position alone. After a cut it may lie past the end, where Read gives nothing and
    // Write fills the gap with zeros.
    HRESULT SetSize(std::uint64_t size) override
    {
        if (!canWrite(mode_))
            return STG_E_ACCESSDENIED;
        if (size > maxStreamBytes)
            return STG_E_MEDIUMFULL;
        node_->bytes.resize(qsizetype(size), '\0');
        return S_OK;
    }

    // A stream writes straight into its storage: nothing waits to be committed or reverted.
    HRESULT Commit(DWORD) override { return S_OK; }
    HRESULT Revert() override { return S_OK; }

    HRESULT Stat(STATSTG* statistics, DWORD flags) override
    {
        return fillStatistics(statistics, flags, name_, STGTY_STREAM, std::uint64_t(node_->bytes.size()), mode_,
                              CLSID{});
    }

private:
    std::shared_ptr<StreamNode> node_;
    QString name_;
    DWORD mode_;
    const std::atomic<bool>* stop_;
    std::uint64_t position_ = 0;
};

// A view of one storage node. In direct mode working_ and committed_ are the same node and changes
// show at once; in transacted mode they differ, and comparing the two pointers is how Commit and
// Revert tell the modes apart.
class MemoryStorage final : public ComObject<IStorage> {
public:
    // A root storage on a byte array writes its image there at each Commit.
    // With stop, writes to the streams of the storage and of those within
    // it fail once stop is set.
    MemoryStorage(std::shared_ptr<StorageNode> node, QString name, DWORD mode, ILockBytes* lockBytes = nullptr,
                  const std::atomic<bool>* stop = nullptr)
        : committed_(std::move(node)), name_(std::move(name)), mode_(mode), lockBytes_(lockBytes), stop_(stop)
    {
        // The copy is made on opening, so a transacted storage does not see what others change in
        // the node afterwards, until it reverts.
        working_ = (mode_ & STGM_TRANSACTED) ? std::make_shared<StorageNode>(copyOf(*committed_)) : committed_;
        if (lockBytes_)
            lockBytes_->AddRef();
        adjustLiveCount(LiveKind::Storage, +1);
    }

    // The working contents, so an image made from them includes changes that are not yet
    // committed.
    const StorageNode& contents() const { return *working_; }

    HRESULT QueryInterface(const IID& iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IStorage)
            return answerFace(static_cast<IStorage*>(this), object);
        return noFace(object);
    }

    HRESULT CreateStream(LPCOLESTR name, DWORD mode, IStream** stream) override
    {
        if (mode & STGM_TRANSACTED)
            return STG_E_INVALIDFUNCTION;  // streams are always direct
        Element* element = nullptr;
        const HRESULT result = createElement(name, mode, &element);
        if (FAILED(result))
            return result;
        // A new node even when STGM_CREATE replaced an element of this name. Streams still open on
        // the old one keep their old node, which the storage no longer reaches.
        element->stream = std::make_shared<StreamNode>();
        *stream = new MemoryStream(element->stream, element->name, mode, stop_);
        return S_OK;
    }

    HRESULT OpenStream(LPCOLESTR name, DWORD mode, IStream** stream) override
    {
        if (mode & STGM_TRANSACTED)
            return STG_E_INVALIDFUNCTION;
        const Element* element = nullptr;
        const HRESULT result = openElement(name, mode, &element);
        if (FAILED(result))
            return result;
        // The name exists but belongs to a storage, which counts as not found here; OpenStorage
        // treats a stream the same way.
        if (!element->stream)
            return STG_E_FILENOTFOUND;
        *stream = new MemoryStream(element->stream, element->name, mode, stop_);
        return S_OK;
    }

    HRESULT CreateStorage(LPCOLESTR name, DWORD mode, IStorage** storage) override
    {
        Element* element = nullptr;
        const HRESULT result = createElement(name, mode, &element);
        if (FAILED(result))
            return result;
        // Only a root has a byte array, so the storage made below is given null for it. Its Commit
        // reaches no further than the node it shares with this storage's working contents.
        element->storage = std::make_shared<StorageNode>();
        *storage = new MemoryStorage(element->storage, element->name, mode, nullptr, stop_);
        return S_OK;
    }

    HRESULT OpenStorage(LPCOLESTR name, DWORD mode, IStorage** storage) override
    {
        const Element* element = nullptr;
        const HRESULT result = openElement(name, mode, &element);
        if (FAILED(result))
            return result;
        if (!element->storage)
            return STG_E_FILENOTFOUND;
        *storage = new MemoryStorage(element->storage, element->name, mode, nullptr, stop_);
        return S_OK;
    }

    HRESULT DestroyElement(LPCOLESTR name) override
    {
        if (!name)
            return STG_E_INVALIDPOINTER;
        if (!canWrite(mode_))
            return STG_E_ACCESSDENIED;
        // Objects already open on the element go on working on their node, but nothing they write
        // can be committed with this storage any more.
        return working_->elements.erase(keyOf(QString::fromUtf16(name))) ? S_OK : STG_E_FILENOTFOUND;
    }

    HRESULT Commit(DWORD) override
    {
        // Assigns into the existing node instead of replacing the pointer, because the parent's
        // element refers to that same node. The copy keeps the two trees apart, so writes through
        // streams that are still open wait for the next Commit.
        if (working_ != committed_)
            *committed_ = copyOf(*working_);
        return lockBytes_ ? writeImageToLockBytes() : S_OK;
    }

    HRESULT Revert() override
    {
        // Builds new nodes for all elements, so streams and storages opened before the call are no
        // longer part of the working contents and must be opened again.
        if (working_ != committed_)
            *working_ = copyOf(*committed_);
        return S_OK;
    }

    HRESULT SetClass(const CLSID& clsid) override
    {
        if (!canWrite(mode_))
            return STG_E_ACCESSDENIED;
        working_->clsid = clsid;
        return S_OK;
    }

    HRESULT Stat(STATSTG* statistics, DWORD flags) override
    {
        return fillStatistics(statistics, flags, name_, STGTY_STORAGE, 0, mode_, working_->clsid);
    }

private:
    // Uncommitted changes of a transacted storage go with working_. No image is written here
    // either, so a root on a byte array must be committed first, even in direct mode.
    ~MemoryStorage() override
    {
        if (lockBytes_)
            lockBytes_->Release();
        adjustLiveCount(LiveKind::Storage, -1);
    }

    static QString keyOf(const QString& name) { return name.toUpper(); }

    HRESULT writeImageToLockBytes()
    {
        const QByteArray image = imageOf(*committed_);
        // The size is set first because WriteAt can only grow the array. When the image shrinks
        // from 500 to 300 bytes, the last 200 of the old one would otherwise stay behind it.
        const HRESULT sized = lockBytes_->SetSize(std::uint64_t(image.size()));
        if (FAILED(sized))
            return sized;
        return lockBytes_->WriteAt(0, image.constData(), ULONG(image.size()), nullptr);
    }

    // Checks what an element may be opened or created with under this storage.
    HRESULT checkElementRequest(LPCOLESTR name, DWORD mode, const void* out) const
    {
        if (!name || !out)
            return STG_E_INVALIDPOINTER;
        if (!isValidName(QString::fromUtf16(name)))
            return STG_E_INVALIDNAME;
        // Each element must be asked for with exclusive sharing. The mode is only checked for
        // that: nothing here prevents a second open of the same element.
        if ((mode & accessMask) == accessMask || (mode & shareMask) != STGM_SHARE_EXCLUSIVE)
            return STG_E_INVALIDFLAG;
        // An element cannot be writable under a storage that is read-only.
        if (canWrite(mode) && !canWrite(mode_))
            return STG_E_ACCESSDENIED;
        return S_OK;
    }

    HRESULT createElement(LPCOLESTR name, DWORD mode, Element** element)
    {
        const HRESULT result = checkElementRequest(name, mode, element);
        if (FAILED(result))
            return result;
        // Creating changes this storage, so it needs write access here even when the new element
        // itself is asked for read-only.
        if (!canWrite(mode_))
            return STG_E_ACCESSDENIED;
        const QString text = QString::fromUtf16(name);
        auto found = working_->elements.find(keyOf(text));
        // Names differing only in case collide: with "Data" present, creating "DATA" fails unless
        // STGM_CREATE is given, which then replaces the old element, be it a stream or a storage.
        if (found != working_->elements.end() && !(mode & STGM_CREATE))
            return STG_E_FILEALREADYEXISTS;
        Element& slot = working_->elements[keyOf(text)];
        // Both pointers are empty until the caller fills in one of them. The address stays valid,
        // because std::map does not move its entries when others are added.
        slot = Element{text, nullptr, nullptr};
        *element = &slot;
        return S_OK;
    }

    HRESULT openElement(LPCOLESTR name, DWORD mode, const Element** element) const
    {
        const HRESULT result = checkElementRequest(name, mode, element);
        if (FAILED(result))
            return result;
        const auto found = working_->elements.find(keyOf(QString::fromUtf16(name)));
        if (found == working_->elements.end())
            return STG_E_FILENOTFOUND;
        *element = &found->second;
        return S_OK;
    }

    std::shared_ptr<StorageNode> committed_;  // the contents the parent sees
    std::shared_ptr<StorageNode> working_;    // the contents this storage works on
    QString name_;
    DWORD mode_;
    ILockBytes* lockBytes_;
    const std::atomic<bool>* stop_;
};

}  // namespace

HRESULT StgCreateDocfile(LPCOLESTR name, DWORD mode, DWORD, IStorage** storage)
{
    if (!storage)
        return STG_E_INVALIDPOINTER;
    *storage = nullptr;
    // Only unnamed storages exist here, as nothing is kept on disk.
    if (name)
        return STG_E_INVALIDNAME;
    if ((mode & accessMask) == accessMask)
        return STG_E_INVALIDFLAG;
    *storage = new MemoryStorage(std::make_shared<StorageNode>(), QString(), mode);
    return S_OK;
}

HRESULT StgCreateDocfileOnILockBytes(ILockBytes* lockBytes, DWORD mode, DWORD, IStorage** storage,
                                     const std::atomic<bool>* stop)
{
    if (!storage)
        return STG_E_INVALIDPOINTER;
    *storage = nullptr;
    if (!lockBytes)
        return STG_E_INVALIDPOINTER;
    if ((mode & accessMask) == accessMask)
        return STG_E_INVALIDFLAG;
    *storage = new MemoryStorage(std::make_shared<StorageNode>(), QString(), mode, lockBytes, stop);
    return S_OK;
}

HRESULT StgWriteImage(IStorage* storage, QByteArray* image, const std::atomic<bool>* stop)
{
    // Only this file's own storages can be written, since the image is built from the nodes
    // directly; another IStorage, or null, is refused.
    const auto* memory = dynamic_cast<const MemoryStorage*>(storage);
    if (!memory || !image)
        return STG_E_INVALIDPOINTER;
    *image = imageOf(memory->contents(), stop);
    // After a stop the image may be incomplete and must not be used. A stop that is set just after
    // the last byte gives E_ABORT too.
    return stopped(stop) ? E_ABORT : S_OK;
}
