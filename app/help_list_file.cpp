/*
 * Reads and writes a list of texts in Qt's data-stream form. Writing leaves the format to
 * QDataStream, while reading decodes it by hand, so that each count and length is checked against
 * the bytes left before memory is set aside for it.
 */
#include "app/help_list_file.h"

#include <QByteArray>
#include <QDataStream>
#include <QFile>
#include <QSaveFile>
#include <QString>

namespace {

constexpr quint32 kNullText = 0xFFFFFFFFu;

// The characters of one text; nothing when its length runs past the end or
// splits a character.
std::optional<QString> ReadText(QDataStream& in, quint32 length)
{
    // Tested before the length check, which would refuse this marker as an odd number.
    if (length == kNullText)
        return QString();
    if (length % 2 != 0 || length > static_cast<quint64>(in.device()->bytesAvailable()))
        return std::nullopt;
    // Two bytes make one character: a length of 6 gives 3.
    QString text(static_cast<qsizetype>(length / 2), Qt::Uninitialized);
    for (QChar& character : text) {
        quint16 unit = 0;
        in >> unit;
        character = QChar(unit);
    }
    return text;
}

std::optional<QStringList> ReadList(QDataStream& in)
{
    quint32 count = 0;
    in >> count;
    // Every text takes at least its 4-byte length.
    if (in.status() != QDataStream::Ok || count > in.device()->bytesAvailable() / 4)
        return std::nullopt;
    QStringList texts;
    texts.reserve(count);
    for (quint32 i = 0; i < count; ++i) {
        quint32 length = 0;
        in >> length;
        if (in.status() != QDataStream::Ok)
            return std::nullopt;
        std::optional<QString> text = ReadText(in, length);
        if (!text)
            return std::nullopt;
        texts.append(*text);
    }
    return texts;
}

}  // namespace

std::optional<QStringList> ReadHelpListFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QDataStream in(&file);
    in.setVersion(QDataStream::Qt_3_3);
    // Bytes that follow the list are not looked at.
    return ReadList(in);
}

bool WriteHelpListFile(const QString& path, const QStringList& texts)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QDataStream out(&file);
    out.setVersion(QDataStream::Qt_3_3);
    out << texts;
    // QSaveFile replaces the old file only in commit(), which is skipped after a stream error, and
    // the unfinished data is then discarded.
    return out.status() == QDataStream::Ok && file.commit();
}
