#pragma once

// Writes through a QDataStream on a QBuffer and hands back the bytes as
// upper-case hex, for comparing stream forms byte by byte.

#include <QBuffer>
#include <QByteArray>
#include <QDataStream>
#include <QString>

#include <functional>

namespace didevod::test {

inline QString StreamHex(const std::function<void(QDataStream&)>& write,
                         QDataStream::FloatingPointPrecision precision = QDataStream::DoublePrecision,
                         int version = QDataStream::Qt_DefaultCompiledVersion)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QDataStream stream(&buffer);
    stream.setVersion(version);
    stream.setFloatingPointPrecision(precision);
    write(stream);
    return QString::fromLatin1(bytes.toHex().toUpper());
}

// Hex text with the blanks between groups removed.
inline QString Hex(const char* groups)
{
    return QString::fromLatin1(groups).remove(QLatin1Char(' '));
}

}  // namespace didevod::test
