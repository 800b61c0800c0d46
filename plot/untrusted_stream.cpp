#include "plot/untrusted_stream.h"

#include "plot/stream_helpers.h"

#include <QBuffer>
#include <QByteArray>
#include <QDataStream>
#include <QFont>
#include <QString>
#include <QStringList>

namespace {

constexpr quint32 kNullStringLength = 0xFFFFFFFF;
// What follows the family in a QFont at the plot file stream version: point
// size x 10 and pixel size (16 bits each), style hint, style strategy, a
// zero byte, legacy weight and the style bits.
constexpr int kFontTailBytes = 9;
// A string in a lines list takes at least its length word.
constexpr int kLineMinimumBytes = 4;

}  // namespace

qint64 RemainingBytes(const QDataStream& stream)
{
    return stream.device() != nullptr ? stream.device()->bytesAvailable() : 0;
}

void FailStream(QDataStream& stream)
{
    stream.setStatus(QDataStream::ReadCorruptData);
}

bool ReadCheckedString(QDataStream& stream, QString& text)
{
    quint32 bytes = 0;
    stream >> bytes;
    if (stream.status() != QDataStream::Ok) {
        return false;
    }
    if (bytes == kNullStringLength) {
        text = QString();
        return true;
    }
    if (bytes % 2 != 0 || qint64(bytes) > RemainingBytes(stream)) {
        FailStream(stream);
        return false;
    }
    QByteArray raw(qsizetype(bytes), Qt::Uninitialized);
    if (stream.readRawData(raw.data(), int(bytes)) != int(bytes)) {
        FailStream(stream);
        return false;
    }
    const bool bigEndian = stream.byteOrder() == QDataStream::BigEndian;
    const auto* data = reinterpret_cast<const uchar*>(raw.constData());
    text.resize(qsizetype(bytes / 2));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const ushort high = data[2 * i + (bigEndian ? 0 : 1)];
        const ushort low = data[2 * i + (bigEndian ? 1 : 0)];
        text[i] = QChar(ushort(high << 8 | low));
    }
    return true;
}

bool ReadCheckedFont(QDataStream& stream, QFont& font)
{
    QString family;
    if (!ReadCheckedString(stream, family)) {
        return false;
    }
    char tail[kFontTailBytes];
    if (stream.readRawData(tail, kFontTailBytes) != kFontTailBytes) {
        FailStream(stream);
        return false;
    }
    // The family is known to be sound; Qt decodes the fixed part, so that
    // weights and style bits map as Qt maps them.
    QByteArray record;
    QBuffer buffer(&record);
    buffer.open(QIODevice::WriteOnly);
    QDataStream writer(&buffer);
    SetPlotFileStreamForm(writer);
    writer << family;
    writer.writeRawData(tail, kFontTailBytes);
    buffer.close();
    QDataStream reader(record);
    SetPlotFileStreamForm(reader);
    reader >> font;
    return reader.status() == QDataStream::Ok;
}

bool ReadCheckedCount(QDataStream& stream, int bytesPerItem, bool byteCount, int& count)
{
    count = 0;
    if (byteCount) {
        qint8 small = 0;
        stream >> small;
        count = small;
    } else {
        qint32 large = 0;
        stream >> large;
        count = large;
    }
    if (stream.status() != QDataStream::Ok) {
        return false;
    }
    if (count < 0 || qint64(count) * bytesPerItem > RemainingBytes(stream)) {
        FailStream(stream);
        return false;
    }
    return true;
}

bool ReadCheckedLines(QDataStream& stream, bool byteCount, QStringList& lines)
{
    int count = 0;
    if (!ReadCheckedCount(stream, kLineMinimumBytes, byteCount, count)) {
        return false;
    }
    lines.clear();
    for (int i = 0; i < count; ++i) {
        QString line;
        if (!ReadCheckedString(stream, line)) {
            return false;
        }
        lines.append(line);
    }
    return true;
}
