/*
 * Parses little-endian byte images back into plain structures. A storage image is read
 * recursively: readBody takes a class identifier and an element count, and readElement either
 * keeps a stream's bytes or goes back into readBody for a nested storage. Reading stops at the
 * first violation, which may leave the output partly filled.
 */
#include "tests/win32/storage_image_reader.h"

#include <QDataStream>
#include <QIODevice>

namespace didevod::test {

namespace {

bool readBody(QDataStream& in, ReadStorage* storage, int depth);

bool readName(QDataStream& in, QString* name)
{
    quint32 length = 0;
    in >> length;
    // Checked before the loop, so a corrupt length cannot drive it through billions of rounds.
    if (length > 31)
        return false;
    name->clear();
    for (quint32 index = 0; index < length; ++index) {
        quint16 unit = 0;
        in >> unit;
        name->append(QChar(unit));
    }
    return in.status() == QDataStream::Ok;
}

bool readElement(QDataStream& in, ReadStorage* storage, int depth)
{
    quint8 type = 0;
    QString name;
    in >> type;
    if (!readName(in, &name))
        return false;
    if (type == 2) {
        quint64 size = 0;
        in >> size;
        // Keeps the size within int, so that the casts below lose nothing.
        if (size > 0x7FFFFFFFu)
            return false;
        QByteArray bytes(qsizetype(size), '\0');
        if (in.readRawData(bytes.data(), int(size)) != int(size))
            return false;
        storage->streams.insert(name, bytes);
        return true;
    }
    return type == 1 && readBody(in, &storage->storages[name], depth + 1);
}

bool readBody(QDataStream& in, ReadStorage* storage, int depth)
{
    // The top storage is depth 0, so 17 levels are read; the bound keeps a crafted nesting from
    // exhausting the stack.
    if (depth > 16)
        return false;
    char uuid[16];
    if (in.readRawData(uuid, 16) != 16)
        return false;
    storage->clsid = QUuid::fromRfc4122(QByteArrayView(uuid, 16));
    quint32 count = 0;
    in >> count;
    // The status check ends the loop once the bytes run out, however large the count.
    for (quint32 index = 0; index < count && in.status() == QDataStream::Ok; ++index) {
        if (!readElement(in, storage, depth))
            return false;
    }
    return in.status() == QDataStream::Ok;
}

}  // namespace

bool readStorageImage(const QByteArray& image, ReadStorage* storage)
{
    QDataStream in(image);
    in.setByteOrder(QDataStream::LittleEndian);
    char magic[4];
    quint16 version = 0;
    if (in.readRawData(magic, 4) != 4 || QByteArray(magic, 4) != "DVSG")
        return false;
    in >> version;
    return version == 1 && readBody(in, storage, 0) && in.atEnd();
}

bool readMetafilePicture(const QByteArray& bytes, ReadPicture* picture)
{
    QDataStream in(bytes);
    in.setByteOrder(QDataStream::LittleEndian);
    quint32 size = 0;
    in >> picture->mapping >> picture->xExtent >> picture->yExtent >> size;
    // Compared with the whole input before allocating, so a false size reserves no memory.
    if (in.status() != QDataStream::Ok || size > bytes.size())
        return false;
    picture->metafile = QByteArray(qsizetype(size), '\0');
    return in.readRawData(picture->metafile.data(), int(size)) == int(size) && in.atEnd();
}

}  // namespace didevod::test
