#include "win32/clipboard_bitmap.h"

#include <QBuffer>
#include <QDataStream>
#include <QIODevice>

#include <cstdlib>
#include <limits>

namespace {

// A bitmap file is a 14-byte file header and the device-independent bitmap.
constexpr qsizetype kFileHeaderBytes = 14;
constexpr quint16 kBitmapFileType = 0x4D42;  // "BM"
constexpr qsizetype kInfoHeaderBytes = 40;
// BITMAPINFOHEADER fields the file header's pixel offset depends on.
constexpr qsizetype kWidthOffset = 4;
constexpr qsizetype kHeightOffset = 8;
constexpr qsizetype kBitCountOffset = 14;
constexpr qsizetype kCompressionOffset = 16;
constexpr qsizetype kColoursUsedOffset = 32;
// Bit-field compression: three colour masks follow the 40-byte header.
constexpr quint32 kUncompressed = 0;
constexpr quint32 kBitFields = 3;
constexpr quint32 kBitFieldMaskBytes = 12;

// Metafile records: sizes in 16-bit words, functions as the standard numbers them.
constexpr quint16 kMemoryMetafile = 1;
constexpr quint16 kHeaderWords = 9;
constexpr quint16 kMetafileVersion = 0x0300;
constexpr quint16 kSetWindowOrg = 0x020B;
constexpr quint16 kSetWindowExt = 0x020C;
constexpr quint16 kStretchDib = 0x0F43;
constexpr quint16 kEndOfFile = 0x0000;
constexpr quint32 kSourceCopy = 0x00CC0020;
constexpr quint16 kDibRgbColours = 0;
constexpr quint32 kPointRecordWords = 5;
constexpr quint32 kEndRecordWords = 3;
// Record size, function, raster operation, colour use and eight coordinates.
constexpr quint32 kStretchDibFixedWords = 3 + 2 + 1 + 8;

quint32 LittleEndian32(const QByteArray& bytes, qsizetype at)
{
    quint32 value = 0;
    for (int k = 3; k >= 0; --k) {
        value = (value << 8) | quint8(bytes[at + k]);
    }
    return value;
}

quint16 LittleEndian16(const QByteArray& bytes, qsizetype at)
{
    return quint16(quint8(bytes[at]) | (quint8(bytes[at + 1]) << 8));
}

// Where the pixels start in a bitmap file made of the header and the bitmap.
quint32 PixelOffset(const QByteArray& dib)
{
    const quint32 headerBytes = LittleEndian32(dib, 0);
    const quint16 bitCount = LittleEndian16(dib, kBitCountOffset);
    quint32 colours = LittleEndian32(dib, kColoursUsedOffset);
    if (colours == 0 && bitCount <= 8) {
        colours = 1u << bitCount;
    }
    const bool masks = headerBytes == kInfoHeaderBytes && LittleEndian32(dib, kCompressionOffset) == kBitFields;
    return quint32(kFileHeaderBytes) + headerBytes + (masks ? kBitFieldMaskBytes : 0) + 4 * colours;
}

void WriteRecordHeader(QDataStream& out, quint32 words, quint16 function)
{
    out << words << function;
}

}  // namespace

QByteArray DibFromImage(const QImage& image)
{
    if (image.isNull()) {
        return {};
    }
    QByteArray file;
    QBuffer buffer(&file);
    buffer.open(QIODevice::WriteOnly);
    if (!image.convertToFormat(QImage::Format_RGB32).save(&buffer, "BMP") || file.size() <= kFileHeaderBytes) {
        return {};
    }
    return file.mid(kFileHeaderBytes);
}

namespace {

// Whether the bytes hold every pixel row the header announces (for the
// uncompressed layouts, whose size the header fixes).
bool HoldsAllRows(const QByteArray& dib)
{
    const quint32 compression = LittleEndian32(dib, kCompressionOffset);
    if (compression != kUncompressed && compression != kBitFields) {
        return true;
    }
    const qint64 width = qint32(LittleEndian32(dib, kWidthOffset));
    const qint64 height = std::abs(qint64(qint32(LittleEndian32(dib, kHeightOffset))));
    const qint64 rowBytes = (width * LittleEndian16(dib, kBitCountOffset) + 31) / 32 * 4;
    const qint64 pixelStart = qint64(PixelOffset(dib)) - kFileHeaderBytes;
    return width > 0 && pixelStart + rowBytes * height <= dib.size();
}

}  // namespace

QImage ImageFromDib(const QByteArray& dib)
{
    if (dib.size() < kInfoHeaderBytes || LittleEndian32(dib, 0) < kInfoHeaderBytes ||
        LittleEndian32(dib, 0) >= quint32(dib.size()) || !HoldsAllRows(dib)) {
        return {};
    }
    QByteArray file;
    QDataStream out(&file, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out << kBitmapFileType << quint32(kFileHeaderBytes + dib.size()) << quint16(0) << quint16(0)
        << PixelOffset(dib);
    file.append(dib);
    return QImage::fromData(file, "BMP");
}

QByteArray MetafileDrawingDib(const QByteArray& dib, const QSize& size)
{
    constexpr int largest = std::numeric_limits<qint16>::max();
    if (dib.isEmpty() || size.isEmpty() || size.width() > largest || size.height() > largest) {
        return {};
    }
    // Records hold whole words.
    QByteArray bits = dib;
    if (bits.size() % 2 != 0) {
        bits.append('\0');
    }
    const quint32 stretchWords = kStretchDibFixedWords + quint32(bits.size() / 2);
    const quint32 totalWords = kHeaderWords + 2 * kPointRecordWords + stretchWords + kEndRecordWords;
    const qint16 width = qint16(size.width());
    const qint16 height = qint16(size.height());

    QByteArray metafile;
    QDataStream out(&metafile, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out << kMemoryMetafile << kHeaderWords << kMetafileVersion << totalWords << quint16(0) << stretchWords
        << quint16(0);
    WriteRecordHeader(out, kPointRecordWords, kSetWindowOrg);
    out << qint16(0) << qint16(0);
    WriteRecordHeader(out, kPointRecordWords, kSetWindowExt);
    out << height << width;
    // Parameters in the record's order: the last of the drawing call's first.
    WriteRecordHeader(out, stretchWords, kStretchDib);
    out << kSourceCopy << kDibRgbColours << height << width << qint16(0) << qint16(0) << height << width
        << qint16(0) << qint16(0);
    out.writeRawData(bits.constData(), int(bits.size()));
    WriteRecordHeader(out, kEndRecordWords, kEndOfFile);
    return metafile;
}
