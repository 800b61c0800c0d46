#pragma once

// Fixed-width numbers in the library's stream forms: floats are always 32
// bits and doubles 64 bits, whatever version or floating-point precision the
// caller has set on the stream (Qt 6 would otherwise write a float as 8 bytes,
// or a double as 4 under single precision). Byte order is the stream's.

#include <QDataStream>

#include <bit>

inline void WriteFloat32(QDataStream& stream, float value)
{
    stream << std::bit_cast<quint32>(value);
}

inline void WriteDouble64(QDataStream& stream, double value)
{
    stream << std::bit_cast<quint64>(value);
}

inline double ReadDouble64(QDataStream& stream)
{
    quint64 bits = 0;
    stream >> bits;
    return std::bit_cast<double>(bits);
}

// Flags are one byte, 0 or 1.
inline void WriteFlag8(QDataStream& stream, bool flag)
{
    stream << qint8(flag ? 1 : 0);
}
