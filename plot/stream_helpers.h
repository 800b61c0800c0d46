#pragma once

// Fixed-width numbers in the library's stream forms: floats are always 32
// bits and doubles 64 bits, whatever version or floating-point precision the
// caller has set on the stream (Qt 6 would otherwise write a float as 8 bytes,
// or a double as 4 under single precision). Byte order is the stream's.

#include <QDataStream>

#include <bit>

// Template files, drag payloads and the help window's lists are data streams
// of this version, big-endian: a QColor is 4 bytes, a QPoint two 32-bit ints
// and a QFont its family followed by 9 bytes. Qt 6's default version would
// give other QColor and QFont layouts.
inline constexpr int kPlotFileStreamVersion = QDataStream::Qt_3_3;

inline void SetPlotFileStreamForm(QDataStream& stream)
{
    stream.setVersion(kPlotFileStreamVersion);
    stream.setByteOrder(QDataStream::BigEndian);
}

inline void WriteFloat32(QDataStream& stream, float value)
{
    stream << std::bit_cast<quint32>(value);
}

inline void WriteDouble64(QDataStream& stream, double value)
{
    stream << std::bit_cast<quint64>(value);
}

inline float ReadFloat32(QDataStream& stream)
{
    quint32 bits = 0;
    stream >> bits;
    return std::bit_cast<float>(bits);
}

inline double ReadDouble64(QDataStream& stream)
{
    quint64 bits = 0;
    stream >> bits;
    return std::bit_cast<double>(bits);
}

// Flags are one byte, 0 or 1; a reader takes only 1 as true.
inline void WriteFlag8(QDataStream& stream, bool flag)
{
    stream << qint8(flag ? 1 : 0);
}

inline bool ReadFlag8(QDataStream& stream)
{
    qint8 flag = 0;
    stream >> flag;
    return flag == 1;
}
