// Pictures in clipboard formats, read back by the documented layouts: the
// device-independent bitmap's header and rows, and the standard metafile
// that draws it.

#include "win32/clipboard_bitmap.h"

#include <QDataStream>
#include <QIODevice>

#include <gtest/gtest.h>

namespace {

// One record of the metafile. The word count covers the whole record, including the three words
// taken by the count itself and the function number.
struct MetafileRecord {
    quint32 words = 0;
    quint16 function = 0;
    QByteArray parameters;
};

// The header's words and the records, read as the standard lays them out;
// empty when a record does not fit the bytes.
QList<MetafileRecord> ReadMetafile(const QByteArray& metafile, QList<quint32>* header)
{
    QDataStream in(metafile);
    in.setByteOrder(QDataStream::LittleEndian);
    quint16 type = 0, headerWords = 0, version = 0, objects = 0, parameters = 0;
    quint32 size = 0, largest = 0;
    in >> type >> headerWords >> version >> size >> objects >> largest >> parameters;
    *header = {type, headerWords, version, size, objects, largest, parameters};
    QList<MetafileRecord> records;
    while (!in.atEnd()) {
        MetafileRecord record;
        in >> record.words >> record.function;
        // The count includes the record's own three header words. A smaller one would make the
        // unsigned subtraction below wrap round to a huge size.
        if (in.status() != QDataStream::Ok || record.words < 3)
            return {};
        // Words are two bytes each: a record of 5 words has 2 * (5 - 3) = 4 bytes of parameters.
        record.parameters.resize(qsizetype(2 * (record.words - 3)));
        if (in.readRawData(record.parameters.data(), int(record.parameters.size())) != record.parameters.size())
            return {};
        records.append(record);
    }
    return records;
}

// Opposite corners get different colours with unequal channels, so flipped rows, mirrored columns
// or swapped red and blue would show up in a comparison.
QImage SamplePicture()
{
    QImage picture(7, 4, QImage::Format_RGB32);
    picture.fill(QColor(250, 240, 10));
    picture.setPixelColor(0, 0, QColor(1, 2, 3));
    picture.setPixelColor(6, 3, QColor(200, 0, 100));
    return picture;
}

TEST(ClipboardBitmap, ABitmapHoldsItsHeaderThenTheRowsFromTheBottomAndReadsBack)
{
    const QImage picture = SamplePicture();
    const QByteArray dib = DibFromImage(picture);
    QDataStream in(dib);
    in.setByteOrder(QDataStream::LittleEndian);
    quint32 headerBytes = 0;
    qint32 width = 0, height = 0;
    quint16 planes = 0, bits = 0;
    in >> headerBytes >> width >> height >> planes >> bits;
    EXPECT_EQ(headerBytes, 40u);
    EXPECT_EQ(width, 7);
    EXPECT_EQ(height, 4) << "a positive height: the bottom row first";
    EXPECT_EQ(planes, 1);
    EXPECT_EQ(ImageFromDib(dib), picture);
    EXPECT_TRUE(DibFromImage(QImage()).isEmpty());
    // 39 bytes are one short of the 40-byte header.
    EXPECT_TRUE(ImageFromDib(QByteArray(39, '\0')).isNull());
    // 60 bytes hold the full header but only 20 bytes after it, too few for the 7 by 4 picture, so
    // the reader must check the length against the sizes the header claims.
    EXPECT_TRUE(ImageFromDib(dib.left(60)).isNull());
}

TEST(ClipboardBitmap, TheMetafileSetsTheWindowAndStretchesTheBitmapOverIt)
{
    const QImage picture = SamplePicture();
    const QByteArray dib = DibFromImage(picture);
    const QByteArray metafile = MetafileDrawingDib(dib, picture.size());
    QList<quint32> header;
    const QList<MetafileRecord> records = ReadMetafile(metafile, &header);
    ASSERT_EQ(records.size(), 4);
    EXPECT_EQ(header.value(0), 1u) << "in memory";
    EXPECT_EQ(header.value(1), 9u) << "header words";
    EXPECT_EQ(header.value(2), 0x0300u);
    // Sizes in the metafile count 16-bit words, hence half the byte size.
    EXPECT_EQ(header.value(3), quint32(metafile.size() / 2)) << "total words";
    // The record carrying the bitmap is the longest, and the header has to announce its length.
    EXPECT_EQ(header.value(5), records[2].words) << "the largest record";

    const QList<quint16> functions{records[0].function, records[1].function, records[2].function,
                                   records[3].function};
    // The order matters: the window must be set before the bitmap is drawn into it, and the checks
    // below rely on the extent being record 1 and the drawing record 2.
    EXPECT_EQ(functions, (QList<quint16>{0x020B, 0x020C, 0x0F43, 0x0000}));
    QDataStream extent(records[1].parameters);
    extent.setByteOrder(QDataStream::LittleEndian);
    qint16 extentY = 0, extentX = 0;
    // Parameters are stored in reverse order of the drawing call's arguments, so y comes before x
    // and the bytes hold 4, then 7.
    extent >> extentY >> extentX;
    EXPECT_EQ(extentX, 7);
    EXPECT_EQ(extentY, 4);

    QDataStream stretch(records[2].parameters);
    stretch.setByteOrder(QDataStream::LittleEndian);
    quint32 operation = 0;
    quint16 colourUse = 0;
    qint16 sourceHeight = 0, sourceWidth = 0, ySource = 0, xSource = 0, height = 0, width = 0, y = 0, x = 0;
    stretch >> operation >> colourUse >> sourceHeight >> sourceWidth >> ySource >> xSource >> height >> width >> y >>
        x;
    EXPECT_EQ(operation, 0x00CC0020u) << "source copy";
    EXPECT_EQ(colourUse, 0);
    // Source and destination have the same size, so the picture fills the window without scaling.
    EXPECT_EQ(QList<qint16>({sourceWidth, sourceHeight, width, height}), QList<qint16>({7, 4, 7, 4}));
    EXPECT_EQ(QList<qint16>({xSource, ySource, x, y}), QList<qint16>({0, 0, 0, 0}));
    // The bitmap follows 4 bytes of operation, 2 of colour use and eight 2-byte coordinates, 22 in
    // all. Taking just dib.size() bytes allows for padding at the end of the record.
    EXPECT_EQ(records[2].parameters.mid(22, dib.size()), dib);
}

TEST(ClipboardBitmap, NoMetafileForNoBitmapOrSizesBeyondItsRecord)
{
    const QByteArray dib = DibFromImage(SamplePicture());
    EXPECT_TRUE(MetafileDrawingDib(QByteArray(), QSize(7, 4)).isEmpty());
    // A default QSize is -1 by -1, which is no valid size.
    EXPECT_TRUE(MetafileDrawingDib(dib, QSize()).isEmpty());
    // Coordinates are signed 16-bit values, so 40000 lies beyond the largest, 32767.
    EXPECT_TRUE(MetafileDrawingDib(dib, QSize(40000, 4)).isEmpty());
}

}  // namespace
