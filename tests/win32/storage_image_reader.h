#pragma once

// Reads a storage image as the layer documents it (memory_storage.h), on
// its own, so that tests check the bytes against the documented layout
// rather than against the writer.

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QUuid>

namespace didevod::test {

struct ReadStorage {
    QUuid clsid;
    QMap<QString, QByteArray> streams;
    QMap<QString, ReadStorage> storages;
};

// False when the bytes do not follow the layout to their last byte.
bool readStorageImage(const QByteArray& image, ReadStorage* storage);

// The parts of a metafile picture on the clipboard.
struct ReadPicture {
    qint32 mapping = 0;
    qint32 xExtent = 0;
    qint32 yExtent = 0;
    QByteArray metafile;
};

bool readMetafilePicture(const QByteArray& bytes, ReadPicture* picture);

}  // namespace didevod::test
